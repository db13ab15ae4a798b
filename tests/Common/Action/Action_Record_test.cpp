// The action record of game files: written and read back, and damaged records refused.
#include "Action/Action_Record.h"

#include <gtest/gtest.h>

#include "support/RecordChecks.h"

using common::RActionRecord;

namespace {

// Supplies the valid record that the tests below start from: they compare it with what reads back,
// spoil one part of it at a time, or hand its bytes to the fuzzing helper. It uses one argument,
// yet its kinds and texts both have eight entries, the most that a record may hold.
RActionRecord codeAction()
{
    return {.libraryId = 1,
            .actionId = 603,
            .kind = 7,
            .useApplyTo = true,
            .executeKind = 2,
            .argumentCount = 1,
            .argumentKinds = {1, 0, 0, 0, 0, 0, 0, 0},
            .appliesTo = -1,
            .arguments = {"x = 1;\r\ny = 2;", "", "", "", "", "", "", ""}};
}

}  // namespace

TEST(ActionRecord, RoundTrips)
{
    RActionRecord full = codeAction();
    full.functionName = "action_move";
    full.code = "return 1";
    full.useRelative = full.isQuestion = full.relative = full.isNot = true;
    full.argumentCount = 8;
    // The kinds are out of sequence and include -1, so a negative kind has to survive the round
    // trip too.
    full.argumentKinds = {0, 1, 2, 3, 5, 14, 15, -1};
    full.arguments = {"a", "b", "c", "d", "e", "f", "g", "h"};
    full.appliesTo = 123456;
    const struct {
        const char* name;
        RActionRecord record;
    } cases[] = {
        {"a code action as the editor writes it", codeAction()},
        {"every field set, all eight arguments", full},
        {"no argument kinds or texts at all", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testing_support::readBack(c.record), c.record);
    }
}

TEST(ActionRecord, CountsOutsideTheEightAreRefused)
{
    // Changes a fresh copy each time, so every case differs from a valid record in one thing and a
    // refusal can be traced to it.
    const auto changed = [](auto change) {
        RActionRecord a = codeAction();
        change(a);
        return testing_support::recordBytes(a);
    };
    std::vector<std::uint8_t> wrongVersion = testing_support::recordBytes(codeAction());
    // The low byte comes first: 441 is 0x1B9, so byte 0 becomes 0xB9 while the 0x01 after it
    // stays.
    wrongVersion[0] = 0xB9;  // 441
    std::vector<std::uint8_t> cut = testing_support::recordBytes(codeAction());
    // Takes three bytes off the end, so the record stops before its last field is complete.
    cut.resize(cut.size() - 3);
    testing_support::expectRefused<RActionRecord>({
        {"version", wrongVersion, false},
        {"nine arguments", changed([](RActionRecord& a) { a.argumentCount = 9; }), false},
        {"negative arguments", changed([](RActionRecord& a) { a.argumentCount = -1; }), false},
        {"nine kinds", changed([](RActionRecord& a) { a.argumentKinds.push_back(0); }), false},
        {"nine texts", changed([](RActionRecord& a) { a.arguments.push_back("x"); }), false},
        {"cut", cut, true},
    });
    // Exactly eight of each load.
    EXPECT_EQ(testing_support::readBack(codeAction()).arguments.size(), 8u);
}

TEST(ActionRecord, FuzzedRecordsNeverCrash)
{
    // A damaged record that still reads must keep the same limits that the refusal test checks: at
    // most eight kinds and texts, and a count from 0 to 8.
    testing_support::fuzzRecord<RActionRecord>(testing_support::recordBytes(codeAction()), 3, [](const RActionRecord& a) {
        EXPECT_LE(a.argumentKinds.size(), 8u);
        EXPECT_LE(a.arguments.size(), 8u);
        EXPECT_GE(a.argumentCount, 0);
        EXPECT_LE(a.argumentCount, 8);
    });
}
