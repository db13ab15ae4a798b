// Tests of CStream: byte layouts, blocks, image blocks, hex text, scrambler, damaged input.
#include "Support/Support_Stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>

#include "Support/Support_Bitmap.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

using common::CStream;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes bytesOf(const CStream& s) { return s.bytes(); }

CStream streamOf(Bytes b) { return CStream(std::move(b)); }

}  // namespace

TEST(CStream, ValueLayouts)
{
    struct Case {
        const char* name;
        std::function<void(CStream&)> write;
        Bytes expected;
    };
    const Case cases[] = {
        {"int 1", [](CStream& s) { s.WRITEINTEGER(1); }, {1, 0, 0, 0}},
        {"int -2", [](CStream& s) { s.WRITEINTEGER(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"int 0x12345678", [](CStream& s) { s.WRITEINTEGER(0x12345678); }, {0x78, 0x56, 0x34, 0x12}},
        {"real 1.0", [](CStream& s) { s.WRITEREAL(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"real -2.5", [](CStream& s) { s.WRITEREAL(-2.5); }, {0, 0, 0, 0, 0, 0, 0x04, 0xC0}},
        {"empty string", [](CStream& s) { s.WRITESTRING(""); }, {0, 0, 0, 0}},
        {"string", [](CStream& s) { s.WRITESTRING("ab\xE9"); }, {3, 0, 0, 0, 'a', 'b', 0xE9}},
        {"true", [](CStream& s) { s.WRITEBOOLEAN(true); }, {1, 0, 0, 0}},
        {"false", [](CStream& s) { s.WRITEBOOLEAN(false); }, {0, 0, 0, 0}},
        {"raw block",
         [](CStream& s) {
             CStream src = streamOf({9, 8, 7});
             src.setPosition(2);
             s.WRITESTREAM(src);
             EXPECT_EQ(src.position(), 2);
         },
         {3, 0, 0, 0, 9, 8, 7}},
        {"sequence", [](CStream& s) { s.WRITEINTEGER(7); s.WRITESTRING("x"); }, {7, 0, 0, 0, 1, 0, 0, 0, 'x'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStream s;
        c.write(s);
        EXPECT_EQ(bytesOf(s), c.expected);
    }
}

TEST(CStream, ReadsWhatItWrites)
{
    CStream s;
    s.WRITEINTEGER(-123456);
    s.WRITEREAL(3.25);
    s.WRITESTRING("hello");
    s.WRITEBOOLEAN(true);
    s.WRITESTRING("");
    s.setPosition(0);
    EXPECT_EQ(s.READINTEGER(), -123456);
    EXPECT_EQ(s.READREAL(), 3.25);
    EXPECT_EQ(s.READSTRING(), "hello");
    EXPECT_TRUE(s.READBOOLEAN());
    EXPECT_EQ(s.READSTRING(), "");
    EXPECT_EQ(s.remaining(), 0);
}

TEST(CStream, BooleansReadTrueAboveZero)
{
    const std::pair<std::int32_t, bool> cases[] = {{0, false}, {1, true}, {2, true}, {7, true}, {-1, false}};
    for (auto [stored, expected] : cases) {
        CStream s;
        s.WRITEINTEGER(stored);
        s.setPosition(0);
        EXPECT_EQ(s.READBOOLEAN(), expected) << stored;
    }
}

TEST(CStream, NegativeStringLengthReadsEmpty)
{
    CStream s = streamOf({0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'});
    EXPECT_EQ(s.READSTRING(), "");
    EXPECT_EQ(s.position(), 4);
}

TEST(CStream, ShortReadsFailTheStream)
{
    const Bytes inputs[] = {{}, {1, 2, 3}, {5, 0, 0, 0, 'a', 'b'}};
    for (const Bytes& b : inputs) {
        SCOPED_TRACE(b.size());
        CStream a = streamOf(b), r = streamOf(b), s = streamOf(b);
        if (b.size() < 4) {
            EXPECT_EQ(a.READINTEGER(), 0);
            EXPECT_TRUE(a.failed());
            EXPECT_STREQ(a.failure(), "Stream read error");
        }
        EXPECT_EQ(r.READREAL(), 0);
        EXPECT_TRUE(r.failed());
        if (b.size() != 4) {
            EXPECT_EQ(s.READSTRING(), "");
            EXPECT_TRUE(s.failed());
        }
    }
}

TEST(CStream, AFailedStreamReadsNothingMore)
{
    CStream s = streamOf({1, 0, 0, 0, 2, 0, 0});
    EXPECT_EQ(s.READINTEGER(), 1);
    EXPECT_FALSE(s.failed());
    EXPECT_EQ(s.READINTEGER(), 0);
    EXPECT_TRUE(s.failed());
    // The bytes left stay unread: what follows a short read no longer lines up.
    s.setPosition(0);
    EXPECT_EQ(s.READINTEGER(), 0);
    EXPECT_EQ(s.readCount(1), 0);
    EXPECT_EQ(s.READSTREAMC()->size(), 0);
    EXPECT_EQ(s.READBITMAP(), nullptr);
    // A new content is a new start.
    s.copyFrom(streamOf({7, 0, 0, 0}));
    EXPECT_FALSE(s.failed());
    EXPECT_EQ(s.READINTEGER(), 7);
}

TEST(CStream, HugeStringCountDoesNotAllocate)
{
    CStream s = streamOf({0xFF, 0xFF, 0xFF, 0x7F, 'a'});
    EXPECT_EQ(s.READSTRING(), "");
    EXPECT_TRUE(s.failed());
}

TEST(CStream, RawBlockPastTheEndIsShortened)
{
    CStream s = streamOf({10, 0, 0, 0, 1, 2, 3});
    std::unique_ptr<CStream> block = s.READSTREAM();
    EXPECT_EQ(bytesOf(*block), (Bytes{1, 2, 3}));
    EXPECT_EQ(block->position(), 0);
    EXPECT_EQ(s.remaining(), 0);
}

TEST(CStream, NegativeBlockCountFails)
{
    CStream raw = streamOf({0xFF, 0xFF, 0xFF, 0xFF, 1});
    EXPECT_EQ(raw.READSTREAM()->size(), 0);
    EXPECT_TRUE(raw.failed());
    CStream packed = streamOf({0xFE, 0xFF, 0xFF, 0xFF, 1});
    EXPECT_EQ(packed.READSTREAMC()->size(), 0);
    EXPECT_TRUE(packed.failed());
}

TEST(CStream, CompressedBlockRoundTripsWithZlibFraming)
{
    Bytes payload;
    for (int i = 0; i < 5000; ++i) payload.push_back(static_cast<std::uint8_t>(i * 7 % 13));
    CStream source(payload);
    source.setPosition(1234);
    CStream s;
    s.WRITESTREAMC(source);
    EXPECT_EQ(source.position(), 1234);

    // The block is exactly zlib's own output at the default level.
    uLongf len = compressBound(payload.size());
    Bytes expected(len);
    ASSERT_EQ(compress2(expected.data(), &len, payload.data(), payload.size(), Z_DEFAULT_COMPRESSION), Z_OK);
    expected.resize(len);
    s.setPosition(0);
    EXPECT_EQ(s.READINTEGER(), static_cast<std::int32_t>(len));
    EXPECT_EQ(Bytes(s.bytes().begin() + 4, s.bytes().end()), expected);

    s.setPosition(0);
    std::unique_ptr<CStream> back = s.READSTREAMC();
    EXPECT_EQ(bytesOf(*back), payload);
    EXPECT_EQ(back->position(), 0);
}

// Every level writes a block the one reader takes back; the stored level keeps data that
// does not shrink at its own size, the fast one still shrinks pictures.
TEST(CStream, CompressedBlocksOfEveryLevelReadBack)
{
    Bytes noise(70000), picture(70000);
    std::mt19937 random(7);
    for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(random());
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i / 4096);
    struct Case { int level; const Bytes* data; std::size_t most; };
    const Case cases[] = {
        {common::PACK_DEFAULT, &picture, picture.size() / 4},
        {common::PACK_FAST, &picture, picture.size() / 2},
        {common::PACK_STORED, &noise, noise.size() + 64},
        {common::PACK_FAST, &noise, noise.size() + 64},
        {common::PACK_STORED, nullptr, 16},
    };
    const Bytes empty;
    for (const Case& c : cases) {
        const Bytes& data = c.data ? *c.data : empty;
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(data.size()));
        CStream source(data);
        CStream s;
        s.WRITESTREAMC(source, c.level);
        s.setPosition(0);
        const std::int32_t packed = s.READINTEGER();
        EXPECT_LE(static_cast<std::size_t>(packed), c.most);
        s.setPosition(0);
        EXPECT_EQ(bytesOf(*s.READSTREAMC()), data);
        EXPECT_EQ(s.position(), s.size());
    }
}

// A block is deflated straight into the stream: the bytes are those of its length and
// ZLIB_DEFLATE's, wherever it lands. Over the middle of a stream the bytes after it stay;
// a stream packed into itself packs what it held before.
TEST(CStream, BlocksWrittenInPlaceEqualZlibsOwn)
{
    Bytes picture(150000);
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i / 700);
    const Bytes tail(200000, 0xab);
    for (int level : {common::PACK_DEFAULT, common::PACK_FAST, common::PACK_STORED}) {
        SCOPED_TRACE(level);
        const Bytes packed = common::ZLIB_DEFLATE(picture.data(), picture.size(), level);
        Bytes expected = {9, 9};
        const std::uint32_t n = static_cast<std::uint32_t>(packed.size());
        for (int k = 0; k < 4; ++k) expected.push_back(static_cast<std::uint8_t>(n >> (8 * k)));
        expected.insert(expected.end(), packed.begin(), packed.end());

        CStream appended = streamOf({9, 9});
        appended.setPosition(2);
        appended.writePacked(picture.data(), static_cast<std::int64_t>(picture.size()), level);
        EXPECT_EQ(bytesOf(appended), expected);
        EXPECT_EQ(appended.position(), appended.size());

        Bytes filled(tail.size() + 2, 0xab);
        filled[0] = filled[1] = 9;
        CStream over = streamOf(filled);
        over.setPosition(2);
        CStream source(picture);
        over.WRITESTREAMC(source, level);
        Bytes overExpected = expected;
        overExpected.insert(overExpected.end(), tail.begin() + static_cast<std::ptrdiff_t>(expected.size() - 2), tail.end());
        EXPECT_EQ(bytesOf(over), overExpected);
        EXPECT_EQ(over.position(), static_cast<std::int64_t>(expected.size()));

        CStream self(picture);
        self.setPosition(0);
        self.WRITESTREAMC(self, level);
        self.setPosition(0);
        EXPECT_EQ(bytesOf(*self.READSTREAMC()), picture);
    }
}

// The fast level's blocks inflate back to their bytes at every size around the edges of
// zlib's table sizes, for pictures, noise and a single run, are the bytes zlib makes of the
// same runs with its full table, and never take more than the bound zlib gives for such
// data. A stream keeps its packer from block to
// block: blocks packed one after the other into one stream, into a copy of it, and
// alone by ZLIB_DEFLATE are the same bytes.
TEST(CStream, FastBlocksReadBackAndAreTheSameFromEveryPacker)
{
    std::mt19937 random(11);
    CStream together;
    CStream copied;
    std::vector<Bytes> alone;
    for (std::size_t n : {0, 1, 2, 62, 63, 64, 126, 127, 128, 1000, 4094, 4095, 4096, 4097, 8190, 8191, 8192, 16382,
                          16383, 16384, 70000, 300000}) {
        Bytes noise(n), picture(n), run(n, 7);
        for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(random());
        for (std::size_t i = 0; i < n; ++i) picture[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>((i / 64) ^ (random() & 3));
        for (const Bytes* data : {&noise, &picture, &run}) {
            SCOPED_TRACE(testing::Message() << n << " " << (data == &noise ? "noise" : data == &picture ? "picture" : "run"));
            const Bytes packed = common::ZLIB_DEFLATE(data->data(), n, common::PACK_FAST);
            EXPECT_LE(packed.size(), compressBound(static_cast<uLong>(n)));
            // The smaller table of a small block packs the bytes zlib's full table does.
            z_stream z{};
            ASSERT_EQ(deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE), Z_OK);
            Bytes full(deflateBound(&z, static_cast<uLong>(n)));
            z.next_in = const_cast<Bytef*>(data->data());
            z.avail_in = static_cast<uInt>(n);
            z.next_out = full.data();
            z.avail_out = static_cast<uInt>(full.size());
            ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
            full.resize(z.total_out);
            deflateEnd(&z);
            EXPECT_EQ(packed, full);
            const auto back = common::ZLIB_INFLATE(packed.data(), packed.size());
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(*back, *data);
            // zlib's own inflation takes the block as it stands.
            Bytes inflated(n + 1);
            uLongf inflatedSize = static_cast<uLongf>(inflated.size());
            ASSERT_EQ(uncompress(inflated.data(), &inflatedSize, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
            EXPECT_EQ(Bytes(inflated.begin(), inflated.begin() + static_cast<std::ptrdiff_t>(inflatedSize)), *data);

            alone.push_back(packed);
            together.writePacked(data->data(), static_cast<std::int64_t>(n), common::PACK_FAST);
            CStream copy = together;
            copy.setPosition(copy.size());
            copy.writePacked(data->data(), static_cast<std::int64_t>(n), common::PACK_FAST);
            copied = copy;
        }
    }
    Bytes expected;
    for (const Bytes& packed : alone) {
        const std::uint32_t n = static_cast<std::uint32_t>(packed.size());
        for (int k = 0; k < 4; ++k) expected.push_back(static_cast<std::uint8_t>(n >> (8 * k)));
        expected.insert(expected.end(), packed.begin(), packed.end());
    }
    EXPECT_EQ(bytesOf(together), expected);
    // The last copy holds every block and the last one twice.
    Bytes copiedExpected = expected;
    const Bytes& last = alone.back();
    copiedExpected.insert(copiedExpected.end(), expected.end() - static_cast<std::ptrdiff_t>(last.size() + 4),
                          expected.end());
    EXPECT_EQ(bytesOf(copied), copiedExpected);
}

// Bytes framed where they lie make the block zlib's stored level makes of them, at every
// size around the stored pieces' edges.
TEST(CStream, BlocksStoredInPlaceEqualZlibsStoredBlocks)
{
    std::mt19937 rng(11);
    for (std::size_t n : {0, 1, 65534, 65535, 65536, 131069, 131070, 131071, 200003}) {
        SCOPED_TRACE(n);
        Bytes bytes(n);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        CStream source(bytes);
        CStream expected = streamOf({9, 8, 7});
        expected.setPosition(3);
        expected.WRITESTREAMC(source, common::PACK_STORED);

        Bytes before = {9, 8, 7};
        before.insert(before.end(), bytes.begin(), bytes.end());
        CStream inPlace = streamOf(before);
        inPlace.storeBlockInPlace(3);
        ASSERT_EQ(bytesOf(inPlace), bytesOf(expected));
        EXPECT_EQ(inPlace.position(), inPlace.size());
        inPlace.setPosition(3);
        EXPECT_EQ(bytesOf(*inPlace.READSTREAMC()), bytes);
        // The same block made as its bytes arrive, in pieces of any size, after its length.
        for (std::size_t chunk : {std::size_t(1), std::size_t(4099), std::size_t(65535), n + 1}) {
            SCOPED_TRACE(chunk);
            common::CStoredBlockWriter writer;
            Bytes framed;
            for (std::size_t at = 0; at < n; at += chunk) writer.add(bytes.data() + at, std::min(chunk, n - at), framed);
            const std::int64_t length = writer.finish(framed);
            CStream made = streamOf({9, 8, 7});
            made.setPosition(3);
            made.WRITEINTEGER(static_cast<std::int32_t>(length));
            made.write(framed.data(), static_cast<std::int64_t>(framed.size()));
            EXPECT_EQ(bytesOf(made), bytesOf(expected));
        }
    }
}

// A stream read once lets go of what lies behind a forget() point: what follows reads as
// it was, reading behind fails the stream. A stream not read once forgets nothing.
TEST(CStream, AStreamReadOnceFailsOnlyWhereItWasToldToForget)
{
    Bytes bytes(9u << 20);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
    for (const bool once : {false, true}) {
        SCOPED_TRACE(once);
        CStream s = streamOf(bytes);
        if (once) s.readOnce();
        s.setPosition(5 << 20);
        s.forget();
        Bytes ahead(4096);
        ASSERT_EQ(s.read(ahead.data(), 4096), 4096);
        EXPECT_EQ(ahead, Bytes(bytes.begin() + (5 << 20), bytes.begin() + (5 << 20) + 4096));
        EXPECT_FALSE(s.failed());
        s.setPosition(0);
        Bytes behind(4);
        EXPECT_EQ(s.read(behind.data(), 4), once ? 0 : 4);
        EXPECT_EQ(s.failed(), once);
    }
}

// A stream written out as it is made hands its sink, at the spill points that find a piece
// in it, the bytes a stream held whole holds, and a scrambling sink scrambles them as the
// whole stream is scrambled. Positions count from the last spill.
TEST(CStream, AStreamWrittenOutAsItIsMadeHandsOverTheBytesOfOneHeldWhole)
{
    std::mt19937 rng(5);
    std::vector<Bytes> records;
    for (int i = 0; i < 60; ++i) records.emplace_back(rng() % 700);
    for (Bytes& record : records)
        for (auto& b : record) b = static_cast<std::uint8_t>(rng());
    CStream whole;
    for (const Bytes& record : records) {
        whole.write(record.data(), static_cast<std::int64_t>(record.size()));
        whole.spill();
    }
    EXPECT_EQ(whole.spilled(), 0);
    for (std::int64_t first : {0, 5, 9000}) {
        CStream scrambled = streamOf(bytesOf(whole));
        scrambled.ENCRYPT2(4321, first, 0);
        for (std::int64_t piece : {1, 333, 5000, 1 << 30}) {
            SCOPED_TRACE(std::to_string(first) + " " + std::to_string(piece));
            Bytes plain, out;
            std::int64_t spills = 0;
            CStream s;
            s.spillTo(
                [&](std::uint8_t* bytes, std::size_t n) {
                    ++spills;
                    plain.insert(plain.end(), bytes, bytes + n);
                },
                piece);
            CStream t;
            t.spillTo(common::SCRAMBLINGSINK(4321, first,
                                             [&](std::uint8_t* bytes, std::size_t n) { out.insert(out.end(), bytes, bytes + n); }),
                      piece);
            for (const Bytes& record : records) {
                for (CStream* stream : {&s, &t}) {
                    stream->write(record.data(), static_cast<std::int64_t>(record.size()));
                    stream->spill();
                }
                EXPECT_EQ(s.spilled(), static_cast<std::int64_t>(plain.size()));
                EXPECT_EQ(s.position(), s.size());
                EXPECT_LT(s.size(), piece);
            }
            s.spillAll();
            t.spillAll();
            EXPECT_EQ(s.size(), 0);
            EXPECT_EQ(s.spilled(), whole.size());
            EXPECT_EQ(plain, bytesOf(whole));
            EXPECT_EQ(out, bytesOf(scrambled));
            // A piece larger than the stream goes at its end alone.
            if (piece > whole.size()) EXPECT_EQ(spills, 1);
        }
    }
}

// Writing copies over the bytes there and appends the rest; a position past the end
// leaves zeros before what is written.
TEST(CStream, WritesOverAndPastTheEnd)
{
    CStream s = streamOf({1, 2, 3, 4});
    s.setPosition(2);
    const std::uint8_t more[] = {7, 8, 9};
    s.write(more, 3);
    EXPECT_EQ(bytesOf(s), (Bytes{1, 2, 7, 8, 9}));
    EXPECT_EQ(s.position(), 5);
    s.setPosition(1);
    s.write(more, 2);
    EXPECT_EQ(bytesOf(s), (Bytes{1, 7, 8, 8, 9}));
    s.setPosition(7);
    s.write(more, 1);
    EXPECT_EQ(bytesOf(s), (Bytes{1, 7, 8, 8, 9, 0, 0, 7}));
    EXPECT_EQ(s.position(), 8);
}

TEST(CStream, EmptyCompressedBlock)
{
    CStream s = streamOf({0, 0, 0, 0});
    std::unique_ptr<CStream> back = s.READSTREAMC();
    EXPECT_EQ(back->size(), 0);
    EXPECT_EQ(back->position(), 0);
}

TEST(CStream, DamagedCompressedBlocksFailTheStream)
{
    CStream good;
    CStream src = streamOf(Bytes(300, 'q'));
    good.WRITESTREAMC(src);
    Bytes truncated = good.bytes();
    truncated.resize(truncated.size() - 3);
    std::uint32_t shorter = static_cast<std::uint32_t>(truncated.size() - 4);
    std::memcpy(truncated.data(), &shorter, 4);
    Bytes garbage = {5, 0, 0, 0, 1, 2, 3, 4, 5};
    Bytes countTooLarge = good.bytes();
    countTooLarge[0] += 10;
    Bytes wrongSum = good.bytes();
    wrongSum.back() ^= 1;
    // A head asking for a preset dictionary, then an empty block and a sum.
    const Bytes dictionary = {12, 0, 0, 0, 0x78, 0xBB, 0, 0, 0, 1, 0x03, 0x00, 0, 0, 0, 1};
    const struct {
        const Bytes& bytes;
        const char* failure;
    } cases[] = {{truncated, "Decompression error"}, {garbage, "Decompression error"},
                 {countTooLarge, "Stream read error"}, {wrongSum, "Decompression error"},
                 {dictionary, "Decompression error"}};
    for (const auto& c : cases) {
        for (const bool opened : {false, true}) {
            SCOPED_TRACE(opened);
            CStream s(c.bytes);
            EXPECT_EQ((opened ? s.openStreamC() : s.READSTREAMC())->size(), 0);
            EXPECT_STREQ(s.failure(), c.failure);
        }
    }
}

namespace {

// Blocks of zero bytes, each compressed.
CStream packedZeros(const std::vector<std::int64_t>& sizes)
{
    CStream s;
    for (std::int64_t n : sizes) {
        CStream block(Bytes(static_cast<std::size_t>(n), 0));
        s.WRITESTREAMC(block);
    }
    s.setPosition(0);
    return s;
}

}  // namespace

TEST(CStream, CompressedBlocksStopAtTheirLimit)
{
    struct Case {
        const char* name;
        std::vector<std::int64_t> blocks;
        std::int64_t most;
        std::int64_t budget;  // -1: none
        int readable;         // blocks read before the one that fails
    };
    const Case cases[] = {
        {"at the limit", {1000}, 1000, -1, 1},
        {"one byte past it", {1001}, 1000, -1, 0},
        {"far past it", {std::int64_t(8) << 20}, 1000, -1, 0},
        {"nothing allowed", {1}, 0, -1, 0},
        {"budget spent by earlier blocks", {600, 600}, 1000, 1000, 1},
        {"budget exactly spent", {600, 400}, 1000, 1000, 2},
        {"budget below the limit", {700}, 1000, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStream s = packedZeros(c.blocks);
        if (c.budget >= 0) s.setInflateBudget(c.budget);
        int read = 0;
        for (std::int64_t n : c.blocks) {
            const std::int64_t size = s.READSTREAMC(c.most)->size();
            if (s.failed()) break;
            EXPECT_EQ(size, n);
            ++read;
        }
        EXPECT_EQ(read, c.readable);
    }
}

TEST(CStream, NestedBlocksDrawOnTheOuterBudget)
{
    // A plain block holding a compressed block holding a compressed block of 5000 bytes.
    CStream inner = packedZeros({5000});
    CStream middle;
    middle.WRITESTREAMC(inner);
    CStream outer;
    outer.WRITESTREAM(middle);
    for (std::int64_t budget : {std::int64_t(5000), std::int64_t(6000)}) {
        SCOPED_TRACE(budget);
        CStream s(outer.bytes());
        s.setInflateBudget(budget);
        std::unique_ptr<CStream> plain = s.READSTREAM();
        plain->setPosition(0);
        std::unique_ptr<CStream> packed = plain->READSTREAMC();
        packed->setPosition(0);
        const std::int64_t left = budget - packed->size();
        EXPECT_EQ(s.inflateBudget(), left);
        // What the middle block took leaves too little for the innermost at 5000.
        if (left < 5000) {
            packed->READSTREAMC();
            EXPECT_TRUE(packed->failed());
            // Only the stream read from fails.
            EXPECT_FALSE(s.failed());
        } else {
            EXPECT_EQ(packed->READSTREAMC()->size(), 5000);
            EXPECT_EQ(s.inflateBudget(), left - 5000);
        }
    }
    EXPECT_EQ(CStream().inflateBudget(), -1);
}

namespace {

// Values of every kind, with strings and blocks longer than an opened stream's window and
// filler a reader steps over; what follows the reserved integer is scrambled.
CStream bodyOfEveryKind(std::int32_t seed)
{
    CStream body;
    body.WRITEINTEGER(7);
    body.WRITEINTEGER(0);  // reserved
    body.WRITESTRING(std::string(3 << 20, 'w'));
    CStream packed(Bytes(std::size_t(3) << 20, 'p'));
    body.WRITESTREAMC(packed, common::PACK_STORED);
    CStream raw(Bytes(5, 'r'));
    body.WRITESTREAM(raw);
    body.WRITEREAL(2.5);
    body.write(Bytes(std::size_t(5) << 20, 0xEE).data(), std::int64_t(5) << 20);
    body.WRITESTRING("end");
    body.ENCRYPT2(seed, 5, 0);
    return body;
}

// Reads what bodyOfEveryKind wrote, as the game loader reads its body.
void readEveryKind(CStream& s, std::int32_t seed)
{
    EXPECT_EQ(s.READINTEGER(), 7);
    s.DECRYPT2(seed, s.position() + 1, 0);
    EXPECT_EQ(s.READINTEGER(), 0);
    EXPECT_EQ(s.READSTRING(), std::string(3 << 20, 'w'));
    EXPECT_EQ(s.READSTREAMC()->bytes(), Bytes(std::size_t(3) << 20, 'p'));
    EXPECT_EQ(s.READSTREAM()->bytes(), Bytes(5, 'r'));
    EXPECT_EQ(s.READREAL(), 2.5);
    s.setPosition(s.position() + (std::int64_t(5) << 20));
    EXPECT_EQ(s.READSTRING(), "end");
    EXPECT_EQ(s.remaining(), 0);
}

}  // namespace

// A block opened as a stream reads as the same block inflated into memory, and draws the
// same on the budget, while it holds only a window of its bytes.
TEST(CStream, OpenedBlocksReadAsInMemory)
{
    CStream body = bodyOfEveryKind(4321);
    CStream file;
    file.WRITESTREAMC(body, common::PACK_FAST);
    file.WRITEINTEGER(99);
    for (const bool opened : {false, true}) {
        SCOPED_TRACE(opened);
        CStream s(file.bytes());
        s.setInflateBudget(std::int64_t(64) << 20);
        std::unique_ptr<CStream> block = opened ? s.openStreamC() : s.READSTREAMC();
        EXPECT_EQ(s.READINTEGER(), 99);
        EXPECT_EQ(block->size(), body.size());
        readEveryKind(*block, 4321);
        EXPECT_EQ(s.inflateBudget(), (std::int64_t(64) << 20) - body.size() - (std::int64_t(3) << 20));
        EXPECT_FALSE(block->failed());
        block->READINTEGER();
        EXPECT_STREQ(block->failure(), "Stream read error");
    }
    // Opened, the block goes forward only: a step back behind its window is a read error.
    CStream s(file.bytes());
    std::unique_ptr<CStream> block = s.openStreamC();
    block->setPosition(std::int64_t(4) << 20);
    block->READINTEGER();
    block->setPosition(0);
    EXPECT_FALSE(block->failed());
    EXPECT_EQ(block->READINTEGER(), 0);
    EXPECT_STREQ(block->failure(), "Stream read error");
    // Its size was counted when it opened: skipping to its last integer leaves nothing.
    CStream again(file.bytes());
    block = again.openStreamC();
    block->setPosition(body.size() - 4);
    block->READINTEGER();
    EXPECT_FALSE(block->failed());
    EXPECT_EQ(block->remaining(), 0);
    // One past its limit, or damaged, it does not open.
    CStream tooLarge(file.bytes());
    EXPECT_EQ(tooLarge.openStreamC(body.size() - 1)->size(), 0);
    EXPECT_STREQ(tooLarge.failure(), "Decompression error");
    Bytes cut = file.bytes();
    cut.resize(cut.size() / 2);
    CStream damaged(cut);
    EXPECT_EQ(damaged.openStreamC()->size(), 0);
    EXPECT_TRUE(damaged.failed());
}

namespace {

// LENGTH bytes of a pattern that does not repeat within a stored block.
Bytes patterned(std::size_t length)
{
    Bytes out(length);
    for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    return out;
}

// A block as the stream writes it: its length, then the zlib bytes.
Bytes framed(const Bytes& zlib)
{
    CStream s;
    s.WRITEINTEGER(static_cast<std::int32_t>(zlib.size()));
    s.write(zlib.data(), static_cast<std::int64_t>(zlib.size()));
    s.WRITEINTEGER(77);
    return s.bytes();
}

}  // namespace

// Stored data, as a game body is written, is counted from its blocks' lengths and read
// into a buffer of its size without being inflated to count it first: whatever its bytes,
// a block gives what zlib's inflation gives, fails where it fails and draws the same on
// the budget, in memory and opened.
TEST(CStream, StoredBlocksReadAsTheirInflationGivesThem)
{
    struct Case {
        const char* name;
        std::size_t length;
        std::function<void(Bytes&)> damage;
        int level = common::PACK_STORED;
    };
    const auto none = [](Bytes&) {};
    const Case cases[] = {
        {"one byte", 1, none},
        {"one whole stored block", 65535, none},
        {"two blocks", 65536, none},
        {"many blocks", std::size_t(3) << 20, none},
        {"sum wrong", 200000, [](Bytes& z) { z.back() ^= 1; }},
        {"length's complement wrong", 200000, [](Bytes& z) { z[5] ^= 1; }},
        {"a block's bytes cut", 200000, [](Bytes& z) { z.resize(z.size() - 9); }},
        {"sum cut", 200000, [](Bytes& z) { z.resize(z.size() - 2); }},
        {"unused bits of a block's first byte set", 200000, [](Bytes& z) { z[2] |= 0xF8; }},
        {"bytes past the end of the data", 200000, [](Bytes& z) { z.insert(z.end(), {1, 2, 3, 4, 5, 6, 7}); }},
        {"compressed", 200000, none, common::PACK_DEFAULT},
        {"preset dictionary asked for", 200000, [](Bytes& z) { z[1] = 0xBB; }},
    };
    for (const Case& c : cases) {
        const Bytes data = patterned(c.length);
        Bytes zlib = common::ZLIB_DEFLATE(data.data(), data.size(), c.level);
        c.damage(zlib);
        for (const std::int64_t most : {std::int64_t(c.length), std::int64_t(c.length) - 1}) {
            SCOPED_TRACE(std::string(c.name) + ", at most " + std::to_string(most));
            const std::optional<Bytes> inflated = common::ZLIB_INFLATE(zlib.data(), zlib.size(), most);
            for (const bool opened : {false, true}) {
                SCOPED_TRACE(opened ? "opened" : "in memory");
                CStream s(framed(zlib));
                s.setInflateBudget(std::int64_t(8) << 20);
                std::unique_ptr<CStream> block = opened ? s.openStreamC(most) : s.READSTREAMC(most);
                EXPECT_EQ(s.failed(), !inflated);
                if (!inflated) {
                    EXPECT_STREQ(s.failure(), "Decompression error");
                    EXPECT_EQ(block->size(), 0);
                    continue;
                }
                EXPECT_EQ(s.READINTEGER(), 77);
                EXPECT_EQ(s.inflateBudget(), (std::int64_t(8) << 20) - std::int64_t(inflated->size()));
                ASSERT_EQ(block->size(), std::int64_t(inflated->size()));
                Bytes back(inflated->size());
                EXPECT_EQ(block->read(back.data(), block->size()), block->size());
                EXPECT_TRUE(back == *inflated);
                EXPECT_FALSE(block->failed());
            }
        }
    }
}

// A block read into memory is held in a buffer of its size, whether that size is known
// beforehand (stored data, or the size the record implies) or only once it is inflated.
TEST(CStream, ReadBlocksHoldNoMoreThanTheirBytes)
{
    const Bytes data = patterned((std::size_t(3) << 19) + 12345);
    const std::int64_t size = std::int64_t(data.size());
    struct Case {
        const char* name;
        int level;
        std::int64_t most;
    };
    const Case cases[] = {
        {"compressed, size unknown", common::PACK_DEFAULT, common::INFLATE_BLOCK_MAX_BYTES},
        {"compressed, size implied", common::PACK_FAST, size},
        {"stored", common::PACK_STORED, common::INFLATE_BLOCK_MAX_BYTES},
    };
    for (const Case& c : cases) {
        for (const bool nested : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (nested ? ", inside an opened block" : ""));
            CStream inner;
            inner.writePacked(data.data(), size, c.level);
            CStream file;
            file.WRITESTREAMC(inner);
            file.setPosition(0);
            std::unique_ptr<CStream> outer = file.openStreamC();
            CStream& from = nested ? *outer : inner;
            from.setPosition(0);
            const std::unique_ptr<CStream> block = from.READSTREAMC(c.most);
            EXPECT_FALSE(from.failed());
            EXPECT_TRUE(block->bytes() == data);
            EXPECT_EQ(block->bytes().capacity(), data.size());
        }
    }
}

// A block inflated into a file: the same bytes, the same limits, and the block read past
// even when the file cannot be written.
TEST(CStream, BlocksInflateIntoFiles)
{
    testing_support::CScratchFolder folder;
    const Bytes bytes(std::size_t(3) << 20, 'f');
    CStream packed;
    CStream source(bytes);
    for (int i = 0; i < 3; ++i) packed.WRITESTREAMC(source);
    packed.WRITEINTEGER(5);
    packed.setPosition(0);
    const std::string file = folder / "block.bin";
    ASSERT_TRUE(packed.readStreamCToFile(file));
    CStream written;
    ASSERT_TRUE(written.loadFromFile(file));
    EXPECT_EQ(written.bytes(), bytes);
    EXPECT_FALSE(packed.readStreamCToFile(folder / "no/such/folder/block.bin"));
    EXPECT_FALSE(packed.failed());
    EXPECT_FALSE(packed.readStreamCToFile(file, bytes.size() - 1));
    EXPECT_STREQ(packed.failure(), "Decompression error");
    CStream again(packed.bytes());
    again.readStreamCToFile("");
    again.readStreamCToFile("");
    again.readStreamCToFile("");
    EXPECT_EQ(again.READINTEGER(), 5);
    EXPECT_FALSE(again.failed());
}

// Files read whole: a file of known size in one piece, one whose size is not known ahead
// (the system's own files say 0) to its end, and an empty one as no bytes.
TEST(CStream, FilesReadWhole)
{
    testing_support::CScratchFolder folder;
    Bytes bytes(std::size_t(3) << 20);
    std::mt19937 random(7);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    const std::string file = folder / "whole.bin";
    ASSERT_TRUE(CStream(bytes).saveToFile(file));
    CStream read(Bytes{1, 2, 3});
    read.setPosition(2);
    read.READINTEGER();
    ASSERT_TRUE(read.failed());
    ASSERT_TRUE(read.loadFromFile(file));
    EXPECT_EQ(read.bytes(), bytes);
    EXPECT_EQ(read.position(), 0);
    EXPECT_FALSE(read.failed());

    std::ifstream direct("/proc/self/cmdline", std::ios::binary);
    const Bytes cmdline{std::istreambuf_iterator<char>(direct), {}};
    ASSERT_FALSE(cmdline.empty());
    ASSERT_TRUE(read.loadFromFile("/proc/self/cmdline"));
    EXPECT_EQ(read.bytes(), cmdline);

    const std::string empty = folder / "empty.bin";
    ASSERT_TRUE(CStream().saveToFile(empty));
    ASSERT_TRUE(read.loadFromFile(empty));
    EXPECT_EQ(read.size(), 0);
    EXPECT_FALSE(read.loadFromFile(folder / "missing.bin"));
    // A folder opens as a file but refuses to be read.
    EXPECT_FALSE(read.loadFromFile(folder.path()));
    EXPECT_EQ(read.size(), 0);
}

TEST(CStream, HexText)
{
    CStream s = streamOf({0x00, 0xAB, 0x10});
    s.setPosition(2);
    EXPECT_EQ(s.CONVERTTOSTRING(), "00AB10");
    EXPECT_EQ(s.position(), 2);
    EXPECT_EQ(CStream().CONVERTTOSTRING(), "");

    CStream t;
    t.CONVERTFROMSTRING("00ab1");
    EXPECT_EQ(bytesOf(t), (Bytes{0x00, 0xAB}));
    EXPECT_EQ(t.position(), 0);

    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    CStream u;
    u.CONVERTFROMSTRING(CStream(all).CONVERTTOSTRING());
    EXPECT_EQ(bytesOf(u), all);
}

TEST(CStream, BadHexKeepsBytesBeforeIt)
{
    CStream s;
    EXPECT_THROW(s.CONVERTFROMSTRING("0102zz03"), common::EConvertError);
    EXPECT_EQ(bytesOf(s), (Bytes{1, 2}));
}

TEST(CStream, ScramblerMatchesFixedTables)
{
    const Bytes plain = {0, 1, 2, 3, 0x41, 0xFF, 0x80, 0x7F};
    struct Case {
        std::int32_t key;
        Bytes enc, enc2;
    };
    const Case cases[] = {
        {713294, {0x00, 0x01, 0x03, 0x02, 0x40, 0xFF, 0x81, 0x7E}, {0x00, 0x03, 0x05, 0x07, 0x45, 0x05, 0x87, 0x87}},
        {0, {0x00, 0x32, 0x34, 0x31, 0x72, 0x3D, 0x12, 0xB1}, {0x00, 0x34, 0x35, 0x37, 0x76, 0x35, 0xB7, 0xB7}},
        {-1, {0x00, 0x01, 0x02, 0x04, 0x42, 0xFF, 0x7F, 0x80}, {0x00, 0x02, 0x03, 0x05, 0x46, 0x03, 0x85, 0x85}},
        {12345, {0x00, 0x29, 0x2A, 0x2B, 0x6A, 0x23, 0xA8, 0xA7}, {0x00, 0x2A, 0x2C, 0x2E, 0x6E, 0x2C, 0xAE, 0xAE}},
        {-64507, {0x00, 0x32, 0x33, 0x35, 0x72, 0x3E, 0xB2, 0xB0}, {0x00, 0x33, 0x31, 0x37, 0x21, 0x31, 0x10, 0x10}},
        {-2000000000, {0x00, 0x01, 0x03, 0x02, 0x41, 0xFE, 0x81, 0x7E}, {0x00, 0x03, 0x04, 0x07, 0x44, 0x04, 0x87, 0x87}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CStream a(plain), b(plain);
        a.ENCRYPT(c.key, 0, 0);
        b.ENCRYPT2(c.key, 0, 0);
        EXPECT_EQ(bytesOf(a), c.enc);
        EXPECT_EQ(bytesOf(b), c.enc2);
        a.DECRYPT(c.key, 0, 0);
        b.DECRYPT2(c.key, 0, 0);
        EXPECT_EQ(bytesOf(a), plain);
        EXPECT_EQ(bytesOf(b), plain);
    }
}

TEST(CStream, ScramblerTablesArePermutationsFixingZero)
{
    for (std::int32_t key : {0, 1, -1, 250, 251, -251, 713294, INT32_MAX, INT32_MIN, -64507, -64508}) {
        common::RScrambleMaps m;
        common::SETKEY(key, m);
        EXPECT_EQ(m.MAP1[0], 0);
        for (int i = 0; i < 256; ++i) EXPECT_EQ(m.MAP2[m.MAP1[i]], i) << key;
    }
}

TEST(CStream, ScramblerRangesRoundTrip)
{
    std::mt19937 rng(7);
    Bytes original(1000);
    for (auto& b : original) b = static_cast<std::uint8_t>(rng());
    struct Range {
        std::int64_t first, count;
    };
    for (std::int32_t key : {5, -77, 713294, INT32_MIN}) {
        for (Range r : {Range{0, 0}, Range{5, 0}, Range{10, 20}, Range{999, 1}, Range{0, -3}, Range{990, 50}}) {
            SCOPED_TRACE(testing::Message() << key << " " << r.first << " " << r.count);
            CStream s(original), t(original), byTables(original);
            s.ENCRYPT(key, r.first, r.count);
            t.ENCRYPT2(key, r.first, r.count);
            // The key's tables made beforehand scramble the same.
            common::RScrambleMaps maps;
            common::SETKEY(key, maps);
            byTables.ENCRYPT(maps, r.first, r.count);
            EXPECT_EQ(bytesOf(byTables), bytesOf(s));
            const std::int64_t end = r.count <= 0 ? 1000 : std::min<std::int64_t>(1000, r.first + r.count);
            for (std::int64_t i = 0; i < 1000; ++i) {
                if (i < r.first || i >= end) {
                    ASSERT_EQ(s.bytes()[i], original[i]);
                    ASSERT_EQ(t.bytes()[i], original[i]);
                }
            }
            s.DECRYPT(key, r.first, r.count);
            t.DECRYPT2(key, r.first, r.count);
            EXPECT_EQ(bytesOf(s), original);
            EXPECT_EQ(bytesOf(t), original);
        }
    }
}

// Scrambled inside a larger stream, counted from where it begins, a text gets the bytes
// it gets in a stream of its own.
TEST(CStream, ScramblingCountedFromAnOriginMatchesAStreamOfItsOwn)
{
    std::mt19937 rng(3);
    Bytes text(700);
    for (auto& b : text) b = static_cast<std::uint8_t>(rng());
    for (std::int64_t origin : {0, 1, 255, 256, 300}) {
        SCOPED_TRACE(origin);
        CStream alone(text);
        alone.ENCRYPT2(713294, 9, 0);
        Bytes inside(static_cast<std::size_t>(origin), 0x5a);
        inside.insert(inside.end(), text.begin(), text.end());
        CStream larger(inside);
        larger.ENCRYPT2(713294, origin + 9, 0, origin);
        EXPECT_EQ(Bytes(larger.bytes().begin() + origin, larger.bytes().end()), bytesOf(alone));
        EXPECT_EQ(Bytes(larger.bytes().begin(), larger.bytes().begin() + origin), Bytes(static_cast<std::size_t>(origin), 0x5a));
    }
}

TEST(CStream, ImageBlocksKeepPixelsAndAlpha)
{
    for (int bpp : {24, 32}) {
        common::CBitmap bmp(5, 3, bpp);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) bmp.setArgb(x, y, 0x10203040u * (x + 1) + 0x00010101u * y);
        CStream s;
        s.WRITEBITMAP(&bmp);
        s.WRITEBITMAP(nullptr);
        s.setPosition(0);
        std::unique_ptr<common::CBitmap> back = s.READBITMAP();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width(), 5);
        EXPECT_EQ(back->height(), 3);
        EXPECT_EQ(back->bitsPerPixel(), bpp);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(back->argbAt(x, y), bmp.argbAt(x, y));
        EXPECT_EQ(s.READBITMAP(), nullptr);
        EXPECT_EQ(s.remaining(), 0);
    }
}

TEST(CStream, BadImageBytesGiveNoneAndALogEntry)
{
    testing_support::LogCapture log;
    CStream notAnImage = streamOf({'n', 'o', 'p', 'e'});
    CStream s;
    s.WRITEBOOLEAN(true);
    s.WRITESTREAMC(notAnImage);
    s.setPosition(0);
    EXPECT_EQ(s.READBITMAP(), nullptr);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].kind, common::TLogKind::Error);
    EXPECT_EQ(log.entries()[0].message.rfind("Failed to LoadFromStream :", 0), 0u);
    EXPECT_EQ(log.entries()[0].location, "CStream.ReadBitmap");
}

// Random and mutated bytes through every reader: no crash, no throw.
TEST(CStreamFuzz, ReadersSurviveDamagedBytes)
{
    CStream seed;
    seed.WRITEINTEGER(3);
    seed.WRITESTRING("abc");
    CStream inner = streamOf(Bytes(64, 'z'));
    seed.WRITESTREAMC(inner);
    common::CBitmap bmp(4, 4, 32);
    seed.WRITEBITMAP(&bmp);
    seed.WRITESTREAM(inner);
    testing_support::LogCapture quiet;
    std::mt19937 rng(1234);
    for (int round = 0; round < 3000; ++round) {
        Bytes b = seed.bytes();
        const int edits = 1 + static_cast<int>(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            if (rng() % 5 == 0 && !b.empty()) b.resize(rng() % b.size());
            else if (!b.empty()) b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
        }
        CStream s(b);
        s.READINTEGER();
        s.READSTRING();
        s.READSTREAMC();
        s.READBITMAP();
        s.READSTREAM();
        s.READREAL();
        // The same bytes in a block opened as a stream, with the file readers' own steps.
        CStream body(b);
        CStream outer;
        outer.WRITESTREAMC(body);
        outer.setPosition(0);
        std::unique_ptr<CStream> opened = outer.openStreamC();
        opened->READINTEGER();
        opened->DECRYPT2(7, 2, 0);
        opened->READSTRING();
        opened->readStreamCToFile("");
        opened->READBITMAP();
        opened->setPosition(opened->position() + opened->READINTEGER());
        opened->READSTREAM();
        opened->READREAL();
    }
}
