// Code_Exec.h: runs compiled code for a self and an other instance. Code_Prepare turns
// the tree once into nodes with resolved handlers (variable places, function pointers,
// local slots), which are then walked directly for every run.
#pragma once
#include <cstdint>

#include "Code/Code_Main.h"
#include "Code/Code_Stack.h"

namespace quon {

class CInstance;

// Runs a code object; true unless the run ended with an error.
bool EXECUTEIT(CInstance* self, CInstance* other, CCode& code, RValue& result);
// EXECUTEIT, told whether the caller has already checked the stack for this run.
bool EXECUTEIT_CHECKED(CInstance* self, CInstance* other, CCode& code, RValue& result, bool stackChecked);
// EXECUTEIT; a failed run's error is shown with the action context and the flag cleared.
bool CODE_EXECUTE(CInstance* self, CInstance* other, CCode& code, RValue& result);
// EXECUTEIT; a failed run makes the result the string "ERROR" and leaves the error for
// the caller to show.
bool CODE_EXECUTE_SPECIAL(CInstance* self, CInstance* other, CCode& code, RValue& result);

inline constexpr const char* RECURSION_TOO_DEEP = "Script recursion too deep.";

// How deep the tree of a compiled code object is (prepared on first use).
std::int32_t CODE_EXEC_DEPTH(CCode& code);

}  // namespace quon
