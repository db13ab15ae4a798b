// Saved games: the file's layout, a round trip, refused and damaged files.
#include "Run/Run_SaveGame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "../Graphics/Graphics_Recorder.h"
#include "Code/Face/Code_Error.h"
#include "Global/Run_Global.h"
#include "Instance/Instance_Class.h"
#include "Room/Room_Class.h"
#include "Run/Run_Command.h"
#include "Run/Run_World.h"
#include "Support/Support_Stream.h"
#include "Variable/Variable_Main.h"
#include "support/ImageRecords.h"
#include "support/LogCapture.h"
#include "support/RunState.h"
#include "support/ScratchFolder.h"
#include "support/WorldFixtures.h"

using namespace quon;
namespace fs = std::filesystem;
using testing_support::CInFolder;

namespace {

// A running game of two kept rooms: room 2 current, room 0 kept, and run-wide values and
// one global variable set. Its instances are of a solid block and a ghost object with a
// 10 x 10 sprite.
class SavedGames : public ::testing::Test {
protected:
    // Fills slots 0 and 2 of a three-slot list and leaves slot 1 null, so a saved game has to
    // record which rooms are missing as well as those that are there.
    void SetUp() override
    {
        ROOM_MAXID = 100000;
        test::freshGraphics();
        rooms.resize(3);
        rooms[0] = std::make_unique<CRoom>();
        rooms[0]->ADDINSTANCE(1, 2, ghost);
        rooms[2] = std::make_unique<CRoom>();
        rooms[2]->R_CAPTION = "current";
        rooms[2]->ADDINSTANCE(10, 20, block)->I_VARS.SETVAR(100002, 0, RValue::string("kept"));
        rooms[2]->ADDINSTANCE(30, 40, ghost);
        // A plain pointer into the list, which owns the room: replacing slot 2 leaves it dangling
        // unless it is set again.
        RUN_ROOM = rooms[2].get();
        CURRENT_ROOM = 2;
        GAME_ID = 4242;
        // The fraction in HEALTH would be lost if it were stored as an integer, and the -1 checks
        // that a negative value survives.
        SCORE = 120, LIVES = 3, HEALTH = 55.5, CURSOR_SPRITE = -1, CURSOR_SUBIMAGE = 9, TRANSITION_KIND = 2;
        DRAW_AUTOMATIC = true;
        VARIABLE_GLOBAL.CLEAR();
        VARIABLE_GLOBAL.SETVAR(100003, 0, RValue::real(12.5));
    }
    // The list is the game's own, so it is emptied here; the next SetUp then resizes it from
    // nothing and gets null slots again.
    void TearDown() override
    {
        rooms.clear();
        GAME_ID = 0;
        SECURE_MODE = false;
        VARIABLE_GLOBAL.CLEAR();
    }
    // The score, room, counters and more are set here and by loading.
    testing_support::RunStateScope runState;
    // Must stay above the sprite and the objects: members are initialized in order of declaration,
    // and their initializers call it.
    testing_support::TestWorld world;
    std::int32_t square = world.addSprite(10, 10, 0, 0, {0, 0, 9, 9});
    std::int32_t block = world.addObject({square, -1, 0, -1, true});
    std::int32_t ghost = world.addObject({square, -1, 0, -1, false});
    testing_support::LogCapture log;
    // A reference, not a copy: resetting a slot in a test removes the room from the running game.
    std::vector<std::unique_ptr<CRoom>>& rooms = RUN_ROOM_LIST;
};

// Gives -1 when the variable is missing, so a check against 12.5 fails both for a lost variable
// and for a wrong value.
double globalReal(std::int32_t id)
{
    RValue v;
    return VARIABLE_GLOBAL.GETVAR(id, 0, v) ? v.VAL : -1;
}

std::vector<std::uint8_t> savedBytes(const std::vector<std::unique_ptr<CRoom>>& rooms)
{
    common::CStream s;
    SAVEGAME_WRITE(s, rooms);
    return s.bytes();
}

}  // namespace

// Reads the fields in file order. Six integers (24 bytes), a real (8) and three integers (12) make
// 44 bytes, so the final 700 is the first integer of the globals record. Moving a field here also
// moves the offsets used for the refused files.
TEST_F(SavedGames, FileStartsWithTheRunWideValues)
{
    common::CStream s(savedBytes(rooms));
    EXPECT_EQ(s.READINTEGER(), 540);
    EXPECT_EQ(s.READINTEGER(), 4242);
    EXPECT_EQ(s.READINTEGER(), 2);
    EXPECT_EQ(s.READINTEGER(), 2);
    EXPECT_EQ(s.READINTEGER(), 120);
    EXPECT_EQ(s.READINTEGER(), 3);
    EXPECT_EQ(s.READREAL(), 55.5);
    EXPECT_EQ(s.READINTEGER(), -1);
    EXPECT_EQ(s.READINTEGER(), 9);
    EXPECT_EQ(s.READINTEGER(), 1);
    EXPECT_EQ(s.READINTEGER(), 700);
}

TEST_F(SavedGames, RoundTripRestoresTheGame)
{
    CInFolder here;
    COMMAND_SAVEGAME("game.sav");
    ASSERT_TRUE(fs::exists("game.sav"));
    // Taken before another instance is added below, so that the later checks compare with the
    // counter as it was saved.
    const std::int32_t savedMax = ROOM_MAXID;
    // Every value set here differs from the saved one, so a field that loading skips shows up in
    // the checks.
    SCORE = 1, LIVES = 0, HEALTH = 1, CURSOR_SUBIMAGE = 0, TRANSITION_KIND = 0, DRAW_AUTOMATIC = false;
    VARIABLE_GLOBAL.SETVAR(100003, 0, RValue::real(-1));
    SCORE_CAPTION = "Points: ";
    RUN_ROOM->GETINSTANCE(0)->SETPOSITION(500, 500);
    RUN_ROOM->ADDINSTANCE(0, 0, ghost);
    // Frees the kept room, so loading has to build it again from the file.
    rooms[0].reset();
    CURRENT_ROOM = 0;

    COMMAND_LOADGAME("game.sav");
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(CURRENT_ROOM, 2);
    // Loading must point RUN_ROOM at the room the list now owns; the checks below read through it.
    ASSERT_EQ(RUN_ROOM, rooms[2].get());
    EXPECT_EQ(RUN_WORLD, RUN_ROOM);
    EXPECT_EQ(SCORE, 120);
    EXPECT_EQ(LIVES, 3);
    EXPECT_EQ(HEALTH, 55.5);
    EXPECT_EQ(CURSOR_SUBIMAGE, 9);
    EXPECT_EQ(TRANSITION_KIND, 2);
    EXPECT_TRUE(DRAW_AUTOMATIC);
    EXPECT_EQ(globalReal(100003), 12.5);
    EXPECT_EQ(SCORE_CAPTION, "Points: ") << "caption texts are not in the file";
    SCORE_CAPTION = "Score: ";
    EXPECT_EQ(RUN_ROOM->R_CAPTION, "current");
    // Two, not three: the ghost added after saving is gone.
    ASSERT_EQ(RUN_ROOM->R_NUMB(), 2);
    const CInstance* first = RUN_ROOM->GETINSTANCE(0);
    EXPECT_EQ(first->I_X, 10);
    EXPECT_EQ(first->I_OBJECTINDEX, block);
    RValue v;
    ASSERT_TRUE(first->I_VARS.GETVAR(100002, 0, v));
    EXPECT_EQ(std::string(v.STR), "kept");
    ASSERT_NE(rooms[0], nullptr) << "the kept room is back";
    EXPECT_EQ(rooms[0]->R_NUMB(), 1);
    EXPECT_EQ(rooms[1], nullptr);
    EXPECT_EQ(ROOM_MAXID, savedMax);
    EXPECT_EQ(COMMAND_CREATE(ghost, 0, 0)->I_ID, savedMax + 1) << "ids continue after the saved ones";
}

TEST_F(SavedGames, RefusedFilesChangeNothing)
{
    CInFolder here;
    std::vector<std::uint8_t> bytes = savedBytes(rooms);
    // Damages one integer in a fresh copy, so each case differs from a good file in a single
    // field.
    auto withInt = [&](std::size_t at, std::int32_t v) {
        std::vector<std::uint8_t> b = bytes;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    // The room count follows the fixed fields and the globals record.
    common::CStream probe;
    // The globals record varies in length, so it is written alone to measure it; the room count
    // starts that many bytes after the 44 fixed ones.
    VARIABLE_GLOBAL_SAVETOSTREAM(probe);
    const std::size_t countAt = 44 + static_cast<std::size_t>(probe.size());
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::string message;
    };
    // The current room is at byte 8: slot 1 is null and 3 is one past the last slot. The last
    // eight bytes are the instance and tile id counters, so cutting five removes the tile counter
    // and one byte of the other.
    const Case cases[] = {
        {"another version", withInt(0, 541), "Cannot load game saved with other version."},
        {"another game", withInt(4, 4243), "This is a save file for a different game!"},
        {"cut short", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 5), "Failed to load game from file x.sav"},
        {"too short for a version", {1, 2}, "Failed to load game from file x.sav"},
        {"no current room", withInt(8, 1), "Failed to load game from file x.sav"},
        {"current room beyond the list", withInt(8, 3), "Failed to load game from file x.sav"},
        {"negative current room", withInt(8, -1), "Failed to load game from file x.sav"},
        {"huge room count", withInt(countAt, 0x7fffffff), "Failed to load game from file x.sav"},
        {"negative room count", withInt(countAt, -2), "Failed to load game from file x.sav"},
        {"instance ids below the first", withInt(bytes.size() - 8, 99999), "Failed to load game from file x.sav"},
        {"tile ids below the first", withInt(bytes.size() - 4, INT32_MIN), "Failed to load game from file x.sav"},
    };
    CRoom* const running = RUN_ROOM;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        ASSERT_TRUE(common::CStream(c.file).saveToFile("x.sav"));
        COMMAND_LOADGAME("x.sav");
        // Exactly one message per refused file.
        EXPECT_EQ(log.messages(), std::vector<std::string>{ERROR_ACTION_TEXT(c.message, false)});
        EXPECT_EQ(RUN_ROOM, running);
        EXPECT_EQ(rooms[2].get(), running);
        EXPECT_EQ(SCORE, 120);
        EXPECT_EQ(globalReal(100003), 12.5);
    }
    log.clear();
    // A file that is not there is passed over silently, unlike a damaged one.
    COMMAND_LOADGAME("absent.sav");
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(RUN_ROOM, running);
}

TEST_F(SavedGames, SecureModeRefusesFolders)
{
    CInFolder here;
    // The folder exists, so only secure mode can be the reason for the refusals below.
    fs::create_directory("sub");
    SECURE_MODE = true;
    COMMAND_SAVEGAME("plain.sav");
    EXPECT_TRUE(fs::exists("plain.sav"));
    for (const char* name : {"sub/a.sav", "sub\\a.sav"}) {
        log.clear();
        COMMAND_SAVEGAME(name);
        EXPECT_FALSE(fs::exists(name));
        EXPECT_EQ(log.messages(),
                  std::vector<std::string>{ERROR_ACTION_TEXT(std::string("In secure mode you cannot save game to file ") + name, false)});
    }
    // With secure mode off the same kind of path is tried, and the message ends with the system's
    // own reason.
    SECURE_MODE = false;
    log.clear();
    COMMAND_SAVEGAME("missing/folder/a.sav");
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{ERROR_ACTION_TEXT(
                  "Failed to save game to file missing/folder/a.sav: No such file or directory", false)});
}

TEST_F(SavedGames, FuzzedFilesNeverChangeTheGame)
{
    const std::vector<std::uint8_t> seed = savedBytes(rooms);
    // The fixed seed gives the same random numbers in every run, so a failing round can be
    // repeated.
    std::mt19937 random(540);
    CRoom* const running = RUN_ROOM;
    int accepted = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<std::uint8_t> bytes = testing_support::mutated(seed, random, round);
        common::CStream in(bytes);
        RSavedGame game;
        // Reading fills a separate RSavedGame, so even an accepted file must leave the running
        // game alone; accepted also means that the current room is there.
        if (SAVEGAME_READ(in, game) == TSaveRead::Ok) {
            ++accepted;
            ASSERT_NE(game.rooms[static_cast<std::size_t>(game.currentRoom)], nullptr);
        }
        EXPECT_EQ(RUN_ROOM, running);
        EXPECT_EQ(SCORE, 120);
    }
    // At least one round must be refused, or the mutations tested nothing.
    EXPECT_LT(accepted, 400);
}
