// Library_Main.cpp: loading the library table from the folders beside the program.
#include "Library/Library_Main.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Extension/Extension_Main.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog.h"

namespace vorge {

// Keeps the loaded action libraries in one table and answers lookups, init-code saving and palette
// building from it. Slots below LIBCOUNT are filled without gaps, and those below STANDARDCOUNT
// came from the program's own folder. The standard libraries must be loaded first, since loading
// the extension ones frees and refills just the slots after them. Pointers handed out belong to
// the table and end when their library is freed.
std::array<std::unique_ptr<CActionLibrary>, LIBRARY_MAX> THELIBS;
std::int32_t LIBCOUNT = 0;
std::int32_t STANDARDCOUNT = 0;

namespace {

void error(const std::string& text) { common::SHOWMESSAGE(text, common::TDialogKind::Error); }

// Loads the files in order into the table after LIBCOUNT until it is full.
void loadInto(const std::string& folder, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        // True only when the table was already full on entry, for instance with 100 standard
        // libraries, as the check after adding ends the loop otherwise.
        if (LIBCOUNT >= LIBRARY_MAX) {
            error("Not all action libraries could be loaded.");
            return;
        }
        auto library = std::make_unique<CActionLibrary>();
        if (!library->LOADFROMFILE(folder + name)) {
            error("Error loading action library: " + name);
            continue;
        }
        // The count moves only for a library that loaded, so a failed file leaves no empty slot
        // for the lookups to dereference.
        THELIBS[std::size_t(LIBCOUNT++)] = std::move(library);
        if (LIBCOUNT == LIBRARY_MAX) {
            error("Not all action libraries could be loaded.");
            return;
        }
    }
}

void freeFrom(std::int32_t first)
{
    // FIRST must not exceed LIBCOUNT, or the count would rise over empty slots; STANDARDCOUNT
    // keeps to this because clearing resets both.
    for (std::int32_t i = first; i < LIBCOUNT; ++i) THELIBS[std::size_t(i)].reset();
    LIBCOUNT = first;
}

}  // namespace

void LIBRARY_CLEAR()
{
    freeFrom(0);
    STANDARDCOUNT = 0;
}

void LIBRARY_INIT_STANDARD()
{
    const std::string folder = EDITORSYSTEM().programFolder() + "lib/";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error("Cannot locate action library directory.");
        return;
    }
    const std::vector<std::string> names = EXTENSION_LISTFILES(folder, ".lib");
    // Cleared only after the folder is found, so a missing folder leaves the earlier table in use.
    LIBRARY_CLEAR();
    loadInto(folder, names);
    STANDARDCOUNT = LIBCOUNT;
    if (STANDARDCOUNT == 0) error("No action libraries have been found.");
}

void LIBRARY_INIT_EXTENSION()
{
    std::vector<std::string> names;
    EXTENSION_LIBFILES(names);
    std::sort(names.begin(), names.end(), EXTENSION_NAMEBEFORE);
    freeFrom(STANDARDCOUNT);
    // The names are plain: the registry loads no package with a name that leaves the folder.
    loadInto(EXTENSION_FOLDER(), names);
}

std::int32_t LIBRARY_COUNT() { return LIBCOUNT; }

CActionLibrary* LIBRARY_FIND(std::int32_t index)
{
    if (index < 0 || index >= LIBCOUNT) return nullptr;
    return THELIBS[std::size_t(index)].get();
}

CActionDefinition* LIBRARY_FINDACTION(std::int32_t libraryId, std::int32_t actionId)
{
    for (std::int32_t i = 0; i < LIBCOUNT; ++i) {
        const CActionLibrary& library = *THELIBS[std::size_t(i)];
        // Ids may repeat: when a library with this id lacks the action, the search goes on to
        // later libraries.
        if (library.S_ID != libraryId) continue;
        for (const auto& d : library.S_ACTIONS)
            if (d->S_ID == actionId) return d.get();
    }
    return nullptr;
}

bool LIBRARY_LOAD_INITCODE(common::CStream& stream)
{
    // The editor writes the codes of the libraries it has loaded itself.
    std::vector<std::string> dropped;
    // The section has to be read though its codes are dropped, because LOADIT reads the resource
    // tree from the same stream right after it.
    return common::readInitCodeSection(stream, dropped);
}

bool LIBRARY_SAVE_INITCODE(common::CStream& stream, bool /*forGame: both files hold the same bytes*/)
{
    std::vector<std::string> codes;
    for (std::int32_t i = 0; i < LIBCOUNT; ++i) codes.push_back(THELIBS[std::size_t(i)]->S_INITCODE);
    common::writeInitCodeSection(stream, codes);
    return true;
}

std::vector<RPalettePage> LIBRARY_PALETTE(bool advanced, std::int32_t columns)
{
    // At least one column, as nextCell divides by this number.
    columns = std::max(columns, std::int32_t(1));
    std::vector<RPalettePage> pages;
    for (std::int32_t l = 0; l < LIBRARY_COUNT(); ++l) {
        const CActionLibrary& library = *LIBRARY_FIND(l);
        if (library.S_ADVANCED && !advanced) continue;
        RPalettePage& page = pages.emplace_back();
        page.caption = library.S_CAPTION;
        std::int32_t top = 0, column = 0;
        const auto nextCell = [&] {
            if (column == columns - 1) top += PALETTE_CELL;
            column = (column + 1) % columns;
        };
        for (const auto& d : library.S_ACTIONS) {
            if (d->S_HIDDEN || d->S_KIND == ACT_NOTPLACED) continue;
            if (d->S_ADVANCED && !advanced) continue;
            if (d->S_KIND == ACT_PLACEHOLDER) {
                nextCell();
            } else if (d->S_KIND == ACT_SEPARATOR) {
                // A separator closes an unfinished row first. With 3 columns and two buttons
                // placed, top goes from 0 to 32 and then 30, the bevel lies at y 36 with width 88,
                // the label at y 30, and the next row starts at 46.
                if (column != 0) top += PALETTE_CELL;
                column = 0;
                top -= 2;
                RPaletteItem bevel;
                bevel.kind = RPaletteItem::TKind::Bevel;
                bevel.y = top + 6;
                bevel.width = columns * PALETTE_CELL - 8;
                bevel.height = 4;
                page.items.push_back(bevel);
                RPaletteItem label;
                label.kind = RPaletteItem::TKind::Label;
                label.x = 4;
                label.y = top;
                label.caption = " " + d->S_NAME + " ";
                page.items.push_back(label);
                top += PALETTE_SEPARATOR;
            } else {
                RPaletteItem button;
                button.x = column * PALETTE_CELL;
                button.y = top;
                button.width = button.height = PALETTE_BUTTON;
                button.libraryId = library.S_ID;
                button.actionId = d->S_ID;
                // Ids come from library files; the Tag wraps rather than overflows.
                button.Tag = static_cast<std::int32_t>(std::int64_t(library.S_ID) * 1000 + d->S_ID);
                button.caption = d->S_SHORTDESC;
                // Points into the library's own picture list, so a page must not outlive a reload
                // that frees that library.
                button.images = d->S_IMAGELIST;
                button.imageIndex = d->S_IMAGEINDEX;
                page.items.push_back(button);
                nextCell();
            }
        }
    }
    return pages;
}

}  // namespace vorge
