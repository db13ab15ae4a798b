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

}  // namespace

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
    s.WRITEBOOLEAN(sound.data.has_value());
    if (sound.data) writeBlockC(s, *sound.data);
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
