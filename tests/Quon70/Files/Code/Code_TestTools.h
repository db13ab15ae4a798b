// Code_TestTools.h: small helpers for the script front end tests: a compact text form of
// a tree, a set of game names, and a recorder of log errors.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "Code/Face/Code_Error.h"
#include "Code/Face/Code_Function.h"
#include "Code/Face/Code_Main.h"
#include "Code/Face/Code_Variable.h"
#include "Main/Main_Tables.h"
#include "Names/Names_Builtin.h"
#include "support/Kept.h"

#include <gtest/gtest.h>

namespace quon::test {

// Joins texts by appending (building with "text" + string trips a false warning).
template <typename... Parts>
std::string cat(const Parts&... parts) {
    std::string out;
    (out.append(std::string_view(parts)), ...);
    return out;
}

inline std::string symbolText(std::int32_t symbol) {
    if (symbol == common::SYM_ASSIGN)
        return "=";
    for (const common::RSymbolForm& form : common::SYMBOL_FORMS)
        if (form.symbol == symbol && !common::SYMBOL_IS_WORD(form.text))
            return std::string(form.text);
    for (const common::RSymbolForm& form : common::SYMBOL_FORMS)
        if (form.symbol == symbol)
            return std::string(form.text);
    return std::to_string(symbol);
}

inline std::string valueText(const RValue& v) {
    if (v.isString())
        return cat("'", v.STR.view(), "'");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v.VAL);
    return buf;
}

// Constants print their value, variables their name with the designator after '@'
// (kind 7) or '#' (kind 8), operators in brackets, statements by keyword.
inline std::string dump(const RToken& t) {
    auto list = [](const RToken& node, std::size_t from, const char* sep) {
        std::string out;
        for (std::size_t i = from; i < node.ITEMS.size(); ++i)
            out.append(i > from ? sep : "").append(dump(node.ITEMS[i]));
        return out;
    };
    switch (t.KIND) {
    case NODE_EMPTY_PROGRAM: return "<empty>";
    case NODE_EMPTY: return ";";
    case NODE_CONSTANT: return valueText(t.VALUE);
    case NODE_FUNCTION: {
        // Built-ins by name: their ids follow the name table and change as it grows.
        const std::string callee = t.IND >= 0 && t.IND < static_cast<std::int32_t>(std::size(common::BUILTIN_FUNCTIONS))
                                       ? std::string(common::BUILTIN_FUNCTIONS[t.IND].name)
                                       : cat("f", std::to_string(t.IND));
        return cat(callee, "(", list(t, 0, ","), ")");
    }
    case NODE_VARIABLE: {
        std::string out = cat(CODE_VARIABLE_FIND_NAME(t.IND), "@", dump(t.ITEMS[0]));
        if (t.ITEMS.size() > 1)
            out.append(cat("[", list(t, 1, ","), "]"));
        return out;
    }
    case NODE_SIMPLE_VARIABLE: return cat(CODE_VARIABLE_FIND_NAME(t.IND), "#", std::to_string(t.IND2));
    case NODE_ASSIGN: return cat(dump(t.ITEMS[0]), " ", symbolText(t.IND), " ", dump(t.ITEMS[1]));
    case NODE_BLOCK: return cat("{", list(t, 0, "; "), "}");
    case NODE_UNARY: return cat("(", symbolText(t.IND), dump(t.ITEMS[0]), ")");
    case NODE_BINARY: return cat("(", dump(t.ITEMS[0]), " ", symbolText(t.IND), " ", dump(t.ITEMS[1]), ")");
    default: {
        std::string name = symbolText(t.KIND);
        return t.ITEMS.empty() ? name : cat(name, "(", list(t, 0, ", "), ")");
    }
    }
}

// Test names: a script "scr", an extension function "ext" with two arguments, and the
// resource name "obj_ball" as object 3, over the built-in tables and the game's other names.
inline void useTestNames() {
    CODE_REGISTER_ALL();
    RGameNames names = CODE_GAME_NAMES;
    names.SCRIPT_FIND = [](std::string_view n) { return n == "scr" ? 0 : -1; };
    names.EXTENSION_FUNCTION_GETID = [](std::string_view n) { return n == "ext" ? 0 : -1; };
    names.EXTENSION_FUNCTION_GETARGUMENTS = [](std::int32_t id) { return id == 0 ? 2 : -100; };
    names.RESOURCE_FIND = [](std::string_view n) { return n == "obj_ball" ? 3 : -1; };
    CODE_GAME_NAMES = names;
}

// Compiles text and gives the dump of its tree, or the error text on failure.
inline std::string compiled(std::string_view text, bool expression = false) {
    CCode code(text, expression);
    CODE_ERROR_STRING.clear();
    if (!code.COMPILE())
        return "ERROR " + CODE_ERROR_STRING;
    return dump(code.I_TOKEN);
}

}  // namespace quon::test

namespace quon::test {

// "line:column message" of a failed compile, or the tree of a good one.
inline std::string compileError(std::string_view text, bool expression = false, bool withTree = true) {
    CCode code(text, expression);
    CODE_ERROR_STRING.clear();
    if (code.COMPILE())
        return withTree ? "OK " + dump(code.I_TOKEN) : "OK";
    const std::string& e = CODE_ERROR_STRING;
    if (expression) {
        std::size_t p = e.rfind("\r position ");
        if (p == std::string::npos)
            return "NO TEXT";
        std::size_t colon = e.find(": ", p);
        return "expr:" + e.substr(p + 11, colon - p - 11) + " " + e.substr(colon + 2);
    }
    const std::string head = "Error in code at line ";
    if (e.compare(0, head.size(), head) != 0)
        return "NO TEXT";
    std::string line = e.substr(head.size(), e.find(':') - head.size());
    std::size_t at = e.rfind("\r\rat position ");
    std::size_t colon = e.find(": ", at);
    return line + ":" + e.substr(at + 14, colon - at - 14) + " " + e.substr(colon + 2);
}

class CodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        useTestNames();
        G_CODE_ERROR_OCCURED = false;
    }
    void TearDown() override {
        G_CODE_ERROR_OCCURED = false;
    }

private:
    testing_support::Kept<RGameNames> names{CODE_GAME_NAMES};
};

}  // namespace quon::test
