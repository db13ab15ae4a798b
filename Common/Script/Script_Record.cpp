// Script_Record.cpp: the script record of game files and the scrambling of its text.
#include "Script/Script_Record.h"

namespace common {

namespace {

// The seed script texts are scrambled with in game files.
constexpr std::int32_t kScrambleSeed = 713294;

// Its tables, made once: making them costs more than scrambling a script, and a game
// build scrambles every script.
const RScrambleMaps& scriptMaps()
{
    static const RScrambleMaps maps = [] {
        RScrambleMaps made;
        SETKEY(kScrambleSeed, made);
        return made;
    }();
    return maps;
}

}  // namespace

CStream scrambledScriptText(std::string_view text)
{
    CStream s;
    s.WRITESTRING(text);
    s.ENCRYPT(scriptMaps(), 0, s.size());
    s.setPosition(0);
    return s;
}

bool unscrambledScriptText(const CStream& stored, std::string& text)
{
    CStream copy;
    copy.copyFrom(stored);
    copy.DECRYPT(kScrambleSeed, 0, copy.size());
    copy.setPosition(0);
    text = copy.READSTRING();
    return !copy.failed();
}

bool readGameRecord(CStream& in, RScriptRecord& out)
{
    out = {};
    if (in.READINTEGER() != SCRIPT_RECORD_VERSION) return false;
    const std::unique_ptr<CStream> stored = in.READSTREAMC();
    // A text that does not unscramble is damage, found here rather than when the game
    // is being prepared.
    return !in.failed() && unscrambledScriptText(*stored, out.text);
}

void writeGameRecord(CStream& out, const RScriptRecord& script)
{
    out.WRITEINTEGER(SCRIPT_RECORD_VERSION);
    // The game keeps its scripts unreadable to a casual look at the data file.
    CStream stored = scrambledScriptText(script.text);
    out.WRITESTREAMC(stored);
}

}  // namespace common
