// CodeTables.h (header only: only the runner's tests include it): the script engine's
// tables put back as they were when the scope goes: built-in functions a test added, the
// game's user constants, extra built-in variables and the game's names.
#pragma once
#include <string>
#include <vector>

#include "Code/Face/Code_Constant.h"
#include "Code/Face/Code_Function.h"
#include "Code/Face/Code_Main.h"
#include "Variable/Variable_Main.h"
#include "support/Kept.h"

namespace testing_support {

class CodeTablesScope {
    Kept<decltype(quon::THE_FUNCTIONS)> functions{quon::THE_FUNCTIONS};
    Kept<decltype(quon::CONSTANTS)> constants{quon::CONSTANTS};
    Kept<decltype(quon::BUILTIN_VARIABLES)> variables{quon::BUILTIN_VARIABLES};
    Kept<quon::RGameNames> names{quon::CODE_GAME_NAMES};
};

}  // namespace testing_support
