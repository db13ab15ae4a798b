// Library_Main.h: the table of loaded action libraries, the standard ones first and then
// those the game's extension packages bring, with the lookup of a definition by its ids
// and the init-code section of project and game files.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "Action/Action_Record.h"
#include "Library/Library_Library.h"
#include "Support/Support_Stream.h"

namespace vorge {

inline constexpr std::int32_t LIBRARY_MAX = 100;

extern std::array<std::unique_ptr<CActionLibrary>, LIBRARY_MAX> THELIBS;
extern std::int32_t LIBCOUNT;
extern std::int32_t STANDARDCOUNT;

// Reloads the whole table from the "lib" folder beside the program.
void LIBRARY_INIT_STANDARD();
// Reloads the libraries after the standard ones from the packages the game uses.
void LIBRARY_INIT_EXTENSION();
// Empties the table.
void LIBRARY_CLEAR();
std::int32_t LIBRARY_COUNT();
CActionLibrary* LIBRARY_FIND(std::int32_t index);
// The first definition of that id in a library of that id, earlier libraries first.
CActionDefinition* LIBRARY_FINDACTION(std::int32_t libraryId, std::int32_t actionId);
// Reads the init-code section and drops it; false for another version or damaged data.
bool LIBRARY_LOAD_INITCODE(common::CStream& stream);
bool LIBRARY_SAVE_INITCODE(common::CStream& stream, bool forGame);

}  // namespace vorge
