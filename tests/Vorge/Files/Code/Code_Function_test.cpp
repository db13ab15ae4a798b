// Code_Function_test.cpp: the script checker's name tables (functions, constants,
// variables) and their lookups in the edited game, and the function help file the build
// writes from the same table.
#include "Code/Code_Function.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Code/Code_Check.h"
#include "Code/Code_Constant.h"
#include "Code/Code_Variable.h"
#include "Names/Names_Editor.h"
#include "support/CodeGame.h"
#include "support/RunnerReadback.h"

using namespace vorge;

namespace {

using CodeNamesGame = testing_support::CCodeGame;

std::int32_t findId(std::string_view name)
{
    std::int32_t id = -7;
    return CODE_FUNCTION_FIND(name, id) ? id : -7;
}

TEST(CodeNames, TablesHoldTheEditorsCountsWhileTheRunnersStays)
{
    EXPECT_EQ(CODE_FUNCTION_NUMBER(), 1229);
    EXPECT_EQ(CODE_CONSTANT_NUMBER(), 288);
    EXPECT_EQ(VARIABLE_GLOBAL_NUMBER(), 102);
    EXPECT_EQ(VARIABLE_LOCAL_NUMBER(), 49);
    EXPECT_EQ(std::size(common::BUILTIN_FUNCTIONS), 1237u);
}

// The groups follow one another in the editor's order; each is known by its first and
// last name.
TEST(CodeNames, FunctionGroupsComeInTheEditorsOrder)
{
    struct Group {
        const char* group;
        std::int32_t count;
        const char* first;
        const char* last;
    };
    const Group groups[] = {
        {"game", 81, "move_random", "sleep"},
        {"mathematics", 60, "is_real", "string_count"},
        {"graphics", 206, "display_get_width", "surface_copy_part"},
        {"3D", 74, "d3d_start", "d3d_model_floor"},
        {"sound", 42, "sound_play", "MCI_command"},
        {"interaction", 92, "show_message", "show_text"},
        {"files", 75, "file_bin_open", "ini_section_delete"},
        {"resources", 167, "sprite_name", "room_tile_clear"},
        {"miscellaneous", 94, "event_perform", "date_is_today"},
        {"particles", 82, "part_type_create", "effect_clear"},
        {"data structures", 110, "ds_stack_create", "ds_grid_shuffle"},
        {"multiplayer", 29, "mplay_init_ipx", "mplay_ipaddress"},
        {"actions", 117, "action_move", "action_effect"},
    };
    std::int32_t start = 0;
    for (const Group& g : groups) {
        SCOPED_TRACE(g.group);
        EXPECT_EQ(CODE_FUNCTION_NAME(start), g.first);
        EXPECT_EQ(CODE_FUNCTION_NAME(start + g.count - 1), g.last);
        start += g.count;
    }
    EXPECT_EQ(start, CODE_FUNCTION_NUMBER());
}

// Every name the editor knows the runner knows with the same count; the runner alone keeps
// eight action names of old games.
TEST(CodeNames, EditorTableIsTheRunnersWithoutItsOldActions)
{
    std::set<std::string> seen;
    for (std::int32_t i = 0; i < CODE_FUNCTION_NUMBER(); ++i) {
        const std::string name = CODE_FUNCTION_NAME(i);
        EXPECT_TRUE(seen.insert(name).second) << name;
        const std::int32_t runner = common::BUILTIN_INDEX(common::BUILTIN_FUNCTIONS, name);
        ASSERT_GE(runner, 0) << name;
        EXPECT_EQ(CODE_FUNCTION_GETARGUMENTS(i), common::BUILTIN_FUNCTIONS[runner].argumentCount) << name;
    }
    std::set<std::string> runnerOnly;
    for (const auto& f : common::BUILTIN_FUNCTIONS)
        if (!seen.contains(std::string(f.name))) runnerOnly.insert(std::string(f.name));
    EXPECT_EQ(runnerOnly, (std::set<std::string>{"action_path_old", "action_set_sprite", "action_draw_font",
                                                 "action_draw_font_old", "action_fill_color", "action_line_color",
                                                 "action_highscore", "action_parttype_create_old"}));
}

// What the check passes the game plays: every built-in name, called with every number of
// arguments the editor's check accepts, is taken by the runner's own compiler too. Counts
// the check refuses are tried as well, so a name whose count the check gets wrong shows.
TEST_F(CodeNamesGame, EveryCallTheCheckAcceptsTheRunnerCompiles)
{
    std::vector<std::string> programs;
    std::vector<std::string> calls;
    std::size_t refused = 0;
    for (std::int32_t i = 0; i < CODE_FUNCTION_NUMBER(); ++i) {
        const std::string name = CODE_FUNCTION_NAME(i);
        std::string arguments;
        for (int count = 0; count <= 16; ++count) {
            const std::string program = "x = " + name + "(" + arguments + ");";
            arguments += count == 0 ? "1" : ", 1";
            if (!CODE_SYNTAX_CHECK_PROGRAM(program)) {
                ++refused;
                continue;
            }
            programs.push_back(program);
            calls.push_back(name + " with " + std::to_string(count));
        }
    }
    const std::vector<std::string> errors = testing_support::runnerCompileErrors(programs);
    ASSERT_EQ(errors.size(), programs.size());
    std::size_t accepted = 0;
    for (std::size_t i = 0; i < errors.size(); ++i) {
        EXPECT_EQ(errors[i], "") << calls[i];
        accepted += errors[i].empty();
    }
    // Each fixed count once, any number of arguments from none to sixteen.
    EXPECT_EQ(programs.size(), 1219u + 10u * 17u);
    EXPECT_GT(refused, 0u);
    EXPECT_EQ(accepted, programs.size());
    // Where the two tables used to differ, the check now refuses the count the game refuses.
    for (const char* wrong : {"x = action_path(path0, 0, 0);", "x = action_highscore_show(0, 0, 0, 0, 0, 0);"}) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(CODE_SYNTAX_CHECK_PROGRAM(wrong));
        EXPECT_EQ(CODE_ERROR_DESCRIPTION, "Wrong number of arguments to function or script.");
    }
}

TEST(CodeNames, NamesOutOfRangeGiveFixedTexts)
{
    EXPECT_EQ(CODE_FUNCTION_NAME(1229), "non-existing function");
    EXPECT_EQ(CODE_FUNCTION_NAME(-1), "non-existing function");
    EXPECT_EQ(CODE_CONSTANT_NAME(288), "");
    EXPECT_EQ(CODE_CONSTANT_NAME(-1), "");
    EXPECT_EQ(VARIABLE_LOCAL_NAME(49), "non-existing variable");
    EXPECT_EQ(VARIABLE_GLOBAL_NAME(102), "non-existing variable");
    EXPECT_EQ(VARIABLE_GLOBAL_NAME(-1), "non-existing variable");
    EXPECT_EQ(CODE_CONSTANT_NAME(0), "self");
    EXPECT_EQ(CODE_CONSTANT_NAME(8), "pi");
}

// The shared order: image_speed follows image_blend, as the runner's ids do.
TEST(CodeNames, VariableTablesKeepTheSharedOrder)
{
    EXPECT_FALSE(VARIABLE_GLOBAL_EXISTS("x"));
    EXPECT_TRUE(VARIABLE_LOCAL_EXISTS("x"));
    EXPECT_TRUE(VARIABLE_GLOBAL_EXISTS("argument15"));
    EXPECT_FALSE(VARIABLE_LOCAL_EXISTS("score"));
    EXPECT_FALSE(VARIABLE_LOCAL_EXISTS("X"));
    EXPECT_EQ(VARIABLE_LOCAL_NAME(0), "x");
    EXPECT_EQ(VARIABLE_LOCAL_NAME(48), "timeline_speed");
    EXPECT_EQ(VARIABLE_GLOBAL_NAME(0), "argument_relative");
    EXPECT_EQ(VARIABLE_GLOBAL_NAME(101), "error_last");
    std::int32_t blend = -1;
    std::int32_t speed = -1;
    for (std::int32_t i = 0; i < VARIABLE_LOCAL_NUMBER(); ++i) {
        if (VARIABLE_LOCAL_NAME(i) == "image_blend") blend = i;
        if (VARIABLE_LOCAL_NAME(i) == "image_speed") speed = i;
    }
    EXPECT_EQ(speed, blend + 1);
}

TEST_F(CodeNamesGame, ArgumentCountsByIdRange)
{
    auto builtin = [](const char* name) {
        std::int32_t id = -1;
        EXPECT_TRUE(CODE_FUNCTION_FIND(name, id)) << name;
        return CODE_FUNCTION_GETARGUMENTS(id);
    };
    EXPECT_EQ(builtin("action_path"), 4);
    EXPECT_EQ(builtin("action_highscore_show"), 5);
    EXPECT_EQ(builtin("mplay_init_serial"), 5);
    EXPECT_EQ(builtin("min"), -1);
    EXPECT_EQ(builtin("random"), 1);
    struct Case {
        std::int32_t id;
        std::int32_t count;
    };
    const Case cases[] = {
        {-1, -100}, {CODE_FUNCTION_NUMBER(), -100}, {99999, -100},
        // Every script id takes any number, whether or not the script exists.
        {100000, -1}, {250000, -1}, {499999, -1},
        {FIRST_EXTENSION_ID + kExtTwo, 2}, {FIRST_EXTENSION_ID + kExtAny, -1}, {FIRST_EXTENSION_ID + 3, -100},
    };
    for (const Case& c : cases) EXPECT_EQ(CODE_FUNCTION_GETARGUMENTS(c.id), c.count) << c.id;
}

TEST_F(CodeNamesGame, FunctionsResolveBuiltinThenScriptThenExtension)
{
    addScript("spare");
    const std::int32_t shadowing = addScript("random");
    const std::int32_t script = addScript("scr_move");
    const std::int32_t clash = addScript("ext_two");
    EXPECT_EQ(findId("random"), common::BUILTIN_INDEX(common::EDITOR_FUNCTIONS, "random"));
    EXPECT_EQ(findId("scr_move"), FIRST_SCRIPT_ID + script);
    EXPECT_EQ(findId("ext_two"), FIRST_SCRIPT_ID + clash);
    EXPECT_EQ(findId("ext_any"), FIRST_EXTENSION_ID + kExtAny);
    EXPECT_EQ(findId("action_set_sprite"), -7);
    EXPECT_EQ(findId("ext_hidden"), -7);
    EXPECT_EQ(findId("Random"), -7);
    EXPECT_EQ(findId(""), -7);
    EXPECT_GE(shadowing, 0);

    EXPECT_TRUE(CODE_FUNCTION_FIND_SIMPLE("random"));
    EXPECT_TRUE(CODE_FUNCTION_FIND_SIMPLE("ext_two"));
    EXPECT_FALSE(CODE_FUNCTION_FIND_SIMPLE("scr_move"));
    EXPECT_FALSE(CODE_FUNCTION_FIND_SIMPLE("action_highscore"));
    // Unused packages' functions are unknown.
    USED = {false};
    EXPECT_EQ(findId("ext_any"), -7);
    EXPECT_FALSE(CODE_FUNCTION_FIND_SIMPLE("ext_two"));
}

TEST_F(CodeNamesGame, ConstantsAreResourcesForTheCheckAndUserConstantsForTheList)
{
    const std::int32_t sprite = addSprite("spr_ball");
    addSprite("spr_gone");
    SPRITE_DELETE(1);
    OBJECT_SETNAME(OBJECT_ADD(), "obj_wall");
    ROOM_SETNAME(ROOM_ADD(), "rm_first");
    addScript("scr_move");
    struct Case {
        const char* name;
        bool checked;   // CODE_CONSTANT_FIND
        bool listed;    // CODE_CONSTANT_FIND_SIMPLE
    };
    const Case cases[] = {
        {"spr_ball", true, false}, {"spr_gone", false, false}, {"obj_wall", true, false},
        {"rm_first", true, false}, {"scr_move", true, false},  {"user_const", false, true},
        {"c_red", true, true},     {"self", true, true},       {"ext_const", true, true},
        {"x", false, false},       {"C_RED", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CODE_CONSTANT_FIND(c.name), c.checked);
        EXPECT_EQ(CODE_CONSTANT_FIND_SIMPLE(c.name), c.listed);
    }
    EXPECT_EQ(sprite, 0);
    // The game's constants are those its settings hold now.
    OPTION_SETTINGS.constants.clear();
    EXPECT_FALSE(CODE_CONSTANT_FIND_SIMPLE("user_const"));
}

// The help file the build staged beside the editor program: one call line per function of
// the editor's table, in its order, each with as many argument names as the editor checks.
TEST(CodeNames, HelpFileHoldsOneLinePerEditorFunction)
{
    std::ifstream in(VORGE_FNAMES, std::ios::binary);
    ASSERT_TRUE(in.good());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(static_cast<std::int32_t>(lines.size()), CODE_FUNCTION_NUMBER());
    std::set<std::string> seen;
    for (std::int32_t i = 0; i < CODE_FUNCTION_NUMBER(); ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        SCOPED_TRACE(line);
        EXPECT_TRUE(seen.insert(line).second);
        const std::string head = CODE_FUNCTION_NAME(i) + "(";
        ASSERT_EQ(line.rfind(head, 0), 0u);
        ASSERT_EQ(line.back(), ')');
        const std::string arguments = line.substr(head.size(), line.size() - head.size() - 1);
        const std::int32_t count = CODE_FUNCTION_GETARGUMENTS(i);
        if (count < 0) {
            EXPECT_TRUE(arguments.ends_with("..."));
        } else {
            const auto commas = static_cast<std::int32_t>(std::count(arguments.begin(), arguments.end(), ','));
            EXPECT_EQ(arguments.empty() ? 0 : commas + 1, count);
        }
    }
    EXPECT_TRUE(seen.contains("draw_sprite(sprite, subimg, x, y)"));
    EXPECT_TRUE(seen.contains("action_path(path, speed, end_action, absolute)"));
    EXPECT_TRUE(seen.contains("choose(val1, val2, ...)"));
    EXPECT_TRUE(seen.contains("mplay_init_ipx()"));
}

}  // namespace
