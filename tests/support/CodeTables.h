// CodeTables.h (header only: only the runner's tests include it): the script engine's
// tables put back as they were when the scope goes: built-in functions a test added, the
// game's user constants, extra built-in variables and the compiler's name finders.
#pragma once
#include <vector>

#include "Code/Code_Constant.h"
#include "Code/Code_Function.h"
#include "Code/Code_Main.h"
#include "Variable/Variable_Main.h"

namespace testing_support {

class CodeTablesScope {
public:
    CodeTablesScope() = default;
    ~CodeTablesScope()
    {
        quon::THE_FUNCTIONS = functions;
        quon::CONST_NAMES = constantNames;
        quon::CONST_VALUES = constantValues;
        quon::BUILTIN_VARIABLES = variables;
        quon::CODE_FINDERS() = finders;
    }
    CodeTablesScope(const CodeTablesScope&) = delete;
    CodeTablesScope& operator=(const CodeTablesScope&) = delete;

private:
    const std::vector<quon::RFunction> functions = quon::THE_FUNCTIONS;
    const std::vector<std::string> constantNames = quon::CONST_NAMES;
    const std::vector<quon::RValue> constantValues = quon::CONST_VALUES;
    const std::vector<quon::RVARIABLEROUTINE> variables = quon::BUILTIN_VARIABLES;
    const quon::RCodeFinders finders = quon::CODE_FINDERS();
};

}  // namespace testing_support
