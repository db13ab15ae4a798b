// Script_Class.cpp: a script's record and text.
#include "Script/Script_Class.h"

#include "Script/Script_Record.h"

namespace quon {

// Holds a script's text scrambled, unscrambling a copy when GETTEXT is called, as COMPILE does to
// build S_CODE.
std::unique_ptr<common::CStream> SCRIPT_TEXT_STREAM(std::string_view text)
{
    return std::make_unique<common::CStream>(common::scrambledScriptText(text));
}

bool CScript::LOADFROMSTREAM(common::CStream& in)
{
    // Cleared before reading, so a refused record leaves the script empty.
    CLEAR();
    common::RScriptRecord record;
    if (!common::readGameRecord(in, record)) return false;
    fromRecord(std::move(record));
    return true;
}

void CScript::fromRecord(common::RScriptRecord&& record)
{
    CLEAR();
    S_TEXT = SCRIPT_TEXT_STREAM(record.text);
}

std::string CScript::GETTEXT() const
{
    std::string text;
    if (S_TEXT && common::unscrambledScriptText(*S_TEXT, text)) return text;
    return {};
}

bool CScript::COMPILE()
{
    // S_CODE is replaced even when compiling fails; only the result tells success.
    S_CODE = CCode::CREATE(GETTEXT(), false);
    return S_CODE->COMPILE();
}

}  // namespace quon
