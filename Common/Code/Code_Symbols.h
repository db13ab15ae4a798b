// Code_Symbols.h: the symbol codes of the script language and every source form that
// gives one. The lexer reads its keywords and operators from this one table; the later
// phases keep the operator codes in the tree and use the keyword codes as node kinds.
#pragma once
#include <cstdint>
#include <string_view>

namespace common {

enum TSymbol : std::int32_t {
    SYM_END = -2,          // end of text
    SYM_BAD = -1,          // a character that starts no token
    SYM_NAME = 0,
    SYM_NUMBER = 1,
    SYM_STRING = 2,
    SYM_CONSTANT = 5,      // given by name resolution
    SYM_FUNCTION = 6,
    SYM_VARIABLE = 7,
    SYM_BEGIN = 11,
    SYM_END_BLOCK = 12,
    SYM_IF = 13,
    SYM_THEN = 14,
    SYM_ELSE = 15,
    SYM_WHILE = 16,
    SYM_DO = 17,
    SYM_FOR = 18,
    SYM_UNTIL = 19,
    SYM_REPEAT = 20,
    SYM_EXIT = 21,
    SYM_BREAK = 22,
    SYM_CONTINUE = 23,
    SYM_WITH = 24,
    SYM_RETURN = 25,
    SYM_SWITCH = 26,
    SYM_CASE = 27,
    SYM_DEFAULT = 28,
    SYM_VAR = 29,
    SYM_GLOBALVAR = 30,
    SYM_ASSIGN = 101,      // = and :=, also equality inside expressions
    SYM_ADD_ASSIGN = 102,
    SYM_SUB_ASSIGN = 103,
    SYM_MUL_ASSIGN = 104,
    SYM_DIV_ASSIGN = 105,
    SYM_OPEN = 106,
    SYM_CLOSE = 107,
    SYM_SEMICOLON = 108,
    SYM_COMMA = 109,
    SYM_OPEN_SQUARE = 110,
    SYM_CLOSE_SQUARE = 111,
    SYM_DOT = 112,
    SYM_COLON = 113,
    SYM_OR_ASSIGN = 114,
    SYM_AND_ASSIGN = 115,
    SYM_XOR_ASSIGN = 116,
    SYM_AND = 201,
    SYM_OR = 202,
    SYM_NOT = 203,
    SYM_LESS = 204,
    SYM_LESS_EQUAL = 205,
    SYM_EQUAL = 206,
    SYM_NOT_EQUAL = 207,
    SYM_GREATER_EQUAL = 208,
    SYM_GREATER = 209,
    SYM_PLUS = 210,
    SYM_MINUS = 211,
    SYM_TIMES = 212,
    SYM_DIVIDE = 213,
    SYM_DIV = 214,
    SYM_MOD = 215,
    SYM_XOR = 216,
    SYM_BIT_OR = 217,
    SYM_BIT_AND = 218,
    SYM_BIT_XOR = 219,
    SYM_BIT_NOT = 220,
    SYM_SHIFT_LEFT = 221,
    SYM_SHIFT_RIGHT = 222,
};

struct RSymbolForm {
    std::string_view text;
    TSymbol symbol;
};

// Every fixed source form: words (keywords, matched exactly and case-sensitively),
// two-character operators and one-character symbols.
inline constexpr RSymbolForm SYMBOL_FORMS[] = {
    {"begin", SYM_BEGIN}, {"end", SYM_END_BLOCK}, {"if", SYM_IF}, {"then", SYM_THEN},
    {"else", SYM_ELSE}, {"while", SYM_WHILE}, {"do", SYM_DO}, {"for", SYM_FOR},
    {"until", SYM_UNTIL}, {"repeat", SYM_REPEAT}, {"exit", SYM_EXIT}, {"break", SYM_BREAK},
    {"continue", SYM_CONTINUE}, {"with", SYM_WITH}, {"return", SYM_RETURN},
    {"switch", SYM_SWITCH}, {"case", SYM_CASE}, {"default", SYM_DEFAULT}, {"var", SYM_VAR},
    {"globalvar", SYM_GLOBALVAR}, {"and", SYM_AND}, {"or", SYM_OR}, {"not", SYM_NOT},
    {"div", SYM_DIV}, {"mod", SYM_MOD}, {"xor", SYM_XOR},

    {":=", SYM_ASSIGN}, {"+=", SYM_ADD_ASSIGN}, {"-=", SYM_SUB_ASSIGN},
    {"*=", SYM_MUL_ASSIGN}, {"/=", SYM_DIV_ASSIGN}, {"|=", SYM_OR_ASSIGN},
    {"&=", SYM_AND_ASSIGN}, {"^=", SYM_XOR_ASSIGN}, {"&&", SYM_AND}, {"||", SYM_OR},
    {"<=", SYM_LESS_EQUAL}, {"==", SYM_EQUAL}, {"!=", SYM_NOT_EQUAL}, {"<>", SYM_NOT_EQUAL},
    {">=", SYM_GREATER_EQUAL}, {"^^", SYM_XOR}, {"<<", SYM_SHIFT_LEFT},
    {">>", SYM_SHIFT_RIGHT},

    {"{", SYM_BEGIN}, {"}", SYM_END_BLOCK}, {"=", SYM_ASSIGN}, {"(", SYM_OPEN},
    {")", SYM_CLOSE}, {";", SYM_SEMICOLON}, {",", SYM_COMMA}, {"[", SYM_OPEN_SQUARE},
    {"]", SYM_CLOSE_SQUARE}, {".", SYM_DOT}, {":", SYM_COLON}, {"!", SYM_NOT},
    {"<", SYM_LESS}, {">", SYM_GREATER}, {"+", SYM_PLUS}, {"-", SYM_MINUS},
    {"*", SYM_TIMES}, {"/", SYM_DIVIDE}, {"|", SYM_BIT_OR}, {"&", SYM_BIT_AND},
    {"^", SYM_BIT_XOR}, {"~", SYM_BIT_NOT},
};

constexpr bool SYMBOL_IS_WORD(std::string_view text) {
    char c = text.empty() ? '\0' : text[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace common
