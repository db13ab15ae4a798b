// GameWriter.cpp: the writers behind the descriptions.
#include "GameWriter.h"

#include "Support/Support_Bitmap.h"
#include "Support/Support_Stream.h"

namespace gamewriter {
namespace {

Bytes take(const common::CStream& s) { return s.bytes(); }

void writeRaw(common::CStream& s, const Bytes& b)
{
    if (!b.empty()) s.write(b.data(), static_cast<std::int64_t>(b.size()));
}

void writeBlockC(common::CStream& s, const Bytes& b)
{
    common::CStream source(b);
    s.WRITESTREAMC(source);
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
    return take(s);
}

Bytes OptionsBlock(const ROptions& o)
{
    common::CStream s;
    s.WRITEINTEGER(o.version);
    s.WRITEBOOLEAN(o.fullscreen);
    s.WRITEBOOLEAN(o.interpolate);
    s.WRITEBOOLEAN(o.noBorder);
    s.WRITEBOOLEAN(o.showCursor);
    s.WRITEINTEGER(o.scale);
    s.WRITEBOOLEAN(o.sizeable);
    s.WRITEBOOLEAN(o.stayOnTop);
    s.WRITEINTEGER(o.windowColor);
    s.WRITEBOOLEAN(o.changeResolution);
    s.WRITEINTEGER(o.colorDepth);
    s.WRITEINTEGER(o.resolution);
    s.WRITEINTEGER(o.frequency);
    s.WRITEBOOLEAN(o.noButtons);
    s.WRITEBOOLEAN(o.sync);
    s.WRITEBOOLEAN(o.screenKey);
    s.WRITEBOOLEAN(o.helpKey);
    s.WRITEBOOLEAN(o.quitKey);
    s.WRITEBOOLEAN(o.saveKey);
    s.WRITEBOOLEAN(o.screenshotKey);
    s.WRITEBOOLEAN(o.closeEsc);
    s.WRITEINTEGER(o.priority);
    s.WRITEBOOLEAN(o.freeze);
    s.WRITEBOOLEAN(o.showProgress);
    if (o.showProgress) {
        s.WRITEBITMAP(o.backImage);
        s.WRITEBITMAP(o.frontImage);
    }
    s.WRITEBITMAP(o.loadImage);
    s.WRITEBOOLEAN(o.loadTransparent);
    s.WRITEINTEGER(o.loadAlpha);
    s.WRITEBOOLEAN(o.scaleProgress);
    s.WRITEBOOLEAN(o.displayErrors);
    s.WRITEBOOLEAN(o.writeErrors);
    s.WRITEBOOLEAN(o.abortErrors);
    s.WRITEBOOLEAN(o.variableErrors);
    s.WRITEINTEGER(static_cast<std::int32_t>(o.constants.size()));
    for (const auto& [name, value] : o.constants) {
        s.WRITESTRING(name);
        s.WRITESTRING(value);
    }
    return take(s);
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
    return take(s);
}

Bytes CountedList(std::int32_t version, const std::vector<Bytes>& records)
{
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITEINTEGER(static_cast<std::int32_t>(records.size()));
    for (const Bytes& r : records) writeRaw(s, r);
    return take(s);
}

Bytes SoundRecord(const RSound& sound)
{
    common::CStream s;
    s.WRITEINTEGER(sound.version);
    s.WRITEINTEGER(sound.kind);
    s.WRITESTRING(sound.extension);
    s.WRITESTRING(sound.origName);
    s.WRITEBOOLEAN(sound.data.has_value() || !sound.packed.empty());
    if (!sound.packed.empty())
        writeRaw(s, sound.packed);
    else if (sound.data)
        writeBlockC(s, *sound.data);
    s.WRITEINTEGER(sound.effects);
    s.WRITEREAL(sound.volume);
    s.WRITEREAL(sound.pan);
    s.WRITEBOOLEAN(sound.preload);
    return take(s);
}

Bytes ScriptRecord(const std::string& text, std::int32_t version)
{
    common::CStream scrambled;
    scrambled.WRITESTRING(text);
    scrambled.ENCRYPT(common::SCRIPT_SCRAMBLE_SEED, 0, scrambled.size());
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITESTREAMC(scrambled);
    return take(s);
}

Bytes DataFileRecord(const RDataFile& f)
{
    common::CStream s;
    s.WRITEINTEGER(f.version);
    s.WRITESTRING(f.fileName);
    s.WRITESTRING(f.origName);
    s.WRITEBOOLEAN(f.exists);
    s.WRITEINTEGER(f.size);
    s.WRITEBOOLEAN(f.store);
    if (f.exists && f.store) writeBlockC(s, f.data);
    s.WRITEINTEGER(f.exportAction);
    s.WRITESTRING(f.exportDir);
    s.WRITEBOOLEAN(f.overwrite);
    s.WRITEBOOLEAN(f.freeData);
    s.WRITEBOOLEAN(f.removeEnd);
    return take(s);
}

Bytes ExtensionPackageRecord(const RExtPackage& p)
{
    common::CStream s;
    s.WRITEINTEGER(p.version);
    s.WRITESTRING(p.name);
    s.WRITESTRING(p.folder);
    s.WRITEINTEGER(static_cast<std::int32_t>(p.files.size()));
    for (const RExtFile& f : p.files) {
        s.WRITEINTEGER(f.version);
        s.WRITESTRING(f.fileName);
        s.WRITEINTEGER(f.kind);
        s.WRITESTRING(f.init);
        s.WRITESTRING(f.final);
        s.WRITEINTEGER(static_cast<std::int32_t>(f.functions.size()));
        for (const RExtFunction& fn : f.functions) {
            s.WRITEINTEGER(fn.version);
            s.WRITESTRING(fn.name);
            s.WRITESTRING(fn.extName);
            s.WRITEINTEGER(fn.kind);
            s.WRITEINTEGER(fn.id);
            s.WRITEINTEGER(fn.argCount);
            for (std::int32_t t : fn.argTypes) s.WRITEINTEGER(t);
            s.WRITEINTEGER(fn.returnType);
        }
        s.WRITEINTEGER(static_cast<std::int32_t>(f.constants.size()));
        for (const RExtConstant& c : f.constants) {
            s.WRITEINTEGER(c.version);
            s.WRITESTRING(c.name);
            s.WRITESTRING(c.value);
        }
    }
    // The data block: a plain seed, then one compressed block per file that is not an
    // action library, scrambled from offset 5 on.
    common::CStream block;
    block.WRITEINTEGER(p.seed);
    for (const RExtFile& f : p.files)
        if (f.kind != 3) writeBlockC(block, f.bytes);
    block.ENCRYPT(p.seed, 5, 0);
    s.WRITESTREAM(block);
    return take(s);
}

Bytes HelpRecord(const RHelp& h)
{
    common::CStream s;
    s.WRITEINTEGER(h.version);
    s.WRITEINTEGER(h.color);
    s.WRITEBOOLEAN(h.mimic);
    s.WRITESTRING(h.caption);
    s.WRITEINTEGER(h.left);
    s.WRITEINTEGER(h.top);
    s.WRITEINTEGER(h.width);
    s.WRITEINTEGER(h.height);
    s.WRITEBOOLEAN(h.border);
    s.WRITEBOOLEAN(h.sizeable);
    s.WRITEBOOLEAN(h.onTop);
    s.WRITEBOOLEAN(h.modal);
    if (!h.packedText.empty())
        writeRaw(s, h.packedText);
    else
        writeBlockC(s, h.text);
    return take(s);
}

Bytes InitCodeSection(const std::vector<std::string>& codes, std::int32_t version)
{
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITEINTEGER(static_cast<std::int32_t>(codes.size()));
    for (const std::string& c : codes) s.WRITESTRING(c);
    return take(s);
}

Bytes RoomOrderSection(const std::vector<std::int32_t>& rooms, std::int32_t version)
{
    common::CStream s;
    s.WRITEINTEGER(version);
    s.WRITEINTEGER(static_cast<std::int32_t>(rooms.size()));
    for (std::int32_t r : rooms) s.WRITEINTEGER(r);
    return take(s);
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

Bytes GameBody(const RGame& g)
{
    common::CStream s;
    s.WRITEINTEGER(static_cast<std::int32_t>(g.preFiller.size()));
    s.WRITEINTEGER(static_cast<std::int32_t>(g.postFiller.size()));
    for (std::int32_t v : g.preFiller) s.WRITEINTEGER(v);
    s.WRITEINTEGER(g.storedSeed.value_or(g.seed));
    for (std::int32_t v : g.postFiller) s.WRITEINTEGER(v);
    const std::int64_t reservedAt = s.position();
    s.WRITEINTEGER(g.reserved);
    s.WRITEINTEGER(g.gameId);
    s.write(g.guid.data(), 16);
    for (const Bytes& section : g.sections) writeRaw(s, section);
    writeRaw(s, g.bodyTrailer);
    s.ENCRYPT2(g.seed, reservedAt + 1, 0);
    return take(s);
}

Bytes GameFile(const RGame& g)
{
    common::CStream s;
    s.WRITEINTEGER(g.magic);
    s.WRITEINTEGER(g.version);
    s.WRITEBOOLEAN(g.debug);
    writeRaw(s, g.options);
    s.WRITESTRING(g.packedName);
    writeBlockC(s, g.packedFile);
    writeBlockC(s, GameBody(g));
    writeRaw(s, g.fileTrailer);
    return take(s);
}

bool WriteGameFile(const RGame& game, const std::string& path)
{
    common::CStream s(GameFile(game));
    return s.saveToFile(path);
}

}  // namespace gamewriter
