// The game data file's frame: every shape the programs write reads back as written, the
// layout stays the one existing games have, and damaged frames are refused.
#include "Game/Game_Frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "Support/Support_Bitmap.h"
#include "Support/Support_FileWrite.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"

using common::CStream;
using common::RGameFrame;
using Bytes = std::vector<std::uint8_t>;

namespace {

common::CBitmap picture(int w, int h, std::uint32_t rgb)
{
    common::CBitmap image(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setArgb(x, y, 0xFF000000u | rgb);
    return image;
}

Bytes packedBlockOf(const std::string& text)
{
    CStream source{Bytes(text.begin(), text.end())};
    CStream block;
    block.WRITESTREAMC(source);
    return block.bytes();
}

std::vector<std::int32_t> counting(int n, std::int32_t from)
{
    std::vector<std::int32_t> values(static_cast<std::size_t>(n));
    for (std::int32_t& v : values) v = from++;
    return values;
}

Bytes rest(CStream& body)
{
    Bytes bytes(static_cast<std::size_t>(body.remaining()));
    EXPECT_EQ(body.read(bytes.data(), std::int64_t(bytes.size())), std::int64_t(bytes.size()));
    return bytes;
}

// What follows the reserved value: the sections, then the trailing filler.
Bytes sectionsAndTrailing(const Bytes& sections, const std::vector<std::int32_t>& trailing)
{
    CStream s{sections};
    s.setPosition(s.size());
    for (std::int32_t v : trailing) s.WRITEINTEGER(v);
    return s.bytes();
}

struct RShape {
    const char* name;
    RGameFrame frame;
    Bytes sections;
};

// The frames the programs write: the editor's test runs and stand-alone games (the filler
// at the sizes it draws, the packed file it ships), and the test writer's games.
std::vector<RShape> shapesWritten()
{
    std::vector<RShape> shapes;
    RGameFrame run;
    run.head.packedName = "D3DX8.dll";
    run.body = {.seed = 4321, .before = {5, 6}, .after = {7}, .reserved = 0, .trailing = {8, 9}};
    shapes.push_back({"a new game's test run", run, {1, 2, 3, 4}});

    RGameFrame debug = run;
    debug.head.debug = true;
    debug.head.options.backImage = picture(3, 2, 0x102030);
    debug.head.options.frontImage = picture(1, 1, 0xFFFFFF);
    debug.head.options.loadImage = picture(2, 2, 0x00FF00);
    debug.head.options.constants = {{"MAXLIVES", "3"}, {"title", "'x'"}};
    debug.body = {.seed = 999999, .before = counting(3122, 0), .after = counting(3230, 7), .reserved = -1,
                  .trailing = counting(3000, 999000)};
    shapes.push_back({"a debug run with the largest filler, pictures and constants", debug, Bytes(300, 0xA5)});

    RGameFrame bare;
    bare.head.options.showProgress = false;
    bare.body = {.seed = 1234};
    shapes.push_back({"no filler, no bar, nothing trailing, no sections", bare, {}});

    RGameFrame packed = bare;
    packed.head.packedName = "";
    packed.head.packedBlock = packedBlockOf("a file packed along");
    packed.body = {.seed = -55555, .before = {1}, .after = {}, .reserved = 0x44332211};
    shapes.push_back({"a packed file with bytes and a negative seed", packed, {9}});
    return shapes;
}

Bytes written(const RShape& shape)
{
    CStream out;
    common::writeGameFrame(out, shape.frame, CStream{shape.sections});
    return out.bytes();
}

}  // namespace

TEST(GameFrame, EveryShapeWrittenReadsBack)
{
    for (const RShape& shape : shapesWritten()) {
        SCOPED_TRACE(shape.name);
        CStream in{written(shape)};
        RGameFrame read;
        std::unique_ptr<CStream> body;
        ASSERT_TRUE(common::readGameFrame(in, read, body));
        // Nobody reads the trailing filler: it is what is left after the sections.
        RGameFrame expected = shape.frame;
        expected.body.trailing.clear();
        EXPECT_EQ(read, expected);
        EXPECT_EQ(in.remaining(), 0);
        EXPECT_EQ(rest(*body), sectionsAndTrailing(shape.sections, shape.frame.body.trailing));

        // A player keeps none of the unused parts, and finds the sections at the same place.
        CStream again{written(shape)};
        ASSERT_TRUE(common::readGameFrame(again, read, body, common::TFrameUnused::Skip));
        expected.head.packedBlock.clear();
        expected.body.before.clear();
        expected.body.after.clear();
        EXPECT_EQ(read, expected);
        EXPECT_EQ(rest(*body), sectionsAndTrailing(shape.sections, shape.frame.body.trailing));
    }
}

// A game file written as it is made, a piece at a time, is the one written whole, for every
// shape and for sections larger than a piece and than the block's stored pieces; sections
// that fail leave no file.
TEST(GameFrame, EveryShapeWrittenAsItIsMadeIsTheFileWrittenWhole)
{
    std::vector<RShape> shapes = shapesWritten();
    RShape large = shapes[0];
    large.name = "sections of many stored pieces";
    std::mt19937 rng(3);
    large.sections.resize(200003);
    for (auto& b : large.sections) b = static_cast<std::uint8_t>(rng());
    shapes.push_back(large);
    testing_support::CScratchFolder folder;
    const std::string path = folder / "game.v70";
    for (const RShape& shape : shapes) {
        // The sections as records of up to 5,000 bytes, with a spill point after each.
        const auto sections = [&shape](CStream& out) {
            for (std::size_t at = 0; at < shape.sections.size(); at += 5000) {
                const std::size_t n = std::min<std::size_t>(5000, shape.sections.size() - at);
                out.write(shape.sections.data() + at, static_cast<std::int64_t>(n));
                out.spill();
            }
            return true;
        };
        for (std::int64_t piece : {1, 4096, 1 << 20}) {
            SCOPED_TRACE(std::string(shape.name) + ", pieces of " + std::to_string(piece));
            common::CFileReplace out(path);
            ASSERT_TRUE(common::writeGameFile(out, shape.frame, sections, piece));
            ASSERT_TRUE(out.commit());
            const Bytes whole = written(shape);
            EXPECT_EQ(testing_support::readFileText(path), std::string(whole.begin(), whole.end()));
        }
    }
    std::filesystem::remove(path);
    {
        common::CFileReplace out(path);
        EXPECT_FALSE(common::writeGameFile(out, shapes[0].frame, [](CStream&) { return false; }, 1));
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// The layout existing games have: magic, version and debug flag, the settings right after,
// the packed file, then the body as one stored block, scrambled from one byte into the
// reserved value on.
TEST(GameFrame, TheLayoutIsTheOneGamesHave)
{
    RGameFrame frame;
    frame.head.debug = true;
    frame.head.packedName = "D3DX8.dll";
    frame.body = {.seed = 99, .before = {1, 2}, .after = {3}, .reserved = 7, .trailing = {5}};
    CStream out;
    common::writeGameFrame(out, frame, CStream{Bytes{0x44, 0x33, 0x22, 0x11}});

    CStream expected;
    for (std::int32_t v : {1234321, 700, 1}) expected.WRITEINTEGER(v);
    common::writeGameRecord(expected, frame.head.options);
    expected.WRITESTRING("D3DX8.dll");
    expected.WRITEINTEGER(0);
    const std::int64_t bodyAt = expected.position();
    ASSERT_EQ(Bytes(out.data(), out.data() + bodyAt), expected.bytes());

    out.setPosition(bodyAt);
    std::unique_ptr<CStream> body = out.READSTREAMC();
    ASSERT_TRUE(body);
    EXPECT_EQ(out.remaining(), 0);
    ASSERT_EQ(body->size(), 4 * 9);
    CStream plain{body->bytes()};
    plain.DECRYPT2(99, 4 * 6 + 1, 0);
    plain.setPosition(0);
    std::vector<std::int32_t> values;
    for (int i = 0; i < 9; ++i) values.push_back(plain.READINTEGER());
    EXPECT_EQ(values, (std::vector<std::int32_t>{2, 1, 1, 2, 99, 3, 7, 0x11223344, 5}));
    // The reserved value's first byte is stored plain.
    EXPECT_EQ(Bytes(body->data(), body->data() + 25), Bytes(plain.data(), plain.data() + 25));
    EXPECT_NE(body->bytes(), plain.bytes());
}

TEST(GameFrame, ACutFrameIsDamagedWhereverItIsCut)
{
    for (const RShape& shape : shapesWritten()) {
        SCOPED_TRACE(shape.name);
        const Bytes whole = written(shape);
        // Cutting the head cuts a field; cutting the body block leaves it short of its length.
        for (std::size_t size = 0; size < whole.size(); ++size) {
            CStream in{Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(size))};
            RGameFrame read;
            std::unique_ptr<CStream> body;
            EXPECT_FALSE(common::readGameFrame(in, read, body)) << "cut to " << size << " of " << whole.size();
            EXPECT_FALSE(body);
        }
    }
}

TEST(GameFrame, TheHeadSaysWhyItIsRefused)
{
    using common::TGameHeadRead;
    const auto head = [](const std::function<void(CStream&)>& write) {
        CStream s;
        write(s);
        s.setPosition(0);
        common::RGameHead read;
        return common::readGameHead(s, read);
    };
    const auto options = [](std::int32_t version) {
        CStream record;
        common::writeGameRecord(record, {});
        Bytes bytes = record.bytes();
        CStream patched{bytes};
        patched.WRITEINTEGER(version);
        return patched.bytes();
    };
    const struct {
        const char* name;
        std::function<void(CStream&)> write;
        TGameHeadRead result;
    } cases[] = {
        {"a whole head", [](CStream& s) { common::writeGameHead(s, {}); }, TGameHeadRead::Read},
        {"nothing", [](CStream&) {}, TGameHeadRead::Damaged},
        {"another magic", [](CStream& s) { s.WRITEINTEGER(1234320); s.WRITEINTEGER(700); },
         TGameHeadRead::NotAGame},
        {"another magic, cut before the version", [](CStream& s) { s.WRITEINTEGER(7); }, TGameHeadRead::NotAGame},
        {"the magic alone", [](CStream& s) { s.WRITEINTEGER(1234321); }, TGameHeadRead::Damaged},
        {"another version", [](CStream& s) { s.WRITEINTEGER(1234321); s.WRITEINTEGER(701); },
         TGameHeadRead::OtherVersion},
        {"no settings", [](CStream& s) { s.WRITEINTEGER(1234321); s.WRITEINTEGER(700); s.WRITEBOOLEAN(false); },
         TGameHeadRead::Damaged},
        {"settings of another version",
         [&options](CStream& s) {
             for (std::int32_t v : {1234321, 700, 0}) s.WRITEINTEGER(v);
             const Bytes record = options(701);
             s.write(record.data(), std::int64_t(record.size()));
         },
         TGameHeadRead::OtherOptions},
        {"settings whose constants run past the end",
         [](CStream& s) {
             for (std::int32_t v : {1234321, 700, 0}) s.WRITEINTEGER(v);
             CStream record;
             common::writeGameRecord(record, {});
             Bytes bytes = record.bytes();
             bytes.resize(bytes.size() - 4);
             s.write(bytes.data(), std::int64_t(bytes.size()));
             s.WRITEINTEGER(1000);
         },
         TGameHeadRead::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(head(c.write), c.result);
    }
}

// Counts and lengths past the end of what holds them, each in an otherwise whole frame.
TEST(GameFrame, LengthsPastTheEndAreDamage)
{
    const auto bodyOf = [](const std::function<void(CStream&)>& write) {
        CStream body;
        write(body);
        CStream out;
        common::writeGameHead(out, {});
        body.setPosition(0);
        out.WRITESTREAMC(body, common::PACK_STORED);
        return out.bytes();
    };
    // The packed file's block, or the body's, of a given length before a few bytes.
    const auto headWith = [](bool packed, std::int32_t length) {
        CStream out;
        common::writeGameHead(out, packed ? common::RGameHead{.packedBlock = {}} : common::RGameHead{});
        out.WRITEINTEGER(length);
        out.write("abcde", 5);
        return out.bytes();
    };
    const struct {
        const char* name;
        Bytes file;
        bool reads;
    } cases[] = {
        {"filler before the seed past the end", bodyOf([](CStream& b) { for (int v : {100, 0, 1, 2}) b.WRITEINTEGER(v); }),
         false},
        {"filler after the seed past the end",
         bodyOf([](CStream& b) { for (int v : {0, 4, 9, 1, 2, 0}) b.WRITEINTEGER(v); }), false},
        {"a filler count of the largest integer",
         bodyOf([](CStream& b) { for (int v : {0x7fffffff, 0, 9, 0}) b.WRITEINTEGER(v); }), false},
        {"no reserved value", bodyOf([](CStream& b) { for (int v : {0, 0, 9}) b.WRITEINTEGER(v); }), false},
        {"negative filler counts are none", bodyOf([](CStream& b) { for (int v : {-1, -7, 9, 0}) b.WRITEINTEGER(v); }),
         true},
        {"a packed file longer than the file", headWith(true, 6), false},
        {"a packed file of negative length", headWith(true, -1), false},
        {"a body block longer than the file", headWith(false, 6), false},
        {"a body block that does not inflate", headWith(false, 5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStream in{c.file};
        RGameFrame read;
        std::unique_ptr<CStream> body;
        EXPECT_EQ(common::readGameFrame(in, read, body), c.reads);
    }
}
