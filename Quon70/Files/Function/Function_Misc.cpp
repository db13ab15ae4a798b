// Function_Misc.cpp: events, code execution, variables by name, external functions,
// clipboard and dates.
#include "Function/Function_Misc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Code/Face/Code_Error.h"
#include "Code/Face/Code_Exec.h"
#include "Code/Face/Code_Variable.h"
#include "Event/Event_Main.h"
#include "Function/Function_Main.h"
#include "Script/Script_Main.h"
#include "Global/Run_Global.h"
#include "Support/Support_Clipboard.h"
#include "Extension/Support_DLL.h"
#include "Support/Support_Date.h"
#include "Variable/Variable_Main.h"

namespace quon {

namespace {

// Unlike the math family, the instances are named here, since events, executed code and local
// variables act on them. Every parameter may go unused, so each is marked.
#define MISC_ARGS [[maybe_unused]] CInstance* self, [[maybe_unused]] CInstance* other, [[maybe_unused]] std::int32_t n, \
                  [[maybe_unused]] RValue* a

RValue real(double v) { return RValue::real(v); }

// Events.

RValue F_EVENTPERFORM(MISC_ARGS)
{
    PERFORM_EVENT(self, other, ARG_INT(a[0].VAL), ARG_INT(a[1].VAL));
    return RValue();
}
RValue F_EVENTUSER(MISC_ARGS)
{
    // User events start at number 10, so event_user(0) performs number 10. The sum is made in 64
    // bits because adding 10 near the top of the 32-bit range would overflow; the next line holds
    // it to INT32_MAX.
    const std::int64_t number = static_cast<std::int64_t>(ARG_INT(a[0].VAL)) + 10;
    PERFORM_EVENT(self, other, 7, static_cast<std::int32_t>(std::min<std::int64_t>(number, INT32_MAX)));
    return RValue();
}
RValue F_EVENTPERFORMOBJECT(MISC_ARGS)
{
    PERFORM_EVENT_OBJECT(self, other, ARG_INT(a[0].VAL), ARG_INT(a[1].VAL), ARG_INT(a[2].VAL));
    return RValue();
}
RValue F_EVENTINHERITED(MISC_ARGS)
{
    EVENT_INHERITED(self, other);
    return RValue();
}

// Code given as text.

// Compiles TEXT as a program and runs it with the built-in's further arguments as
// argument0 and up. WHAT names the source in the compile error.
RValue runText(CInstance* self, CInstance* other, std::int32_t n, const RValue* a, std::string_view text,
               const char* what)
{
    // Bounds the loop below: the caller may pass more arguments than there are slots, and values
    // has room for MAX_ARGUMENTS.
    const std::int32_t count = std::clamp(n, 0, MAX_ARGUMENTS);
    std::array<RValue, MAX_ARGUMENTS> values;
    // a[0] is the text or the file name, so everything moves down by one: execute_string(text, 5,
    // 6) runs with 5 as argument0 and 6 as argument1.
    for (std::int32_t i = 1; i < count; ++i) values[i - 1] = a[i];
    // Has to be declared before the slots are overwritten, and its scope reaches every return
    // below, including the one after a compile error.
    CArgumentSlotsKept kept;
    // Every slot is written, also those without a value, so the executed text cannot see arguments
    // left over from the calling code.
    for (std::int32_t i = 0; i < MAX_ARGUMENTS; ++i) ARGUMENT_SLOTS[i] = std::move(values[i]);
    // Owned by this call: the compiled program must outlive CODE_EXECUTE and is released on
    // return, whether it compiled or not.
    std::unique_ptr<CCode> code = CCode::CREATE(text, false);
    RValue result;
    if (!code->COMPILE()) {
        ERROR_SHOW(std::string("COMPILATION ERROR in ") + what + " to be executed\r" + CODE_ERROR_STRING, false);
        // Logged here; the running code has no error of its own.
        G_CODE_ERROR_OCCURED = false;
        return RValue();
    }
    CODE_EXECUTE(self, other, *code, result);
    return result;
}

RValue F_EXECUTESTRING(MISC_ARGS)
{
    if (n <= 0) return RValue();
    // A copy of its own, which stays in place for the whole run while runText() works on a view of
    // it.
    const std::string text = a[0].STR.str();
    return runText(self, other, n, a, text, "string");
}

// Longer names are cut to this many bytes without a message, so the existence test sees the
// shortened name.
constexpr std::size_t kMaxFileNameLength = 255;

// The file's lines, each followed by a carriage return; LF, CR LF and a lone CR all end
// a line, and every other byte is kept as it is.
bool readLines(const std::string& name, std::string& text)
{
    // Binary mode keeps the platform from translating line ends, which the loop below does itself.
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    std::string bytes;
    char buffer[65536];
    // The last, shorter block makes read() fail although bytes have arrived; the gcount() test
    // lets it through, and the next round ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        // Tested before each block is added, so an oversized file is given up early. The extra 1
        // leaves room for the carriage return that may be added at the end. The caller reports
        // this like a read error.
        if (!STRING_LENGTH_FITS(static_cast<std::int64_t>(bytes.size()) + in.gcount() + 1)) return false;
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return false;
    text.clear();
    // No byte yields more than one byte of output, and at most one carriage return is added, so
    // this reserve is enough.
    text.reserve(bytes.size() + 1);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i++];
        if (c == '\r') {
            // Takes the line feed along with its carriage return; otherwise every CR LF would
            // count as two line ends.
            if (i < bytes.size() && bytes[i] == '\n') ++i;
            text += '\r';
        } else if (c == '\n') {
            text += '\r';
        } else {
            text += c;
        }
    }
    // Closes a last line that has no line end: "a", line feed, "b" becomes "a", CR, "b", CR. An
    // empty file stays empty.
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') text += '\r';
    return true;
}

RValue F_EXECUTEFILE(MISC_ARGS)
{
    if (n <= 0) return RValue();
    const std::string name(a[0].STR.view().substr(0, kMaxFileNameLength));
    std::error_code ec;
    // The error_code forms keep a file system failure from throwing; exists() then answers false.
    // A directory is treated as a missing file.
    if (name.empty() || !std::filesystem::exists(name, ec) || std::filesystem::is_directory(name, ec)) {
        ERROR_SHOW_ACTION("Trying to execute non-existing file.", false);
        return RValue();
    }
    std::string text;
    if (!readLines(name, text)) {
        ERROR_SHOW_ACTION("Cannot read the file to be executed.", false);
        return RValue();
    }
    // The arguments go on unshifted, name included, because runText() skips a[0] itself.
    return runText(self, other, n, a, text, "file");
}

// Variables by name.

constexpr std::int32_t kArrayLimit = 32000;

// The combined index of the arguments from FIRST on (none, one or two indexes), or -1
// when nothing is to be read or written; an index of 32000 or more is reported.
std::int64_t indexOf(const RValue* a, std::int32_t first, std::int32_t indexes)
{
    // With no indexes the result stays 0, so a plain variable and its element 0 are the same
    // place.
    std::int64_t combined = 0;
    for (std::int32_t k = 0; k < indexes; ++k) {
        const std::int32_t i = ARG_INT(a[first + k].VAL);
        if (i >= kArrayLimit) {
            ERROR_SHOW_ACTION("Array index >= 32000", false);
            return -1;
        }
        // Two indexes become one number, the first counting in steps of 32000: (2, 5) gives 64005.
        // The largest pair, 31999 and 31999, gives 1023999999, so the callers' casts to 32 bits
        // lose nothing. A single negative index gives a negative result, which the callers pass
        // over without a message.
        combined = combined * kArrayLimit + i;
    }
    return combined;
}

std::int32_t idOf(const RValue& name) { return CODE_VARIABLE_FIND(name.STR.view()); }

RValue globalGet(const RValue* a, std::int32_t indexes)
{
    const std::int32_t id = idOf(a[0]);
    const std::int64_t index = indexOf(a, 1, indexes);
    RValue v;
    // The index is tested first, so a refused index never reaches the lookup. A variable that is
    // not found gives a default value and no message.
    if (index < 0 || !VARIABLE_GLOBAL_GETVAR(id, static_cast<std::int32_t>(index), v)) return RValue();
    return v;
}
RValue globalSet(const RValue* a, std::int32_t indexes)
{
    const std::int32_t id = idOf(a[0]);
    const std::int64_t index = indexOf(a, 1, indexes);
    // The value to store follows the indexes: a[1] for a plain variable, a[2] with one index, a[3]
    // with two.
    if (index >= 0) VARIABLE_GLOBAL_SETVAR(id, static_cast<std::int32_t>(index), a[1 + indexes]);
    return RValue();
}
RValue localGet(CInstance* self, const RValue* a, std::int32_t indexes)
{
    const std::int32_t id = idOf(a[0]);
    const std::int64_t index = indexOf(a, 1, indexes);
    RValue v;
    // Without an instance there is nothing to read from. The test comes first in the chain, so the
    // lookup never receives a null instance.
    if (!self || index < 0 || !VARIABLE_GETVALUE_DIRECT(self, id, static_cast<std::int32_t>(index), v)) return RValue();
    return v;
}
RValue localSet(CInstance* self, const RValue* a, std::int32_t indexes)
{
    const std::int32_t id = idOf(a[0]);
    const std::int64_t index = indexOf(a, 1, indexes);
    if (self && index >= 0) VARIABLE_SETVALUE_DIRECT(self, id, static_cast<std::int32_t>(index), a[1 + indexes]);
    return RValue();
}

RValue F_VARIABLEGLOBALEXISTS(MISC_ARGS)
{
    RValue v;
    // Asks for element 0, and the value read is thrown away; only the success of the lookup
    // counts.
    return RESULT_YESNO(VARIABLE_GLOBAL_GETVAR(idOf(a[0]), 0, v));
}
RValue F_VARIABLEGLOBALGET(MISC_ARGS) { return globalGet(a, 0); }
RValue F_VARIABLEGLOBALARRAYGET(MISC_ARGS) { return globalGet(a, 1); }
RValue F_VARIABLEGLOBALARRAY2GET(MISC_ARGS) { return globalGet(a, 2); }
RValue F_VARIABLEGLOBALSET(MISC_ARGS) { return globalSet(a, 0); }
RValue F_VARIABLEGLOBALARRAYSET(MISC_ARGS) { return globalSet(a, 1); }
RValue F_VARIABLEGLOBALARRAY2SET(MISC_ARGS) { return globalSet(a, 2); }
RValue F_VARIABLELOCALEXISTS(MISC_ARGS)
{
    RValue v;
    // Without a current instance the answer is no.
    return RESULT_YESNO(self && VARIABLE_GETVALUE_DIRECT(self, idOf(a[0]), 0, v));
}
RValue F_VARIABLELOCALGET(MISC_ARGS) { return localGet(self, a, 0); }
RValue F_VARIABLELOCALARRAYGET(MISC_ARGS) { return localGet(self, a, 1); }
RValue F_VARIABLELOCALARRAY2GET(MISC_ARGS) { return localGet(self, a, 2); }
RValue F_VARIABLELOCALSET(MISC_ARGS) { return localSet(self, a, 0); }
RValue F_VARIABLELOCALARRAYSET(MISC_ARGS) { return localSet(self, a, 1); }
RValue F_VARIABLELOCALARRAY2SET(MISC_ARGS) { return localSet(self, a, 2); }

// External functions.

// Libraries run code of their own: secure mode refuses every external built-in.
bool refusedInSecureMode()
{
    // Each external handler asks this before it does anything with a library, and returns at once
    // when the answer is true. A new external built-in has to do the same.
    if (!SECURE_MODE) return false;
    ERROR_SHOW_ACTION("In secure mode you cannot use DLLs", false);
    return true;
}

// Only the number 1 means a string; every other number is taken as a real.
std::int32_t typeCode(const RValue& v) { return ARG_INT(v.VAL) == 1 ? DLL_TYPE_STRING : DLL_TYPE_REAL; }

// The common end of both ways to define a function. The returned number is the id that
// external_call expects; on failure the script gets the error and -1.
RValue define(const RValue& dll, const RValue& name, std::int32_t callType, std::int32_t count,
              const std::int32_t* types, const RValue& resultType)
{
    const std::int32_t id = DLL_DEFINE(dll.STR.str(), name.STR.str(), callType, count, types, typeCode(resultType));
    if (id == -1) ERROR_SHOW_ACTION("Error defining an external function.", false);
    return real(id);
}

// (dll, name, calltype, restype, argnumb, argtype1, ..., argtypeN)
RValue F_EXTERNALDEFINE(MISC_ARGS)
{
    if (refusedInSecureMode()) return RValue();
    // n < 5 is tested first, so a[4] exists when it is read. The stated argument count has to
    // match the types given: with two of them n must be 7. The sum is made in 64 bits, so a huge
    // stated count cannot overflow into a match.
    if (n < 5 || static_cast<std::int64_t>(n) != static_cast<std::int64_t>(ARG_INT(a[4].VAL)) + 5) {
        ERROR_SHOW_ACTION("Wrong number of arguments to external_define()", false);
        return RValue();
    }
    const std::int32_t count = ARG_INT(a[4].VAL);
    // Must precede the loop that fills types, which would otherwise write past the array. The
    // count cannot be negative here, because it equals n - 5.
    if (count > DLL_MAX_ARGUMENTS) {
        ERROR_SHOW_ACTION("DLL functions can have at most 16 arguments", false);
        return RValue();
    }
    std::array<std::int32_t, DLL_MAX_ARGUMENTS + 1> types{};
    for (std::int32_t i = 0; i < count; ++i) types[static_cast<std::size_t>(i)] = typeCode(a[5 + i]);
    // Beyond four arguments every type has to be exactly 0. This is stricter than typeCode(): a 2
    // would be read there as a real but is refused here.
    if (count > 4)
        for (std::int32_t i = 0; i < count; ++i)
            if (ARG_INT(a[5 + i].VAL) != 0) {
                ERROR_SHOW_ACTION("DLL functions with more than 4 arguments cannot have string arguments", false);
                return RValue();
            }
    return define(a[0], a[1], ARG_INT(a[2].VAL), count, types.data(), a[3]);
}

// The fixed forms: COUNT arguments in the C convention; up to 4 take a type argument
// each before the result type, from 5 on all are reals.
template <std::int32_t COUNT>
RValue F_EXTERNALDEFINEN(MISC_ARGS)
{
    if (refusedInSecureMode()) return RValue();
    std::array<std::int32_t, DLL_MAX_ARGUMENTS + 1> types{};
    // Where the result type stands depends on COUNT: with 2 arguments the types are a[2] and a[3]
    // and the result type is a[4]; with 6 there are no types and it is a[2].
    const std::int32_t typed = COUNT <= 4 ? COUNT : 0;
    for (std::int32_t i = 0; i < typed; ++i) types[static_cast<std::size_t>(i)] = typeCode(a[2 + i]);
    return define(a[0], a[1], 0, COUNT, types.data(), a[2 + typed]);
}

RValue F_EXTERNALCALL(MISC_ARGS)
{
    // Without arguments there is no id to read, and the count passed on would be -1.
    if (refusedInSecureMode() || n < 1) return RValue();
    // The first argument is the id; the rest go to the function as they are. The numbered forms,
    // external_call0 to external_call8, share this handler, so n decides how many are passed and
    // not the digit in the name.
    return DLL_CALL(ARG_INT(a[0].VAL), n - 1, a + 1);
}

RValue F_EXTERNALFREE(MISC_ARGS)
{
    if (refusedInSecureMode()) return RValue();
    DLL_FREE(a[0].STR.str());
    return RValue();
}

// This runner has no window handle to give, no debug output and no priorities.
RValue F_WINDOWHANDLE(MISC_ARGS) { return RValue(); }
RValue F_SHOWDEBUGMESSAGE(MISC_ARGS) { return RValue(); }
RValue F_SETPROGRAMPRIORITY(MISC_ARGS) { return RValue(); }

// Clipboard.

RValue F_CLIPBOARDHASTEXT(MISC_ARGS) { return RESULT_YESNO(CLIPBOARD().hasText()); }
RValue F_CLIPBOARDGETTEXT(MISC_ARGS)
{
    IClipboard& c = CLIPBOARD();
    // The text is asked for only when there is some; otherwise the script gets an empty string.
    return RESULT_STRING(c.hasText() ? c.getText() : std::string());
}
RValue F_CLIPBOARDSETTEXT(MISC_ARGS)
{
    CLIPBOARD().setText(a[0].STR.view());
    return RValue();
}

// Dates.

constexpr double MS_PER_DAY = 86400000.0;
// One millisecond as a part of a day, the tolerance of the comparisons below. Times reached by
// different sums can differ in their last bits although they mean the same moment.
constexpr double ONE_MS = 1 / MS_PER_DAY;

// Calendar arguments are taken modulo 65536, so -1 is 65535.
std::int32_t part16(const RValue& v) { return static_cast<std::int32_t>(static_cast<std::uint64_t>(ARG_INT64(v.VAL)) & 0xFFFFu); }

// The time of day of a value that reads as a date, else 0.
double timeOf(double d)
{
    // Day 0 is a true answer only for values between -1 and 1. A larger value that still decodes
    // to day 0 was not readable as a date, so it has no time of day either.
    if (!std::isfinite(d) || (DATE_DECODE_DAY(d) == 0 && std::fabs(d) >= 1)) return 0;
    // The fraction is taken without its sign: -1.25 has the time 0.25, which is 06:00.
    return std::fabs(d - std::trunc(d));
}

bool timeFraction(std::int32_t h, std::int32_t m, std::int32_t s, double& fraction, std::int64_t& extraDay)
{
    // On failure neither output is written, so callers set both to 0 beforehand.
    if (!DATE_TIME_VALID(h, m, s)) return false;
    // 24:00:00 is the next day's midnight.
    extraDay = h == 24 ? 1 : 0;
    // Seconds since midnight over the seconds in a day: 18:00:00 is 64800 / 86400 = 0.75.
    fraction = h == 24 ? 0 : (h * 3600.0 + m * 60.0 + s) / 86400.0;
    return true;
}

RValue F_DATECURRENTDATETIME(MISC_ARGS) { return real(DATE_NOW()); }
RValue F_DATECURRENTDATE(MISC_ARGS) { return real(std::trunc(DATE_NOW())); }
RValue F_DATECURRENTTIME(MISC_ARGS)
{
    // The clock is read once. With two readings midnight could fall between them, and the whole
    // part would belong to another day than the time.
    const double now = DATE_NOW();
    return real(now - std::trunc(now));
}

RValue F_DATECREATEDATETIME(MISC_ARGS)
{
    const std::int32_t y = part16(a[0]), mo = part16(a[1]), d = part16(a[2]);
    double fraction = 0;
    std::int64_t extra = 0;
    // Both checks come before any serial is computed, and timeFraction() fills its outputs only
    // when the date has passed.
    if (!DATE_VALID(y, mo, d) || !timeFraction(part16(a[3]), part16(a[4]), part16(a[5]), fraction, extra))
        return real(0);
    // Adding the extra day to the serial carries 24:00:00 over the end of a month or year with no
    // calendar work. DATE_COMBINE joins day and time, as a plain sum would be wrong for serials
    // below 0, whose fraction points away from zero.
    return real(DATE_COMBINE(DATE_DAY_SERIAL(y, mo, d) + extra, fraction));
}
RValue F_DATECREATEDATE(MISC_ARGS)
{
    const std::int32_t y = part16(a[0]), mo = part16(a[1]), d = part16(a[2]);
    if (!DATE_VALID(y, mo, d)) return real(0);
    return real(static_cast<double>(DATE_DAY_SERIAL(y, mo, d)));
}
RValue F_DATECREATETIME(MISC_ARGS)
{
    double fraction = 0;
    std::int64_t extra = 0;
    if (!timeFraction(part16(a[0]), part16(a[1]), part16(a[2]), fraction, extra)) return real(0);
    // 24:00:00 gives exactly 1, because there is no date to carry the extra day into.
    return real(static_cast<double>(extra) + fraction);
}
RValue F_DATEVALIDDATETIME(MISC_ARGS)
{
    return RESULT_YESNO(DATE_VALID(part16(a[0]), part16(a[1]), part16(a[2])) &&
                        DATE_TIME_VALID(part16(a[3]), part16(a[4]), part16(a[5])));
}
RValue F_DATEVALIDDATE(MISC_ARGS) { return RESULT_YESNO(DATE_VALID(part16(a[0]), part16(a[1]), part16(a[2]))); }
RValue F_DATEVALIDTIME(MISC_ARGS) { return RESULT_YESNO(DATE_TIME_VALID(part16(a[0]), part16(a[1]), part16(a[2]))); }

struct RCalendarDay {
    std::int32_t year = 1899, month = 12, day = 30;
};
RCalendarDay calendarDay(double d)
{
    // The date part alone, truncated: the time never moves it.
    const RDateParts p = DATE_DECODE(static_cast<double>(DATE_DECODE_DAY(d)));
    return {p.year, p.month, p.day};
}

// The same day and time in another year and month, the day held to the month's length;
// 0 when the year leaves 1 to 9999.
double moveMonths(double d, std::int64_t months)
{
    const RCalendarDay c = calendarDay(d);
    // Counts months from January of year 0, so a step over a year's end is plain addition. 31
    // January 2023 plus one month: 2023 * 12 + 0 + 1 = 24277, which is year 2023 and month 2, and
    // the day is held to 28.
    const std::int64_t total = static_cast<std::int64_t>(c.year) * 12 + (c.month - 1) + months;
    // Division that rounds down also for negative totals, so the month stays within 1 to 12: a
    // total of -1 gives year -1 and month 12.
    const std::int64_t year = total >= 0 ? total / 12 : -((-total + 11) / 12);
    const std::int32_t month = static_cast<std::int32_t>(total - year * 12 + 1);
    // Tested while the year is still 64 bits wide, before the month length is asked for and before
    // the cast to 32 bits.
    if (year < DATE_MIN_YEAR || year > DATE_MAX_YEAR) return 0;
    const std::int32_t day = std::min(c.day, DATE_DAYS_IN_MONTH(year, month));
    return DATE_COMBINE(DATE_DAY_SERIAL(static_cast<std::int32_t>(year), month, day), timeOf(d));
}

// A negative value's fraction counts forward from its midnight, so raw differences are
// wrong across day 0 and among negative values; sums, spans and comparisons work on the
// time line itself, which equals the value from day 0 on.
double toLine(double v)
{
    // For -1.25, day -1 at 06:00, the day is -1 and the result -1 + 0.25 = -0.75. From day 0 on
    // the value comes back unchanged.
    const double day = std::trunc(v);
    return day + std::fabs(v - day);
}
double fromLine(double t)
{
    // Rounds down where toLine() cuts toward zero, because on the line the time always counts
    // forward from the day: -0.75 is day -1 and fraction 0.25, which gives -1.25 again.
    const double day = std::floor(t);
    const double fraction = t - day;
    return day >= 0 ? day + fraction : day - fraction;
}
// Half a day after -1.25 is -0.75 + 0.5 = -0.25 on the line, which turns back into -1.75: still
// day -1, now 18:00. Adding to the raw value would give -0.75, which is day 0.
double later(double d, double days) { return fromLine(toLine(d) + days); }

// Widened before the multiplication, so a large number of years cannot overflow. 29 February moved
// to a common year becomes the 28th.
RValue F_DATEINCYEAR(MISC_ARGS) { return real(moveMonths(a[0].VAL, static_cast<std::int64_t>(ARG_INT(a[1].VAL)) * 12)); }
RValue F_DATEINCMONTH(MISC_ARGS) { return real(moveMonths(a[0].VAL, ARG_INT(a[1].VAL))); }
RValue F_DATEINCWEEK(MISC_ARGS)
{
    // The factor is a double, so the product cannot overflow as an integer would.
    return real(later(a[0].VAL, 7.0 * ARG_INT(a[1].VAL)));
}
RValue F_DATEINCDAY(MISC_ARGS)
{
    return real(later(a[0].VAL, ARG_INT(a[1].VAL)));
}
RValue F_DATEINCHOUR(MISC_ARGS)
{
    // Hours, minutes and seconds are read as 64-bit counts, then turned into days: 36 hours are
    // 1.5 days.
    return real(later(a[0].VAL, static_cast<double>(ARG_INT64(a[1].VAL)) / 24));
}
RValue F_DATEINCMINUTE(MISC_ARGS)
{
    return real(later(a[0].VAL, static_cast<double>(ARG_INT64(a[1].VAL)) / 1440));
}
RValue F_DATEINCSECOND(MISC_ARGS)
{
    return real(later(a[0].VAL, static_cast<double>(ARG_INT64(a[1].VAL)) / 86400));
}

RValue F_DATEGETYEAR(MISC_ARGS) { return real(DATE_DECODE(a[0].VAL).year); }
RValue F_DATEGETMONTH(MISC_ARGS) { return real(DATE_DECODE(a[0].VAL).month); }
RValue F_DATEGETDAY(MISC_ARGS) { return real(DATE_DECODE(a[0].VAL).day); }
RValue F_DATEGETHOUR(MISC_ARGS) { return real(DATE_DECODE(a[0].VAL).hour); }
RValue F_DATEGETMINUTE(MISC_ARGS) { return real(DATE_DECODE(a[0].VAL).minute); }
RValue F_DATEGETSECOND(MISC_ARGS) { return real(DATE_DECODE(a[0].VAL).second); }

// Drops the time of day and leaves the whole day number, as the week and day-of-year counts need.
std::int64_t serialOf(const RDateParts& p) { return DATE_DAY_SERIAL(p.year, p.month, p.day); }
RValue F_DATEGETWEEK(MISC_ARGS) { return real(DATE_ISO_WEEK(serialOf(DATE_DECODE(a[0].VAL)))); }
RValue F_DATEGETWEEKDAY(MISC_ARGS) { return real(DATE_WEEKDAY(DATE_DECODE_DAY(a[0].VAL))); }

// The 1 makes 1 January day 1, so 1 February is day 32.
std::int64_t dayOfYear(const RDateParts& p) { return serialOf(p) - DATE_DAY_SERIAL(p.year, 1, 1) + 1; }
// Hours count from 0, so the day number is first taken back by one: 03:00 on 2 January is hour 27.
std::int64_t hourOfYear(const RDateParts& p) { return p.hour + (dayOfYear(p) - 1) * 24; }
std::int64_t minuteOfYear(const RDateParts& p) { return p.minute + 60 * hourOfYear(p); }
RValue F_DATEGETDAYOFYEAR(MISC_ARGS) { return real(static_cast<double>(dayOfYear(DATE_DECODE(a[0].VAL)))); }
RValue F_DATEGETHOUROFYEAR(MISC_ARGS) { return real(static_cast<double>(hourOfYear(DATE_DECODE(a[0].VAL)))); }
RValue F_DATEGETMINUTEOFYEAR(MISC_ARGS) { return real(static_cast<double>(minuteOfYear(DATE_DECODE(a[0].VAL)))); }
RValue F_DATEGETSECONDOFYEAR(MISC_ARGS)
{
    const RDateParts p = DATE_DECODE(a[0].VAL);
    // Each unit builds on the next larger one: 03:04:05 on 2 January is hour 27, minute 4 + 60 *
    // 27 = 1624 and second 5 + 60 * 1624 = 97445.
    return real(static_cast<double>(p.second + 60 * minuteOfYear(p)));
}

// Without a sign, so the order of the two dates does not matter. The span functions scale this
// number and do not round it.
double spanDays(double x, double y) { return std::fabs(toLine(x) - toLine(y)); }
// Uses an average year, so 365 days give slightly less than 1. The month below is a twelfth of it,
// 30.4375 days.
RValue F_DATEYEARSPAN(MISC_ARGS) { return real(spanDays(a[0].VAL, a[1].VAL) / 365.25); }
RValue F_DATEMONTHSPAN(MISC_ARGS) { return real(spanDays(a[0].VAL, a[1].VAL) / 30.4375); }
RValue F_DATEWEEKSPAN(MISC_ARGS) { return real(spanDays(a[0].VAL, a[1].VAL) / 7); }
RValue F_DATEDAYSPAN(MISC_ARGS) { return real(spanDays(a[0].VAL, a[1].VAL)); }
RValue F_DATEHOURSPAN(MISC_ARGS) { return real(spanDays(a[0].VAL, a[1].VAL) * 24); }
RValue F_DATEMINUTESPAN(MISC_ARGS) { return real(spanDays(a[0].VAL, a[1].VAL) * 1440); }
RValue F_DATESECONDSPAN(MISC_ARGS) { return real(spanDays(a[0].VAL, a[1].VAL) * 86400); }

RValue F_DATECOMPAREDATETIME(MISC_ARGS)
{
    const double x = toLine(a[0].VAL), y = toLine(a[1].VAL);
    // The tolerance is tested before the order, so moments less than a millisecond apart are equal
    // and never 1 or -1.
    if (std::fabs(x - y) < ONE_MS) return real(0);
    return real(x > y ? 1 : -1);
}
RValue F_DATECOMPAREDATE(MISC_ARGS)
{
    const double x = a[0].VAL, y = a[1].VAL;
    // Only the day is compared: 0.5 and -0.5 both belong to day 0 and are equal. Once the days
    // differ, the raw values are already in the right order, so toLine() is not needed.
    if (std::trunc(x) == std::trunc(y)) return real(0);
    return real(x < y ? -1 : 1);
}
RValue F_DATECOMPARETIME(MISC_ARGS)
{
    // Times of day: the fractions without their sign.
    const double fx = std::fabs(a[0].VAL - std::trunc(a[0].VAL)), fy = std::fabs(a[1].VAL - std::trunc(a[1].VAL));
    // Same tolerance as for full dates; the days of both values play no part.
    if (std::fabs(fx - fy) < ONE_MS) return real(0);
    return real(fx < fy ? -1 : 1);
}
RValue F_DATEDATEOF(MISC_ARGS) { return real(std::trunc(a[0].VAL)); }
// Keeps the sign of the value: -1.25 gives -0.25. F_DATECOMPARETIME drops the sign, so such
// results still compare correctly.
RValue F_DATETIMEOF(MISC_ARGS) { return real(a[0].VAL - std::trunc(a[0].VAL)); }

std::string dateText(const RDateParts& p)
{
    char buf[32];
    // Day and month are not padded, and the year is cut to two digits: 5 March 2007 is "5-3-07".
    std::snprintf(buf, sizeof buf, "%d-%d-%02d", p.day, p.month, p.year % 100);
    return buf;
}
std::string timeText(const RDateParts& p)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second);
    return buf;
}
RValue F_DATEDATETIMESTRING(MISC_ARGS)
{
    const RDateParts p = DATE_DECODE(a[0].VAL);
    std::string text = dateText(p);
    // At midnight to the second the time is left out, and the text is the date alone.
    if (p.hour != 0 || p.minute != 0 || p.second != 0) {
        text += ' ';
        text += timeText(p);
    }
    return RESULT_STRING(text);
}
RValue F_DATEDATESTRING(MISC_ARGS) { return RESULT_STRING(dateText(DATE_DECODE(a[0].VAL))); }
RValue F_DATETIMESTRING(MISC_ARGS) { return RESULT_STRING(timeText(DATE_DECODE(a[0].VAL))); }

RValue F_DATEDAYSINMONTH(MISC_ARGS)
{
    const RDateParts p = DATE_DECODE(a[0].VAL);
    return real(DATE_DAYS_IN_MONTH(p.year, p.month));
}
RValue F_DATEDAYSINYEAR(MISC_ARGS) { return real(DATE_LEAP_YEAR(DATE_DECODE(a[0].VAL).year) ? 366 : 365); }
RValue F_DATELEAPYEAR(MISC_ARGS) { return RESULT_YESNO(DATE_LEAP_YEAR(DATE_DECODE(a[0].VAL).year)); }
RValue F_DATEISTODAY(MISC_ARGS)
{
    // Measured from today's midnight and half open: today at 00:00 is 0 and counts, tomorrow at
    // 00:00 is 1 and does not.
    const double offset = a[0].VAL - std::trunc(DATE_NOW());
    return RESULT_YESNO(offset >= 0 && offset < 1);
}

#undef MISC_ARGS

// The family's built-ins, in the name table's order.
constexpr RBuiltinHandler kFunctions[] = {
    {"event_perform", F_EVENTPERFORM},
    {"event_user", F_EVENTUSER},
    {"event_perform_object", F_EVENTPERFORMOBJECT},
    {"event_inherited", F_EVENTINHERITED},
    {"execute_string", F_EXECUTESTRING},
    {"execute_file", F_EXECUTEFILE},
    {"variable_global_exists", F_VARIABLEGLOBALEXISTS},
    {"variable_global_get", F_VARIABLEGLOBALGET},
    {"variable_global_array_get", F_VARIABLEGLOBALARRAYGET},
    {"variable_global_array2_get", F_VARIABLEGLOBALARRAY2GET},
    {"variable_global_set", F_VARIABLEGLOBALSET},
    {"variable_global_array_set", F_VARIABLEGLOBALARRAYSET},
    {"variable_global_array2_set", F_VARIABLEGLOBALARRAY2SET},
    {"variable_local_exists", F_VARIABLELOCALEXISTS},
    {"variable_local_get", F_VARIABLELOCALGET},
    {"variable_local_array_get", F_VARIABLELOCALARRAYGET},
    {"variable_local_array2_get", F_VARIABLELOCALARRAY2GET},
    {"variable_local_set", F_VARIABLELOCALSET},
    {"variable_local_array_set", F_VARIABLELOCALARRAYSET},
    {"variable_local_array2_set", F_VARIABLELOCALARRAY2SET},
    {"window_handle", F_WINDOWHANDLE},
    {"show_debug_message", F_SHOWDEBUGMESSAGE},
    {"set_program_priority", F_SETPROGRAMPRIORITY},
    {"external_define", F_EXTERNALDEFINE},
    {"external_call", F_EXTERNALCALL},
    {"external_free", F_EXTERNALFREE},
    {"external_define0", F_EXTERNALDEFINEN<0>},
    {"external_define1", F_EXTERNALDEFINEN<1>},
    {"external_define2", F_EXTERNALDEFINEN<2>},
    {"external_define3", F_EXTERNALDEFINEN<3>},
    {"external_define4", F_EXTERNALDEFINEN<4>},
    {"external_define5", F_EXTERNALDEFINEN<5>},
    {"external_define6", F_EXTERNALDEFINEN<6>},
    {"external_define7", F_EXTERNALDEFINEN<7>},
    {"external_define8", F_EXTERNALDEFINEN<8>},
    {"external_call0", F_EXTERNALCALL},
    {"external_call1", F_EXTERNALCALL},
    {"external_call2", F_EXTERNALCALL},
    {"external_call3", F_EXTERNALCALL},
    {"external_call4", F_EXTERNALCALL},
    {"external_call5", F_EXTERNALCALL},
    {"external_call6", F_EXTERNALCALL},
    {"external_call7", F_EXTERNALCALL},
    {"external_call8", F_EXTERNALCALL},
    {"clipboard_has_text", F_CLIPBOARDHASTEXT},
    {"clipboard_get_text", F_CLIPBOARDGETTEXT},
    {"clipboard_set_text", F_CLIPBOARDSETTEXT},
    {"date_current_datetime", F_DATECURRENTDATETIME},
    {"date_current_date", F_DATECURRENTDATE},
    {"date_current_time", F_DATECURRENTTIME},
    {"date_create_datetime", F_DATECREATEDATETIME},
    {"date_create_date", F_DATECREATEDATE},
    {"date_create_time", F_DATECREATETIME},
    {"date_valid_datetime", F_DATEVALIDDATETIME},
    {"date_valid_date", F_DATEVALIDDATE},
    {"date_valid_time", F_DATEVALIDTIME},
    {"date_inc_year", F_DATEINCYEAR},
    {"date_inc_month", F_DATEINCMONTH},
    {"date_inc_week", F_DATEINCWEEK},
    {"date_inc_day", F_DATEINCDAY},
    {"date_inc_hour", F_DATEINCHOUR},
    {"date_inc_minute", F_DATEINCMINUTE},
    {"date_inc_second", F_DATEINCSECOND},
    {"date_get_year", F_DATEGETYEAR},
    {"date_get_month", F_DATEGETMONTH},
    {"date_get_day", F_DATEGETDAY},
    {"date_get_hour", F_DATEGETHOUR},
    {"date_get_minute", F_DATEGETMINUTE},
    {"date_get_second", F_DATEGETSECOND},
    {"date_get_week", F_DATEGETWEEK},
    {"date_get_weekday", F_DATEGETWEEKDAY},
    {"date_get_day_of_year", F_DATEGETDAYOFYEAR},
    {"date_get_hour_of_year", F_DATEGETHOUROFYEAR},
    {"date_get_minute_of_year", F_DATEGETMINUTEOFYEAR},
    {"date_get_second_of_year", F_DATEGETSECONDOFYEAR},
    {"date_year_span", F_DATEYEARSPAN},
    {"date_month_span", F_DATEMONTHSPAN},
    {"date_week_span", F_DATEWEEKSPAN},
    {"date_day_span", F_DATEDAYSPAN},
    {"date_hour_span", F_DATEHOURSPAN},
    {"date_minute_span", F_DATEMINUTESPAN},
    {"date_second_span", F_DATESECONDSPAN},
    {"date_compare_datetime", F_DATECOMPAREDATETIME},
    {"date_compare_date", F_DATECOMPAREDATE},
    {"date_compare_time", F_DATECOMPARETIME},
    {"date_date_of", F_DATEDATEOF},
    {"date_time_of", F_DATETIMEOF},
    {"date_datetime_string", F_DATEDATETIMESTRING},
    {"date_date_string", F_DATEDATESTRING},
    {"date_time_string", F_DATETIMESTRING},
    {"date_days_in_month", F_DATEDAYSINMONTH},
    {"date_days_in_year", F_DATEDAYSINYEAR},
    {"date_leap_year", F_DATELEAPYEAR},
    {"date_is_today", F_DATEISTODAY},
};
// Stops the build when an entry is out of the name table's order, so additions must go in at the
// matching place.
static_assert(BUILTINS_IN_NAME_ORDER(kFunctions));

}  // namespace

// Refers to the constant table itself, which lasts as long as the program; nothing is copied.
std::span<const RBuiltinHandler> MISC_FUNCTIONS() { return kFunctions; }

}  // namespace quon
