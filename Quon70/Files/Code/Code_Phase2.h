// Code_Phase2.h: name resolution. Each lexer token becomes a token whose names denote a
// function, a constant or a variable id, and whose number and string texts are values.
#pragma once
#include <string_view>

#include "Code/Face/Code_Main.h"

namespace quon {

bool CODE_CONVERT2(const CCode& code, const RTokenList1& in, RTokenList2& out);
// The value of a number text: digits with dots, or '$' and hexadecimal digits.
double NUMBER_VALUE(std::string_view text);

}  // namespace quon
