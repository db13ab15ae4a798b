#include "Run/Run_World.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <span>

#include "Code/Face/Code_Function.h"
#include "IO/IO_Main.h"
#include "Main/Main_Game.h"
#include "Quon70/Files/Event/Event_TestTools.h"
#include "Room/Room_Main.h"
#include "Run/Run_DrawRoom.h"
#include "Global/Run_Global.h"
#include "Run/Run_Handle.h"
#include "Run/Run_Main.h"
#include "Particle/Particle_Main.h"
#include "Path/Path_Main.h"
#include "support/ParticleScope.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedEvents.h"
#include "support/TestClock.h"
#include "GameWriter/GameRecords.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Main.h"
#include "TimeLine/TimeLine_Main.h"

namespace quon {
namespace {

using test::EventTest;
using test::notes;

constexpr std::int32_t kOther = 7;

// A game of objects with noting events and rooms placed from templates, played by the
// main loop over the test clock with scripted window events.
class GamePlay : public EventTest {
protected:
    std::unique_ptr<CGame> game;
    testing_support::CScriptedEvents* scripted = nullptr;

    void SetUp() override
    {
        EventTest::SetUp();
        if (FUNCTION_FIND_BUILTIN("test_goto") < 0)
            FUNCTION_ADD("test_goto", [](CInstance*, CInstance*, std::int32_t, RValue* args) {
                NEW_ROOM = static_cast<std::int32_t>(args[0].VAL);
                return RValue();
            }, 1);
        RPlatform platform;
        auto events = std::make_unique<testing_support::CScriptedEvents>();
        scripted = events.get();
        platform.events = std::move(events);
        platform.clock = std::make_unique<testing_support::CTestTicks>();
        game = std::make_unique<CGame>(std::move(platform));
        ROOM_INIT();
        DRAW_AUTOMATIC = false;
        RUN_RUNNING = true;
        IO_INIT();
    }
    void TearDown() override
    {
        game.reset();
        ROOM_INIT();
        SPRITE_INIT();
        // Rooms size the window's region and define its views.
        GR_WINDOW_DEFAULTS();
        EventTest::TearDown();
    }

    // A room template with instances of the objects at the positions given.
    CRoom& room(std::int32_t index, const std::vector<std::tuple<std::int32_t, double, double>>& placed)
    {
        auto r = std::make_unique<CRoom>();
        for (const auto& [object, x, y] : placed) r->ADDINSTANCE(x, y, object);
        CRoom& made = *r;
        ROOMS().put(index, "room" + std::to_string(index), std::move(r));
        return made;
    }

    // Sprite 0: a 16 x 16 block with its origin at the top left.
    void blockSprite(std::int32_t images = 1)
    {
        common::CStream record(records::solidSprite(16, 16, 0xffffffff, images));
        auto sprite = std::make_unique<CSprite>();
        ASSERT_TRUE(sprite->LOADFROMSTREAM(record));
        SPRITES().put(0, "block", std::move(sprite));
    }

    void start()
    {
        if (ROOMLIST.empty())
            for (std::int32_t i = 0; i < ROOM_NUMBER(); ++i) ROOMLIST.push_back(i);
        STARTGAME();
    }

    // Six steps of a room of COUNT instances of the objects (taken in turn) spread over
    // SIZE x SIZE pixels, each set going by LAUNCH, played with the collision broad phase
    // and with the plain walk: the notes of each, in that order.
    template <typename Launch>
    std::pair<std::string, std::string> collisionNotes(const std::vector<std::int32_t>& objects, int count,
                                                       int size, unsigned seed, Launch launch)
    {
        std::vector<std::tuple<std::int32_t, double, double>> placed;
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> at(0, size);
        for (int i = 0; i < count; ++i) placed.emplace_back(objects[i % objects.size()], at(random), at(random));
        std::string seen[2];
        for (bool broad : {true, false}) {
            COLLISION_BROADPHASE = broad;
            ROOM_MAXID = 100000;
            room(0, placed);
            start();
            for (std::int32_t i = 0; i < RUN_ROOM->R_NUMB(); ++i) launch(*RUN_ROOM->GETINSTANCE(i), i);
            notes().clear();
            MAINLOOP(6);
            seen[broad] = notes();
            RUN_ENDGAME();
        }
        COLLISION_BROADPHASE = true;
        return {seen[1], seen[0]};
    }
};

// Once the game is built the table holds every name of the name table in its order, with
// its argument count and a handler: the build lays the families' parts end to end.
TEST_F(GamePlay, EveryBuiltInHasItsHandlerOnceTheGameIsBuilt)
{
    const std::span<const common::RBuiltinFunctionName> names = common::BUILTIN_FUNCTIONS;
    ASSERT_GE(THE_FUNCTIONS.size(), names.size());
    for (std::size_t id = 0; id < names.size(); ++id) {
        SCOPED_TRACE(names[id].name);
        EXPECT_EQ(THE_FUNCTIONS[id].F_NAME, names[id].name);
        EXPECT_EQ(THE_FUNCTIONS[id].F_ARGNUMB, names[id].argumentCount);
        EXPECT_NE(THE_FUNCTIONS[id].F_ROUTINE, nullptr);
        EXPECT_EQ(FUNCTION_FIND_BUILTIN(names[id].name), static_cast<std::int32_t>(id));
    }
}

TEST_F(GamePlay, RoomStartOrder)
{
    const std::int32_t o = object("o", -1, {{0, 0, "C"}, {kOther, 2, "G"}, {kOther, 4, "S"}});
    CRoom& r = room(0, {{o, 10, 10}});
    r.GETINSTANCE(0)->I_INITCODE = "test_note('I')";
    r.R_CODE = "test_note('R')";
    start();
    EXPECT_EQ(notes(), "ICGRS");
    ASSERT_NE(RUN_ROOM, nullptr);
    EXPECT_EQ(RUN_ROOM->R_NUMB(), 1);
}

TEST_F(GamePlay, PlacedInstancesOfMissingObjectsAreNotMade)
{
    const std::int32_t o = object("o", -1, {{0, 0, "C"}});
    const std::int32_t gone = object("gone", -1, {{0, 0, "G"}});
    room(0, {{o, 10, 10}, {77, 0, 0}, {gone, 5, 5}, {-3, 0, 0}});
    OBJECT_DELETE(gone);
    start();
    EXPECT_EQ(notes(), "C");
    ASSERT_NE(RUN_ROOM, nullptr);
    ASSERT_EQ(RUN_ROOM->R_NUMB(), 1);
    EXPECT_EQ(RUN_ROOM->GETINSTANCE(0)->I_OBJECTINDEX, o);
}

TEST_F(GamePlay, BrokenCreationCodeIsLoggedAndSkipped)
{
    const std::int32_t o = object("o", -1, {{0, 0, "C"}});
    CRoom& r = room(0, {{o, 0, 0}});
    r.GETINSTANCE(0)->I_INITCODE = "x = ";
    r.R_CODE = "y = ";
    testing_support::LogCapture log;
    start();
    EXPECT_EQ(notes(), "C");
    const auto messages = log.messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "COMPILATION ERROR in initialization code for instance"),
              messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), "COMPILATION ERROR in in room script"), messages.end());
}

// An error in creation code names the code it stands in, the room's or the instance's with
// its id and object, rather than the event that ran before it; the events after it run.
TEST_F(GamePlay, CreationCodeErrorsNameTheirCode)
{
    const std::int32_t o = object("obj_made", -1, {{0, 0, "C"}, {kOther, 4, "S"}});
    CRoom& r = room(0, {{o, 0, 0}});
    r.GETINSTANCE(0)->I_INITCODE = "x = nosuch1;";
    r.R_CODE = "y = nosuch2;";
    testing_support::LogCapture log;
    start();
    EXPECT_EQ(notes(), "CS");
    ASSERT_NE(RUN_ROOM, nullptr);
    const std::string id = std::to_string(RUN_ROOM->GETINSTANCE(0)->I_ID);
    std::vector<std::string> messages = log.messages();
    std::erase_if(messages, [](const std::string& m) { return !m.starts_with("ERROR in"); });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].starts_with("ERROR in\r\ncreation code\r\nof instance " + id +
                                        "\r\nof object obj_made:\r\n\r\nError in code at line 1:"))
        << messages[0];
    EXPECT_TRUE(messages[1].starts_with("ERROR in\r\ncreation code\r\nof room room0:\r\n\r\nError in code at line 1:"))
        << messages[1];
}

TEST_F(GamePlay, EventOrderWithinAStep)
{
    // Without a sprite at x = -10 the instance is outside the room every step.
    const std::int32_t o = object("o", -1,
                                  {{3, 1, "b"}, {2, 0, "a"}, {5, 65, "k"}, {9, 65, "p"}, {10, 65, "r"},
                                   {3, 0, "s"}, {kOther, 0, "o"}, {kOther, 1, "x"}, {3, 2, "e"}});
    room(0, {{o, -10, 0}});
    start();
    RUN_ROOM->GETINSTANCE(0)->I_TIMER[0] = 1;
    notes().clear();
    // The letter a went down and up between two steps.
    scripted->queue = {{RWindowEvent::EKind::KeyDown, 97}, {RWindowEvent::EKind::KeyUp, 97}};
    MAINLOOP(1);
    EXPECT_EQ(notes(), "bakprsoxe");
    notes().clear();
    MAINLOOP(1);
    EXPECT_EQ(notes(), "bsoxe");
}

// Animation end runs for the instances whose object has the event, itself or through a
// parent, and for no other (a spriteless instance passes its last image every step); an
// event or a parent given to an object while the game plays counts from then on, and an
// event cleared stops counting.
TEST_F(GamePlay, AnimationEndOnlyWhereAnObjectHasTheEvent)
{
    const std::int32_t p = object("p", -1, {{kOther, 7, "P"}});
    const std::int32_t c = object("c", p);
    const std::int32_t plain = object("plain", -1, {{kOther, 6, "x"}, {kOther, 8, "y"}});
    const std::int32_t late = object("late", -1);
    room(0, {{p, 0, 0}, {c, 0, 0}, {plain, 0, 0}, {late, 0, 0}});
    start();
    struct Case { std::string code; const char* notes; };
    const Case cases[] = {
        {"", "PP"},
        {"object_event_add(" + std::to_string(late) + ",7,7,'test_note(\"L\")')", "PPL"},
        {"object_set_parent(" + std::to_string(plain) + "," + std::to_string(p) + ")", "PPPL"},
        {"object_event_clear(" + std::to_string(p) + ",7,7)", "L"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        if (!k.code.empty()) {
            EXPECT_EQ(run(k.code), "ok:0");
        }
        notes().clear();
        MAINLOOP(1);
        EXPECT_EQ(notes(), k.notes);
    }
}

TEST_F(GamePlay, AlarmsFireInTheRightStep)
{
    const std::int32_t o = object("o", -1, {{2, 0, "A"}, {3, 0, "."}});
    const std::int32_t silent = object("silent", -1, {{3, 0, ","}});
    room(0, {{o, 0, 0}, {silent, 0, 0}});
    start();
    struct Case { std::int32_t timer; const char* notes; };
    // Three steps each: the alarm phase comes before the step events.
    const Case cases[] = {{1, "A.,.,.,"}, {3, ".,.,A.,"}, {0, ".,.,.,"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        RUN_ROOM->GETINSTANCE(0)->I_TIMER[0] = c.timer;
        RUN_ROOM->GETINSTANCE(1)->I_TIMER[0] = 5;
        notes().clear();
        MAINLOOP(3);
        EXPECT_EQ(notes(), c.notes);
        // An object without the alarm keeps its timer.
        EXPECT_EQ(RUN_ROOM->GETINSTANCE(1)->I_TIMER[0], 5);
    }
}

// The game starts without a time line; the first step event makes one and sets it on the
// instance, and from then on the time-line phase walks the room and runs its moments.
TEST_F(GamePlay, ATimeLineMadeWhileTheGamePlaysIsFollowed)
{
    ASSERT_EQ(TIMELINE_NUMBER(), 0);
    const std::int32_t o = object(
        "o", -1,
        {{3, 0,
          "code:if(timeline_index<0){t=timeline_add();timeline_moment_add(t,1,'test_note(\"m\")');"
          "timeline_moment_add(t,2,'test_note(\"n\")');timeline_index=t} s"}});
    room(0, {{o, 0, 0}});
    start();
    notes().clear();
    MAINLOOP(4);
    // The line is set at position 0 in the first step; moment 1 runs in the third step
    // and moment 2 in the fourth, each in the time-line phase before the step event.
    EXPECT_EQ(notes(), "ssmsns");
}

// A particle system kept for the whole game ages only in steps that run to their end: a
// step that asks for another room ends before the particles' turn. A game that stays one
// full step in each room keeps a bounded number of particles over many room changes; one
// that leaves each room from its Create event keeps every particle it ever burst.
TEST_F(GamePlay, KeptParticlesAgeOnlyInStepsThatRunToTheirEnd)
{
    const std::string create = R"(
if (!variable_global_exists("kept")) {
    global.kept = part_system_create();
    global.type = part_type_create();
    part_type_life(global.type, 3, 3);
    global.visits = 0;
}
global.visits += 1;
part_particles_create(global.kept, 0, 0, global.type, 10);
steps = 0;
)";
    struct Case { const char* leaveFromCreate; const char* leaveFromStep; bool bounded; };
    const Case cases[] = {
        // The first step of a visit runs whole; the second asks for the other room.
        {"", "steps += 1; if (steps == 2) room_goto(1 - room);", true},
        {"room_goto(1 - room);", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bounded ? "leaves on the second step" : "leaves from its Create event");
        testing_support::ParticleScope particles;
        auto controller = std::make_unique<CObject>();
        const std::pair<std::int32_t, std::string> events[] = {{0, create + c.leaveFromCreate}, {3, c.leaveFromStep}};
        for (const auto& [type, code] : events) {
            common::CStream record(records::codeEvent(code));
            ASSERT_TRUE(controller->CREATEEVENT(type, 0)->LOADFROMSTREAM(record));
        }
        ASSERT_TRUE(controller->COMPILE());
        OBJECTS().put(0, "controller", std::move(controller));
        room(0, {{0, 0, 0}});
        room(1, {{0, 0, 0}});
        start();
        MAINLOOP(200);
        RValue visits;
        ASSERT_TRUE(VARIABLE_GLOBAL_GETVAR(CODE_VARIABLE_FIND("visits"), 0, visits));
        ASSERT_GE(visits.VAL, 50);
        // Bursts of the last three visits: life 3, one full step per visit.
        const std::int32_t expected = c.bounded ? 30 : 10 * static_cast<std::int32_t>(visits.VAL);
        EXPECT_EQ(PARTICLESYSTEM_PARTICLES_COUNT(0), expected);
        RUN_ENDGAME();
    }
}

TEST_F(GamePlay, RoomChangeCarriesPersistentInstances)
{
    const std::int32_t keeper = object("keeper", -1, {{0, 0, "C"}, {kOther, 4, "S"}, {kOther, 5, "E"}});
    const std::int32_t local = object("local", -1, {{0, 0, "c"}});
    CRoom& first = room(0, {{keeper, 5, 5}, {local, 1, 1}});
    first.GETINSTANCE(0)->I_PERSISTENT = true;
    room(1, {{local, 2, 2}});
    start();
    const std::int32_t keeperId = RUN_ROOM->GETINSTANCE(0)->I_ID;
    RUN_ROOM->GETINSTANCE(0)->I_X = 77;
    notes().clear();
    NEW_ROOM = 1;
    MAINLOOP(0);
    // Room End in the old room; the carried instance gets no Create, but Room Start.
    EXPECT_EQ(notes(), "EcS");
    EXPECT_EQ(CURRENT_ROOM, 1);
    ASSERT_EQ(RUN_ROOM->R_NUMB(), 2);
    EXPECT_EQ(RUN_ROOM->GETINSTANCE(1)->I_ID, keeperId);
    EXPECT_EQ(RUN_ROOM->GETINSTANCE(1)->I_X, 77);
}

TEST_F(GamePlay, PersistentRoomKeepsItsState)
{
    const std::int32_t o = object("o", -1, {{0, 0, "C"}, {kOther, 4, "S"}});
    room(0, {{o, 0, 0}}).R_PERSISTENT = true;
    room(1, {});
    start();
    RUN_ROOM->GETINSTANCE(0)->I_X = 40;
    NEW_ROOM = 1;
    MAINLOOP(0);
    notes().clear();
    NEW_ROOM = 0;
    MAINLOOP(0);
    EXPECT_EQ(notes(), "S");
    EXPECT_EQ(RUN_ROOM->GETINSTANCE(0)->I_X, 40);
}

TEST_F(GamePlay, GameEndAndRestart)
{
    const std::int32_t o = object("o", -1,
                                  {{0, 0, "C"}, {kOther, 2, "G"}, {kOther, 3, "g"}, {kOther, 5, "E"},
                                   {3, 0, "code:test_goto(-200)"}});
    CRoom& r = room(0, {{o, 0, 0}});
    r.GETINSTANCE(0)->I_PERSISTENT = true;
    start();
    notes().clear();
    MAINLOOP(1);
    // Room End and Game End, then a new game: Create and Game Start; nothing carried.
    EXPECT_EQ(notes(), "EgCG");
    EXPECT_EQ(RUN_ROOM->R_NUMB(), 1);
    EXPECT_TRUE(PERSINST.empty());
}

TEST_F(GamePlay, EscapeEndsTheGame)
{
    const std::int32_t o = object("o", -1, {{kOther, 3, "g"}});
    room(0, {{o, 0, 0}});
    ROOMLIST = {0};
    RUN_RUNNING = false;
    scripted->queue = {{RWindowEvent::EKind::KeyDown, 27}};
    notes().clear();
    RUN_START();
    EXPECT_FALSE(RUN_RUNNING);
    EXPECT_EQ(notes(), "g");
}

TEST_F(GamePlay, InstanceCreatedInAPhaseWaitsForTheNextStep)
{
    const std::int32_t o = object("o", -1, {{3, 0, "s"}});
    room(0, {{o, 0, 0}});
    start();
    // The step phase's count is taken before its walk.
    RUN_ROOM->ADDINSTANCE(0, 0, o);
    notes().clear();
    MAINLOOP(1);
    EXPECT_EQ(notes(), "ss");
}

TEST_F(GamePlay, CollisionsBothWaysWithSolidMoveBack)
{
    blockSprite();
    // Ids 100001 and 100002: the mover is object 0, the wall object 1.
    const std::int32_t mover = object("mover", -1, {{4, 1, "code:test_note('m',x)"}});
    const std::int32_t wall = object("wall", -1, {{4, 0, "code:test_note('w',x)"}});
    OBJECTS().DATA(mover)->O_SPRITEINDEX = 0;
    OBJECTS().DATA(wall)->O_SPRITEINDEX = 0;
    OBJECTS().DATA(wall)->O_SOLID = true;
    room(0, {{mover, 0, 0}, {wall, 20, 0}});
    start();
    RUN_ROOM->GETINSTANCE(0)->SET_HSPEED(4);
    notes().clear();
    MAINLOOP(1);
    EXPECT_EQ(notes(), "");
    MAINLOOP(1);
    // Back at its previous place before its event runs; the wall's event follows.
    EXPECT_EQ(notes(), "m4w20");
    EXPECT_EQ(RUN_ROOM->GETINSTANCE(0)->I_X, 4);
}

TEST_F(GamePlay, BroadPhaseRaisesWhatThePlainWalkRaises)
{
    blockSprite();
    // Bouncing and solid instances move each other inside the events (the shorthand
    // splits event lists at spaces, so the code has none).
    const std::int32_t a = object("a", -1, {{4, 1, "code:test_note(id-100000,'_');hspeed=-hspeed"}});
    const std::int32_t b = object("b", -1, {{4, 0, "code:test_note(id-100000,'/');x+=3"}});
    OBJECTS().DATA(a)->O_SPRITEINDEX = 0;
    OBJECTS().DATA(b)->O_SPRITEINDEX = 0;
    OBJECTS().DATA(b)->O_SOLID = true;
    const auto [broad, plain] = collisionNotes({a, b}, 120, 150, 11, [](CInstance& inst, std::int32_t i) {
        inst.SET_HSPEED(i % 5 - 2);
    });
    EXPECT_GT(plain.size(), 100u);
    EXPECT_EQ(plain, broad);
}

// Events that move boxes far (across the broad phase's bands), move other instances,
// grow boxes past any seen before, and make, destroy, deactivate and change instances:
// the broad phase, which mends only the boxes an event changed, keeps its order from
// step to step, and turns the answers of one pair round for the pair the other way while
// nothing changed, still raises exactly what the plain walk raises.
TEST_F(GamePlay, BroadPhaseFollowsWhatEventsChange)
{
    struct Case {
        const char* what;
        const char* aCode;  // a meets b
        const char* bCode;  // b meets a
    };
    const Case cases[] = {
        {"far moves", "y+=70;hspeed=-hspeed", "y-=90;x+=40"},
        {"others moved", "with(other)y+=33", "with(other){x-=50;y+=20}"},
        {"boxes grown", "image_yscale=6", "image_xscale=5;image_yscale=0.5"},
        {"instances made", "if(id<100400)instance_create(x+5,y+70,1)", "x+=3"},
        {"instances destroyed", "if(frac(id/3)==0)with(other)instance_destroy()", "x+=1"},
        {"instances deactivated", "if(frac(id/4)==0)instance_activate_all();instance_deactivate_object(other.id)",
         "y+=2"},
        {"instances changed", "if(frac(id/5)==0)instance_change(1,false)", "if(frac(id/3)==0)instance_change(0,false)"},
        // Both events of a meeting run in each pair's walk, a's first in a's pair and b's
        // first in b's: b changes something only when its event runs first, so a's pair
        // changes nothing, and b's pair turns a's answers round until b's events change
        // something.
        {"turned, others moved", "global.f=1", "if(global.f==0)with(other){x+=40;y-=25};global.f=0"},
        {"turned, boxes moved far", "global.f=1", "if(global.f==0)y+=90;global.f=0"},
        {"turned, instances made", "global.f=1", "if(global.f==0&&id<100450)instance_create(x+5,y+70,0);global.f=0"},
        {"turned, instances destroyed", "global.f=1",
         "if(global.f==0&&frac(id/3)==0)with(other)instance_destroy();global.f=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        blockSprite();
        const std::int32_t a = object("a", -1, {{4, 1, std::string("code:test_note(id-100000,'_');") + c.aCode}});
        const std::int32_t b = object("b", -1, {{4, 0, std::string("code:test_note(id-100000,'/');") + c.bCode}});
        ASSERT_EQ(b, 1);
        OBJECTS().DATA(a)->O_SPRITEINDEX = 0;
        OBJECTS().DATA(b)->O_SPRITEINDEX = 0;
        const auto [broad, plain] = collisionNotes({a, b}, 300, 480, 5, [](CInstance& inst, std::int32_t i) {
            inst.SET_HSPEED(i % 7 - 3);
            inst.SET_VSPEED(i % 5 - 2);
        });
        EXPECT_GT(plain.size(), 100u);
        EXPECT_EQ(plain, broad);
        OBJECT_INIT();
    }
}

// Pairs both ways among three objects: a pair uses the boxes an earlier pair of the walk
// read, but only while no box and no list changed since, and only while the order that
// read them has not read others over them. With every pair (themselves too) or a few, and
// with events that change nothing, or now and then move a box, make, destroy or
// (de)activate instances, the broad phase raises what the plain walk raises.
TEST_F(GamePlay, BroadPhaseUsesBoxesReadBeforeOnlyWhileTheyStand)
{
    const std::vector<std::vector<std::int32_t>> layouts[] = {
        {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}},
        {{2}, {2}, {0}},
    };
    // Run by a meeting the first object it meets, before the note.
    const char* const rare[] = {
        "",
        "if(frac(id/7)==0)x+=1;",
        "if(frac(id/9)==0&&id<100300)instance_create(x,y+40,1);",
        "if(frac(id/9)==0)instance_destroy();",
        "if(frac(id/4)==0){instance_activate_all();instance_deactivate_object(other.id)}",
    };
    for (const auto& meets : layouts) {
        for (const char* code : rare) {
            SCOPED_TRACE(std::to_string(meets[0].size()) + " " + code);
            blockSprite();
            std::vector<std::int32_t> objects;
            for (std::int32_t o = 0; o < 3; ++o) {
                std::vector<std::tuple<std::int32_t, std::int32_t, std::string>> events;
                for (std::int32_t other : meets[static_cast<std::size_t>(o)]) {
                    const bool first = o == 0 && other == meets[0][0];
                    events.emplace_back(4, other,
                                        std::string("code:") + (first ? code : "") + "test_note(id-100000,'" +
                                            static_cast<char>('a' + o) + "');hspeed=-hspeed");
                }
                objects.push_back(object(std::string(1, static_cast<char>('a' + o)), -1, events));
                OBJECTS().DATA(objects.back())->O_SPRITEINDEX = 0;
            }
            ASSERT_EQ(objects, (std::vector<std::int32_t>{0, 1, 2}));
            const auto [broad, plain] = collisionNotes(objects, 240, 300, 3, [](CInstance& inst, std::int32_t i) {
                inst.SET_HSPEED(i % 7 - 3);
                inst.SET_VSPEED(i % 5 - 2);
            });
            EXPECT_GT(plain.size(), 100u);
            EXPECT_EQ(plain, broad);
            OBJECT_INIT();
        }
    }
}

// While no event runs between saving the previous positions and motion, the motion walk
// saves each instance's just before moving it, and, while no object has an animation-end
// event either, advances its image for the step before. Random games of end-of-path events
// in the motion walk and animation-end events that move, make and destroy instances, note
// previous positions, change rooms and save and load the game, some with events before
// motion that move instances, and as many without animation-end events, whose end-step
// events note and change the images of instances that go through three at various speeds:
// every instance that lived through a step in its room has the position it had before the
// step as its previous one, and played again with walks of their own (forced by an object
// with a begin-step event and no instance) every instance ends where it did, with the same
// previous positions, and every image noted is the same.
TEST_F(GamePlay, PreviousPositionsSavedAndImagesAdvancedInTheMotionWalkAreThoseOfTheirOwnWalks)
{
    testing_support::CInFolder inFolder;
    const char* const pathEnds[] = {
        "x+=5",
        "with(1)x+=1",
        "if(instance_number(1)<40)instance_create(x+9,y+4,1)",
        "if(frac(id/4)==0)instance_destroy()",
        "with(1)test_note(id,xprevious,yprevious,path_positionprevious)",
        "if(frac(id/9)==0)test_goto(1-room)",
        "if(frac(id/13)==0&&file_exists('g.sav')){test_note('L');action_load_game('g.sav')}",
    };
    const char* const animationEnds[] = {
        "test_note(id,xprevious-x,yprevious-y)",
        "x-=3",
        "with(0)y+=1",
        "if(frac(id/10)==0)action_save_game('g.sav')",
        "if(instance_number(0)<40)instance_create(x,y+8,0)",
        "if(frac(id/17)==0)instance_destroy()",
        "if(frac(id/23)==0)test_goto(1-room)",
    };
    // Events of a before motion, or none.
    const std::vector<std::tuple<std::int32_t, std::int32_t, std::string>> befores[] = {
        {}, {}, {}, {{3, 1, "code:x+=2"}}, {{3, 0, "code:with(1)y-=1"}}, {{2, 0, "code:alarm[0]=2;x+=4"}},
    };
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        const bool animationEvents = seed <= 12;
        std::mt19937 random(seed);
        auto pick = [&random](const auto& choices) -> const auto& {
            return choices[std::uniform_int_distribution<std::size_t>(0, std::size(choices) - 1)(random)];
        };
        const std::string aPathEnd = pick(pathEnds), bPathEnd = pick(pathEnds);
        const std::string aAnimationEnd = pick(animationEnds), bAnimationEnd = pick(animationEnds);
        const auto& before = pick(befores);
        std::uniform_int_distribution<int> at(0, 200);
        std::vector<std::tuple<std::int32_t, double, double>> placed[2];
        for (auto& p : placed)
            for (int i = 0; i < 24; ++i) p.emplace_back(i % 2, at(random), at(random));
        std::string seen[2];
        int checked = 0;
        for (bool plain : {false, true}) {
            std::filesystem::remove("g.sav");
            blockSprite(animationEvents ? 1 : 3);
            const std::int32_t path = PATH_ADD();
            PATH_DATA(path)->ADDPOINT(0, 0, 100);
            PATH_DATA(path)->ADDPOINT(20, 10, 100);
            const std::string follow = "path_start(" + std::to_string(path) + ",1+frac(id/7)*8,1,0)";
            // Images of every instance pass their last one at every step, or go at various
            // speeds, some backwards.
            const std::string speeds[2] = {animationEvents ? "" : "image_speed=frac(id/3)*2;",
                                           animationEvents ? "" : "image_speed=frac(id/7)*5-1;"};
            auto aEvents = before;
            aEvents.insert(aEvents.end(), {{0, 0, "code:alarm[0]=1;" + speeds[0] + follow},
                                           {7, 8, "code:" + aPathEnd}});
            std::vector<std::tuple<std::int32_t, std::int32_t, std::string>> bEvents = {
                {0, 0, "code:hspeed=frac(id/5)*4-2;gravity=0.05;" + speeds[1] + "if(frac(id/3)==0)" + follow},
                {7, 8, "code:" + bPathEnd}};
            if (animationEvents) {
                aEvents.emplace_back(7, 7, "code:" + aAnimationEnd);
                bEvents.emplace_back(7, 7, "code:" + bAnimationEnd);
            } else {
                aEvents.emplace_back(3, 2, "code:test_note(id,image_index);if(frac(id/6)==0)image_index+=0.7");
                bEvents.emplace_back(3, 2, "code:test_note(id,image_index)");
            }
            object("a", -1, aEvents);
            object("b", -1, bEvents);
            OBJECTS().DATA(0)->O_SPRITEINDEX = 0;
            OBJECTS().DATA(1)->O_SPRITEINDEX = 0;
            if (plain) object("c", -1, {{3, 1, "code:x=x"}});
            ROOM_MAXID = 100000;
            room(0, placed[0]);
            room(1, placed[1]);
            start();
            notes().clear();
            for (int step = 0; step < 40 && RUN_RUNNING; ++step) {
                const std::int32_t roomBefore = CURRENT_ROOM;
                std::map<std::int32_t, std::tuple<double, double, double>> startOf;
                for (std::int32_t i = 0; RUN_ROOM && i < RUN_ROOM->R_NUMB(); ++i) {
                    const CInstance* inst = RUN_ROOM->GETINSTANCE(i);
                    startOf[inst->I_ID] = {inst->I_X, inst->I_Y, inst->I_PATHPOSITION};
                }
                MAINLOOP(1);
                const bool sameInstances = CURRENT_ROOM == roomBefore && notes().find('L') == std::string::npos;
                std::string& s = seen[plain];
                s += notes() + "|" + std::to_string(CURRENT_ROOM) + ":";
                notes().clear();
                for (std::int32_t i = 0; RUN_ROOM && i < RUN_ROOM->R_NUMB(); ++i) {
                    const CInstance* inst = RUN_ROOM->GETINSTANCE(i);
                    s += std::to_string(inst->I_ID) + " " + std::to_string(inst->I_X) + " " +
                         std::to_string(inst->I_Y) + " " + std::to_string(inst->I_XPREVIOUS) + " " +
                         std::to_string(inst->I_YPREVIOUS) + " " + std::to_string(inst->I_PATHPOSITIONPREVIOUS) + ";";
                    const auto was = startOf.find(inst->I_ID);
                    if (!sameInstances || was == startOf.end()) continue;
                    EXPECT_EQ(std::make_tuple(inst->I_XPREVIOUS, inst->I_YPREVIOUS, inst->I_PATHPOSITIONPREVIOUS),
                              was->second)
                        << "step " << step << " instance " << inst->I_ID;
                    ++checked;
                }
                s += "\n";
            }
            RUN_ENDGAME();
            RUN_RUNNING = true;
            OBJECT_INIT();
            PATH_INIT();
        }
        EXPECT_GT(checked, 1000);
        EXPECT_EQ(seen[1], seen[0]);
    }
}

TEST_F(GamePlay, OutsideAndBoundaryWithAShape)
{
    blockSprite();
    const std::int32_t o = object("o", -1, {{kOther, 0, "o"}, {kOther, 1, "b"}});
    OBJECTS().DATA(o)->O_SPRITEINDEX = 0;
    room(0, {{o, -8, 0}, {o, -40, 0}, {o, 100, 100}}).R_WIDTH = 320;
    start();
    notes().clear();
    MAINLOOP(1);
    // Crossing the edge: boundary only; wholly outside: both.
    EXPECT_EQ(notes(), "obb");
}

TEST_F(GamePlay, MouseThroughAView)
{
    blockSprite();
    const std::int32_t o = object("o", -1, {{6, 0, "l"}, {6, 4, "L"}, {6, 12, "P"}, {6, 53, "G"}, {6, 3, "n"}});
    OBJECTS().DATA(o)->O_SPRITEINDEX = 0;
    CRoom& r = room(0, {{o, 150, 50}});
    r.R_ENABLEVIEWS = true;
    r.R_VIEW[0].VISIBLE = true;
    r.R_VIEW[0].XVIEW = 100;
    r.R_VIEW[0].YVIEW = 0;
    r.R_VIEW[0].WVIEW = r.R_VIEW[0].HVIEW = r.R_VIEW[0].WPORT = r.R_VIEW[0].HPORT = 200;
    start();
    UPDATEVIEWS();
    struct Case { std::int32_t x, y; const char* notes; };
    // The window point (55, 55) is the room point (155, 55), on the instance.
    const Case cases[] = {{55, 55, "lLPG"}, {5, 5, "PG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        scripted->queue = {{RWindowEvent::EKind::ButtonDown, 0, 0, 1, c.x, c.y}};
        notes().clear();
        MAINLOOP(1);
        EXPECT_EQ(notes(), c.notes);
        scripted->queue = {{RWindowEvent::EKind::ButtonUp, 0, 0, 1, c.x, c.y}};
        MAINLOOP(1);
    }
}

TEST_F(GamePlay, MissingRoomStopsTheGame)
{
    const std::int32_t o = object("o", -1, {{kOther, 5, "e"}, {3, 0, "code:test_goto(5)"}});
    room(0, {{o, 0, 0}});
    struct Case { std::vector<std::int32_t> order; const char* notes; };
    // A first room that is not there, and a change to a room that is not there.
    const Case cases[] = {{{4}, ""}, {{0}, "e"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes);
        ROOMLIST = c.order;
        RUN_RUNNING = false;
        notes().clear();
        RUN_START();
        EXPECT_FALSE(RUN_RUNNING);
        EXPECT_EQ(notes(), c.notes);
    }
}

TEST_F(GamePlay, Caption)
{
    room(0, {}).R_CAPTION = "Demo";
    start();
    struct Case { std::int32_t score; bool set, lives, health; double hp; const char* caption; };
    const Case cases[] = {
        {0, false, false, false, 100, "Demo"},
        {5, false, false, false, 100, "Demo Score: 5"},
        {0, true, false, false, 100, "Demo Score: 0"},
        {3, false, true, true, 99.5, "Demo Score: 3 Lives: -1 Health: 100"},
        {3, false, false, true, 98.5, "Demo Score: 3 Health: 98"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        SCORE = c.score;
        SCORE_SHOWCAPTIONSET = c.set;
        LIVES_SHOWCAPTION = c.lives;
        HEALTH_SHOWCAPTION = c.health;
        HEALTH = c.hp;
        EXPECT_EQ(ROOM_CAPTION(), c.caption);
    }
    SCORE_SHOWCAPTIONSET = LIVES_SHOWCAPTION = HEALTH_SHOWCAPTION = false;
    HEALTH = 100;
}

}  // namespace
}  // namespace quon
