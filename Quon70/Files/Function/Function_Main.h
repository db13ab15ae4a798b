// Function_Main.h: what every built-in uses to read its arguments and shape its result, so
// that all of them round, answer and write numbers alike.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Code/Face/Code_Main.h"
#include "Support/Support_Round.h"

namespace quon {

class CInstance;

// A yes/no argument is yes from 0.5 up.
inline bool ARG_YES(double x) noexcept { return x >= 0.5; }
// A question's answer: the real 1 or 0.
inline RValue RESULT_YESNO(bool yes) { return RValue::real(yes ? 1.0 : 0.0); }
inline RValue RESULT_STRING(std::string_view text) { return RValue::string(text); }

// The text a real becomes: a whole number in the 64-bit range as its digits, any other
// real in fixed point with two decimals, never with an exponent.
std::string REALTOSTRING(double x);
// Fixed point with exactly DECIMALS (0 to 18) decimals, the exact value rounded.
std::string REALTOFIXED(double x, std::int32_t decimals);
// In texts shown to the player "#" is a line break and "\#" a plain "#".
std::string STRING_REPLACE_HASH(std::string_view text);
// Whether a string of that many bytes may be made; reports "Resulting string is too
// long." when not.
bool STRING_LENGTH_FITS(std::int64_t length);
// Runs a script for a built-in, the arguments moved from; an error of its run is reported
// as the built-in's own, and the calling code goes on with the result.
RValue SCRIPT_CALL(std::int32_t index, CInstance* self, CInstance* other, std::int32_t count, RValue* args);

}  // namespace quon
