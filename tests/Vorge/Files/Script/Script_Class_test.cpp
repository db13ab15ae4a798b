// Script_Class_test.cpp: the script records and the game record as the runner reads it.
#include "Script/Script_Class.h"

#include <gtest/gtest.h>

#include <random>

#include "Resource/Resource_Kinds.h"
#include "support/EditorImages.h"
#include "support/ImageRecords.h"
#include "support/SectionRecords.h"

using namespace vorge;
using testing_support::integersOf;

namespace {

using Scripts = testing_support::CEmptyResourceLists;

}  // namespace

TEST(Script, RecordsOfBothFlavours)
{
    // A record without text is its version, 400, followed by a text length of 0.
    CScript empty;
    common::CStream project;
    empty.SAVETOSTREAM(project, false);
    EXPECT_EQ(integersOf(project), (std::vector<std::int32_t>{400, 0}));

    CScript script;
    script.S_TEXT = "a = 1;\r\nb = 2;";
    common::CStream s;
    script.SAVETOSTREAM(s, false);
    // Writing leaves the stream at its end, so it is rewound before the record is read back.
    s.setPosition(0);
    CScript read;
    ASSERT_TRUE(read.LOADFROMSTREAM(s));
    EXPECT_EQ(read.S_TEXT, script.S_TEXT);

    // The game's text is neither plain nor missing, also for an empty script.
    common::CStream game;
    script.SAVETOSTREAM(game, true);
    const std::string bytes(game.bytes().begin(), game.bytes().end());
    EXPECT_EQ(bytes.find("a = 1"), std::string::npos);
    common::CStream emptyGame;
    empty.SAVETOSTREAM(emptyGame, true);
    // The first 4 bytes are the version integer; skipping them puts the reader at the packed text.
    emptyGame.setPosition(4);
    EXPECT_GT(emptyGame.READSTREAMC()->size(), 0);
}

TEST(Script, DamagedRecordsLeaveTheTextEmpty)
{
    // 399 and 401 are the direct neighbours of the accepted version 400. The text starts as "old",
    // so an empty text afterwards proves that the failed load cleared it.
    for (const std::int32_t version : {399, 401, 0}) {
        common::CStream s;
        s.WRITEINTEGER(version);
        s.WRITESTRING("x");
        s.setPosition(0);
        CScript script;
        script.S_TEXT = "old";
        EXPECT_FALSE(script.LOADFROMSTREAM(s));
        EXPECT_EQ(script.S_TEXT, "");
    }
    CScript seedScript;
    seedScript.S_TEXT = "show_message('hi')";
    common::CStream seed;
    seedScript.SAVETOSTREAM(seed, false);
    // The fixed seed gives the same 300 damaged records in every run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        common::CStream in(testing_support::mutated(seed.bytes(), random, round));
        CScript script;
        // A damaged record may still be readable, in which case no particular text is expected.
        // Only a refused one has to leave the text empty.
        if (!script.LOADFROMSTREAM(in)) {
            EXPECT_EQ(script.S_TEXT, "");
        }
    }
}

TEST_F(Scripts, TheGameSectionReadsBackThroughTheRunner)
{
    const std::int32_t a = SCRIPT_ADD();
    SCRIPT_DATA(a)->S_TEXT = "return argument0 + 1;";
    // The second script is left without text, to show that an empty one also passes through the
    // game's flavour and comes back as "".
    SCRIPT_ADD();
    EXPECT_EQ(SCRIPT_IMAGEINDEX(a), ICON_SCRIPT);
    common::CStream game;
    ASSERT_TRUE(SCRIPT_SAVE(game, true));
    std::vector<std::optional<testing_support::RNamedRecord<common::RScriptRecord>>> read;
    ASSERT_TRUE(testing_support::readSectionRecords(game.bytes(), common::SCRIPT_SECTION_VERSION, read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->name, "script0");
    EXPECT_EQ(read[0]->record.text, "return argument0 + 1;");
    EXPECT_EQ(read[1]->record.text, "");
}
