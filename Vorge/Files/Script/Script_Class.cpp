// Script_Class.cpp: the script records.
#include "Script/Script_Class.h"

namespace vorge {

namespace {

constexpr std::int32_t kVersion = 400;

}  // namespace

bool CScript::LOADFROMSTREAM(common::CStream& str)
{
    CLEAR();
    // The version comes first in the project record, and any other number stops the reading before
    // the text.
    if (str.READINTEGER() != kVersion) return false;
    S_TEXT = str.READSTRING();
    if (!str.failed()) return true;
    // Whatever a failed read left in S_TEXT is dropped.
    CLEAR();
    return false;
}

bool CScript::SAVETOSTREAM(common::CStream& str, bool forGame) const
{
    if (forGame) {
        common::writeGameRecord(str, gameRecord());
        return true;
    }
    str.WRITEINTEGER(kVersion);
    str.WRITESTRING(S_TEXT);
    return true;
}

}  // namespace vorge
