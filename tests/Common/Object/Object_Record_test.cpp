// The object record of game files: written and read back, the older version, and damaged
// records refused.
#include "Object/Object_Record.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/RecordChecks.h"

using common::RObjectRecord;

namespace {

// An event of a single action with a single argument, the given code. Events made from different
// strings compare unequal, which lets a test see whether each event came back under its own
// number.
common::REventRecord event(const std::string& code)
{
    return {.actions = {{.kind = 7, .executeKind = 2, .argumentCount = 1, .argumentKinds = {1}, .arguments = {code}}}};
}

// Every setting gets a value of its own, and the three event lists cover different shapes: one
// event, several events, and an event without actions.
RObjectRecord withEvents()
{
    RObjectRecord o{.sprite = 3, .solid = true, .visible = false, .depth = -7, .persistent = true, .parent = 2,
                    .mask = 4};
    o.events[common::EV_CREATE] = {{0, event("go()")}};
    // The numbers run downwards and that order must survive the round trip. 65535 is the highest
    // number the reader accepts.
    o.events[common::EV_COLLISION] = {{65535, event("far()")}, {5, event("hit()")}, {1, event("bump()")}};
    // An event with no actions is still an entry of its list and may not vanish when written.
    o.events[common::EV_OTHER] = {{0, common::REventRecord{}}};
    return o;
}

}  // namespace

TEST(ObjectRecord, RoundTrips)
{
    const struct {
        const char* name;
        RObjectRecord record;
    } cases[] = {
        {"settings and events, highest number first as the editor writes them", withEvents()},
        {"a new object", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testing_support::readBack(c.record), c.record);
    }
}

// Builds the bytes of version 400 by hand, since the writer is only used here for the event
// inside.
TEST(ObjectRecord, TheOlderVersionHasNineTypes)
{
    common::CStream old;
    // The version comes first, then seven settings, among them sprite 1 and depth 3. No number of
    // the last event type follows, so the reader has to know from the version that nine lists come
    // next.
    for (const std::int32_t v : {400, 1, 0, 1, 3, 0, -1, -1}) old.WRITEINTEGER(v);
    for (int type = 0; type < 9; ++type) {
        // A list is a series of event number and event record, closed by -1. Only the step list
        // has an entry; the other eight are just their -1.
        if (type == common::EV_STEP) {
            old.WRITEINTEGER(0);
            common::writeGameRecord(old, event("s"));
        }
        old.WRITEINTEGER(-1);
    }
    common::CStream in(old.bytes());
    RObjectRecord read;
    ASSERT_TRUE(common::readGameRecord(in, read));
    // Nothing left over shows that the reader took exactly nine lists. A tenth would have run past
    // the end.
    EXPECT_EQ(in.remaining(), 0);
    EXPECT_EQ(read.sprite, 1);
    EXPECT_EQ(read.depth, 3);
    ASSERT_EQ(read.events[common::EV_STEP].size(), 1u);
    EXPECT_EQ(read.events[common::EV_STEP][0].second, event("s"));
}

TEST(ObjectRecord, DamagedRecordsAreRefused)
{
    const auto bytesOf = [](const RObjectRecord& o) { return testing_support::recordBytes(o); };
    std::vector<std::uint8_t> version = bytesOf({});
    // Integers are stored low byte first, so changing byte 0 is enough: 1 * 256 + 0xAF (175) =
    // 431.
    version[0] = 0xAF;  // 431
    std::vector<std::uint8_t> lastType = bytesOf({});
    // The version and seven settings take 8 * 4 = 32 bytes, so byte 32 is the low byte of the last
    // event type.
    lastType[32] = 11;
    RObjectRecord tooHigh;
    // One above the highest number allowed. The writer puts it out all the same; it is the reader
    // that refuses it.
    tooHigh.events[common::EV_COLLISION] = {{65536, event("x")}};
    std::vector<std::uint8_t> cut = bytesOf(withEvents());
    cut.resize(cut.size() - 30);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // Tells a value that is refused from bytes that run out: only the cut record leaves the
        // stream itself failed.
        bool failsTheStream;
        const char* logged;
    } cases[] = {
        {"version", version, false, "INVALID Version No. : 431"},
        {"last type above 10", lastType, false, nullptr},
        {"event number above 65535", bytesOf(tooHigh), false, nullptr},
        {"cut", cut, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set up before the read and anew for each case, so the entries counted below belong to
        // this record alone.
        testing_support::LogCapture log;
        common::CStream in(c.bytes);
        RObjectRecord read;
        EXPECT_FALSE(common::readGameRecord(in, read));
        EXPECT_EQ(in.failed(), c.failsTheStream);
        if (c.logged) {
            ASSERT_EQ(log.entries().size(), 1u);
            EXPECT_EQ(log.entries()[0].message, c.logged);
            EXPECT_EQ(log.entries()[0].location, "CObject.LoadFromStream");
        } else {
            EXPECT_TRUE(log.entries().empty());
        }
    }
}

TEST(ObjectRecord, FuzzedRecordsNeverCrash)
{
    // Keeps the messages of refused versions out of the test's output.
    testing_support::LogCapture quiet;
    testing_support::fuzzRecord<RObjectRecord>(testing_support::recordBytes(withEvents()), 17,
                                               [](const RObjectRecord& o) {
                                                   // Runs over what was read: whatever the damage, a
                                                   // record may not hand on an event number outside 0
                                                   // to 65535.
                                                   for (const auto& events : o.events)
                                                       for (const auto& [number, e] : events) {
                                                           EXPECT_GE(number, 0);
                                                           EXPECT_LE(number, 65535);
                                                       }
                                               });
}
