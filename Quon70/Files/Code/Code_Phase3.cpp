// Code_Phase3.cpp: the parser, recursive descent over the resolved tokens. Semicolons,
// "then" and "do" are optional, and '=' is assignment or comparison by place. Nesting
// and left-deep chains are limited so that no tree is deeper than MAX_TREE_DEPTH, nor
// deeper than the stack left could walk.
#include "Code/Code_Phase3.h"

#include <algorithm>

#include "Code/Face/Code_Error.h"
#include "Code/Face/Code_Function.h"
#include "Support/Support_Stack.h"

namespace quon {

using namespace common;

namespace {

// Binding level of each binary operator, 1 loosest .. 6 tightest; 0 for none.
int binaryLevel(std::int32_t symbol) {
    switch (symbol) {
    case SYM_AND: case SYM_OR: case SYM_XOR: return 1;
    case SYM_ASSIGN: case SYM_LESS: case SYM_LESS_EQUAL: case SYM_EQUAL: case SYM_NOT_EQUAL:
    case SYM_GREATER_EQUAL: case SYM_GREATER: return 2;
    case SYM_BIT_OR: case SYM_BIT_AND: case SYM_BIT_XOR: return 3;
    case SYM_SHIFT_LEFT: case SYM_SHIFT_RIGHT: return 4;
    case SYM_PLUS: case SYM_MINUS: return 5;
    case SYM_TIMES: case SYM_DIVIDE: case SYM_DIV: case SYM_MOD: return 6;
    default: return 0;
    }
}

bool isAssignOperator(std::int32_t symbol) {
    return (symbol >= SYM_ASSIGN && symbol <= SYM_DIV_ASSIGN) ||
           (symbol >= SYM_OR_ASSIGN && symbol <= SYM_XOR_ASSIGN);
}

// A run of a tree takes a few levels more than the tree: its entry, and a script's call
// from another; the parser keeps room for them, so that what compiles also runs.
constexpr int kRunLevels = 8;

[[gnu::noinline]] RToken constantNode(RValue value, std::int32_t position) {
    RToken node;
    node.KIND = NODE_CONSTANT;
    node.VALUE = std::move(value);
    node.POSITION = position;
    return node;
}

class CParser {
public:
    CParser(const CCode& code, const RTokenList2& tokens)
        : code(code), items(tokens.ITEMS.data()), count(tokens.ITEMS.size()) {}

    bool failed() const { return G_CODE_ERROR_OCCURED; }
    std::int32_t position(int i) const { return count == 0 ? 0 : token(i).POSITION; }

    // program -> end | block end | statement*
    [[gnu::noinline]] int INTERPRET_PROGRAM(int i, RToken& root);
    // expression -> level-1 expression (the rest of the text is ignored)
    [[gnu::noinline]] int INTERPRET_ROOT_EXPRESSION(int i, RToken& root);

private:
    // Counts one level of the tree being built; past the limit, or when the stack left
    // could not also hold a run of a tree this deep, the compile fails. The recursive
    // routines keep no nodes in their own frames, so that the stack a level costs stays small.
    bool enter(int i) {
        if (++depth <= MAX_TREE_DEPTH && CODE_STACK_FITS(depth + kRunLevels))
            return true;
        error(i, "Expression too complex.");
        return false;
    }
    int leave(int i) {
        --depth;
        return i;
    }

    const RToken2& token(int i) const {
        // The list always ends with the end token; never read past it.
        std::size_t k = static_cast<std::size_t>(i);
        return items[k < count ? k : count - 1];
    }
    std::int32_t sym(int i) const { return count == 0 ? SYM_END : token(i).SYMBOL; }
    // Kept out of line, as are the parse routines: inlined into the recursive routines,
    // their temporaries would multiply the stack each nesting level costs.
    [[gnu::noinline]] int error(int i, std::string_view message) {
        CODE_REPORT_ERROR(code, position(i), message);
        return i;
    }
    // A left-deep fold pushes a subtree one level down; it must stay within the limit.
    [[gnu::noinline]] bool tooDeep(int i, int subtreeHeight) {
        if (depth + subtreeHeight <= MAX_TREE_DEPTH && CODE_STACK_FITS(depth + subtreeHeight + kRunLevels))
            return false;
        error(i, "Expression too complex.");
        return true;
    }
    [[gnu::noinline]] static void add(RToken& node, RToken&& child) { node.ITEMS.push_back(std::move(child)); }
    [[gnu::noinline]] static RToken& newChild(RToken& node) { return node.ITEMS.emplace_back(); }

    [[gnu::noinline]] int INTERPRET_BLOCK(int i, RToken& node);
    [[gnu::noinline]] int INTERPRET_STATEMENT(int i, RToken& node);
    [[gnu::noinline]] int INTERPRET_ASSIGNMENT(int i, RToken& node);
    [[gnu::noinline]] int INTERPRET_DECLARATION(int i, RToken& node);
    [[gnu::noinline]] int INTERPRET_IF(int i, RToken& node);
    [[gnu::noinline]] int INTERPRET_WHILE(int i, RToken& node);
    [[gnu::noinline]] int INTERPRET_DO(int i, RToken& node);
    [[gnu::noinline]] int INTERPRET_FOR(int i, RToken& node);
    [[gnu::noinline]] int INTERPRET_REPEAT(int i, RToken& node);
    [[gnu::noinline]] int INTERPRET_WITH(int i, RToken& node);
    [[gnu::noinline]] int INTERPRET_RETURN(int i, RToken& node);
    [[gnu::noinline]] int INTERPRET_SWITCH(int i, RToken& node);
    [[gnu::noinline]] int INTERPRET_CASE(int i, RToken& node);
    [[gnu::noinline]] int INTERPRET_DEFAULT(int i, RToken& node);
    [[gnu::noinline]] int INTERPRET_EXPRESSION(int i, RToken& node, int level);
    [[gnu::noinline]] int INTERPRET_VARIABLE2(int i, RToken& node);
    [[gnu::noinline]] int INTERPRET_TERM(int i, RToken& node);
    [[gnu::noinline]] int INTERPRET_VARIABLE(int i, RToken& node);
    [[gnu::noinline]] int dotSuffixes(int i, RToken& node);
    [[gnu::noinline]] int INTERPRET_FUNCTION(int i, RToken& node);
    [[gnu::noinline]] int statementChild(int i, RToken& node);
    [[gnu::noinline]] int keyword(int i, RToken& node);
    [[gnu::noinline]] int statementsToBlockEnd(int i, RToken& node);
    [[gnu::noinline]] int expressionList(int i, RToken& node, std::int32_t close, std::string_view missingClose,
                                         std::string_view badSeparator, int& nodeHeight);
    [[gnu::noinline]] int headAndBody(int i, RToken& node, std::int32_t optionalWord);
    [[gnu::noinline]] static void wrap(RToken& node, std::int32_t kind, std::int32_t ind);
    [[gnu::noinline]] int expressionChild(int i, RToken& node);

    const CCode& code;
    // The tokens as a plain array: no container calls in the recursive routines.
    const RToken2* items;
    std::size_t count;
    int depth = 0;    // tree levels above the node being built
    int height = 0;   // height of the expression subtree parsed last
};

int CParser::INTERPRET_PROGRAM(int i, RToken& root) {
    if (!enter(i))
        return leave(i);
    if (sym(i) == SYM_END) {
        root.KIND = NODE_EMPTY_PROGRAM;
        return leave(i);
    }
    if (sym(i) == SYM_BEGIN) {
        i = INTERPRET_BLOCK(i, root);
        if (!failed() && sym(i) != SYM_END)
            error(i, "Program ends before end of the code.");
        return leave(i);
    }
    root.KIND = NODE_BLOCK;
    while (sym(i) != SYM_END && !failed())
        i = statementChild(i, root);
    return leave(i);
}

int CParser::INTERPRET_ROOT_EXPRESSION(int i, RToken& root) {
    if (sym(i) == SYM_END) {
        root = constantNode(RValue::real(0), position(i));
        return i;
    }
    if (!enter(i))
        return leave(i);
    return leave(INTERPRET_EXPRESSION(i, root, 1));
}

// Children are parsed in place: a node's vector never changes while a child is parsed.
int CParser::statementChild(int i, RToken& node) { return INTERPRET_STATEMENT(i, newChild(node)); }

int CParser::expressionChild(int i, RToken& node) { return INTERPRET_EXPRESSION(i, newChild(node), 1); }

// block -> '{' statement* '}'
int CParser::INTERPRET_BLOCK(int i, RToken& node) {
    node.KIND = NODE_BLOCK;
    node.POSITION = position(i + 1);
    return statementsToBlockEnd(i + 1, node);
}

// Adds statements up to the block end and steps over it.
int CParser::statementsToBlockEnd(int i, RToken& node) {
    while (sym(i) != SYM_END_BLOCK && !failed()) {
        if (sym(i) == SYM_END)
            return error(i, "Symbol } expected.");
        i = statementChild(i, node);
    }
    return failed() ? i : i + 1;
}

// statement -> call | block | if | while | do | for | repeat | exit | break | continue
//            | with | return | switch | case | default | var | globalvar | ';' | assignment
int CParser::INTERPRET_STATEMENT(int i, RToken& node) {
    if (!enter(i))
        return leave(i);
    const std::int32_t s = sym(i);
    switch (s) {
    case SYM_END: return leave(error(i, "Unexpected end of code reached."));
    case SYM_FUNCTION: i = INTERPRET_FUNCTION(i, node); break;
    case SYM_BEGIN: i = INTERPRET_BLOCK(i, node); break;
    case SYM_IF: i = INTERPRET_IF(i, node); break;
    case SYM_WHILE: i = INTERPRET_WHILE(i, node); break;
    case SYM_DO: i = INTERPRET_DO(i, node); break;
    case SYM_FOR: i = INTERPRET_FOR(i, node); break;
    case SYM_REPEAT: i = INTERPRET_REPEAT(i, node); break;
    case SYM_EXIT:
    case SYM_BREAK:
    case SYM_CONTINUE: i = keyword(i, node); break;
    case SYM_WITH: i = INTERPRET_WITH(i, node); break;
    case SYM_RETURN: i = INTERPRET_RETURN(i, node); break;
    case SYM_SWITCH: i = INTERPRET_SWITCH(i, node); break;
    case SYM_CASE: i = INTERPRET_CASE(i, node); break;
    case SYM_DEFAULT: i = INTERPRET_DEFAULT(i, node); break;
    case SYM_VAR:
    case SYM_GLOBALVAR: i = INTERPRET_DECLARATION(i, node); break;
    case SYM_SEMICOLON:
        node.KIND = NODE_EMPTY;
        node.POSITION = position(i);
        ++i;
        break;
    default: i = INTERPRET_ASSIGNMENT(i, node); break;
    }
    if (failed())
        return leave(i);
    while (sym(i) == SYM_SEMICOLON)
        ++i;
    return leave(i);
}

// assignment -> operand ('=' | ':=' | '+=' | '-=' | '*=' | '/=' | '|=' | '&=' | '^=') expression
int CParser::INTERPRET_ASSIGNMENT(int i, RToken& node) {
    node.KIND = NODE_ASSIGN;
    node.POSITION = position(i);
    i = INTERPRET_VARIABLE2(i, newChild(node));
    if (failed())
        return i;
    if (node.ITEMS[0].KIND != NODE_VARIABLE)
        return error(i, "Variable name expected.");
    if (!isAssignOperator(sym(i)))
        return error(i, "Assignment operator expected.");
    node.IND = sym(i);
    return expressionChild(i + 1, node);
}

// declaration -> ('var' | 'globalvar') (variable [','])*
int CParser::INTERPRET_DECLARATION(int i, RToken& node) {
    i = keyword(i, node);
    while (sym(i) == SYM_VARIABLE) {
        const RToken2& name = token(i);
        if (name.IND < FIRST_USER_VARIABLE)
            return error(i, "Cannot redeclare a builtin variable.");
        RToken declared = constantNode(RValue::real(0), name.POSITION);
        declared.IND = name.IND;
        add(node, std::move(declared));
        ++i;
        if (sym(i) == SYM_COMMA)
            ++i;
    }
    return i;
}

// Starts a statement node at its keyword: the kind is the keyword's code, the position
// that of the token after it. Gives the index after the keyword.
int CParser::keyword(int i, RToken& node) {
    node.KIND = sym(i);
    node.POSITION = position(i + 1);
    return i + 1;
}

// head -> expression [word] statement, after the keyword of if, while, with and repeat
int CParser::headAndBody(int i, RToken& node, std::int32_t optionalWord) {
    i = expressionChild(keyword(i, node), node);
    if (failed())
        return i;
    if (sym(i) == optionalWord)
        ++i;
    return statementChild(i, node);
}

// if -> 'if' expression ['then'] statement ['else' statement]
int CParser::INTERPRET_IF(int i, RToken& node) {
    i = headAndBody(i, node, SYM_THEN);
    if (failed() || sym(i) != SYM_ELSE)
        return i;
    return statementChild(i + 1, node);
}

// while -> 'while' expression ['do'] statement
int CParser::INTERPRET_WHILE(int i, RToken& node) { return headAndBody(i, node, SYM_DO); }

// do -> 'do' statement 'until' expression
int CParser::INTERPRET_DO(int i, RToken& node) {
    i = statementChild(keyword(i, node), node);
    if (failed())
        return i;
    if (sym(i) != SYM_UNTIL)
        return error(i, "Keyword until expected.");
    return expressionChild(i + 1, node);
}

// for -> 'for' '(' statement [';'] expression [';'] statement ')' statement
int CParser::INTERPRET_FOR(int i, RToken& node) {
    i = keyword(i, node);
    if (sym(i) != SYM_OPEN)
        return error(i, "Symbol ( expected.");
    i = statementChild(i + 1, node);
    if (failed())
        return i;
    if (sym(i) == SYM_SEMICOLON)
        ++i;
    i = expressionChild(i, node);
    if (failed())
        return i;
    if (sym(i) == SYM_SEMICOLON)
        ++i;
    i = statementChild(i, node);
    if (failed())
        return i;
    if (sym(i) != SYM_CLOSE)
        return error(i, "Symbol ) expected.");
    return statementChild(i + 1, node);
}

// repeat -> 'repeat' expression statement
int CParser::INTERPRET_REPEAT(int i, RToken& node) { return headAndBody(i, node, SYM_BAD); }

// with -> 'with' expression ['do'] statement
int CParser::INTERPRET_WITH(int i, RToken& node) { return headAndBody(i, node, SYM_DO); }

// return -> 'return' expression
int CParser::INTERPRET_RETURN(int i, RToken& node) { return expressionChild(keyword(i, node), node); }

// switch -> 'switch' expression '{' statement* '}'
int CParser::INTERPRET_SWITCH(int i, RToken& node) {
    i = expressionChild(keyword(i, node), node);
    if (failed())
        return i;
    if (sym(i) != SYM_BEGIN)
        return error(i, "Symbol { expected.");
    return statementsToBlockEnd(i + 1, node);
}

// case -> 'case' expression ':'
int CParser::INTERPRET_CASE(int i, RToken& node) {
    i = expressionChild(keyword(i, node), node);
    if (failed())
        return i;
    if (sym(i) != SYM_COLON)
        return error(i, "Symbol : expected.");
    return i + 1;
}

// default -> 'default' ':'
int CParser::INTERPRET_DEFAULT(int i, RToken& node) {
    i = keyword(i, node);
    if (sym(i) != SYM_COLON)
        return error(i, "Symbol : expected.");
    return i + 1;
}

// expression(level) -> operand (operator-of-this-level-or-tighter operand)*, left to right;
// levels 1..6 bind ever tighter, and an operand of level 7 is a dotted term.
int CParser::INTERPRET_EXPRESSION(int i, RToken& node, int level) {
    i = INTERPRET_TERM(i, node);
    i = dotSuffixes(i, node);
    int nodeHeight = height;
    while (!failed()) {
        const std::int32_t op = sym(i);
        const int opLevel = binaryLevel(op);
        if (opLevel < level || opLevel == 0)
            break;
        const int opIndex = i;
        wrap(node, NODE_BINARY, op);
        if (!enter(i))
            return leave(i);
        i = leave(INTERPRET_EXPRESSION(i + 1, newChild(node), opLevel + 1));
        if (failed())
            return i;
        nodeHeight = 1 + std::max(nodeHeight, height);
        if (tooDeep(opIndex, nodeHeight))
            return i;
    }
    height = nodeHeight;
    return i;
}

// Makes node the first child of a new node of that kind, in place.
void CParser::wrap(RToken& node, std::int32_t kind, std::int32_t ind) {
    RToken outer;
    outer.KIND = kind;
    outer.IND = ind;
    outer.POSITION = node.POSITION;
    outer.ITEMS.reserve(2);
    outer.ITEMS.push_back(std::move(node));
    node = std::move(outer);
}

// operand -> term ('.' variable)*; the part before each dot becomes the variable's object
int CParser::INTERPRET_VARIABLE2(int i, RToken& node) { return dotSuffixes(INTERPRET_TERM(i, node), node); }

int CParser::dotSuffixes(int i, RToken& node) {
    int nodeHeight = height;
    while (!failed() && sym(i) == SYM_DOT) {
        const int dotIndex = i;
        wrap(node, NODE_VARIABLE, 0);
        i = INTERPRET_VARIABLE(i + 1, node);
        if (failed())
            return i;
        nodeHeight = 1 + std::max(nodeHeight, height);
        if (tooDeep(dotIndex, nodeHeight))
            return i;
    }
    height = nodeHeight;
    return i;
}

// term -> constant | call | variable | '(' expression ')' | ('!' | '+' | '-' | '~') operand
int CParser::INTERPRET_TERM(int i, RToken& node) {
    if (!enter(i))
        return leave(i);
    const std::int32_t s = sym(i);
    switch (s) {
    case SYM_CONSTANT:
        node.KIND = NODE_CONSTANT;
        node.VALUE = token(i).VAL;
        node.POSITION = position(i);
        height = 1;
        return leave(i + 1);
    case SYM_FUNCTION: return leave(INTERPRET_FUNCTION(i, node));
    case SYM_VARIABLE: return leave(INTERPRET_VARIABLE(i, node));
    case SYM_OPEN:
        i = INTERPRET_EXPRESSION(i + 1, node, 1);
        if (failed())
            return leave(i);
        if (sym(i) != SYM_CLOSE)
            return leave(error(i, "Symbol ) expected."));
        return leave(i + 1);
    case SYM_NOT:
    case SYM_PLUS:
    case SYM_MINUS:
    case SYM_BIT_NOT: {
        node.KIND = NODE_UNARY;
        node.IND = s;
        node.POSITION = position(i);
        RToken& operand = newChild(node);
        i = dotSuffixes(INTERPRET_TERM(i + 1, operand), operand);
        ++height;
        return leave(i);
    }
    default: return leave(error(i, "Unexpected symbol in expression."));
    }
}

// variable -> name ['[' [expression (',' expression)*] ']']
// A node that already holds a child is a dotted variable: that child is its object.
int CParser::INTERPRET_VARIABLE(int i, RToken& node) {
    if (sym(i) != SYM_VARIABLE)
        return error(i, "Variable name expected.");
    node.KIND = NODE_VARIABLE;
    node.IND = token(i).IND;
    node.POSITION = position(i);
    if (node.ITEMS.empty())
        add(node, constantNode(RValue::real(DESIGNATOR_UNPREFIXED), position(i)));
    ++i;
    int nodeHeight = 2;
    if (sym(i) == SYM_OPEN_SQUARE) {
        i = expressionList(i + 1, node, SYM_CLOSE_SQUARE, "Symbol ] expected.", "Symbol , or ] expected.",
                           nodeHeight);
        if (failed())
            return i;
        ++i;
        if (node.ITEMNUMB() > 3)
            return error(i, "Only 1- and 2-dimensional arrays are supported.");
    }
    height = nodeHeight;
    return i;
}

// list -> [expression (',' expression)* [',']] close; adds each expression to node and
// stops at the closing symbol without stepping over it.
int CParser::expressionList(int i, RToken& node, std::int32_t close, std::string_view missingClose,
                            std::string_view badSeparator, int& nodeHeight) {
    while (sym(i) != close) {
        if (sym(i) == SYM_END)
            return error(i, missingClose);
        i = expressionChild(i, node);
        if (failed())
            return i;
        nodeHeight = std::max(nodeHeight, 1 + height);
        if (sym(i) == SYM_COMMA)
            ++i;
        else if (sym(i) == SYM_END)
            return error(i, missingClose);
        else if (sym(i) != close)
            return error(i, badSeparator);
    }
    return i;
}

// call -> function '(' [expression (',' expression)* [',']] ')'
int CParser::INTERPRET_FUNCTION(int i, RToken& node) {
    if (sym(i) != SYM_FUNCTION)
        return error(i, "Function name expected.");
    node.KIND = NODE_FUNCTION;
    node.IND = token(i).IND;
    node.POSITION = position(i);
    ++i;
    if (sym(i) != SYM_OPEN)
        return error(i, "Symbol ( expected.");
    int nodeHeight = 1;
    i = expressionList(i + 1, node, SYM_CLOSE, "Symbol ) expected.", "Symbol , or ) expected.", nodeHeight);
    if (failed())
        return i;
    const std::int32_t declared = FUNCTION_GETARGUMENTS(node.IND);
    if (node.ITEMNUMB() > MAX_ARGUMENTS || (declared >= 0 && declared != node.ITEMNUMB()))
        return error(i, "Wrong number of arguments to function or script.");
    height = nodeHeight;
    return i + 1;
}

}  // namespace

namespace {

bool parse(const CCode& code, const RTokenList2& tokens, RToken& root, int (CParser::*rule)(int, RToken&)) {
    G_CODE_ERROR_OCCURED = false;
    CParser parser(code, tokens);
    CODE_TOKEN_INIT(root, parser.position(0));
    (parser.*rule)(0, root);
    return !G_CODE_ERROR_OCCURED;
}

}  // namespace

bool CODE_CONVERT3_PROGRAM(const CCode& code, const RTokenList2& tokens, RToken& root) {
    return parse(code, tokens, root, &CParser::INTERPRET_PROGRAM);
}

bool CODE_CONVERT3_EXPRESSION(const CCode& code, const RTokenList2& tokens, RToken& root) {
    return parse(code, tokens, root, &CParser::INTERPRET_ROOT_EXPRESSION);
}

}  // namespace quon
