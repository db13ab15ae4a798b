// Built-in variables: for each name a written value and what reads back, the exact
// rounding and Boolean rules, refused writes, the coupled instance setters, the room's
// variables and the lives and health events.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Code/Face/Code_Function.h"
#include "Event/Event_Name.h"
#include "Main/Main_Tables.h"
#include "Object/Object_Main.h"
#include "Quon70/Files/Event/Event_TestTools.h"
#include "Room/Room_Main.h"
#include "Event/Event_Main.h"
#include "Global/Run_Global.h"
#include "Variable/Variable_Main.h"
#include "support/RunState.h"
#include "support/WorldFixtures.h"

using namespace quon;

namespace {

RValue num(double v) { return RValue::real(v); }
RValue txt(const char* s) { return RValue::string(s); }

class BuiltinVariables : public ::testing::Test {
protected:
    void SetUp() override
    {
        VARIABLE_BUILTIN_REGISTER();
        sprite32 = world.addSprite(32, 16, 4, 2, {0, 0, 31, 15});
        for (int i = 0; i < 5; ++i) world.addSprite(8, 8, 0, 0, {0, 0, 7, 7}, 4);
        background = world.addBackground(64, 48);
        object = world.addObject({sprite32, -1, 3});
        ROOM_MAXID = 100000;
        self = room.ADDINSTANCE(10, 20, object);
        room.ADDINSTANCE(0, 0, object);
        RUN_ROOM = &room;
        RUN_WORLD = &room;
        common::CStream rooms;
        rooms.WRITEINTEGER(420);
        rooms.WRITEINTEGER(0);
        rooms.WRITEINTEGER(100000);
        rooms.WRITEINTEGER(10000000);
        rooms.setPosition(0);
        ROOM_LOAD(rooms);
        ROOM_ADD();
        ROOM_ADD();
        ROOM_ADD();
        ROOMLIST = {2, 0, 1};
    }
    void TearDown() override { ROOM_INIT(); }

    bool write(const char* name, std::int32_t index, const RValue& v)
    {
        const std::int32_t id = VARIABLE_BUILTIN_FIND(name);
        EXPECT_GE(id, 0) << name;
        return VARIABLE_SETVALUE_DIRECT(self, id, index, v);
    }
    RValue read(const char* name, std::int32_t index = 0)
    {
        RValue v;
        EXPECT_TRUE(VARIABLE_GETVALUE_DIRECT(self, VARIABLE_BUILTIN_FIND(name), index, v)) << name;
        return v;
    }

    // The test writes every global built-in variable.
    testing_support::RunStateScope runState;
    testing_support::TestWorld world;
    int sprite32 = 0, background = 0, object = 0;
    CRoom room;
    CInstance* self = nullptr;
};

}  // namespace

TEST_F(BuiltinVariables, WrittenAndRead)
{
    struct Row {
        const char* name;
        std::int32_t index;
        RValue written;
        bool accepted;
        const char* readName;  // null: the same variable
        std::int32_t readIndex;
        RValue expected;
    };
    const Row rows[] = {
        {"x", 0, num(10.25), true, nullptr, 0, num(10.25)},
        {"x", 5, num(11), true, "x", 3, num(11)},
        {"xprevious", 0, num(-3), true, nullptr, 0, num(-3)},
        {"ystart", 0, num(7.5), true, nullptr, 0, num(7.5)},
        {"direction", 0, num(370), true, nullptr, 0, num(10)},
        {"speed", 0, num(4), true, "direction", 0, num(10)},
        {"direction", 0, num(90), true, "vspeed", 0, num(-4)},
        {"hspeed", 0, num(3), true, "speed", 0, num(5)},
        {"gravity_direction", 0, num(400), true, nullptr, 0, num(400)},
        {"friction", 0, num(0.25), true, nullptr, 0, num(0.25)},
        {"alarm", 12, num(7), true, "alarm", 0, num(7)},
        {"alarm", 3, num(2.5), true, "alarm", -1, num(7)},
        {"alarm", 3, num(2.5), true, "alarm", 3, num(2)},
        {"visible", 0, num(1.5), true, nullptr, 0, num(1)},
        {"visible", 0, num(0.5), true, nullptr, 0, num(0)},
        {"solid", 0, num(0.51), true, nullptr, 0, num(1)},
        {"persistent", 0, num(-1), true, nullptr, 0, num(0)},
        {"depth", 0, num(-2.5), true, nullptr, 0, num(-2.5)},
        {"sprite_index", 0, num(2.5), true, nullptr, 0, num(2)},
        {"sprite_index", 0, num(3.5), true, nullptr, 0, num(4)},
        {"image_number", 0, num(9), false, nullptr, 0, num(4)},
        {"image_index", 0, num(9.5), true, nullptr, 0, num(9.5)},
        {"image_single", 0, num(3), true, "image_speed", 0, num(0)},
        {"image_single", 0, num(3), true, nullptr, 0, num(3)},
        {"image_single", 0, num(-1), true, "image_speed", 0, num(1)},
        {"image_single", 0, num(-1), true, nullptr, 0, num(-1)},
        {"image_blend", 0, num(-1), true, nullptr, 0, num(4294967295.0)},
        {"image_alpha", 0, num(3), true, nullptr, 0, num(3)},
        {"mask_index", 0, num(0.5), true, nullptr, 0, num(0)},
        {"path_position", 0, num(1.7), true, nullptr, 0, num(1)},
        {"path_positionprevious", 0, num(-1), true, nullptr, 0, num(0)},
        {"path_endaction", 0, num(2.5), true, nullptr, 0, num(2)},
        {"path_index", 0, num(1), false, nullptr, 0, num(-1)},
        {"timeline_index", 0, num(5.5), true, nullptr, 0, num(6)},
        {"id", 0, num(5), false, nullptr, 0, num(100001)},
        {"object_index", 0, num(5), false, nullptr, 0, num(0)},
        {"bbox_left", 0, num(5), false, nullptr, 0, num(7)},
        {"argument", 20, num(6), true, "argument0", 0, num(6)},
        {"argument", -1, txt("a"), true, "argument", 0, txt("a")},
        {"argument15", 0, num(4), true, "argument", 15, num(4)},
        {"argument_relative", 0, num(1), false, nullptr, 0, num(0)},
        {"score", 0, num(2.5), true, nullptr, 0, num(2)},
        {"score", 0, num(3.5), true, nullptr, 0, num(4)},
        {"room_speed", 0, num(0.4), false, nullptr, 0, num(30)},
        {"room_speed", 0, num(0.6), true, nullptr, 0, num(1)},
        {"room_speed", 0, num(2.5), true, nullptr, 0, num(2)},
        {"room_caption", 0, txt("hello"), true, nullptr, 0, txt("hello")},
        {"room_persistent", 0, num(1), true, nullptr, 0, num(1)},
        {"room_width", 0, num(1), false, nullptr, 0, num(640)},
        {"background_color", 0, num(255.5), true, nullptr, 0, num(256)},
        {"show_lives", 0, num(0.5), true, nullptr, 0, num(0)},
        {"show_lives", 0, num(0.51), true, nullptr, 0, num(1)},
        {"show_lives", 0, num(-1), true, nullptr, 0, num(0)},
        {"caption_score", 0, txt("Points: "), true, nullptr, 0, txt("Points: ")},
        {"cursor_sprite", 0, num(2), true, nullptr, 0, num(2)},
        {"transition_steps", 0, num(0), true, nullptr, 0, num(1)},
        {"transition_kind", 0, num(3.5), true, nullptr, 0, num(4)},
        {"keyboard_lastchar", 0, txt("xyz"), true, nullptr, 0, txt("x")},
        {"keyboard_lastchar", 0, txt(""), true, nullptr, 0, txt("x")},
        {"keyboard_string", 0, txt("typed"), true, nullptr, 0, txt("typed")},
        {"keyboard_key", 0, num(65.4), true, nullptr, 0, num(65)},
        {"mouse_lastbutton", 0, num(2), true, nullptr, 0, num(2)},
        {"mouse_x", 0, num(2), false, nullptr, 0, num(0)},
        {"background_x", 9, num(5), true, "background_x", 0, num(5)},
        {"background_y", 2, num(1.5), true, nullptr, 2, num(1.5)},
        {"background_visible", 1, num(0.5), true, nullptr, 1, num(0)},
        {"background_index", 3, num(0.4), true, "background_width", 3, num(64)},
        {"background_index", 3, num(-1), true, "background_width", 3, num(0)},
        {"background_height", 0, num(1), false, nullptr, 0, num(0)},
        {"background_alpha", 7, num(0.3), true, nullptr, 7, num(0.3)},
        {"view_xview", 0, num(12.5), true, "view_xview", -2, num(12)},
        {"view_angle", 4, num(12.5), true, nullptr, 4, num(12.5)},
        {"view_enabled", 0, num(1), true, nullptr, 0, num(1)},
        {"view_object", 8, num(100001), true, "view_object", 0, num(100001)},
        {"view_current", 0, num(1), false, nullptr, 0, num(0)},
        {"instance_count", 0, num(1), false, nullptr, 0, num(2)},
        {"instance_id", 0, num(1), false, "instance_id", 1, num(100002)},
        {"instance_id", 0, num(1), false, "instance_id", 2, num(-4)},
        {"instance_id", 0, num(1), false, "instance_id", -1, num(-4)},
        {"room_first", 0, num(1), false, nullptr, 0, num(2)},
        {"room_last", 0, num(0), false, nullptr, 0, num(1)},
        {"error_occurred", 0, num(1), true, nullptr, 0, num(0)},
        {"error_last", 0, txt("x"), true, nullptr, 0, txt("")},
        {"secure_mode", 0, num(1), false, nullptr, 0, num(0)},
        {"fps", 0, num(1), false, nullptr, 0, num(0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + "[" + std::to_string(r.index) + "]");
        EXPECT_EQ(write(r.name, r.index, r.written), r.accepted);
        const RValue got = read(r.readName ? r.readName : r.name, r.readIndex);
        EXPECT_EQ(got.KIND, r.expected.KIND);
        if (r.expected.isString())
            EXPECT_EQ(got.STR.view(), r.expected.STR.view());
        else
            EXPECT_DOUBLE_EQ(got.VAL, r.expected.VAL);
    }
}

TEST_F(BuiltinVariables, CoupledInstanceValues)
{
    write("x", 0, num(50));
    EXPECT_EQ(read("bbox_left").VAL, 46);
    EXPECT_EQ(read("bbox_right").VAL, 77);
    EXPECT_EQ(read("bbox_bottom").VAL, 33);
    write("xprevious", 0, num(0));
    EXPECT_EQ(read("bbox_left").VAL, 46);
    write("image_xscale", 0, num(-2));
    EXPECT_EQ(read("sprite_width").VAL, -64);
    EXPECT_EQ(read("sprite_xoffset").VAL, -8);
    EXPECT_EQ(read("sprite_height").VAL, 16);
    EXPECT_EQ(read("bbox_left").VAL, -7);
    EXPECT_EQ(read("bbox_right").VAL, 58);
    write("sprite_index", 0, num(-1));
    EXPECT_EQ(read("sprite_width").VAL, 0);
    EXPECT_EQ(read("bbox_top").VAL, -100000);
    EXPECT_EQ(read("image_number").VAL, 0);
}

TEST_F(BuiltinVariables, RoomWritesThroughTheRequest)
{
    CURRENT_ROOM = 1;
    EXPECT_EQ(read("room").VAL, 1);
    TRANSITION_KIND = 7;
    EXPECT_TRUE(write("room", 0, num(1.5)));
    EXPECT_EQ(NEW_ROOM, 2);
    EXPECT_EQ(TRANSITION_KIND, 7);
    EXPECT_TRUE(write("room", 0, num(9)));
    EXPECT_EQ(NEW_ROOM, -400);
    CURRENT_ROOM = 0;
    TRANSITION_KIND = 0;
}

TEST_F(BuiltinVariables, LivesAndHealthEvents)
{
    struct Row {
        const char* name;
        double value;
        bool fires;
    };
    const Row rows[] = {
        {"lives", 3, false}, {"lives", 0, true},    {"lives", 0, false},  {"lives", -1, false},
        {"lives", 1, false}, {"lives", 1, false},   {"lives", 0.4, true}, {"health", 10, false},
        {"health", 0.5, false}, {"health", 0, true}, {"health", -1, false},
    };
    // The instances' object notes in x which of its two "no more" events ran last.
    CODE_REGISTER_ALL();
    CObject& o = *OBJECT_DATA(object);
    for (const auto& [number, code] : {std::pair{6, "x=6"}, std::pair{9, "x=9"}}) {
        common::CStream event(test::shorthandEvent(std::string("code:") + code));
        ASSERT_TRUE(o.CREATEEVENT(common::EV_OTHER, number)->LOADFROMSTREAM(event));
    }
    ASSERT_TRUE(o.COMPILE());
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.value));
        self->I_X = 0;
        EXPECT_TRUE(write(r.name, 0, num(r.value)));
        EXPECT_EQ(self->I_X, !r.fires ? 0 : std::string(r.name) == "lives" ? 6 : 9);
    }
    EXPECT_EQ(read("health").VAL, -1);
    LIVES = -1;
    HEALTH = 100;
}

TEST_F(BuiltinVariables, ShowScoreMarksTheCaptionSet)
{
    SCORE_SHOWCAPTIONSET = false;
    EXPECT_TRUE(write("show_score", 0, num(0)));
    EXPECT_FALSE(SCORE_SHOWCAPTION);
    EXPECT_TRUE(SCORE_SHOWCAPTIONSET);
    SCORE_SHOWCAPTION = true;
    SCORE_SHOWCAPTIONSET = false;
}

TEST_F(BuiltinVariables, NoRoomYet)
{
    RUN_ROOM = nullptr;
    EXPECT_EQ(read("instance_count").VAL, 0);
    EXPECT_EQ(read("room_width").VAL, 0);
    EXPECT_EQ(read("instance_id").VAL, -4);
    EXPECT_TRUE(write("background_x", 0, num(4)));
    EXPECT_EQ(read("background_x").VAL, 0);
    EXPECT_FALSE(write("room_speed", 0, num(0)));
    EXPECT_TRUE(read("room_caption").isString());
}

TEST_F(BuiltinVariables, ClockReadsToday)
{
    const RValue month = read("current_month");
    EXPECT_GE(month.VAL, 1);
    EXPECT_LE(month.VAL, 12);
    const RValue weekday = read("current_weekday");
    EXPECT_GE(weekday.VAL, 1);
    EXPECT_LE(weekday.VAL, 7);
    EXPECT_GE(read("current_year").VAL, 2000);
    EXPECT_LE(read("current_hour").VAL, 23);
    EXPECT_FALSE(read("program_directory").STR.view().ends_with("/"));
}
