// Extension_Main.h: the game's extension packages, read first of all sections; their
// constants, their functions bound to numbers, and the calls of those functions.
#pragma once
#include <cstdint>
#include <string>

#include "Code/Face/Code_Main.h"
#include "Extension/Extension_Class.h"

namespace quon {

class CInstance;

void EXTENSION_INIT();
bool EXTENSION_LOAD(common::CStream& stream);
std::int32_t EXTENSION_NUMBER();
CExtensionPackage* EXTENSION_DATA(std::int32_t index);

// Adds the packages' constants, defines their library functions and compiles their
// script functions; false when a script function does not compile.
bool EXTENSION_PREPARE();
// Run the files' initialisation or finalisation functions; false when one is missing or
// fails, or in secure mode.
bool EXTENSION_INITIALIZE();
bool EXTENSION_FINALIZE();
std::int32_t EXTENSION_FUNCTION_GETID(const std::string& name);
std::int32_t EXTENSION_FUNCTION_GETARGUMENTS(std::int32_t id);
std::string EXTENSION_FUNCTION_GETNAME(std::int32_t id);
// Calls function FUNCID with ARGC (at most 16) arguments; false with the error in
// CODE_ERROR_STRING when it cannot.
bool EXTENSION_FUNCTION_PERFORM(std::int32_t FUNCID, CInstance* SELFINST, CInstance* OTHERINST, std::int32_t ARGC,
                                const RValue* ARG, RValue& RES);

}  // namespace quon
