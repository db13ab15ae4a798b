// Support_Manual.cpp: where the manual's pages are.
#include "Support/Support_Manual.h"

#include <filesystem>

#include "Support/Support_EditorDialog.h"

namespace vorge {

std::string MANUAL_FOLDER() { return EDITORSYSTEM().programFolder() + "help/"; }

std::string MANUAL_PATH(TManualPage page)
{
    switch (page) {
    case TManualPage::Contents: return MANUAL_FOLDER() + "index.html";
    case TManualPage::Website: return MANUAL_FOLDER() + "about.html";
    }
    return MANUAL_FOLDER() + "index.html";
}

std::string MANUAL_CHECK(TManualPage page)
{
    const std::string path = MANUAL_PATH(page);
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return {};
    return "Cannot open the help file " + path + ": it is not there.";
}

}  // namespace vorge
