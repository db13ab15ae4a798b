// Main_Load.h: reading the game data file: the plain header with the options, then the
// inflated and descrambled body with its sections in their fixed order.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "Game/Game_Frame.h"
#include "Support/Support_Stream.h"

namespace quon {

// Reads one section of the body; false when its data is rejected.
using TSectionLoader = bool (*)(common::CStream& stream);

struct RGameSection {
    int progress;
    const char* caption;
    TSectionLoader load;
};

using common::TGameSection;
using enum common::TGameSection;

// The readers of the body's sections, in file order, with their progress and caption.
extern const std::array<RGameSection, SECTION_COUNT> GAME_SECTIONS;

// The line a load or preparation that ran out of memory ends with: "Out of memory while "
// and the stage it reached, with a small first letter ("loading sprites"), and a full stop.
std::string LOAD_OUTOFMEMORY(std::string_view stage);

// Reads the file into memory and loads it; false (with the reason logged) on any failure.
bool LOADGAME(const std::string& fileName);
// Loads a game file held in memory; a read failure anywhere is logged as a damaged file.
bool LOADGAMESTREAM(common::CStream& stream);
// The head and the packed file; opens the window and the loading screen before the body.
bool LOADGAMEDATA(common::CStream& stream);
// The inflated body: filler, seed, descrambling, game id and guid, then every section.
bool LOADACTUALGAME(common::CStream& stream);

}  // namespace quon
