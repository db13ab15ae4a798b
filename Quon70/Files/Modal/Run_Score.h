// Run_Score.h: the game's table of the ten best scores, kept in the settings store under
// the game's own key, and its display in the game window.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Support/Support_Color.h"
#include "Support/Support_FileWrite.h"

namespace quon {

// Display settings, set by the scripts.
extern std::int32_t HIGHSCORE_BACKGROUND;
extern common::TGraphicsColor HIGHSCORE_BACKCOLOR;
extern common::TGraphicsColor HIGHSCORE_COLOR1;
extern common::TGraphicsColor HIGHSCORE_COLOR2;
extern std::string HIGHSCORE_FONTNAME;
extern std::int32_t HIGHSCORE_FONTSIZE;
extern std::int32_t HIGHSCORE_FONTSTYLE;
extern bool HIGHSCORE_BORDER;
extern std::string HIGHSCORE_CAPTION;
extern std::string HIGHSCORE_NOBODY;
extern std::string HIGHSCORE_ESC;

inline constexpr std::string_view MAINKEY = "\\Software\\Velmora\\Scores\\";
// The most name characters an entry holds; longer names are cut.
inline constexpr std::size_t kScoreNameMax = 240;

// The scrambled text of one entry for the running game; DECODESCORE gives false, with
// the outputs unchanged, for a text that is not one.
std::string ENCODESCORE(std::string_view name, std::int32_t score);
bool DECODESCORE(std::string_view text, std::string& name, std::int32_t& score);

void GETALL(std::int32_t place, std::string& name, std::int32_t& score);
std::string GETNAME(std::int32_t place);
std::int32_t GETSCORE(std::int32_t place);
// Every change of the table (SETALL and the changes below) is written whole, in one replace
// of the store's file: a game killed at any moment leaves the table as it was or as it
// became, never a mix. Each gives what the write came to.
common::RFileWrite SETALL(std::int32_t place, std::string_view name, std::int32_t score);

// Drops the store object, so the next access opens the store again where the settings
// folder now points.
void HIGHSCORE_STORE_RESET();

std::int32_t HIGHSCORE_VALUE(std::int32_t place);
std::string HIGHSCORE_NAME(std::int32_t place);
common::RFileWrite HIGHSCORE_CLEAR();
common::RFileWrite HIGHSCORE_ADD(std::string_view name, std::int32_t score);
struct RScoreInsert {
    std::int32_t place = 0;  // the place the entry took, 0 when it did not enter
    common::RFileWrite written;
};
RScoreInsert HIGHSCORE_INSERT(std::string_view name, std::int32_t score);
// The line a failed write of the table is said with: the store's file and the cause.
std::string HIGHSCORE_WRITEFAILURE(const common::RFileWrite& written);

// One pending window event as the display takes it.
enum class TScoreEvent { None, Close, Return, Escape, Backspace, Character, Other };
struct RScoreInput {
    TScoreEvent what = TScoreEvent::None;
    char character = 0;  // the typed character of a Character
};
// Shows the table until nextEvent reports Close, or Return or Escape once no name is being
// typed. The table is drawn, then nextEvent gives a frame's events up to a None, which ends
// the frame, and the table is drawn again after a frame that had any; no event after the
// one that closed it is asked for. A score that enters the table first asks the player's
// name in its place: typed characters are added, Backspace takes the last back, Return ends
// it and Escape ends it empty, as the footer says meanwhile; then the entry is stored with
// it. Close while the name is typed stores it as typed so far. What storing came to.
common::RFileWrite HIGHSCORE_SHOW_WITH(std::int32_t score, const std::function<RScoreInput()>& nextEvent);
// The same with the window's own events (its close button is Close), in frames of the
// game's pace, FRAMESPERSECOND, asleep in between; a signal is Close. Without a window the
// table is shown once, and a score that enters it is stored with an empty name.
common::RFileWrite HIGHSCORE_SHOW(std::int32_t score, std::int32_t framesPerSecond);

}  // namespace quon
