// Support_Message.cpp: the in-game message box: layout, editing, events and drawing.
#include "Modal/Support_Message.h"

#include <algorithm>
#include <cmath>

#include "Font/Graphics_Text.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Texture.h"
#include "Modal/Modal_Wait.h"
#include "Support/Support_File.h"

namespace quon {

// Runs a modal message box inside the game window. The pictures and rectangles live in globals
// that setters can change between boxes. Showing a box fills the empty picture slots, lays
// everything out from the picture sizes, then passes window events frame by frame to a
// CMessageBox, which sends key presses to a CMessageLine and settles the answer. The typed text
// enters and leaves through MESSAGEBOX_INPUT_TEXT. Loading has to come before layout, and layout
// before the box is built, since each works from the result of the one before.
TSurfacePtr MESSAGEBOX_BACKGROUND;
std::array<TSurfacePtr, 3> MESSAGEBOX_BUTTON;
TSurfacePtr MESSAGEBOX_INPUT;
SDL_Rect MESSAGEBOX_RECT{50, 50, 320, 140};
SDL_Rect MESSAGEBOX_CAPTION_RECT{};
std::array<SDL_Rect, 3> MESSAGEBOX_BUTTON_RECT{};
SDL_Rect MESSAGEBOX_INPUT_RECT{32, 72, 265, 21};
std::string MESSAGEBOX_CAPTION;
bool MESSAGEBOX_INPUT_VISIBLE = false;
std::string MESSAGEBOX_INPUT_TEXT;
std::uint8_t MESSAGEBOX_ALPHA = 0;
common::TGraphicsColor MESSAGEBOX_MOUSECOLOUR = 0;
common::TGraphicsColor MESSAGEBOX_INPUTCOLOUR = 0;

namespace {

// Indexed like MESSAGEBOX_BUTTON: 0 at rest, 1 under the pointer, 2 pressed.
constexpr const char* kButtonFiles[3] = {"grey_button.bmp", "crimson_button.bmp", "red_button.bmp"};
// Stand-ins for missing pictures, red in the low byte.
constexpr common::TGraphicsColor kPlainBackground = 0xC0C0C0;
// In the order of kButtonFiles. 0x3C14DC, for example, is red 0xDC, green 0x14, blue 0x3C.
constexpr common::TGraphicsColor kPlainButton[3] = {0x808080, 0x3C14DC, 0x0000FF};
constexpr common::TGraphicsColor kPlainInput = 0xFFFFFF;

// SDL_Rect holds 16-bit fields, so the int results are narrowed here. Positions are signed and may
// go negative, as when the box is larger than the window.
SDL_Rect rect(int x, int y, int w, int h)
{
    return SDL_Rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
}

// The fallback size keeps the layout usable when a picture could not be loaded.
RMessageSize sizeOf(const TSurfacePtr& s, int w, int h)
{
    return s ? RMessageSize{s->w, s->h} : RMessageSize{w, h};
}

void loadDefault(TSurfacePtr& slot, const char* file)
{
    // A picture set by a script, or loaded for an earlier box, is kept until MESSAGE_RESET empties
    // the slot.
    if (slot) return;
    const std::string path = common::FILE_GETEMBEDDEDRESOURCE(file);
    // SDL_LoadBMP gives null on failure: the slot stays empty, drawPicture paints a plain colour
    // instead, and the next box tries the file again.
    slot.reset(SDL_LoadBMP(path.c_str()));
}

bool inside(const SDL_Rect& r, int x, int y)
{
    // Strict on both sides: with r.x 10 and r.w 5, x counts from 11 to 14.
    return r.x < x && x < r.x + r.w && r.y < y && y < r.y + r.h;
}

void drawPicture(const SDL_Surface* s, const SDL_Rect& r, common::TGraphicsColor plain)
{
    if (s) {
        GR_TEXTURE_DRAW_STRETCHED(s, r.x, r.y, r.w, r.h, 0xFFFFFF, 0);
        return;
    }
    const common::TGraphicsColor kept = GR_DRAW_GET_COLOR();
    GR_DRAW_SET_COLOR(plain);
    GR_DRAW_RECTANGLE(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, false);
    GR_DRAW_SET_COLOR(kept);
}

void drawFrame(const std::array<std::string, 3>& labels, const CMessageBox& box, const CMessageLine& line)
{
    drawPicture(MESSAGEBOX_BACKGROUND.get(), MESSAGEBOX_RECT, kPlainBackground);
    for (int i = 0; i < 3; ++i) {
        // An empty label means no button: it is not drawn here, and slotAt passes over it too.
        if (labels[i].empty()) continue;
        // The box counts buttons from 1 and keeps 0 for none, hence i + 1. Hovering is tested
        // before pressing.
        const int picture = box.hovered() == i + 1 ? 1 : box.pressed() == i + 1 ? 2 : 0;
        const SDL_Rect& r = MESSAGEBOX_BUTTON_RECT[i];
        drawPicture(MESSAGEBOX_BUTTON[picture].get(), r, kPlainButton[picture]);
        const int w = GR_TEXT_WIDTH(labels[i], -1, -1);
        const int h = GR_TEXT_HEIGHT(labels[i], -1, -1);
        // Centres the label: a button at x 100, 80 wide, with a label 30 wide gives (200 + 80 -
        // 30) / 2 = 125, leaving 25 on each side. This relies on text starting at its left and
        // top, as MESSAGE_SHOWMESSAGE sets it.
        GR_TEXT_DRAW((2 * r.x + r.w - w) / 2, (2 * r.y + r.h - h) / 2, labels[i], -1, -1);
    }
    GR_TEXT_DRAW(MESSAGEBOX_CAPTION_RECT.x, MESSAGEBOX_CAPTION_RECT.y, MESSAGEBOX_CAPTION, -1, -1);
    if (MESSAGEBOX_INPUT_VISIBLE) {
        drawPicture(MESSAGEBOX_INPUT.get(), MESSAGEBOX_INPUT_RECT, kPlainInput);
        GR_TEXT_DRAW(MESSAGEBOX_INPUT_RECT.x + 4, MESSAGEBOX_INPUT_RECT.y + 4, line.displayed(), -1, -1);
    }
}

}  // namespace

// Centres the box in the window and places its parts relative to it. A 320 by 140 background in a
// 640 by 480 window stands at 160, 170, its caption at 184, 186. Buttons of 80 by 24 would then
// start at x 184, 274 and 364, all at y 270, with the input field at y 233.
RMessageLayout MESSAGE_LAYOUT(int windowWidth, int windowHeight, RMessageSize bg,
                              const std::array<RMessageSize, 3>& buttons)
{
    RMessageLayout l;
    l.box = rect((windowWidth - bg.w) / 2, (windowHeight - bg.h) / 2, bg.w, bg.h);
    l.caption = rect(l.box.x + 24, l.box.y + 16, bg.w - 48, 12);
    int x = l.box.x + 24;
    for (int i = 0; i < 3; ++i) {
        // Buttons line up by their bottoms, 16 above the box's, even when their pictures differ in
        // height.
        l.slot[i] = rect(x, l.box.y + l.box.h - 16 - buttons[i].h, buttons[i].w, buttons[i].h);
        x = l.slot[i].x + l.slot[i].w + 10;
    }
    // 37 is the field's height of 21 and a gap of 16 above the first button.
    l.input = rect(l.caption.x, l.slot[0].y - 37, bg.w - 48, 21);
    return l;
}

void CMessageLine::start(std::string text)
{
    value = std::move(text);
    at = value.size();
}

// Editing keys return before the insertion below, because some of them, such as Backspace, Tab and
// Return, also carry a control character that would land in the text. The caret stays between 0
// and the text's length throughout.
void CMessageLine::key(std::int32_t sym, std::uint16_t unicode)
{
    switch (sym) {
    case SDLK_BACKSPACE:
        // The caret steps back first, so it already stands where the erased character was: at 2 in
        // "abc", this removes the b and leaves the caret at 1.
        if (at > 0) value.erase(--at, 1);
        return;
    case SDLK_DELETE:
        if (at < value.size()) value.erase(at, 1);
        return;
    case SDLK_LEFT:
        if (at > 0) --at;
        return;
    case SDLK_RIGHT:
        if (at < value.size()) ++at;
        return;
    case SDLK_TAB:
    case SDLK_CAPSLOCK:
    case SDLK_RETURN:
    case SDLK_ESCAPE:
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
        return;
    default:
        break;
    }
    const char c = static_cast<char>(unicode & 0xFF);
    // Keys that type nothing carry 0, which would otherwise put a null byte in the text.
    if (c == 0) return;
    value.insert(at, 1, c);
    ++at;
}

std::string CMessageLine::displayed() const
{
    // The caret goes into a copy, so it never becomes part of the text handed back.
    std::string shown = value;
    shown.insert(at, 1, '|');
    return shown;
}

CMessageBox::CMessageBox(const std::array<std::string, 3>& labels, const std::array<SDL_Rect, 3>& slots,
                         bool withInput, CMessageLine& line)
    : labels(labels), slots(slots), withInput(withInput), line(line)
{
}

// The number found, 1 to 3, is also the answer a click gives.
int CMessageBox::slotAt(int x, int y) const
{
    for (int i = 0; i < 3; ++i)
        if (!labels[i].empty() && inside(slots[i], x, y)) return i + 1;
    return 0;
}

void CMessageBox::end(int value)
{
    answer = value;
    finished = true;
}

// Takes one event and tells whether the box is still open.
bool CMessageBox::handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_MOUSEMOTION:
        hover = slotAt(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        press = slotAt(e.button.x, e.button.y);
        break;
    case SDL_MOUSEBUTTONUP:
        // The release decides, on the button it happens over; released elsewhere, the box stays
        // open.
        if (const int s = slotAt(e.button.x, e.button.y); s != 0) end(s);
        break;
    case SDL_KEYDOWN:
        line.key(e.key.keysym.sym, e.key.keysym.unicode);
        break;
    case SDL_KEYUP:
        // Return answers 1 whatever the labels, even with an empty first one. Space does the same
        // only without an input field, where it would be a typed character.
        if (e.key.keysym.sym == SDLK_RETURN) end(1);
        else if (e.key.keysym.sym == SDLK_ESCAPE) end(0);
        else if (e.key.keysym.sym == SDLK_SPACE && !withInput) end(1);
        break;
    case SDL_QUIT:
        // The request is the box's: the game goes on.
        end(0);
        break;
    default:
        break;
    }
    return !finished;
}

// Needs the pictures in place, since their sizes decide the layout.
void MESSAGE_CALCULATEPOSITIONS()
{
    const int w = G_SCREEN ? G_SCREEN->w : 0;
    const int h = G_SCREEN ? G_SCREEN->h : 0;
    const RMessageLayout l = MESSAGE_LAYOUT(w, h, sizeOf(MESSAGEBOX_BACKGROUND, kMessageWidth, kMessageHeight),
                                            {sizeOf(MESSAGEBOX_BUTTON[0], kButtonWidth, kButtonHeight),
                                             sizeOf(MESSAGEBOX_BUTTON[1], kButtonWidth, kButtonHeight),
                                             sizeOf(MESSAGEBOX_BUTTON[2], kButtonWidth, kButtonHeight)});
    MESSAGEBOX_RECT = l.box;
    MESSAGEBOX_CAPTION_RECT = l.caption;
    MESSAGEBOX_BUTTON_RECT = l.slot;
    MESSAGEBOX_INPUT_RECT = l.input;
}

int MESSAGE_SHOWMESSAGE(std::string_view text, std::string_view label1, std::string_view label2,
                        std::string_view label3, std::int32_t framesPerSecond)
{
    CVideoSystem* video = GRAPHICS_VIDEO();
    // Returns before any global is touched, so MESSAGE_SHOWINPUT then gives back its default text.
    if (video == nullptr || G_SCREEN == nullptr) return 0;
    GR_D3D_SET_VIEW_AREA(0, 0, G_SCREEN->w, G_SCREEN->h, 0);
    GR_TEXT_SET_HALIGN(0);
    GR_TEXT_SET_VALIGN(0);
    MESSAGEBOX_CAPTION = text;
    loadDefault(MESSAGEBOX_BACKGROUND, "message_background.bmp");
    for (int i = 0; i < 3; ++i) loadDefault(MESSAGEBOX_BUTTON[i], kButtonFiles[i]);
    loadDefault(MESSAGEBOX_INPUT, "text_edit.bmp");
    MESSAGE_CALCULATEPOSITIONS();

    const std::array<std::string, 3> labels{std::string(label1), std::string(label2), std::string(label3)};
    CMessageLine line;
    // The text is moved out, so the global is not to be read until the line's text is stored back
    // after the loop.
    line.start(std::move(MESSAGEBOX_INPUT_TEXT));
    CMessageBox box(labels, MESSAGEBOX_BUTTON_RECT, MESSAGEBOX_INPUT_VISIBLE, line);
    {
        // SDL fills a key's unicode field only while that translation is on, and CMessageLine::key
        // inserts nothing without it.
        CUnicodeOn unicode(*video);
        CModalWait wait(*video, framesPerSecond);
        SDL_Event e;
        // Shown at once, then again after each frame that had events, the last (that ended
        // it) too; a frame without any changes nothing (a window uncovered asks to be drawn
        // again by an event of its own). The events after the one that ended the box stay
        // queued for the game; a signal ends the box as it ends the game.
        drawFrame(labels, box, line);
        GRAPHICS_FLIP_SDL();
        while (!box.done() && !CModalWait::ending()) {
            bool changed = false;
            // done() is tested before next(), so no further event is taken from the queue once the
            // box has ended.
            for (; !box.done() && wait.next(e); changed = true) box.handle(e);
            if (!changed) continue;
            drawFrame(labels, box, line);
            GRAPHICS_FLIP_SDL();
        }
    }
    MESSAGEBOX_INPUT_TEXT = line.text();
    return box.result();
}

std::string MESSAGE_SHOWINPUT(std::string_view prompt, std::string_view defaultText, std::int32_t framesPerSecond)
{
    MESSAGEBOX_INPUT_VISIBLE = true;
    MESSAGEBOX_INPUT_TEXT = defaultText;
    // The destructor hides the field on every way out, an exception included; left visible, it
    // would show up in the next plain message.
    struct CHide {
        ~CHide() { MESSAGEBOX_INPUT_VISIBLE = false; }
    } hide;
    // Only the middle button has a label. The answer is not looked at, so the text comes back as
    // typed however the box was ended.
    MESSAGE_SHOWMESSAGE(prompt, "", "OK", "", framesPerSecond);
    return MESSAGEBOX_INPUT_TEXT;
}

void MESSAGE_CAPTION(std::string_view text) { MESSAGEBOX_CAPTION = text; }

void MESSAGE_BACKGROUND(const common::CBitmap* bitmap, bool transparent)
{
    if (bitmap == nullptr) return;
    TSurfacePtr s = GRAPHICS_CREATESDLSURFACEFROMBITMAP(*bitmap);
    if (!s) return;
    if (transparent) SDL_SetAlpha(s.get(), SDL_SRCALPHA, 0);
    MESSAGEBOX_BACKGROUND = std::move(s);
}

void MESSAGE_BUTTONS(const common::CBitmap* normal, const common::CBitmap* hover, const common::CBitmap* pressed,
                     bool)
{
    const common::CBitmap* pictures[3] = {normal, hover, pressed};
    // Each picture is replaced on its own: a null or unconvertible one leaves that slot as it was.
    for (int i = 0; i < 3; ++i)
        if (pictures[i] != nullptr)
            if (TSurfacePtr s = GRAPHICS_CREATESDLSURFACEFROMBITMAP(*pictures[i])) MESSAGEBOX_BUTTON[i] = std::move(s);
}

void MESSAGE_ALPHA(double alpha)
{
    const double v = std::round(alpha * 255);
    // NaN is caught first because clamp would let it through and its conversion to an integer is
    // undefined. 0.5 gives 127.5, rounded to 128; 2 gives 510, held to 255.
    MESSAGEBOX_ALPHA = static_cast<std::uint8_t>(std::isnan(v) ? 0 : std::clamp(v, 0.0, 255.0));
}

void MESSAGE_MOUSECOLOR(common::TGraphicsColor colour) { MESSAGEBOX_MOUSECOLOUR = colour; }
void MESSAGE_INPUTCOLOR(common::TGraphicsColor colour) { MESSAGEBOX_INPUTCOLOUR = colour; }

void MESSAGE_POSITION(std::int32_t x, std::int32_t y)
{
    MESSAGEBOX_RECT.x = static_cast<Sint16>(x);
    MESSAGEBOX_RECT.y = static_cast<Sint16>(y);
}

// These values repeat the initial ones at the top of the file, so both have to change together.
// Emptied slots make the next box load the default pictures again.
void MESSAGE_RESET()
{
    MESSAGEBOX_BACKGROUND.reset();
    for (TSurfacePtr& b : MESSAGEBOX_BUTTON) b.reset();
    MESSAGEBOX_INPUT.reset();
    MESSAGEBOX_RECT = SDL_Rect{50, 50, 320, 140};
    MESSAGEBOX_CAPTION_RECT = SDL_Rect{};
    MESSAGEBOX_BUTTON_RECT = {};
    MESSAGEBOX_INPUT_RECT = SDL_Rect{32, 72, 265, 21};
    MESSAGEBOX_CAPTION.clear();
    MESSAGEBOX_INPUT_VISIBLE = false;
    MESSAGEBOX_INPUT_TEXT.clear();
    MESSAGEBOX_ALPHA = 0;
    MESSAGEBOX_MOUSECOLOUR = 0;
    MESSAGEBOX_INPUTCOLOUR = 0;
}

}  // namespace quon
