// Function_Interaction.cpp: messages, questions, prompts, menus, platform dialogs, high
// scores and the input built-ins.
#include "Function/Function_Interaction.h"

#include <filesystem>

#include "Background/Background_Main.h"
#include "Code/Face/Code_Error.h"
#include "Font/Graphics_Text.h"
#include "Function/Function_Main.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_SDL.h"
#include "Help/Help_Main.h"
#include "IO/IO_Main.h"
#include "Modal/Run_Score.h"
#include "Modal/Support_Message.h"
#include "Room/Room_Main.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_Various.h"

namespace quon {

namespace {

// Gives every handler the one signature the function table needs, with unused parameters marked so
// that they raise no warning. No handler here reads n, so the argument array must hold at least as
// many values as the handler indexes.
#define IA_ARGS [[maybe_unused]] CInstance* self, [[maybe_unused]] CInstance* other, [[maybe_unused]] std::int32_t n, \
                [[maybe_unused]] RValue* a

RValue real(double v) { return RValue::real(v); }
RValue zero() { return RValue(); }

// A modal built-in's closing key or click must raise no game event.
RValue cleared(RValue result)
{
    // The caller's result is already computed when this runs, so the clear comes after the dialog
    // has closed and drops the input that closed it. Calling it before the dialog would miss that
    // input.
    IO_CLEAR();
    return result;
}

// The value of one digit in any base up to 16. Any other character gives 99, which is above every
// base used here, so the caller's single test "digit >= base" rejects letters, blanks and signs as
// well as digits too large for the base.
int digitOf(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// Messages and prompts.

RValue F_SHOWMESSAGE(IA_ARGS)
{
    // Only the message goes through the "#" conversion: "Lives\#1#Go" shows as "Lives#1", a line
    // break, then "Go".
    MESSAGE_SHOWMESSAGE(STRING_REPLACE_HASH(a[0].STR.view()), "", "OK", "", ROOM_FRAMERATE());
    return cleared(zero());
}
RValue F_SHOWMESSAGEEXT(IA_ARGS)
{
    // The button labels are passed on as they are, so a "#" in one of them is not turned into a
    // line break here. The box's number is returned unchanged.
    const int r = MESSAGE_SHOWMESSAGE(STRING_REPLACE_HASH(a[0].STR.view()), a[1].STR.view(), a[2].STR.view(),
                                      a[3].STR.view(), ROOM_FRAMERATE());
    return cleared(real(r));
}
RValue F_SHOWQUESTION(IA_ARGS)
{
    const int r = MESSAGE_SHOWMESSAGE(STRING_REPLACE_HASH(a[0].STR.view()), "Yes", "", "No", ROOM_FRAMERATE());
    // Only the result 1 counts as yes; whatever else the box returns answers 0.
    return cleared(RESULT_YESNO(r == 1));
}
RValue F_SHOWERROR(IA_ARGS)
{
    ERROR_SHOW_ACTION(a[0].STR.view(), ARG_YES(a[1].VAL));
    return zero();
}
RValue F_SHOWINFO(IA_ARGS)
{
    HELP_SHOW(ROOM_FRAMERATE());
    return cleared(zero());
}
RValue F_LOADINFO(IA_ARGS) { return RESULT_YESNO(HELP_LOADFILE(a[0].STR.str())); }

// Asks for a whole number with the default already filled in, and falls back to that default when
// the entered text is not a number in the signed 32-bit range. The default itself is held in 64
// bits: with 3000000000 left unchanged in the box, the text fails to parse and the fallback still
// returns 3000000000.
RValue F_GETINTEGER(IA_ARGS)
{
    const std::int64_t fallback = ARG_INT64(a[1].VAL);
    const std::string entered =
        MESSAGE_SHOWINPUT(STRING_REPLACE_HASH(a[0].STR.view()), std::to_string(fallback), ROOM_FRAMERATE());
    std::int32_t value = 0;
    // The value is used only when the parse succeeds, since a failed parse leaves it untouched.
    const double result = INTERACTION_TEXTTOINT(entered, value) ? value : static_cast<double>(fallback);
    return cleared(real(result));
}
RValue F_GETSTRING(IA_ARGS)
{
    std::string entered =
        MESSAGE_SHOWINPUT(STRING_REPLACE_HASH(a[0].STR.view()), a[1].STR.view(), ROOM_FRAMERATE());
    return cleared(RESULT_STRING(entered));
}

// The box's look.

RValue F_MESSAGEBACKGROUND(IA_ARGS)
{
    const std::int32_t index = ARG_INT(a[0].VAL);
    std::unique_ptr<common::CBitmap> image;
    const CBackground* back = BACKGROUND_EXISTS(index) ? BACKGROUND_DATA(index) : nullptr;
    // The image stays null both for an index without a background and for a background that yields
    // no bitmap, so the one test below covers both. It also guarantees that back is not null where
    // its transparency is read.
    if (back != nullptr) image = back->GETBITMAP24();
    if (!image) {
        ERROR_SHOW_ACTION("Trying to set a non-existing message background", false);
        return zero();
    }
    // The bitmap belongs to this function and is freed on return; the callee is only lent the
    // pointer.
    MESSAGE_BACKGROUND(image.get(), back->I_TRANSP);
    return zero();
}
RValue F_MESSAGEBUTTON(IA_ARGS)
{
    const std::int32_t index = ARG_INT(a[0].VAL);
    if (!SPRITE_EXISTS(index)) {
        ERROR_SHOW_ACTION("Trying to set a non-existing message button", false);
        return zero();
    }
    const CSprite* sprite = SPRITE_DATA(index);
    std::unique_ptr<common::CBitmap> images[3];
    // Frames 0, 1 and 2 are the normal, hover and pressed pictures. With one frame all three
    // states show frame 0; with two, pressed shows frame 1. The bitmaps are owned here and freed
    // on return.
    for (int i = 0; i < 3; ++i) images[i] = sprite->GETBITMAP24(i);
    // A missing state shows the one before it.
    const common::CBitmap* hover = images[1] ? images[1].get() : images[0].get();
    const common::CBitmap* pressed = images[2] ? images[2].get() : hover;
    MESSAGE_BUTTONS(images[0].get(), hover, pressed, sprite->I_TRANSP);
    return zero();
}
RValue F_MESSAGEALPHA(IA_ARGS)
{
    MESSAGE_ALPHA(a[0].VAL);
    return zero();
}
// The box draws in the game's drawing font, so the font settings keep nothing.
RValue F_MESSAGEFONT(IA_ARGS) { return zero(); }
RValue F_MESSAGEMOUSECOLOR(IA_ARGS)
{
    MESSAGE_MOUSECOLOR(ARG_INT(a[0].VAL));
    return zero();
}
RValue F_MESSAGEINPUTCOLOR(IA_ARGS)
{
    MESSAGE_INPUTCOLOR(ARG_INT(a[0].VAL));
    return zero();
}
RValue F_MESSAGEPOSITION(IA_ARGS)
{
    MESSAGE_POSITION(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL));
    return zero();
}
// The box takes its size from its background picture.
RValue F_MESSAGESIZE(IA_ARGS) { return zero(); }
RValue F_MESSAGECAPTION(IA_ARGS)
{
    // The text is the second argument; the first one has no effect.
    MESSAGE_CAPTION(a[1].STR.view());
    return zero();
}

// Menus and platform dialogs.

RValue menuResult(int chosen, const RValue& fallback)
{
    return cleared(chosen >= 0 ? real(chosen) : real(fallback.VAL));
}
RValue F_SHOWMENU(IA_ARGS)
{
    // Here the final true goes with a position of 0, 0, while the variant below passes false with
    // the script's own coordinates.
    return menuResult(common::DIALOGS().popupMenu(INTERACTION_MENUITEMS(a[0].STR.view()), 0, 0, true), a[1]);
}
RValue F_SHOWMENUPOS(IA_ARGS)
{
    const int chosen =
        common::DIALOGS().popupMenu(INTERACTION_MENUITEMS(a[2].STR.view()), ARG_INT(a[0].VAL), ARG_INT(a[1].VAL), false);
    return menuResult(chosen, a[3]);
}
RValue F_GETCOLOR(IA_ARGS)
{
    // The answer is taken in 64 bits, so a full unsigned 32-bit colour and a negative answer stay
    // distinct, and a double holds either exactly. Unlike the menus, no default replaces a
    // negative answer.
    const std::int64_t chosen = common::DIALOGS().chooseColor(static_cast<std::uint32_t>(ARG_INT(a[0].VAL)));
    return cleared(real(static_cast<double>(chosen)));
}

// The dialogs may move the working folder; the game's relative paths must not follow.
class CWorkingFolderKept {
public:
    // Uses the overload that reports through an error code instead of throwing. On failure the
    // path stays empty, and the stored error tells the destructor that there is nothing to
    // restore.
    CWorkingFolderKept() { kept = std::filesystem::current_path(error); }
    ~CWorkingFolderKept()
    {
        // Restores only a folder that was really read. The error-code overload matters here,
        // because an exception leaving a destructor would end the program.
        if (!error) std::filesystem::current_path(kept, error);
    }
    // Not copyable, since a copy would put the folder back a second time, at the end of its own
    // life.
    CWorkingFolderKept(const CWorkingFolderKept&) = delete;
    CWorkingFolderKept& operator=(const CWorkingFolderKept&) = delete;
    std::string folder() const { return kept.string(); }

private:
    std::filesystem::path kept;
    std::error_code error;
};

// Common body of the open and save built-ins: a[0] is the filter and a[1] the proposed file name.
// The dialog starts in the current working folder.
RValue fileDialog(RValue* a, bool save)
{
    std::string chosen;
    {
        // The inner block ends this object's life right after the dialog, so the working folder is
        // back before the input is cleared and the result is built. The chosen name is declared
        // outside the block to outlive it.
        CWorkingFolderKept folder;
        common::RFileDialog options;
        options.folder = folder.folder();
        options.fileName = a[1].STR.view();
        options.filter = INTERACTION_FILTER(a[0].STR.view());
        chosen = save ? common::DIALOGS().saveFile(options) : common::DIALOGS().openFile(options);
    }
    return cleared(RESULT_STRING(chosen));
}
RValue F_GETOPENFILENAME(IA_ARGS) { return fileDialog(a, false); }
RValue F_GETSAVEFILENAME(IA_ARGS) { return fileDialog(a, true); }
RValue F_GETDIRECTORY(IA_ARGS)
{
    std::string chosen;
    {
        CWorkingFolderKept folder;
        chosen = common::DIALOGS().chooseFolder("", a[0].STR.view());
    }
    return cleared(RESULT_STRING(chosen));
}
RValue F_GETDIRECTORYALT(IA_ARGS)
{
    std::string chosen;
    {
        CWorkingFolderKept folder;
        chosen = common::DIALOGS().chooseFolder(a[0].STR.view(), a[1].STR.view());
    }
    return cleared(RESULT_STRING(chosen));
}

// High scores.

// A table that could not be stored is said with its cause; the game goes on.
void tableWritten(const common::RFileWrite& written)
{
    // The write result tests false when the table could not be stored, and then carries the cause
    // that the message is made from.
    if (!written) ERROR_SHOW_ACTION(HIGHSCORE_WRITEFAILURE(written), false);
}

RValue F_HIGHSCORESHOW(IA_ARGS)
{
    const common::RFileWrite written = HIGHSCORE_SHOW(ARG_INT(a[0].VAL), ROOM_FRAMERATE());
    RValue result = cleared(zero());
    // The failure is held back until the table has closed and the input is cleared, and reported
    // only then.
    tableWritten(written);
    return result;
}
RValue F_HIGHSCORESETBACKGROUND(IA_ARGS)
{
    HIGHSCORE_BACKGROUND = ARG_INT(a[0].VAL);
    return zero();
}
RValue F_HIGHSCORESETBORDER(IA_ARGS)
{
    HIGHSCORE_BORDER = ARG_YES(a[0].VAL);
    return zero();
}
RValue F_HIGHSCORESETFONT(IA_ARGS)
{
    HIGHSCORE_FONTNAME = a[0].STR.view();
    HIGHSCORE_FONTSIZE = ARG_INT(a[1].VAL);
    // A style outside 0 to 3 leaves the previous style in place, while the name and size above
    // have already changed.
    if (const std::int32_t style = ARG_INT(a[2].VAL); style >= 0 && style <= 3) HIGHSCORE_FONTSTYLE = style;
    return zero();
}
RValue F_HIGHSCORESETSTRINGS(IA_ARGS)
{
    HIGHSCORE_CAPTION = a[0].STR.view();
    HIGHSCORE_NOBODY = a[1].STR.view();
    HIGHSCORE_ESC = a[2].STR.view();
    return zero();
}
RValue F_HIGHSCORESETCOLORS(IA_ARGS)
{
    HIGHSCORE_BACKCOLOR = ARG_INT(a[0].VAL);
    HIGHSCORE_COLOR1 = ARG_INT(a[1].VAL);
    HIGHSCORE_COLOR2 = ARG_INT(a[2].VAL);
    return zero();
}
// Stores the look in the same settings the separate highscore_set built-ins write, so it also
// applies to later shows. The font style, the back colour and the texts are not among the
// arguments and keep their earlier values.
RValue F_HIGHSCORESHOWEXT(IA_ARGS)
{
    HIGHSCORE_BACKGROUND = ARG_INT(a[1].VAL);
    HIGHSCORE_BORDER = ARG_YES(a[2].VAL);
    HIGHSCORE_COLOR1 = ARG_INT(a[3].VAL);
    HIGHSCORE_COLOR2 = ARG_INT(a[4].VAL);
    HIGHSCORE_FONTNAME = a[5].STR.view();
    HIGHSCORE_FONTSIZE = ARG_INT(a[6].VAL);
    // The argument array is handed on whole; the plain show reads only a[0], the same first
    // argument in both built-ins.
    return F_HIGHSCORESHOW(self, other, 1, a);
}
RValue F_HIGHSCORECLEAR(IA_ARGS)
{
    tableWritten(HIGHSCORE_CLEAR());
    return zero();
}
RValue F_HIGHSCOREADD(IA_ARGS)
{
    tableWritten(HIGHSCORE_ADD(a[0].STR.view(), ARG_INT(a[1].VAL)));
    return zero();
}
RValue F_HIGHSCOREADDCURRENT(IA_ARGS)
{
    // The tenth place is the lowest in the table, so a score must beat it to get in. A tie is
    // turned away without asking for a name: with 500 in tenth place, 500 returns at once and 501
    // brings up the prompt.
    if (HIGHSCORE_VALUE(10) >= SCORE) return zero();
    const std::string name = MESSAGE_SHOWINPUT(
        "You reached a place in the highscore table.\rPlease provide your name.", "player", ROOM_FRAMERATE());
    const common::RFileWrite written = HIGHSCORE_ADD(name, SCORE);
    RValue result = cleared(zero());
    tableWritten(written);
    return result;
}
RValue F_HIGHSCOREVALUE(IA_ARGS) { return real(HIGHSCORE_VALUE(ARG_INT(a[0].VAL))); }
RValue F_HIGHSCORENAME(IA_ARGS) { return RESULT_STRING(HIGHSCORE_NAME(ARG_INT(a[0].VAL))); }
// Draws the ten places into the rectangle from a[0], a[1] to a[2], a[3], with names at the left
// edge and scores ending at the right edge.
RValue F_DRAWHIGHSCORE(IA_ARGS)
{
    const std::int32_t left = ARG_INT(a[0].VAL);
    const std::int32_t top = ARG_INT(a[1].VAL);
    const std::int64_t width = ARG_INT(a[2].VAL - a[0].VAL);
    // The row height is a tenth of the rectangle, made whole so that the rows are evenly spaced:
    // from 100 to 300 it is 20, which puts the places at 100, 120 and so on up to 280. It is kept
    // in 64 bits because nine times a large height could overflow 32.
    const std::int64_t row = ARG_INT((a[3].VAL - a[1].VAL) / 10);
    for (std::int32_t place = 1; place <= 10; ++place) {
        const double y = static_cast<double>(top + (place - 1) * row);
        GR_TEXT_DRAW(left, y, HIGHSCORE_NAME(place), -1, -1);
        const std::string score = std::to_string(HIGHSCORE_VALUE(place));
        // Subtracting the text's own width aligns the score to the right: with left 50, width 200
        // and a score 40 wide, drawing starts at 210.
        GR_TEXT_DRAW(static_cast<double>(left + width - GR_TEXT_WIDTH(score, -1, -1)), y, score, -1, -1);
    }
    return zero();
}

// Keyboard and mouse.

enum class TState { Down, Pressed, Released };

// Picks the query for one of the three states, so that the check, pressed and released built-ins
// can share one set of rules for special codes.
bool keyHas(TState s, std::int32_t k)
{
    switch (s) {
    case TState::Down: return IO_KEY_DOWN(k);
    case TState::Pressed: return IO_KEY_PRESSED(k);
    case TState::Released: return IO_KEY_RELEASED(k);
    }
    return false;
}
bool buttonHas(TState s, std::int32_t b)
{
    switch (s) {
    case TState::Down: return IO_BUTTON_DOWN(b);
    case TState::Pressed: return IO_BUTTON_PRESSED(b);
    case TState::Released: return IO_BUTTON_RELEASED(b);
    }
    return false;
}

// Code 1 asks whether any key is in the given state and code 0 whether none is. Codes 2 to 255 ask
// for that key alone, and anything outside the range answers 0.
RValue keyboardCheck(TState s, double key)
{
    const std::int32_t k = ARG_INT(key);
    if (k == 0 || k == 1) {
        bool any = false;
        // The scan stops at the first hit. It must cover the whole table before code 0 can answer
        // yes.
        for (std::int32_t i = 0; i <= 255 && !any; ++i) any = keyHas(s, i);
        return RESULT_YESNO(k == 0 ? !any : any);
    }
    return RESULT_YESNO(k >= 2 && k <= 255 && keyHas(s, k));
}
// The special codes differ from the keyboard's: -1 is any button and 0 is none, because 1 is a
// real button here. Codes other than -1 to 3 answer 0.
RValue mouseCheck(TState s, double button)
{
    const std::int32_t b = ARG_INT(button);
    if (b == -1 || b == 0) {
        const bool any = buttonHas(s, 1) || buttonHas(s, 2) || buttonHas(s, 3);
        return RESULT_YESNO(b == 0 ? !any : any);
    }
    return RESULT_YESNO(b >= 1 && b <= 3 && buttonHas(s, b));
}

RValue F_KEYBOARDCHECK(IA_ARGS) { return keyboardCheck(TState::Down, a[0].VAL); }
RValue F_KEYBOARDCHECKPRESSED(IA_ARGS) { return keyboardCheck(TState::Pressed, a[0].VAL); }
RValue F_KEYBOARDCHECKRELEASED(IA_ARGS) { return keyboardCheck(TState::Released, a[0].VAL); }
RValue F_KEYBOARDSETMAP(IA_ARGS)
{
    const std::int32_t k = ARG_INT(a[0].VAL);
    // A key outside 0 to 255 is ignored, so the map is indexed only within its range.
    if (k >= 0 && k <= 255) IO_KEYMAP_SET(k, ARG_INT(a[1].VAL));
    return zero();
}
RValue F_KEYBOARDGETMAP(IA_ARGS)
{
    // A key without a map entry counts as itself.
    const std::int32_t k = ARG_INT(a[0].VAL);
    return real(k >= 0 && k <= 255 ? IO_KEYMAP_GET(k) : k);
}
RValue F_KEYBOARDUNSETMAP(IA_ARGS)
{
    // Drops the whole map, not the entry of a single key.
    IO_KEYMAP_CLEAR();
    return zero();
}
RValue F_KEYBOARDCLEAR(IA_ARGS)
{
    IO_KEY_CLEAR(ARG_INT(a[0].VAL));
    return zero();
}
RValue F_MOUSECHECKBUTTON(IA_ARGS) { return mouseCheck(TState::Down, a[0].VAL); }
RValue F_MOUSECHECKBUTTONPRESSED(IA_ARGS) { return mouseCheck(TState::Pressed, a[0].VAL); }
RValue F_MOUSECHECKBUTTONRELEASED(IA_ARGS) { return mouseCheck(TState::Released, a[0].VAL); }
RValue F_MOUSECLEAR(IA_ARGS)
{
    IO_BUTTON_CLEAR(ARG_INT(a[0].VAL));
    return zero();
}

// Feeds the window's pending events to the input state; false on a close request, which
// goes back to the queue so that the main loop still sees it.
bool takeEvents(CVideoSystem& video)
{
    SDL_Event e;
    while (video.pollEvent(e)) {
        switch (e.type) {
        case SDL_QUIT:
            video.pushEvent(e);
            // Leaving at once is necessary: another poll in this loop would take the event just
            // put back, and the loop would never end.
            return false;
        case SDL_KEYDOWN:
            KEYDOWNEVENT(e.key.keysym.sym, e.key.keysym.mod);
            break;
        case SDL_KEYUP:
            KEYUPEVENT(e.key.keysym.sym);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == 4 || e.button.button == 5)
                MOUSEWHEELEVENT(e.button.button);
            else if (e.type == SDL_MOUSEBUTTONDOWN)
                MOUSEBUTTONDOWN(e.button.button);
            else
                MOUSEBUTTONUP(e.button.button);
            // A button event also carries the pointer's position, so that is passed on too, after
            // the button itself.
            MOUSEMOVEEVENT(e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            MOUSEMOVEEVENT(e.motion.x, e.motion.y);
            break;
        default:
            break;
        }
    }
    return true;
}

// Without a window no key or button can come, so the wait ends at once.
template <class Last> void waitFor(Last last)
{
    CVideoSystem* video = GRAPHICS_VIDEO();
    if (video == nullptr) return;
    while (last() == 0) {
        if (!takeEvents(*video)) return;
        // Checked again before the pause, so that a press just taken in ends the wait without
        // another 50 ms delay.
        if (last() != 0) return;
        TIMING_SOURCE().delay(50);
    }
}
RValue F_KEYBOARDWAIT(IA_ARGS)
{
    // Forgets the last key, so that only a key arriving from now on ends the wait. The input is
    // not cleared afterwards, so the game can still see the key that ended it.
    IO_KEY_LAST_SET(0);
    waitFor(IO_KEY_LAST_GET);
    return zero();
}
RValue F_MOUSEWAIT(IA_ARGS)
{
    // The same reset as for the keyboard: a click made before the call must not count.
    IO_BUTTON_LAST_SET(0);
    waitFor(IO_BUTTON_LAST_GET);
    return zero();
}
RValue F_IOCLEAR(IA_ARGS) { return cleared(zero()); }

// Features this runner does not have: accepted, answering 0.
RValue F_NONE(IA_ARGS) { return zero(); }
// For the showing built-ins: nothing is shown, but the input is still dropped, as it is after the
// modal built-ins that do run.
RValue F_NONE_CLEARING(IA_ARGS) { return cleared(zero()); }

#undef IA_ARGS

}  // namespace

// Reads blanks, sign, prefix and digits in that order, with i moving through the text. The value
// is written only on success, so a caller may keep its own default there. Blanks are skipped only
// at the front: " 12" gives 12, but "12 " fails.
bool INTERACTION_TEXTTOINT(std::string_view text, std::int32_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    // Taken after the sign, so a sign may stand before a prefix: "-0x10" gives -16.
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        i += 2;
    } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        base = 16;
        ++i;
    } else if (!rest.empty() && rest[0] == '&') {
        base = 8;
        ++i;
    } else if (!rest.empty() && rest[0] == '%') {
        base = 2;
        ++i;
    }
    // Catches an empty text as well as a lone sign or prefix, such as "-" or "$", which would
    // otherwise pass as 0.
    if (i >= text.size()) return false;
    // A prefixed value may fill all 32 bits; a decimal one keeps within the signed range.
    const std::int64_t limit = base == 10 ? std::int64_t{2147483648} : std::int64_t{0xFFFFFFFF};
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        const int d = digitOf(text[i]);
        // Also refuses digits the base does not have, such as the 8 in "&18" or the 2 in "%102".
        if (d >= base) return false;
        v = v * base + d;
        // Tested after every digit, so v never goes far beyond 32 bits and the 64-bit
        // multiplication cannot overflow, however long the text is.
        if (v > limit) return false;
    }
    // Reads a prefixed value as a 32-bit pattern, so "$FFFFFFFF" becomes -1 and "-$FFFFFFFF" then
    // becomes 1.
    if (base != 10) v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    // Negated in 64 bits: "-$80000000" would overflow 32.
    if (negative) v = -v;
    // After the negation "-$80000000" stands at 2147483648, one too many, and is refused here.
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

std::vector<std::string> INTERACTION_MENUITEMS(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    // Each search starts just after the previous bar. Empty items between bars are kept, so the
    // positions of later items stay as written: "Load||Quit" gives three items, and Quit has index
    // 2.
    for (std::size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|', start)) {
        items.emplace_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    // Adds the text after the last bar only if there is some, so "A|B|" gives two items and an
    // empty text none.
    if (start < text.size()) items.emplace_back(text.substr(start));
    return items;
}

std::string INTERACTION_FILTER(std::string_view filter)
{
    const std::vector<std::string> parts = INTERACTION_MENUITEMS(filter);
    std::string out;
    // Takes the parts in pairs, so "Images|*.png;*.bmp|All|*.*" becomes "Images (*.png *.bmp);;All
    // (*.*)". A description left without a pattern at the end gets "*": "Text" becomes "Text (*)".
    // An empty filter gives an empty result.
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        std::string patterns = i + 1 < parts.size() ? parts[i + 1] : "*";
        for (char& c : patterns)
            if (c == ';') c = ' ';
        // The separator goes between entries only. After the first entry the output is never
        // empty, since every entry adds at least its brackets.
        if (!out.empty()) out += ";;";
        out += parts[i] + " (" + patterns + ")";
    }
    return out;
}

namespace {

// The family's built-ins, in the name table's order. Direct keys, num lock, io_handle,
// joysticks and the splash settings do nothing.
constexpr RBuiltinHandler kFunctions[] = {
    {"show_message", F_SHOWMESSAGE},
    {"show_message_ext", F_SHOWMESSAGEEXT},
    {"show_question", F_SHOWQUESTION},
    {"show_error", F_SHOWERROR},
    {"show_info", F_SHOWINFO},
    {"load_info", F_LOADINFO},
    {"message_background", F_MESSAGEBACKGROUND},
    {"message_button", F_MESSAGEBUTTON},
    {"message_alpha", F_MESSAGEALPHA},
    {"message_text_font", F_MESSAGEFONT},
    {"message_button_font", F_MESSAGEFONT},
    {"message_input_font", F_MESSAGEFONT},
    {"message_mouse_color", F_MESSAGEMOUSECOLOR},
    {"message_input_color", F_MESSAGEINPUTCOLOR},
    {"message_position", F_MESSAGEPOSITION},
    {"message_size", F_MESSAGESIZE},
    {"message_caption", F_MESSAGECAPTION},
    {"show_menu", F_SHOWMENU},
    {"show_menu_pos", F_SHOWMENUPOS},
    {"get_integer", F_GETINTEGER},
    {"get_string", F_GETSTRING},
    {"get_color", F_GETCOLOR},
    {"get_open_filename", F_GETOPENFILENAME},
    {"get_save_filename", F_GETSAVEFILENAME},
    {"get_directory", F_GETDIRECTORY},
    {"get_directory_alt", F_GETDIRECTORYALT},
    {"highscore_show", F_HIGHSCORESHOW},
    {"highscore_set_background", F_HIGHSCORESETBACKGROUND},
    {"highscore_set_border", F_HIGHSCORESETBORDER},
    {"highscore_set_font", F_HIGHSCORESETFONT},
    {"highscore_set_strings", F_HIGHSCORESETSTRINGS},
    {"highscore_set_colors", F_HIGHSCORESETCOLORS},
    {"highscore_show_ext", F_HIGHSCORESHOWEXT},
    {"highscore_clear", F_HIGHSCORECLEAR},
    {"highscore_add", F_HIGHSCOREADD},
    {"highscore_add_current", F_HIGHSCOREADDCURRENT},
    {"highscore_value", F_HIGHSCOREVALUE},
    {"highscore_name", F_HIGHSCORENAME},
    {"draw_highscore", F_DRAWHIGHSCORE},
    {"keyboard_check", F_KEYBOARDCHECK},
    {"keyboard_check_pressed", F_KEYBOARDCHECKPRESSED},
    {"keyboard_check_released", F_KEYBOARDCHECKRELEASED},
    {"keyboard_check_direct", F_NONE},
    {"keyboard_set_map", F_KEYBOARDSETMAP},
    {"keyboard_get_map", F_KEYBOARDGETMAP},
    {"keyboard_unset_map", F_KEYBOARDUNSETMAP},
    {"keyboard_clear", F_KEYBOARDCLEAR},
    {"keyboard_wait", F_KEYBOARDWAIT},
    {"keyboard_get_numlock", F_NONE},
    {"keyboard_set_numlock", F_NONE},
    {"keyboard_key_press", F_NONE},
    {"keyboard_key_release", F_NONE},
    {"mouse_check_button", F_MOUSECHECKBUTTON},
    {"mouse_check_button_pressed", F_MOUSECHECKBUTTONPRESSED},
    {"mouse_check_button_released", F_MOUSECHECKBUTTONRELEASED},
    {"mouse_clear", F_MOUSECLEAR},
    {"mouse_wait", F_MOUSEWAIT},
    {"io_clear", F_IOCLEAR},
    {"io_handle", F_NONE},
    {"joystick_exists", F_NONE},
    {"joystick_direction", F_NONE},
    {"joystick_name", F_NONE},
    {"joystick_axes", F_NONE},
    {"joystick_buttons", F_NONE},
    {"joystick_has_pov", F_NONE},
    {"joystick_check_button", F_NONE},
    {"joystick_xpos", F_NONE},
    {"joystick_ypos", F_NONE},
    {"joystick_zpos", F_NONE},
    {"joystick_rpos", F_NONE},
    {"joystick_upos", F_NONE},
    {"joystick_vpos", F_NONE},
    {"joystick_pov", F_NONE},
    {"splash_set_caption", F_NONE},
    {"splash_set_fullscreen", F_NONE},
    {"splash_set_border", F_NONE},
    {"splash_set_size", F_NONE},
    {"splash_set_adapt", F_NONE},
    {"splash_set_top", F_NONE},
    {"splash_set_color", F_NONE},
    {"splash_set_main", F_NONE},
    {"splash_set_scale", F_NONE},
    {"splash_set_cursor", F_NONE},
    {"splash_set_interrupt", F_NONE},
    {"splash_set_stop_key", F_NONE},
    {"splash_set_stop_mouse", F_NONE},
    {"splash_show_video", F_NONE_CLEARING},
    {"splash_show_image", F_NONE_CLEARING},
    {"splash_show_text", F_NONE_CLEARING},
    {"show_image", F_NONE_CLEARING},
    {"show_video", F_NONE_CLEARING},
    {"show_text", F_NONE_CLEARING},
};
// Checked while compiling: a new row has to go in at its place in the name table's order, or the
// build stops here.
static_assert(BUILTINS_IN_NAME_ORDER(kFunctions));

}  // namespace

// The span refers to a constant array that lives as long as the program, so callers may keep it.
std::span<const RBuiltinHandler> INTERACTION_FUNCTIONS() { return kFunctions; }

}  // namespace quon
