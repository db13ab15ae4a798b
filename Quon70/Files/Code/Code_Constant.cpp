// Code_Constant.cpp: the constants: the built-in ones from the name table, in its order,
// then the game's own.
#include "Code/Face/Code_Constant.h"

#include <string>

#include "Code/Face/Code_Exec.h"
#include "Instance/Instance_Class.h"
#include "Names/Names_Builtin.h"
#include "Option/Option_Main.h"
#include "SDL/SDL_Logger.h"

namespace quon {

// Fills and searches the table of named constants that scripts use. CODE_CONSTANT_REGISTER has to
// come first, then CODE_CONSTANT_PREPARE compiles and runs the text of each game constant and
// appends the result. CODE_CONSTANT_FIND then looks a name up, among the resources before the
// table.
void ADDCONSTANT(std::string_view name, const RValue& value)
{
    CONSTANTS.push_back({std::string(name), value});
}

void ADDREALCONSTANT(std::string_view name, double value)
{
    RValue v;
    v.VAL = value;
    ADDCONSTANT(name, v);
}

void CODE_CONSTANT_REGISTER()
{
    // A second call adds nothing. Any constant added earlier would also keep the built-in ones
    // out, so this must run on an empty table.
    if (!CONSTANTS.empty()) return;
    for (const auto& c : common::BUILTIN_CONSTANTS) ADDREALCONSTANT(c.name, c.value);
}

bool CODE_CONSTANT_FIND(std::string_view name, RValue& value)
{
    // Resource names come before the constants.
    const std::int32_t index = CODE_GAME_NAMES.RESOURCE_FIND(name);
    // Index 0 is a real resource, so only a negative one means not found.
    if (index >= 0) {
        // Only VAL is set next, so whatever else the caller's value held is dropped first.
        value = RValue();
        value.VAL = index;
        return true;
    }
    const std::int32_t found = CONSTANTS.find(name);
    // On a miss the caller's value is left unchanged.
    if (found < 0) return false;
    value = CONSTANTS[static_cast<std::size_t>(found)].CONST_VALUE;
    return true;
}

// Takes ASCII letters, digits and underscores, with no digit in front: "a_1" passes, "1a" and an
// empty name do not.
bool CHECKCONSTNAME(std::string_view name)
{
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (name.empty() || !letter(name[0])) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

bool COMPUTECONSTVALUE(std::string_view text, RValue& value)
{
    auto code = CCode::CREATE(text, true);
    if (!code->COMPILE()) return false;
    // The code needs an instance to run in; this one stands for both instance arguments and is
    // gone on return.
    CInstance temporary(0, 0);
    return CODE_EXECUTE_SPECIAL(&temporary, &temporary, *code, value);
}

// Only the ends are trimmed: " lives " becomes "lives", but "max hp" is refused for its inner
// blank. The casts to unsigned keep bytes above 127 from comparing as negative and being trimmed
// as blanks.
bool CODE_CONSTANT_ADD(std::string_view name, std::string_view valueText)
{
    // Blanks and control characters around the name do not count.
    while (!name.empty() && static_cast<unsigned char>(name.front()) <= ' ') name.remove_prefix(1);
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ') name.remove_suffix(1);
    const std::string n(name);
    // The message goes to the log: the runner shows no windows for script problems.
    if (!CHECKCONSTNAME(n)) {
        common::LOGERROR("Constant name " + n + "  is not valid.", "Code_Constant_Add");
        return false;
    }
    RValue value;
    if (!COMPUTECONSTVALUE(valueText, value)) {
        common::LOGERROR("Value for constant " + n + "  is not valid.", "Code_Constant_Add");
        return false;
    }
    // Reached only with a valid name and a computed value, so a refused constant leaves no entry.
    ADDCONSTANT(n, value);
    return true;
}

// Stops at the first constant refused; those added before it stay in the table.
bool CODE_CONSTANT_PREPARE()
{
    for (std::int32_t i = 0; i < OPTION_CONST_NUMB; ++i) {
        // The count is kept apart from the two lists, so the index is checked against each list
        // before use.
        const std::string name = i < static_cast<std::int32_t>(OPTION_CONST_NAME.size()) ? OPTION_CONST_NAME[i] : "";
        const std::string text = i < static_cast<std::int32_t>(OPTION_CONST_VAL.size()) ? OPTION_CONST_VAL[i] : "";
        if (!CODE_CONSTANT_ADD(name, text)) return false;
    }
    return true;
}

}  // namespace quon
