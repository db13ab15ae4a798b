// fuzz_game_file: a whole game data file through the runner's loader.
#include "Fuzz_Main.h"
#include "Fuzz_Runner.h"
#include "Main/Main_Load.h"

void fuzz::setUp() { buildRunner(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::run([&] {
        fuzz::RGameScope scope;
        common::CStream stream = fuzz::streamOf(data, size);
        quon::LOADGAMESTREAM(stream);
    });
    return 0;
}
