// Names_Editor.h: the editor's table of built-in functions, made by the build from
// builtin_names.tbl like the runner's: its groups in the editor's order, without the
// names only the runner has (old games' actions), with the runner's argument counts.
#pragma once
#include "Names/Names_Builtin.h"

namespace common {

// Ids of the editor's built-in functions are positions in this array.
inline constexpr RBuiltinFunctionName EDITOR_FUNCTIONS[] = {VELMORA_EDITOR_FUNCTIONS};

}  // namespace common
