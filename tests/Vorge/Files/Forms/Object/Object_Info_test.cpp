// Object_Info_test.cpp: the object information report without widgets: the property
// lines, the events of the object's own in order with their actions' hints indented by
// block, the all-objects report, the refresh after a change, and the saved text.
#include "Forms/Object/Object_Info.h"

#include <gtest/gtest.h>

#include "Library/Library_Actions.h"
#include "Resource/Resource_Kinds.h"
#include "support/EditorLibraries.h"
#include "support/EditorTree.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"

using namespace vorge;

namespace {

// Checks the report as a plain list of strings, built from objects that the tests put into an
// empty tree. A small action library supplies hints that are easy to recognise, and the helpers
// place its actions in events so that each output line can be traced to one action. A request
// stores which object it was for, or -1 for all, and fills the lines; a refresh runs the stored
// request again, and the text and the saved file are made from those lines.
class ObjectInfo : public testing_support::CEmptyTree {
protected:
    // Actions whose hints are their letters: a question, begin, end, else, repeat, and
    // plain A, B and C.
    enum : std::int32_t { kQuestion = 1, kBegin, kEnd, kElse, kRepeat, kA, kB, kC };
    void SetUp() override
    {
        CEmptyTree::SetUp();
        CActionLibrary& lib = libraries.add(kLib);
        // A question has the same kind as a plain action, so this flag alone makes the report
        // indent what follows it.
        libraries.define(lib, kQuestion, ACT_NORMAL, "", "if Q").S_QUESTION = true;
        libraries.define(lib, kBegin, ACT_BEGIN, "", "begin");
        libraries.define(lib, kEnd, ACT_END, "", "end");
        libraries.define(lib, kElse, ACT_ELSE, "", "else");
        libraries.define(lib, kRepeat, ACT_REPEAT, "", "repeat");
        libraries.define(lib, kA, ACT_NORMAL, "", "A");
        // The # in a hint marks a line break; the report turns it into a carriage return, giving
        // "B\rb".
        libraries.define(lib, kB, ACT_NORMAL, "", "B#b");
        libraries.define(lib, kC, ACT_NORMAL, "", "C");
    }

    static std::int32_t object(const std::string& name)
    {
        const std::int32_t id = OBJECT_ADD();
        OBJECT_SETNAME(id, name);
        return id;
    }
    // Appends library actions to one event in the order given. Order matters, because the
    // indentation of an action depends on those before it.
    static void fill(std::int32_t id, std::int32_t type, std::int32_t number, std::vector<std::int32_t> actions)
    {
        CEvent* event = OBJECT_DATA(id)->GETEVENTDIRECT(type, number);
        for (const std::int32_t a : actions) event->ADD(kLib, a);
    }
    // Returns the action lines of one create event, without the blank line and heading that the
    // full report puts before them. The lists are emptied first, so cases run in a loop do not
    // pile up objects.
    static std::vector<std::string> eventLines(std::vector<std::int32_t> actions)
    {
        RESOURCELISTS_INIT();
        const std::int32_t id = object("o");
        fill(id, common::EV_CREATE, 0, std::move(actions));
        CObjectInfo info;
        info.ADDEVENTINFORMATION(*OBJECT_DATA(id), common::EV_CREATE, 0);
        return info.LINES;
    }

    // The library is added under this number and fill names its actions by it, so both must use
    // the same one.
    static constexpr std::int32_t kLib = 900;
    testing_support::CScopedLibraries libraries;
};

// The eight lines of an untouched object. Other tests use them as the start of longer expected
// reports, so a changed default shows up there as well.
const std::vector<std::string> kNewObject = {"",           "Sprite: <no sprite>", "Solid: false",
                                             "Visible: true", "Depth: 0",          "Persistent: false",
                                             "Parent: <no parent>", "Mask: <same as sprite>"};

TEST_F(ObjectInfo, ANewObjectShowsItsDefaults)
{
    const std::int32_t id = object("obj_new");
    CObjectInfo info;
    info.SHOWINFORMATION(id);
    EXPECT_EQ(info.LINES, kNewObject);
    EXPECT_EQ(info.CAPTION(), "Information about: obj_new");
    // The index is kept with the report because the refresh needs it to repeat the request.
    EXPECT_EQ(info.THEINDEX, id);
}

TEST_F(ObjectInfo, PropertiesNameTheirResources)
{
    const std::int32_t sprite = SPRITE_ADD();
    SPRITE_SETNAME(sprite, "spr");
    const std::int32_t mask = SPRITE_ADD();
    SPRITE_SETNAME(mask, "msk");
    const std::int32_t parent = object("par");
    const std::int32_t id = object("child");
    CObject& o = *OBJECT_DATA(id);
    o.O_SPRITEINDEX = sprite;
    // A mask of its own replaces the "<same as sprite>" text, so the two sprites need different
    // names to be told apart.
    o.O_MASK = mask;
    o.O_PARENT = parent;
    o.O_SOLID = true;
    o.O_VISIBLE = false;
    o.O_PERSISTENT = true;
    o.O_DEPTH = -12;
    // Inherited events are not listed.
    fill(parent, common::EV_STEP, common::EV_STEP_NORMAL, {kA});
    CObjectInfo info;
    info.SHOWINFORMATION(id);
    EXPECT_EQ(info.LINES, (std::vector<std::string>{"", "Sprite: spr", "Solid: true", "Visible: false", "Depth: -12",
                                                    "Persistent: true", "Parent: par", "Mask: msk"}));
}

TEST_F(ObjectInfo, ActionsAreIndentedByBlockAndAfterAQuestionElseOrRepeat)
{
    // One level of indentation is six spaces.
    const std::string six(6, ' ');
    struct Case {
        const char* what;
        std::vector<std::int32_t> actions;
        std::vector<std::string> lines;
    };
    // A question, else or repeat indents just the next action: "if Q", A, C puts A at six spaces
    // and C back at none. Begin and end print no line themselves. A block right after a question
    // is one level deep, not two, while a question inside a block adds its own level, so its
    // action stands at twelve. Surplus ends leave the level at zero.
    const Case cases[] = {
        {"question then two", {kQuestion, kA, kC}, {"if Q", six + "A", "C"}},
        {"block of two", {kBegin, kA, kC, kEnd}, {six + "A", six + "C"}},
        {"question with a block", {kQuestion, kBegin, kA, kC, kEnd, kA}, {"if Q", six + "A", six + "C", "A"}},
        {"else and repeat", {kQuestion, kA, kElse, kC, kRepeat, kA, kC}, {"if Q", six + "A", "else", six + "C",
                                                                         "repeat", six + "A", "C"}},
        {"nested question in a block", {kBegin, kQuestion, kA, kEnd}, {six + "if Q", six + six + "A"}},
        {"an end too many", {kEnd, kEnd, kA}, {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eventLines(c.actions), c.lines);
    }
}

TEST_F(ObjectInfo, OwnEventsComeByTypeThenNumber)
{
    const std::int32_t other = object("target");
    const std::int32_t id = object("obj");
    // Filled out of order on purpose: draw, collision, create, alarm 3, alarm 1. The report must
    // sort them by type, and the two alarms by number.
    fill(id, common::EV_DRAW, 0, {kC});
    fill(id, common::EV_COLLISION, other, {kA});
    fill(id, common::EV_CREATE, 0, {kA});
    fill(id, common::EV_ALARM, 3, {kB});
    fill(id, common::EV_ALARM, 1, {kA});
    OBJECT_DATA(id)->GETEVENTDIRECT(common::EV_STEP, 0);  // empty: left out
    fill(id, common::EV_KEYBOARD, 6000, {kA});           // past the numbers the report goes through
    CObjectInfo info;
    info.SHOWINFORMATION(id);
    // The property lines come first, then for each event a blank line, its heading and its
    // actions.
    std::vector<std::string> expected = kNewObject;
    for (const auto& [type, number, line] :
         {std::tuple{common::EV_CREATE, 0, "A"}, std::tuple{common::EV_ALARM, 1, "A"},
          std::tuple{common::EV_ALARM, 3, "B#b"}, std::tuple{common::EV_COLLISION, other, "A"},
          std::tuple{common::EV_DRAW, 0, "C"}}) {
        expected.push_back("");
        expected.push_back(common::GET_EVENT_NAME(type, number, OBJECT_NAME) + ":");
        // The hint with a line break stays one entry in the list; it is split later, when the text
        // is made.
        expected.push_back(line == std::string("B#b") ? "B\rb" : line);
    }
    EXPECT_EQ(info.LINES, expected);
    // The headings above come from the same naming function as the report, so this literal pins
    // down the wording, including the collision target's name.
    EXPECT_NE(std::find(info.LINES.begin(), info.LINES.end(), "Collision Event with object target:"), info.LINES.end());
}

TEST_F(ObjectInfo, AllObjectsAreSeparatedAndNoObjectsGiveAnEmptyReport)
{
    CObjectInfo info;
    // A single object is requested first, to show that the following request for all replaces the
    // stored index.
    info.SHOWINFORMATION(object("first"));
    info.SHOWALLINFORMATION();
    EXPECT_EQ(info.THEINDEX, -1);
    EXPECT_EQ(info.CAPTION(), "Information about all Objects");
    // The deleted object must leave no block behind, so two blocks are expected from three created
    // objects.
    OBJECT_DELETE(object("gone"));
    object("second");
    info.SHOWALLINFORMATION();
    std::vector<std::string> expected;
    for (int i = 0; i < 2; ++i) {
        expected.insert(expected.end(), kNewObject.begin(), kNewObject.end());
        // The separator and the blank line follow every object, the last one included: 8 + 2 lines
        // each, 20 in total.
        expected.push_back(std::string(54, '_'));
        expected.push_back("");
    }
    EXPECT_EQ(info.LINES, expected);

    RESOURCELISTS_INIT();
    // With the lists emptied, repeating the request must clear the old lines and keep the caption
    // for all objects.
    info.REFRESH();
    EXPECT_TRUE(info.LINES.empty());
    EXPECT_EQ(info.CAPTION(), "Information about all Objects");
}

TEST_F(ObjectInfo, RefreshRepeatsTheRequestWithTheGameAsItIsNow)
{
    const std::int32_t sprite = SPRITE_ADD();
    SPRITE_SETNAME(sprite, "old");
    const std::int32_t id = object("obj");
    OBJECT_DATA(id)->O_SPRITEINDEX = sprite;
    CObjectInfo info;
    info.SHOWINFORMATION(id);
    // Entry 0 is the blank line, so the sprite is entry 1.
    EXPECT_EQ(info.LINES[1], "Sprite: old");
    SPRITE_SETNAME(sprite, "new");
    OBJECT_SETNAME(id, "renamed");
    // The request is stored by index, not by name, so the renamed object is still found and the
    // caption follows its new name.
    info.REFRESH();
    EXPECT_EQ(info.LINES[1], "Sprite: new");
    EXPECT_EQ(info.CAPTION(), "Information about: renamed");
}

TEST_F(ObjectInfo, SavedTextSplitsHintLinesAndAFailedSaveSaysSo)
{
    testing_support::CScratchFolder folder;
    CObjectInfo info;
    info.LINES = {"", "A", "B\rb", "C\r\nc"};
    // A lone carriage return and a carriage return with line feed each become one line feed, so
    // "C\r\nc" gives two lines with no empty one between them.
    EXPECT_EQ(info.TEXT(), "\nA\nB\nb\nC\nc\n");
    ASSERT_TRUE(info.SAVE(folder / "info.txt"));
    EXPECT_EQ(testing_support::readFileText(folder / "info.txt"), info.TEXT());
    // A missing folder is not created: the save fails and its result carries the system's reason.
    EXPECT_EQ(info.SAVE(folder / "missing/info.txt").cause(), "No such file or directory");
}

}  // namespace
