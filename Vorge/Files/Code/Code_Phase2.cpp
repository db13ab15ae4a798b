// Code_Phase2.cpp: names resolved against the editor's tables and the edited game.
#include "Code/Code_Phase2.h"

#include <string>
#include <unordered_map>

#include "Code/Code_Check.h"
#include "Code/Code_Constant.h"
#include "Code/Code_Function.h"

namespace vorge {

using namespace common;

// Resolves the tokens in one forward pass, writing each result at the index of its source token
// and looking one token ahead to tell a call from a plain name. The function ids it stores let the
// grammar phase check argument counts. It clears the shared error flag on entry and stops at the
// first unknown function, so the entries after that one keep their default SYM_BAD.
bool CODE_CHECK2(std::string_view code, const RTokenList1& tokens1, RTokenList2& tokens2)
{
    CODE_ERROR_OCCURED = false;
    const std::int32_t count = tokens1.N();
    tokens2.ITEMS.assign(static_cast<std::size_t>(count), RToken2{});
    // The game's lookups scan its lists; a name that comes back is resolved once per text.
    std::unordered_map<std::string_view, std::int32_t> functions;   // id, or -1 when unknown
    // The keys view the tokens' own strings, so TOKENS1 must stay unchanged while the maps live.
    std::unordered_map<std::string_view, bool> constants;
    for (std::int32_t i = 0; i < count; ++i) {
        const RToken1& in = tokens1.ITEMS[static_cast<std::size_t>(i)];
        RToken2& out = tokens2.ITEMS[static_cast<std::size_t>(i)];
        out.POSITION = in.POSITION;
        out.SYMBOL = in.SYMBOL;
        if (in.SYMBOL == SYM_NUMBER || in.SYMBOL == SYM_STRING) {
            out.SYMBOL = SYM_CONSTANT;
        } else if (in.SYMBOL == SYM_NAME) {
            // In "f(x)", f is followed by "(" and looked up as a function, x as a constant.
            const bool called = i + 1 < count && tokens1.ITEMS[static_cast<std::size_t>(i) + 1].SYMBOL == SYM_OPEN;
            if (called) {
                auto [it, fresh] = functions.try_emplace(in.STR, -1);
                // Set back to -1 on failure, whatever the lookup left in the id.
                if (fresh && !CODE_FUNCTION_FIND(in.STR, it->second)) it->second = -1;
                if (it->second < 0) {
                    out.SYMBOL = SYM_BAD;
                    CODE_REPORT_ERROR(code, in.POSITION, "Unknown function or script: " + in.STR);
                    return false;
                }
                out.SYMBOL = SYM_FUNCTION;
                out.IND = it->second;
            } else {
                auto [it, fresh] = constants.try_emplace(in.STR, false);
                if (fresh) it->second = CODE_CONSTANT_FIND(in.STR);
                out.SYMBOL = it->second ? SYM_CONSTANT : SYM_VARIABLE;
            }
        }
    }
    return true;
}

}  // namespace vorge
