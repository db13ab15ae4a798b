// Support_Stream.cpp: CStream's typed values, blocks, image blocks, hex text and scrambler.
#include "Support/Support_Stream.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "SDL/SDL_Logger.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_FileWrite.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace common {

namespace {

// The most a stream may grow to: sizes are written as int32.
constexpr std::int64_t kMaxBlockBytes = INT32_MAX;
// Inflation's first chunk fits most blocks; larger ones go on in bigger chunks.
constexpr std::size_t kFirstChunkBytes = std::size_t(64) << 10;
constexpr std::size_t kChunkBytes = std::size_t(1) << 20;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// zlib's framing around the deflated data: a two-byte head (no preset dictionary, which
// zlib refuses here) and the Adler-32 sum of the output after it.
constexpr std::size_t kZlibHeadBytes = 2;

// zlib's inflation of one block, fed and drained a piece at a time. Data that does not
// inflate breaks it: it gives nothing more. Checked, it reads zlib's framing and compares
// the sum; unchecked, it takes the deflated data alone, for bytes whose framing and sum
// have been checked before.
class CInflation {
public:
    enum class TFraming { Checked, AlreadyChecked };
    explicit CInflation(TFraming framing = TFraming::Checked)
        : started((framing == TFraming::Checked ? inflateInit(&z) : inflateInit2(&z, -MAX_WBITS)) == Z_OK),
          broken(!started)
    {
    }
    ~CInflation()
    {
        if (started) inflateEnd(&z);
    }
    CInflation(const CInflation&) = delete;
    CInflation& operator=(const CInflation&) = delete;

    // The input is read where it is: it must stay until needsInput() says it is all taken.
    void feed(const std::uint8_t* in, std::size_t n)
    {
        z.next_in = const_cast<Bytef*>(in);
        z.avail_in = static_cast<uInt>(n);
    }
    bool needsInput() const { return !ended && !broken && z.avail_in == 0; }
    bool done() const { return ended; }
    bool isBroken() const { return broken; }
    // Inflates into OUT until ROOM bytes are written, the input runs out or the block
    // ends; returns the bytes written. Data that does not inflate breaks the inflation.
    std::size_t drain(std::uint8_t* out, std::size_t room)
    {
        if (broken) return 0;
        z.next_out = out;
        z.avail_out = static_cast<uInt>(std::min<std::size_t>(room, kChunkBytes));
        const uInt given = z.avail_out;
        while (!ended && z.avail_out > 0) {
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (rc == Z_STREAM_END)
                ended = true;
            else if (rc == Z_BUF_ERROR)
                break;  // no progress without more input
            else if (rc != Z_OK) {
                broken = true;
                break;
            }
        }
        return given - z.avail_out;
    }

private:
    z_stream z{};
    bool started;
    bool ended = false;
    bool broken;
};

// zlib's deflation at the stored or the default level.
void startDeflate(z_stream& z, int level)
{
    if (deflateInit(&z, level) != Z_OK) throw std::runtime_error("Compression error");
}

}  // namespace

// The fast level's deflation: zlib's fastest level with runs alone (pictures hold few long
// matches; runs find most of what the search would). A stream is started once for each
// table size and reset for every block: starting one costs about as much as packing a
// small picture, and a game build packs thousands of them.
class CFastDeflation {
public:
    CFastDeflation() = default;
    ~CFastDeflation()
    {
        for (RSlot& slot : slots)
            if (slot.started) deflateEnd(&slot.z);
    }
    CFastDeflation(const CFastDeflation&) = delete;
    CFastDeflation& operator=(const CFastDeflation&) = delete;

    // The stream for a block of N bytes, reset for it.
    z_stream& start(std::size_t n)
    {
        z_stream& z = stream(n);
        if (deflateReset(&z) != Z_OK) throw std::runtime_error("Compression error");
        return z;
    }

private:
    struct RSlot {
        z_stream z{};
        bool started = false;
    };
    // The memory level sizes the match table, which runs never read but every reset clears,
    // and the symbol buffer, whose filling ends a block. Runs over N bytes make at most N
    // symbols: any level whose buffer holds more packs them into the same bytes, and on
    // small images the smallest such level clears least.
    z_stream& stream(std::size_t n)
    {
        int memLevel = 8;
        while (memLevel > 1 && (std::size_t(1) << (memLevel - 1 + 6)) - 1 > n) --memLevel;
        RSlot& slot = slots[static_cast<std::size_t>(memLevel)];
        if (!slot.started) {
            if (deflateInit2(&slot.z, 1, Z_DEFLATED, 15, memLevel, Z_RLE) != Z_OK)
                throw std::runtime_error("Compression error");
            slot.started = true;
        }
        return slot.z;
    }
    std::array<RSlot, 9> slots;
};

namespace {

// The deflation of one block of N bytes at LEVEL: the fast level's stream kept in FAST
// (which that level needs), any other started for the block and ended with it.
class CBlockDeflation {
public:
    CBlockDeflation(int level, std::size_t n, CFastDeflation* fast)
        : z(level == PACK_FAST ? &fast->start(n) : &own)
    {
        if (z == &own) startDeflate(own, level);
    }
    ~CBlockDeflation()
    {
        if (z == &own) deflateEnd(&own);
    }
    CBlockDeflation(const CBlockDeflation&) = delete;
    CBlockDeflation& operator=(const CBlockDeflation&) = delete;
    z_stream& operator*() { return *z; }

private:
    z_stream own{};
    z_stream* z;
};

}  // namespace

namespace {

// Asks the system to back the whole large pages inside N bytes at P with large pages
// where it can. The first write to a fresh page costs far more than the write itself;
// with large pages that cost is paid once per 2 MiB rather than once per 4 KiB. The
// bytes and what they hold are the same either way.
void adviseLargePages(void* p, std::size_t n)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLarge = std::uintptr_t(2) << 20;
    const auto from = (reinterpret_cast<std::uintptr_t>(p) + kLarge - 1) & ~(kLarge - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(p) + n) & ~(kLarge - 1);
    // Advice only: where it is refused the pages stay as they were.
    if (to > from) static_cast<void>(madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE));
#else
    static_cast<void>(p), static_cast<void>(n);
#endif
}

using TChunkSink = std::function<void(const std::uint8_t*, std::size_t)>;

// Inflates one block whose compressed bytes MORE feeds to the inflation a piece at a time
// (false when it has none left), handing the output to SINK a chunk at a time. One byte
// past LIMIT is room enough to see that the data goes on: there it stops, giving -1, as
// on data that ends before its block does or does not inflate. Returns the bytes inflated.
std::int64_t inflatePieces(const std::function<bool(CInflation&)>& more, std::int64_t limit, const TChunkSink& sink)
{
    CInflation inflation;
    // Left uninitialised: only what the inflation wrote is handed on, and clearing the chunk
    // cost more than inflating a small picture.
    std::size_t room = kFirstChunkBytes;
    auto chunk = std::make_unique_for_overwrite<std::uint8_t[]>(room);
    std::int64_t total = 0;
    while (!inflation.done()) {
        if (inflation.isBroken()) return -1;
        const std::size_t got =
            inflation.drain(chunk.get(), static_cast<std::size_t>(std::min<std::int64_t>(room, limit + 1 - total)));
        total += static_cast<std::int64_t>(got);
        if (total > limit) return -1;
        if (got > 0) {
            sink(chunk.get(), got);
            // Most blocks fit the first chunk; larger ones go on in bigger chunks.
            if (got == room && room < kChunkBytes) {
                room = kChunkBytes;
                chunk = std::make_unique_for_overwrite<std::uint8_t[]>(room);
            }
        } else if (!inflation.done() && !(inflation.needsInput() && more(inflation))) {
            return -1;
        }
    }
    return total;
}

// Where a zlib block's deflated data is made of stored blocks only, as a game body is
// written, the bytes it inflates to are written in the blocks' lengths: their number, read
// from them without inflating, and with SUM their sum checked over them where they lie.
// None for any other kind of block, or for framing or a sum the inflation would refuse;
// the inflation then finds what it finds.
std::optional<std::int64_t> storedBytes(const std::uint8_t* in, std::size_t n, bool sum)
{
    // The head: deflate, a window zlib takes, no preset dictionary, its own check.
    if (n < kZlibHeadBytes || (in[0] & 0x0F) != Z_DEFLATED || (in[0] >> 4) > 7 || (in[1] & 0x20) != 0 ||
        (unsigned(in[0]) << 8 | in[1]) % 31 != 0)
        return std::nullopt;
    std::size_t i = kZlibHeadBytes;
    std::int64_t total = 0;
    uLong adler = adler32(0, nullptr, 0);
    for (bool last = false; !last;) {
        // Each block starts on a byte: three bits of kind, the rest of the byte unused,
        // then the length and its complement.
        if (n - i < 5 || (in[i] & 0x06) != 0) return std::nullopt;
        last = (in[i] & 1) != 0;
        const std::size_t length = std::size_t(in[i + 1]) | std::size_t(in[i + 2]) << 8;
        if ((length ^ 0xFFFF) != (std::size_t(in[i + 3]) | std::size_t(in[i + 4]) << 8)) return std::nullopt;
        i += 5;
        if (n - i < length) return std::nullopt;
        if (sum) adler = adler32(adler, in + i, static_cast<uInt>(length));
        total += static_cast<std::int64_t>(length);
        i += length;
    }
    if (n - i < 4) return std::nullopt;
    const uLong stated = uLong(in[i]) << 24 | uLong(in[i + 1]) << 16 | uLong(in[i + 2]) << 8 | in[i + 3];
    if (sum && stated != adler) return std::nullopt;
    return total;
}

// Deflate gives at most this many bytes for each byte it reads.
constexpr std::int64_t kMaxInflateRatio = 1032;

// The same over N compressed bytes in memory.
std::int64_t inflateAll(const std::uint8_t* in, std::size_t n, std::int64_t limit, const TChunkSink& sink)
{
    if (n > static_cast<std::size_t>(kMaxBlockBytes)) return -1;
    bool fed = false;
    const auto once = [&](CInflation& inflation) {
        if (fed) return false;
        inflation.feed(in, n);
        fed = true;
        return true;
    };
    return inflatePieces(once, std::clamp<std::int64_t>(limit, 0, kMaxBlockBytes), sink);
}

}  // namespace

// An opened stream's inflation, and the descrambling its bytes get as they arrive.
struct CStream::RPull {
    CInflation inflation{CInflation::TFraming::AlreadyChecked};
    bool descrambled = false;
    std::int64_t descrambleFrom = 0, descrambleTo = 0;
    RScrambleMaps maps;

    // Descrambles the bytes of WINDOW, which starts at stream offset BASE, from offset
    // FROM on, as far as the descrambled range goes.
    void descramble(std::vector<std::uint8_t>& window, std::int64_t base, std::int64_t from) const
    {
        const std::int64_t first = std::max(descrambleFrom, from);
        const std::int64_t last = std::min(descrambleTo, base + static_cast<std::int64_t>(window.size()));
        for (std::int64_t i = first; i < last; ++i) {
            std::uint8_t& b = window[static_cast<std::size_t>(i - base)];
            b = static_cast<std::uint8_t>(maps.MAP2[b] - (i & 255));
        }
    }
};

void CStream::reserve(std::int64_t n)
{
    buf.reserve(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
    adviseLargePages(buf.data(), buf.capacity());
}

void CStream::setSize(std::int64_t n)
{
    buf.resize(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
    pos = std::min(pos, size());
}

std::int64_t CStream::read(void* out, std::int64_t n)
{
    if (failed()) return 0;
    const std::int64_t k = std::clamp<std::int64_t>(n, 0, remaining());
    auto* to = static_cast<std::uint8_t*>(out);
    // An opened stream hands large reads over a window at a time.
    for (std::int64_t done = 0; done < k;) {
        const std::int64_t piece = pull ? std::min<std::int64_t>(k - done, kChunkBytes) : k - done;
        if (!need(piece)) return done;
        std::memcpy(to + done, buf.data() + at(), static_cast<std::size_t>(piece));
        pos += piece;
        done += piece;
    }
    return k;
}

void CStream::write(const void* in, std::int64_t n)
{
    if (n <= 0) return;
    const auto* from = static_cast<const std::uint8_t*>(in);
    // Bytes over the old ones are copied onto them; the rest is appended without being
    // zeroed first, which matters for the large blocks of a game build.
    const std::int64_t over = std::clamp<std::int64_t>(size() - pos, 0, n);
    if (over > 0) std::memcpy(buf.data() + pos, from, static_cast<std::size_t>(over));
    if (over < n) {
        if (pos > size()) buf.resize(static_cast<std::size_t>(pos));
        buf.insert(buf.end(), from + over, from + n);
    }
    pos += n;
}

bool CStream::loadFromFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    // A file of known size is read in one piece into a buffer of that size: a game file of
    // hundreds of megabytes read a character at a time into a growing buffer cost more than
    // inflating it. What a file has beyond the size it had (one that grows, or a pipe,
    // whose size is not known) is read on to its end.
    std::vector<std::uint8_t> bytes;
    // The file buffer throws where the system refuses a read (a folder opens, but cannot
    // be read): that is a file that cannot be loaded, not a reason to end the program.
    try {
        std::error_code ec;
        const std::uintmax_t known =
            std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
        if (!ec && known > 0 && known <= PTRDIFF_MAX) {
            // Large pages first, so that the zeroing touches them once per 2 MiB.
            bytes.reserve(static_cast<std::size_t>(known));
            adviseLargePages(bytes.data(), bytes.capacity());
            bytes.resize(static_cast<std::size_t>(known));
            f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(known));
            bytes.resize(static_cast<std::size_t>(f.gcount()));
        }
        if (f.bad()) return false;
        f.clear();
        bytes.insert(bytes.end(), std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return false;
    }
    if (f.bad()) return false;
    buf = std::move(bytes);
    pos = 0;
    forgotten = 0;
    why = nullptr;
    return true;
}

RFileWrite CStream::writeToFile(const std::string& path) const
{
    return FILE_REPLACE(path, std::string_view(reinterpret_cast<const char*>(buf.data()), buf.size()));
}

bool CStream::saveToFile(const std::string& path) const
{
    return static_cast<bool>(writeToFile(path));
}

bool CStream::need(std::int64_t n)
{
    if (n > remaining() || pos < forgotten) fail();
    if (failed()) return false;
    if (pull && (pos < base || pos + n > base + static_cast<std::int64_t>(buf.size()))) fill(pos + n);
    return !failed();
}

void CStream::fill(std::int64_t end)
{
    // Bytes that left the window are not read again.
    if (pos < base) {
        fail();
        return;
    }
    // What lies before the position has been read: it leaves the window, and bytes the
    // position skipped are inflated and dropped without the window growing.
    const std::int64_t have = base + static_cast<std::int64_t>(buf.size());
    if (pos >= have) {
        base = have;
        buf.clear();
        while (base < pos && !failed()) {
            pullBytes(std::min<std::int64_t>(pos - base, kChunkBytes));
            base += static_cast<std::int64_t>(buf.size());
            buf.clear();
        }
    } else {
        buf.erase(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(pos - base));
        base = pos;
    }
    if (failed()) return;
    const std::int64_t windowEnd = base + static_cast<std::int64_t>(buf.size());
    if (windowEnd < end) pullBytes(std::min(std::max<std::int64_t>(end - windowEnd, kChunkBytes), pulledSize - windowEnd));
}

void CStream::pullBytes(std::int64_t n)
{
    const std::size_t from = buf.size();
    buf.resize(from + static_cast<std::size_t>(n));
    for (std::size_t got = from; got < buf.size();) {
        const std::size_t k = pull->inflation.drain(buf.data() + got, buf.size() - got);
        // The bytes were counted when the stream was opened; they run out only if the
        // inflation does not behave as it did then.
        if (k == 0) {
            buf.resize(from);
            fail("Decompression error");
            return;
        }
        got += k;
    }
    if (pull->descrambled) pull->descramble(buf, base, base + static_cast<std::int64_t>(from));
}

std::int32_t CStream::readCount(std::int64_t minBytes)
{
    const std::int32_t count = READINTEGER();
    if (count < 0 || (minBytes > 0 && count > remaining() / minBytes)) fail();
    return failed() ? 0 : count;
}

std::int32_t CStream::READINTEGER()
{
    if (!need(4)) return 0;
    const std::uint8_t* p = buf.data() + at();
    pos += 4;
    const std::uint32_t u = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                            std::uint32_t(p[3]) << 24;
    return static_cast<std::int32_t>(u);
}

double CStream::READREAL()
{
    if (!need(8)) return 0;
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | buf[at() + static_cast<std::size_t>(i)];
    pos += 8;
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

std::string CStream::READSTRING()
{
    const std::int32_t n = READINTEGER();
    if (n <= 0) return {};
    if (n > remaining()) fail();
    if (failed()) return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    if (read(s.data(), n) != n) return {};
    return s;
}

bool CStream::READBOOLEAN() { return READINTEGER() > 0; }

std::unique_ptr<CStream> CStream::child() const
{
    auto out = std::make_unique<CStream>();
    out->budget = budget;
    return out;
}

void CStream::setInflateBudget(std::int64_t bytes)
{
    budget = std::make_shared<std::int64_t>(std::max<std::int64_t>(bytes, 0));
}

std::int64_t CStream::inflateBudget() const { return budget ? *budget : -1; }

std::unique_ptr<CStream> CStream::READSTREAM()
{
    const std::int32_t n = READINTEGER();
    if (n < 0) fail();
    std::unique_ptr<CStream> out = child();
    if (failed()) return out;
    // A count past the end gives the shorter block.
    out->buf.resize(static_cast<std::size_t>(std::min<std::int64_t>(n, remaining())));
    if (read(out->buf.data(), out->size()) != out->size()) out->buf.clear();
    return out;
}

std::int64_t CStream::blockLimit(std::int64_t most) const
{
    return std::clamp<std::int64_t>(budget ? std::min(most, *budget) : most, 0, kMaxBlockBytes);
}

std::int64_t CStream::inflateBlock(std::int64_t most, const TChunkSink& sink)
{
    const std::int32_t n = READINTEGER();
    if (n < 0 || n > remaining()) fail();
    if (failed()) return -1;
    if (n == 0) return 0;
    const std::int64_t limit = blockLimit(most);
    std::int64_t total = 0;
    if (!pull) {
        total = inflateAll(buf.data() + at(), static_cast<std::size_t>(n), limit, sink);
        pos += n;
    } else {
        // Fed from the window a piece at a time, each once the last is taken: a block as
        // large as the body itself never needs a window of its size.
        std::int64_t left = n;
        const auto nextPiece = [&](CInflation& inflation) {
            const std::int64_t piece = std::min<std::int64_t>(left, kChunkBytes);
            if (left == 0 || !need(piece)) return false;
            inflation.feed(buf.data() + at(), static_cast<std::size_t>(piece));
            pos += piece;
            left -= piece;
            return true;
        };
        total = inflatePieces(nextPiece, limit, sink);
        // Bytes the block's length holds past the data's end are stepped over.
        pos += left;
    }
    if (total < 0) {
        fail("Decompression error");
        return -1;
    }
    if (budget) *budget -= total;
    return total;
}

std::int64_t CStream::knownBlockBytes(std::int64_t most)
{
    // The length is read and the position put back: an opened stream keeps the bytes from
    // the position on in its window.
    const std::int64_t start = pos;
    const std::int64_t n = READINTEGER();
    std::int64_t known = -1;
    if (!failed() && n > 0 && n <= remaining()) {
        const std::int64_t limit = blockLimit(most);
        const std::optional<std::int64_t> stored =
            pull ? std::nullopt : storedBytes(buf.data() + at(), static_cast<std::size_t>(n), false);
        if (stored)
            known = *stored <= limit ? *stored : -1;
        else if (most < INFLATE_BLOCK_MAX_BYTES)
            // A size the record implies is what the block holds unless it is damaged; no
            // more than its bytes can inflate to is set aside for it.
            known = std::min(limit, n * kMaxInflateRatio);
    }
    pos = start;
    return known;
}

std::unique_ptr<CStream> CStream::READSTREAMC(std::int64_t most)
{
    std::unique_ptr<CStream> out = child();
    // The bytes go straight into a buffer of their size where it is known beforehand, and
    // are otherwise gathered as they come and joined once at the end, so that no buffer
    // is outgrown and copied on the way, nor kept larger than its bytes.
    const std::int64_t known = knownBlockBytes(most);
    std::vector<std::vector<std::uint8_t>> pieces;
    if (known >= 0) out->reserve(known);
    const std::int64_t total = inflateBlock(most, [&](const std::uint8_t* p, std::size_t n) {
        if (known >= 0)
            out->buf.insert(out->buf.end(), p, p + n);
        else
            pieces.emplace_back(p, p + n);
    });
    if (total < 0) {
        out->buf = {};
    } else if (pieces.size() == 1) {
        out->buf = std::move(pieces.front());
    } else if (!pieces.empty()) {
        out->reserve(total);
        for (std::vector<std::uint8_t>& piece : pieces) {
            out->buf.insert(out->buf.end(), piece.begin(), piece.end());
            piece = {};
        }
    }
    return out;
}

bool CStream::readStreamCToFile(const std::string& path, std::int64_t most)
{
    std::ofstream file;
    if (!path.empty()) file.open(path, std::ios::binary | std::ios::trunc);
    // A file that cannot be written does not stop the reading: the block is still checked.
    bool written = file.is_open();
    const std::int64_t total = inflateBlock(most, [&](const std::uint8_t* p, std::size_t n) {
        if (written) written = static_cast<bool>(file.write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n)));
    });
    if (file.is_open()) file.close();
    return total >= 0 && written && !file.fail();
}

std::int64_t CStream::countBlock(std::int64_t most)
{
    // Stored data, as a game body is written, is counted from its blocks' lengths and its
    // sum checked where it lies; anything else is inflated to count it.
    const std::int64_t start = pos;
    const std::int32_t n = READINTEGER();
    if (!failed() && !pull && n > 0 && n <= remaining()) {
        if (const std::optional<std::int64_t> stored = storedBytes(buf.data() + at(), static_cast<std::size_t>(n), true)) {
            pos += n;
            if (*stored > blockLimit(most)) {
                fail("Decompression error");
                return -1;
            }
            if (budget) *budget -= *stored;
            return *stored;
        }
    }
    pos = start;
    return inflateBlock(most, [](const std::uint8_t*, std::size_t) {});
}

std::unique_ptr<CStream> CStream::openStreamC(std::int64_t most)
{
    assert(!pull);
    std::unique_ptr<CStream> out = child();
    // The block is inflated once to count its bytes, keeping none, which checks its framing
    // and its sum too; then its deflated data is fed again, where it lies, to the inflation
    // the new stream reads from, which need not sum the same bytes a second time.
    const std::int64_t start = pos + 4;
    const std::int64_t counted = countBlock(most);
    if (counted < 0) return out;
    out->pulledSize = counted;
    if (pos == start) return out;
    const std::int64_t data = start + static_cast<std::int64_t>(kZlibHeadBytes);
    out->pull = std::make_shared<RPull>();
    out->pull->inflation.feed(buf.data() + data, static_cast<std::size_t>(pos - data));
    return out;
}

std::unique_ptr<CBitmap> CStream::READBITMAP()
{
    if (!READBOOLEAN()) return nullptr;
    std::unique_ptr<CStream> bytes = READSTREAMC();
    if (failed()) return nullptr;
    auto bitmap = std::make_unique<CBitmap>();
    std::string error;
    if (!bitmap->loadBMP(bytes->data(), bytes->bytes().size(), error)) {
        LOGERROR("Failed to LoadFromStream :" + error, "CStream.ReadBitmap");
        return nullptr;
    }
    return bitmap;
}

void CStream::WRITEINTEGER(std::int32_t v)
{
    const std::uint32_t u = static_cast<std::uint32_t>(v);
    const std::uint8_t b[4] = {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)};
    write(b, 4);
}

void CStream::WRITEREAL(double v)
{
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    std::uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = std::uint8_t(u >> (8 * i));
    write(b, 8);
}

void CStream::WRITESTRING(std::string_view s)
{
    WRITEINTEGER(static_cast<std::int32_t>(std::min<std::size_t>(s.size(), kMaxBlockBytes)));
    write(s.data(), static_cast<std::int64_t>(std::min<std::size_t>(s.size(), kMaxBlockBytes)));
}

void CStream::WRITEBOOLEAN(bool b) { WRITEINTEGER(b ? 1 : 0); }

void CStream::WRITESTREAM(CStream& source)
{
    // Copy first: the source may be this stream.
    const std::vector<std::uint8_t> bytes = source.buf;
    WRITEINTEGER(static_cast<std::int32_t>(bytes.size()));
    write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void CStream::WRITESTREAMC(CStream& source, int level)
{
    if (&source == this) {
        // The block is made from the bytes before they change.
        const std::vector<std::uint8_t> bytes = source.buf;
        writePacked(bytes.data(), static_cast<std::int64_t>(bytes.size()), level);
        return;
    }
    writePacked(source.buf.data(), static_cast<std::int64_t>(source.buf.size()), level);
}

void CStream::writePacked(const void* in, std::int64_t n, int level)
{
    const std::size_t count = static_cast<std::size_t>(std::max<std::int64_t>(n, 0));
    if (level == PACK_FAST && !fast.packer) fast.packer = std::make_shared<CFastDeflation>();
    CBlockDeflation deflation(level, count, fast.packer.get());
    z_stream& z = *deflation;
    const std::int64_t lengthAt = pos;
    const std::int64_t start = pos + 4;
    const std::int64_t oldSize = size();
    // zlib writes straight into the buffer, given room for the most it may need; what it
    // leaves unused is cut off again.
    const std::int64_t room = static_cast<std::int64_t>(deflateBound(&z, static_cast<uLong>(count)));
    if (start + room > oldSize) buf.resize(static_cast<std::size_t>(start + room));
    z.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(in));
    z.avail_in = static_cast<uInt>(count);
    z.next_out = buf.data() + start;
    z.avail_out = static_cast<uInt>(room);
    const int rc = deflate(&z, Z_FINISH);
    const std::int64_t packed = static_cast<std::int64_t>(z.total_out);
    if (rc != Z_STREAM_END) {
        buf.resize(static_cast<std::size_t>(oldSize));
        throw std::runtime_error("Compression error");
    }
    buf.resize(static_cast<std::size_t>(std::max(oldSize, start + packed)));
    pos = lengthAt;
    WRITEINTEGER(static_cast<std::int32_t>(packed));
    pos = start + packed;
}

namespace {

// zlib's stored framing, as its deflate at level 0 writes it when given room for the whole:
// a two-byte head, the bytes in pieces of at most 65,535, each after a byte that marks the
// last piece and its length with the length's complement (both low byte first), then the
// Adler-32 sum of the bytes, high byte first.
constexpr std::int64_t kPieceBytes = 65535;
constexpr std::int64_t kPieceHead = 5;
constexpr std::uint8_t kZlibHead[2] = {0x78, 0x01};

void writePieceHead(std::uint8_t* head, std::int64_t length, bool last)
{
    const auto word = static_cast<std::uint16_t>(length);
    const auto complement = static_cast<std::uint16_t>(~word);
    head[0] = last ? 1 : 0;
    head[1] = static_cast<std::uint8_t>(word);
    head[2] = static_cast<std::uint8_t>(word >> 8);
    head[3] = static_cast<std::uint8_t>(complement);
    head[4] = static_cast<std::uint8_t>(complement >> 8);
}

void writeSum(std::uint8_t* tail, std::uint32_t sum)
{
    for (int k = 0; k < 4; ++k) tail[k] = static_cast<std::uint8_t>(sum >> (24 - 8 * k));
}

std::int64_t storedBlockBytes(std::int64_t n, std::int64_t pieces)
{
    return 2 + pieces * kPieceHead + n + 4;
}

}  // namespace

void CStream::storeBlockInPlace(std::int64_t from)
{
    from = std::clamp<std::int64_t>(from, 0, size());
    const std::int64_t n = size() - from;
    const std::int64_t pieces = std::max<std::int64_t>((n + kPieceBytes - 1) / kPieceBytes, 1);
    const std::int64_t packed = storedBlockBytes(n, pieces);
    const std::uint32_t sum =
        static_cast<std::uint32_t>(adler32_z(adler32(0, nullptr, 0), buf.data() + from, static_cast<std::size_t>(n)));
    buf.resize(static_cast<std::size_t>(from + 4 + packed));
    std::uint8_t* const block = buf.data() + from + 4;
    // Each piece moves up past the heads before it, the last first, so that none is
    // written over before it has moved.
    for (std::int64_t k = pieces - 1; k >= 0; --k) {
        const std::int64_t length = std::min(kPieceBytes, n - k * kPieceBytes);
        std::uint8_t* head = block + 2 + k * (kPieceHead + kPieceBytes);
        std::memmove(head + kPieceHead, buf.data() + from + k * kPieceBytes, static_cast<std::size_t>(length));
        writePieceHead(head, length, k == pieces - 1);
    }
    std::memcpy(block, kZlibHead, 2);
    writeSum(block + packed - 4, sum);
    pos = from;
    WRITEINTEGER(static_cast<std::int32_t>(packed));
    pos = size();
}

void CStoredBlockWriter::add(const std::uint8_t* bytes, std::size_t n, std::vector<std::uint8_t>& framed)
{
    if (!started) {
        framed.insert(framed.end(), kZlibHead, kZlibHead + 2);
        held.reserve(static_cast<std::size_t>(kPieceBytes));
        started = true;
    }
    if (n > 0) sum = static_cast<std::uint32_t>(adler32_z(sum, bytes, n));
    total += static_cast<std::int64_t>(n);
    while (n > 0) {
        if (held.size() == static_cast<std::size_t>(kPieceBytes)) {
            // A byte follows the held piece: it is not the last.
            std::uint8_t head[kPieceHead];
            writePieceHead(head, kPieceBytes, false);
            framed.insert(framed.end(), head, head + kPieceHead);
            framed.insert(framed.end(), held.begin(), held.end());
            held.clear();
            ++pieces;
        }
        const std::size_t take = std::min(n, static_cast<std::size_t>(kPieceBytes) - held.size());
        held.insert(held.end(), bytes, bytes + take);
        bytes += take;
        n -= take;
    }
}

std::int64_t CStoredBlockWriter::finish(std::vector<std::uint8_t>& framed)
{
    add(nullptr, 0, framed);
    std::uint8_t head[kPieceHead];
    writePieceHead(head, static_cast<std::int64_t>(held.size()), true);
    framed.insert(framed.end(), head, head + kPieceHead);
    framed.insert(framed.end(), held.begin(), held.end());
    held.clear();
    ++pieces;
    std::uint8_t tail[4];
    writeSum(tail, sum);
    framed.insert(framed.end(), tail, tail + 4);
    return storedBlockBytes(total, pieces);
}

void CStream::spillTo(TStreamSink sink, std::int64_t piece)
{
    spillSink = std::move(sink);
    spillPiece = std::max<std::int64_t>(piece, 1);
}

void CStream::spillNow()
{
    spillSink(buf.data(), buf.size());
    spilledBytes += static_cast<std::int64_t>(buf.size());
    buf.clear();
    pos = 0;
}

void CStream::forgetNow()
{
#if defined(__linux__)
    constexpr std::uintptr_t kLarge = std::uintptr_t(2) << 20;
    if (pull || pos <= forgotten) return;
    const auto start = reinterpret_cast<std::uintptr_t>(buf.data());
    const auto from = (start + static_cast<std::uintptr_t>(forgotten) + kLarge - 1) & ~(kLarge - 1);
    const auto to = (start + static_cast<std::uintptr_t>(pos)) & ~(kLarge - 1);
    if (to <= from) return;
    // The pages read come back zeroed if touched again, which need() refuses to do.
    if (madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) == 0)
        forgotten = static_cast<std::int64_t>(to - start);
#endif
}

void CStream::spillAll()
{
    if (spillSink && size() > 0) spillNow();
}

void CStream::WRITEBITMAP(const CBitmap* bitmap)
{
    WRITEBOOLEAN(bitmap != nullptr);
    if (!bitmap) return;
    CStream image(bitmap->saveBMP());
    WRITESTREAMC(image);
}

std::string CStream::CONVERTTOSTRING() const
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s(buf.size() * 2, '0');
    for (std::size_t i = 0; i < buf.size(); ++i) {
        s[2 * i] = digits[buf[i] >> 4];
        s[2 * i + 1] = digits[buf[i] & 15];
    }
    return s;
}

void CStream::CONVERTFROMSTRING(std::string_view text)
{
    clear();
    buf.reserve(text.size() / 2);
    for (std::size_t k = 0; k + 1 < text.size(); k += 2) {
        const int hi = hexDigit(text[k]);
        const int lo = hexDigit(text[k + 1]);
        if (hi < 0 || lo < 0) {
            pos = size();
            throw EConvertError("'" + std::string(text.substr(k, 2)) + "' is not a valid hexadecimal value");
        }
        buf.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    pos = 0;
}

void SETKEY(std::int32_t key, RScrambleMaps& maps)
{
    std::int64_t step = key % 251 + 5;
    if (step < 0) step += 256;
    std::int64_t offset = key / 251;
    if (offset < 0) offset = ((offset % 256) + 256) % 256;
    for (int i = 0; i < 256; ++i) maps.MAP1[i] = maps.MAP2[i] = static_cast<std::uint8_t>(i);
    for (std::int64_t k = 1; k <= 10007; ++k) {
        const std::int64_t j = (k * step + offset) % 254 + 1;
        std::swap(maps.MAP1[j], maps.MAP1[j + 1]);
    }
    for (int i = 1; i < 256; ++i) maps.MAP2[maps.MAP1[i]] = static_cast<std::uint8_t>(i);
}

bool CStream::range(std::int64_t& first, std::int64_t& count) const
{
    if (first < 0) first = 0;
    if (count <= 0) count = size() - first;
    count = std::min(count, size() - first);
    return count > 0;
}

namespace {

// ENCRYPT2's scrambling of N bytes at P, the first of which stands PLACE bytes after the
// scrambled text's origin.
void scramble2(const RScrambleMaps& maps, std::uint8_t* p, std::size_t n, std::int64_t place)
{
    // The byte's position from the origin counts modulo 256: a byte-sized counter runs it.
    std::uint8_t shift = static_cast<std::uint8_t>(place);
    for (std::uint8_t* end = p + n; p != end; ++p, ++shift) *p = maps.MAP1[static_cast<std::uint8_t>(*p + shift)];
}

}  // namespace

void CStream::ENCRYPT(std::int32_t key, std::int64_t first, std::int64_t count)
{
    RScrambleMaps m;
    SETKEY(key, m);
    ENCRYPT(m, first, count);
}

void CStream::ENCRYPT(const RScrambleMaps& maps, std::int64_t first, std::int64_t count)
{
    if (!range(first, count)) return;
    for (std::int64_t i = first; i < first + count; ++i) buf[i] = maps.MAP1[buf[i]];
}

void CStream::DECRYPT(std::int32_t key, std::int64_t first, std::int64_t count)
{
    RScrambleMaps m;
    SETKEY(key, m);
    if (!range(first, count)) return;
    for (std::int64_t i = first; i < first + count; ++i) buf[i] = m.MAP2[buf[i]];
}

void CStream::ENCRYPT2(std::int32_t key, std::int64_t first, std::int64_t count, std::int64_t origin)
{
    RScrambleMaps m;
    SETKEY(key, m);
    if (!range(first, count)) return;
    scramble2(m, buf.data() + first, static_cast<std::size_t>(count), first - origin);
}

TStreamSink SCRAMBLINGSINK(std::int32_t key, std::int64_t first, TStreamSink next)
{
    auto maps = std::make_shared<RScrambleMaps>();
    SETKEY(key, *maps);
    return [maps, first, next = std::move(next), at = std::int64_t(0)](std::uint8_t* bytes, std::size_t n) mutable {
        const auto plain = static_cast<std::size_t>(std::clamp<std::int64_t>(first - at, 0, std::int64_t(n)));
        scramble2(*maps, bytes + plain, n - plain, at + std::int64_t(plain));
        at += std::int64_t(n);
        next(bytes, n);
    };
}

void CStream::DECRYPT2(std::int32_t key, std::int64_t first, std::int64_t count)
{
    RScrambleMaps m;
    SETKEY(key, m);
    if (!range(first, count)) return;
    if (pull) {
        // Bytes in the window now, and those that arrive later as they come.
        pull->descrambled = true;
        pull->descrambleFrom = first;
        pull->descrambleTo = first + count;
        pull->maps = m;
        pull->descramble(buf, base, base);
        return;
    }
    // As the scrambling: a byte-sized counter for the position, and a pointer the stores
    // cannot be taken to move (a byte store may alias anything, the vector's own pointer too).
    std::uint8_t shift = static_cast<std::uint8_t>(first);
    for (std::uint8_t *p = buf.data() + first, *end = p + count; p != end; ++p, ++shift)
        *p = static_cast<std::uint8_t>(m.MAP2[*p] - shift);
}

std::vector<std::uint8_t> ZLIB_DEFLATE(const std::uint8_t* in, std::size_t n, int level)
{
    CFastDeflation fast;
    CBlockDeflation deflation(level, n, &fast);
    z_stream& z = *deflation;
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(n)));
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(n);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    if (rc != Z_STREAM_END) throw std::runtime_error("Compression error");
    return out;
}

std::optional<std::vector<std::uint8_t>> ZLIB_INFLATE(const std::uint8_t* in, std::size_t n, std::int64_t most)
{
    std::vector<std::uint8_t> out;
    if (inflateAll(in, n, most, [&out](const std::uint8_t* p, std::size_t k) { out.insert(out.end(), p, p + k); }) < 0)
        return std::nullopt;
    return out;
}

}  // namespace common
