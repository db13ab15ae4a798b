// Run_Main.cpp: the main loop, the order of a step and the requests between frames.
#include "Run/Run_Main.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <utility>

#include "Code/Face/Code_Error.h"
#include "Extension/Extension_Main.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "Help/Help_Main.h"
#include "IO/IO_Main.h"
#include "Option/Option_Main.h"
#include "SDL/SDL_Logger.h"
#include "Sound/Sound_Class.h"
#include "Support/Support_Random.h"
#include "Support/Support_Signal.h"
#include "Support/Support_Various.h"
#include "Variable/Variable_Main.h"

namespace quon {

namespace {

constexpr std::int32_t kOtherEvent = 7;
constexpr std::int32_t kCloseButton = 30;
constexpr std::int32_t kEscape = 27;
// The game started no room (its extensions failed): nothing to step or draw.
bool roomStarted = false;

IRunWorld* theWorld = nullptr;
IEventSource* theEvents = nullptr;
CDebugSession* theDebug = nullptr;

// What the window events left for the loop between frames.
struct RWindowState {
    bool focused = true;
    // The close button asked for Esc: it is pressed after the step of the frame that saw
    // the request, so that keys the game already took are acted on first.
    bool escapeAsked = false;
    // The close button pressed Esc, released after the step that saw it.
    bool escapeHeld = false;
};
RWindowState windowState;

// Steps and sound stop while a freezing game's window has no keyboard focus.
bool frozen() { return OPTION_FREEZE && !windowState.focused; }

void setFocus(bool focused)
{
    const bool wasFrozen = frozen();
    windowState.focused = focused;
    if (frozen() != wasFrozen && common::G_AUDIOMANAGER) common::G_AUDIOMANAGER->HOLD(frozen());
}

IRunWorld* world() { return theWorld; }

// An error that ends the game counts as a request: no room request made after it can undo it.
bool requestPending() { return NEW_ROOM != NEW_ROOM_NONE || ERROR_GAME_ENDING; }

void drainEvents()
{
    IEventSource* source = theEvents;
    if (!source) return;
    if (std::exchange(windowState.escapeAsked, false)) {
        KEYDOWNEVENT(kEscape, 0);
        windowState.escapeHeld = true;
    }
    RWindowEvent e;
    while (source->poll(e)) {
        using K = RWindowEvent::EKind;
        switch (e.kind) {
        case K::Active:
            if (e.focus >= 0) setFocus(e.focus == 1);
            break;
        case K::Resize:
            GR_WINDOW_RESIZED(e.x, e.y);
            break;
        case K::Quit:
            // The game hears the close button first (code there may save the player's
            // progress); then the close is the Esc key, which ends the game only where Esc
            // ends it, or the end of the game.
            if (world() && roomStarted) world()->performAll(kOtherEvent, kCloseButton);
            if (OPTION_CLOSEESC) {
                windowState.escapeAsked = true;
                break;
            }
            RUN_RUNNING = false;
            break;
        case K::KeyDown:
            KEYDOWNEVENT(e.key, e.modifiers);
            break;
        case K::KeyUp:
            KEYUPEVENT(e.key);
            break;
        case K::ButtonDown:
        case K::ButtonUp:
            // The wheel arrives as buttons 4 and 5, on their press and release alike.
            if (e.button == 4 || e.button == 5)
                MOUSEWHEELEVENT(e.button);
            else if (e.kind == K::ButtonDown)
                MOUSEBUTTONDOWN(e.button);
            else
                MOUSEBUTTONUP(e.button);
            MOUSEMOVEEVENT(e.x, e.y);
            break;
        case K::Motion:
            MOUSEMOVEEVENT(e.x, e.y);
            break;
        }
    }
    source->pump();
}

// Acts on the pending request; false when the loop must stop.
bool actOnRequest()
{
    if (ERROR_GAME_ENDING) {
        RUN_RUNNING = false;
        return false;
    }
    switch (NEW_ROOM) {
    case NEW_ROOM_NONE:
        return true;
    case NEW_ROOM_END:
    case NEW_ROOM_ERROR:
        RUN_RUNNING = false;
        return false;
    case NEW_ROOM_RESTART:
        RUN_ENDGAME();
        STARTGAME();
        return true;
    case NEW_ROOM_LOAD:
        LOADGAME();
        return true;
    default:
        SWITCHROOM(NEW_ROOM);
        return true;
    }
}

// Runs a phase and reports whether the step goes on.
bool phaseThenCheck(IRunWorld& w, TStepPhase phase)
{
    w.PHASE(phase);
    return !requestPending();
}

// The frame times of the loop: the end of the last wait and the frames-per-second count.
struct RFramePace {
    std::int64_t last = 0;
    std::int64_t secondMark = 0;
    std::int32_t frames = 0;
};

// The frames a second the game plays at: its room's speed, made at least 1.
std::int32_t gameSpeed()
{
    std::int32_t speed = 1;
    if (std::int32_t* roomSpeed = world() && roomStarted ? world()->roomSpeed() : nullptr) {
        if (*roomSpeed <= 0) *roomSpeed = 1;
        speed = *roomSpeed;
    }
    return speed;
}

void pace(RFramePace& p)
{
    std::int64_t now = TIMING_TIME();
    if (now < p.last) p.last = now;
    const std::int32_t speed = gameSpeed();
    std::int64_t wait = 1000000 / speed - (now - p.last);
    if (wait < 0) wait = 0;
    if (wait > 1000000) wait = 1000000;
    if (theDebug)
        theDebug->waitFrame(wait);
    else
        TIMING_SLEEP(wait);
    p.last = now + wait;

    if (p.last < p.secondMark) p.secondMark = p.last;
    if (p.last / 1000000 > p.secondMark / 1000000) {
        FPS = p.frames;
        p.frames = 0;
        p.secondMark = p.last;
    }
    ++p.frames;
}

void logLoopFailure(const char* message)
{
    const std::string platform = theEvents ? theEvents->lastError() : std::string();
    common::LOGERROR(std::string("Error : ") + message + " SDL Error : " + platform, "MainLoop");
}

}  // namespace

IRunWorld* RUN_SET_WORLD(IRunWorld* world) { return std::exchange(theWorld, world); }

IEventSource* RUN_SET_EVENTS(IEventSource* events)
{
    // Another source is another window, with the focus it starts with.
    windowState = RWindowState{};
    return std::exchange(theEvents, events);
}

CDebugSession* RUN_SET_DEBUG(CDebugSession* session) { return std::exchange(theDebug, session); }

std::string QUICKSAVE_NAME() { return "_save" + std::to_string(GAME_ID) + ".sav"; }

void STARTGAME()
{
    IRunWorld* w = world();
    if (w) w->prepareGame();
    VARIABLE_GLOBAL_INIT();
    SCORE = 0;
    LIVES = -1;
    CURSOR_SPRITE = -1;
    CURSOR_SUBIMAGE = 0;
    TRANSITION_KIND = 0;
    RANDOM_RANDOMIZE();
    roomStarted = false;
    // Without a room there is nothing to play: the loop stops at once.
    if (!EXTENSION_INITIALIZE()) {
        NEW_ROOM = NEW_ROOM_ERROR;
        return;
    }
    GR_WINDOW_SET_CURSOR(OPTION_SHOWCURSOR ? 0 : -1);
    if (!w) {
        NEW_ROOM = NEW_ROOM_ERROR;
        return;
    }
    w->resetRooms();
    roomStarted = true;
    w->STARTROOM(w->firstRoom(), true);
}

void RUN_ENDGAME()
{
    // An error that ended the game stops no end event: the game ends as games end.
    ERROR_GAME_ENDING = false;
    if (IRunWorld* w = world(); w && roomStarted) {
        w->ENDROOM(true);
        w->freeRooms();
    }
    roomStarted = false;
    if (EXTENSION_FINALIZE()) GR_WINDOW_SET_CURSOR(0);
}

void LOADGAME()
{
    NEW_ROOM = NEW_ROOM_NONE;
    IO_CLEAR();
    if (IRunWorld* w = world()) w->LOADGAME(LOAD_GAMENAME);
}

void SWITCHROOM(std::int32_t room)
{
    IRunWorld* w = world();
    if (!w || !roomStarted) {
        NEW_ROOM = NEW_ROOM_NONE;
        return;
    }
    w->ENDROOM(false);
    w->STARTROOM(room, false);
}

void HANDLESPECIALKEYS()
{
    const std::int32_t last = IO_KEY_LAST_GET();
    auto takes = [last](bool enabled, std::int32_t key) {
        if (!enabled || last != key) return false;
        IO_KEY_LAST_SET(0);
        return true;
    };
    if (takes(OPTION_HELPKEY, 112)) {
        HELP_SHOW(gameSpeed());
        IO_CLEAR();
    } else if (takes(OPTION_QUITKEY, 27)) {
        NEW_ROOM = NEW_ROOM_END;
    } else if (takes(OPTION_SCREENKEY, 115)) {
        GR_WINDOW_SET_FULLSCREEN(!GR_WINDOW_GET_FULLSCREEN());
    } else if (takes(OPTION_SAVEKEY, 116)) {
        if (IRunWorld* w = world()) w->SAVEGAME(QUICKSAVE_NAME());
    } else if (takes(OPTION_SAVEKEY, 117)) {
        if (IRunWorld* w = world()) w->LOADGAME(QUICKSAVE_NAME());
    } else if (takes(OPTION_SCREENSHOTKEY, 113)) {
        if (IRunWorld* w = world()) w->SCREENSHOT();
    }
}

void DOASTEP()
{
    HANDLESPECIALKEYS();
    IRunWorld* w = world();
    if (!w || !roomStarted) {
        IO_START_STEP();
        return;
    }
    w->PHASE(TStepPhase::SavePrevious);
    try {
        using P = TStepPhase;
        for (P phase : {P::BeginStep, P::TimeLines, P::Alarms, P::Keyboard, P::Joystick, P::Mouse, P::Step})
            if (!phaseThenCheck(*w, phase)) return;
    } catch (const std::exception&) {
        // A failure in the input-driven phases ends the step without a message; the
        // game goes on with the next frame.
        return;
    }
    w->PHASE(TStepPhase::Motion);
    for (TStepPhase phase : {TStepPhase::Other, TStepPhase::Collision, TStepPhase::EndStep})
        if (!phaseThenCheck(*w, phase)) return;
    w->PHASE(TStepPhase::Particles);
    w->PHASE(TStepPhase::RemoveMarked);
    if (DRAW_AUTOMATIC) w->PHASE(TStepPhase::Draw);
    w->PHASE(TStepPhase::ScrollBackground);
    w->PHASE(TStepPhase::Animation);
    ++CURSOR_SUBIMAGE;
    IO_START_STEP();
}

void MAINLOOP(std::int64_t frameLimit)
{
    if (!actOnRequest()) return;
    TIMING_INIT();
    RFramePace p;
    p.last = TIMING_TIME();
    p.secondMark = p.last;
    FPS = 0;
    for (std::int64_t frame = 0; RUN_RUNNING && !RUN_PAUSED; ++frame) {
        if (frameLimit >= 0 && frame >= frameLimit) break;
        // A signal from outside ends the game as the game ends itself, with its end events;
        // nothing asks the player, who may not be there.
        if (common::SIGNAL_CAUGHT()) {
            RUN_RUNNING = false;
            break;
        }
        try {
            drainEvents();
            // Frozen, the window keeps the last frame and the game waits at its pace.
            if (frozen()) {
                pace(p);
                continue;
            }
            // A paused debug run keeps its frames, and the window events with them, but
            // neither steps nor draws: the window keeps the picture of the last step.
            const bool stepping = !theDebug || theDebug->takeStep();
            if (stepping) DOASTEP();
            if (stepping && std::exchange(windowState.escapeHeld, false)) KEYUPEVENT(kEscape);
            pace(p);
            if (stepping && !requestPending() && DRAW_AUTOMATIC) {
                GR_D3D_FINISH_FRAME();
                GR_D3D_START_FRAME();
            }
            if (theDebug) theDebug->frameDone(stepping);
            // A game the close button ended goes to no other room first.
            if (!RUN_RUNNING || !actOnRequest()) break;
        } catch (const std::bad_alloc&) {
            // Outside the events (an event says so itself): the game cannot go on without the
            // memory, and ends as a fatal error ends it.
            ERROR_SHOW(OUT_OF_MEMORY, true);
            if (!actOnRequest()) break;
        } catch (const std::exception& e) {
            logLoopFailure(e.what());
        }
    }
}

void RUN_START()
{
    if (!RUN_RUNNING) {
        RUN_RUNNING = true;
        STARTGAME();
    }
    RUN_PAUSED = false;
    MAINLOOP();
    if (!RUN_RUNNING) RUN_ENDGAME();
}

}  // namespace quon
