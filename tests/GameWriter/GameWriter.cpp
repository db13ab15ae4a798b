// GameWriter.cpp: the descriptions written through the editor's own writers: its game
// records, its settings and information blocks and its game data framing. Only what the
// editor never writes (another version, a missing picture, a raw block, a wrong seed,
// trailing bytes) is edited into their bytes afterwards.
#include "GameWriter.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "Action/Action_Record.h"
#include "DataFile/DataFile_Record.h"
#include "Extension/Extension_Record.h"
#include "Help/Help_Record.h"
#include "Library/Library_Main.h"
#include "Option/Option_Main.h"
#include "Option/Option_Record.h"
#include "Sound/Sound_Class.h"
#include "Script/Script_Class.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_Stream.h"

namespace gamewriter {
namespace {

void writeRaw(common::CStream& s, const Bytes& b)
{
    if (!b.empty()) s.write(b.data(), static_cast<std::int64_t>(b.size()));
}

void writeBlockC(common::CStream& s, const Bytes& b)
{
    common::CStream source(b);
    s.WRITESTREAMC(source);
}

// Puts VALUE over the integer at AT. Records written with the version the editor writes
// stay as they are; another one is what the editor never writes.
void patchInteger(Bytes& bytes, std::size_t at, std::int32_t value)
{
    for (int k = 0; k < 4; ++k) bytes[at + std::size_t(k)] = static_cast<std::uint8_t>(std::uint32_t(value) >> (8 * k));
}

std::size_t sizeOf(const std::function<void(common::CStream&)>& write)
{
    common::CStream s;
    write(s);
    return static_cast<std::size_t>(s.size());
}

// The bytes of one stored empty block: what the editor writes for no bytes at all.
std::size_t emptyBlockSize()
{
    return sizeOf([](common::CStream& s) {
        common::CStream none;
        s.WRITESTREAMC(none);
    });
}

// Deflate bits go out from the lowest bit of each byte up.
class CBitWriter {
public:
    void put(std::uint32_t value, int bits)
    {
        pending |= std::uint64_t(value) << count;
        count += bits;
        while (count >= 8) {
            out.push_back(static_cast<std::uint8_t>(pending));
            pending >>= 8;
            count -= 8;
        }
    }
    Bytes finish()
    {
        if (count > 0) out.push_back(static_cast<std::uint8_t>(pending));
        pending = 0;
        count = 0;
        return std::move(out);
    }
    Bytes out;

private:
    std::uint64_t pending = 0;
    int count = 0;
};

}  // namespace

Bytes PackedBlock(const Bytes& head, std::int64_t zeros)
{
    // One final block with the fixed codes: the head and a first zero as literals, then
    // matches of 258 bytes at distance 1, the rest as literals. Codes go out bit-reversed.
    const auto reversed = [](std::uint32_t code, int bits) {
        std::uint32_t r = 0;
        for (int i = 0; i < bits; ++i) r |= ((code >> i) & 1u) << (bits - 1 - i);
        return r;
    };
    CBitWriter out;
    const auto literal = [&](std::uint8_t v) {
        if (v < 144)
            out.put(reversed(0x30u + v, 8), 8);
        else
            out.put(reversed(0x190u + (v - 144u), 9), 9);
    };
    out.out = {0x78, 0x01};
    out.put(0b011, 3);  // final block, fixed codes
    for (std::uint8_t v : head) literal(v);
    std::int64_t left = zeros;
    if (left > 0) {
        literal(0);
        --left;
    }
    const std::uint32_t match258 = reversed(285 - 280 + 0xC0, 8);  // then distance code 0
    for (; left >= 258; left -= 258) out.put(match258, 13);
    for (; left > 0; --left) literal(0);
    out.put(0, 7);  // end of block
    Bytes z = out.finish();
    // Adler-32: zeros leave the first sum as it is and add it to the second once a byte.
    std::uint64_t a = 1, b = 0;
    for (std::uint8_t v : head) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    b = (b + a * static_cast<std::uint64_t>(zeros % 65521)) % 65521;
    const std::uint32_t adler = static_cast<std::uint32_t>(b << 16 | a);
    for (int shift = 24; shift >= 0; shift -= 8) z.push_back(static_cast<std::uint8_t>(adler >> shift));
    common::CStream s;
    s.WRITEINTEGER(static_cast<std::int32_t>(z.size()));
    writeRaw(s, z);
    return s.bytes();
}

Bytes OptionsBlock(const ROptions& o)
{
    common::ROptionRecord r;
    static_cast<common::RGameOptions&>(r) = o;
    r.showProgress = o.showProgress;
    // A picture not given is the editor's built-in one, as in every game it builds, or
    // else none, which only hand-made files have.
    const auto picture = [&](const common::CBitmap* given, vorge::TBitmap24 (*builtIn)()) -> std::optional<common::CBitmap> {
        if (given) return *given;
        if (!o.builtInPictures) return std::nullopt;
        return *builtIn();
    };
    if (o.showProgress) {
        r.backImage = picture(o.backImage, vorge::OPTION_DEFAULTBACKIMAGE);
        r.frontImage = picture(o.frontImage, vorge::OPTION_DEFAULTFRONTIMAGE);
    }
    r.loadImage = picture(o.loadImage, vorge::OPTION_DEFAULTLOADIMAGE);
    common::CStream s;
    common::writeGameRecord(s, r);
    Bytes block = s.bytes();
    patchInteger(block, 0, o.version);
    return block;
}

Bytes RegistrySection(std::int32_t version, const std::vector<std::optional<RSlot>>& slots, const Bytes& tail)
{
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITEINTEGER(static_cast<std::int32_t>(slots.size()));
    for (const auto& slot : slots) {
        s.WRITEBOOLEAN(slot.has_value());
        if (!slot) continue;
        s.WRITESTRING(slot->name);
        writeRaw(s, slot->record);
    }
    writeRaw(s, tail);
    return s.bytes();
}

Bytes CountedList(std::int32_t version, const std::vector<Bytes>& records)
{
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITEINTEGER(static_cast<std::int32_t>(records.size()));
    for (const Bytes& r : records) writeRaw(s, r);
    return s.bytes();
}

Bytes SoundRecord(const RSound& sound)
{
    common::CSound editor;
    editor.S_KIND = sound.kind;
    editor.S_EXTENSION = sound.extension;
    editor.S_ORIGNAME = sound.origName;
    if (sound.data && sound.packed.empty()) editor.S_SOUND = std::make_unique<common::CStream>(*sound.data);
    editor.S_EFFECTS = sound.effects;
    editor.S_VOLUME = sound.volume;
    editor.S_PAN = sound.pan;
    editor.S_PRELOAD = sound.preload;
    common::CStream s;
    editor.SAVETOSTREAM(s);
    Bytes record = s.bytes();
    patchInteger(record, 0, sound.version);
    if (!sound.packed.empty()) {
        // What the editor never writes: a block made beforehand. It goes where the sound's
        // block would, after the flag that says there is one and before the four settings.
        const std::size_t blockAt = record.size() - (4 + 8 + 8 + 4);
        patchInteger(record, blockAt - 4, 1);
        record.insert(record.begin() + std::ptrdiff_t(blockAt), sound.packed.begin(), sound.packed.end());
    }
    return record;
}

Bytes ScriptRecord(const std::string& text, std::int32_t version)
{
    vorge::CScript script;
    script.S_TEXT = text;
    common::CStream s;
    script.SAVETOSTREAM(s, true);
    Bytes record = s.bytes();
    patchInteger(record, 0, version);
    return record;
}

Bytes DataFileRecord(const RDataFile& f)
{
    // A file not stored is what the editor writes into projects only, in a record of the
    // same layout.
    common::CStream s;
    common::writeGameRecord(s, common::RDataFileRecord{.fileName = f.fileName,
                                                       .origName = f.origName,
                                                       .exists = f.exists,
                                                       .size = f.size,
                                                       .store = f.store,
                                                       .data = f.exists && f.store ? f.data : Bytes{},
                                                       .heldFile = {},
                                                       .exportAction = f.exportAction,
                                                       .exportDir = f.exportDir,
                                                       .overwrite = f.overwrite,
                                                       .freeData = f.freeData,
                                                       .removeEnd = f.removeEnd});
    Bytes record = s.bytes();
    patchInteger(record, 0, f.version);
    if (!f.packed.empty() && f.exists && f.store) {
        // What the editor never writes: a block made beforehand, in place of the empty one
        // before the export action, folder and three flags.
        const std::size_t blockEnd = record.size() - (4 + 4 + f.exportDir.size() + 3 * 4);
        const std::size_t blockAt = blockEnd - emptyBlockSize();
        record.erase(record.begin() + std::ptrdiff_t(blockAt), record.begin() + std::ptrdiff_t(blockEnd));
        record.insert(record.begin() + std::ptrdiff_t(blockAt), f.packed.begin(), f.packed.end());
    }
    return record;
}

Bytes ExtensionPackageRecord(const RExtPackage& p)
{
    common::RExtensionRecord package{.name = p.name, .folder = p.folder, .files = {}, .data = {}};
    std::vector<std::unique_ptr<common::CStream>> blocks;
    for (const RExtFile& f : p.files) {
        common::RExtensionFileRecord& file = package.files.emplace_back();
        file.fileName = f.fileName;
        file.kind = f.kind;
        file.init = f.init;
        file.final = f.final;
        for (const RExtFunction& fn : f.functions)
            file.functions.push_back({.name = fn.name,
                                      .extName = fn.extName,
                                      .kind = fn.kind,
                                      .id = fn.id,
                                      .argCount = fn.argCount,
                                      .argTypes = fn.argTypes,
                                      .returnType = fn.returnType});
        for (const RExtConstant& c : f.constants) file.constants.push_back({c.name, c.value});
        blocks.push_back(std::make_unique<common::CStream>(f.bytes));
    }
    package.data = common::extensionDataBlock(package.files, p.seed, blocks);
    common::CStream s;
    common::writeGameRecord(s, package);
    Bytes record = s.bytes();

    // What the editor never writes: records of other versions. Each record's place comes
    // from the sizes of the records before it.
    const auto patch = [&](std::size_t at, std::int32_t version) { patchInteger(record, at, version); };
    patch(0, p.version);
    std::size_t at = 4 + 4 + p.name.size() + 4 + p.folder.size() + 4;
    for (const RExtFile& f : p.files) {
        patch(at, f.version);
        std::size_t inner = at + 4 + 4 + f.fileName.size() + 4 + 4 + f.init.size() + 4 + f.final.size() + 4;
        for (const RExtFunction& fn : f.functions) {
            patch(inner, fn.version);
            inner += 4 + 4 + fn.name.size() + 4 + fn.extName.size() + 4 * 3 + 4 * fn.argTypes.size() + 4;
        }
        inner += 4;
        for (const RExtConstant& c : f.constants) {
            patch(inner, c.version);
            inner += 4 + 4 + c.name.size() + 4 + c.value.size();
        }
        at = inner;
    }
    return record;
}

Bytes HelpRecord(const RHelp& h)
{
    common::CStream s;
    common::writeGameRecord(
        s, common::RHelpRecord{.color = h.color,
                               .mimic = h.mimic,
                               .caption = h.caption,
                               .left = h.left,
                               .top = h.top,
                               .width = h.width,
                               .height = h.height,
                               .border = h.border,
                               .sizeable = h.sizeable,
                               .onTop = h.onTop,
                               .modal = h.modal,
                               .text = h.packedText.empty() ? std::string(h.text.begin(), h.text.end()) : std::string()});
    Bytes record = s.bytes();
    patchInteger(record, 0, h.version);
    if (!h.packedText.empty()) {
        // What the editor never writes: a block made beforehand, in place of the text's.
        record.resize(record.size() - emptyBlockSize());
        record.insert(record.end(), h.packedText.begin(), h.packedText.end());
    }
    return record;
}

Bytes InitCodeSection(const std::vector<std::string>& codes, std::int32_t version)
{
    // The editor writes the init code of the libraries it has loaded, at most LIBRARY_MAX.
    common::CStream s;
    common::writeInitCodeSection(
        s, std::vector<std::string>(codes.begin(), codes.begin() + std::ptrdiff_t(std::min(codes.size(),
                                                                                          std::size_t(vorge::LIBRARY_MAX)))));
    Bytes section = s.bytes();
    patchInteger(section, 0, version);
    return section;
}

Bytes RoomOrderSection(const std::vector<std::int32_t>& rooms, std::int32_t version)
{
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITEINTEGER(static_cast<std::int32_t>(rooms.size()));
    for (std::int32_t r : rooms) s.WRITEINTEGER(r);
    return s.bytes();
}

std::array<Bytes, SEC_COUNT> DefaultSections()
{
    common::CStream roomTail;
    roomTail.WRITEINTEGER(100000);
    roomTail.WRITEINTEGER(10000000);
    return {
        CountedList(700, {}),
        RegistrySection(400, {}),
        RegistrySection(400, {}),
        RegistrySection(400, {}),
        RegistrySection(420, {}),
        RegistrySection(400, {}),
        RegistrySection(540, {}),
        RegistrySection(500, {}),
        RegistrySection(400, {}),
        RegistrySection(420, {}, roomTail.bytes()),
        CountedList(620, {}),
        HelpRecord({}),
        InitCodeSection({}),
        RoomOrderSection({0}),
    };
}

namespace {

// The frame the editor draws at random, given by the description; the filler after the
// room order is part of the sections here, as the description gives it in bytes.
common::RBodyFrame frameOf(const RGame& g)
{
    return {.seed = g.seed, .before = g.preFiller, .after = g.postFiller, .reserved = g.reserved, .trailing = {}};
}

void writeSections(common::CStream& s, const RGame& g)
{
    s.WRITEINTEGER(g.gameId);
    s.write(g.guid.data(), 16);
    for (const Bytes& section : g.sections) writeRaw(s, section);
    writeRaw(s, g.bodyTrailer);
}

}  // namespace

Bytes GameBody(const RGame& g)
{
    const common::RBodyFrame frame = frameOf(g);
    common::CStream body;
    common::beginGameBody(body, frame);
    writeSections(body, g);
    common::endGameBody(body, frame);
    Bytes bytes = body.bytes();
    // What the editor never writes: a stored seed other than the one it scrambled with.
    // The seed follows the two filler counts and the filler before it, unscrambled.
    if (g.storedSeed) patchInteger(bytes, 8 + 4 * g.preFiller.size(), *g.storedSeed);
    return bytes;
}

Bytes GameFile(const RGame& g)
{
    // The head field by field, for what the editor never writes: another magic or version,
    // options or packed file of any bytes.
    common::CStream s;
    s.WRITEINTEGER(g.magic);
    s.WRITEINTEGER(g.version);
    s.WRITEBOOLEAN(g.debug);
    writeRaw(s, g.options);
    s.WRITESTRING(g.packedName);
    writeBlockC(s, g.packedFile);
    if (g.bodyZeros > 0) {
        writeRaw(s, PackedBlock(GameBody(g), g.bodyZeros));
    } else {
        // Stored, as the editor stores it.
        common::CStream body(GameBody(g));
        s.WRITESTREAMC(body, common::PACK_STORED);
    }
    writeRaw(s, g.fileTrailer);
    return s.bytes();
}

bool WriteGameFile(const RGame& game, const std::string& path)
{
    common::CStream s(GameFile(game));
    return s.saveToFile(path);
}

// Sections the writer makes of every kind, each with a record or two.
RGame GameOfEverySection()
{
    static const common::CBitmap image(3, 2, 24);
    RGame g;
    ROptions options{.backImage = &image, .loadImage = &image};
    options.constants = {{"k", "1"}};
    g.options = OptionsBlock(options);
    g.preFiller = {7, 8};
    g.postFiller = {9};
    g.sections[SEC_EXTENSIONS] = CountedList(
        700, {ExtensionPackageRecord(
                 {.name = "P",
                  .files = {{.fileName = "a.txt", .kind = 4, .functions = {{.name = "f", .id = 1}},
                             .constants = {{.name = "c", .value = "2"}}, .bytes = {1, 2}},
                            {.fileName = "s.vll", .kind = 2, .bytes = {'#', 'd', '\r'}}}})});
    g.sections[SEC_SOUNDS] = RegistrySection(400, {RSlot{"s", SoundRecord({.data = Bytes{1, 2, 3}})}, std::nullopt});
    g.sections[SEC_DATAFILES] = CountedList(620, {DataFileRecord({.fileName = "d", .data = {4}})});
    g.sections[SEC_HELP] = HelpRecord({.text = {'t'}});
    g.sections[SEC_INITCODE] = InitCodeSection({"x"});
    return g;
}

RGame GameOfSounds(int count, std::int64_t bytes)
{
    std::vector<std::optional<RSlot>> slots;
    for (int i = 0; i < count; ++i)
        slots.push_back(RSlot{"snd" + std::to_string(i), SoundRecord({.packed = PackedBlock({}, bytes)})});
    RGame game;
    game.sections[SEC_SOUNDS] = RegistrySection(400, slots);
    return game;
}

RGame GameOfIncludedFiles(int count, std::int64_t bytes)
{
    std::vector<Bytes> files;
    for (int i = 0; i < count; ++i)
        files.push_back(DataFileRecord({.fileName = "inc" + std::to_string(i) + ".bin", .packed = PackedBlock({}, bytes)}));
    RGame game;
    game.sections[SEC_DATAFILES] = CountedList(620, files);
    return game;
}

std::string ModelTextClaiming(std::int64_t count, std::int64_t blanks)
{
    return "100\n" + std::to_string(count) + "\n" + std::string(static_cast<std::size_t>(blanks), ' ');
}

Bytes JpegOfEmptyScans(int width, int height, int scans)
{
    Bytes out;
    const auto byte = [&out](int v) { out.push_back(static_cast<std::uint8_t>(v)); };
    const auto word = [&byte](int v) { byte(v >> 8), byte(v & 0xFF); };
    word(0xFFD8);
    // One quantisation table of ones.
    word(0xFFDB), word(2 + 1 + 64), byte(0);
    for (int i = 0; i < 64; ++i) byte(1);
    // Progressive, 8 bits, one component sampled 1 x 1.
    word(0xFFC2), word(2 + 6 + 3), byte(8), word(height), word(width), byte(1);
    byte(1), byte(0x11), byte(0);
    // A DC table of one one-bit code: difference 0, which is what missing data reads as.
    word(0xFFC4), word(2 + 1 + 16 + 1), byte(0x00), byte(1);
    for (int i = 1; i < 16; ++i) byte(0);
    byte(0);
    // First DC scans at full precision: each is legal after the last, and each walks
    // every block of the image.
    for (int i = 0; i < scans; ++i) {
        word(0xFFDA), word(2 + 1 + 2 + 3), byte(1);
        byte(1), byte(0x00);
        byte(0), byte(0), byte(0);
    }
    word(0xFFD9);
    return out;
}

namespace {

// One frame of FW x FH pixels of colour 0 at (X, 0), at the deepest compression its codes
// allow.
void appendGifFrame(Bytes& out, int x, int fw, int fh)
{
    const auto byte = [&out](int v) { out.push_back(static_cast<std::uint8_t>(v)); };
    const auto word = [&byte](int v) { byte(v & 0xFF), byte(v >> 8); };
    byte(0x2C), word(x), word(0), word(fw), word(fh), byte(0);
    // The codes as the reader's table grows: after the clear code each code names a run of
    // colour 0 one pixel longer than the last, until the table is full; from then on the
    // longest run repeats, the table kept full rather than cleared.
    constexpr int kMinCodeBits = 2, kClear = 4, kEnd = 5, kLastCode = 4095;
    byte(kMinCodeBits);
    CBitWriter bits;
    int width = kMinCodeBits + 1, running = kEnd + 1, next = 1 << width;
    bits.put(kClear, width);
    const auto code = [&](int c) {
        bits.put(static_cast<std::uint32_t>(c), width);
        if (running < kLastCode + 2 && ++running > next && width < 12) next <<= 1, ++width;
    };
    const auto runOf = [](int c) { return c == 0 ? 1 : c - kEnd + 1; };
    std::int64_t left = std::int64_t(fw) * fh;
    int last = -1;
    while (left > 0) {
        int c = last < 0 ? 0 : std::min(last == 0 ? kEnd + 1 : last + 1, kLastCode);
        if (runOf(c) > left) c = left == 1 ? 0 : static_cast<int>(left) + kEnd - 1;
        code(c);
        left -= runOf(c);
        last = c;
    }
    code(kEnd);
    const Bytes packed = bits.finish();
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
        byte(static_cast<int>(n));
        out.insert(out.end(), packed.begin() + std::ptrdiff_t(at), packed.begin() + std::ptrdiff_t(at + n));
    }
    byte(0);
}

}  // namespace

Bytes GifOfOneFrame(int sw, int sh, int fw, int fh) { return GifOfFrames(sw, sh, 1, fw, fh, 0); }

Bytes GifOfFrames(int sw, int sh, int frames, int fw, int fh, std::size_t size)
{
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    const auto byte = [&out](int v) { out.push_back(static_cast<std::uint8_t>(v)); };
    const auto word = [&byte](int v) { byte(v & 0xFF), byte(v >> 8); };
    // A global palette of two colours, black and white.
    word(sw), word(sh), byte(0x80), byte(0), byte(0);
    for (int v : {0, 0, 0, 255, 255, 255}) byte(v);
    for (int frame = 0; frame < frames; ++frame) appendGifFrame(out, frame % std::max(sw - fw + 1, 1), fw, fh);
    byte(0x3B);
    if (out.size() < size) out.resize(size, 0);
    return out;
}

}  // namespace gamewriter
