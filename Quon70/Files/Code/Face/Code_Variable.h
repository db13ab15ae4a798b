// Code_Variable.h: the table that gives every user variable name its id, for ever: the
// compiler resolves names through it and error texts and name-taking functions use it
// backwards.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace quon {

// The built-in variable's index when one has the name, else the user variable id.
// Never fails: an unseen name gets a new id.
std::int32_t CODE_VARIABLE_FIND(std::string_view name);
// 100000 plus the position of the name in the user name table, appending it when new.
std::int32_t VARIABLE_FINDNAME(std::string_view name);
// The name of any variable id.
std::string CODE_VARIABLE_FIND_NAME(std::int32_t id);
// The user name of an id, or "<unknown variable>".
std::string VARIABLE_GETNAME(std::int32_t id);
// How many user names the table holds.
std::int32_t VARIABLE_NAMECOUNT();

}  // namespace quon
