// 3D models: the id table, recording, replay at an offset, and the text file.
#include "Graphics/Graphics_3D_Model.h"

#include <gtest/gtest.h>

#include <random>

#include "Graphics_Recorder.h"
#include "Support/Support_Limits.h"
#include "support/CommaLocale.h"
#include "support/ScratchFolder.h"

namespace quon {
namespace {

class Models : public ::testing::Test {
protected:
    void SetUp() override
    {
        GR_3D_INIT();
        GR_3DM_FREEALL();
        rec = &test::freshGraphics();
    }
    void TearDown() override
    {
        GR_3DM_FREEALL();
        GR_3D_INIT();
    }
    test::CRecordingDevice* rec = nullptr;
};

std::string_view view(const std::string& s) { return s; }

// The most empty commands a load adds for a count its file does not back.
constexpr std::int32_t kMostPadding = std::int32_t(common::MODEL_PADDING_MAX_BYTES / sizeof(REntry));

TEST_F(Models, IdsAreReusedLowestFirst)
{
    EXPECT_EQ(GR_3DM_CREATE(), 0);
    EXPECT_EQ(GR_3DM_CREATE(), 1);
    GR_3DM_DESTROY(0);
    EXPECT_EQ(GR_3DM_GET(0), nullptr);
    EXPECT_EQ(GR_3DM_CREATE(), 0);
    EXPECT_EQ(GR_3DM_CREATE(), 2);
    // Invalid ids are ignored, and the Boolean operations say no.
    for (std::int32_t bad : {-1, 3, 1000}) {
        GR_3DM_DESTROY(bad);
        GR_3DM_VERTEX(bad, 1, 2, 3);
        EXPECT_FALSE(GR_3DM_SAVETOFILE(bad, "never.d3d"));
        EXPECT_FALSE(GR_3DM_LOADFROMFILE(bad, "never.d3d"));
    }
}

TEST_F(Models, CommandsGrowTheArray32AtATime)
{
    C3D_Model m;
    const std::size_t lengths[] = {32, 32, 64};
    const int counts[] = {1, 32, 33};
    int added = 0;
    for (int i = 0; i < 3; ++i) {
        while (added < counts[i]) m.ADDENTRY(M_VERTEX, added++);
        EXPECT_EQ(m.I_NUMB, counts[i]);
        EXPECT_EQ(m.I_VAL.size(), lengths[i]);
    }
    m.CLEAR();
    EXPECT_EQ(m.I_NUMB, 0);
}

TEST_F(Models, SavedLinesUseFourDecimalsWithAPoint)
{
    // Ten significant digits in fixed point at most, then the exponent form.
    // A locale with a decimal comma must not change the file, nor how it reads back.
    testing_support::CCommaLocale comma;
    ASSERT_TRUE(comma.active) << testing_support::CCommaLocale::kName << " is missing; tools/test.sh makes it";
    const std::int32_t id = GR_3DM_CREATE();
    GR_3DM_VERTEX(id, 1, -2.5, 0);
    GR_3DM_CYLINDER(id, 0, 0, 0, 1, 1, 1, 1, 1, true, 12);
    GR_3DM_VERTEX(id, 1e20, 1234567.89, 123456.78906);
    const std::string text = GR_3DM_GET(id)->SAVETOTEXT();
    EXPECT_EQ(text,
              "100\n3\n"
              "2 1.0000 -2.5000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000\n"
              "11 0.0000 0.0000 0.0000 1.0000 1.0000 1.0000 1.0000 1.0000 1.0000 12.0000\n"
              "2 1e+20 1.23456789e+06 123456.7891 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000\n");
    const std::int32_t again = GR_3DM_CREATE();
    ASSERT_TRUE(GR_3DM_GET(again)->LOADFROMTEXT(text));
    EXPECT_EQ(GR_3DM_GET(again)->SAVETOTEXT(), text);
}

TEST_F(Models, FilesLoadOrFailAsTheirTextSays)
{
    struct Case {
        const char* name;
        std::string text;
        bool loaded;
        std::int32_t commands;
    };
    const Case cases[] = {
        {"one vertex", "100\n1\n2 1 -2.5 0 0 0 0 0 0 0 0\n", true, 1},
        {"exponents and blanks", "100 2\n0 4e0 0 0 0 0 0 0 0 0 0 extra words\n1 0 0 0 0 0 0 0 0 0 0", true, 2},
        {"wrong version", "101\n0\n", false, 0},
        {"version word", "hundred\n0\n", false, 0},
        {"empty", "", false, 0},
        {"negative count", "100\n-1\n", false, 0},
        {"count beyond the size", "100\n99999999999\n", false, 0},
        {"count as a real", "100\n1.5\n", false, 0},
        {"count beyond the padding budget", "100\n" + std::to_string(kMostPadding + 2) + "\n2 1 0 0 0 0 0 0 0 0 0\n",
         false, 0},
        {"count at the padding budget", "100\n" + std::to_string(kMostPadding + 1) + "\n2 1 0 0 0 0 0 0 0 0 0\n",
         false, kMostPadding + 1},
        {"five for three", "100\n5\n2 1 0 0 0 0 0 0 0 0 0\n2 2 0 0 0 0 0 0 0 0 0\n2 3 0 0 0 0 0 0 0 0 0\n", false, 5},
        {"four for three, in reach of the size",
         "100\n4\n2 1 0 0 0 0 0 0 0 0 0\n2 2 0 0 0 0 0 0 0 0 0\n2 3 0 0 0 0 0 0 0 0 0\n" + std::string(30, ' '), false, 4},
        {"a count that blanks back", "100\n1000\n" + std::string(30000, ' '), false, 1000},
        {"word for a number", "100\n2\n2 1 0 0 0 0 0 0 0 0 0\n2 x 0 0 0 0 0 0 0 0 0\n", false, 2},
        {"truncated line", "100\n1\n2 7 0 0", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C3D_Model m;
        m.ADDENTRY(M_VERTEX, 9);
        EXPECT_EQ(m.LOADFROMTEXT(c.text), c.loaded);
        EXPECT_EQ(m.I_NUMB, c.commands);
        // Nothing of what the model held before stays; a failed load keeps the commands read
        // whole, in order, and fills the rest of its count with empty ones.
        ASSERT_EQ(m.I_VAL.size(), std::size_t(c.commands));
        for (std::int32_t i = 0; i < c.commands && !c.loaded; ++i) {
            const REntry& e = m.I_VAL[std::size_t(i)];
            const bool read = c.text.find("\n" + std::to_string(M_VERTEX) + " " + std::to_string(i + 1) + " ") !=
                              std::string::npos;
            EXPECT_EQ(e.KIND, read ? M_VERTEX : 0) << i;
            EXPECT_EQ(e.ARG0, read ? i + 1 : 0) << i;
        }
        if (c.commands == 0) { EXPECT_EQ(m.SAVETOTEXT(), "100\n0\n"); }
    }
}

// A model file cut short keeps what it read: saved again, it writes its whole count back,
// and what it read, in place.
TEST_F(Models, ACutFileSavesItsCountAndWhatItRead)
{
    C3D_Model m;
    EXPECT_FALSE(m.LOADFROMTEXT("100\n5\n2 1 0 0 0 0 0 0 0 0 0\n2 2 0 0 0 0 0 0 0 0 0\n2 3 0 0 0 0 0 0 0 0 0\n"));
    const auto line = [](int kind, int first) {
        std::string text = std::to_string(kind) + " " + std::to_string(first) + ".0000";
        for (int a = 1; a < 10; ++a) text += " 0.0000";
        return text + "\n";
    };
    EXPECT_EQ(m.SAVETOTEXT(), "100\n5\n" + line(2, 1) + line(2, 2) + line(2, 3) + line(0, 0) + line(0, 0));
}

TEST_F(Models, SaveAndLoadRoundTripThroughAFile)
{
    testing_support::CScratchFolder folder;
    const std::int32_t id = GR_3DM_CREATE();
    GR_3DM_PRIMITIVE_BEGIN(id, 4);
    GR_3DM_VERTEX_N_TEXTURE_COLOR(id, 1.25, -2.5, 3, 0, 0, 1, 0.5, 0.75, 0xFF00FF, 0.5);
    GR_3DM_PRIMITIVE_END(id);
    GR_3DM_ELLIPSOID(id, 0, 0, 0, 10, 10, 10, 2, 2, 16);
    const std::string file = folder / "model.d3d";
    ASSERT_TRUE(GR_3DM_SAVETOFILE(id, file));
    const std::int32_t other = GR_3DM_CREATE();
    ASSERT_TRUE(GR_3DM_LOADFROMFILE(other, file));
    EXPECT_EQ(GR_3DM_GET(other)->SAVETOTEXT(), GR_3DM_GET(id)->SAVETOTEXT());
    EXPECT_FALSE(GR_3DM_LOADFROMFILE(other, folder / "missing.d3d"));
    EXPECT_EQ(GR_3DM_GET(other)->I_NUMB, 0);
    EXPECT_FALSE(GR_3DM_SAVETOFILE(id, folder / "no/such/folder.d3d"));
}

TEST_F(Models, DrawingAtAnOffsetMovesEveryVertexAndCorner)
{
    C3D_Model m;
    m.ADDENTRY(M_PRIMITIVE_BEGIN, 4);
    m.ADDENTRY(M_VERTEX, 1, 2, 3);
    m.ADDENTRY(M_VERTEX_COLOR, 0, 0, 0, 0xFF, 1);
    m.ADDENTRY(M_VERTEX_N_TEX, -1, -2, -3, 0, 0, 1, 0.5, 0.5);
    m.ADDENTRY(M_PRIMITIVE_END);
    m.ADDENTRY(M_SHAPE_BLOCK, 0, 0, 0, 1, 1, 1, 1, 1);
    m.ADDENTRY(99);
    m.DRAW(10, 20, 30, -1);
    ASSERT_EQ(rec->draws.size(), 7u);
    const auto& tri = rec->draws[0].lit;
    ASSERT_EQ(tri.size(), 3u);
    EXPECT_EQ(rec->draws[0].mode, gl::TRIANGLES);
    const float expected[3][3] = {{11, 22, 33}, {10, 20, 30}, {9, 18, 27}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tri[std::size_t(i)].x, expected[i][0]);
        EXPECT_EQ(tri[std::size_t(i)].y, expected[i][1]);
        EXPECT_EQ(tri[std::size_t(i)].z, expected[i][2]);
    }
    EXPECT_EQ(tri[1].rgba, 0xFF0000FFu);
    // The block's far corner moved too.
    EXPECT_EQ(rec->draws[2].lit[2].x, 11);
    EXPECT_EQ(rec->draws[2].lit[2].z, 31);
}

TEST_F(Models, FuzzedFilesNeverCrashOrGrowPastTheirSize)
{
    C3D_Model seed;
    seed.ADDENTRY(M_PRIMITIVE_BEGIN, 5);
    for (int i = 0; i < 6; ++i) seed.ADDENTRY(M_VERTEX_N_TEX_COLOR, i, -i, 0.5, 0, 0, 1, 0.25, 0.75, 0xFF00FF, 1);
    seed.ADDENTRY(M_SHAPE_CYLINDER, 0, 0, 0, 1, 1, 1, 1, 1, 1, 24);
    const std::string text = seed.SAVETOTEXT();
    std::mt19937 random(23);
    const char alphabet[] = "0123456789 .-+eE\n\r\tx\0";
    for (int round = 0; round < 2000; ++round) {
        std::string t = text;
        const int edits = 1 + round % 8;
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % (t.size() + 1);
            switch (random() % 4) {
            case 0: t.insert(at, 1, alphabet[random() % (sizeof alphabet - 1)]); break;
            case 1:
                if (at < t.size()) t.erase(at, 1 + random() % 20);
                break;
            case 2:
                if (at < t.size()) t[at] = alphabet[random() % (sizeof alphabet - 1)];
                break;
            default: t.resize(at); break;
            }
        }
        C3D_Model m;
        m.LOADFROMTEXT(view(t));
        ASSERT_LE(std::size_t(m.I_NUMB), t.size() + kMostPadding);
        ASSERT_EQ(m.I_VAL.size(), std::size_t(m.I_NUMB));
        m.DRAW(0, 0, 0, -1);
    }
    // A very long line and a NUL byte where a number belongs.
    C3D_Model m;
    EXPECT_TRUE(m.LOADFROMTEXT("100\n1\n2 1 2 3 4 5 6 7 8 9 10" + std::string(100000, ' ') + "tail\n"));
    EXPECT_FALSE(m.LOADFROMTEXT(std::string("100\n1\n2 1\0 2 3 4 5 6 7 8 9 10\n", 28)));
}

}  // namespace
}  // namespace quon
