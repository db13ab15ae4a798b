// Game_Frame.cpp: the game data file's frame, read and written.
#include "Game/Game_Frame.h"

#include <algorithm>

#include "Support/Support_FileWrite.h"
#include "Support/Support_Limits.h"

namespace common {

namespace {

// The filler counts and the seed come before the filler after it: where the reserved
// value stands, counted from the body's start.
std::int64_t reservedOffset(const RBodyFrame& frame)
{
    return 12 + 4 * static_cast<std::int64_t>(frame.before.size() + frame.after.size());
}

bool readFiller(CStream& body, std::int32_t count, std::vector<std::int32_t>& out, TFrameUnused unused)
{
    out.clear();
    if (count < 0 || body.failed()) return !body.failed();
    if (count > body.remaining() / 4) {
        body.fail();
        return false;
    }
    if (unused == TFrameUnused::Skip) {
        body.setPosition(body.position() + std::int64_t(count) * 4);
        return true;
    }
    out.resize(static_cast<std::size_t>(count));
    for (std::int32_t& v : out) v = body.READINTEGER();
    return !body.failed();
}

void writeFiller(CStream& out, const std::vector<std::int32_t>& values)
{
    for (std::int32_t v : values) out.WRITEINTEGER(v);
}

}  // namespace

TGameHeadRead readGameHead(CStream& in, RGameHead& out)
{
    out = {};
    // Each check on what was read comes after the check that it could be read at all.
    const std::int32_t magic = in.READINTEGER();
    if (in.failed()) return TGameHeadRead::Damaged;
    if (magic != GAME_MAGIC) return TGameHeadRead::NotAGame;
    const std::int32_t version = in.READINTEGER();
    if (in.failed()) return TGameHeadRead::Damaged;
    if (version != GAME_VERSION) return TGameHeadRead::OtherVersion;
    out.debug = in.READBOOLEAN();
    const bool options = readGameRecord(in, out.options);
    if (in.failed()) return TGameHeadRead::Damaged;
    if (!options) return TGameHeadRead::OtherOptions;
    return TGameHeadRead::Read;
}

bool readPackedFile(CStream& in, RGameHead& out, TFrameUnused unused)
{
    out.packedName = in.READSTRING();
    const std::int64_t start = in.position();
    const std::int32_t bytes = in.readCount(1);
    out.packedBlock.clear();
    if (in.failed()) return false;
    // Nobody inflates it: its compressed bytes are stepped over, or kept as they are.
    if (unused == TFrameUnused::Keep) {
        in.setPosition(start);
        out.packedBlock.resize(static_cast<std::size_t>(4 + std::int64_t(bytes)));
        in.read(out.packedBlock.data(), static_cast<std::int64_t>(out.packedBlock.size()));
    } else {
        in.setPosition(in.position() + bytes);
    }
    return true;
}

std::unique_ptr<CStream> openGameBody(CStream& in) { return in.openStreamC(INFLATE_LOAD_MAX_BYTES); }

bool readBodyStart(CStream& body, RBodyFrame& out, TFrameUnused unused)
{
    out = {};
    const std::int32_t before = body.READINTEGER();
    const std::int32_t after = body.READINTEGER();
    readFiller(body, before, out.before, unused);
    out.seed = body.READINTEGER();
    readFiller(body, after, out.after, unused);
    if (body.failed()) return false;
    body.DECRYPT2(out.seed, body.position() + 1, 0);
    out.reserved = body.READINTEGER();
    return !body.failed();
}

bool readGameFrame(CStream& in, RGameFrame& out, std::unique_ptr<CStream>& body, TFrameUnused unused)
{
    body.reset();
    if (readGameHead(in, out.head) != TGameHeadRead::Read || !readPackedFile(in, out.head, unused)) return false;
    std::unique_ptr<CStream> opened = openGameBody(in);
    if (in.failed() || !readBodyStart(*opened, out.body, unused)) return false;
    body = std::move(opened);
    return true;
}

void writeGameHead(CStream& out, const RGameHead& head)
{
    out.WRITEINTEGER(GAME_MAGIC);
    out.WRITEINTEGER(GAME_VERSION);
    out.WRITEBOOLEAN(head.debug);
    writeGameRecord(out, head.options);
    out.WRITESTRING(head.packedName);
    out.write(head.packedBlock.data(), static_cast<std::int64_t>(head.packedBlock.size()));
}

void beginGameBody(CStream& body, const RBodyFrame& frame)
{
    body.WRITEINTEGER(static_cast<std::int32_t>(frame.before.size()));
    body.WRITEINTEGER(static_cast<std::int32_t>(frame.after.size()));
    writeFiller(body, frame.before);
    body.WRITEINTEGER(frame.seed);
    writeFiller(body, frame.after);
    body.WRITEINTEGER(frame.reserved);
}

void endGameBody(CStream& body, const RBodyFrame& frame, std::int64_t origin)
{
    writeFiller(body, frame.trailing);
    // The reserved value's first byte stays plain.
    body.ENCRYPT2(frame.seed, origin + reservedOffset(frame) + 1, 0, origin);
}

void writeGameBody(CStream& out, const RBodyFrame& frame, const CStream& sections)
{
    CStream body;
    beginGameBody(body, frame);
    body.write(sections.data(), sections.size());
    endGameBody(body, frame);
    body.setPosition(0);
    // The images in it are packed already and the scrambling spoils what little else
    // would shrink, so any search only costs time.
    out.WRITESTREAMC(body, PACK_STORED);
}

void writeGameFrame(CStream& out, const RGameFrame& frame, const CStream& sections)
{
    writeGameHead(out, frame.head);
    writeGameBody(out, frame.body, sections);
}

bool writeGameFile(CFileReplace& out, const RGameFrame& frame, const std::function<bool(CStream&)>& writeSections,
                   std::int64_t piece)
{
    CStream head;
    writeGameHead(head, frame.head);
    // The body's block comes after its length, which is known only at its end: this
    // stands in for it until then.
    const std::int64_t lengthAt = head.size();
    head.WRITEINTEGER(0);
    out.write(head.chars());
    CStoredBlockWriter block;
    std::vector<std::uint8_t> framed;
    const auto writeFramed = [&out, &framed] {
        out.write({reinterpret_cast<const char*>(framed.data()), framed.size()});
        framed.clear();
    };
    CStream body;
    // As endGameBody scrambles: everything after the reserved value's first byte.
    body.spillTo(SCRAMBLINGSINK(frame.body.seed, reservedOffset(frame.body) + 1,
                                [&](std::uint8_t* bytes, std::size_t n) {
                                    block.add(bytes, n, framed);
                                    writeFramed();
                                }),
                 piece);
    beginGameBody(body, frame.body);
    if (!writeSections(body)) return false;
    writeFiller(body, frame.body.trailing);
    body.spillAll();
    const std::int64_t length = block.finish(framed);
    writeFramed();
    CStream number;
    number.WRITEINTEGER(static_cast<std::int32_t>(length));
    out.writeAt(lengthAt, number.chars());
    return true;
}

}  // namespace common
