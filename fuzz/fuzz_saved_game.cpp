// fuzz_saved_game: a saved game read as the load command reads it, then applied.
#include "Fuzz_Main.h"
#include "Fuzz_Runner.h"
#include "Run/Run_SaveGame.h"

void fuzz::setUp() { buildRunner(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::run([&] {
        fuzz::RGameScope scope;
        common::CStream stream = fuzz::streamOf(data, size);
        quon::RSavedGame game;
        if (quon::SAVEGAME_READ(stream, game) != quon::TSaveRead::Ok) return;
        std::vector<std::unique_ptr<quon::CRoom>> rooms;
        quon::SAVEGAME_APPLY(game, rooms);
        common::CStream again;
        quon::SAVEGAME_WRITE(again, rooms);
    });
    return 0;
}
