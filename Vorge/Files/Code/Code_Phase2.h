// Code_Phase2.h: the checker's names: each name token becomes a function (a name directly
// followed by "("), a constant or a variable; numbers and strings are constants.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "Code/Code_Phase1.h"

namespace vorge {

struct RToken2 {
    // SYM_CONSTANT, SYM_FUNCTION, SYM_VARIABLE, or -1 for an unknown function; every
    // other token keeps the lexer's kind.
    std::int32_t SYMBOL = common::SYM_BAD;
    std::int32_t IND = 0;        // a function's id (Code_Function.h), else 0
    std::int32_t POSITION = 0;   // the lexer token's position
};

// Token i corresponds to token i of the lexer's list; the last is the end token.
struct RTokenList2 {
    std::vector<RToken2> ITEMS;
    std::int32_t N() const { return static_cast<std::int32_t>(ITEMS.size()); }
};

// Phase 2. False, with "Unknown function or script: " and the name recorded, at the first
// call of a name that is no built-in, script or extension function. The game's user
// constants are no constants here: a name that is only one is a variable.
bool CODE_CHECK2(std::string_view code, const common::RTokenList1& tokens1, RTokenList2& tokens2);

}  // namespace vorge
