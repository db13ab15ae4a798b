// Run_Score.cpp: the high-score table: entries, their scrambled store format, insertion
// and the modal display.
#include "Modal/Run_Score.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <optional>
#include <variant>

#include "Background/Background_Main.h"
#include "Font/Graphics_Text.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Texture.h"
#include "Modal/Modal_Wait.h"
#include "Support/Support_Settings.h"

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
// The footer while a name is typed, in place of the closing hint.
constexpr std::string_view kTypingHint = "<Return> ends the name, <Escape> leaves it empty";
// Names start 65 into the panel and scores 265: a name is cut to this width, so it never
// runs into its score.
constexpr int kNameColumn = 190;

std::unique_ptr<common::CSettingsStore> REG;

common::CSettingsStore& store()
{
    if (!REG) REG = std::make_unique<common::CSettingsStore>(common::TSettingsRoot::CurrentUser);
    return *REG;
}

// TEXT cut to the name column: its start, or its end, where the caret of a name being
// typed stands.
std::string fitName(std::string text, bool keepEnd)
{
    while (!text.empty() && GR_TEXT_WIDTH(text, -1, -1) > kNameColumn) {
        if (keepEnd)
            text.erase(0, 1);
        else
            text.pop_back();
    }
    return text;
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

struct REntry {
    std::string name;
    std::int32_t score = 0;
};
using TTable = std::array<REntry, kPlaces>;

bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) ==
                                                  std::tolower(static_cast<unsigned char>(y)); });
}

// The ten places as stored now.
TTable readTable()
{
    TTable table;
    for (std::int32_t p = 1; p <= kPlaces; ++p) {
        REntry& e = table[static_cast<std::size_t>(p - 1)];
        GETALL(p, e.name, e.score);
    }
    return table;
}

// The scores of the ten places of the game's key; an empty or damaged place counts 0.
std::array<std::int32_t, kPlaces> scoresIn(common::RSettingsKey& key)
{
    std::array<std::int32_t, kPlaces> scores{};
    for (std::int32_t p = 1; p <= kPlaces; ++p) {
        const common::RSettingsValue* value = key.find(placeName(p));
        std::string name;
        std::int32_t score = 0;
        if (value && std::holds_alternative<std::string>(value->data) &&
            DECODESCORE(std::get<std::string>(value->data), name, score))
            scores[static_cast<std::size_t>(p - 1)] = score;
    }
    return scores;
}

// The place a score takes, 1 to 10, below the equal ones; 0 when it does not enter.
std::int32_t placeFor(const std::array<std::int32_t, kPlaces>& scores, std::int32_t score)
{
    for (std::int32_t p = 1; p <= kPlaces; ++p)
        if (scores[static_cast<std::size_t>(p - 1)] < score) return p;
    return 0;
}

std::int32_t placeFor(const TTable& table, std::int32_t score)
{
    std::array<std::int32_t, kPlaces> scores{};
    for (std::size_t i = 0; i < scores.size(); ++i) scores[i] = table[i].score;
    return placeFor(scores, score);
}

void put(common::RSettingsKey& key, std::int32_t place, common::TSettingsData data)
{
    if (common::RSettingsValue* old = key.find(placeName(place)))
        old->data = std::move(data);
    else
        key.values.push_back({placeName(place), std::move(data)});
}

// One change of the game's key, in one replace of the store's file.
common::RFileWrite updateTable(const std::function<void(common::RSettingsKey&)>& edit)
{
    common::CSettingsStore& reg = store();
    if (!reg.openKey(gameKey(), true)) return reg.lastWrite();
    reg.updateKey(edit);
    reg.closeKey();
    return reg.lastWrite();
}

// What a name may hold: the printable characters, the bytes of other scripts among them.
bool typable(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte != 0x7F;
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

common::RFileWrite SETALL(std::int32_t place, std::string_view name, std::int32_t score)
{
    return updateTable([&](common::RSettingsKey& key) { put(key, place, ENCODESCORE(name, score)); });
}

std::int32_t HIGHSCORE_VALUE(std::int32_t place) { return GETSCORE(place); }

std::string HIGHSCORE_NAME(std::int32_t place) { return GETNAME(place); }

common::RFileWrite HIGHSCORE_CLEAR()
{
    const std::string empty = ENCODESCORE(HIGHSCORE_NOBODY, 0);
    return updateTable([&](common::RSettingsKey& key) {
        for (std::int32_t p = 1; p <= kPlaces; ++p) put(key, p, empty);
    });
}

RScoreInsert HIGHSCORE_INSERT(std::string_view name, std::int32_t score)
{
    RScoreInsert result;
    // A score that does not enter writes nothing, the key included.
    if (placeFor(readTable(), score) == 0) return result;
    const std::string entry = ENCODESCORE(name, score);
    result.written = updateTable([&](common::RSettingsKey& key) {
        // Placed in the table as it is now, which another game may have changed meanwhile.
        const std::int32_t place = placeFor(scoresIn(key), score);
        result.place = place;
        if (place == 0) return;
        // Equal scores stay above the new one; the old tenth place drops out. A place moves
        // as it is stored: an empty one stays empty, a damaged one damaged.
        for (std::int32_t j = kPlaces - 1; j >= place; --j) {
            if (const common::RSettingsValue* above = key.find(placeName(j)))
                put(key, j + 1, above->data);
            else
                std::erase_if(key.values, [&](const common::RSettingsValue& v) {
                    return sameName(v.name, placeName(j + 1));
                });
        }
        put(key, place, entry);
    });
    if (!result.written) result.place = 0;
    return result;
}

common::RFileWrite HIGHSCORE_ADD(std::string_view name, std::int32_t score)
{
    return HIGHSCORE_INSERT(name, score).written;
}

std::string HIGHSCORE_WRITEFAILURE(const common::RFileWrite& written)
{
    return common::FILE_WRITEFAILURE("Failed to save the high-score table to file " + common::SETTINGS_FOLDER() + "/" +
                                         common::SETTINGS_FILENAME(common::TSettingsRoot::CurrentUser),
                                     written);
}

common::RFileWrite HIGHSCORE_SHOW_WITH(std::int32_t score, const std::function<RScoreInput()>& nextEvent)
{
    // The name is asked only of a score that enters; it is stored with the score once
    // typed, in one write.
    bool typing = placeFor(readTable(), score) > 0;
    std::string name;
    common::RFileWrite written;
    const auto storeEntry = [&] {
        written = HIGHSCORE_INSERT(name, score).written;
        typing = false;
    };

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
    // Without a picture the table stands over the game's last picture, kept as it was when
    // the table opened and put back under each frame: a name changing as it is typed
    // replaces itself rather than piling up over what earlier frames drew.
    TSurfacePtr under;
    if (!image && width > 0 && height > 0)
        if (const std::unique_ptr<common::CBitmap> shown =
                GRAPHICS_SCREENSHOT_SDL(left, height - top - kPanelHeight, kPanelWidth, kPanelHeight))
            under = GRAPHICS_CREATESDLSURFACEFROMBITMAP(*shown);

    auto centred = [left](const std::string& text) {
        return static_cast<double>((left + kPanelWidth - static_cast<int>(text.size())) / 2);
    };
    const auto draw = [&] {
        if (const SDL_Surface* back = image ? image.get() : under.get())
            GR_TEXTURE_DRAW_STRETCHED(back, left, top, kPanelWidth, kPanelHeight, 16777215, 1);
        GR_DRAW_SET_COLOR(16777215);
        GR_TEXT_DRAW(centred(HIGHSCORE_CAPTION), top + 4, HIGHSCORE_CAPTION, -1, -1);
        GR_DRAW_SET_COLOR(HIGHSCORE_COLOR2);
        // While the name is typed, Return and Escape end it rather than close the table:
        // the footer says so, centred in the panel by its width.
        if (typing)
            GR_TEXT_DRAW(left + (kPanelWidth - GR_TEXT_WIDTH(kTypingHint, -1, -1)) / 2, top + kPanelHeight - 20,
                         kTypingHint, -1, -1);
        else
            GR_TEXT_DRAW(centred(HIGHSCORE_ESC), top + kPanelHeight - 20, HIGHSCORE_ESC, -1, -1);
        // The entry being typed stands in its place, with the caret after its name.
        TTable rows = readTable();
        std::int32_t typedPlace = 0;
        if (typing) {
            if (const std::int32_t place = placeFor(rows, score); place > 0) {
                std::move_backward(rows.begin() + (place - 1), rows.end() - 1, rows.end());
                rows[static_cast<std::size_t>(place - 1)] = {name + "|", score};
                typedPlace = place;
            }
        }
        for (std::int32_t p = 1; p <= kPlaces; ++p) {
            const double y = top + 45 + 30 * (p - 1);
            const REntry& row = rows[static_cast<std::size_t>(p - 1)];
            GR_DRAW_SET_COLOR(p == 1 ? HIGHSCORE_COLOR1 : HIGHSCORE_COLOR2);
            GR_TEXT_DRAW(left + 15, y, std::to_string(p), -1, -1);
            GR_TEXT_DRAW(left + 65, y, fitName(row.name, p == typedPlace), -1, -1);
            GR_TEXT_DRAW(left + 265, y, std::to_string(row.score), -1, -1);
        }
        GRAPHICS_FLIP_SDL();
    };
    // Shown at once, then again after each frame that had events, the last (that closed
    // it) too; a frame without any changes nothing. A window uncovered asks to be drawn
    // again by an event of its own.
    draw();
    for (bool open = true, changed = false; open; changed = false) {
        // The events after the one that closed the table stay queued for the game.
        for (RScoreInput e; open && (e = nextEvent()).what != TScoreEvent::None;) {
            changed = true;
            switch (e.what) {
            case TScoreEvent::Close:
                if (typing) storeEntry();
                open = false;
                break;
            case TScoreEvent::Return:
            case TScoreEvent::Escape:
                if (!typing) {
                    open = false;
                    break;
                }
                if (e.what == TScoreEvent::Escape) name.clear();
                storeEntry();
                break;
            case TScoreEvent::Backspace:
                if (typing && !name.empty()) name.pop_back();
                break;
            case TScoreEvent::Character:
                if (typing && name.size() < kScoreNameMax && typable(e.character)) name += e.character;
                break;
            case TScoreEvent::None:
            case TScoreEvent::Other: break;
            }
        }
        if (changed) draw();
    }
    return written;
}

common::RFileWrite HIGHSCORE_SHOW(std::int32_t score, std::int32_t framesPerSecond)
{
    CVideoSystem* video = GRAPHICS_VIDEO();
    std::optional<CUnicodeOn> typed;
    std::optional<CModalWait> wait;
    if (video != nullptr) {
        typed.emplace(*video);
        wait.emplace(*video, framesPerSecond);
    }
    return HIGHSCORE_SHOW_WITH(score, [video, &wait] {
        // Without a window nobody can close the table: it shows once. A signal closes it as
        // it ends the game.
        if (video == nullptr || CModalWait::ending()) return RScoreInput{TScoreEvent::Close};
        SDL_Event e;
        if (!wait->next(e)) return RScoreInput{CModalWait::ending() ? TScoreEvent::Close : TScoreEvent::None};
        // A quit request only closes the table; the game goes on.
        if (e.type == SDL_QUIT) return RScoreInput{TScoreEvent::Close};
        if (e.type != SDL_KEYDOWN) return RScoreInput{TScoreEvent::Other};
        switch (e.key.keysym.sym) {
        case SDLK_RETURN: return RScoreInput{TScoreEvent::Return};
        case SDLK_ESCAPE: return RScoreInput{TScoreEvent::Escape};
        case SDLK_BACKSPACE: return RScoreInput{TScoreEvent::Backspace};
        default: break;
        }
        // The name holds one byte a character, as the game's texts do.
        const char c = static_cast<char>(e.key.keysym.unicode & 0xFF);
        return c != 0 ? RScoreInput{TScoreEvent::Character, c} : RScoreInput{TScoreEvent::Other};
    });
}

}  // namespace quon
