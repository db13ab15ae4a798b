// The time-line record of game files: written and read back, and damaged records refused.
#include "TimeLine/TimeLine_Record.h"

#include <gtest/gtest.h>

#include "support/RecordChecks.h"

using common::RTimeLineRecord;

namespace {

common::REventRecord event(const std::string& code)
{
    return {.actions = {{.kind = 7, .executeKind = 2, .argumentCount = 1, .argumentKinds = {1}, .arguments = {code}}}};
}

}  // namespace

TEST(TimeLineRecord, RoundTrips)
{
    const RTimeLineRecord cases[] = {
        {.moments = {{0, event("a")}, {5, common::REventRecord{}}, {2147483647, event("last")}}},
        {.moments = {{-3, event("before the start")}}},
        {.moments = {}},
    };
    for (const RTimeLineRecord& c : cases) {
        SCOPED_TRACE(c.moments.size());
        EXPECT_EQ(testing_support::readBack(c), c);
    }
}

TEST(TimeLineRecord, DamagedRecordsAreRefused)
{
    std::vector<std::uint8_t> version = testing_support::recordBytes(RTimeLineRecord{});
    version[0] = 0xF5;  // 501
    std::vector<std::uint8_t> badEvent = testing_support::recordBytes(RTimeLineRecord{.moments = {{1, {}}}});
    badEvent[12] = 0x8F;  // the event's version becomes 399
    common::CStream tooMany;
    tooMany.WRITEINTEGER(500);
    tooMany.WRITEINTEGER(2);
    tooMany.WRITEINTEGER(1);
    common::writeGameRecord(tooMany, common::REventRecord{});
    testing_support::expectRefused<RTimeLineRecord>({
        {"version", version, false},
        {"a moment's event refused", badEvent, false},
        {"more moments than the bytes hold", tooMany.bytes(), true},
    });
}

TEST(TimeLineRecord, FuzzedRecordsNeverCrash)
{
    testing_support::fuzzRecord<RTimeLineRecord>(
        testing_support::recordBytes(RTimeLineRecord{.moments = {{4, event("a")}, {9, event("b")}}}), 21,
        [](const RTimeLineRecord& t) { EXPECT_LE(t.moments.size(), 2u); });
}
