// Fuzz_Editor.cpp: the editor's model for the fuzz targets of its readers.
#include "Fuzz_Editor.h"

#include <filesystem>
#include <memory>

#include "Fuzz_Main.h"
#include "Resource/Resource_Kinds.h"
#include "Main/Resource_Main.h"
#include "Resource/Resource_Tree.h"
#include "Support/Support_EditorDialog.h"
#include "Vorge/Vorge_Preferences.h"

namespace fuzz {

namespace {

// Gives the editor a machine with fixed answers, so nothing that varies between runs reaches the
// model through it. buildEditor installs it before newGame fills the resource lists; after that,
// newGame resets them and savedGame writes them out.
class CStillMachine final : public vorge::IEditorSystem {
public:
    int screenWidth() override { return 1024; }
    int screenHeight() override { return 768; }
    int random(int) override { return 0; }
    // Ends in a slash because programFolder() below appends "extensions" directly to it.
    std::string programFolder() override { return workFolder() + "/program/"; }
    double now() override { return 46000.5; }
};

}  // namespace

void buildEditor()
{
    vorge::EDITORSYSTEM_SET(std::make_unique<CStillMachine>());
    vorge::PREF_ADVANCED = true;
    vorge::PREF_BACKUP = false;
    newGame();
}

std::string programFolder()
{
    const std::string folder = vorge::EDITORSYSTEM().programFolder();
    std::error_code ec;
    // Makes the program folder and its extensions folder in one call; a failure goes into ec and
    // is ignored.
    std::filesystem::create_directories(folder + "extensions", ec);
    return folder;
}

void newGame()
{
    vorge::RESOURCE_INIT();
}

common::CStream savedGame()
{
    common::CStream s;
    require(vorge::SAVEIT(s), "the open game does not save");
    return s;
}

}  // namespace fuzz
