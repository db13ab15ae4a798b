// Code_Error.cpp: error texts with line, column and source line, and the action prefix.
#include "Code/Face/Code_Error.h"

#include <ctime>

#include "Code/Face/Code_ErrorBox.h"
#include "Event/Event_Name.h"
#include "Option/Option_Main.h"
#include "SDL/SDL_Logger.h"
#include "Support/Support_FileWrite.h"

namespace quon {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

// The length of the line break that starts at TEXT[i]: a CR, an LF, or the two together
// count as one, so that the place is the one the user sees whatever line ends the text has.
std::size_t breakLength(const std::string& text, std::size_t i) {
    if (text[i] == LF)
        return 1;
    if (text[i] != CR)
        return 0;
    return i + 1 < text.size() && text[i + 1] == LF ? 2 : 1;
}

// Where the errors of a run go besides the log, and what the player said of them.
struct RErrorRoute {
    std::unique_ptr<IErrorBox> box;
    TErrorListener listener;
    bool ignoreAll = false;
    // An error ended the game: it said why, and no box shows after it.
    bool ended = false;
};

RErrorRoute& route()
{
    static RErrorRoute r;
    return r;
}

IErrorBox& errorBox()
{
    static CUnattendedErrorBox unattended;
    IErrorBox* installed = route().box.get();
    return installed ? *installed : unattended;
}

// Appends the error's record to game_errors.log in the working folder, whole or not at all:
// a record cut short by a full disk would run into the next one. A record that cannot be
// written is noted in the log with its cause.
void writeErrorFile(std::string_view text)
{
    const common::RFileWrite written = common::FILE_APPENDWHOLE(ERROR_FILENAME, ERROR_FILERECORD(text, std::time(nullptr)));
    if (!written)
        common::LOGWARNING(common::FILE_WRITEFAILURE(std::string("Could not write the error to ") + ERROR_FILENAME, written),
                           "Error_Show");
}

// The innermost quiet scope, if any.
CQuietErrors* quietErrors = nullptr;

}  // namespace

CQuietErrors::CQuietErrors() : outer(quietErrors) { quietErrors = this; }

CQuietErrors::~CQuietErrors() { quietErrors = outer; }

bool CQuietErrors::active() { return quietErrors != nullptr; }

std::string CODE_ERROR_TEXT(const CCode& code, std::int32_t position, std::string_view message) {
    const std::string text = code.GETTEXT();
    const std::int64_t length = static_cast<std::int64_t>(text.size());
    std::int64_t p = position;
    if (p < 1)
        p = 1;
    if (p > length)
        p = length;
    // An error at a line break stands at the end of the line the break ends.
    std::int64_t line = 1, lineStart = 1, at = p;
    for (std::int64_t i = 1; i <= p; ++i) {
        const auto breaks = static_cast<std::int64_t>(breakLength(text, static_cast<std::size_t>(i - 1)));
        if (breaks == 0)
            continue;
        if (p < i + breaks) {
            at = i;
            break;
        }
        ++line;
        lineStart = i + breaks;
        i += breaks - 1;
    }
    const std::int64_t column = at - lineStart + 1;
    std::string sourceLine;
    if (lineStart <= length) {
        const std::size_t from = static_cast<std::size_t>(lineStart - 1);
        const std::size_t end = text.find_first_of("\r\n", from);
        sourceLine = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    }
    std::string out;
    if (code.I_KIND == CODE_PROGRAM) {
        out = "Error in code at line " + std::to_string(line) + ":" + CR + "   " + sourceLine + CR + CR +
              "at position " + std::to_string(column) + ": ";
    } else {
        out = "Error in expression:" + text + CR + " position " + std::to_string(column) + ": ";
    }
    out.append(message);
    return out;
}

void CODE_REPORT_ERROR(const CCode& code, std::int32_t position, std::string_view message) {
    if (G_CODE_ERROR_OCCURED)
        return;
    G_CODE_ERROR_OCCURED = true;
    CODE_ERROR_STRING = CODE_ERROR_TEXT(code, position, message);
    if (!quietErrors)
        common::LOGERROR(CODE_ERROR_STRING, "Code_Report_Error");
}

RErrorContext& ERROR_CONTEXT() {
    static RErrorContext context;
    return context;
}

std::unique_ptr<IErrorBox> ERROR_SET_BOX(std::unique_ptr<IErrorBox> box)
{
    std::unique_ptr<IErrorBox> previous = std::move(route().box);
    route().box = std::move(box);
    return previous;
}

TErrorListener ERROR_SET_LISTENER(TErrorListener listener)
{
    TErrorListener previous = std::move(route().listener);
    route().listener = std::move(listener);
    return previous;
}

void ERROR_RUN_RESET()
{
    route().ignoreAll = false;
    route().ended = false;
    ERROR_GAME_ENDING = false;
}

void ERROR_SHOW(std::string_view text, bool fatal)
{
    // A watch of a debug run keeps its own error: it is neither logged nor shown as the game's.
    if (quietErrors) {
        if (quietErrors->shown.empty()) quietErrors->shown = text;
        return;
    }
    common::LOGERROR(text, "Error_Show");
    if (OPTION_WRITEERRORS) writeErrorFile(text);
    RErrorRoute& r = route();
    bool ends = fatal || OPTION_ABORTERRORS;
    if (r.listener) {
        r.listener(text, fatal);
    } else if (!r.ended && (fatal || (OPTION_DISPLAYERRORS && !r.ignoreAll))) {
        // Where the game aborts on errors, Ignore would not keep it going: the box offers
        // the end alone, as for a fatal error.
        switch (errorBox().ask(text, ends)) {
        case TErrorAnswer::Ignore:
            break;
        case TErrorAnswer::IgnoreAll:
            r.ignoreAll = true;
            break;
        case TErrorAnswer::EndGame:
            ends = true;
            break;
        }
    }
    if (!ends) return;
    r.ended = true;
    ERROR_GAME_ENDING = true;
}

std::string ERROR_FILERECORD(std::string_view text, std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(stamp) + " " + ERRORBOX_TEXT(text) + "\n\n";
}

std::string ERROR_PLACE_TEXT() {
    const RErrorContext& c = ERROR_CONTEXT();
    const RGameNames& game = CODE_GAME_NAMES;
    const std::string crlf = "\r\n";
    if (c.CURRENT_EVENT_TYPE == ROOM_CODE_EVENT_TYPE)
        return "creation code" + crlf + "of room " + game.ROOM_NAME(c.CURRENT_OBJECT);
    if (c.CURRENT_EVENT_TYPE == INSTANCE_CODE_EVENT_TYPE)
        return "creation code" + crlf + "of instance " + std::to_string(c.CURRENT_EVENT_NUMBER) + crlf + "of object " +
               game.OBJECT_NAME(c.CURRENT_OBJECT);
    std::string out = "action number " + std::to_string(static_cast<std::int64_t>(c.CURRENT_ACTION_INDEX) + 1) + crlf;
    if (c.CURRENT_EVENT_TYPE == TIMELINE_EVENT_TYPE) {
        out += "at time step " + std::to_string(c.CURRENT_EVENT_NUMBER) + crlf + "of time line " +
               game.TIMELINE_NAME(c.CURRENT_OBJECT);
    } else {
        out += "of " + common::GET_EVENT_NAME(c.CURRENT_EVENT_TYPE, c.CURRENT_EVENT_NUMBER, game.OBJECT_NAME) + crlf +
               "for object " + game.OBJECT_NAME(c.CURRENT_OBJECT);
    }
    return out;
}

std::string ERROR_ACTION_TEXT(std::string_view text, bool fatal) {
    const std::string crlf = "\r\n";
    std::string out = fatal ? "FATAL " : "";
    out += "ERROR in" + crlf + ERROR_PLACE_TEXT() + ":" + crlf + crlf;
    out.append(text);
    return out;
}

void ERROR_SHOW_ACTION(std::string_view text, bool fatal) { ERROR_SHOW(ERROR_ACTION_TEXT(text, fatal), fatal); }

}  // namespace quon
