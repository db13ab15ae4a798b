// Code_Check.cpp: the check's driver, its first-error record and its lexing phase.
#include "Code/Code_Check.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Code/Code_Phase2.h"
#include "Code/Code_Phase3.h"

namespace vorge {

using namespace common;

namespace {

// The token lists are kept from check to check, so that checking script after script reuses
// their memory; lists grown by an unusually long text are given back afterwards.
constexpr std::size_t kKeptTokens = std::size_t(1) << 16;

template <class TList> void giveBackIfLarge(TList& list)
{
    if (list.ITEMS.capacity() > kKeptTokens) decltype(list.ITEMS)().swap(list.ITEMS);
}

bool checkPhases(std::string_view code, RTokenList1& tokens1, RTokenList2& tokens2)
{
    if (!CODE_CHECK1(code, tokens1)) return false;
    if (!CODE_CHECK2(code, tokens1, tokens2)) return false;
    return CODE_CHECK3_PROGRAM(code, tokens2);
}

}  // namespace

bool CODE_SYNTAX_CHECK_PROGRAM(std::string_view code)
{
    CODE_ERROR_OCCURED = false;
    static RTokenList1 tokens1;
    static RTokenList2 tokens2;
    const bool valid = checkPhases(code, tokens1, tokens2);
    giveBackIfLarge(tokens1);
    giveBackIfLarge(tokens2);
    return valid;
}

CLineCounter::RPlace CLineCounter::at(std::int64_t pos)
{
    // Past the end (the end token lies there) the place is that of the last character.
    const auto last = static_cast<std::size_t>(std::min<std::int64_t>(std::max<std::int64_t>(pos, 1),
                                                                      static_cast<std::int64_t>(code.size())));
    for (; next < last; ++next) {
        const char c = code[next];
        if (c == '\r' || c == '\n') {
            ++place.line;
            place.column = 0;
            // The LF of a CR LF belongs to the same break, counted or not yet.
            if (c == '\r' && next + 1 < code.size() && code[next + 1] == '\n') ++next;
        } else {
            ++place.column;
        }
    }
    return place;
}

void CODE_REPORT_ERROR(std::string_view code, std::int32_t pos, std::string_view str)
{
    if (CODE_ERROR_OCCURED) return;
    CODE_ERROR_OCCURED = true;
    const CLineCounter::RPlace place = CLineCounter(code).at(pos);
    CODE_ERROR_LINE = place.line;
    CODE_ERROR_POSITION = place.column;
    CODE_ERROR_DESCRIPTION = str;
}

bool CODE_CHECK1(std::string_view code, RTokenList1& tokens)
{
    CODE_ERROR_OCCURED = false;
    tokens.ITEMS.clear();
    // Positions are 32-bit; a text too long for them is refused at its start, as the
    // runner's lexer refuses it.
    if (code.size() >= static_cast<std::size_t>(INT32_MAX - 8)) {
        tokens.ITEMS.push_back(RToken1{SYM_BAD, {}, 1});
        CODE_REPORT_ERROR(code, 1, "Unexpected symbol.");
        return false;
    }
    // Three blanks after the text: the end token then lies past it, and positions of the
    // text's own tokens stay those of the text.
    std::string padded;
    padded.reserve(code.size() + 3);
    padded.append(code).append(3, ' ');
    std::int32_t position = 1;
    for (;;) {
        RToken1& token = tokens.ITEMS.emplace_back(NEXT_TOKEN(padded, position));
        if (token.SYMBOL == SYM_BAD) {
            CODE_REPORT_ERROR(code, token.POSITION, "Unexpected symbol.");
            return false;
        }
        if (token.SYMBOL == SYM_END) return true;
    }
}

}  // namespace vorge
