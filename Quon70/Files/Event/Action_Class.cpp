// Action_Class.cpp: the action record and the compilation of actions.
#include "Event/Action_Class.h"

#include <algorithm>

#include "Code/Face/Code_Error.h"
#include "Code/Face/Code_Function.h"
#include "SDL/SDL_Logger.h"

namespace quon {

// Fills actions and compiles them before play. An action gets its content from CREATECODE, as a
// text, or from fromRecord, which LOADFROMSTREAM calls once a record is read. COMPILE then turns
// the texts into the code, constant values and built-in handler that the calls use. It empties the
// texts as it goes, so an action must be filled again before it can be compiled again.
std::unique_ptr<CAction> CAction::CREATECODE(std::string_view text)
{
    auto action = std::make_unique<CAction>(ACTION_CODE);
    action->ACT_EXETYPE = EXECUTE_CODE;
    // The text goes in the first argument because COMPILE takes the code of an ACTION_CODE from
    // there.
    action->ACT_ARGSTRING[0] = std::string(text);
    return action;
}

// Kind, options, argument count, values and the action's own compiled code are left as they are;
// fromRecord and COMPILE set them.
void CAction::CLEAR()
{
    for (std::string& s : ACT_ARGSTRING) s.clear();
    for (auto& code : ACT_ARGCODE) code.reset();
    ACT_FUNCTIONID = -1;
}

bool CAction::LOADFROMSTREAM(common::CStream& in)
{
    CLEAR();
    common::RActionRecord record;
    if (!common::readGameRecord(in, record)) return false;
    fromRecord(std::move(record));
    return true;
}

void CAction::fromRecord(common::RActionRecord&& record)
{
    CLEAR();
    ACT_LIBID = record.libraryId;
    ACT_ID = record.actionId;
    ACT_KIND = record.kind;
    ACT_USERELATIVE = record.useRelative;
    ACT_ISQUESTION = record.isQuestion;
    ACT_USEAPPLYTO = record.useApplyTo;
    ACT_EXETYPE = record.executeKind;
    // Only function actions are looked up; the others keep the -1 from CLEAR. A failed lookup does
    // not stop the load.
    if (ACT_EXETYPE == EXECUTE_FUNCTION && !CODE_FUNCTION_FIND(record.functionName, ACT_FUNCTIONID)) {
        ACT_FUNCTIONID = -1;
        common::LOGERROR("Failed to locate action function " + record.functionName, "CAction.LoadFromStream");
    }
    ACT_CODESTRING = std::move(record.code);
    ACT_ARGUMENTCOUNT = record.argumentCount;
    std::copy(record.argumentKinds.begin(), record.argumentKinds.end(), ACT_ARGTYPE.begin());
    ACT_WHO = record.appliesTo;
    ACT_RELATIVE = record.relative;
    std::move(record.arguments.begin(), record.arguments.end(), ACT_ARGSTRING.begin());
    ACT_ISNOT = record.isNot;
}

// A compile error names the action as the error context holds it (the events and time lines
// keep it up to date while they compile their actions), as run errors name it.
bool CAction::COMPILE()
{
    if (ACT_KIND == ACTION_VARIABLE) {
        // With arguments "score" and "5" this gives "score += 5" when relative and "score = 5"
        // otherwise. Both texts are now part of the code, so the argument count drops to 0.
        ACT_CODESTRING = ACT_ARGSTRING[0] + (ACT_RELATIVE ? " += " : " = ") + ACT_ARGSTRING[1];
        ACT_KIND = ACTION_NORMAL;
        ACT_ARGUMENTCOUNT = 0;
    } else if (ACT_KIND == ACTION_CODE) {
        ACT_CODESTRING = ACT_ARGSTRING[0];
        ACT_KIND = ACTION_NORMAL;
        ACT_ARGUMENTCOUNT = 0;
    }
    ACT_CODECODE.reset();
    if (ACT_EXETYPE == EXECUTE_CODE) {
        ACT_CODECODE = CCode::CREATE(ACT_CODESTRING, false);
        if (!ACT_CODECODE->COMPILE()) {
            common::LOGERROR("COMPILATION ERROR in code action.\r\n" + ERROR_PLACE_TEXT(), "CAction.Compile");
            return false;
        }
    }
    ACT_CODESTRING.clear();
    // Reset before the arguments, so that a failure among them leaves no handler from an earlier
    // compilation.
    builtin = nullptr;
    constantArguments = false;
    for (auto& code : ACT_ARGCODE) code.reset();
    for (std::int32_t i = 0; i < ACT_ARGUMENTCOUNT; ++i) {
        std::int32_t& kind = ACT_ARGTYPE[i];
        std::string& text = ACT_ARGSTRING[i];
        // 'abc' in quotes is compiled as an expression, while plain abc is the text itself. An
        // empty text counts as a string and is tested first, before its first character is read.
        if (kind == ARG_BOTH) kind = !text.empty() && (text[0] == '\'' || text[0] == '"') ? ARG_EXPRESSION : ARG_STRING;
        if (kind == ARG_STRING || kind == ARG_STRING_OTHER) {
            ACT_ARGVALUE[i] = RValue::string(text);
            kind = ARG_CONSTANT;
        } else {
            // Every kind other than the two string kinds is treated as an expression.
            kind = ARG_EXPRESSION;
            ACT_ARGCODE[i] = CCode::CREATE(text, true);
            if (!ACT_ARGCODE[i]->COMPILE()) {
                common::LOGERROR("COMPILATION ERROR in argument : " + std::to_string(i) + "\r\n" + ERROR_PLACE_TEXT(),
                                 "CAction.Compile");
                return false;
            }
            if (ACT_ARGCODE[i]->I_KIND == CODE_CONSTANT) {
                ACT_ARGVALUE[i] = ACT_ARGCODE[i]->I_VALUE;
                kind = ARG_CONSTANT;
            }
        }
        // A null code is the mark for a constant: evaluate then copies ACT_ARGVALUE instead of
        // running anything.
        if (kind == ARG_CONSTANT) ACT_ARGCODE[i].reset();
        text.clear();
    }
    const std::int32_t count = callArguments();
    // Looks only at the arguments a call passes, so of 8 stored ones the last is ignored. The max
    // keeps a negative count from reaching before the array; with no arguments the answer is true.
    constantArguments = std::all_of(ACT_ARGCODE.begin(), ACT_ARGCODE.begin() + std::max(count, 0),
                                    [](const std::unique_ptr<CCode>& code) { return !code; });
    // Ids from FIRST_SCRIPT_ID up are scripts and extensions. They keep a null handler and are
    // told apart at each call.
    if (ACT_EXETYPE == EXECUTE_FUNCTION && ACT_FUNCTIONID >= 0 && ACT_FUNCTIONID < FIRST_SCRIPT_ID &&
        ACT_FUNCTIONID < THE_NUMB())
        builtin = THE_FUNCTIONS[static_cast<std::size_t>(ACT_FUNCTIONID)].F_ROUTINE;
    return true;
}

}  // namespace quon
