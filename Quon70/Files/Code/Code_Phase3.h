// Code_Phase3.h: the parser. Resolved tokens become the tree of a program or of one
// expression, by recursive descent with a depth limit.
#pragma once
#include "Code/Face/Code_Main.h"

namespace quon {

bool CODE_CONVERT3_PROGRAM(const CCode& code, const RTokenList2& tokens, RToken& root);
bool CODE_CONVERT3_EXPRESSION(const CCode& code, const RTokenList2& tokens, RToken& root);

}  // namespace quon
