// Run_Main.h: the main loop: window events, one step of the world in its fixed phase
// order, the frame wait at the room speed, and the requests acted on after each frame.
// The clock (Support_Various), the event source and the world are given by the caller,
// so tests run steps with scripted input and no real waiting.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Debug/Debug_Form.h"  // the session of a debug run
#include "Event/Event_Main.h"  // NEW_ROOM, the pending request
#include "Room/Room_Main.h"    // the requests to end, restart and stop

namespace quon {

// The pending request's other values: none, and loading a saved game.
inline constexpr std::int32_t NEW_ROOM_NONE = -1;
inline constexpr std::int32_t NEW_ROOM_LOAD = -300;

// A game is running; the loop clears it on end, stop or window close.
inline bool RUN_RUNNING = false;
// Ends the loop when true; nothing in the runner sets it.
inline bool RUN_PAUSED = false;
// The loop draws the room and presents every step.
inline bool DRAW_AUTOMATIC = true;
// The saved game that request -300 loads.
inline std::string LOAD_GAMENAME;
// The cursor sprite's image counter, one more every step.
inline std::int32_t CURSOR_SUBIMAGE = 0;

// One window event as the loop sees it.
struct RWindowEvent {
    enum class EKind { Active, Quit, KeyDown, KeyUp, ButtonDown, ButtonUp, Motion, Resize };
    EKind kind = EKind::Active;
    std::int32_t key = 0;          // SDL key code
    std::uint32_t modifiers = 0;   // SDL modifier state
    std::int32_t button = 0;       // SDL button number
    std::int32_t x = 0, y = 0;     // mouse position in the window; the new size of Resize
    // Active: 1 the window got the keyboard focus, 0 it lost it, -1 the focus stayed.
    std::int32_t focus = -1;
};

// Where the window events come from: SDL in the program, a script in tests.
class IEventSource {
public:
    virtual ~IEventSource() = default;
    virtual bool poll(RWindowEvent& event) = 0;
    virtual void pump() {}
    // The platform's last error text, added to logged failures.
    virtual std::string lastError() { return {}; }
};

// The phases of a step that work on the world, in the order the step runs them.
enum class TStepPhase {
    SavePrevious, BeginStep, TimeLines, Alarms, Keyboard, Joystick, Mouse, Step,
    Motion, Other, Collision, EndStep,
    Particles, RemoveMarked, Draw, ScrollBackground, Animation,
};

// The running game's world: rooms, their instances and the phases over them.
class IRunWorld {
public:
    virtual ~IRunWorld() = default;
    // The per-event object lists and the libraries' initialisation code.
    virtual void prepareGame() = 0;
    // Sizes the room list to the rooms and forgets carried instances.
    virtual void resetRooms() = 0;
    virtual std::int32_t firstRoom() = 0;
    virtual void STARTROOM(std::int32_t room, bool starting) = 0;
    virtual void ENDROOM(bool ending) = 0;
    // Frees the kept copies of persistent rooms.
    virtual void freeRooms() = 0;
    // Runs an event for every instance of the room.
    virtual void performAll(std::int32_t type, std::int32_t number) = 0;
    // The speed of the running room; none before a room started.
    virtual std::int32_t* roomSpeed() = 0;
    virtual void PHASE(TStepPhase phase) = 0;
    // The commands of the save, load and screenshot keys and of the load request.
    virtual void SAVEGAME(const std::string& fileName) = 0;
    virtual void LOADGAME(const std::string& fileName) = 0;
    virtual void SCREENSHOT() = 0;
};

// The world the loop plays (the game's, or a test's recorder) and where its window
// events come from; none of either until the program sets them. Each returns the one
// it replaces.
IRunWorld* RUN_SET_WORLD(IRunWorld* world);
IEventSource* RUN_SET_EVENTS(IEventSource* events);
// The session of a debug run: the loop runs a step only in a frame it allows one, and
// hands it every frame, paused or not, to show; none in any other run.
CDebugSession* RUN_SET_DEBUG(CDebugSession* session);

// Plays the game until the loop ends.
void RUN_START();
// frameLimit >= 0 stops the loop after that many frames (tests and benchmarks).
void MAINLOOP(std::int64_t frameLimit = -1);
void DOASTEP();
void HANDLESPECIALKEYS();
void STARTGAME();
// The game's end (room end, kept rooms, extensions); named apart from start-up's ENDGAME.
void RUN_ENDGAME();
void LOADGAME();
void SWITCHROOM(std::int32_t room);

// "_save" + game id + ".sav": the quick-save file of the save and load keys.
std::string QUICKSAVE_NAME();

}  // namespace quon
