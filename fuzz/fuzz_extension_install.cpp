// fuzz_extension_install: a package's install file installed into the extensions folder of
// the program folder, which lies in the work folder.
#include "Extension/Extension_Main.h"
#include "Fuzz_Editor.h"
#include "Fuzz_Main.h"

void fuzz::setUp() { buildEditor(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::run([&] {
        fuzz::programFolder();
        vorge::EXTENSION_READ();
        vorge::EXTENSION_INSTALL_PACKAGE(fuzz::fileOf("package.vex", data, size));
        while (vorge::EXTENSION_NUMBER() > 0 && vorge::EXTENSION_EXISTS(0)) vorge::EXTENSION_UNINSTALL_PACKAGE(0);
        vorge::EXTENSION_INIT();
    });
    return 0;
}
