// Quon70_Events_test.cpp: the order the manual's events page and its page on how a game runs
// state, played as games by the built runner: what runs when a room starts, the order within
// a step, motion each step, solids in a collision, and a Draw event in place of the sprite.
// Each game logs what runs, in order, and shows the log in its window title. Every sentence
// of the two pages that names an order or a moment is found in the page and played.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;

// Event types and numbers of the game records.
constexpr std::int32_t kCreate = 0, kDestroy = 1, kAlarm = 2, kStep = 3, kCollision = 4, kKeyboard = 5, kOther = 7,
                       kDraw = 8, kKeyPress = 9, kKeyRelease = 10;
// The meaning of an event's second number hangs on its type, which is why values repeat: 0 is
// plain Step under kStep but kOutside under kOther, and 2 is kEndStep or kGameStart. For
// kCollision the number is the index of the other object, and for the key types it is the key's
// code, such as 'A' or 27 for Esc.
constexpr std::int32_t kBeginStep = 1, kEndStep = 2, kOutside = 0, kGameStart = 2, kGameEnd = 3, kRoomStart = 4,
                       kRoomEnd = 5, kNoMoreLives = 6, kCloseButton = 30;

// The script every piece of code logs through: scr_log('text') adds "text," to the log.
gamewriter::RGame loggingGame(std::int32_t gameId)
{
    // The script makes global.log on its first call, so whichever event comes first may log
    // without a set-up event that would itself disturb the order. The comma after each text keeps
    // neighbours apart: 'c' then 'A' reads "c,A,", not "cA,". The caller still has to fill in the
    // objects and the rooms.
    gamewriter::RGame game;
    game.gameId = gameId;
    game.sections[gamewriter::SEC_SCRIPTS] = gamewriter::RegistrySection(
        400, {gamewriter::RSlot{"scr_log", gamewriter::ScriptRecord("if (!variable_global_exists('log')) global.log = '';"
                                                                    "global.log += argument0 + ','")}});
    return game;
}

// Plays the game and gives whether its title came to TITLE.
void playsTo(const gamewriter::RGame& game, const std::string& title)
{
    // The ASSERT macros return from the function they stand in and need it to be void, so a
    // failure here ends playsTo and not the test that called it. The callers make this their last
    // statement for that reason. These games do not end by themselves, so the window is closed
    // once the title is there.
    testing_support::CScratchFolder scratch;
    const fs::path file = fs::path(scratch.path()) / "game.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(game, file.string()));
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    EXPECT_TRUE(runner.waitForTitle(title)) << runner.output();
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
}

// A room starting: each placed instance's creation code and then its Create event, one
// instance after the other; the Game start events (the first room only); the room's creation
// code; the Room start events.
TEST(RunnerEvents, ARoomStartsWithEachInstancesCodeThenItsCreateThenTheRoomsCode)
{
    gamewriter::RGame game = loggingGame(4701);
    // LAST belongs on the object whose Room start event runs at the very end. That event copies
    // the log to the caption after adding its own entry, and the '|' marks the log as complete, so
    // a title ending in '|' holds the entries of both instances.
    const auto logger = [](const std::string& name, bool last) {
        rec::RObject o;
        o.events = {{kCreate, 0, "scr_log('c" + name + "')"},
                    {kOther, kGameStart, "scr_log('g" + name + "')"},
                    {kOther, kRoomStart,
                     "scr_log('r" + name + "');" + (last ? std::string("room_caption = global.log + '|'") : "")}};
        return rec::object(o);
    };
    game.sections[gamewriter::SEC_OBJECTS] =
        gamewriter::RegistrySection(400, rec::slots("object", {logger("A", false), logger("B", true)}));
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 30, .code = "scr_log('room')"};
    // The numbers are x, y, object index and instance id, then the instance's creation code. The
    // largest id placed, 100002, is also what roomSection is given below, so the two have to
    // change together.
    room.instances = {{0, 0, 0, 100001, "scr_log('iA')"}, {0, 0, 1, 100002, "scr_log('iB')"}};
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100002);
    // The creation code and Create event come in pairs, "iA,cA" before "iB,cB", so B does not
    // exist yet when A's Create runs. Game start and Room start go through both instances before
    // the next stage, with the room's own code "room" between them.
    playsTo(game, "iA,cA,iB,cB,gA,gB,room,rA,rB,|");
}

// One step: Begin step, the alarms, Step, then motion, then collisions, End step, and the
// drawing. A solid instance in a collision puts both back where they stood before the motion
// before their events run; they move on again after, and back once more while they still
// meet.
TEST(RunnerEvents, AStepRunsItsEventsInTheirOrderAndSolidsStandBack)
{
    gamewriter::RGame game = loggingGame(4702);
    // The picture is 8 pixels wide, which the positions below rely on: at x 20 it ends short of x
    // 30, and after one motion of 4 it reaches past it. A wider sprite or a faster mover would
    // change which step has the collision.
    game.sections[gamewriter::SEC_SPRITES] =
        gamewriter::RegistrySection(400, rec::slots("sprite", {rec::solidSprite(8, 8, 0xff00c000)}));
    // Only the first step logs; the room's first drawing comes before it.
    const std::string first = "if (t == 1) scr_log(n + ";
    rec::RObject mover{.sprite = 0};
    // An alarm set to 1 reaches 0 in the first step, and t is 0 until that step's Begin step
    // raises it, so the first drawing of the room logs nothing. The text in first leaves the call
    // to scr_log open, and each event closes it with its own ending. Q is placed after P and so
    // draws last, which is why its Draw event sets the title.
    mover.events = {{kCreate, 0, "t = 0; alarm[0] = 1; hspeed = 4;"},
                    {kStep, kBeginStep, "t += 1; " + first + "'b' + string(x))"},
                    {kAlarm, 0, first + "'a')"},
                    {kStep, 0, first + "'s' + string(x))"},
                    {kCollision, 1, first + "'c' + string(x))"},
                    {kCollision, 2, first + "'k' + string(x))"},
                    {kStep, kEndStep, first + "'e' + string(x))"},
                    {kDraw, 0, first + "'d'); if (t == 1 && n == 'Q') room_caption = global.log + '|'"}};
    rec::RObject wall{.sprite = 0};
    // The collision events above name this object as 2 and the plain wall as 1, after their places
    // in the object list. Swapping the two would swap the 'c' and 'k' entries.
    rec::RObject solidWall{.sprite = 0, .solid = true};
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(
        400, rec::slots("object", {rec::object(mover), rec::object(wall), rec::object(solidWall)}));
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 30};
    // P meets the wall only once it has moved; Q the solid wall likewise.
    room.instances = {{20, 8, 0, 100001, "n = 'P'"}, {30, 8, 1, 100002}, {20, 28, 0, 100003, "n = 'Q'"},
                      {30, 28, 2, 100004}};
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100004);
    // P meets the plain wall and stays where the motion took it: 20 + 4 = 24 in both its collision
    // and its End step. Q is put back to 20 before its collision event, moves on to 24, still
    // meets the solid wall and is put back again, so its End step reads 20 too. The 20 in Begin
    // step and Step shows that motion comes after both.
    playsTo(game, "Pb20,Qb20,Pa,Qa,Ps20,Qs20,Pc24,Qk20,Pe24,Qe20,Pd,Qd,|");
}

// Motion each step: friction takes from the speed, gravity adds speed in its direction, and
// then the speed moves the instance; directions go counter-clockwise from the right, with y
// growing downwards.
TEST(RunnerEvents, FrictionAndGravityChangeTheSpeedBeforeItMovesTheInstance)
{
    // The values are read in the End step, after the motion of the same step, so one step shows
    // the changed speed and the place it led to. The instances get their speeds from their
    // creation code, which runs before Create, and so the first step already moves them.
    gamewriter::RGame game = loggingGame(4703);
    rec::RObject mover;
    mover.events = {{kCreate, 0, "t = 0"},
                    {kStep, kEndStep,
                     "t += 1; if (t == 1) scr_log(n + string(x) + '/' + string(y) + '/' + string(speed) + '/' "
                     "+ string(direction)); if (t == 1 && n == 'C') room_caption = global.log + '|'"}};
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(400, rec::slots("object", {rec::object(mover)}));
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 30};
    room.instances = {{10, 40, 0, 100001, "n = 'A'; direction = 90; speed = 3; friction = 1"},
                      {20, 40, 0, 100002, "n = 'B'; gravity = 0.5; gravity_direction = 270"},
                      {30, 40, 0, 100003, "n = 'C'; hspeed = 3; vspeed = -4"}};
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100003);
    // A has speed 3 - 1 = 2 upwards, so y goes from 40 to 38; moving before friction would give
    // 37. B starts at rest and gains 0.5 downwards, giving 40.50. C moves by 3 and -4, which is
    // speed 5 at 53.13 degrees. Numbers that are not whole come out with two decimals, hence
    // "0.50" beside "2".
    playsTo(game, "A10/38/2/90,B20/40.50/0.50/270,C33/36/5/53.13,|");
}

// An object with a Draw event is drawn by that event alone: its sprite is not drawn.
TEST(RunnerEvents, ADrawEventTakesThePlaceOfTheSprite)
{
    gamewriter::RGame game;
    game.gameId = 4704;
    game.sections[gamewriter::SEC_SPRITES] =
        gamewriter::RegistrySection(400, rec::slots("sprite", {rec::solidSprite(16, 16, 0xffff0000)}));
    rec::RObject plain{.sprite = 0};
    rec::RObject drawn{.sprite = 0};
    // The rectangle is far smaller than the 16 by 16 sprite on purpose: it covers only the corner
    // from (40, 8) to (43, 11), so the rest of the sprite's area tells whether the sprite was
    // drawn as well. Setting the caption here also proves that the event ran.
    drawn.events = {{kDraw, 0, "draw_set_color(c_blue); draw_rectangle(x, y, x + 3, y + 3, 0); room_caption = 'drawn'"}};
    game.sections[gamewriter::SEC_OBJECTS] =
        gamewriter::RegistrySection(400, rec::slots("object", {rec::object(plain), rec::object(drawn)}));
    // The background is a grey with equal parts of red, green and blue, so it differs from both
    // the red sprite and the blue rectangle and reads the same in either order of the colour
    // bytes.
    rec::RRoom room{.caption = "", .width = 64, .height = 48, .speed = 30, .color = 0x303030};
    room.instances = {{8, 8, 0, 100001}, {40, 8, 1, 100002}};
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100002);

    testing_support::CScratchFolder scratch;
    const fs::path file = fs::path(scratch.path()) / "game.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(game, file.string()));
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    ASSERT_TRUE(runner.waitForTitle("drawn")) << runner.output();
    // The plain instance shows its red sprite; the other only what its event drew.
    EXPECT_TRUE(runner.waitForPicture([](const common::CBitmap& p) {
        // The width is compared first, so the pixels are read only from a picture 64 wide. Point
        // (50, 18) carries the test: it lies inside the 16 by 16 area at (40, 8) but outside the
        // small rectangle, so it would be red if the sprite were drawn too.
        return p.width() == 64 && p.rgbAt(10, 10) == 0xff0000 && p.rgbAt(41, 9) == 0x0000ff &&
               p.rgbAt(50, 18) == 0x303030;
    })) << runner.output();
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
}

// The text of a manual page as its reader sees it: tags dropped, entities read, every run of
// blanks one space.
std::string pageText(const std::string& name)
{
    std::string text = testing_support::readFileText(std::string(VELMORA_MANUAL_SOURCE) + "/" + name);
    // Tags have to go before the entities are read. A page that writes &lt;Esc&gt; means the
    // visible text <Esc>, and in the other order that text would look like a tag and vanish, and
    // with it the words the close button cases search for.
    text = std::regex_replace(text, std::regex("<[^>]*>"), "");
    // &amp; comes last so that no entity is read twice: &amp;lt; stands for the visible text &lt;,
    // and reading &amp; first would turn it into &lt; and then into <.
    for (const auto& [entity, plain] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""},
                                        std::pair{"&amp;", "&"}})
        text = std::regex_replace(text, std::regex(entity), plain);
    // Line breaks and indents in the page's source become single spaces, so a sentence is found
    // wherever the source happens to wrap it.
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

// The logging game with its scripts: scr_log('text') adds "text," to the log, scr_done()
// writes the log to order.txt; then the objects, the rooms in their order and the settings.
// Sprite 0 is one green picture, sprite 1 two pictures, red and blue.
gamewriter::RGame orderGame(const std::vector<rec::RObject>& objects, const std::vector<rec::RRoom>& rooms,
                            const gamewriter::ROptions& options = {})
{
    gamewriter::RGame game;
    game.gameId = 4705;
    game.options = gamewriter::OptionsBlock(options);
    // scr_done writes the log as it stands at the call, so entries logged later, such as a Room
    // end when the test closes the window, do not reach order.txt unless it is called again. A
    // case therefore calls it from the last event it wants to see. It makes global.log too, so a
    // game that logged nothing still writes its file.
    game.sections[gamewriter::SEC_SCRIPTS] = gamewriter::RegistrySection(
        400, {gamewriter::RSlot{"scr_log", gamewriter::ScriptRecord("if (!variable_global_exists('log')) global.log = '';"
                                                                    "global.log += argument0 + ','")},
              gamewriter::RSlot{"scr_done", gamewriter::ScriptRecord(
                                                "if (!variable_global_exists('log')) global.log = '';"
                                                "f = file_text_open_write('order.txt');"
                                                "file_text_write_string(f, global.log); file_text_close(f)")}});
    std::vector<rec::Bytes> made;
    // An object's index is its place in OBJECTS. The cases write these indices as plain numbers in
    // parent, in the collision events, in instance_create and in the placed instances, so putting
    // an object in front of others shifts them all.
    for (const rec::RObject& o : objects) made.push_back(rec::object(o));
    game.sections[gamewriter::SEC_SPRITES] =
        gamewriter::RegistrySection(400, rec::slots("sprite", {rec::solidSprite(8, 8, 0xff00c000),
                                                               rec::coloursSprite(8, 8, {0xffff0000, 0xff0000ff})}));
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(400, rec::slots("object", made));
    std::vector<rec::Bytes> roomRecords;
    std::vector<std::int32_t> order;
    // The rooms section wants the highest instance id in use. It is searched for over all the
    // rooms, starting just below the first id the cases place, 100001, so a game without instances
    // gives 100000.
    std::int32_t lastId = 100000;
    for (const rec::RRoom& r : rooms) {
        // Rooms are played in the order they are passed in: the list comes out as 0, 1 and so on,
        // so room_goto_next in the first leads to the second, where the variable room is 1.
        order.push_back(static_cast<std::int32_t>(roomRecords.size()));
        roomRecords.push_back(rec::room(r));
        for (const rec::RPlaced& p : r.instances) lastId = std::max(lastId, p.id);
    }
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection(roomRecords, lastId);
    game.sections[gamewriter::SEC_ROOMORDER] = gamewriter::RoomOrderSection(order);
    return game;
}

// The caption "order" is what the test waits for in the window title when a case has no player
// actions, so a case that changes room_caption needs a play function that waits for its own
// titles.
rec::RRoom orderRoom(std::vector<rec::RPlaced> instances, std::string code = "")
{
    return rec::RRoom{.caption = "order", .width = 64, .height = 48, .speed = 30, .code = std::move(code),
                      .instances = std::move(instances)};
}

// One sentence of a page (or of two) and a game that plays what it says.
struct RSaid {
    const char* name;
    // (page, words the page says in this order); the test fails once the page no longer does.
    std::vector<std::pair<const char*, const char*>> said;
    // A function rather than a finished game, so a game is built only when the loop comes to its
    // case.
    std::function<gamewriter::RGame()> game;
    // What the game logs, as a pattern; CHECK looks further at what it caught.
    const char* log;
    // Called only when the log matched the pattern, so it can count on the groups being there. It
    // is for logs whose numbers depend on timing and so cannot be written out beforehand.
    std::function<void(const std::smatch&)> check = {};
    // What the player does; the game writes its log by itself where nothing is done.
    std::function<void(testing_support::CProgramPlay&)> play = {};
    // Whether the game ends by itself (or by what the player does) once it wrote its log.
    bool ends = false;
};

// A counter of the steps for objects that log in one step only: global.t, 1 in the first.
const char* const kCount = "if (!variable_global_exists('t')) global.t = 0; global.t += 1";
// The first drawing of a room comes before its first Begin step, when global.t does not exist yet,
// so the outer test has to pass before the value is read. It guards just the one statement after
// it; code with more needs braces. kCount has to run in a single instance, in its Begin step, or
// the count would go up more than once a step.
const char* const kFirst = "if (variable_global_exists('t')) if (global.t == 1) ";

// After the log pattern come check, play and ends, where {} stands for no function. A pattern has
// to fit the whole log, so an event that should not run can log a word like 'never': if it ran,
// the match would fail.
const RSaid kSaid[] = {
    {"the events of a step in their order, the destroyed removed before the drawing",
     {{"events.html", "Begin step events."},
      {"events.html", "Alarms: every clock counts down; Alarm events run"},
      {"events.html", "Keyboard events, then Key press events, then Key release events."},
      {"events.html", "Step events."},
      {"events.html", "Outside room and Intersect boundary events"},
      {"events.html", "Collision events."},
      {"events.html", "End step events."},
      {"events.html", "instances destroyed in the step are removed (until then they still count in instance_count)"},
      {"events.html", "The room is drawn, with the Draw events."},
      {"running.html", "After the events of a step the room is drawn"}},
     [] {
         // P meets W where it stands; Q stands outside the room; D destroys itself.
         rec::RObject p{.sprite = 0}, w{.sprite = 0}, q{.sprite = 0}, d;
         // The key events with number 0 are expected in the log although no key is touched, so
         // this case needs no player. The Draw event writes the file, since the drawing is the
         // last thing in the step.
         p.events = {{kCreate, 0, "alarm[0] = 1"},
                     {kStep, kBeginStep, std::string(kCount) + "; " + kFirst + "scr_log('b')"},
                     {kAlarm, 0, "scr_log('a')"},
                     {kKeyboard, 0, std::string(kFirst) + "scr_log('k')"},
                     {kKeyPress, 0, std::string(kFirst) + "scr_log('p')"},
                     {kKeyRelease, 0, std::string(kFirst) + "scr_log('r')"},
                     {kStep, 0, std::string(kFirst) + "scr_log('s')"},
                     {kCollision, 1, std::string(kFirst) + "scr_log('c')"},
                     {kStep, kEndStep, std::string(kFirst) + "scr_log('e' + string(instance_count))"},
                     {kDraw, 0, std::string(kFirst) + "{ scr_log('d' + string(instance_count)); scr_done() }"}};
         q.events = {{kOther, kOutside, std::string(kFirst) + "scr_log('o')"}};
         // D logs 'x' from inside its Step, as Destroy runs at once. It still counts in the End
         // step, hence "e4", and is gone by the drawing, hence "d3". Its own End step must not run
         // any more, which the missing 'never' shows.
         d.events = {{kStep, 0, std::string(kFirst) + "instance_destroy()"},
                     {kDestroy, 0, "scr_log('x')"},
                     {kStep, kEndStep, "scr_log('never')"}};
         return orderGame({p, w, q, d}, {orderRoom({{20, 20, 0, 100001}, {24, 20, 1, 100002}, {-50, -50, 2, 100003},
                                                   {0, 0, 3, 100004}})});
     },
     "b,a,k,p,r,s,x,o,c,e4,d3,"},
    {"the drawing goes from the greatest depth to the smallest, and the animation moves on after it",
     {{"events.html", "Each time the room is drawn, for each visible instance in the order of depth (greater depth "
                      "first)"},
      {"running.html", "the visible instances from the greatest depth to the smallest"},
      {"events.html", "Backgrounds scroll, and each instance's animation moves on by its image_speed (Animation end)."},
      {"events.html", "Animation end: when the animation passes the sprite's last sub-image."}},
     [] {
         // Front comes into the room first, with the smaller depth; Back's two pictures run
         // out in the second step.
         rec::RObject front{.sprite = 0, .depth = -5}, back{.sprite = 1, .depth = 5};
         // Arrival order and depth are set against each other: Front comes first in the room, yet
         // "back" is logged before "front". If the drawing went by arrival, the two would change
         // places.
         front.events = {{kStep, kBeginStep, kCount},
                         {kDraw, 0, std::string(kFirst) + "scr_log('front')"}};
         // With image_speed 1 and two pictures, the animation moves to the second picture after
         // the first step's drawing and past it after the second's. So "a2" stands between "d2"
         // and "d3"; if the animation moved on before the drawing, it would stand ahead of "d2".
         // The counter is raised by Front's Begin step.
         back.events = {{kCreate, 0, "image_speed = 1"},
                        {kDraw, 0,
                         "if (variable_global_exists('t')) { if (global.t <= 3) scr_log('d' + string(global.t));"
                         "if (global.t == 1) scr_log('back'); if (global.t == 3) scr_done() }"},
                        {kOther, 7, "scr_log('a' + string(global.t))"}};
         return orderGame({front, back}, {orderRoom({{0, 0, 0, 100001}, {0, 0, 1, 100002}})});
     },
     "d1,back,front,d2,a2,d3,"},
    {"within an event, object by object and then by arrival; a child with its own object",
     {{"events.html", "the objects take their turn one after the other, in the order of their numbers"},
      {"events.html", "and each object's instances in the order they came into the room"},
      {"events.html", "takes its turn with its own object, not with its parent's"}},
     [] {
         // c has no events and takes its Step from its parent a. The instances arrive as b1, c1,
         // a1, a2, but the turns go by object number: a1 and a2, then b1, then c1. If c took its
         // turn with its parent, c1 would come before b1.
         rec::RObject a, b, c{.parent = 0}, counter;
         a.events = b.events = {{kStep, 0, std::string(kFirst) + "scr_log(n)"}};
         counter.events = {{kStep, kBeginStep, kCount}, {kStep, kEndStep, std::string(kFirst) + "scr_done()"}};
         return orderGame({a, b, c, counter}, {orderRoom({{0, 0, 1, 100001, "n = 'b1'"}, {0, 0, 2, 100002, "n = 'c1'"},
                                                         {0, 0, 0, 100003, "n = 'a1'"}, {0, 0, 0, 100004, "n = 'a2'"},
                                                         {0, 0, 3, 100005}})});
     },
     "a1,a2,b1,c1,"},
    {"the events of every instance at once go by arrival, whatever the object",
     {{"events.html", "The events that happen to every instance at once (Game start, Room start, Room end, Game end, "
                      "Close button, No more lives and No more health) run for the instances in the order they came "
                      "into the room, whatever their objects."}},
     [] {
         // The objects and the placing match the case before; only the event differs. Room start
         // keeps the arrival order b1, c1, a1, a2. The instance that writes the file is placed
         // last, as its turn now depends on its place in the room and not on its object's number.
         rec::RObject a, b, c{.parent = 0}, last;
         a.events = b.events = {{kOther, kRoomStart, "scr_log(n)"}};
         last.events = {{kOther, kRoomStart, "scr_done()"}};
         return orderGame({a, b, c, last}, {orderRoom({{0, 0, 1, 100001, "n = 'b1'"}, {0, 0, 2, 100002, "n = 'c1'"},
                                                      {0, 0, 0, 100003, "n = 'a1'"}, {0, 0, 0, 100004, "n = 'a2'"},
                                                      {0, 0, 3, 100005}})});
     },
     "b1,c1,a1,a2,"},
    {"a room starts: creation code and Create by instance, Game start once, the room's code, Room start",
     {{"events.html", "for each instance the room places, in the order they were placed: its creation code, then its "
                      "Create event;"},
      {"events.html", "at the start of the game only: every instance's Game start event;"},
      {"events.html", "the room's creation code;"},
      {"events.html", "every instance's Room start event;"},
      {"events.html", "Leaving a room runs every instance's Room end event"},
      {"events.html", "Game start: once, in the first room, after the Create events."}},
     [] {
         rec::RObject logger;
         // B asks for the next room in its Room start, when room is still 0, so the file is first
         // written by C in the second room. There the log has "iC,cC,room2,rC" with no "gC", which
         // shows that Game start does not come again.
         logger.events = {{kCreate, 0, "scr_log('c' + n)"},
                          {kOther, kGameStart, "scr_log('g' + n)"},
                          {kOther, kRoomEnd, "scr_log('e' + n)"},
                          {kOther, kRoomStart,
                           "scr_log('r' + n); if (n == 'B') room_goto_next(); if (room == 1) scr_done()"}};
         return orderGame({logger}, {orderRoom({{0, 0, 0, 100001, "n = 'A'; scr_log('iA')"},
                                                {0, 0, 0, 100002, "n = 'B'; scr_log('iB')"}},
                                               "scr_log('room')"),
                                     orderRoom({{0, 0, 0, 100003, "n = 'C'; scr_log('iC')"}}, "scr_log('room2')")});
     },
     "iA,cA,iB,cB,gA,gB,room,rA,rB,eA,eB,iC,cC,room2,rC,"},
    {"the room changes as soon as the event that asked is over",
     {{"running.html", "change the room as soon as the event that asked for it is over: the actions after it in that "
                       "event's list, the same event of the instances whose turn comes after, and the rest of the step "
                       "(End step and the drawing among them) do not run in the old room."},
      {"running.html", "the next step is the new room's"},
      {"events.html", "When an event asks for another room, or for the game to end or start again, the step ends with "
                      "that event"}},
     [] {
         rec::RObject x, y;
         // This Step has two actions, so the case can tell the end of an action from the end of
         // the event. Instance 1 asks for the change in the first, and neither "after1" nor "s2"
         // follows. Both instances still get their Room end, "x1,x2", before the new room's "r".
         x.lists = {{kStep, 0, {"scr_log('s' + n); if (n == '1') room_goto_next()", "scr_log('after' + n)"}}};
         x.events = {{kStep, kEndStep, "scr_log('e' + n)"},
                     {kDraw, 0, "scr_log('d' + n)"},
                     {kOther, kRoomEnd, "scr_log('x' + n)"}};
         // The Begin step entry "b" shows that the new room starts with a step of its own and not
         // with the rest of the old one. global.b limits it to a single entry.
         y.events = {{kOther, kRoomStart, "scr_log('r')"}, {kStep, kBeginStep, "if (!variable_global_exists('b')) { global.b = 1; scr_log('b'); scr_done() }"}};
         return orderGame({x, y}, {orderRoom({{0, 0, 0, 100001, "n = '1'"}, {0, 0, 0, 100002, "n = '2'"}}),
                                   orderRoom({{0, 0, 1, 100003}})});
     },
     // The room is drawn when it starts, before the steps.
     "d1,d2,s1,x1,x2,r,b,"},
    {"a room change asked for in a Draw event",
     {{"running.html", "A change asked for in a Draw event comes once the step is over, and the Draw events whose turn "
                       "comes after it do not run."}},
     [] {
         // P has the greater depth: it is drawn first.
         rec::RObject p{.sprite = 0, .depth = 10}, q{.sprite = 0};
         // global.go is set in the Step, so the room's first drawing, which comes before it, does
         // not ask for the change. After that P draws first because of its greater depth, and Q's
         // 'q' is missing since its turn comes after the request. "e" is there because the End
         // step was over by then.
         p.events = {{kStep, 0, "scr_log('s'); global.go = 1"},
                     {kStep, kEndStep, "scr_log('e')"},
                     {kDraw, 0, "if (variable_global_exists('go')) { scr_log('p'); room_goto_next() }"},
                     {kOther, kRoomEnd, "scr_log('x')"}};
         q.events = {{kDraw, 0, "if (variable_global_exists('go')) scr_log('q')"}};
         rec::RObject y;
         y.events = {{kOther, kRoomStart, "scr_log('r'); scr_done()"}};
         return orderGame({p, q, y}, {orderRoom({{0, 0, 0, 100001}, {0, 0, 1, 100002}}), orderRoom({{0, 0, 2, 100003}})});
     },
     "s,e,p,x,r,"},
    {"the game ends as soon as the event that asked is over, Room end and then Game end",
     {{"running.html", "Ending the game (game_end) and starting it again (game_restart) come at the same moment."},
      {"events.html", "Game end: when the game ends, after Room end."},
      {"events.html", "(and, when the game ends, then Game end)"}},
     [] {
         rec::RObject x;
         // The missing "e" shows that the End step is skipped. The file is written in Game end,
         // the last event to run, and the case sets ends so that the test waits for the program to
         // finish without closing its window.
         x.events = {{kStep, 0, "scr_log('s'); game_end()"},
                     {kStep, kEndStep, "scr_log('e')"},
                     {kOther, kRoomEnd, "scr_log('x')"},
                     {kOther, kGameEnd, "scr_log('g'); scr_done()"}};
         return orderGame({x}, {orderRoom({{0, 0, 0, 100001}})});
     },
     "s,x,g,", {}, {}, true},
    {"Create and Destroy run at once, and so does No more lives",
     {{"events.html", "or at once when an action or instance_create makes it."},
      {"events.html", "At once when an action or instance_destroy destroys the instance."},
      {"events.html", "No more lives and No more health: for every instance, when lives or health falls from above 0 "
                      "to 0 or below."}},
     [] {
         rec::RObject x, made;
         // The letters a to d mark the places between the calls, so an event that waited would
         // land after the wrong one: "made" has to come before "b", "gone" before "c" and "n"
         // before "d". lives is first set to 1 because the event needs a fall from above 0.
         x.events = {{kCreate, 0,
                      "scr_log('a'); i = instance_create(0, 0, 1); scr_log('b'); with (i) instance_destroy();"
                      "scr_log('c'); lives = 1; lives = 0; scr_log('d'); scr_done()"},
                     {kOther, kNoMoreLives, "scr_log('n')"}};
         made.events = {{kCreate, 0, "scr_log('made')"}, {kDestroy, 0, "scr_log('gone')"}};
         return orderGame({x, made}, {orderRoom({{0, 0, 0, 100001}})});
     },
     "a,made,b,gone,c,n,d,"},
    {"a destroyed instance counts in instance_count alone until the step removes it",
     {{"events.html", "From then on the instance runs no event, and with, instance_number, instance_exists and "
                      "instance_find pass it by; it leaves the room when the step removes the destroyed instances "
                      "(until then instance_count and instance_id still count it)."}},
     [] {
         rec::RObject k, gone;
         k.events = {{kStep, kBeginStep, kCount},
                     {kStep, 0,
                      std::string(kFirst) +
                          "{ i = instance_create(0, 0, 1); with (i) instance_destroy(); m = 0; with (1) other.m += 1;"
                          "scr_log(string(instance_count) + '/' + string(instance_number(1)) + '/' +"
                          "string(instance_exists(i)) + '/' + string(instance_find(1, 0)) + '/' + string(m) + '/' +"
                          "string(instance_id[1] == i)) }"},
                     {kStep, kEndStep, std::string(kFirst) + "scr_log('e' + string(instance_count))"},
                     {kDraw, 0, std::string(kFirst) + "{ scr_log('d' + string(instance_count)); scr_done() }"}};
         gone.events = {{kStep, kEndStep, "scr_log('never')"}};
         return orderGame({k, gone}, {orderRoom({{0, 0, 0, 100001}})});
     },
     "2/0/0/-4/0/1,e2,d1,"},
    {"an alarm runs in the step it reaches 0",
     {{"events.html", "A clock set to a number counts down by one each step and runs its Alarm event in the step it "
                      "reaches 0"}},
     [] {
         rec::RObject x;
         // The count goes up in Begin step, ahead of the alarms, so global.t is the number of the
         // step the alarm runs in: the clock goes 3, 2, 1, 0 over steps 1 to 3 and logs "a3".
         x.events = {{kCreate, 0, "alarm[0] = 3"},
                     {kStep, kBeginStep, kCount},
                     {kAlarm, 0, "scr_log('a' + string(global.t)); scr_done()"}};
         return orderGame({x}, {orderRoom({{0, 0, 0, 100001}})});
     },
     "a3,"},
    {"a key held: Keyboard each step from the one it goes down, Key press then, Key release when it comes up",
     {{"events.html", "Keyboard runs every step while the key is held (and in the step it goes down), Key press once "
                      "in the step it goes down, Key release once in the step it comes up."}},
     [] {
         rec::RObject x;
         // Keyboard logs only its first run and counts the others in k, as the number of steps the
         // key stays down depends on timing. The captions lead the player: 'ready' says that steps
         // are running, 'pressed' that the press was seen and the key may come up.
         x.events = {{kCreate, 0, "k = 0"},
                     {kStep, kBeginStep, std::string(kCount) + "; if (global.t == 1) room_caption = 'ready'"},
                     {kKeyboard, 'A', "if (k == 0) scr_log('k' + string(global.t)); k += 1"},
                     {kKeyPress, 'A', "scr_log('p' + string(global.t)); room_caption = 'pressed'"},
                     {kKeyRelease, 'A', "scr_log('r' + string(global.t) + '/' + string(k)); scr_done()"}};
         return orderGame({x}, {orderRoom({{0, 0, 0, 100001}})});
     },
     "k([0-9]+),p([0-9]+),r([0-9]+)/([0-9]+),",
     [](const std::smatch& m) {
         // With a key down in step 10 and up in step 13, the log is "k10,p10,r13/3,": Keyboard ran
         // in steps 10, 11 and 12, and 13 - 10 = 3.
         EXPECT_EQ(m[1], m[2]) << "Keyboard and Key press in the step the key goes down";
         // Keyboard in every step from the one the key went down to the one before it came up.
         EXPECT_EQ(std::stoi(m[4]), std::stoi(m[3]) - std::stoi(m[1]));
     },
     [](testing_support::CProgramPlay& game) {
         ASSERT_TRUE(game.waitForTitle("ready"));
         game.key(XK_a, true);
         ASSERT_TRUE(game.waitForTitle("pressed"));
         game.key(XK_a, false);
     }},
    {"the close button with the first settings: its event, then Esc, which ends the game",
     {{"events.html", "Close button: for every instance when the player closes the game window, before the close does "
                      "anything else. Then the close acts as the Other tab of the global game settings says: while "
                      "Treat the close button as <Esc> key is ticked (as it is at first), it is the Esc key, which ends "
                      "the game while Let <Esc> end the game is ticked (also at first);"},
      {"running.html", "Closing the game window first runs the Close button events; then, while Treat the close button "
                       "as <Esc> key is ticked (as it is at first), the close is the Esc key,"}},
     [] {
         rec::RObject x;
         // The caption is set in a Step, so the player closes the window only after the room has
         // started and steps run. The Key press event for 27 is there to show that it does not
         // run: the log goes from "c" straight to Room end and Game end.
         x.events = {{kStep, 0, "room_caption = 'ready'"},
                     {kOther, kCloseButton, "scr_log('c')"},
                     {kKeyPress, 27, "scr_log('k')"},
                     {kOther, kRoomEnd, "scr_log('x')"},
                     {kOther, kGameEnd, "scr_log('g'); scr_done()"}};
         return orderGame({x}, {orderRoom({{0, 0, 0, 100001}})});
     },
     "c,x,g,", {},
     [](testing_support::CProgramPlay& game) {
         ASSERT_TRUE(game.waitForTitle("ready"));
         game.close();
     },
     true},
    {"the close button as Esc where Esc does not end the game: the game goes on, and the event can end it",
     {{"events.html", "otherwise the game goes on, and a Close button event can end it with game_end()."}},
     [] {
         rec::RObject x;
         // The Step sets 'ready' only until the first close; otherwise it would write over 'went
         // on', which the player waits for. The first close gives "c1" and then the Esc key's "k".
         // The second asks for the end in its own event, so "x,g" follow "c2" with no second "k".
         x.events = {{kCreate, 0, "closes = 0"},
                     {kStep, 0, "if (closes == 0) room_caption = 'ready'"},
                     {kOther, kCloseButton, "closes += 1; scr_log('c' + string(closes)); if (closes == 2) game_end()"},
                     {kKeyPress, 27, "scr_log('k'); room_caption = 'went on'"},
                     {kOther, kRoomEnd, "scr_log('x')"},
                     {kOther, kGameEnd, "scr_log('g'); scr_done()"}};
         gamewriter::ROptions options;
         options.quitKey = false;
         return orderGame({x}, {orderRoom({{0, 0, 0, 100001}})}, options);
     },
     "c1,k,c2,x,g,", {},
     [](testing_support::CProgramPlay& game) {
         ASSERT_TRUE(game.waitForTitle("ready"));
         game.close();
         ASSERT_TRUE(game.waitForTitle("went on"));
         game.close();
     },
     true},
    {"the close button not as Esc: its event, then the end",
     {{"events.html", "With Treat the close button as <Esc> key not ticked, the game ends."},
      {"running.html", "and otherwise it ends the game."}},
     [] {
         rec::RObject x;
         x.events = {{kStep, 0, "room_caption = 'ready'"},
                     {kOther, kCloseButton, "scr_log('c')"},
                     {kKeyPress, 27, "scr_log('k')"},
                     {kOther, kRoomEnd, "scr_log('x')"},
                     {kOther, kGameEnd, "scr_log('g'); scr_done()"}};
         gamewriter::ROptions options;
         // quitKey keeps its first value here, so this setting alone makes the difference. The
         // close ends the game by itself, and the missing "k" shows that no Esc key press is run.
         options.closeEsc = false;
         return orderGame({x}, {orderRoom({{0, 0, 0, 100001}})}, options);
     },
     "c,x,g,", {},
     [](testing_support::CProgramPlay& game) {
         ASSERT_TRUE(game.waitForTitle("ready"));
         game.close();
     },
     true},
};

TEST(RunnerEvents, EverySentenceOfAnOrderOrAMomentIsPlayedAsThePagesSayIt)
{
    testing_support::CScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    // Both pages are read once for all the cases. A case that names another page needs it added
    // here, as at() throws for a name the map does not hold.
    const std::map<std::string, std::string> pages = {{"events.html", pageText("events.html")},
                                                      {"running.html", pageText("running.html")}};
    for (const RSaid& c : kSaid) {
        SCOPED_TRACE(c.name);
        // EXPECT rather than ASSERT, so a changed page is reported with each of its missing
        // sentences and the game is still played.
        for (const auto& [page, words] : c.said)
            EXPECT_NE(pages.at(page).find(words), std::string::npos) << page << " no longer says: " << words;
        // A new folder for each case keeps the order.txt of one game from being taken for the next
        // one's, in the wait for the file as well as in the reading.
        testing_support::CScratchFolder scratch;
        const fs::path file = fs::path(scratch.path()) / "game.v70";
        ASSERT_TRUE(gamewriter::WriteGameFile(c.game(), file.string()));
        testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
        ASSERT_TRUE(runner.started());
        if (c.play) c.play(runner);
        // An ASSERT inside a play function leaves only that function, so its failure has to be
        // looked for here. It ends the whole test, the later cases included.
        if (HasFatalFailure()) return;
        if (!c.ends) {
            // The window to close is the one the game shows.
            if (!c.play) ASSERT_TRUE(runner.waitForTitle("order")) << runner.output();
            ASSERT_TRUE(runner.waitForFile("order.txt")) << runner.output();
            runner.close();
        }
        EXPECT_EQ(runner.finish(), 0) << runner.output();
        // Read only after the program has finished. waitForFile says that the file is there, which
        // can be before the text is in it.
        const std::string log = testing_support::readFileText(scratch / "order.txt");
        std::smatch caught;
        // The groups in caught point into log, so log has to be a named string that lives until
        // the check below is done. When the match fails caught is empty, and the check is skipped
        // instead of converting empty groups to numbers.
        EXPECT_TRUE(std::regex_match(log, caught, std::regex(c.log))) << log;
        if (c.check && !caught.empty()) c.check(caught);
    }
}

}  // namespace
