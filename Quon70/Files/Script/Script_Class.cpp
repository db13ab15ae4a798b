// Script_Class.cpp: a script's record and text.
#include "Script/Script_Class.h"

namespace quon {

namespace {

constexpr std::int32_t kScriptVersion = 400;

// Unscrambles a copy of the stored bytes and reads the one string they hold.
bool decodeText(const common::CStream& stored, std::string& text)
{
    common::CStream copy;
    copy.copyFrom(stored);
    copy.DECRYPT(common::SCRIPT_SCRAMBLE_SEED, 0, copy.size());
    copy.setPosition(0);
    text = copy.READSTRING();
    return !copy.failed();
}

}  // namespace

std::unique_ptr<common::CStream> SCRIPT_TEXT_STREAM(std::string_view text)
{
    auto s = std::make_unique<common::CStream>();
    s->WRITESTRING(text);
    s->ENCRYPT(common::SCRIPT_SCRAMBLE_SEED, 0, s->size());
    s->setPosition(0);
    return s;
}

bool CScript::LOADFROMSTREAM(common::CStream& in)
{
    CLEAR();
    if (in.READINTEGER() != kScriptVersion) return false;
    S_TEXT = in.READSTREAMC();
    if (in.failed()) {
        S_TEXT.reset();
        return false;
    }
    // A text that does not unscramble to one string is damage, found here rather than
    // when the game is being prepared.
    std::string text;
    if (!decodeText(*S_TEXT, text)) {
        S_TEXT.reset();
        return false;
    }
    return true;
}

std::string CScript::GETTEXT() const
{
    std::string text;
    if (S_TEXT && decodeText(*S_TEXT, text)) return text;
    return {};
}

bool CScript::COMPILE()
{
    S_CODE = CCode::CREATE(GETTEXT(), false);
    return S_CODE->COMPILE();
}

}  // namespace quon
