// fuzz_library: an action library file read.
#include "Fuzz_Main.h"
#include "Library/Library_Library.h"

// Builds the image list just from a library that loaded; a refused file ends the run without a
// finding.
void fuzz::setUp() {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::run([&] {
        common::CStream stream = fuzz::streamOf(data, size);
        vorge::CActionLibrary library;
        if (library.LOADFROMSTREAM(stream)) library.CREATEIMAGELIST();
    });
    return 0;
}
