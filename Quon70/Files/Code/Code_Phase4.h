// Code_Phase4.h: the tree optimiser. Binds declared locals, pre-resolves variables with a
// constant prefix and folds operators on constants, in place.
#pragma once
#include "Code/Face/Code_Main.h"

namespace quon {

bool CODE_OPTIMIZE(const CCode& code, RToken& root);

}  // namespace quon
