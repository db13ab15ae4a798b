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

std::array<std::unique_ptr<CActionLibrary>, LIBRARY_MAX> THELIBS;
std::int32_t LIBCOUNT = 0;
std::int32_t STANDARDCOUNT = 0;

namespace {

void error(const std::string& text) { common::SHOWMESSAGE(text, common::TDialogKind::Error); }

// Loads the files in order into the table after LIBCOUNT until it is full.
void loadInto(const std::string& folder, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        if (LIBCOUNT >= LIBRARY_MAX) {
            error("Not all action libraries could be loaded.");
            return;
        }
        auto library = std::make_unique<CActionLibrary>();
        if (!library->LOADFROMFILE(folder + name)) {
            error("Error loading action library: " + name);
            continue;
        }
        THELIBS[std::size_t(LIBCOUNT++)] = std::move(library);
        if (LIBCOUNT == LIBRARY_MAX) {
            error("Not all action libraries could be loaded.");
            return;
        }
    }
}

void freeFrom(std::int32_t first)
{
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
    return common::readInitCodeSection(stream, dropped);
}

bool LIBRARY_SAVE_INITCODE(common::CStream& stream, bool /*forGame: both files hold the same bytes*/)
{
    std::vector<std::string> codes;
    for (std::int32_t i = 0; i < LIBCOUNT; ++i) codes.push_back(THELIBS[std::size_t(i)]->S_INITCODE);
    common::writeInitCodeSection(stream, codes);
    return true;
}

}  // namespace vorge
