// Run_Score.h: the game's table of the ten best scores, kept in the settings store under
// the game's own key, and its display in the game window.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Support/Support_Color.h"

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
void SETALL(std::int32_t place, std::string_view name, std::int32_t score);

// Drops the store object, so the next access opens the store again where the settings
// folder now points.
void HIGHSCORE_STORE_RESET();

std::int32_t HIGHSCORE_VALUE(std::int32_t place);
std::string HIGHSCORE_NAME(std::int32_t place);
void HIGHSCORE_CLEAR();
void HIGHSCORE_ADD(std::string_view name, std::int32_t score);
// The place the entry took, 0 when it did not enter.
std::int32_t HIGHSCORE_INSERT(std::string_view name, std::int32_t score);

// What the display does with one pending window event.
enum class TScoreEvent { None, Close, Other };
// Inserts the score with an empty name when it enters, then draws the table until
// nextEvent reports Close. nextEvent gives None when no event is pending.
void HIGHSCORE_SHOW_WITH(std::int32_t score, const std::function<TScoreEvent()>& nextEvent);
// The same with the window's own events (Return, Escape and the close button close).
// Without a window the table is shown once.
void HIGHSCORE_SHOW(std::int32_t score);

}  // namespace quon
