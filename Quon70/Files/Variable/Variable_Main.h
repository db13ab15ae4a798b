// Variable_Main.h: the one door to variables other than a run's own locals: the table of
// built-in variables, the global store with its declarations, and access to the
// variables of one instance, of an object's instances, of all instances or of an id.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Code/Face/Code_Main.h"
#include "Support/Support_NameTable.h"
#include "Variable/Variable_List.h"

namespace common {
class CStream;
}

namespace quon {

class CInstance;

using TGETVARROUTINE = bool (*)(CInstance* instance, std::int32_t index, RValue& value);
using TSETVARROUTINE = bool (*)(CInstance* instance, std::int32_t index, const RValue& value);

struct RVARIABLEROUTINE {
    std::string F_NAME;
    TGETVARROUTINE F_GETROUTINE = nullptr;
    TSETVARROUTINE F_SETROUTINE = nullptr;
    bool F_CANSET = false;
};

inline constexpr std::int32_t MAXVARIABLES = 500;
// Ids below this are built-in variables; user variables start at 100000.
inline constexpr std::int32_t BUILTIN_LIMIT = 10000;
inline constexpr std::int32_t USER_VARIABLE_BASE = 100000;

// The first of a name is the one found.
inline TNameTable<RVARIABLEROUTINE, &RVARIABLEROUTINE::F_NAME, ENameWins::FIRST> BUILTIN_VARIABLES;
inline CVariableList VARIABLE_GLOBAL;
inline std::vector<char> GLOBDECL = std::vector<char>(10000, 0);

inline std::int32_t BUILTIN_NUMB() { return static_cast<std::int32_t>(BUILTIN_VARIABLES.size()); }
void VARIABLE_BUILTIN_ADD(std::string_view name, TGETVARROUTINE getter, TSETVARROUTINE setter, bool canSet);
std::int32_t VARIABLE_BUILTIN_FIND(std::string_view name);
std::string VARIABLE_BUILTIN_FIND_NAME(std::int32_t id);
// Registers the 49 instance variables, then the 102 global ones (once; ids are positions).
void VARIABLE_BUILTIN_REGISTER();

void VARIABLE_GLOBAL_INIT();
void VARIABLE_GLOBAL_DECLARE(std::int32_t id);
inline bool VARIABLE_GLOBAL_DECLARED(std::int32_t id)
{
    const std::int64_t k = static_cast<std::int64_t>(id) - USER_VARIABLE_BASE;
    return k >= 0 && k < static_cast<std::int64_t>(GLOBDECL.size()) && GLOBDECL[k];
}
inline void VARIABLE_GLOBAL_SETVAR(std::int32_t id, std::int32_t index, const RValue& value)
{
    VARIABLE_GLOBAL.SETVAR(id, index, value);
}
inline bool VARIABLE_GLOBAL_GETVAR(std::int32_t id, std::int32_t index, RValue& value)
{
    return VARIABLE_GLOBAL.GETVAR(id, index, value);
}
void VARIABLE_GLOBAL_SAVETOSTREAM(common::CStream& out);
// False on a record cut short or damaged; another version changes nothing and is true.
bool VARIABLE_GLOBAL_LOADFROMSTREAM(common::CStream& in);

bool VARIABLE_GETVALUE_DIRECT(CInstance* instance, std::int32_t id, std::int32_t index, RValue& value);
bool VARIABLE_SETVALUE_DIRECT(CInstance* instance, std::int32_t id, std::int32_t index, const RValue& value);
bool VARIABLE_GETVALUE(std::int32_t designator, std::int32_t id, std::int32_t index, RValue& value);
bool VARIABLE_SETVALUE(std::int32_t designator, std::int32_t id, std::int32_t index, const RValue& value);
// The unmarked active instance with this id, or null.
CInstance* VARIABLE_FIND_INSTANCE(std::int32_t id);

}  // namespace quon
