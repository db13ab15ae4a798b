// Script_Main.h: the registry of the game's scripts and the script call.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Code/Face/Code_Exec.h"
#include "Code/Face/Code_Main.h"
#include "Resource/Resource_Registry.h"
#include "Script/Script_Class.h"
#include "Script/Script_Record.h"

namespace quon {

class CInstance;

// Namespace scope rather than a function's static: each script call finds its script
// here, and reading it then costs no guard.
inline TRegistry<CScript> scriptRegistry{common::SCRIPT_SECTION_VERSION, ""};
inline TRegistry<CScript>& SCRIPTS() { return scriptRegistry; }

void SCRIPT_INIT();
bool SCRIPT_LOAD(common::CStream& in);
// Compiles every script in slot order; stops at the first that fails.
bool SCRIPT_PREPARE();
inline bool SCRIPT_EXISTS(std::int32_t index) { return SCRIPTS().EXISTS(index); }
inline std::string SCRIPT_NAME(std::int32_t index) { return SCRIPTS().NAME(index); }
inline std::int32_t SCRIPT_FIND(std::string_view name) { return SCRIPTS().FIND(name); }
inline CScript* SCRIPT_DATA(std::int32_t index) { return SCRIPTS().DATA(index); }
inline std::int32_t SCRIPT_NUMBER() { return SCRIPTS().NUMBER(); }
// Runs a script with COUNT arguments (at most 16) in the argument slots, the caller's
// slots put back afterwards; false when it does not exist or its run failed. The
// arguments are moved from.
bool SCRIPT_PERFORM(std::int32_t index, CInstance* self, CInstance* other, std::int32_t count, RValue* args,
                    RValue& result);
}  // namespace quon
