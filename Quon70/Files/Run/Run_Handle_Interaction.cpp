// Run_Handle_Interaction.cpp: keyboard and mouse events from the input state.
#include "Event/Event_Main.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "IO/IO_Main.h"
#include "Instance/Instance_Class.h"
#include "Run/Run_Handle.h"
#include "SDL/SDL_Logger.h"

namespace quon {

namespace {

// Turns the input state of a step into events for the instances. Handlers give WALK_EVENT an event
// type and number, and the callback performs the event, for some mouse events only if the pointer
// meets the instance. HANDLEKEYBOARD makes three passes over the key codes; HANDLEMOUSE first
// moves the shared pointer position on, since its later tests read it.
constexpr std::int32_t kNoKey = 0;
constexpr std::int32_t kAnyKey = 1;

void handleKeyEvent(std::int32_t type, std::int32_t k)
{
    // Codes 255 to 296 raise no event of their own, yet keyPass still counts them, so such a key
    // alone gives "any key".
    if (k >= 255) return;
    WALK_EVENT(type, k, [type, k](CInstance& inst) { PERFORM_EVENT(&inst, &inst, type, k); });
}

// One pass over the keys: each that qualifies, then "no key" or "any key".
void keyPass(std::int32_t type, bool (*qualifies)(std::int32_t))
{
    bool any = false;
    for (std::int32_t k = 8; k <= 296; ++k) {
        if (!qualifies(k)) continue;
        any = true;
        handleKeyEvent(type, k);
    }
    handleKeyEvent(type, any ? kAnyKey : kNoKey);
}

void handleButton(std::int32_t n)
{
    WALK_EVENT(common::EV_MOUSE, n, [n](CInstance& inst) {
        if (inst.COLLISION_POINT(MOUSEX, MOUSEY, true)) PERFORM_EVENT(&inst, &inst, common::EV_MOUSE, n);
    });
}

void handleMouseGlobal(std::int32_t n)
{
    WALK_EVENT(common::EV_MOUSE, n, [n](CInstance& inst) { PERFORM_EVENT(&inst, &inst, common::EV_MOUSE, n); });
}

void handleEnter()
{
    WALK_EVENT(common::EV_MOUSE, 10, [](CInstance& inst) {
        // Entering needs the pointer on the instance now and off it at the previous position; the
        // walk below swaps the two tests for leaving.
        if (inst.COLLISION_POINT(MOUSEX, MOUSEY, true) && !inst.COLLISION_POINT(MOUSEXPREVIOUS, MOUSEYPREVIOUS, true))
            PERFORM_EVENT(&inst, &inst, common::EV_MOUSE, 10);
    });
    WALK_EVENT(common::EV_MOUSE, 11, [](CInstance& inst) {
        if (inst.COLLISION_POINT(MOUSEXPREVIOUS, MOUSEYPREVIOUS, true) && !inst.COLLISION_POINT(MOUSEX, MOUSEY, true))
            PERFORM_EVENT(&inst, &inst, common::EV_MOUSE, 11);
    });
}

}  // namespace

void HANDLEKEYBOARD()
{
    try {
        // The pressed test also catches a key that went down and up again before this step.
        keyPass(common::EV_KEYBOARD, [](std::int32_t k) { return IO_KEY_DOWN(k) || IO_KEY_PRESSED(k); });
        keyPass(common::EV_KEYPRESS, IO_KEY_PRESSED);
        keyPass(common::EV_KEYRELEASE, IO_KEY_RELEASED);
    } catch (const std::exception&) {
        common::LOGWARNING("Error", "HandleKeyboard");
    }
}

void HANDLEJOYSTICK() {}

void HANDLEMOUSE()
{
    // Saved before the new position is read; otherwise both would be equal and handleEnter would
    // find no change.
    MOUSEXPREVIOUS = MOUSEX;
    MOUSEYPREVIOUS = MOUSEY;
    MOUSEX = GR_WINDOW_VIEWS_MOUSE_GET_X();
    MOUSEY = GR_WINDOW_VIEWS_MOUSE_GET_Y();
    bool any = false;
    for (std::int32_t b = 1; b <= 3; ++b) {
        if (!IO_BUTTON_DOWN(b) && !IO_BUTTON_PRESSED(b)) continue;
        any = true;
        // Button 1 held gives event 0 on instances under the pointer and 50 everywhere.
        handleButton(b - 1);
        handleMouseGlobal(b + 49);
    }
    if (!any) handleButton(3);
    for (std::int32_t b = 1; b <= 3; ++b) {
        if (!IO_BUTTON_PRESSED(b)) continue;
        handleButton(b + 3);
        // Runs once per pressed button, so two pressed in one step raise event 12 twice.
        handleMouseGlobal(12);
        handleMouseGlobal(b + 52);
    }
    for (std::int32_t b = 1; b <= 3; ++b) {
        if (!IO_BUTTON_RELEASED(b)) continue;
        handleButton(b + 6);
        handleMouseGlobal(13);
        handleMouseGlobal(b + 55);
    }
    handleEnter();
    if (IO_WHEEL_UP()) handleMouseGlobal(60);
    if (IO_WHEEL_DOWN()) handleMouseGlobal(61);
}

}  // namespace quon
