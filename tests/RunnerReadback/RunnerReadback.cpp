// RunnerReadback.cpp: runs the runner's sprite, background and extension package readers
// and copies what they read into plain fields.
#include "support/RunnerReadback.h"

#include <filesystem>

#include "Background/Background_Main.h"
#include "Extension/Extension_Class.h"
#include "Support/Support_File.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_Stream.h"

namespace testing_support {

namespace {

RRunnerImage imageOf(const common::CBitmap32& image)
{
    return RRunnerImage{image.WIDTH(), image.HEIGHT(), image.WORDS()};
}

}  // namespace

bool readRunnerSprites(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerSprite>>& out)
{
    out.clear();
    common::CStream in(section);
    const bool ok = quon::SPRITE_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::SPRITE_NUMBER(); ++i) {
        const quon::CSprite* s = quon::SPRITE_DATA(i);
        if (s == nullptr) {
            out.emplace_back();
            continue;
        }
        RRunnerSprite r{quon::SPRITE_NAME(i), s->I_W, s->I_H, s->I_BBOX.left, s->I_BBOX.top, s->I_BBOX.right,
                        s->I_BBOX.bottom, s->I_TRANSP, s->I_SMOOTH, s->I_PRELOAD, s->I_BBOXMODE, s->I_COLCHECK,
                        s->I_XORIG, s->I_YORIG, {}};
        for (const common::CBitmap32& image : s->I_BITMAPS) r.images.push_back(imageOf(image));
        out.emplace_back(std::move(r));
    }
    quon::SPRITE_INIT();
    return ok;
}

bool readRunnerBackgrounds(const std::vector<std::uint8_t>& section,
                           std::vector<std::optional<RRunnerBackground>>& out)
{
    out.clear();
    common::CStream in(section);
    const bool ok = quon::BACKGROUND_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::BACKGROUND_NUMBER(); ++i) {
        const quon::CBackground* b = quon::BACKGROUND_DATA(i);
        if (b == nullptr) {
            out.emplace_back();
            continue;
        }
        RRunnerBackground r{quon::BACKGROUND_NAME(i), b->I_W, b->I_H, b->I_TRANSP, b->I_SMOOTH, b->I_PRELOAD, {}};
        if (b->I_BITMAP) r.image = imageOf(*b->I_BITMAP);
        out.emplace_back(std::move(r));
    }
    quon::BACKGROUND_INIT();
    return ok;
}

bool readRunnerExtension(const std::vector<std::uint8_t>& record, RRunnerExtension& out)
{
    out = {};
    // The runner unpacks into the run's temporary folder; a test without one gets its own.
    std::optional<common::CTempFolderScope> temp;
    if (common::TEMPDIR().empty()) temp.emplace();
    common::CStream in(record);
    quon::CExtensionPackage p;
    if (!p.LOADFROMEXESTREAM(in)) return false;
    out.name = p.S_NAME;
    out.folder = p.S_FOLDER;
    for (const auto& file : p.S_INCLUDES) {
        RRunnerExtensionFile f{file->S_FILENAME, file->S_KIND, file->S_INIT, file->S_FINAL, {}, {}, {}, {}};
        for (const auto& fn : file->S_FUNCTIONS) {
            f.functions.push_back({fn->S_NAME, fn->S_EXTNAME, fn->S_KIND, fn->S_ID, fn->S_ARGCOUNT, fn->S_RETURNTYPE,
                                   std::vector<std::int32_t>(fn->S_ARGTYPE.begin(), fn->S_ARGTYPE.end())});
            if (f.script.empty()) f.script = fn->S_SCRIPT;
        }
        for (const auto& c : file->S_CONSTANTS) f.constants.emplace_back(c->S_NAME, c->S_VALUE);
        const std::string path = common::FILE_INFOLDER(p.FOLDER(), file->S_FILENAME);
        common::CStream bytes;
        if (!path.empty() && std::filesystem::exists(path) && bytes.loadFromFile(path)) f.unpacked = bytes.bytes();
        out.files.push_back(std::move(f));
    }
    std::error_code ec;
    std::filesystem::remove_all(p.FOLDER(), ec);
    return true;
}

}  // namespace testing_support
