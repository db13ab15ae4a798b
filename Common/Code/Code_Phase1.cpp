// Code_Phase1.cpp: the lexer. Works on the text as given (no padding): every look-ahead
// checks the end of the text first.
#include "Code/Code_Phase1.h"

namespace common {

namespace {

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(unsigned char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The byte at 1-based position p, or 0 past either end.
unsigned char at(std::string_view text, std::int64_t p) {
    return p >= 1 && p <= static_cast<std::int64_t>(text.size()) ? static_cast<unsigned char>(text[p - 1]) : 0;
}

RToken1 TOKEN_CREATE(std::int32_t symbol, std::string_view text, std::int32_t position) {
    return RToken1{symbol, std::string(text), position};
}

RToken1 NEXT_NAME(std::string_view text, std::int32_t& p) {
    std::int32_t start = p;
    while (isLetter(at(text, p)) || isDigit(at(text, p)))
        ++p;
    std::string_view name = text.substr(start - 1, p - start);
    for (const RSymbolForm& form : SYMBOL_FORMS)
        if (form.text == name)
            return TOKEN_CREATE(form.symbol, name, start);
    return TOKEN_CREATE(SYM_NAME, name, start);
}

RToken1 NEXT_VALUE(std::string_view text, std::int32_t& p) {
    std::int32_t start = p;
    if (at(text, p) == '$') {
        ++p;
        while (isHexDigit(at(text, p)))
            ++p;
    } else {
        while (isDigit(at(text, p)) || at(text, p) == '.')
            ++p;
    }
    return TOKEN_CREATE(SYM_NUMBER, text.substr(start - 1, p - start), start);
}

// Everything up to the same quote; an unclosed string ends with the text.
RToken1 NEXT_STRING(std::string_view text, std::int32_t& p) {
    std::int32_t start = p;
    char quote = text[p - 1];
    std::size_t close = text.find(quote, static_cast<std::size_t>(p));
    std::size_t from = static_cast<std::size_t>(p);
    if (close == std::string_view::npos) {
        p = static_cast<std::int32_t>(text.size()) + 1;
        return TOKEN_CREATE(SYM_STRING, text.substr(from), start);
    }
    p = static_cast<std::int32_t>(close) + 2;
    return TOKEN_CREATE(SYM_STRING, text.substr(from, close - from), start);
}

// A fixed form of the given length at p (two-character operators or one-character
// symbols); SYM_BAD when none matches or the text is too short.
std::int32_t fixedForm(std::string_view text, std::int32_t p, std::size_t length) {
    if (static_cast<std::size_t>(p - 1) + length > text.size())
        return SYM_BAD;
    std::string_view here = text.substr(p - 1, length);
    for (const RSymbolForm& form : SYMBOL_FORMS)
        if (form.text.size() == length && !SYMBOL_IS_WORD(form.text) && form.text == here)
            return form.symbol;
    return SYM_BAD;
}

}  // namespace

RToken1 NEXT_TOKEN(std::string_view text, std::int32_t& p) {
    const std::int64_t size = static_cast<std::int64_t>(text.size());
    if (p < 1)
        p = 1;
    for (;;) {
        while (p <= size && at(text, p) <= 32)
            ++p;
        if (p > size)
            return TOKEN_CREATE(SYM_END, {}, p);
        unsigned char c = at(text, p);
        if (c == '/' && at(text, p + 1) == '/') {
            while (p <= size && at(text, p) != 13 && at(text, p) != 10)
                ++p;
            p = p <= size ? p + 1 : p;  // the line break itself
            continue;
        }
        if (c == '/' && at(text, p + 1) == '*') {
            // The star of the opening pair may close it: "/*/" is a whole comment.
            ++p;
            while (p <= size && !(at(text, p) == '*' && at(text, p + 1) == '/'))
                ++p;
            p = p <= size ? p + 2 : p;
            continue;
        }
        if (isLetter(c))
            return NEXT_NAME(text, p);
        if (isDigit(c) || c == '$' || (c == '.' && isDigit(at(text, p + 1))))
            return NEXT_VALUE(text, p);
        if (c == '"' || c == '\'')
            return NEXT_STRING(text, p);
        std::int32_t start = p;
        std::int32_t symbol = fixedForm(text, p, 2);
        if (symbol != SYM_BAD) {
            p += 2;
            return TOKEN_CREATE(symbol, {}, start);
        }
        symbol = fixedForm(text, p, 1);
        ++p;
        return TOKEN_CREATE(symbol, {}, start);
    }
}

bool CODE_CONVERT1(std::string_view text, RTokenList1& out) {
    out.ITEMS.clear();
    std::int32_t p = 1;
    for (;;) {
        out.ITEMS.push_back(NEXT_TOKEN(text, p));
        std::int32_t symbol = out.ITEMS.back().SYMBOL;
        if (symbol == SYM_BAD)
            return false;
        if (symbol == SYM_END)
            return true;
    }
}

}  // namespace common
