// Code_Prepare.h: the prepared form of a code object, built from its compiled tree the
// first time it runs and kept with it.
#pragma once
#include "Code/Face/Code_Main.h"
#include "Code/Code_Node.h"

namespace quon {

// Builds the prepared form of a compiled code object and keeps it in the object.
const XProgram& CODE_PREPARE(CCode& code);

// The prepared form of CODE, built on its first run.
inline const XProgram& CODE_PREPARED(CCode& code)
{
    if (code.I_EXEC) return *static_cast<const XProgram*>(code.I_EXEC.get());
    return CODE_PREPARE(code);
}

}  // namespace quon
