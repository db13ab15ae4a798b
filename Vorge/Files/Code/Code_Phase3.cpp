// Code_Phase3.cpp: the checker's grammar. Each routine takes the index of its first token
// and gives the index after what it accepted; once an error is recorded every routine
// returns at once, so only the first error counts. Every loop accepts a token on each pass
// or records an error, so the check always ends.
#include "Code/Code_Phase3.h"

#include "Code/Code_Check.h"
#include "Code/Code_Function.h"

namespace vorge {

using namespace common;

namespace {

bool isAssignOperator(std::int32_t symbol)
{
    return (symbol >= SYM_ASSIGN && symbol <= SYM_DIV_ASSIGN) ||
           (symbol >= SYM_OR_ASSIGN && symbol <= SYM_XOR_ASSIGN);
}

// "=" compares inside an expression; "not" and "~" are unary only.
bool isBinaryOperator(std::int32_t symbol)
{
    return symbol == SYM_ASSIGN || (symbol >= SYM_AND && symbol <= SYM_BIT_XOR && symbol != SYM_NOT) ||
           symbol == SYM_SHIFT_LEFT || symbol == SYM_SHIFT_RIGHT;
}

bool isUnaryOperator(std::int32_t symbol)
{
    return symbol == SYM_NOT || symbol == SYM_PLUS || symbol == SYM_MINUS || symbol == SYM_BIT_NOT;
}

// The routines recurse once per level of nesting; each is kept out of line, so that a
// level costs only its own small frame, not the frames of every rule inlined into it.
class CChecker {
public:
    CChecker(std::string_view code, const RTokenList2& tokens)
        : code(code), items(tokens.ITEMS.data()), last(tokens.ITEMS.size() - 1) {}

    // program -> end | block end | statement* end
    [[gnu::noinline]] int INTERPRET_PROGRAM(int pos)
    {
        if (sym(pos) == SYM_END) return pos;
        if (sym(pos) == SYM_BEGIN) {
            pos = INTERPRET_BLOCK(pos);
            if (failed()) return pos;
            if (sym(pos) != SYM_END) return error(pos, "Program ends before end of the code.");
            return pos;
        }
        while (sym(pos) != SYM_END) {
            pos = INTERPRET_STATEMENT(pos);
            if (failed()) return pos;
        }
        return pos;
    }

private:
    bool failed() const { return CODE_ERROR_OCCURED; }

    // The list ends with the end token; a read past it reads that token again. Positions
    // are never negative.
    const RToken2& token(int pos) const
    {
        const auto k = static_cast<std::size_t>(pos);
        return items[k < last ? k : last];
    }
    std::int32_t sym(int pos) const { return token(pos).SYMBOL; }

    [[gnu::noinline]] int error(int pos, const char* message)
    {
        CODE_REPORT_ERROR(code, token(pos).POSITION, message);
        return pos;
    }

    // Statements and expressions nest by recursion; past the limit the check stops.
    bool enter(int pos)
    {
        if (++depth <= CODE_CHECK_MAX_NESTING) return true;
        error(pos, "Expression too complex.");
        return false;
    }
    int leave(int pos)
    {
        --depth;
        return pos;
    }

    // statement -> function | block | if | while | do | for | repeat | exit | break
    //            | continue | with | return | switch | case | default | var | globalvar
    //            | ";" | assignment;  then any number of ";"
    [[gnu::noinline]] int INTERPRET_STATEMENT(int pos)
    {
        if (!enter(pos)) return leave(pos);
        switch (sym(pos)) {
        case SYM_END: error(pos, "Unexpected end of code reached."); break;
        case SYM_FUNCTION: pos = INTERPRET_FUNCTION(pos); break;
        case SYM_BEGIN: pos = INTERPRET_BLOCK(pos); break;
        case SYM_IF: pos = INTERPRET_IF(pos); break;
        case SYM_WHILE: pos = INTERPRET_WHILE(pos); break;
        case SYM_WITH: pos = INTERPRET_WITH(pos); break;
        case SYM_DO: pos = INTERPRET_DO(pos); break;
        case SYM_FOR: pos = INTERPRET_FOR(pos); break;
        case SYM_REPEAT: pos = INTERPRET_REPEAT(pos); break;
        case SYM_EXIT:
        case SYM_BREAK:
        case SYM_CONTINUE: ++pos; break;
        case SYM_RETURN: pos = INTERPRET_RETURN(pos); break;
        case SYM_SWITCH: pos = INTERPRET_SWITCH(pos); break;
        case SYM_CASE: pos = INTERPRET_CASE(pos); break;
        case SYM_DEFAULT: pos = INTERPRET_DEFAULT(pos); break;
        case SYM_VAR:
        case SYM_GLOBALVAR: pos = INTERPRET_VAR(pos); break;
        case SYM_SEMICOLON: break;
        default: pos = INTERPRET_ASSIGNMENT(pos); break;
        }
        if (!failed())
            while (sym(pos) == SYM_SEMICOLON) ++pos;
        return leave(pos);
    }

    // block -> "{" statement* "}"
    [[gnu::noinline]] int INTERPRET_BLOCK(int pos)
    {
        ++pos;
        while (sym(pos) != SYM_END_BLOCK && sym(pos) != SYM_END) {
            pos = INTERPRET_STATEMENT(pos);
            if (failed()) return pos;
        }
        if (sym(pos) == SYM_END) return error(pos, "Symbol } expected.");
        return pos + 1;
    }

    // assignment -> operand assignoperator expression
    [[gnu::noinline]] int INTERPRET_ASSIGNMENT(int pos)
    {
        pos = INTERPRET_VARIABLE2(pos);
        if (failed()) return pos;
        if (!isAssignOperator(sym(pos))) return error(pos, "Assignment operator expected.");
        return INTERPRET_EXPRESSION1(pos + 1);
    }

    // var -> ("var" | "globalvar") (variable [","])*
    [[gnu::noinline]] int INTERPRET_VAR(int pos)
    {
        ++pos;
        while (sym(pos) == SYM_VARIABLE) {
            ++pos;
            if (sym(pos) == SYM_COMMA) ++pos;
        }
        return pos;
    }

    // return -> "return" expression
    [[gnu::noinline]] int INTERPRET_RETURN(int pos) { return INTERPRET_EXPRESSION1(pos + 1); }

    // if -> "if" expression ["then"] statement ["else" statement]
    [[gnu::noinline]] int INTERPRET_IF(int pos)
    {
        pos = INTERPRET_EXPRESSION1(pos + 1);
        if (failed()) return pos;
        if (sym(pos) == SYM_THEN) ++pos;
        pos = INTERPRET_STATEMENT(pos);
        if (failed()) return pos;
        if (sym(pos) == SYM_ELSE) pos = INTERPRET_STATEMENT(pos + 1);
        return pos;
    }

    // case -> "case" expression ":"
    [[gnu::noinline]] int INTERPRET_CASE(int pos)
    {
        pos = INTERPRET_EXPRESSION1(pos + 1);
        if (failed()) return pos;
        if (sym(pos) != SYM_COLON) return error(pos, "Symbol : expected.");
        return pos + 1;
    }

    // default -> "default" ":"
    [[gnu::noinline]] int INTERPRET_DEFAULT(int pos)
    {
        ++pos;
        if (sym(pos) != SYM_COLON) return error(pos, "Symbol : expected.");
        return pos + 1;
    }

    // switch -> "switch" expression "{" statement* "}"   (case and default are statements)
    [[gnu::noinline]] int INTERPRET_SWITCH(int pos)
    {
        pos = INTERPRET_EXPRESSION1(pos + 1);
        if (failed()) return pos;
        if (sym(pos) != SYM_BEGIN) return error(pos, "Symbol { expected.");
        return INTERPRET_BLOCK(pos);
    }

    // with -> "with" expression ["do"] statement
    [[gnu::noinline]] int INTERPRET_WITH(int pos) { return INTERPRET_WHILE(pos); }

    // while -> "while" expression ["do"] statement
    [[gnu::noinline]] int INTERPRET_WHILE(int pos)
    {
        pos = INTERPRET_EXPRESSION1(pos + 1);
        if (failed()) return pos;
        if (sym(pos) == SYM_DO) ++pos;
        return INTERPRET_STATEMENT(pos);
    }

    // for -> "for" "(" statement [";"] expression [";"] statement ")" statement
    [[gnu::noinline]] int INTERPRET_FOR(int pos)
    {
        ++pos;
        if (sym(pos) != SYM_OPEN) return error(pos, "Symbol ( expected.");
        pos = INTERPRET_STATEMENT(pos + 1);
        if (failed()) return pos;
        if (sym(pos) == SYM_SEMICOLON) ++pos;
        pos = INTERPRET_EXPRESSION1(pos);
        if (failed()) return pos;
        if (sym(pos) == SYM_SEMICOLON) ++pos;
        pos = INTERPRET_STATEMENT(pos);
        if (failed()) return pos;
        if (sym(pos) != SYM_CLOSE) return error(pos, "Symbol ) expected.");
        return INTERPRET_STATEMENT(pos + 1);
    }

    // do -> "do" statement "until" expression
    [[gnu::noinline]] int INTERPRET_DO(int pos)
    {
        pos = INTERPRET_STATEMENT(pos + 1);
        if (failed()) return pos;
        if (sym(pos) != SYM_UNTIL) return error(pos, "Keyword until expected.");
        return INTERPRET_EXPRESSION1(pos + 1);
    }

    // repeat -> "repeat" expression statement
    [[gnu::noinline]] int INTERPRET_REPEAT(int pos)
    {
        pos = INTERPRET_EXPRESSION1(pos + 1);
        if (failed()) return pos;
        return INTERPRET_STATEMENT(pos);
    }

    // expression -> operand (binaryoperator operand)*   (all operators alike)
    [[gnu::noinline]] int INTERPRET_EXPRESSION1(int pos)
    {
        if (!enter(pos)) return leave(pos);
        pos = INTERPRET_VARIABLE2(pos);
        while (!failed() && isBinaryOperator(sym(pos))) pos = INTERPRET_VARIABLE2(pos + 1);
        return leave(pos);
    }

    // operand -> term ("." variable)*
    [[gnu::noinline]] int INTERPRET_VARIABLE2(int pos)
    {
        pos = INTERPRET_TERM(pos);
        while (!failed() && sym(pos) == SYM_DOT) pos = INTERPRET_VARIABLE(pos + 1);
        return pos;
    }

    // term -> constant | function | variable | "(" expression ")" | unaryoperator operand
    [[gnu::noinline]] int INTERPRET_TERM(int pos)
    {
        // A unary operator applies to one operand with its dotted parts; a run of them is
        // taken in one loop rather than one level of recursion each.
        if (isUnaryOperator(sym(pos))) {
            while (isUnaryOperator(sym(pos))) ++pos;
            return INTERPRET_VARIABLE2(pos);
        }
        switch (sym(pos)) {
        case SYM_CONSTANT: return pos + 1;
        case SYM_FUNCTION: return INTERPRET_FUNCTION(pos);
        case SYM_VARIABLE: return INTERPRET_VARIABLE(pos);
        case SYM_OPEN:
            pos = INTERPRET_EXPRESSION1(pos + 1);
            if (failed()) return pos;
            if (sym(pos) != SYM_CLOSE) error(pos, "Symbol ) expected.");
            return pos + 1;
        default: return error(pos, "Unexpected symbol in expression.");
        }
    }

    // variable -> name ["[" list "]"]   (any number of indices, also none)
    [[gnu::noinline]] int INTERPRET_VARIABLE(int pos)
    {
        if (sym(pos) != SYM_VARIABLE) return error(pos, "Variable name expected.");
        ++pos;
        if (sym(pos) != SYM_OPEN_SQUARE) return pos;
        std::int32_t given = 0;
        pos = expressionList(pos + 1, SYM_CLOSE_SQUARE, "Symbol , or ] expected.", "Symbol ] expected.", given);
        return failed() ? pos : pos + 1;
    }

    // function -> name "(" list ")"   with as many arguments as the callee takes
    [[gnu::noinline]] int INTERPRET_FUNCTION(int pos)
    {
        if (sym(pos) != SYM_FUNCTION) return error(pos, "Function name expected.");
        const std::int32_t id = token(pos).IND;
        ++pos;
        if (sym(pos) != SYM_OPEN) return error(pos, "Symbol ( expected.");
        std::int32_t given = 0;
        pos = expressionList(pos + 1, SYM_CLOSE, "Symbol , or ) expected.", "Symbol ) expected.", given);
        if (failed()) return pos;
        const std::int32_t expected = CODE_FUNCTION_GETARGUMENTS(id);
        if (given > 16 || (expected >= 0 && expected != given))
            return error(pos, "Wrong number of arguments to function or script.");
        return pos + 1;
    }

    // list -> (expression ("," | close))*   up to close, which it leaves current; counts
    // the expressions
    [[gnu::noinline]] int expressionList(int pos, std::int32_t close, const char* badSeparator, const char* missingClose,
                                         std::int32_t& given)
    {
        while (sym(pos) != close && sym(pos) != SYM_END) {
            ++given;
            pos = INTERPRET_EXPRESSION1(pos);
            if (failed()) return pos;
            if (sym(pos) == SYM_COMMA)
                ++pos;
            else if (sym(pos) != close)
                return error(pos, badSeparator);
        }
        if (sym(pos) == SYM_END) return error(pos, missingClose);
        return pos;
    }

    std::string_view code;
    // The tokens as a plain array: no container calls in the recursive routines.
    const RToken2* items;
    std::size_t last;
    std::int32_t depth = 0;
};

}  // namespace

bool CODE_CHECK3_PROGRAM(std::string_view code, const RTokenList2& tokens2)
{
    CODE_ERROR_OCCURED = false;
    // A list always ends with the end token; one without any holds no program to refuse.
    if (tokens2.ITEMS.empty()) return true;
    CChecker(code, tokens2).INTERPRET_PROGRAM(0);
    return !CODE_ERROR_OCCURED;
}

}  // namespace vorge
