// Support_Stream.cpp: CStream's typed values, blocks, image blocks, hex text and scrambler.
#include "Support/Support_Stream.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>

#include "SDL/SDL_Logger.h"
#include "Support/Support_Bitmap.h"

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

}  // namespace

void CStream::setSize(std::int64_t n)
{
    buf.resize(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
    pos = std::min(pos, size());
}

std::int64_t CStream::read(void* out, std::int64_t n)
{
    const std::int64_t k = std::clamp<std::int64_t>(n, 0, remaining());
    if (k > 0) std::memcpy(out, buf.data() + pos, static_cast<std::size_t>(k));
    pos += k;
    return k;
}

void CStream::write(const void* in, std::int64_t n)
{
    if (n <= 0) return;
    const std::int64_t end = pos + n;
    if (end > size()) buf.resize(static_cast<std::size_t>(end));
    std::memcpy(buf.data() + pos, in, static_cast<std::size_t>(n));
    pos = end;
}

bool CStream::loadFromFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) return false;
    buf = std::move(bytes);
    pos = 0;
    why = nullptr;
    return true;
}

bool CStream::saveToFile(const std::string& path) const
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(buf.data()), static_cast<std::streamsize>(buf.size()));
    return static_cast<bool>(f);
}

bool CStream::need(std::int64_t n)
{
    if (n > remaining()) fail();
    return !failed();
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
    const std::uint8_t* p = buf.data() + pos;
    pos += 4;
    const std::uint32_t u = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                            std::uint32_t(p[3]) << 24;
    return static_cast<std::int32_t>(u);
}

double CStream::READREAL()
{
    if (!need(8)) return 0;
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | buf[static_cast<std::size_t>(pos + i)];
    pos += 8;
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

std::string CStream::READSTRING()
{
    const std::int32_t n = READINTEGER();
    if (n <= 0 || !need(n)) return {};
    std::string s(reinterpret_cast<const char*>(buf.data() + pos), static_cast<std::size_t>(n));
    pos += n;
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
    const std::int64_t k = std::min<std::int64_t>(n, remaining());
    out->buf.assign(buf.begin() + pos, buf.begin() + pos + k);
    pos += k;
    return out;
}

std::unique_ptr<CStream> CStream::READSTREAMC(std::int64_t most)
{
    const std::int32_t n = READINTEGER();
    if (n < 0) fail();
    std::unique_ptr<CStream> out = child();
    if (n <= 0 || !need(n)) return out;
    const std::int64_t limit = budget ? std::min(most, *budget) : most;
    std::optional<std::vector<std::uint8_t>> bytes = ZLIB_INFLATE(buf.data() + pos, static_cast<std::size_t>(n), limit);
    if (!bytes) {
        fail("Decompression error");
        return out;
    }
    out->buf = std::move(*bytes);
    if (budget) *budget -= out->size();
    pos += n;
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
    const std::vector<std::uint8_t> packed = ZLIB_DEFLATE(source.buf.data(), source.buf.size(), level);
    WRITEINTEGER(static_cast<std::int32_t>(packed.size()));
    write(packed.data(), static_cast<std::int64_t>(packed.size()));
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

void CStream::ENCRYPT(std::int32_t key, std::int64_t first, std::int64_t count)
{
    RScrambleMaps m;
    SETKEY(key, m);
    if (!range(first, count)) return;
    for (std::int64_t i = first; i < first + count; ++i) buf[i] = m.MAP1[buf[i]];
}

void CStream::DECRYPT(std::int32_t key, std::int64_t first, std::int64_t count)
{
    RScrambleMaps m;
    SETKEY(key, m);
    if (!range(first, count)) return;
    for (std::int64_t i = first; i < first + count; ++i) buf[i] = m.MAP2[buf[i]];
}

void CStream::ENCRYPT2(std::int32_t key, std::int64_t first, std::int64_t count)
{
    RScrambleMaps m;
    SETKEY(key, m);
    if (!range(first, count)) return;
    for (std::int64_t i = first; i < first + count; ++i) buf[i] = m.MAP1[(buf[i] + i) & 255];
}

void CStream::DECRYPT2(std::int32_t key, std::int64_t first, std::int64_t count)
{
    RScrambleMaps m;
    SETKEY(key, m);
    if (!range(first, count)) return;
    for (std::int64_t i = first; i < first + count; ++i) buf[i] = static_cast<std::uint8_t>(m.MAP2[buf[i]] - (i & 255));
}

std::vector<std::uint8_t> ZLIB_DEFLATE(const std::uint8_t* in, std::size_t n, int level)
{
    z_stream z{};
    // Pictures hold few long matches: runs alone find most of what the search would.
    const int strategy = level == PACK_FAST ? Z_RLE : Z_DEFAULT_STRATEGY;
    if (deflateInit2(&z, level == PACK_FAST ? 1 : level, Z_DEFLATED, 15, 8, strategy) != Z_OK)
        throw std::runtime_error("Compression error");
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(n)));
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(n);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::runtime_error("Compression error");
    return out;
}

std::optional<std::vector<std::uint8_t>> ZLIB_INFLATE(const std::uint8_t* in, std::size_t n, std::int64_t most)
{
    // One byte past the limit is room enough to see that the data goes on.
    const std::size_t cap = static_cast<std::size_t>(std::clamp<std::int64_t>(most, 0, kMaxBlockBytes)) + 1;
    if (n > static_cast<std::size_t>(kMaxBlockBytes)) return std::nullopt;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(n);
    // Output goes into chunks as it comes, never into a buffer sized from what the data
    // claims; chunks are not zeroed, so only what is written takes memory.
    std::vector<std::pair<std::unique_ptr<std::uint8_t[]>, std::size_t>> chunks;
    std::size_t total = 0;
    int rc = Z_OK;
    while (rc == Z_OK && total < cap) {
        const std::size_t size = std::min(cap - total, chunks.empty() ? kFirstChunkBytes : kChunkBytes);
        chunks.emplace_back(new std::uint8_t[size], 0);
        z.next_out = chunks.back().first.get();
        z.avail_out = static_cast<uInt>(size);
        while (rc == Z_OK && z.avail_out > 0) rc = inflate(&z, Z_NO_FLUSH);
        chunks.back().second = size - z.avail_out;
        total += chunks.back().second;
    }
    inflateEnd(&z);
    // Still Z_OK: the limit came first; Z_BUF_ERROR: the data ended before the block did.
    if (rc != Z_STREAM_END || total > static_cast<std::size_t>(most)) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(total);
    for (auto& [bytes, used] : chunks) {
        out.insert(out.end(), bytes.get(), bytes.get() + used);
        bytes.reset();
    }
    return out;
}

}  // namespace common
