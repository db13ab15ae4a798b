// Event_Action.h: performing one action (a function call or code, as a plain action or
// a question), and the action libraries' start code.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Event/Action_Class.h"

namespace quon {

class CInstance;

// One start code text per action library, in library order.
inline std::vector<std::string> LIBCODE;
inline std::int32_t LIBNUMB = 0;

void PERFORM_ACTION_NORMAL(CInstance* self, CInstance* other, CAction& action);
bool PERFORM_ACTION_QUESTION(CInstance* self, CInstance* other, CAction& action);
// The code kind: arguments in the script argument slots for the run, put back afterwards.
void PERFORM_ACTION_NORMAL_CODE(CInstance* self, CInstance* other, CAction& action);
// The code's result as an answer (at least 0.5); false when the action has no code.
bool PERFORM_ACTION_QUESTION_CODE(CInstance* self, CInstance* other, CAction& action);

bool LIBRARY_LOAD_INITCODE(common::CStream& in);
// Compiles and runs each start code for a temporary instance; a code that does not
// compile is skipped. Always true.
bool LIBRARY_EXECUTE_INITCODE();

}  // namespace quon
