// Action_Class.cpp: the action record and the compilation of actions.
#include "Event/Action_Class.h"

#include "SDL/SDL_Logger.h"

namespace quon {

std::unique_ptr<CAction> CAction::CREATECODE(std::string_view text)
{
    auto action = std::make_unique<CAction>(ACTION_CODE);
    action->ACT_EXETYPE = EXECUTE_CODE;
    action->ACT_ARGSTRING[0] = std::string(text);
    return action;
}

void CAction::CLEAR()
{
    for (std::string& s : ACT_ARGSTRING) s.clear();
    for (auto& code : ACT_ARGCODE) code.reset();
    ACT_FUNCTIONID = -1;
}

bool CAction::LOADFROMSTREAM(common::CStream& in)
{
    CLEAR();
    if (in.READINTEGER() != ACTION_VERSION) return false;
    ACT_LIBID = in.READINTEGER();
    ACT_ID = in.READINTEGER();
    ACT_KIND = in.READINTEGER();
    ACT_USERELATIVE = in.READBOOLEAN();
    ACT_ISQUESTION = in.READBOOLEAN();
    ACT_USEAPPLYTO = in.READBOOLEAN();
    ACT_EXETYPE = in.READINTEGER();
    const std::string name = in.READSTRING();
    if (in.failed()) return false;
    if (ACT_EXETYPE == EXECUTE_FUNCTION && !CODE_FUNCTION_FIND(name, ACT_FUNCTIONID)) {
        ACT_FUNCTIONID = -1;
        common::LOGERROR("Failed to locate action function " + name, "CAction.LoadFromStream");
    }
    ACT_CODESTRING = in.READSTRING();
    ACT_ARGUMENTCOUNT = in.READINTEGER();
    if (ACT_ARGUMENTCOUNT < 0 || ACT_ARGUMENTCOUNT > ACTION_MAX_ARGUMENTS) return false;
    const std::int32_t kinds = in.READINTEGER();
    if (kinds < 0 || kinds > ACTION_MAX_ARGUMENTS) return false;
    for (std::int32_t i = 0; i < kinds; ++i) ACT_ARGTYPE[i] = in.READINTEGER();
    ACT_WHO = in.READINTEGER();
    ACT_RELATIVE = in.READBOOLEAN();
    const std::int32_t texts = in.READINTEGER();
    if (texts < 0 || texts > ACTION_MAX_ARGUMENTS) return false;
    for (std::int32_t i = 0; i < texts; ++i) ACT_ARGSTRING[i] = in.READSTRING();
    ACT_ISNOT = in.READBOOLEAN();
    return !in.failed();
}

bool CAction::COMPILE()
{
    if (ACT_KIND == ACTION_VARIABLE) {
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
            common::LOGERROR("COMPILATION ERROR in code action.", "CAction.Compile");
            return false;
        }
    }
    ACT_CODESTRING.clear();
    for (auto& code : ACT_ARGCODE) code.reset();
    for (std::int32_t i = 0; i < ACT_ARGUMENTCOUNT; ++i) {
        std::int32_t& kind = ACT_ARGTYPE[i];
        std::string& text = ACT_ARGSTRING[i];
        if (kind == ARG_BOTH) kind = !text.empty() && (text[0] == '\'' || text[0] == '"') ? ARG_EXPRESSION : ARG_STRING;
        if (kind == ARG_STRING || kind == ARG_STRING_OTHER) {
            ACT_ARGVALUE[i] = RValue::string(text);
            kind = ARG_CONSTANT;
        } else {
            kind = ARG_EXPRESSION;
            ACT_ARGCODE[i] = CCode::CREATE(text, true);
            if (!ACT_ARGCODE[i]->COMPILE()) {
                common::LOGERROR("COMPILATION ERROR in argument : " + std::to_string(i), "CAction.Compile");
                return false;
            }
            if (ACT_ARGCODE[i]->I_KIND == CODE_CONSTANT) {
                ACT_ARGVALUE[i] = ACT_ARGCODE[i]->I_VALUE;
                kind = ARG_CONSTANT;
            }
        }
        if (kind == ARG_CONSTANT) ACT_ARGCODE[i].reset();
        text.clear();
    }
    return true;
}

}  // namespace quon
