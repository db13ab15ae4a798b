// The scripts' registry: its section, the stored text, preparation, and damaged input.
#include "Script/Script_Main.h"

#include <gtest/gtest.h>

#include <random>

#include "../Code/Code_TestTools.h"
#include "../Code/Exec_TestTools.h"
#include "support/LogCapture.h"

namespace quon {
namespace {

// Writes script sections into memory streams, loads them with SCRIPT_LOAD and checks what the
// registry then reports. A section is a version, a slot count and, for each filled slot, a name, a
// record version and a nested text block. Loading comes first, SCRIPT_PREPARE then compiles the
// texts into S_CODE, and after that scripts run by name or by index. The registry is reached
// through free functions and not through an object, so what a test loads is state outside the test
// itself. Damaged and random sections have to end in a refusal or a usable registry.
class Scripts : public test::ExecTest {};

// Builds one section in the order the loader reads it; a pair with false becomes an empty slot and
// its text is ignored.
common::CStream section(const std::vector<std::pair<bool, std::string>>& slots, std::int32_t version = 400)
{
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITEINTEGER(static_cast<std::int32_t>(slots.size()));
    for (const auto& [exists, text] : slots) {
        s.WRITEBOOLEAN(exists);
        if (!exists) continue;
        // The stream has grown since the previous record, so its size gives each script a
        // different name.
        s.WRITESTRING("scr_" + std::to_string(s.size()));
        s.WRITEINTEGER(400);
        auto stored = SCRIPT_TEXT_STREAM(text);
        s.WRITESTREAMC(*stored);
    }
    // Rewound because the loader reads from the current position, which is at the end after
    // writing.
    s.setPosition(0);
    return s;
}

TEST_F(Scripts, SectionWithAnEmptySlot)
{
    common::CStream in = section({{true, "return 1"}, {false, ""}, {true, "return 2"}});
    ASSERT_TRUE(SCRIPT_LOAD(in));
    EXPECT_EQ(SCRIPT_NUMBER(), 3);
    EXPECT_TRUE(SCRIPT_EXISTS(0));
    EXPECT_FALSE(SCRIPT_EXISTS(1));
    EXPECT_TRUE(SCRIPT_EXISTS(2));
    EXPECT_FALSE(SCRIPT_EXISTS(-1));
    EXPECT_FALSE(SCRIPT_EXISTS(3));
    EXPECT_EQ(SCRIPT_NAME(1), "<undefined>");
    EXPECT_EQ(SCRIPT_DATA(1), nullptr);
    EXPECT_EQ(SCRIPT_FIND(SCRIPT_NAME(2)), 2);
    EXPECT_EQ(SCRIPT_FIND(""), -1);  // an empty slot is never found
    EXPECT_EQ(SCRIPT_DATA(2)->GETTEXT(), "return 2");
    // Asked twice because the text lives in a stream: the first read must not use it up.
    EXPECT_EQ(SCRIPT_DATA(2)->GETTEXT(), "return 2");
    ASSERT_TRUE(SCRIPT_PREPARE());
    // Both scripts are called by name across the empty slot: 1 + 2 gives 3.
    EXPECT_EQ(run("return " + SCRIPT_NAME(0) + "() + " + SCRIPT_NAME(2) + "()"), "ok:3");
    EXPECT_EQ(run("return " + SCRIPT_NAME(2)), "ok:2");  // a script name is its index
}

TEST_F(Scripts, TextKeepsEveryByte)
{
    std::string all;
    // Includes byte 0, so the text cannot be handled as a zero-terminated string.
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    CScript s;
    EXPECT_EQ(s.GETTEXT(), "");
    s.S_TEXT = SCRIPT_TEXT_STREAM(all);
    EXPECT_EQ(s.GETTEXT(), all);
}

TEST_F(Scripts, PrepareStopsAtTheFirstFailure)
{
    script("good", "return 1");
    script("broken", "x = ;");
    script("later", "return 2");
    testing_support::LogCapture log;
    EXPECT_FALSE(SCRIPT_PREPARE());
    ASSERT_FALSE(log.errors().empty());
    EXPECT_EQ(log.errors().back(), "Script_Prepare: COMPILATION ERROR in Script: broken");
    // Preparation goes by index: slot 0 was compiled before the failure in slot 1, and slot 2 was
    // not reached.
    EXPECT_NE(SCRIPT_DATA(0)->S_CODE, nullptr);
    EXPECT_EQ(SCRIPT_DATA(2)->S_CODE, nullptr);
}

TEST_F(Scripts, DamagedSections)
{
    common::CStream wrongSection = section({{true, "x"}}, 401);
    EXPECT_FALSE(SCRIPT_LOAD(wrongSection));
    common::CStream wrongRecord;
    wrongRecord.WRITEINTEGER(400);
    wrongRecord.WRITEINTEGER(1);
    wrongRecord.WRITEBOOLEAN(true);
    wrongRecord.WRITESTRING("s");
    // The section version is right here, so the refusal comes from the record's own version.
    wrongRecord.WRITEINTEGER(399);
    wrongRecord.setPosition(0);
    EXPECT_FALSE(SCRIPT_LOAD(wrongRecord));
    common::CStream huge;
    huge.WRITEINTEGER(400);
    huge.WRITEINTEGER(0x7fffffff);
    huge.setPosition(0);
    // A count the bytes cannot hold is a short read, reported by the game loader.
    EXPECT_FALSE(SCRIPT_LOAD(huge));
    EXPECT_TRUE(huge.failed());

    // A text block whose bytes do not unscramble to one string.
    common::CStream badText;
    badText.WRITEINTEGER(400);
    badText.WRITEINTEGER(1);
    badText.WRITEBOOLEAN(true);
    badText.WRITESTRING("s");
    badText.WRITEINTEGER(400);
    common::CStream raw;
    // The block holds this one integer and no text after it.
    raw.WRITEINTEGER(1000);
    badText.WRITESTREAMC(raw);
    badText.setPosition(0);
    EXPECT_FALSE(SCRIPT_LOAD(badText));
}

TEST_F(Scripts, FuzzedSectionsNeverCrash)
{
    const std::vector<std::uint8_t> good = section({{true, "return argument0 + 1"}, {false, ""}, {true, "x = 2"}}).bytes();
    // The fixed seed repeats the same rounds in each run.
    std::mt19937 rng(4242);
    for (int round = 0; round < 1500; ++round) {
        std::vector<std::uint8_t> bytes = good;
        if (round % 5 == 0) {
            bytes.resize(rng() % 80);
            for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        } else {
            // One to four bytes change: round 6 changes 3 and is then cut short. The cut has to
            // come second, since it may leave no bytes and the modulo would divide by zero.
            for (int k = 0; k < 1 + round % 4; ++k) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
            if (round % 3 == 0) bytes.resize(rng() % bytes.size());
        }
        common::CStream in(bytes);
        bool loaded = false;
        loaded = SCRIPT_LOAD(in);
        if (loaded) {
            // The result is ignored on purpose, so scripts left uncompiled and empty slots are
            // performed too.
            SCRIPT_PREPARE();
            for (std::int32_t i = 0; i < SCRIPT_NUMBER(); ++i) {
                RValue r;
                // One argument, because the intact first script reads argument0.
                RValue args[1];
                SCRIPT_PERFORM(i, self, other, 1, args, r);
            }
        }
    }
}

}  // namespace
}  // namespace quon
