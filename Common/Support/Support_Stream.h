// Support_Stream.h: CStream, the in-memory byte stream through which both programs
// read and write every file and record (typed values, blocks, images, hex text, scrambler).
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Support_Limits.h"

namespace common {

struct RFileWrite;  // Support_FileWrite.h

class CBitmap;
class CFastDeflation;

// Raised by CONVERTFROMSTRING on a pair that is not two hexadecimal digits.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Compression levels of written blocks. Readers take any level; the fast one is for
// bulk output built anew at each export, where the time counts more than some bytes,
// and the stored one for data that is packed or scrambled already.
inline constexpr int PACK_DEFAULT = -1;
inline constexpr int PACK_STORED = 0;
inline constexpr int PACK_FAST = 1;

// The scrambler's tables for one seed: MAP1 forward, MAP2 its inverse.
struct RScrambleMaps {
    std::uint8_t MAP1[256];
    std::uint8_t MAP2[256];
};
void SETKEY(std::int32_t key, RScrambleMaps& maps);

// Where a stream written out as it is made sends its bytes (see CStream::spillTo). It may
// change them on the way (scramble them).
using TStreamSink = std::function<void(std::uint8_t* bytes, std::size_t n)>;
// A sink that scrambles the bytes it is handed as ENCRYPT2(KEY, FIRST, 0) scrambles a
// stream held whole (every byte from FIRST on, by its place from the stream's start), then
// hands them on to NEXT.
TStreamSink SCRAMBLINGSINK(std::int32_t key, std::int64_t first, TStreamSink next);

// Damaged data never throws. A read past the end, a negative or impossible count, or a
// block that does not inflate or would inflate past its limit marks the stream failed and
// gives 0, "", false, an empty block or no image; so does every read after it, even where
// bytes are left. A reader looks at failed() before it trusts or acts on what it read,
// and then returns false.
//
// A stream is either in memory, growable, or opened on a compressed block by openStreamC:
// then it inflates its bytes as they are read and holds only a window of them. Such a
// stream is read forward only: it has no data() or bytes(), is never written or copied,
// and of the scramblers only DECRYPT2 applies to it.
class CStream {
public:
    CStream() = default;
    explicit CStream(std::vector<std::uint8_t> bytes) : buf(std::move(bytes)) {}

    std::int64_t size() const { return pull ? pulledSize : static_cast<std::int64_t>(buf.size()); }
    std::int64_t position() const { return pos; }
    void setPosition(std::int64_t p) { pos = p < 0 ? 0 : p; }
    std::int64_t remaining() const { return pos < size() ? size() - pos : 0; }
    std::uint8_t* data() { return buf.data(); }
    const std::uint8_t* data() const { return buf.data(); }
    const std::vector<std::uint8_t>& bytes() const { return buf; }
    // The same bytes as characters, for what takes text (files written whole, strings).
    std::string_view chars() const { return {reinterpret_cast<const char*>(buf.data()), buf.size()}; }
    void clear()
    {
        buf.clear();
        pos = 0;
        forgotten = 0;
        why = nullptr;
    }
    void setSize(std::int64_t n);
    // Room for N bytes in all, so that a stream written up to that size is never moved.
    void reserve(std::int64_t n);
    // Reads up to n bytes at the position; returns how many were read.
    std::int64_t read(void* out, std::int64_t n);
    // Writes n bytes at the position, growing the buffer past its end.
    void write(const void* in, std::int64_t n);
    // Copies the whole of another stream into this one, replacing its contents.
    void copyFrom(const CStream& other)
    {
        buf = other.buf;
        pos = 0;
        why = nullptr;
    }
    // Bytes that this stream's compressed blocks, and those of the blocks read from it, may
    // inflate to all together; a loader sets it once per load. Without one only each
    // block's own limit holds.
    void setInflateBudget(std::int64_t bytes);
    // What is left of the budget, or -1 without one.
    std::int64_t inflateBudget() const;
    bool failed() const { return why != nullptr; }
    // What failed the stream first: "Stream read error" or "Decompression error"; null
    // while it has not failed.
    const char* failure() const { return why; }
    // Marks the stream failed for a reason of the reader's own (a nested record of another
    // version, a file it could not write), so that its callers see damaged data.
    void fail(const char* reason = "Stream read error")
    {
        if (!why) why = reason;
    }
    bool loadFromFile(const std::string& path);
    // Replaces the file at PATH by the stream's bytes, whole or not at all.
    RFileWrite writeToFile(const std::string& path) const;
    bool saveToFile(const std::string& path) const;

    std::int32_t READINTEGER();
    // Reads an int32 count of elements that take at least minBytes each. A count the bytes
    // left cannot hold (or a negative one) is damaged data and fails the stream (giving 0),
    // as reading the elements would; there is no other limit, so large games load.
    std::int32_t readCount(std::int64_t minBytes);
    double READREAL();
    std::string READSTRING();
    bool READBOOLEAN();
    std::unique_ptr<CStream> READSTREAM();
    // A compressed block that inflates to at most MOST bytes: the size its record implies
    // where it implies one, else INFLATE_BLOCK_MAX_BYTES. More is damaged data.
    std::unique_ptr<CStream> READSTREAMC(std::int64_t most = INFLATE_BLOCK_MAX_BYTES);
    // The same block inflated into a new file at PATH a chunk at a time, so that however
    // large it is, no more than a chunk of it is held. False when the file cannot be
    // written (the block is still read past and checked) or the block is damaged (the
    // stream fails).
    bool readStreamCToFile(const std::string& path, std::int64_t most = INFLATE_BLOCK_MAX_BYTES);
    // The same block as a stream that inflates as it is read (see above). Its bytes are
    // counted beforehand, so that its size is known and every count is checked against the
    // bytes left as in memory: stored data from its blocks' lengths, anything else by
    // inflating it once, keeping none. This stream must be in memory and stay unchanged
    // while the block's stream lives.
    std::unique_ptr<CStream> openStreamC(std::int64_t most = INFLATE_BLOCK_MAX_BYTES);
    std::unique_ptr<CBitmap> READBITMAP();

    void WRITEINTEGER(std::int32_t v);
    void WRITEREAL(double v);
    void WRITESTRING(std::string_view s);
    void WRITEBOOLEAN(bool b);
    void WRITESTREAM(CStream& source);
    void WRITESTREAMC(CStream& source, int level = PACK_DEFAULT);
    // The block WRITESTREAMC writes, made from N bytes in memory (not in this stream).
    void writePacked(const void* in, std::int64_t n, int level = PACK_DEFAULT);
    // Makes the bytes from FROM to the end into the block WRITESTREAMC writes of them at the
    // stored level: its length, then zlib's stored framing around them. The bytes move up
    // where they are instead of through a second buffer. The position goes to the end.
    void storeBlockInPlace(std::int64_t from);
    void WRITEBITMAP(const CBitmap* bitmap);

    // Makes this a stream written out as it is made, for a file of any size: at each
    // spill() that finds PIECE bytes or more in it, they all go to SINK and the stream
    // starts empty again, so that no more than about a piece and a record is held. Its
    // positions then count from the last spill; a writer goes back over nothing it wrote
    // before a spill() of its own.
    void spillTo(TStreamSink sink, std::int64_t piece);
    // A point between two records, where nothing written before is gone back over again.
    // Does nothing in a stream that is not written out.
    void spill()
    {
        if (spillSink && pos == size() && size() >= spillPiece) spillNow();
    }
    // Hands the sink whatever is left, however little: the end of the file.
    void spillAll();
    // The bytes handed to the sink so far.
    std::int64_t spilled() const { return spilledBytes; }

    // Makes this a stream read once from its start (a large file being loaded): at each
    // forget() the memory of its bytes before the position goes back to the system, whole
    // large pages of it, and reading there again fails the stream.
    void readOnce() { once = true; }
    // A point between two records, where nothing before is read again. Does nothing in a
    // stream not read once.
    void forget()
    {
        if (once) forgetNow();
    }

    std::string CONVERTTOSTRING() const;
    void CONVERTFROMSTRING(std::string_view text);

    void ENCRYPT(std::int32_t key, std::int64_t first, std::int64_t count);
    void DECRYPT(std::int32_t key, std::int64_t first, std::int64_t count);
    // ENCRYPT with the tables of its key made beforehand, for a key used over and over:
    // making them costs more than scrambling a short text.
    void ENCRYPT(const RScrambleMaps& maps, std::int64_t first, std::int64_t count);
    // ORIGIN is where the scrambled text begins: each byte is scrambled by its place
    // counted from there, so that a text written inside a larger stream gets the bytes it
    // would get in a stream of its own.
    void ENCRYPT2(std::int32_t key, std::int64_t first, std::int64_t count, std::int64_t origin = 0);
    void DECRYPT2(std::int32_t key, std::int64_t first, std::int64_t count);

private:
    struct RPull;
    // Makes sure the N bytes at the position are in the buffer. False, failing the stream,
    // when fewer are left, they do not inflate, or it failed before.
    bool need(std::int64_t n);
    // The buffer index of the position.
    std::size_t at() const { return static_cast<std::size_t>(pos - base); }
    void fill(std::int64_t end);
    void pullBytes(std::int64_t n);
    // Reads a block's length and inflates the block, handing the bytes to SINK a chunk at a
    // time; returns how many there were, or -1, failing the stream, on damaged data.
    std::int64_t inflateBlock(std::int64_t most, const std::function<void(const std::uint8_t*, std::size_t)>& sink);
    // The same without keeping the bytes: how many there are, or -1 as above.
    std::int64_t countBlock(std::int64_t most);
    // What the next block may inflate to under MOST and the budget.
    std::int64_t blockLimit(std::int64_t most) const;
    // The bytes the next block inflates to where they are known before inflating it
    // (stored data in memory), or the most its record lets it hold; -1 when unknown.
    std::int64_t knownBlockBytes(std::int64_t most);
    bool range(std::int64_t& first, std::int64_t& count) const;

    std::unique_ptr<CStream> child() const;

    // In memory, every byte; opened on a block, the window from the stream offset BASE on.
    std::vector<std::uint8_t> buf;
    std::int64_t pos = 0;
    std::int64_t base = 0;
    const char* why = nullptr;
    // Shared with every stream read out of this one, so that nested blocks draw on it too.
    std::shared_ptr<std::int64_t> budget;
    // The inflation an opened stream reads from, and the size it counted. Shared only to
    // keep streams in memory copyable; an opened stream is never copied.
    std::shared_ptr<RPull> pull;
    std::int64_t pulledSize = 0;
    // The fast level's packer, made for the first block packed at that level and kept for
    // the next ones: a game build packs thousands of small pictures into one stream, and
    // making the packer costs about as much as packing one of them. A copy of the stream
    // makes its own.
    struct RPackerSlot {
        std::shared_ptr<CFastDeflation> packer;
        RPackerSlot() = default;
        RPackerSlot(const RPackerSlot&) {}
        RPackerSlot& operator=(const RPackerSlot&) { return *this; }
    };
    RPackerSlot fast;
    void spillNow();
    void forgetNow();
    bool once = false;
    // Where the bytes still held begin in a stream read once.
    std::int64_t forgotten = 0;
    TStreamSink spillSink;
    std::int64_t spillPiece = 0;
    std::int64_t spilledBytes = 0;
};

// The block storeBlockInPlace makes (zlib's stored framing, without the length before it),
// made as its bytes arrive, for a block too large to hold: add() appends to FRAMED what of
// the block is settled, and finish() the rest, giving the block's length, which stands
// before it in the file.
class CStoredBlockWriter {
public:
    void add(const std::uint8_t* bytes, std::size_t n, std::vector<std::uint8_t>& framed);
    std::int64_t finish(std::vector<std::uint8_t>& framed);

private:
    // A piece is written once a byte after it shows that it is not the last.
    std::vector<std::uint8_t> held;
    std::uint32_t sum = 1;
    std::int64_t total = 0;
    std::int64_t pieces = 0;
    bool started = false;
};

// zlib framing (RFC 1950) at LEVEL. Inflation stops, giving none, as soon as the output
// would pass MOST bytes, and on data that does not inflate.
std::vector<std::uint8_t> ZLIB_DEFLATE(const std::uint8_t* in, std::size_t n, int level = PACK_DEFAULT);
std::optional<std::vector<std::uint8_t>> ZLIB_INFLATE(const std::uint8_t* in, std::size_t n,
                                                      std::int64_t most = INFLATE_BLOCK_MAX_BYTES);

}  // namespace common
