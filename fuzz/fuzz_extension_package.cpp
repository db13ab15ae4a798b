// fuzz_extension_package: an installed package's description file read, saved and read
// again.
#include "Extension/Extension_Class.h"
#include "Fuzz_Editor.h"
#include "Fuzz_Main.h"

// Input that does not load ends the run quietly; once a package has loaded, a failed save or a
// failed second load counts as a finding. Both loads are handed the same nextId, and the contents
// are not compared.
void fuzz::setUp() { buildEditor(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::run([&] {
        std::int32_t nextId = 500000;
        vorge::CExtensionPackage package;
        if (!package.LOADFROMFILE(fuzz::fileOf("package.ved", data, size), nextId)) return;
        const std::string saved = fuzz::workFolder() + "/saved.ved";
        fuzz::require(package.SAVETOFILE(saved), "a package read does not save");
        vorge::CExtensionPackage again;
        fuzz::require(again.LOADFROMFILE(saved, nextId), "a saved package does not read");
    });
    return 0;
}
