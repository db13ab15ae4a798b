// GameRecords_test.cpp: the runner tests' and the benchmarks' records as the readers both
// programs share take them, and byte for byte what the editor writes for the same game.
#include "GameWriter/GameRecords.h"

#include <gtest/gtest.h>

#include "Object/Object_Record.h"
#include "Resource/Resource_Kinds.h"
#include "Room/Room_Record.h"
#include "Sprite/Sprite_Record.h"
#include "support/EditorImages.h"
#include "support/SectionRecords.h"

using namespace quon;
using namespace testing_support;

namespace {

using CRecords = CEmptyResourceLists;

// Reads a section back and hands out its single record, so a test can compare fields with what it
// gave the builder. The checks are EXPECT because gtest's ASSERT macros return without a value and
// cannot stand in a function that returns one. With no slot, or an empty one, the result is a
// default Record, so the test goes on to failed comparisons instead of reading past the end.
template <class Record>
Record onlyRecord(const gamewriter::Bytes& section, std::int32_t version)
{
    std::vector<std::optional<RNamedRecord<Record>>> read;
    EXPECT_TRUE(readSectionRecords(section, version, read));
    EXPECT_EQ(read.size(), 1u);
    return read.empty() || !read[0] ? Record{} : read[0]->record;
}

// A game record written by the editor's object.
template <class Item>
gamewriter::Bytes editorBytes(Item& item)
{
    // A failed save is reported but the bytes are still returned, so the comparison in the test
    // runs too.
    common::CStream s;
    EXPECT_TRUE(item.SAVETOSTREAM(s, true));
    return s.bytes();
}

TEST_F(CRecords, ASolidSpriteIsOneOpaqueImageWithAManualFullBox)
{
    const auto s = onlyRecord<common::RSpriteRecord>(
        gamewriter::RegistrySection(400, records::slots("s", {records::solidSprite(3, 2, 0xff102030)})),
        common::SPRITE_SECTION_VERSION);
    // Put into one vector, the fields are all printed together when one differs. In order: size 3
    // x 2, box 0, 0, 2, 1 with inclusive edges, box mode 2, origin 0, 0.
    EXPECT_EQ(std::vector<std::int32_t>({s.width, s.height, s.box.left, s.box.top, s.box.right, s.box.bottom,
                                         s.boxMode, s.xOrigin, s.yOrigin}),
              std::vector<std::int32_t>({3, 2, 0, 0, 2, 1, 2, 0, 0}));
    EXPECT_FALSE(s.transparent);
    EXPECT_FALSE(s.precise);
    EXPECT_TRUE(s.preload);
    // ASSERT, since the next line indexes the first image.
    ASSERT_EQ(s.images.size(), 1u);
    // Six words are the 3 x 2 pixels, each with full alpha.
    EXPECT_EQ(s.images[0].WORDS(), std::vector<std::uint32_t>(6, 0xff102030));
}

TEST_F(CRecords, AnObjectKeepsEveryReferenceAndItsCodeEvents)
{
    // Two events share type 4 and one of type 0 stands between them, so the test sees events
    // sorted into their types as well as ordered by number.
    const records::RObject o{.sprite = 3, .solid = true, .depth = -7, .parent = 2, .mask = 4,
                             .events = {{4, 5, "hit()"}, {0, 0, "go()"}, {4, 1, "bump()"}}};
    const auto r = onlyRecord<common::RObjectRecord>(
        gamewriter::RegistrySection(400, records::slots("o", {records::object(o)})), common::OBJECT_SECTION_VERSION);
    EXPECT_EQ(std::vector<std::int32_t>({r.sprite, r.depth, r.parent, r.mask}), std::vector<std::int32_t>({3, -7, 2, 4}));
    EXPECT_TRUE(r.solid);
    ASSERT_EQ(r.events[4].size(), 2u);
    // Within type 4 the higher number comes first: 5, then 1.
    EXPECT_EQ(r.events[4][0].first, 5);
    EXPECT_EQ(r.events[4][1].first, 1);
    ASSERT_EQ(r.events[0].size(), 1u);
    // An entry pairs the event's number with its record, so second is the event and its first
    // action holds the code.
    const common::RActionRecord& a = r.events[0][0].second.actions.at(0);
    EXPECT_EQ(std::vector<std::int32_t>({a.libraryId, a.actionId, a.kind, a.executeKind, a.argumentCount, a.appliesTo}),
              std::vector<std::int32_t>({1, 101, 7, 2, 1, -1}));
    EXPECT_EQ(a.arguments.at(0), "go()");
}

TEST_F(CRecords, ARoomKeepsItsInstancesAndTheCountersFollow)
{
    const records::RRoom room{.caption = "c", .width = 64, .height = 48, .speed = 5, .color = 0x123456, .code = "k",
                              .instances = {{1, 2, 9, 100001}, {3, 4, 0, 100002}}};
    // Read by hand below instead of through onlyRecord, because the counters after the slots have
    // to be read from the same stream.
    const gamewriter::Bytes section = records::roomSection({records::room(room)}, 100002);
    common::CStream in(section);
    std::vector<common::RRoomRecord> rooms;
    // The second callback reads each record from the stream the section is read from, so it must
    // take exactly that record's bytes. Afterwards the stream stands at the tail, which is why
    // readRoomIds can follow directly.
    ASSERT_TRUE(common::readRegistrySection(
        in, common::ROOM_SECTION_VERSION, [](std::int32_t) {},
        [&](std::int32_t, std::string) { return common::readGameRecord(in, rooms.emplace_back()); }));
    common::RRoomIds ids;
    ASSERT_TRUE(common::readRoomIds(in, ids));
    ASSERT_EQ(rooms.size(), 1u);
    const common::RRoomRecord& r = rooms[0];
    EXPECT_EQ(r.caption, "c");
    EXPECT_EQ(r.code, "k");
    EXPECT_EQ(std::vector<std::int32_t>({r.width, r.height, r.speed, r.colour}),
              std::vector<std::int32_t>({64, 48, 5, 0x123456}));
    // The instances were given no creation code, so it reads back empty.
    EXPECT_EQ(r.instances, (std::vector<common::RRoomInstance>{{1, 2, 9, 100001, ""}, {3, 4, 0, 100002, ""}}));
    // The instance counter is the lastId passed in; the tile counter is the default roomSection
    // fills in.
    EXPECT_EQ(ids, (common::RRoomIds{.instance = 100002, .tile = 10000000}));
}

// The records are the editor's own: the same game made in the editor gives the same bytes.
TEST_F(CRecords, TheEditorWritesTheSameBytes)
{
    vorge::CSprite sprite;
    common::CBitmap image(3, 2, 24);
    // The colour is given blue, green, red here: 0x30, 0x20, 0x10 is the 0xff102030 passed to
    // solidSprite.
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 3; ++x) vorge::BITMAP24_SETPIXEL(image, x, y, common::TRGB{0x30, 0x20, 0x10});
    sprite.ADDBITMAP(&image);
    // These settings match the values coloursSprite fixes. Whatever is not set here, such as the
    // origin, is the editor's default and has to agree with the builder's value, or the bytes
    // differ.
    sprite.TRANSP = false;
    sprite.BBOXMODE = vorge::BBOX_MANUAL;
    sprite.BBOX = common::TRect{.left = 0, .top = 0, .right = 2, .bottom = 1};
    sprite.COLCHECK = false;
    EXPECT_EQ(editorBytes(sprite), records::solidSprite(3, 2, 0xff102030));

    // The object names sprites and objects the editor must hold, or it drops them.
    while (vorge::SPRITE_NUMBER() < 5) vorge::SPRITE_ADD();
    while (vorge::OBJECT_NUMBER() < 6) vorge::OBJECT_ADD();
    // With five sprites and six objects the highest indices are 4 and 5, enough for mask 4 here
    // and for the room's instance of object 5 below.
    vorge::CObject& object = *vorge::OBJECT_DATA(0);
    object.O_SPRITEINDEX = 3;
    object.O_MASK = 4;
    object.O_PARENT = 2;
    object.O_DEPTH = -7;
    for (const auto& [type, number, code] : {std::tuple{4, 5, "hit()"}, std::tuple{0, 0, "go()"}, std::tuple{4, 1, "b"}}) {
        // The two arguments are the library and action ids of codeAction; the lines after it set
        // the rest by hand to the same values, with the function name and code string left empty.
        vorge::CAction& a = *object.GETEVENTDIRECT(type, number)->ADD(1, 101);
        a.ACT_KIND = 7;
        a.ACT_EXETYPE = 2;
        a.ACT_FUNCTIONNAME.clear();
        a.ACT_CODESTRING.clear();
        a.ACT_ARGUMENTCOUNT = 1;
        a.ACT_ARGTYPE.fill(0);
        a.ACT_ARGTYPE[0] = 1;
        a.ACT_ARGSTRING.fill("");
        a.ACT_ARGSTRING[0] = code;
    }
    // Solid and visible are left out on both sides, so this also holds the defaults of RObject to
    // the editor's.
    EXPECT_EQ(editorBytes(object),
              records::object({.sprite = 3, .depth = -7, .parent = 2, .mask = 4,
                               .events = {{4, 5, "hit()"}, {0, 0, "go()"}, {4, 1, "b"}}}));

    vorge::CRoom room;
    room.R_CAPTION = "c";
    room.R_WIDTH = 64;
    room.R_COLOR = 0x123456;
    room.R_INSTANCE.push_back(vorge::RInstance{.X = 1, .Y = 2, .INDEX = 5, .ID = 100001});
    // Adding to R_INSTANCE does not change this count, so it is set to the one instance by hand.
    room.R_NUMB = 1;
    // Height and speed are not set on either side: the 480 and 30 of RRoom must equal the defaults
    // of a new editor room.
    EXPECT_EQ(editorBytes(room), records::room({.caption = "c", .width = 64, .color = 0x123456,
                                                .instances = {{1, 2, 5, 100001}}}));
}

}  // namespace
