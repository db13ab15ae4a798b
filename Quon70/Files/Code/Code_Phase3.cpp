// Code_Phase3.cpp: the parser, recursive descent over the resolved tokens. Semicolons,
// "then" and "do" are optional, and '=' is assignment or comparison by place. Nesting
// and left-deep chains are limited so that no tree is deeper than MAX_TREE_DEPTH.
#include "Code/Code_Phase3.h"

#include <algorithm>

#include "Code/Code_Error.h"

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

RToken constantNode(RValue value, std::int32_t position) {
    RToken node;
    node.KIND = NODE_CONSTANT;
    node.VALUE = std::move(value);
    node.POSITION = position;
    return node;
}

class CParser {
public:
    CParser(const CCode& code, const RTokenList2& tokens) : code(code), tokens(tokens.ITEMS) {}

    bool failed() const { return G_CODE_ERROR_OCCURED; }
    std::int32_t position(int i) const { return token(i).POSITION; }

    // program -> end | block end | statement*
    int INTERPRET_PROGRAM(int i, RToken& root);
    // expression -> level-1 expression (the rest of the text is ignored)
    int INTERPRET_ROOT_EXPRESSION(int i, RToken& root);

private:
    // Counts one level of the tree being built; past the limit the compile fails.
    class CNest {
    public:
        CNest(CParser& parser, int i) : parser(parser) {
            if (++parser.depth > MAX_TREE_DEPTH)
                parser.error(i, "Expression too complex.");
        }
        ~CNest() { --parser.depth; }
        CNest(const CNest&) = delete;
        CNest& operator=(const CNest&) = delete;

    private:
        CParser& parser;
    };

    const RToken2& token(int i) const {
        // The list always ends with the end token; never read past it.
        return tokens[std::min<std::size_t>(static_cast<std::size_t>(i), tokens.size() - 1)];
    }
    std::int32_t sym(int i) const { return tokens.empty() ? SYM_END : token(i).SYMBOL; }
    int error(int i, std::string_view message) {
        CODE_REPORT_ERROR(code, tokens.empty() ? 0 : position(i), message);
        return i;
    }
    // A left-deep fold pushes a subtree one level down; it must stay within the limit.
    bool tooDeep(int i, int subtreeHeight) {
        if (depth + subtreeHeight <= MAX_TREE_DEPTH)
            return false;
        error(i, "Expression too complex.");
        return true;
    }
    void add(RToken& node, RToken&& child) { node.ITEMS.push_back(std::move(child)); }

    int INTERPRET_BLOCK(int i, RToken& node);
    int INTERPRET_STATEMENT(int i, RToken& node);
    int INTERPRET_ASSIGNMENT(int i, RToken& node);
    int INTERPRET_DECLARATION(int i, RToken& node);
    int INTERPRET_IF(int i, RToken& node);
    int INTERPRET_WHILE(int i, RToken& node);
    int INTERPRET_DO(int i, RToken& node);
    int INTERPRET_FOR(int i, RToken& node);
    int INTERPRET_REPEAT(int i, RToken& node);
    int INTERPRET_WITH(int i, RToken& node);
    int INTERPRET_RETURN(int i, RToken& node);
    int INTERPRET_SWITCH(int i, RToken& node);
    int INTERPRET_CASE(int i, RToken& node);
    int INTERPRET_DEFAULT(int i, RToken& node);
    int INTERPRET_EXPRESSION(int i, RToken& node, int level);
    int INTERPRET_VARIABLE2(int i, RToken& node);
    int INTERPRET_TERM(int i, RToken& node);
    int INTERPRET_VARIABLE(int i, RToken& node);
    int INTERPRET_FUNCTION(int i, RToken& node);
    int statementChild(int i, RToken& node);
    int expressionChild(int i, RToken& node);

    const CCode& code;
    const std::vector<RToken2>& tokens;
    int depth = 0;    // tree levels above the node being built
    int height = 0;   // height of the expression subtree parsed last
};

int CParser::INTERPRET_PROGRAM(int i, RToken& root) {
    CNest nest(*this, i);
    if (failed())
        return i;
    if (sym(i) == SYM_END) {
        root.KIND = NODE_EMPTY_PROGRAM;
        return i;
    }
    if (sym(i) == SYM_BEGIN) {
        i = INTERPRET_BLOCK(i, root);
        if (!failed() && sym(i) != SYM_END)
            error(i, "Program ends before end of the code.");
        return i;
    }
    root.KIND = NODE_BLOCK;
    while (sym(i) != SYM_END && !failed())
        i = statementChild(i, root);
    return i;
}

int CParser::INTERPRET_ROOT_EXPRESSION(int i, RToken& root) {
    if (sym(i) == SYM_END) {
        root = constantNode(RValue::real(0), position(i));
        return i;
    }
    CNest nest(*this, i);
    if (failed())
        return i;
    return INTERPRET_EXPRESSION(i, root, 1);
}

int CParser::statementChild(int i, RToken& node) {
    RToken child;
    i = INTERPRET_STATEMENT(i, child);
    add(node, std::move(child));
    return i;
}

int CParser::expressionChild(int i, RToken& node) {
    RToken child;
    i = INTERPRET_EXPRESSION(i, child, 1);
    add(node, std::move(child));
    return i;
}

// block -> '{' statement* '}'
int CParser::INTERPRET_BLOCK(int i, RToken& node) {
    node.KIND = NODE_BLOCK;
    node.POSITION = position(i + 1);
    ++i;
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
    CNest nest(*this, i);
    if (failed())
        return i;
    const std::int32_t s = sym(i);
    switch (s) {
    case SYM_END: return error(i, "Unexpected end of code reached.");
    case SYM_FUNCTION: i = INTERPRET_FUNCTION(i, node); break;
    case SYM_BEGIN: i = INTERPRET_BLOCK(i, node); break;
    case SYM_IF: i = INTERPRET_IF(i, node); break;
    case SYM_WHILE: i = INTERPRET_WHILE(i, node); break;
    case SYM_DO: i = INTERPRET_DO(i, node); break;
    case SYM_FOR: i = INTERPRET_FOR(i, node); break;
    case SYM_REPEAT: i = INTERPRET_REPEAT(i, node); break;
    case SYM_EXIT:
    case SYM_BREAK:
    case SYM_CONTINUE:
        node.KIND = s;
        node.POSITION = position(i + 1);
        ++i;
        break;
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
        return i;
    while (sym(i) == SYM_SEMICOLON)
        ++i;
    return i;
}

// assignment -> operand ('=' | ':=' | '+=' | '-=' | '*=' | '/=' | '|=' | '&=' | '^=') expression
int CParser::INTERPRET_ASSIGNMENT(int i, RToken& node) {
    node.KIND = NODE_ASSIGN;
    node.POSITION = position(i);
    RToken target;
    i = INTERPRET_VARIABLE2(i, target);
    if (failed())
        return i;
    if (target.KIND != NODE_VARIABLE)
        return error(i, "Variable name expected.");
    add(node, std::move(target));
    if (!isAssignOperator(sym(i)))
        return error(i, "Assignment operator expected.");
    node.IND = sym(i);
    return expressionChild(i + 1, node);
}

// declaration -> ('var' | 'globalvar') (variable [','])*
int CParser::INTERPRET_DECLARATION(int i, RToken& node) {
    node.KIND = sym(i);
    ++i;
    node.POSITION = position(i);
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

// if -> 'if' expression ['then'] statement ['else' statement]
int CParser::INTERPRET_IF(int i, RToken& node) {
    node.KIND = NODE_IF;
    node.POSITION = position(i + 1);
    i = expressionChild(i + 1, node);
    if (failed())
        return i;
    if (sym(i) == SYM_THEN)
        ++i;
    i = statementChild(i, node);
    if (failed() || sym(i) != SYM_ELSE)
        return i;
    return statementChild(i + 1, node);
}

// while -> 'while' expression ['do'] statement
int CParser::INTERPRET_WHILE(int i, RToken& node) {
    node.KIND = NODE_WHILE;
    node.POSITION = position(i + 1);
    i = expressionChild(i + 1, node);
    if (failed())
        return i;
    if (sym(i) == SYM_DO)
        ++i;
    return statementChild(i, node);
}

// do -> 'do' statement 'until' expression
int CParser::INTERPRET_DO(int i, RToken& node) {
    node.KIND = NODE_DO;
    node.POSITION = position(i + 1);
    i = statementChild(i + 1, node);
    if (failed())
        return i;
    if (sym(i) != SYM_UNTIL)
        return error(i, "Keyword until expected.");
    return expressionChild(i + 1, node);
}

// for -> 'for' '(' statement [';'] expression [';'] statement ')' statement
int CParser::INTERPRET_FOR(int i, RToken& node) {
    node.KIND = NODE_FOR;
    node.POSITION = position(i + 1);
    ++i;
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
int CParser::INTERPRET_REPEAT(int i, RToken& node) {
    node.KIND = NODE_REPEAT;
    node.POSITION = position(i + 1);
    i = expressionChild(i + 1, node);
    if (failed())
        return i;
    return statementChild(i, node);
}

// with -> 'with' expression ['do'] statement
int CParser::INTERPRET_WITH(int i, RToken& node) {
    node.KIND = NODE_WITH;
    node.POSITION = position(i + 1);
    i = expressionChild(i + 1, node);
    if (failed())
        return i;
    if (sym(i) == SYM_DO)
        ++i;
    return statementChild(i, node);
}

// return -> 'return' expression
int CParser::INTERPRET_RETURN(int i, RToken& node) {
    node.KIND = NODE_RETURN;
    node.POSITION = position(i + 1);
    return expressionChild(i + 1, node);
}

// switch -> 'switch' expression '{' statement* '}'
int CParser::INTERPRET_SWITCH(int i, RToken& node) {
    node.KIND = NODE_SWITCH;
    node.POSITION = position(i + 1);
    i = expressionChild(i + 1, node);
    if (failed())
        return i;
    if (sym(i) != SYM_BEGIN)
        return error(i, "Symbol { expected.");
    ++i;
    while (sym(i) != SYM_END_BLOCK && !failed()) {
        if (sym(i) == SYM_END)
            return error(i, "Symbol } expected.");
        i = statementChild(i, node);
    }
    return failed() ? i : i + 1;
}

// case -> 'case' expression ':'
int CParser::INTERPRET_CASE(int i, RToken& node) {
    node.KIND = NODE_CASE;
    node.POSITION = position(i + 1);
    i = expressionChild(i + 1, node);
    if (failed())
        return i;
    if (sym(i) != SYM_COLON)
        return error(i, "Symbol : expected.");
    return i + 1;
}

// default -> 'default' ':'
int CParser::INTERPRET_DEFAULT(int i, RToken& node) {
    node.KIND = NODE_DEFAULT;
    node.POSITION = position(i + 1);
    ++i;
    if (sym(i) != SYM_COLON)
        return error(i, "Symbol : expected.");
    return i + 1;
}

// expression(level) -> operand (operator-of-this-level-or-tighter operand)*, left to right;
// levels 1..6 bind ever tighter, and an operand of level 7 is a dotted term.
int CParser::INTERPRET_EXPRESSION(int i, RToken& node, int level) {
    i = INTERPRET_VARIABLE2(i, node);
    int nodeHeight = height;
    while (!failed()) {
        const std::int32_t op = sym(i);
        const int opLevel = binaryLevel(op);
        if (opLevel < level || opLevel == 0)
            break;
        const int opIndex = i;
        RToken right;
        {
            CNest nest(*this, i);
            if (failed())
                return i;
            i = INTERPRET_EXPRESSION(i + 1, right, opLevel + 1);
        }
        if (failed())
            return i;
        nodeHeight = 1 + std::max(nodeHeight, height);
        if (tooDeep(opIndex, nodeHeight))
            return i;
        RToken binary;
        binary.KIND = NODE_BINARY;
        binary.IND = op;
        binary.POSITION = node.POSITION;
        binary.ITEMS.reserve(2);
        binary.ITEMS.push_back(std::move(node));
        binary.ITEMS.push_back(std::move(right));
        node = std::move(binary);
    }
    height = nodeHeight;
    return i;
}

// operand -> term ('.' variable)*; the part before each dot becomes the variable's object
int CParser::INTERPRET_VARIABLE2(int i, RToken& node) {
    i = INTERPRET_TERM(i, node);
    int nodeHeight = height;
    while (!failed() && sym(i) == SYM_DOT) {
        const int dotIndex = i;
        RToken variable;
        i = INTERPRET_VARIABLE(i + 1, variable);
        if (failed())
            return i;
        nodeHeight = 1 + std::max(nodeHeight, height);
        if (tooDeep(dotIndex, nodeHeight))
            return i;
        variable.ITEMS[0] = std::move(node);
        node = std::move(variable);
    }
    height = nodeHeight;
    return i;
}

// term -> constant | call | variable | '(' expression ')' | ('!' | '+' | '-' | '~') operand
int CParser::INTERPRET_TERM(int i, RToken& node) {
    CNest nest(*this, i);
    if (failed())
        return i;
    const std::int32_t s = sym(i);
    switch (s) {
    case SYM_CONSTANT:
        node = constantNode(token(i).VAL, position(i));
        height = 1;
        return i + 1;
    case SYM_FUNCTION: return INTERPRET_FUNCTION(i, node);
    case SYM_VARIABLE: return INTERPRET_VARIABLE(i, node);
    case SYM_OPEN:
        i = INTERPRET_EXPRESSION(i + 1, node, 1);
        if (failed())
            return i;
        if (sym(i) != SYM_CLOSE)
            return error(i, "Symbol ) expected.");
        return i + 1;
    case SYM_NOT:
    case SYM_PLUS:
    case SYM_MINUS:
    case SYM_BIT_NOT: {
        node.KIND = NODE_UNARY;
        node.IND = s;
        node.POSITION = position(i);
        RToken operand;
        i = INTERPRET_VARIABLE2(i + 1, operand);
        add(node, std::move(operand));
        ++height;
        return i;
    }
    default: return error(i, "Unexpected symbol in expression.");
    }
}

// variable -> name ['[' [expression (',' expression)*] ']']
int CParser::INTERPRET_VARIABLE(int i, RToken& node) {
    if (sym(i) != SYM_VARIABLE)
        return error(i, "Variable name expected.");
    node.KIND = NODE_VARIABLE;
    node.IND = token(i).IND;
    node.POSITION = position(i);
    add(node, constantNode(RValue::real(DESIGNATOR_UNPREFIXED), position(i)));
    ++i;
    int nodeHeight = 2;
    if (sym(i) == SYM_OPEN_SQUARE) {
        ++i;
        while (sym(i) != SYM_CLOSE_SQUARE) {
            if (sym(i) == SYM_END)
                return error(i, "Symbol ] expected.");
            i = expressionChild(i, node);
            if (failed())
                return i;
            nodeHeight = std::max(nodeHeight, 1 + height);
            if (sym(i) == SYM_COMMA)
                ++i;
            else if (sym(i) == SYM_END)
                return error(i, "Symbol ] expected.");
            else if (sym(i) != SYM_CLOSE_SQUARE)
                return error(i, "Symbol , or ] expected.");
        }
        ++i;
        if (node.ITEMNUMB() > 3)
            return error(i, "Only 1- and 2-dimensional arrays are supported.");
    }
    height = nodeHeight;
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
    ++i;
    int nodeHeight = 1;
    while (sym(i) != SYM_CLOSE) {
        if (sym(i) == SYM_END)
            return error(i, "Symbol ) expected.");
        i = expressionChild(i, node);
        if (failed())
            return i;
        nodeHeight = std::max(nodeHeight, 1 + height);
        if (sym(i) == SYM_COMMA)
            ++i;
        else if (sym(i) == SYM_END)
            return error(i, "Symbol ) expected.");
        else if (sym(i) != SYM_CLOSE)
            return error(i, "Symbol , or ) expected.");
    }
    const std::int32_t declared = FUNCTION_GETARGUMENTS(node.IND);
    if (node.ITEMNUMB() > MAX_ARGUMENTS || (declared >= 0 && declared != node.ITEMNUMB()))
        return error(i, "Wrong number of arguments to function or script.");
    height = nodeHeight;
    return i + 1;
}

}  // namespace

bool CODE_CONVERT3_PROGRAM(const CCode& code, const RTokenList2& tokens, RToken& root) {
    G_CODE_ERROR_OCCURED = false;
    CParser parser(code, tokens);
    CODE_TOKEN_INIT(root, tokens.ITEMS.empty() ? 0 : parser.position(0));
    parser.INTERPRET_PROGRAM(0, root);
    return !G_CODE_ERROR_OCCURED;
}

bool CODE_CONVERT3_EXPRESSION(const CCode& code, const RTokenList2& tokens, RToken& root) {
    G_CODE_ERROR_OCCURED = false;
    CParser parser(code, tokens);
    CODE_TOKEN_INIT(root, tokens.ITEMS.empty() ? 0 : parser.position(0));
    parser.INTERPRET_ROOT_EXPRESSION(0, root);
    return !G_CODE_ERROR_OCCURED;
}

}  // namespace quon
