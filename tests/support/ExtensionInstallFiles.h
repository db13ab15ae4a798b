// ExtensionInstallFiles.h: extension packages and their install files as the tests make
// them: a package record with its files, and the scrambled install file that carries it.
// Header only: only the editor's test programs include it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Extension/Extension_Class.h"
#include "Support/Support_Stream.h"

namespace testing_support {

inline std::vector<std::uint8_t> bytesOf(const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

struct RPackageFile {
    std::string name;
    std::int32_t kind;
    std::string bytes;
    std::vector<std::string> functions = {};
};

inline vorge::CExtensionPackage packageOf(const std::string& name, const std::vector<RPackageFile>& files,
                                          std::vector<std::string> uses = {})
{
    vorge::CExtensionPackage p;
    p.S_NAME = name;
    p.S_FOLDER = name + "_files";
    p.S_USES = std::move(uses);
    p.SETCINCLUDES(static_cast<std::int32_t>(files.size()));
    for (std::size_t k = 0; k < files.size(); ++k) {
        vorge::CExtensionFile& f = *p.S_INCLUDES[k];
        f.S_FILENAME = files[k].name;
        f.S_KIND = files[k].kind;
        f.SETCFUNCTIONS(static_cast<std::int32_t>(files[k].functions.size()));
        for (std::size_t i = 0; i < files[k].functions.size(); ++i) f.S_FUNCTIONS[i]->S_NAME = files[k].functions[i];
    }
    return p;
}

// An install file: the header, then the scrambled description, help and file blocks. A
// package given help without a help file name calls it "manual.chm".
inline std::vector<std::uint8_t> installFile(vorge::CExtensionPackage p, const std::vector<RPackageFile>& files,
                                             const std::optional<std::string>& help = {},
                                             std::int32_t magic = 1234321, std::int32_t version = 701,
                                             std::int32_t seed = 4711)
{
    common::CStream s;
    s.WRITEINTEGER(magic);
    s.WRITEINTEGER(version);
    s.WRITEINTEGER(seed);
    const std::int64_t first = s.position() + 1;
    if (help && p.S_HELPFILE.empty()) p.S_HELPFILE = "manual.chm";
    p.SAVETOSTREAM(s);
    if (help) {
        common::CStream h(bytesOf(*help));
        s.WRITESTREAMC(h);
    }
    for (const RPackageFile& f : files) {
        common::CStream block(bytesOf(f.bytes));
        s.WRITESTREAMC(block);
    }
    s.ENCRYPT(seed, first, 0);
    return s.bytes();
}

}  // namespace testing_support
