// ExtensionPackages.h: installed extension packages for the package windows' tests: a
// program folder in a scratch folder with its extensions folder, description files written
// there and the registry read from them; emptied again afterwards. Also a stand-in for the
// system's "open" command that hands its argument to the test through a pipe, so that a
// test reads it as soon as the started program has run, without waiting on a clock.
// Header only: only the editor's test programs include it.
#pragma once
#include <sys/stat.h>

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

// "xdg-open" first on the path for one test: it writes its argument into a pipe, which
// OPENED reads (blocking until the stand-in has run).
class CStandInOpen {
public:
    CStandInOpen()
    {
        std::filesystem::create_directories(bin.path());
        ::mkfifo(pipe().c_str(), 0600);
        const std::string script = bin / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << pipe() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    std::string OPENED() const
    {
        std::ifstream in(pipe());
        std::string line;
        std::getline(in, line);
        return line;
    }

private:
    std::string pipe() const { return bin / "opened"; }
    CScratchFolder bin;
    CScopedEnv path{"PATH", bin.path() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "")};
};

}  // namespace testing_support
