// IO_Main.cpp: the input state and the translation of SDL key codes to virtual keys.
#include "IO/IO_Main.h"

#include <array>

namespace quon {

namespace {

// Keeps the keyboard, mouse button, wheel and text state in one shared record, io, which the event
// functions write and the IO_ functions read and change. A key code passes through a fixed table,
// then through the game's key map, before it marks a key. Held state lasts until a release or a
// clear; the pressed, released and wheel flags last until IO_START_STEP. That call therefore
// belongs before the events of a new step are fed in, and queries about the step come after them.
// Indices from outside are range-checked before they reach an array.
constexpr std::int32_t kKeys = 256;
// The command key's combined meta mask of SDL 1.2, and its key q.
constexpr std::uint32_t kMetaMask = 0x0C00;
constexpr std::int32_t kSdlQ = 113;
constexpr std::int32_t kEscape = 27;

// Starts from the identity and overwrites the codes that differ, so a code not named here keeps
// its own number. Such a code above 255, 266 for example, is later refused by translate. Letters
// move from 97..122 to 65..90, keypad digits from 256..265 to 96..105, and F1 from 282 to 112.
constexpr std::array<std::int32_t, SDLK_TO_VK_COUNT> makeKeyTable()
{
    std::array<std::int32_t, SDLK_TO_VK_COUNT> t{};
    for (std::int32_t i = 0; i < SDLK_TO_VK_COUNT; ++i) t[i] = i;
    for (std::int32_t i = 97; i <= 122; ++i) t[i] = i - 32;  // letters
    t[127] = 46;                                               // delete
    for (std::int32_t i = 256; i <= 265; ++i) t[i] = i - 160;  // keypad digits
    t[267] = 111;
    t[268] = 106;
    t[269] = 109;
    t[273] = 38;  // up, down, right, left
    t[274] = 40;
    t[275] = 39;
    t[276] = 37;
    t[277] = 45;  // insert, home, end, page up, page down
    t[278] = 36;
    t[279] = 35;
    t[280] = 33;
    t[281] = 34;
    for (std::int32_t i = 282; i <= 296; ++i) t[i] = i - 170;  // F1..F15
    t[300] = 144;
    t[302] = 145;
    return t;
}
constexpr auto kKeyTable = makeKeyTable();

// The button arrays have four places so that button numbers 1..3 index them directly; place 0
// stays unused, as 0 means no button.
struct RInputState {
    std::array<bool, kKeys> keyDown{}, keyPressed{}, keyReleased{};
    std::int32_t lastKey = 0, currentKey = 0;
    char lastChar = 0;
    std::string inputString;
    std::array<bool, 4> buttonDown{}, buttonPressed{}, buttonReleased{};
    std::int32_t lastButton = 0, currentButton = 0;
    bool wheelUp = false, wheelDown = false;
    std::array<std::int32_t, kKeys> keyMap = identityMap();
    std::int32_t mouseX = 0, mouseY = 0;

    static constexpr std::array<std::int32_t, kKeys> identityMap()
    {
        std::array<std::int32_t, kKeys> m{};
        for (std::int32_t i = 0; i < kKeys; ++i) m[i] = i;
        return m;
    }
};
RInputState io;

bool keyInRange(std::int32_t k) { return k >= 0 && k < kKeys; }
bool buttonInRange(std::int32_t b) { return b >= 1 && b <= 3; }

// The virtual key of an SDL key code after the game's key map; -1 for none.
std::int32_t translate(std::int32_t sdlKey)
{
    // Both checks guard an array index: the first the table, the second the key map, since the
    // table also holds values above 255. The mapped result itself is not checked here, so callers
    // test it with keyInRange again.
    if (sdlKey < 0 || sdlKey >= SDLK_TO_VK_COUNT) return -1;
    const std::int32_t vk = kKeyTable[sdlKey];
    if (!keyInRange(vk)) return -1;
    return io.keyMap[vk];
}

// SDL numbers the middle button 2 and the right one 3.
std::int32_t buttonOf(std::int32_t sdlButton)
{
    // Gives 1 left, 2 right, 3 middle. Any other number counts as 1, so wheel numbers 4 and 5 must
    // go to MOUSEWHEELEVENT and not to the button functions.
    if (sdlButton == 3) return 2;
    if (sdlButton == 2) return 3;
    return 1;
}

}  // namespace

std::int32_t SDLK_TO_VK(std::int32_t sdlKey)
{
    return sdlKey >= 0 && sdlKey < SDLK_TO_VK_COUNT ? kKeyTable[sdlKey] : -1;
}

void KEYDOWNEVENT(std::int32_t sdlKey, std::uint32_t modifiers)
{
    // The combination is taken before translation, so neither the game's key map nor the q key
    // itself plays a part in it.
    if (sdlKey == kSdlQ && modifiers == kMetaMask) {
        io.keyDown[kEscape] = true;
        io.lastKey = io.currentKey = kEscape;
        return;
    }
    const std::int32_t k = translate(sdlKey);
    if (!keyInRange(k)) return;
    io.lastKey = io.currentKey = k;
    // A key repeat of a held key does not press it again.
    if (!io.keyDown[k]) io.keyPressed[k] = true;
    io.keyDown[k] = true;
}

void KEYUPEVENT(std::int32_t sdlKey)
{
    const std::int32_t k = translate(sdlKey);
    if (!keyInRange(k)) return;
    // Only the release of the current key clears it: with A pressed, then B, letting go of A
    // leaves B current. The last key is kept in either case.
    if (io.currentKey == k) io.currentKey = 0;
    // The pressed flag stays for the next step: a key pressed and released between two
    // steps raises its press event as well as its release event.
    io.keyDown[k] = false;
    io.keyReleased[k] = true;
}

void MOUSEBUTTONDOWN(std::int32_t sdlButton)
{
    const std::int32_t b = buttonOf(sdlButton);
    io.lastButton = io.currentButton = b;
    io.buttonDown[b] = true;
    io.buttonPressed[b] = true;
}

void MOUSEBUTTONUP(std::int32_t sdlButton)
{
    const std::int32_t b = buttonOf(sdlButton);
    // The last button is left as it was, so a script can still ask for it after the release.
    io.currentButton = 0;
    io.buttonDown[b] = false;
    io.buttonReleased[b] = true;
}

void MOUSEWHEELEVENT(std::int32_t sdlButton)
{
    if (sdlButton == 4) io.wheelUp = true;
    if (sdlButton == 5) io.wheelDown = true;
}

void MOUSEMOVEEVENT(std::int32_t x, std::int32_t y)
{
    io.mouseX = x;
    io.mouseY = y;
}
std::int32_t IO_MOUSE_WINDOW_X() { return io.mouseX; }
std::int32_t IO_MOUSE_WINDOW_Y() { return io.mouseY; }

// Beyond IO_CLEAR this also resets the key map and mouse position, which a plain clear leaves
// alone.
void IO_INIT()
{
    IO_CLEAR();
    IO_KEYMAP_CLEAR();
    // A new game starts with the mouse where no window event has put it yet.
    MOUSEMOVEEVENT(0, 0);
}

void IO_CLEAR()
{
    IO_STRING_CLEAR();
    IO_KEY_CLEAR_ALL();
    IO_BUTTON_CLEAR_ALL();
}

// Drops only what belongs to one step. Keys and buttons still held stay down, and the last and
// current ones stay set.
void IO_START_STEP()
{
    io.keyPressed.fill(false);
    io.keyReleased.fill(false);
    io.buttonPressed.fill(false);
    io.buttonReleased.fill(false);
    io.wheelUp = io.wheelDown = false;
}

bool IO_KEY_DOWN(std::int32_t k) { return keyInRange(k) && io.keyDown[k]; }
bool IO_KEY_PRESSED(std::int32_t k) { return keyInRange(k) && io.keyPressed[k]; }
bool IO_KEY_RELEASED(std::int32_t k) { return keyInRange(k) && io.keyReleased[k]; }

// Clears the three flags of one key; the last and current key are not touched, even when they name
// it.
void IO_KEY_CLEAR(std::int32_t k)
{
    if (!keyInRange(k)) return;
    io.keyDown[k] = io.keyPressed[k] = io.keyReleased[k] = false;
}

void IO_KEY_CLEAR_ALL()
{
    io.keyDown.fill(false);
    io.keyPressed.fill(false);
    io.keyReleased.fill(false);
    io.lastKey = io.currentKey = 0;
    io.lastChar = 0;
}

std::int32_t IO_KEY_LAST_GET() { return io.lastKey; }
void IO_KEY_LAST_SET(std::int32_t k)
{
    if (keyInRange(k)) io.lastKey = k;
}
std::int32_t IO_KEY_CURRENT_GET() { return io.currentKey; }
void IO_KEY_CURRENT_SET(std::int32_t k)
{
    if (keyInRange(k)) io.currentKey = k;
}
char IO_CHAR_LAST_GET() { return io.lastChar; }
void IO_CHAR_LAST_SET(char c) { io.lastChar = c; }
// The reference is to the live string, so a later set or clear shows through it; copy it to keep
// the text.
const std::string& IO_STRING_GET() { return io.inputString; }
void IO_STRING_SET(const std::string& s) { io.inputString = s; }
void IO_STRING_CLEAR() { io.inputString.clear(); }

bool IO_BUTTON_DOWN(std::int32_t b) { return buttonInRange(b) && io.buttonDown[b]; }
bool IO_BUTTON_PRESSED(std::int32_t b) { return buttonInRange(b) && io.buttonPressed[b]; }
bool IO_BUTTON_RELEASED(std::int32_t b) { return buttonInRange(b) && io.buttonReleased[b]; }

void IO_BUTTON_CLEAR(std::int32_t b)
{
    if (!buttonInRange(b)) return;
    io.buttonDown[b] = io.buttonPressed[b] = io.buttonReleased[b] = false;
}

void IO_BUTTON_CLEAR_ALL()
{
    io.buttonDown.fill(false);
    io.buttonPressed.fill(false);
    io.buttonReleased.fill(false);
    io.lastButton = io.currentButton = 0;
    io.wheelUp = io.wheelDown = false;
}

std::int32_t IO_BUTTON_LAST_GET() { return io.lastButton; }
void IO_BUTTON_LAST_SET(std::int32_t b)
{
    if (b == 0 || buttonInRange(b)) io.lastButton = b;
}
std::int32_t IO_BUTTON_CURRENT_GET() { return io.currentButton; }
void IO_BUTTON_CURRENT_SET(std::int32_t b)
{
    if (buttonInRange(b)) io.currentButton = b;
}
bool IO_WHEEL_UP() { return io.wheelUp; }
bool IO_WHEEL_DOWN() { return io.wheelDown; }

std::int32_t IO_KEYMAP_GET(std::int32_t k) { return keyInRange(k) ? io.keyMap[k] : 0; }
// The target v is stored unchecked. A value outside 0..255 silences the key, because the key
// events refuse the translated result.
void IO_KEYMAP_SET(std::int32_t k, std::int32_t v)
{
    if (keyInRange(k)) io.keyMap[k] = v;
}
void IO_KEYMAP_CLEAR() { io.keyMap = RInputState::identityMap(); }

}  // namespace quon
