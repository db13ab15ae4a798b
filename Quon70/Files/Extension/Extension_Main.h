// Extension_Main.h: the game's extension packages, read first of all sections.
#pragma once
#include <cstdint>
#include <string>

#include "Extension/Extension_Class.h"

namespace quon {

void EXTENSION_INIT();
bool EXTENSION_LOAD(common::CStream& stream);
std::int32_t EXTENSION_NUMBER();
CExtensionPackage* EXTENSION_DATA(std::int32_t index);

// Binding the functions to numbers and compiling script functions come with the external
// calls; until then preparation succeeds without binding and no function is found.
bool EXTENSION_PREPARE();
bool EXTENSION_INITIALIZE();
bool EXTENSION_FINALIZE();
std::int32_t EXTENSION_FUNCTION_GETID(const std::string& name);
std::int32_t EXTENSION_FUNCTION_GETARGUMENTS(std::int32_t id);
std::string EXTENSION_FUNCTION_GETNAME(std::int32_t id);

}  // namespace quon
