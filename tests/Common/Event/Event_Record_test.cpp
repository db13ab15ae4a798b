// The event record of game files: written and read back, and damaged records refused.
#include "Event/Event_Record.h"

#include <gtest/gtest.h>

#include "support/RecordChecks.h"

using common::REventRecord;

namespace {

// Writes event records, which are lists of actions, reads them back for equality, and feeds the
// reader damaged bytes that it must refuse. This helper builds an action with one argument, so
// that records differ only in their number of actions and in that text.
common::RActionRecord action(const std::string& code)
{
    return {.kind = 7, .executeKind = 2, .argumentCount = 1, .argumentKinds = {1}, .arguments = {code}};
}

}  // namespace

TEST(EventRecord, RoundTrips)
{
    const REventRecord cases[] = {
        {.actions = {action("a"), action("b"), action("")}},
        {.actions = {}},
    };
    for (const REventRecord& c : cases) {
        SCOPED_TRACE(c.actions.size());
        EXPECT_EQ(testing_support::readBack(c), c);
    }
}

TEST(EventRecord, DamagedRecordsAreRefused)
{
    common::CStream wrongVersion;
    wrongVersion.WRITEINTEGER(401);
    wrongVersion.WRITEINTEGER(0);
    // The version is right but the count promises 1000 actions with no bytes behind it.
    common::CStream tooMany;
    tooMany.WRITEINTEGER(400);
    tooMany.WRITEINTEGER(1000);
    std::vector<std::uint8_t> refusedAction = testing_support::recordBytes(REventRecord{.actions = {action("x")}});
    // The event's version and count take bytes 0 to 7, so byte 8 is the low byte of the first
    // action's version.
    refusedAction[8] = 0xB9;  // the action's version becomes 441
    testing_support::expectRefused<REventRecord>({
        {"version", wrongVersion.bytes(), false},
        {"an action refused", refusedAction, false},
        {"more actions than the bytes hold", tooMany.bytes(), true},
    });
}

TEST(EventRecord, FuzzedRecordsNeverCrash)
{
    testing_support::fuzzRecord<REventRecord>(
        testing_support::recordBytes(REventRecord{.actions = {action("a"), action("b")}}), 9,
        [](const REventRecord& e) { EXPECT_LE(e.actions.size(), 2u); });
}
