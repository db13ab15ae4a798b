// Run_Score.cpp: the high-score table: entries, their scrambled store format, insertion
// and the modal display.
#include "Modal/Run_Score.h"

#include <memory>

#include "Background/Background_Main.h"
#include "Font/Graphics_Text.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Texture.h"
#include "Support/Support_Settings.h"
#include "Support/Support_Signal.h"

namespace quon {

std::int32_t HIGHSCORE_BACKGROUND = -1;
common::TGraphicsColor HIGHSCORE_BACKCOLOR = 15793151;
common::TGraphicsColor HIGHSCORE_COLOR1 = 255;
common::TGraphicsColor HIGHSCORE_COLOR2 = 0;
std::string HIGHSCORE_FONTNAME = "Times New Roman";
std::int32_t HIGHSCORE_FONTSIZE = 12;
std::int32_t HIGHSCORE_FONTSTYLE = 0;
bool HIGHSCORE_BORDER = true;
std::string HIGHSCORE_CAPTION = "Top Ten Players";
std::string HIGHSCORE_NOBODY = "<nobody>";
std::string HIGHSCORE_ESC = "press <Escape> to close";

namespace {

constexpr std::int32_t kPlaces = 10;
constexpr std::size_t kScoreBytes = 16;
constexpr std::string_view kAlphabet = "KBZMQDRTXWGVHNJP";
constexpr int kPanelWidth = 366;
constexpr int kPanelHeight = 400;

std::unique_ptr<common::CSettingsStore> REG;
// The place of the score entered by the last display, -1 for none, and the name stored
// there after closing (the table offers no name entry).
std::int32_t NEWIND = -1;
const std::string NEWNAME;

common::CSettingsStore& store()
{
    if (!REG) REG = std::make_unique<common::CSettingsStore>(common::TSettingsRoot::CurrentUser);
    return *REG;
}

std::string gameKey() { return std::string(MAINKEY) + std::to_string(GAME_ID); }

std::string placeName(std::int32_t place) { return "Rank" + std::to_string(place); }

// The shift of the byte at a position, mixed from the game id so an entry copied into
// another game's table reads back as something else.
std::uint8_t shiftAt(std::size_t position)
{
    std::uint32_t h = static_cast<std::uint32_t>(GAME_ID) * 0x9E3779B1u + static_cast<std::uint32_t>(position) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<std::uint8_t>(h);
}

int digitOf(char c)
{
    const std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

void HIGHSCORE_STORE_RESET() { REG.reset(); }

std::string ENCODESCORE(std::string_view name, std::int32_t score)
{
    name = name.substr(0, kScoreNameMax);
    std::string text;
    text.reserve(2 * (kScoreBytes + name.size()));
    // The score as 16 base-256 digits, least significant first; a negative score fills
    // the upper digits with 255, and only the low four count when read.
    const std::int64_t wide = score;
    for (std::size_t k = 0; k < kScoreBytes + name.size(); ++k) {
        const std::uint8_t plain =
            k < kScoreBytes ? static_cast<std::uint8_t>(k < 8 ? (static_cast<std::uint64_t>(wide) >> (8 * k)) & 0xFF
                                                              : (wide < 0 ? 0xFF : 0))
                            : static_cast<std::uint8_t>(name[k - kScoreBytes]);
        const std::uint8_t b = static_cast<std::uint8_t>(plain + shiftAt(k));
        text += kAlphabet[b >> 4];
        text += kAlphabet[b & 15];
    }
    return text;
}

bool DECODESCORE(std::string_view text, std::string& name, std::int32_t& score)
{
    if (text.size() % 2 != 0 || text.size() < 2 * kScoreBytes || text.size() > 2 * (kScoreBytes + kScoreNameMax))
        return false;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t k = 0; k < text.size() / 2; ++k) {
        const int hi = digitOf(text[2 * k]), lo = digitOf(text[2 * k + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes += static_cast<char>(static_cast<std::uint8_t>((hi << 4 | lo) - shiftAt(k)));
    }
    std::uint32_t low = 0;
    for (std::size_t k = 0; k < 4; ++k) low |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[k])) << (8 * k);
    score = static_cast<std::int32_t>(low);
    name = bytes.substr(kScoreBytes);
    return true;
}

void GETALL(std::int32_t place, std::string& name, std::int32_t& score)
{
    name = HIGHSCORE_NOBODY;
    score = 0;
    common::CSettingsStore& reg = store();
    if (!reg.openKey(gameKey(), false)) return;
    std::string text;
    // A damaged value reads as an empty place.
    if (reg.readString(placeName(place), text) && !DECODESCORE(text, name, score)) {
        name = HIGHSCORE_NOBODY;
        score = 0;
    }
    reg.closeKey();
}

std::string GETNAME(std::int32_t place)
{
    std::string name;
    std::int32_t score;
    GETALL(place, name, score);
    return name;
}

std::int32_t GETSCORE(std::int32_t place)
{
    std::string name;
    std::int32_t score;
    GETALL(place, name, score);
    return score;
}

void SETALL(std::int32_t place, std::string_view name, std::int32_t score)
{
    common::CSettingsStore& reg = store();
    if (!reg.openKey(gameKey(), true)) return;
    reg.writeString(placeName(place), ENCODESCORE(name, score));
    reg.closeKey();
}

std::int32_t HIGHSCORE_VALUE(std::int32_t place) { return GETSCORE(place); }

std::string HIGHSCORE_NAME(std::int32_t place) { return GETNAME(place); }

void HIGHSCORE_CLEAR()
{
    for (std::int32_t p = 1; p <= kPlaces; ++p) SETALL(p, HIGHSCORE_NOBODY, 0);
}

std::int32_t HIGHSCORE_INSERT(std::string_view name, std::int32_t score)
{
    std::int32_t place = 1;
    while (place <= kPlaces && GETSCORE(place) >= score) ++place;
    if (place > kPlaces) return 0;
    // Equal scores stay above the new one; the old tenth place drops out.
    for (std::int32_t j = kPlaces - 1; j >= place; --j) {
        std::string n;
        std::int32_t s;
        GETALL(j, n, s);
        SETALL(j + 1, n, s);
    }
    SETALL(place, name, score);
    return place;
}

void HIGHSCORE_ADD(std::string_view name, std::int32_t score) { HIGHSCORE_INSERT(name, score); }

void HIGHSCORE_SHOW_WITH(std::int32_t score, const std::function<TScoreEvent()>& nextEvent)
{
    const std::int32_t place = HIGHSCORE_INSERT("", score);
    NEWIND = place > 0 ? place : -1;

    const int width = G_SCREEN != nullptr ? G_SCREEN->w : 0;
    const int height = G_SCREEN != nullptr ? G_SCREEN->h : 0;
    GR_D3D_SET_VIEW_AREA(0, 0, width, height, 0);
    GR_TEXT_SET_HALIGN(0);
    GR_TEXT_SET_VALIGN(0);
    const int left = (width - kPanelWidth) / 2;
    const int top = (height - kPanelHeight) / 2;

    TSurfacePtr image;
    if (const CBackground* back = BACKGROUND_EXISTS(HIGHSCORE_BACKGROUND) ? BACKGROUND_DATA(HIGHSCORE_BACKGROUND)
                                                                          : nullptr;
        back != nullptr && back->I_BITMAP && back->I_BITMAP->WIDTH() > 0)
        image = GRAPHICS_CREATESDLSURFACEFROMWORDARRAY(back->I_BITMAP->DATA(), back->I_BITMAP->WIDTH(),
                                                       back->I_BITMAP->HEIGHT(), back->I_TRANSP);

    auto centred = [left](const std::string& text) {
        return static_cast<double>((left + kPanelWidth - static_cast<int>(text.size())) / 2);
    };
    for (bool open = true; open;) {
        for (TScoreEvent e = nextEvent(); e != TScoreEvent::None; e = nextEvent())
            if (e == TScoreEvent::Close) open = false;
        if (image) GR_TEXTURE_DRAW_STRETCHED(image.get(), left, top, kPanelWidth, kPanelHeight, 16777215, 1);
        GR_DRAW_SET_COLOR(16777215);
        GR_TEXT_DRAW(centred(HIGHSCORE_CAPTION), top + 4, HIGHSCORE_CAPTION, -1, -1);
        GR_DRAW_SET_COLOR(HIGHSCORE_COLOR2);
        GR_TEXT_DRAW(centred(HIGHSCORE_ESC), top + kPanelHeight - 20, HIGHSCORE_ESC, -1, -1);
        for (std::int32_t p = 1; p <= kPlaces; ++p) {
            const double y = top + 45 + 30 * (p - 1);
            std::string name;
            std::int32_t s;
            GETALL(p, name, s);
            GR_DRAW_SET_COLOR(p == 1 ? HIGHSCORE_COLOR1 : HIGHSCORE_COLOR2);
            GR_TEXT_DRAW(left + 15, y, std::to_string(p), -1, -1);
            GR_TEXT_DRAW(left + 65, y, name, -1, -1);
            GR_TEXT_DRAW(left + 265, y, std::to_string(s), -1, -1);
        }
        GRAPHICS_FLIP_SDL();
    }

    if (NEWIND > 0) SETALL(NEWIND, NEWNAME, GETSCORE(NEWIND));
}

void HIGHSCORE_SHOW(std::int32_t score)
{
    CVideoSystem* video = GRAPHICS_VIDEO();
    HIGHSCORE_SHOW_WITH(score, [video] {
        // Without a window nobody can close the table: it shows once.
        if (video == nullptr || common::SIGNAL_CAUGHT()) return TScoreEvent::Close;
        SDL_Event e;
        if (!video->pollEvent(e)) return TScoreEvent::None;
        // A quit request only closes the table; the game goes on.
        if (e.type == SDL_QUIT) return TScoreEvent::Close;
        if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_ESCAPE))
            return TScoreEvent::Close;
        return TScoreEvent::Other;
    });
}

}  // namespace quon
