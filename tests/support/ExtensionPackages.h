// ExtensionPackages.h: installed extension packages for the package windows' tests: a
// program folder in a scratch folder with its extensions folder, description files written
// there and the registry read from them; emptied again afterwards.
// Header only: only the editor's test programs include it.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Extension/Extension_Main.h"
#include "Library/Library_Main.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedEditorDialogs.h"

namespace testing_support {

struct RPackageInfo {
    std::string name;
    bool hidden = false;
    std::string helpFile = "";
    std::string description = "";
};

class CInstalledPackages {
public:
    explicit CInstalledPackages(CFixedEditorSystem& system)
    {
        std::filesystem::create_directories(folder / "program/extensions");
        system.folder = folder / "program/";
    }
    ~CInstalledPackages()
    {
        vorge::LIBRARY_CLEAR();
        vorge::EXTENSION_CLEAR();
    }
    std::string ext(const std::string& name = "") const { return folder / ("program/extensions/" + name); }
    // Writes the packages' description files (and their help files) and reads the registry.
    void install(const std::vector<RPackageInfo>& packages)
    {
        for (const RPackageInfo& info : packages) {
            vorge::CExtensionPackage p;
            p.S_NAME = info.name;
            p.S_HIDDEN = info.hidden;
            p.S_HELPFILE = info.helpFile;
            p.S_DESCRIPTION = info.description;
            p.S_AUTHOR = info.name + " author";
            p.S_VERSION = "1.0";
            p.S_DATE = "2026";
            p.S_LICENSE = "free";
            p.SAVETOFILE(ext(info.name + ".ved"));
            if (!info.helpFile.empty()) std::ofstream(ext(info.helpFile)) << "help";
        }
        vorge::EXTENSION_READ();
    }
    // The used packages' names in index order.
    static std::vector<std::string> used()
    {
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < vorge::EXTENSION_NUMBER(); ++i)
            if (vorge::EXTENSION_USED(i)) out.push_back(vorge::EXTENSION_NAME(i));
        return out;
    }
    static void use(const std::string& name) { vorge::EXTENSION_ADD(vorge::EXTENSION_FIND(name)); }

    CScratchFolder folder;
};

}  // namespace testing_support
