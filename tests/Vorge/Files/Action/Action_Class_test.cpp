// Action_Class_test.cpp: actions: the definition copy with and without the library, the
// record with its damaged forms, and the renumbering of resource arguments after a merge.
#include "Action/Action_Class.h"

#include <gtest/gtest.h>

#include "Library/Library_Main.h"
#include "support/EditorImages.h"

using namespace vorge;
using testing_support::integersOf;

namespace {

// The one library the tests know: library 1 with action 2, which takes a sprite, a colour
// and an object. It stands in the library table for one test.
class CWithLibrary : public testing::Test {
protected:
    void SetUp() override
    {
        LIBRARY_CLEAR();
        auto library = std::make_unique<CActionLibrary>();
        library->S_ID = 1;
        std::unique_ptr<CActionDefinition> d = CActionDefinition::CREATE(2);
        d->S_KIND = 0;
        d->S_RELATIVE = true;
        d->S_QUESTION = true;
        d->S_APPLYTO = true;
        d->S_EXETYPE = 1;
        d->S_FUNCTIONNAME = "action_move";
        d->S_ARGUMENTCOUNT = 3;
        d->S_ARG_KIND = {5, 13, 10, 0, 0, 0, 0, 0};
        d->S_ARG_DEFAULT = {"0", "other", "1", "a", "b", "c", "d", "e"};
        library->S_ACTIONS.push_back(std::move(d));
        THELIBS[0] = std::move(library);
        LIBCOUNT = 1;
    }
    void TearDown() override { LIBRARY_CLEAR(); }
};

// An action record with N argument kinds and M values.
common::CStream recordOf(std::int32_t version, std::int32_t kinds, std::int32_t values)
{
    common::CStream s;
    for (const std::int32_t v : {version, 1, 2, 7}) s.WRITEINTEGER(v);
    for (const bool b : {false, false, false}) s.WRITEBOOLEAN(b);
    s.WRITEINTEGER(2);
    s.WRITESTRING("stored_function");
    s.WRITESTRING("stored code");
    s.WRITEINTEGER(1);
    s.WRITEINTEGER(kinds);
    for (std::int32_t i = 0; i < kinds; ++i) s.WRITEINTEGER(100 + i);
    s.WRITEINTEGER(-2);
    s.WRITEBOOLEAN(true);
    s.WRITEINTEGER(values);
    for (std::int32_t i = 0; i < values; ++i) s.WRITESTRING("v" + std::to_string(i));
    s.WRITEBOOLEAN(true);
    s.setPosition(0);
    return s;
}

}  // namespace

TEST_F(CWithLibrary, ANewActionTakesTheDefinitionAndItsDefaults)
{
    const CAction a(1, 2);
    EXPECT_EQ(a.ACT_FUNCTIONNAME, "action_move");
    EXPECT_TRUE(a.ACT_ISQUESTION);
    EXPECT_EQ(a.ACT_ARGUMENTCOUNT, 3);
    EXPECT_EQ(a.GETVALUE(0), "0");
    EXPECT_EQ(a.GETVALUE(1), "other");
    EXPECT_EQ(a.GETVALUE(2), "1");
    EXPECT_EQ(a.GETVALUE(7), "e");
    EXPECT_EQ(a.GETVALUE(8), "");
    EXPECT_EQ(a.ACT_WHO, -1);
}

TEST_F(CWithLibrary, ALoadedDefinitionOverridesTheStoredCopyAndKeepsTheValues)
{
    common::CStream in = recordOf(440, 8, 8);
    CAction a;
    ASSERT_TRUE(a.LOADFROMSTREAM(in));
    EXPECT_EQ(a.ACT_KIND, 0);
    EXPECT_EQ(a.ACT_EXETYPE, 1);
    EXPECT_EQ(a.ACT_FUNCTIONNAME, "action_move");
    EXPECT_EQ(a.ACT_CODESTRING, "");
    EXPECT_EQ(a.ACT_ARGUMENTCOUNT, 3);
    EXPECT_EQ(a.ACT_ARGTYPE[0], 5);
    EXPECT_EQ(a.ACT_WHO, -2);
    EXPECT_EQ(a.GETVALUE(0), "v0");
    EXPECT_EQ(a.GETVALUE(7), "v7");
    EXPECT_TRUE(a.ACT_ISNOT);
}

TEST(Action, AMissingLibraryKeepsTheCopyAndWritesItBack)
{
    common::CStream in = recordOf(440, 8, 8);
    CAction a;
    ASSERT_TRUE(a.LOADFROMSTREAM(in));
    EXPECT_EQ(a.ACT_KIND, 7);
    EXPECT_EQ(a.ACT_FUNCTIONNAME, "stored_function");
    EXPECT_EQ(a.ACT_CODESTRING, "stored code");
    EXPECT_EQ(a.ACT_ARGTYPE[7], 107);
    common::CStream out;
    ASSERT_TRUE(a.SAVETOSTREAM(out));
    EXPECT_EQ(out.bytes(), in.bytes());
    a.CLEAR();
    EXPECT_EQ(a.GETVALUE(3), "0");
    EXPECT_EQ(a.ACT_KIND, 7);
}

TEST(Action, EntryCountsOutsideTheRecordAreDroppedOrRefused)
{
    struct Case {
        std::int32_t version, kinds, values;
        bool ok;
    };
    const Case cases[] = {{440, 8, 8, true}, {440, 3, 2, true}, {440, 11, 12, true}, {441, 8, 8, false},
                          {400, 8, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.kinds << " " << c.values);
        common::CStream in = recordOf(c.version, c.kinds, c.values);
        CAction a;
        EXPECT_EQ(a.LOADFROMSTREAM(in), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(in.remaining(), 0);
        EXPECT_EQ(a.GETVALUE(1), c.values > 1 ? "v1" : "0");
        EXPECT_TRUE(a.ACT_ISNOT);
    }
    for (const std::int32_t negative : {-1, -100}) {
        common::CStream in = recordOf(440, negative, 0);
        CAction a;
        EXPECT_FALSE(a.LOADFROMSTREAM(in));
        EXPECT_TRUE(in.failed());
    }
}

TEST(Action, AdjustMovesResourceArgumentsByTheirKind)
{
    CAction a;
    a.ACT_ARGUMENTCOUNT = 6;
    a.ACT_ARGTYPE = {5, 5, 5, 13, 10, 0, 5, 0};
    for (int i = 0; i < 8; ++i) a.SETVALUE(i, std::vector<std::string>{"2", "-1", "", "255", "0", "3", "4", "x"}[i]);
    a.ACT_WHO = 1;
    // The merged game: three sprites and four objects of its own, then those of the merged file.
    RMergeOffsets o;
    o.SPRITEINC = 3;
    o.OBJECTINC = 4;
    o.SPRITECOUNT = 6;
    o.OBJECTCOUNT = 6;
    a.ADJUST(o);
    EXPECT_EQ(a.GETVALUE(0), "5");
    EXPECT_EQ(a.GETVALUE(1), "-1");
    EXPECT_EQ(a.GETVALUE(2), "");
    EXPECT_EQ(a.GETVALUE(3), "255");
    EXPECT_EQ(a.GETVALUE(4), "4");
    EXPECT_EQ(a.GETVALUE(5), "3");
    // Past the argument count nothing moves.
    EXPECT_EQ(a.GETVALUE(6), "4");
    EXPECT_EQ(a.ACT_WHO, 5);
    for (const std::int32_t who : {-1, -2}) {
        a.ACT_WHO = who;
        a.ADJUST(o);
        EXPECT_EQ(a.ACT_WHO, who);
    }
    // What the merged file does not have, up to the largest index, names none of the game:
    // no object for an object (not self), and -1 for the rest.
    CAction dangling;
    dangling.ACT_ARGUMENTCOUNT = 3;
    dangling.ACT_ARGTYPE = {5, 5, 10, 0, 0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) dangling.SETVALUE(i, std::vector<std::string>{"3", "2147483647", "2147483647"}[i]);
    dangling.ACT_WHO = 2147483647;
    dangling.ADJUST(o);
    EXPECT_EQ(dangling.GETVALUE(0), "-1");
    EXPECT_EQ(dangling.GETVALUE(1), "-1");
    EXPECT_EQ(dangling.GETVALUE(2), "-100");
    EXPECT_EQ(dangling.ACT_WHO, -100);
}

TEST(Action, TheRecordIsWrittenWithEightEntries)
{
    CAction a;
    common::CStream out;
    a.SAVETOSTREAM(out);
    const std::vector<std::int32_t> v = integersOf(out);
    ASSERT_GE(v.size(), 12u);
    EXPECT_EQ(v[0], 440);
    EXPECT_EQ(v[11], 8);
    EXPECT_EQ(out.size(), 4 * 12 + 8 * 4 + 4 * 3 + 8 * 5 + 4);
}
