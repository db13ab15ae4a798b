// Help_Main.cpp: the game information's settings and record.
#include "Help/Help_Main.h"

#include <vector>

#include "Help/Help_Record.h"

namespace vorge {

common::RHelpRecord HELP_SETTINGS = HELP_NEWGAME();
bool HELP_CHANGED = false;

namespace {

std::function<void()> pendingText;

// The text and colour are the new game's: part of the whole game being replaced.
void textReplaced()
{
    CHANGES().TELL(0, -1, TChange::Project);
}

constexpr std::int32_t kVersion = 600;
constexpr std::int32_t kOldVersion = 430;

// The whole record, or false; a version 430 record leaves the window options as given.
bool readRecord(common::CStream& str, common::RHelpRecord& help)
{
    const std::int32_t version = str.READINTEGER();
    if (version != kVersion && version != kOldVersion) return false;
    help.color = str.READINTEGER();
    help.mimic = str.READBOOLEAN();
    if (version == kVersion) {
        help.caption = str.READSTRING();
        help.left = str.READINTEGER();
        help.top = str.READINTEGER();
        help.width = str.READINTEGER();
        help.height = str.READINTEGER();
        help.border = str.READBOOLEAN();
        help.sizeable = str.READBOOLEAN();
        help.onTop = str.READBOOLEAN();
        help.modal = str.READBOOLEAN();
    }
    // A block longer than what is left is damage, not a shorter text.
    const std::int32_t size = str.readCount(1);
    if (str.failed()) return false;
    const std::uint8_t* at = str.data() + str.position();
    help.text.assign(at, at + size);
    str.setPosition(str.position() + size);
    return true;
}

}  // namespace

common::RHelpRecord HELP_NEWGAME()
{
    return common::RHelpRecord{.color = HELP_DEFAULTCOLOR, .mimic = true, .text = HELP_EMPTYTEXT};
}

void HELP_INIT()
{
    HELP_SETTINGS = HELP_NEWGAME();
    HELP_CHANGED = false;
    textReplaced();
}

bool HELP_LOAD(common::CStream& str)
{
    HELP_SETTINGS = HELP_NEWGAME();
    HELP_CHANGED = false;
    common::RHelpRecord help = HELP_NEWGAME();
    const bool read = readRecord(str, help);
    if (read) HELP_SETTINGS = std::move(help);
    textReplaced();
    return read;
}

void HELP_CHANGE()
{
    if (HELP_CHANGED && CHANGES().CHANGED) return;
    HELP_CHANGED = true;
    CHANGES().TELL(0, -1, TChange::Contents);
}

void HELP_SETWRITEBACK(std::function<void()> writeBack)
{
    pendingText = std::move(writeBack);
}

void HELP_WRITEBACK()
{
    if (pendingText) pendingText();
}

bool HELP_SKIP(common::CStream& str)
{
    common::RHelpRecord help;
    return readRecord(str, help);
}

bool HELP_SAVE(common::CStream& str, bool forGame)
{
    HELP_WRITEBACK();
    if (forGame) {
        common::writeGameRecord(str, HELP_SETTINGS);
        return true;
    }
    // The project holds the same fields, its text uncompressed.
    str.WRITEINTEGER(kVersion);
    str.WRITEINTEGER(HELP_SETTINGS.color);
    str.WRITEBOOLEAN(HELP_SETTINGS.mimic);
    str.WRITESTRING(HELP_SETTINGS.caption);
    str.WRITEINTEGER(HELP_SETTINGS.left);
    str.WRITEINTEGER(HELP_SETTINGS.top);
    str.WRITEINTEGER(HELP_SETTINGS.width);
    str.WRITEINTEGER(HELP_SETTINGS.height);
    str.WRITEBOOLEAN(HELP_SETTINGS.border);
    str.WRITEBOOLEAN(HELP_SETTINGS.sizeable);
    str.WRITEBOOLEAN(HELP_SETTINGS.onTop);
    str.WRITEBOOLEAN(HELP_SETTINGS.modal);
    common::CStream text(std::vector<std::uint8_t>(HELP_SETTINGS.text.begin(), HELP_SETTINGS.text.end()));
    str.WRITESTREAM(text);
    return true;
}

}  // namespace vorge
