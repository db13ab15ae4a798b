// Library_Main.h: the table of loaded action libraries, the standard ones first and then
// those the game's extension packages bring, with the lookup of a definition by its ids
// and the init-code section of project and game files.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// The palette: one page per library, on each a grid of action buttons, 3 to a row of 32
// pixels, with labelled separators between groups.
inline constexpr std::int32_t PALETTE_CELL = 32;
inline constexpr std::int32_t PALETTE_COLUMNS = 3;
inline constexpr std::int32_t PALETTE_BUTTON = 25;
inline constexpr std::int32_t PALETTE_SEPARATOR = 16;

// One thing placed on a page: an action button, or the line and the label of a separator.
struct RPaletteItem {
    enum class TKind { Button, Bevel, Label } kind = TKind::Button;
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    // A button's library id x 1000 + action id; the ids themselves travel with a drag, so
    // an action id of 1000 or more is never taken for another library's.
    std::int32_t Tag = 0;
    std::int32_t libraryId = 0, actionId = 0;
    // A label's caption, a button's hint.
    std::string caption;
    const CImageList* images = nullptr;
    std::int32_t imageIndex = -1;
};

struct RPalettePage {
    std::string caption;
    std::vector<RPaletteItem> items;
};

// The pages of the loaded libraries in table order, COLUMNS buttons to a row; advanced
// libraries and definitions only in advanced mode, hidden definitions never.
std::vector<RPalettePage> LIBRARY_PALETTE(bool advanced, std::int32_t columns = PALETTE_COLUMNS);

}  // namespace vorge
