// Code_Variable.h: the names of the built-in global and instance (local) variables the
// script checker and the information lists know.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vorge {

bool VARIABLE_GLOBAL_EXISTS(std::string_view name);
bool VARIABLE_LOCAL_EXISTS(std::string_view name);
// GLOB_NUMB and LOC_NUMB.
std::int32_t VARIABLE_GLOBAL_NUMBER();
std::int32_t VARIABLE_LOCAL_NUMBER();
// Name i of each table; "non-existing variable" out of range.
std::string VARIABLE_GLOBAL_NAME(std::int32_t i);
std::string VARIABLE_LOCAL_NAME(std::int32_t i);

}  // namespace vorge
