// The built-in name table both programs read: complete, without twins, in unit order.
#include "Names/Names_Builtin.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>

namespace common {
namespace {

// A name that is already in the set makes insert return false in second, so a twin fails here and
// is reported by its name. The views are compared by their characters, not by address, so two
// equal literals at different places still count as twins.
TEST(BuiltinNames, FunctionTableIsCompleteWithoutTwins)
{
    EXPECT_EQ(std::size(BUILTIN_FUNCTIONS), 1237u);
    std::set<std::string_view> seen;
    for (const RBuiltinFunctionName& f : BUILTIN_FUNCTIONS) {
        EXPECT_TRUE(seen.insert(f.name).second) << f.name;
        // -1 is a legal count: it marks a function that takes any number of arguments. Every other
        // row has to lie between 0 and 16.
        EXPECT_GE(f.argumentCount, -1) << f.name;
        EXPECT_LE(f.argumentCount, 16) << f.name;
    }
}

// Both sets are gathered from the whole table and compared as sets, so a row that wrongly gains or
// loses the -1 or the 16 shows up by name, and the order of the table does not matter.
TEST(BuiltinNames, OnlyTenTakeAnyNumber)
{
    std::set<std::string_view> any;
    std::set<std::string_view> sixteen;
    for (const RBuiltinFunctionName& f : BUILTIN_FUNCTIONS) {
        if (f.argumentCount == -1) any.insert(f.name);
        if (f.argumentCount == 16) sixteen.insert(f.name);
    }
    const std::set<std::string_view> expectedAny = {"min", "max", "mean", "median", "choose", "external_define",
                                                   "external_call", "execute_string", "execute_file",
                                                   "script_execute"};
    EXPECT_EQ(any, expectedAny);
    EXPECT_EQ(sixteen, (std::set<std::string_view>{"room_set_view", "draw_sprite_general"}));
}

// Each unit's names form one run, the units in their registration order; a unit is
// recognised by its first and last name.
TEST(BuiltinNames, UnitsComeInRegistrationOrder)
{
    // One run of the table: count is the number of names from first to last, both included.
    struct Unit {
        const char* unit;
        std::int32_t count;
        const char* first;
        const char* last;
    };
    const Unit units[] = {
        {"Function_3D", 74, "d3d_start", "d3d_model_floor"},
        {"Function_Action", 125, "action_move", "action_effect"},
        {"Function_Data_Structures", 110, "ds_stack_create", "ds_grid_shuffle"},
        {"Function_File", 75, "file_bin_open", "ini_section_delete"},
        {"Function_Game", 81, "move_random", "sleep"},
        {"Function_Graphics", 206, "display_get_width", "surface_copy_part"},
        {"Function_Interaction", 92, "show_message", "show_text"},
        {"Function_Math", 60, "is_real", "string_count"},
        {"Function_Misc", 94, "event_perform", "date_is_today"},
        {"Function_Multiplayer", 29, "mplay_init_ipx", "mplay_ipaddress"},
        {"Function_Particles", 82, "part_type_create", "effect_clear"},
        {"Function_Resource", 167, "sprite_name", "room_tile_clear"},
        {"Function_Sound", 42, "sound_play", "MCI_command"},
    };
    std::int32_t start = 0;
    for (const Unit& u : units) {
        SCOPED_TRACE(u.unit);
        // start is the sum of the counts before this unit. Function_3D fills 0 to 73, so
        // action_move must be at 74 and action_effect at 74 + 125 - 1 = 198. A name added to one
        // unit therefore moves every later unit, and its count here has to grow too.
        EXPECT_EQ(BUILTIN_INDEX(BUILTIN_FUNCTIONS, u.first), start);
        EXPECT_EQ(BUILTIN_INDEX(BUILTIN_FUNCTIONS, u.last), start + u.count - 1);
        start += u.count;
    }
    // The thirteen counts add up to 1237, so no row may follow the last unit.
    EXPECT_EQ(start, static_cast<std::int32_t>(std::size(BUILTIN_FUNCTIONS)));
}

TEST(BuiltinNames, CountsOfSomeRows)
{
    struct Case {
        const char* name;
        std::int32_t count;
    };
    const Case cases[] = {
        {"random", 1},          {"random_get_seed", 0}, {"arctan2", 2},       {"string_format", 3},
        {"point_direction", 4}, {"string_copy", 3},     {"event_perform", 2}, {"variable_local_array2_set", 4},
        {"date_create_datetime", 6}, {"external_call8", 9}, {"action_path", 4}, {"action_highscore_show", 5},
        {"ds_set_precision", 1}, {"part_emitter_create", 1}, {"part_emitter_destroy", 2}, {"splash_set_size", 2},
        {"show_text", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t i = BUILTIN_INDEX(BUILTIN_FUNCTIONS, c.name);
        // The index is used to read the table on the next line, so a negative one has to end the
        // test here.
        ASSERT_GE(i, 0);
        EXPECT_EQ(BUILTIN_FUNCTIONS[i].argumentCount, c.count);
    }
}

}  // namespace
}  // namespace common
