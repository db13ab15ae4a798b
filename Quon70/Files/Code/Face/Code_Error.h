// Code_Error.h: the one reporter of script problems. Compile and run errors become a text
// with line, column and source line; errors of built-in functions and actions are prefixed
// with the action being performed. Every error goes to the log; the game's error settings
// add the error box, the file game_errors.log and the end of the game.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Code/Face/Code_Main.h"

namespace quon {

// The text of the first error recorded since the flag was last cleared.
inline std::string CODE_ERROR_STRING;
// Set when an error has been recorded; while set, no further error is recorded.
inline bool G_CODE_ERROR_OCCURED = false;

// Records a compile or run error of a code object at a 1-based source position.
void CODE_REPORT_ERROR(const CCode& code, std::int32_t position, std::string_view message);
// The text CODE_REPORT_ERROR records, without recording it.
std::string CODE_ERROR_TEXT(const CCode& code, std::int32_t position, std::string_view message);

// While one lives, script errors are recorded as always (CODE_ERROR_STRING) but neither
// logged nor shown: the debug window evaluates its watches so, and shows their errors as
// their values rather than as the game's. SHOWN keeps the first text ERROR_SHOW was given
// meanwhile.
class CQuietErrors {
public:
    CQuietErrors();
    ~CQuietErrors();
    CQuietErrors(const CQuietErrors&) = delete;
    CQuietErrors& operator=(const CQuietErrors&) = delete;
    // Whether one lives now: the compiler's own notes of a failed step stay out of the log too.
    static bool active();

    std::string shown;

private:
    CQuietErrors* outer;
};

// The action being performed, kept up to date by the event dispatch and the action
// interpreter; its object and time line are named through the game's names.
struct RErrorContext {
    std::int32_t CURRENT_EVENT_TYPE = 0;     // 100000 while a time-line moment runs
    std::int32_t CURRENT_EVENT_NUMBER = 0;   // or the time-line step
    std::int32_t CURRENT_OBJECT = 0;         // or the time line
    std::int32_t CURRENT_ACTION_INDEX = 0;   // 0-based
};
RErrorContext& ERROR_CONTEXT();

inline constexpr std::int32_t TIMELINE_EVENT_TYPE = 100000;
// While a room's creation code runs: CURRENT_OBJECT is the room.
inline constexpr std::int32_t ROOM_CODE_EVENT_TYPE = 100001;
// While an instance's creation code runs: CURRENT_OBJECT is its object and
// CURRENT_EVENT_NUMBER its id.
inline constexpr std::int32_t INSTANCE_CODE_EVENT_TYPE = 100002;

// The fatal error of a game that ran out of memory, after the place it ran out in where that
// is known.
inline constexpr const char* OUT_OF_MEMORY = "Out of memory.";

// What the player answered the error box.
enum class TErrorAnswer { Ignore, IgnoreAll, EndGame };

// The box that shows an error over the game; the game waits for its answer. ENDS: the error
// ends the game whatever the answer (a fatal error, or any error of a game that aborts on
// errors), and the box offers only the end of the game.
class IErrorBox {
public:
    virtual ~IErrorBox() = default;
    virtual TErrorAnswer ask(std::string_view text, bool ends) = 0;
};
// Installs the box (none: the one that answers without a player, Code_ErrorBox) and returns
// the one it replaces.
std::unique_ptr<IErrorBox> ERROR_SET_BOX(std::unique_ptr<IErrorBox> box);

// Takes every error in place of the box while a debug run shows them in a window of its
// own; nothing waits for it. Empty: errors go to the box as the game's settings say. Returns
// the one it replaces.
using TErrorListener = std::function<void(std::string_view text, bool fatal)>;
TErrorListener ERROR_SET_LISTENER(TErrorListener listener);

// Set once an error ends the game (a fatal one, the answer End the game, or any error when
// the game aborts on errors): the running event stops and the main loop ends the game after
// the step; the game's end clears it so that the end events run. Errors after the one that
// ended the game are logged and written, but no box shows.
inline bool ERROR_GAME_ENDING = false;
// Forgets the answer Ignore all and the ending, for the next game.
void ERROR_RUN_RESET();
// The file in the working folder that "Write error messages" appends to.
inline constexpr const char* ERROR_FILENAME = "game_errors.log";
// An error's record in that file: the local date and time it came ("2026-12-17 21:51:20"),
// a blank, the error's lines broken by line feeds, and a blank line after it.
std::string ERROR_FILERECORD(std::string_view text, std::time_t when);

// Every error of the run passes here: it goes to the log, to game_errors.log when the game
// writes errors, to the debug run's listener or else to the box (when the game displays
// errors and the player has not chosen Ignore all; a fatal error always, since it ends the
// game and the player must learn why), and ends the game when it is fatal, when the player
// ends it or when the game aborts on errors.
void ERROR_SHOW(std::string_view text, bool fatal);
// The action being performed as the texts name it: "action number " N, then CR LF and
// "of " the event, CR LF, "for object " the object, or for a time line's moment "at time
// step " S, CR LF, "of time line " the time line. Creation code is named "creation code",
// CR LF, "of room " the room, or "of instance " the id, CR LF, "of object " the object.
std::string ERROR_PLACE_TEXT();
// ERROR_SHOW with the current action context in front.
void ERROR_SHOW_ACTION(std::string_view text, bool fatal);
// The text ERROR_SHOW_ACTION shows.
std::string ERROR_ACTION_TEXT(std::string_view text, bool fatal);

}  // namespace quon
