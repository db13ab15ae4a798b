// Action_Class.h: CAction, one action of an event: what it calls or runs, its arguments,
// who it applies to and its relative and not options; read from the game file and
// compiled once before play.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Action/Action_Record.h"
#include "Code/Face/Code_Function.h"
#include "Code/Face/Code_Main.h"
#include "Support/Support_Stream.h"

namespace quon {

// Action kinds; after compilation only the first six remain.
inline constexpr std::int32_t ACTION_NORMAL = 0;
inline constexpr std::int32_t ACTION_BEGIN = 1;
inline constexpr std::int32_t ACTION_END = 2;
inline constexpr std::int32_t ACTION_ELSE = 3;
inline constexpr std::int32_t ACTION_EXIT = 4;
inline constexpr std::int32_t ACTION_REPEAT = 5;
inline constexpr std::int32_t ACTION_VARIABLE = 6;
inline constexpr std::int32_t ACTION_CODE = 7;

// Execution kinds.
inline constexpr std::int32_t EXECUTE_NOTHING = 0;
inline constexpr std::int32_t EXECUTE_FUNCTION = 1;
inline constexpr std::int32_t EXECUTE_CODE = 2;

// Argument kinds as stored, and the two that remain after compilation.
inline constexpr std::int32_t ARG_CONSTANT = -1;
inline constexpr std::int32_t ARG_EXPRESSION = 0;
inline constexpr std::int32_t ARG_STRING = 1;
inline constexpr std::int32_t ARG_BOTH = 2;          // text, or an expression when quoted
inline constexpr std::int32_t ARG_STRING_OTHER = 15;

// The record holds 8 argument slots; a call passes at most 7 of them.
inline constexpr std::int32_t ACTION_MAX_ARGUMENTS = common::ACTION_RECORD_ARGUMENTS;
inline constexpr std::int32_t ACTION_CALL_ARGUMENTS = 7;

class CAction {
public:
    explicit CAction(std::int32_t kind = ACTION_NORMAL) : ACT_KIND(kind) { CLEAR(); }
    // A code action running TEXT.
    static std::unique_ptr<CAction> CREATECODE(std::string_view text);

    // Empties the argument texts, forgets the argument codes, no function.
    void CLEAR();
    // Reads the record; false where the record's reader refuses it.
    bool LOADFROMSTREAM(common::CStream& in);
    // Takes the record's fields and looks its function up; one that is not found is
    // logged and the action calls nothing.
    void fromRecord(common::RActionRecord&& record);
    // Turns variable and code actions into code, compiles the code and the arguments;
    // false (logged) when something does not compile.
    bool COMPILE();

    // The number of arguments a call passes.
    std::int32_t callArguments() const
    {
        return ACT_ARGUMENTCOUNT < ACTION_CALL_ARGUMENTS ? ACT_ARGUMENTCOUNT : ACTION_CALL_ARGUMENTS;
    }

    std::int32_t ACT_LIBID = 0;
    std::int32_t ACT_ID = 0;
    std::int32_t ACT_KIND = ACTION_NORMAL;
    bool ACT_USERELATIVE = false;
    bool ACT_ISQUESTION = false;
    bool ACT_USEAPPLYTO = false;
    std::int32_t ACT_EXETYPE = EXECUTE_NOTHING;
    std::int32_t ACT_FUNCTIONID = -1;
    std::string ACT_CODESTRING;
    std::unique_ptr<CCode> ACT_CODECODE;
    std::int32_t ACT_ARGUMENTCOUNT = 0;
    std::array<std::int32_t, ACTION_MAX_ARGUMENTS> ACT_ARGTYPE{};
    std::int32_t ACT_WHO = -1;
    bool ACT_RELATIVE = false;
    std::array<std::string, ACTION_MAX_ARGUMENTS> ACT_ARGSTRING;
    std::array<RValue, ACTION_MAX_ARGUMENTS> ACT_ARGVALUE;
    std::array<std::unique_ptr<CCode>, ACTION_MAX_ARGUMENTS> ACT_ARGCODE;
    bool ACT_ISNOT = false;

    // What COMPILE prepares for the calls: the handler of the built-in the action calls
    // (null for a script, an extension or a function not found), and whether every
    // argument is a constant, so that a call only copies the values.
    TROUTINE builtin = nullptr;
    bool constantArguments = false;
    // The built-in's 16 slots, at real 0 between calls; a call made while another call of
    // the same action runs (its event performed from inside it) takes a frame instead.
    std::array<RValue, MAX_ARGUMENTS> callValues;
    bool calling = false;
};

}  // namespace quon
