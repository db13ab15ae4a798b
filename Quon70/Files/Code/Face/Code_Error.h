// Code_Error.h: the one reporter of script problems. Compile and run errors become a text
// with line, column and source line; errors of built-in functions and actions are prefixed
// with the action being performed. Everything goes to the log; no error stops the game.
#pragma once
#include <cstdint>
#include <functional>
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

// Writes the text to the log as an error entry; fatal has no effect: the game goes on.
void ERROR_SHOW(std::string_view text, bool fatal);
// The action being performed as the texts name it: "action number " N, then CR LF and
// "of " the event, CR LF, "for object " the object, or for a time line's moment "at time
// step " S, CR LF, "of time line " the time line.
std::string ERROR_PLACE_TEXT();
// ERROR_SHOW with the current action context in front.
void ERROR_SHOW_ACTION(std::string_view text, bool fatal);
// The text ERROR_SHOW_ACTION shows.
std::string ERROR_ACTION_TEXT(std::string_view text, bool fatal);

}  // namespace quon
