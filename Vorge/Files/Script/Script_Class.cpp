// Script_Class.cpp: the script records.
#include "Script/Script_Class.h"

namespace vorge {

namespace {

constexpr std::int32_t kVersion = 400;

}  // namespace

bool CScript::LOADFROMSTREAM(common::CStream& str)
{
    CLEAR();
    if (str.READINTEGER() != kVersion) return false;
    S_TEXT = str.READSTRING();
    if (!str.failed()) return true;
    CLEAR();
    return false;
}

bool CScript::SAVETOSTREAM(common::CStream& str, bool forGame) const
{
    str.WRITEINTEGER(kVersion);
    if (!forGame) {
        str.WRITESTRING(S_TEXT);
        return true;
    }
    // The game keeps its scripts unreadable to a casual look at the data file.
    common::CStream text;
    text.WRITESTRING(S_TEXT);
    text.ENCRYPT(common::SCRIPT_SCRAMBLE_SEED, 0, text.size());
    str.WRITESTREAMC(text);
    return true;
}

}  // namespace vorge
