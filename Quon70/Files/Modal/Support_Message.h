// Support_Message.h: the in-game message box: messages, questions and a one-line text
// input drawn over the current frame with the game's renderer, modal until answered.
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Graphics/Graphics_SDL.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_Color.h"

namespace quon {

// The pictures, kept for the whole run; a replaced one is freed.
extern TSurfacePtr MESSAGEBOX_BACKGROUND;
extern std::array<TSurfacePtr, 3> MESSAGEBOX_BUTTON;  // normal, under the mouse, pressed
extern TSurfacePtr MESSAGEBOX_INPUT;

extern SDL_Rect MESSAGEBOX_RECT;
extern SDL_Rect MESSAGEBOX_CAPTION_RECT;
extern std::array<SDL_Rect, 3> MESSAGEBOX_BUTTON_RECT;
extern SDL_Rect MESSAGEBOX_INPUT_RECT;
extern std::string MESSAGEBOX_CAPTION;
extern bool MESSAGEBOX_INPUT_VISIBLE;
// The input line's text; the caret is an index beside it, so a typed "|" stays text.
extern std::string MESSAGEBOX_INPUT_TEXT;
extern std::uint8_t MESSAGEBOX_ALPHA;
extern common::TGraphicsColor MESSAGEBOX_MOUSECOLOUR;
extern common::TGraphicsColor MESSAGEBOX_INPUTCOLOUR;

// Sizes a missing picture stands in with, so the box keeps its shape.
inline constexpr int kMessageWidth = 320, kMessageHeight = 140;
inline constexpr int kButtonWidth = 80, kButtonHeight = 30;

struct RMessageSize {
    int w = 0, h = 0;
};
struct RMessageLayout {
    SDL_Rect box{}, caption{}, input{};
    std::array<SDL_Rect, 3> slot{};
};
// The box centred in a W x H window; a function of the sizes alone.
RMessageLayout MESSAGE_LAYOUT(int windowWidth, int windowHeight, RMessageSize background,
                              const std::array<RMessageSize, 3>& buttons);

// The input line being edited: text plus caret index.
class CMessageLine {
public:
    void start(std::string text);
    // One key press: SDL key symbol and the typed character (low byte of its Unicode).
    void key(std::int32_t sym, std::uint16_t unicode);
    const std::string& text() const { return value; }
    std::size_t caret() const { return at; }
    // The text with "|" shown at the caret.
    std::string displayed() const;

private:
    std::string value;
    std::size_t at = 0;
};

// One showing's answer to the events: hovered and pressed slots, and the end.
class CMessageBox {
public:
    CMessageBox(const std::array<std::string, 3>& labels, const std::array<SDL_Rect, 3>& slots, bool withInput,
                CMessageLine& line);
    // False once the box has ended; result() is then the button number (0 to 3).
    bool handle(const SDL_Event& event);
    bool done() const { return finished; }
    int result() const { return answer; }
    int hovered() const { return hover; }
    int pressed() const { return press; }

private:
    int slotAt(int x, int y) const;
    void end(int value);

    const std::array<std::string, 3>& labels;
    const std::array<SDL_Rect, 3>& slots;
    bool withInput;
    CMessageLine& line;
    int hover = 0, press = 0, answer = 0;
    bool finished = false;
};

// Shows the box with a button for each non-empty label; 1 to 3 for the button chosen,
// 1 for Return (and Space without an input line), 0 for Escape, a close request or a
// signal. Without a window it answers 0 at once. The box takes the window's events in
// frames of the game's pace, FRAMESPERSECOND, asleep in between.
int MESSAGE_SHOWMESSAGE(std::string_view text, std::string_view label1, std::string_view label2,
                        std::string_view label3, std::int32_t framesPerSecond);
// Shows the box with an input line preset to the default and "OK" in the middle; the
// edited text, whatever ended the box.
std::string MESSAGE_SHOWINPUT(std::string_view prompt, std::string_view defaultText, std::int32_t framesPerSecond);

void MESSAGE_CAPTION(std::string_view text);
void MESSAGE_BACKGROUND(const common::CBitmap* bitmap, bool transparent);
void MESSAGE_BUTTONS(const common::CBitmap* normal, const common::CBitmap* hover, const common::CBitmap* pressed,
                     bool transparent);
void MESSAGE_ALPHA(double alpha);
void MESSAGE_MOUSECOLOR(common::TGraphicsColor colour);
void MESSAGE_INPUTCOLOR(common::TGraphicsColor colour);
void MESSAGE_POSITION(std::int32_t x, std::int32_t y);
void MESSAGE_CALCULATEPOSITIONS();
// Back to the start of a run: no pictures, empty texts, default settings.
void MESSAGE_RESET();

}  // namespace quon
