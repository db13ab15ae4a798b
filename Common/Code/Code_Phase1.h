// Code_Phase1.h: the lexer of the script language. Text in, flat token list out; names
// are not resolved yet. Shared: the editor's syntax checker calls it on unpadded text,
// so every look-ahead is checked against the end of the text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Code/Code_Symbols.h"

namespace common {

struct RToken1 {
    std::int32_t SYMBOL = SYM_BAD;
    std::string STR;             // the name, the digits of a number, the contents of a string
    std::int32_t POSITION = 0;   // 1-based index of the token's first character
};

struct RTokenList1 {
    std::vector<RToken1> ITEMS;
    std::int32_t N() const { return static_cast<std::int32_t>(ITEMS.size()); }
};

// Reads one token from the 1-based position and moves the position past it. Past the
// end of the text it gives the end token (SYM_END) at that position.
RToken1 NEXT_TOKEN(std::string_view text, std::int32_t& position);

// Tokenises the whole text into out, which ends with the end token. False when a
// character starts no token: the list then ends with that SYM_BAD token.
bool CODE_CONVERT1(std::string_view text, RTokenList1& out);

}  // namespace common
