// Help_Main.cpp: the game information's settings and record.
#include "Help/Help_Main.h"

#include <vector>

#include "Help/Help_Record.h"

namespace vorge {

bool HELPOPT_MIMIC = true;
std::string HELPOPT_CAPTION = "Game Information";
std::int32_t HELPOPT_LEFT = -1;
std::int32_t HELPOPT_TOP = -1;
std::int32_t HELPOPT_WIDTH = 600;
std::int32_t HELPOPT_HEIGHT = 400;
bool HELPOPT_BORDER = true;
bool HELPOPT_SIZEABLE = true;
bool HELPOPT_ONTOP = false;
bool HELPOPT_MODAL = true;
std::int32_t HELP_COLOR = HELP_DEFAULTCOLOR;
std::string HELP_TEXT = HELP_EMPTYTEXT;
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

struct RHelp {
    bool mimic = true;
    std::string caption = "Game Information";
    std::int32_t left = -1, top = -1, width = 600, height = 400;
    bool border = true, sizeable = true, onTop = false, modal = true;
    std::int32_t color = HELP_DEFAULTCOLOR;
    std::string text = HELP_EMPTYTEXT;
};

// The whole record, or false; a version 430 record leaves the window options as given.
bool readRecord(common::CStream& str, RHelp& help)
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

void apply(const RHelp& help)
{
    HELPOPT_MIMIC = help.mimic;
    HELPOPT_CAPTION = help.caption;
    HELPOPT_LEFT = help.left;
    HELPOPT_TOP = help.top;
    HELPOPT_WIDTH = help.width;
    HELPOPT_HEIGHT = help.height;
    HELPOPT_BORDER = help.border;
    HELPOPT_SIZEABLE = help.sizeable;
    HELPOPT_ONTOP = help.onTop;
    HELPOPT_MODAL = help.modal;
    HELP_COLOR = help.color;
    HELP_TEXT = help.text;
}

}  // namespace

void HELP_INIT()
{
    apply(RHelp{});
    HELP_CHANGED = false;
    textReplaced();
}

bool HELP_LOAD(common::CStream& str)
{
    apply(RHelp{});
    HELP_CHANGED = false;
    RHelp help;
    const bool read = readRecord(str, help);
    if (read) apply(help);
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
    RHelp help;
    return readRecord(str, help);
}

bool HELP_SAVE(common::CStream& str, bool forGame)
{
    HELP_WRITEBACK();
    if (forGame) {
        common::writeGameRecord(str, common::RHelpRecord{.color = HELP_COLOR,
                                                         .mimic = HELPOPT_MIMIC,
                                                         .caption = HELPOPT_CAPTION,
                                                         .left = HELPOPT_LEFT,
                                                         .top = HELPOPT_TOP,
                                                         .width = HELPOPT_WIDTH,
                                                         .height = HELPOPT_HEIGHT,
                                                         .border = HELPOPT_BORDER,
                                                         .sizeable = HELPOPT_SIZEABLE,
                                                         .onTop = HELPOPT_ONTOP,
                                                         .modal = HELPOPT_MODAL,
                                                         .text = HELP_TEXT});
        return true;
    }
    // The project holds the same fields, its text uncompressed.
    str.WRITEINTEGER(kVersion);
    str.WRITEINTEGER(HELP_COLOR);
    str.WRITEBOOLEAN(HELPOPT_MIMIC);
    str.WRITESTRING(HELPOPT_CAPTION);
    str.WRITEINTEGER(HELPOPT_LEFT);
    str.WRITEINTEGER(HELPOPT_TOP);
    str.WRITEINTEGER(HELPOPT_WIDTH);
    str.WRITEINTEGER(HELPOPT_HEIGHT);
    str.WRITEBOOLEAN(HELPOPT_BORDER);
    str.WRITEBOOLEAN(HELPOPT_SIZEABLE);
    str.WRITEBOOLEAN(HELPOPT_ONTOP);
    str.WRITEBOOLEAN(HELPOPT_MODAL);
    common::CStream text(std::vector<std::uint8_t>(HELP_TEXT.begin(), HELP_TEXT.end()));
    str.WRITESTREAM(text);
    return true;
}

}  // namespace vorge
