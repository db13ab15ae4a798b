// Objects, time lines and the libraries' start code read from a whole game file.
#include <gtest/gtest.h>

#include "Quon70/Files/Event/Event_TestTools.h"
#include "GameWriter/GameWriter.h"
#include "Main/Main_Load.h"
#include "Support/Support_File.h"
#include "support/LoadScreenRecorder.h"

namespace quon::test {
namespace {

// Builds whole game files in memory, loads each through LOADGAMESTREAM and, where loading
// succeeds, prepares the objects and time lines, builds the object lists and runs one piece of
// code from each section. The order in the notes shows that all three sections arrived.
TEST_F(EventTest, GameFileSections)
{
    RObjectRecord parent;
    parent.events.resize(11);
    parent.events[common::EV_STEP] = {{0, shorthandEvent("code:test_note(\"p\")")}};
    RObjectRecord child;
    child.parent = 0;
    // Version 400 makes objectRecord leave out the last event type and write types 0 to 8, so both
    // record layouts are read from one section.
    child.version = 400;
    const Bytes objects = gamewriter::RegistrySection(400, {gamewriter::RSlot{"obj_parent", objectRecord(parent)},
                                                             gamewriter::RSlot{"obj_child", objectRecord(child)}});
    // The empty first slot puts "tl" at index 1, so indices must survive gaps.
    const Bytes timeLines =
        gamewriter::RegistrySection(500, {std::nullopt, gamewriter::RSlot{"tl", timeLineRecord({{3, shorthandEvent("a")}})}});
    struct Case {
        const char* what;
        Bytes objects;
        bool loads;
    };
    RObjectRecord damaged;
    // The record itself is complete, with an end mark for each type up to 12; only the type count
    // is out of range.
    damaged.lastType = 12;
    const Case cases[] = {
        {"good", objects, true},
        {"damaged object", gamewriter::RegistrySection(400, {gamewriter::RSlot{"obj_bad", objectRecord(damaged)}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::LoadScreenRecorder screen;
        testing_support::LogCapture log;
        // Loading writes the help file into the run's temporary folder.
        common::CTempFolderScope temp;
        gamewriter::RGame game;
        game.sections[gamewriter::SEC_OBJECTS] = c.objects;
        game.sections[gamewriter::SEC_TIMELINES] = timeLines;
        game.sections[gamewriter::SEC_INITCODE] = gamewriter::InitCodeSection({"test_note(\"i\")"});
        common::CStream file(gamewriter::GameFile(game));
        EXPECT_EQ(LOADGAMESTREAM(file), c.loads);
        if (!c.loads) {
            EXPECT_EQ(log.entries().back().message, "Error: Error in resource data.");
            continue;
        }
        ASSERT_TRUE(OBJECT_PREPARE());
        ASSERT_TRUE(TIMELINE_PREPARE());
        CREATE_OBJECT_LISTS();
        // The child has no step event of its own but counts through its parent, hence 2.
        EXPECT_EQ(OBJ_NUMB_EVENT[common::EV_STEP][0], 2);
        EXPECT_EQ(TIMELINE_DATA(1)->GETSTEP(0), 3);
        self->I_OBJECTINDEX = OBJECT_FIND("obj_child");
        notes().clear();
        LIBRARY_EXECUTE_INITCODE();
        PERFORM_EVENT(self, other, common::EV_STEP, 0);
        // The last argument is the moment's index, 0, not its step, 3.
        PERFORM_EVENT_TIMELINE(self, other, 1, 0);
        // "i" comes from the start code, "p" from the parent's step event run for the child, "a"
        // from the moment.
        EXPECT_EQ(notes(), "ipa");
    }
    // TearDown in EventTest resets objects and time lines but not this list.
    LIBCODE.clear();
}

}  // namespace
}  // namespace quon::test
