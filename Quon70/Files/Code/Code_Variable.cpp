// Code_Variable.cpp: the interned user variable names; ids never change during a run.
#include "Code/Face/Code_Variable.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "Code/Face/Code_Main.h"
#include "Variable/Variable_Main.h"

namespace quon {

namespace {

// Names in order of first lookup, and a hash index over them for fast lookups.
struct RVariableNames {
    // A name's position here is its id minus FIRST_USER_VARIABLE, so entries must never be removed
    // or reordered.
    std::vector<std::string> VARNAMES;
    std::unordered_map<std::string, std::int32_t> byName;
};

RVariableNames& names() {
    static RVariableNames table;
    return table;
}

}  // namespace

// Looking up an unknown name adds it, so this never fails and the same name keeps its id.
std::int32_t VARIABLE_FINDNAME(std::string_view name) {
    RVariableNames& t = names();
    std::string key(name);
    auto found = t.byName.find(key);
    if (found != t.byName.end())
        return FIRST_USER_VARIABLE + found->second;
    // Taken before the push: the third new name gets index 2, the id FIRST_USER_VARIABLE + 2.
    auto index = static_cast<std::int32_t>(t.VARNAMES.size());
    t.VARNAMES.push_back(key);
    t.byName.emplace(std::move(key), index);
    return FIRST_USER_VARIABLE + index;
}

std::int32_t CODE_VARIABLE_FIND(std::string_view name) {
    // Built-in names win, and 0 counts as found; only a negative result goes on to intern the
    // name.
    const std::int32_t builtin = VARIABLE_BUILTIN_FIND(name);
    return builtin >= 0 ? builtin : VARIABLE_FINDNAME(name);
}

std::string VARIABLE_GETNAME(std::int32_t id) {
    const RVariableNames& t = names();
    // Widened first, so that a very negative id cannot overflow the subtraction.
    std::int64_t i = static_cast<std::int64_t>(id) - FIRST_USER_VARIABLE;
    if (i < 0 || i >= static_cast<std::int64_t>(t.VARNAMES.size()))
        return "<unknown variable>";
    return t.VARNAMES[static_cast<std::size_t>(i)];
}

std::string CODE_VARIABLE_FIND_NAME(std::int32_t id) {
    // Negative ids take the built-in path too.
    if (id < FIRST_USER_VARIABLE) return VARIABLE_BUILTIN_FIND_NAME(id);
    return VARIABLE_GETNAME(id);
}

std::int32_t VARIABLE_NAMECOUNT() { return static_cast<std::int32_t>(names().VARNAMES.size()); }

}  // namespace quon
