// Code_Phase2.cpp: name resolution. A name followed by '(' is a function; any other name
// is a constant or resource when one is known, else a variable.
#include "Code/Code_Phase2.h"

#include "Code/Face/Code_Constant.h"
#include "Code/Face/Code_Error.h"
#include "Code/Face/Code_Function.h"
#include "Code/Face/Code_Variable.h"
#include "SDL/SDL_Logger.h"

namespace quon {

using namespace common;

// Reads the text in one pass; a '$' or a dot only switches the mode for the characters after it.
// Nothing is validated, so the caller must pass only digits, dots, '$' and hexadecimal letters.
// Empty text gives 0.
double NUMBER_VALUE(std::string_view text) {
    double v = 0.0, scale = 1.0;
    bool hex = false, fraction = false;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '$') {
            hex = true;
        } else if (c == '.') {
            fraction = true;
        } else if (hex) {
            // Hexadecimal example: "$1F" gives 1, then 16 * 1 + 15 = 31.
            if (c >= 'A' && c <= 'F')
                v = 16 * v + 10 + (c - 'A');
            else if (c >= 'a' && c <= 'f')
                v = 16 * v + 10 + (c - 'a');
            else
                v = 16 * v + (c - '0');
        } else if (fraction) {
            // The scale shrinks before it is used, so the first digit after the dot counts tenths:
            // "12.5" gives 12 + 5 * 0.1. A further dot changes nothing, so "1.2.3" reads as 1.23.
            scale /= 10;
            v += (c - '0') * scale;
        } else {
            v = 10 * v + (c - '0');
        }
    }
    return v;
}

namespace {

RToken2 CREATEFUNCTIONTOKEN(const RToken1& in) {
    RToken2 out;
    out.POSITION = in.POSITION;
    std::int32_t id = -1;
    if (CODE_FUNCTION_FIND(in.STR, id)) {
        out.SYMBOL = SYM_FUNCTION;
        out.IND = id;
    } else {
        // Logged here, not through the error text: callers keep any earlier text.
        LOGERROR("Unknown function or script: " + in.STR, "CreateFunctionToken");
        // This flag, not the bad symbol, is what makes CODE_CONVERT2 stop and return false.
        G_CODE_ERROR_OCCURED = true;
        out.SYMBOL = SYM_BAD;
    }
    return out;
}

// Constants are looked up first, so a constant hides a variable of the same name.
RToken2 CREATENAMETOKEN(const RToken1& in) {
    RToken2 out;
    out.POSITION = in.POSITION;
    if (CODE_CONSTANT_FIND(in.STR, out.VAL)) {
        out.SYMBOL = SYM_CONSTANT;
        out.IND = 0;
    } else {
        // Clears whatever the failed lookup may have left in the value.
        out.VAL = RValue();
        out.SYMBOL = SYM_VARIABLE;
        out.IND = CODE_VARIABLE_FIND(in.STR);
    }
    return out;
}

RToken2 CREATEVALUETOKEN(const RToken1& in) {
    RToken2 out;
    out.SYMBOL = SYM_CONSTANT;
    out.POSITION = in.POSITION;
    out.VAL = RValue::real(NUMBER_VALUE(in.STR));
    return out;
}

RToken2 CREATESTRINGTOKEN(const RToken1& in) {
    RToken2 out;
    out.SYMBOL = SYM_CONSTANT;
    out.POSITION = in.POSITION;
    out.VAL = RValue::string(in.STR);
    return out;
}

RToken2 CREATENORMALTOKEN(const RToken1& in) {
    RToken2 out;
    out.SYMBOL = in.SYMBOL;
    out.POSITION = in.POSITION;
    return out;
}

}  // namespace

// Gives one output token per input token, in the same order. On failure the list ends with the bad
// token.
bool CODE_CONVERT2(const CCode& /*code*/, const RTokenList1& in, RTokenList2& out) {
    G_CODE_ERROR_OCCURED = false;
    out.ITEMS.clear();
    out.ITEMS.reserve(in.ITEMS.size());
    const std::size_t n = in.ITEMS.size();
    for (std::size_t i = 0; i < n; ++i) {
        const RToken1& t = in.ITEMS[i];
        switch (t.SYMBOL) {
        case SYM_NAME:
            // The bound check matters when a name is the last token. The '(' itself is converted
            // on the next turn, since the parser expects it after a function.
            if (i + 1 < n && in.ITEMS[i + 1].SYMBOL == SYM_OPEN)
                out.ITEMS.push_back(CREATEFUNCTIONTOKEN(t));
            else
                out.ITEMS.push_back(CREATENAMETOKEN(t));
            break;
        case SYM_NUMBER: out.ITEMS.push_back(CREATEVALUETOKEN(t)); break;
        case SYM_STRING: out.ITEMS.push_back(CREATESTRINGTOKEN(t)); break;
        default: out.ITEMS.push_back(CREATENORMALTOKEN(t)); break;
        }
        if (G_CODE_ERROR_OCCURED)
            return false;
    }
    return true;
}

}  // namespace quon
