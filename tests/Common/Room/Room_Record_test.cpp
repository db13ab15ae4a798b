// The room record of game files: written and read back with its layers, views, instances
// and tiles in their file order; the ids after the rooms and the room order; damaged
// records refused.
#include "Room/Room_Record.h"

#include <gtest/gtest.h>

#include "support/RecordChecks.h"

using common::RRoomRecord;

namespace {

// Uses the first and the last of the eight layers and a view in the middle, and leaves the others
// at their defaults, so an entry that lands in the wrong slot is noticed. Positions and speeds
// include negative numbers, and one instance has no code.
RRoomRecord furnished()
{
    RRoomRecord r{.caption = "Level 1", .width = 1024, .height = 768, .speed = 60, .persistent = true,
                  .colour = 0x123456, .showColour = false, .code = "global.x = 1;", .enableViews = true};
    r.layers[0] = {.visible = true, .background = 2, .x = -5, .y = 7, .hTiled = false, .hSpeed = 2, .vSpeed = -1};
    r.layers[7] = {.foreground = true, .background = 0, .vTiled = false, .stretch = true};
    r.views[3] = {.visible = true, .xView = 10, .yView = 20, .wView = 320, .hView = 240, .xPort = 1, .yPort = 2,
                  .wPort = 640, .hPort = 480, .hBorder = 64, .vBorder = 48, .hSpeed = 4, .vSpeed = 5, .object = 9};
    r.instances = {{.x = 1, .y = 2, .object = 9, .id = 100001, .code = "hp = 3;"},
                   {.x = -3, .y = 4, .object = 0, .id = 100002, .code = ""}};
    r.tiles = {{.x = 16, .y = 32, .background = 1, .xSource = 8, .ySource = 0, .width = 8, .height = 8, .depth = -100,
                .id = 10000001}};
    return r;
}

}  // namespace

// The last case takes away the texts and the sizes: empty strings and zeros must come back as such
// and not turn into a new room's values.
TEST(RoomRecord, RoundTrips)
{
    const struct {
        const char* name;
        RRoomRecord record;
    } cases[] = {
        {"layers, views, instances and tiles", furnished()},
        {"a new room", {}},
        {"no caption, no code, nothing placed", {.caption = "", .width = 0, .height = 0, .speed = 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testing_support::readBack(c.record), c.record);
    }
}

// A round trip would not notice two fields swapped in both the writer and the reader. Here each
// field holds its own place in the order as its value, and the integers are read back one by one.
TEST(RoomRecord, FieldsInTheirFileOrder)
{
    RRoomRecord r;
    r.instances = {{.x = 1, .y = 2, .object = 3, .id = 4, .code = "c"}};
    r.tiles = {{.x = 1, .y = 2, .background = 3, .xSource = 4, .ySource = 5, .width = 6, .height = 7, .depth = 8,
                .id = 9}};
    const std::vector<std::uint8_t> bytes = testing_support::recordBytes(r);
    common::CStream in(bytes);
    // The tiles are the last nine integers, in their order.
    in.setPosition(static_cast<std::int64_t>(bytes.size()) - 9 * 4);
    for (std::int32_t v = 1; v <= 9; ++v) EXPECT_EQ(in.READINTEGER(), v);
    // A placed instance: position, object, id, then its code.
    in.setPosition(static_cast<std::int64_t>(bytes.size()) - 9 * 4 - 4 - (4 * 4 + 4 + 1));
    for (std::int32_t v = 1; v <= 4; ++v) EXPECT_EQ(in.READINTEGER(), v);
    EXPECT_EQ(in.READSTRING(), "c");
}

TEST(RoomRecord, DamagedRecordsAreRefused)
{
    // The layer count follows the version, the caption, five numbers and the code.
    const std::int64_t layerCount = 4 + 4 + 6 * 4 + 4;
    std::vector<std::uint8_t> layers = testing_support::recordBytes(RRoomRecord{});
    // Only the low byte changes, which turns the eight into a seven. The reader takes exactly
    // eight layers.
    layers[std::size_t(layerCount)] = 7;
    std::vector<std::uint8_t> views = testing_support::recordBytes(RRoomRecord{});
    // Past the layer count lie eight layers of ten four-byte values and one more value, so the
    // view count starts at 36 + 4 + 320 + 4 = 364.
    views[std::size_t(layerCount + 4 + 8 * 10 * 4 + 4)] = 9;
    std::vector<std::uint8_t> version = testing_support::recordBytes(RRoomRecord{});
    // Low byte first: 2 * 256 + 0x1E (30) = 542.
    version[0] = 0x1E;  // 542
    std::vector<std::uint8_t> huge = testing_support::recordBytes(RRoomRecord{});
    // The instance count, before the empty tile count at the end.
    huge[huge.size() - 8] = 0xFF, huge[huge.size() - 7] = 0xFF, huge[huge.size() - 6] = 0xFF, huge[huge.size() - 5] = 0x7F;
    std::vector<std::uint8_t> cut = testing_support::recordBytes(furnished());
    // Takes the last tile's id and one byte of its depth, so the reader runs out inside the very
    // last entry.
    cut.resize(cut.size() - 5);
    testing_support::expectRefused<RRoomRecord>({
        {"version", version, false},
        {"seven layers", layers, false},
        {"nine views", views, false},
        {"more instances than the bytes hold", huge, true},
        {"cut", cut, true},
    });
}

// The sections are read from one stream in the order they were written, so each read depends on
// the one before having taken exactly its own bytes.
TEST(RoomRecord, IdsAndOrder)
{
    common::CStream out;
    common::writeRoomIds(out, {.instance = 100123, .tile = 10000456});
    common::writeRoomOrderSection(out, {2, 0, 1});
    common::writeRoomOrderSection(out, {});
    common::CStream in(out.bytes());
    common::RRoomIds ids;
    ASSERT_TRUE(common::readRoomIds(in, ids));
    EXPECT_EQ(ids, (common::RRoomIds{.instance = 100123, .tile = 10000456}));
    std::vector<std::int32_t> rooms;
    ASSERT_TRUE(common::readRoomOrderSection(in, rooms));
    EXPECT_EQ(rooms, (std::vector<std::int32_t>{2, 0, 1}));
    // A game needs a room to start in.
    EXPECT_FALSE(common::readRoomOrderSection(in, rooms));
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(in.remaining(), 0);
    // Nothing is left now, so this refusal comes from running out of bytes and does mark the
    // stream as failed.
    EXPECT_FALSE(common::readRoomIds(in, ids));
    EXPECT_TRUE(in.failed());
}

TEST(RoomRecord, FuzzedRecordsNeverCrash)
{
    // No condition is put on the records that are accepted; the test is that reading them comes to
    // an end without a crash.
    testing_support::fuzzRecord<RRoomRecord>(testing_support::recordBytes(furnished()), 31, [](const RRoomRecord&) {});
}
