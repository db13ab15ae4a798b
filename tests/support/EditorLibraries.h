// EditorLibraries.h: action libraries put straight into the editor's library table for one
// test, with definitions made in place; the table is emptied when the scope ends.
// Header only: only the editor's test programs link the editor's core.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Library/Library_Main.h"

namespace testing_support {

// One argument of a definition: name, kind, default and menu.
struct RTestArgument {
    std::string name;
    std::int32_t kind = 0;
    std::string def;
    std::string menu;
};

class CScopedLibraries {
public:
    CScopedLibraries() { vorge::LIBRARY_CLEAR(); }
    ~CScopedLibraries() { vorge::LIBRARY_CLEAR(); }
    CScopedLibraries(const CScopedLibraries&) = delete;
    CScopedLibraries& operator=(const CScopedLibraries&) = delete;

    // A library at the end of the table.
    vorge::CActionLibrary& add(std::int32_t id, const std::string& caption = "lib", bool advanced = false)
    {
        auto library = std::make_unique<vorge::CActionLibrary>();
        library->S_ID = id;
        library->S_CAPTION = caption;
        library->S_ADVANCED = advanced;
        vorge::CActionLibrary& made = *library;
        vorge::THELIBS[std::size_t(vorge::LIBCOUNT++)] = std::move(library);
        vorge::STANDARDCOUNT = vorge::LIBCOUNT;
        return made;
    }

    // A definition at the end of LIBRARY with its list and hint templates; its picture is
    // a 24 x 24 square of COLOUR (0xRRGGBB) on a transparent magenta corner.
    static vorge::CActionDefinition& define(vorge::CActionLibrary& library, std::int32_t id,
                                            std::int32_t kind = vorge::ACT_NORMAL, const std::string& list = "",
                                            const std::string& hint = "", std::vector<RTestArgument> args = {},
                                            std::uint32_t colour = 0x2040C0)
    {
        auto d = vorge::CActionDefinition::CREATE(id);
        d->S_KIND = kind;
        d->S_SHORTDESC = "Action " + std::to_string(id);
        d->S_LISTTEXT = list;
        d->S_HINTTEXT = hint;
        d->S_ARGUMENTCOUNT = static_cast<std::int32_t>(args.size());
        for (std::size_t i = 0; i < args.size() && i < 8; ++i) {
            d->S_ARG_NAME[i] = args[i].name;
            d->S_ARG_KIND[i] = args[i].kind;
            d->S_ARG_DEFAULT[i] = args[i].def;
            d->S_ARG_MENU[i] = args[i].menu;
        }
        common::CBitmap picture(24, 24, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) picture.setArgb(x, y, x < 2 && y > 21 ? 0xFF00FFu : colour);
        if (kind != vorge::ACT_SEPARATOR && kind != vorge::ACT_PLACEHOLDER && kind != vorge::ACT_NOTPLACED)
            d->S_IMAGEINDEX = library.S_IMAGELIST.ADDMASKED(picture, common::TGraphicsColor(0xFF00FF));
        d->S_IMAGELIST = &library.S_IMAGELIST;
        vorge::CActionDefinition& made = *d;
        library.S_ACTIONS.push_back(std::move(d));
        return made;
    }
};

}  // namespace testing_support
