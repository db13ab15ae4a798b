// Function_Main.cpp: argument conversions and number-to-text shared by the built-ins.
#include "Function/Function_Main.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "Code/Face/Code_Error.h"
#include "Script/Script_Main.h"

namespace quon {

std::string REALTOSTRING(double x)
{
    // A whole number within the 64-bit range is written as one; the conversion truncates,
    // so it gives x back exactly when x is whole (NaN and infinities fail the range test).
    if (std::fabs(x) < 9223372036854775808.0 && static_cast<double>(static_cast<std::int64_t>(x)) == x) {
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(x));
        return std::string(buf, res.ptr);
    }
    return REALTOFIXED(x, 2);
}

std::string REALTOFIXED(double x, std::int32_t decimals)
{
    // The exact binary value rounded to the decimals, at any size, as printf would write
    // it, but with '.' whatever the C library's locale: the widget toolkit sets that from
    // the player's environment.
    decimals = std::max(decimals, 0);
    // A sign, up to 309 whole digits, the point and the decimals.
    char digits[400];
    std::string wide;
    char* first = digits;
    char* last = digits + sizeof digits;
    if (decimals > 64) {
        wide.resize(static_cast<std::size_t>(decimals) + 320);
        first = wide.data();
        last = first + wide.size();
    }
    const auto written = std::to_chars(first, last, x, std::chars_format::fixed, decimals);
    return std::string(first, written.ptr);
}

std::string STRING_REPLACE_HASH(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
            out += '#';
            ++i;
        } else if (text[i] == '#') {
            out += '\r';
        } else {
            out += text[i];
        }
    }
    return out;
}

bool STRING_LENGTH_FITS(std::int64_t length)
{
    if (length <= RString::MAX_LENGTH) return true;
    ERROR_SHOW_ACTION("Resulting string is too long.", false);
    return false;
}

RValue SCRIPT_CALL(std::int32_t index, CInstance* self, CInstance* other, std::int32_t count, RValue* args)
{
    RValue result;
    SCRIPT_PERFORM(index, self, other, count, args, result);
    if (G_CODE_ERROR_OCCURED) {
        G_CODE_ERROR_OCCURED = false;
        ERROR_SHOW_ACTION(CODE_ERROR_STRING, false);
    }
    return result;
}

}  // namespace quon
