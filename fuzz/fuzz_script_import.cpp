// fuzz_script_import: a script text file imported into the resource tree.
#include "Fuzz_Editor.h"
#include "Fuzz_Main.h"
#include "Main/Script_Main.h"

void fuzz::setUp() { buildEditor(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::run([&] {
        fuzz::newGame();
        vorge::SCRIPT_IMPORT(fuzz::fileOf("scripts.vll", data, size));
        fuzz::savedGame();
        fuzz::newGame();
    });
    return 0;
}
