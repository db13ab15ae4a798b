// Fuzz_Runner.cpp: the runner for the fuzz targets of its readers.
#include "Fuzz_Runner.h"

#include "Main/Main_Game.h"

namespace fuzz {

// The runner lives to the end of the process and is never taken down: the registries its
// teardown empties, made after it, are gone before a static of this unit would go.
void buildRunner()
{
    static quon::CGame* game = new quon::CGame;
    (void)game;
}

}  // namespace fuzz
