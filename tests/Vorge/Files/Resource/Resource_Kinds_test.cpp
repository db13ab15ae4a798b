// Resource_Kinds_test.cpp: the resource lists: ids, holes, names, growth, icons, the file
// section with its damaged forms, merging, and the properties window protocol.
#include "Resource/Resource_Kinds.h"

#include <gtest/gtest.h>

#include "support/EditorImages.h"
#include "support/ScriptedDialogs.h"

using namespace vorge;
using testing_support::CScopedDialogs;

namespace {

// Gives the tests a suite name of their own over the shared fixture. Tests that run through a
// table call reset() for each row, so that ids start from 0 again.
class Lists : public testing_support::CEmptyResourceLists {};

// The record of an empty time line: no moments.
const std::vector<std::int32_t> emptyTimeLine{500, 0};

// A section whose existing slots hold RECORD behind their names.
common::CStream section(std::int32_t version, std::int32_t slots, const std::vector<const char*>& names,
                        const std::vector<std::int32_t>& record = {})
{
    // Writes the version and the slot count, then for a slot its existence flag, name and record.
    // The count is independent of the number of names, which lets a test announce more slots than
    // it writes; a null name stands for a hole and writes only the flag.
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITEINTEGER(slots);
    for (const char* name : names) {
        s.WRITEBOOLEAN(name != nullptr);
        if (!name) continue;
        s.WRITESTRING(name);
        for (const std::int32_t v : record) s.WRITEINTEGER(v);
    }
    s.setPosition(0);
    return s;
}

TEST_F(Lists, IdsAreNeverReused)
{
    // Deleting empties a slot but keeps it, so the next resource gets id 1 and the number stays 2
    // with just one resource alive. References to id 0 can therefore never come to mean a newer
    // resource.
    EXPECT_EQ(BACKGROUND_ADD(), 0);
    EXPECT_EQ(BACKGROUND_NAME(0), "background0");
    EXPECT_TRUE(BACKGROUND_DELETE(0));
    EXPECT_FALSE(BACKGROUND_DELETE(0));
    EXPECT_EQ(BACKGROUND_ADD(), 1);
    EXPECT_EQ(BACKGROUND_NAME(1), "background1");
    EXPECT_EQ(BACKGROUND_NAME(0), "<undefined>");
    EXPECT_EQ(BACKGROUND_NAME(2), "<undefined>");
    EXPECT_EQ(BACKGROUND_NAME(-1), "<undefined>");
    EXPECT_EQ(BACKGROUND_DATA(0), nullptr);
    EXPECT_NE(BACKGROUND_DATA(1), nullptr);
    EXPECT_EQ(BACKGROUND_NUMBER(), 2);
}

TEST_F(Lists, ArraysGrowByFive)
{
    // Five resources fill the first block exactly; the sixth makes the capacity 10 while the
    // number is 6. Code that walks the list has to use the number, because the capacity includes
    // spare slots.
    for (int i = 0; i < 5; ++i) SPRITE_ADD();
    EXPECT_EQ(SPRITES.capacity(), 5);
    SPRITE_ADD();
    EXPECT_EQ(SPRITES.capacity(), 10);
    EXPECT_EQ(SPRITE_NUMBER(), 6);
}

TEST_F(Lists, EveryKindNamesItsResourcesByItsWord)
{
    struct Row {
        std::int32_t kind;
        const char* name;
        std::int32_t icon;
    };
    // The order of the rows matters: sprites and backgrounds add an icon of their own to the
    // shared list, so the sprite gets the first index after the built-in ones and the background
    // the second. The remaining kinds use fixed icons.
    const Row rows[] = {
        {KIND_SPRITE, "sprite0", RESOURCE_ICON_BUILTIN}, {KIND_SOUND, "sound0", ICON_SOUNDOTHER},
        {KIND_BACKGROUND, "background0", RESOURCE_ICON_BUILTIN + 1}, {KIND_PATH, "path0", 18},
        {KIND_SCRIPT, "script0", 11},  {KIND_FONT, "font0", 9},
        {KIND_TIMELINE, "timeline0", 19}, {KIND_OBJECT, "object0", 0},
        {KIND_ROOM, "room0", 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(resourceAdd(row.kind), 0);
        EXPECT_EQ(resourceName(row.kind, 0), row.name);
        EXPECT_EQ(resourceImageIndex(row.kind, 0), row.icon);
        EXPECT_EQ(resourceImageIndex(row.kind, 1), 0);
    }
    // A kind without a list is no error to ask about: adding to it gives -1 and creates nothing.
    EXPECT_FALSE(resourceHasList(KIND_HELP));
    EXPECT_EQ(resourceAdd(KIND_HELP), -1);
}

TEST_F(Lists, FindIsExactAndObjectsMissWithMinus100)
{
    SCRIPT_ADD();
    SCRIPT_ADD();
    SCRIPT_SETNAME(1, "Move");
    EXPECT_EQ(SCRIPT_FIND("Move"), 1);
    EXPECT_EQ(SCRIPT_FIND("move"), -1);
    OBJECT_ADD();
    EXPECT_EQ(OBJECT_FIND("object0"), 0);
    // Objects report a miss with -100 where scripts give -1, so a caller must not test an object
    // search against -1.
    EXPECT_EQ(OBJECT_FIND("nothing"), -100);
    SCRIPT_DELETE(1);
    EXPECT_EQ(SCRIPT_FIND(""), -1);
}

TEST_F(Lists, DuplicateAppendsACopyWithItsOwnName)
{
    // Ids 0 to 4 are taken, so the copy of 3 becomes 5. It is named after its own id and not
    // "sky", which keeps names from doubling.
    for (int i = 0; i < 5; ++i) BACKGROUND_ADD();
    BACKGROUND_SETNAME(3, "sky");
    EXPECT_EQ(BACKGROUND_DUPLICATE(3), 5);
    EXPECT_EQ(BACKGROUND_NAME(5), "background5");
    // Of a hole or an id out of range, still an empty resource.
    BACKGROUND_DELETE(2);
    EXPECT_EQ(BACKGROUND_DUPLICATE(2), 6);
    EXPECT_EQ(BACKGROUND_DUPLICATE(99), 7);
    EXPECT_TRUE(BACKGROUND_EXISTS(7));
}

TEST_F(Lists, ASectionWithAHoleKeepsItsIds)
{
    TIMELINE_ADD();
    TIMELINE_ADD();
    TIMELINE_ADD();
    TIMELINE_SETNAME(2, "last");
    TIMELINE_DELETE(1);
    common::CStream out;
    ASSERT_TRUE(TIMELINE_SAVE(out, false));
    // The expected bytes are built by hand instead of by a second save, so a change of the format
    // cannot go unnoticed. The hole takes up only its false flag.
    const std::vector<std::uint8_t> want = section(500, 3, {"timeline0", nullptr, "last"}, emptyTimeLine).bytes();
    EXPECT_EQ(out.bytes(), want);
    out.setPosition(0);
    ASSERT_TRUE(TIMELINE_LOAD(out));
    EXPECT_FALSE(TIMELINES.CHANGED);
    EXPECT_EQ(TIMELINE_NUMBER(), 3);
    EXPECT_FALSE(TIMELINE_EXISTS(1));
    EXPECT_EQ(TIMELINE_NAME(2), "last");
}

TEST_F(Lists, AnEmptySectionLoadsUnchanged)
{
    // The existing time line has to disappear, which shows that loading replaces the list even
    // when the section holds nothing.
    TIMELINE_ADD();
    common::CStream in = section(500, 0, {});
    ASSERT_TRUE(TIMELINE_LOAD(in));
    EXPECT_EQ(TIMELINE_NUMBER(), 0);
    EXPECT_FALSE(TIMELINES.CHANGED);
}

TEST_F(Lists, MergeAppendsAfterTheOldSlots)
{
    for (int i = 0; i < 4; ++i) SPRITE_ADD();
    // Cleared so that the flag checked at the end can only have been set by the merge.
    SPRITES.CHANGED = false;
    common::CStream in;
    in.WRITEINTEGER(400);
    in.WRITEINTEGER(3);
    // The cast is needed because the type of a braced list in a loop cannot be deduced from a mix
    // of const char* and nullptr.
    for (const char* name : {"a", static_cast<const char*>(nullptr), "c"}) {
        in.WRITEBOOLEAN(name != nullptr);
        if (!name) continue;
        in.WRITESTRING(name);
        CSprite().SAVETOSTREAM(in, false);
    }
    in.setPosition(0);
    std::int32_t offset = -1;
    ASSERT_TRUE(SPRITE_MERGE(in, offset));
    // The offset is the old number of slots, and a merged id is the stored id plus it: slots 0, 1
    // and 2 become 4, 5 and 6. The hole moves along as 5 but takes no icon.
    EXPECT_EQ(offset, 4);
    EXPECT_EQ(SPRITE_NUMBER(), 7);
    EXPECT_EQ(SPRITE_NAME(4), "a");
    EXPECT_FALSE(SPRITE_EXISTS(5));
    EXPECT_EQ(SPRITE_NAME(6), "c");
    EXPECT_TRUE(SPRITES.CHANGED);
    // Each merged sprite got its own icon after the four of the old ones.
    EXPECT_EQ(SPRITE_IMAGEINDEX(6), RESOURCE_ICON_BUILTIN + 5);
}

TEST_F(Lists, DamagedSectionsFailAndMergesNeverShrink)
{
    struct Row {
        const char* what;
        common::CStream in;
    };
    common::CStream truncated = section(400, 2, {"a"});
    Row rows[] = {
        {"another version", section(401, 0, {})},
        {"a negative count", section(400, -1, {})},
        {"a count beyond the bytes", section(400, 1000000, {"a"})},
        {"a missing slot", std::move(truncated)},
        {"no bytes", common::CStream()},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.what);
        reset();
        PATH_ADD();
        PATH_ADD();
        std::int32_t offset = -1;
        // The merge consumes part of the stream, so the position is kept to give PATH_LOAD the
        // same damaged bytes afterwards.
        const std::int64_t start = row.in.position();
        EXPECT_FALSE(PATH_MERGE(row.in, offset));
        // The offset is set even though the merge fails. The list must be back at two slots, and
        // the next id is 2, so no half-read slots are left behind.
        EXPECT_EQ(offset, 2);
        EXPECT_EQ(PATH_NUMBER(), 2);
        EXPECT_EQ(PATH_NAME(1), "path1");
        EXPECT_EQ(PATH_ADD(), 2);
        row.in.setPosition(start);
        EXPECT_FALSE(PATH_LOAD(row.in));
    }
}

// Stands in for a properties window and copies the name it is shown into a string it does not own.
// That string must outlive the box, which the list destroys when the window closes.
class CNameBox final : public IResourceForm {
public:
    explicit CNameBox(std::string* shown) : shown(shown) {}
    void showName(std::string_view name) override { *shown = std::string(name); }
    void toFront() override {}
    std::string* shown;
};

// Has static storage because the form maker below captures nothing and could not reach a local
// variable.
std::string shownName;

TEST_F(Lists, ARenameShowsInTheOpenWindow)
{
    shownName.clear();
    SOUNDS.setFormMaker([](std::int32_t) -> std::unique_ptr<IResourceForm> { return std::make_unique<CNameBox>(&shownName); });
    SOUND_ADD();
    SOUND_EDITPROPERTIES(0);
    ASSERT_NE(SOUNDS.FORM(0), nullptr);
    SOUND_SETNAME(0, "bang");
    EXPECT_EQ(shownName, "bang");
    SOUND_PROPERTIES_CLOSED(0);
    EXPECT_EQ(SOUNDS.FORM(0), nullptr);
    // The list is global and outlives the test, so the maker is removed; otherwise later tests
    // would open these boxes.
    SOUNDS.setFormMaker(nullptr);
}

TEST_F(Lists, ClosingAChangedWindowAsks)
{
    struct Row {
        common::TDialogButton answer;
        bool closes;
        const char* nameAfter;
    };
    // Yes keeps the new name and closes, No closes and puts the old name back, Cancel keeps both
    // the new name and the window.
    const Row rows[] = {
        {common::TDialogButton::Yes, true, "renamed"},
        {common::TDialogButton::No, true, "background0"},
        {common::TDialogButton::Cancel, false, "renamed"},
    };
    for (const Row& row : rows) {
        reset();
        CScopedDialogs boxes;
        boxes->answers = {row.answer};
        BACKGROUND_ADD();
        // The keeper remembers the name when it is created, so it has to exist before the rename;
        // No restores from this copy. The question shows the current name instead.
        CPropertiesKeeper<RBackgroundKind> window(BACKGROUNDS, 0);
        EXPECT_EQ(window.SAVENAME, "background0");
        BACKGROUND_SETNAME(0, "renamed");
        window.CHANGE();
        EXPECT_EQ(window.CLOSEQUERY(false), row.closes);
        ASSERT_EQ(boxes->calls.size(), 1u);
        EXPECT_EQ(boxes->calls[0].text, "Save the changes to background renamed?");
        EXPECT_EQ(boxes->calls[0].buttons, common::DB_YES | common::DB_NO | common::DB_CANCEL);
        EXPECT_EQ(BACKGROUND_NAME(0), row.nameAfter);
        // OK asks nothing.
        EXPECT_TRUE(window.CLOSEQUERY(true));
        EXPECT_EQ(boxes->calls.size(), 1u);
    }
}

TEST_F(Lists, AnUnchangedWindowClosesWithoutAQuestion)
{
    CScopedDialogs boxes;
    SPRITE_ADD();
    CPropertiesKeeper<RSpriteKind> window(SPRITES, 0);
    EXPECT_TRUE(window.CLOSEQUERY(false));
    EXPECT_TRUE(boxes->calls.empty());
}

}  // namespace

TEST_F(Lists, MergeReadsOnlyTheMergedSlotsWhenTheListHasSpareOnes)
{
    TIMELINE_ADD();
    common::CStream in = section(500, 1, {"merged"}, emptyTimeLine);
    // A trailing flag that a read into the spare slots would take for one more slot.
    in.setPosition(in.size());
    // With one time line in a list that grows in blocks, spare slots follow the merged one.
    // Reading into those would swallow this flag, so its four bytes must still remain after the
    // merge.
    in.WRITEBOOLEAN(false);
    in.setPosition(0);
    std::int32_t offset = -1;
    ASSERT_TRUE(TIMELINE_MERGE(in, offset));
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(TIMELINE_NUMBER(), 2);
    EXPECT_EQ(TIMELINE_NAME(1), "merged");
    EXPECT_EQ(in.remaining(), 4);
}

TEST_F(Lists, ObjectTimeLineAndRoomWindowsAskAboutTheNameAlone)
{
    CScopedDialogs boxes;
    // One answer for each of the three windows, used up in the order they close. Their question
    // names the resource without the word for its kind, unlike that of a background.
    boxes->answers = {common::TDialogButton::Yes, common::TDialogButton::Yes, common::TDialogButton::Yes};
    OBJECT_ADD();
    TIMELINE_ADD();
    ROOM_ADD();
    CPropertiesKeeper<RObjectKind> object(OBJECTS, 0);
    CPropertiesKeeper<RTimeLineKind> timeLine(TIMELINES, 0);
    CPropertiesKeeper<RRoomKind> room(ROOMS, 0);
    object.CHANGE();
    timeLine.CHANGE();
    room.CHANGE();
    EXPECT_TRUE(object.CLOSEQUERY(false));
    EXPECT_TRUE(timeLine.CLOSEQUERY(false));
    EXPECT_TRUE(room.CLOSEQUERY(false));
    ASSERT_EQ(boxes->calls.size(), 3u);
    EXPECT_EQ(boxes->calls[0].text, "Save the changes to object0?");
    EXPECT_EQ(boxes->calls[1].text, "Save the changes to timeline0?");
    EXPECT_EQ(boxes->calls[2].text, "Save the changes to room0?");
}
