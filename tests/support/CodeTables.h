// CodeTables.h (header only: only the runner's tests include it): the script engine's
// tables put back as they were when the scope goes: built-in functions a test added, the
// game's user constants, extra built-in variables and the compiler's name finders.
#pragma once
#include <string>
#include <vector>

#include "Code/Code_Constant.h"
#include "Code/Code_Function.h"
#include "Code/Code_Main.h"
#include "Variable/Variable_Main.h"
#include "support/Kept.h"

namespace testing_support {

class CodeTablesScope {
    Kept<std::vector<quon::RFunction>> functions{quon::THE_FUNCTIONS};
    Kept<std::vector<std::string>> constantNames{quon::CONST_NAMES};
    Kept<std::vector<quon::RValue>> constantValues{quon::CONST_VALUES};
    Kept<std::vector<quon::RVARIABLEROUTINE>> variables{quon::BUILTIN_VARIABLES};
    Kept<quon::RCodeFinders> finders{quon::CODE_FINDERS()};
};

}  // namespace testing_support
