// Help_Record.cpp: the game information record of game files.
#include "Help/Help_Record.h"

#include <memory>
#include <vector>

namespace common {

// Reads and writes the game information record as one fixed run of fields, the version first and
// the text block last. Both functions must keep the same order and field types, since nothing in
// the data names a field.
bool readGameRecord(CStream& in, RHelpRecord& out)
{
    out = {};
    if (in.READINTEGER() != HELP_RECORD_VERSION) return false;
    out.color = in.READINTEGER();
    out.mimic = in.READBOOLEAN();
    out.caption = in.READSTRING();
    out.left = in.READINTEGER();
    out.top = in.READINTEGER();
    out.width = in.READINTEGER();
    out.height = in.READINTEGER();
    out.border = in.READBOOLEAN();
    out.sizeable = in.READBOOLEAN();
    out.onTop = in.READBOOLEAN();
    out.modal = in.READBOOLEAN();
    const std::unique_ptr<CStream> text = in.READSTREAMC();
    // One check covers the reads above and comes before the text block is used. On false OUT may
    // already hold some of the fields.
    if (in.failed()) return false;
    out.text = std::string(text->chars());
    return true;
}

void writeGameRecord(CStream& out, const RHelpRecord& help)
{
    out.WRITEINTEGER(HELP_RECORD_VERSION);
    out.WRITEINTEGER(help.color);
    out.WRITEBOOLEAN(help.mimic);
    out.WRITESTRING(help.caption);
    out.WRITEINTEGER(help.left);
    out.WRITEINTEGER(help.top);
    out.WRITEINTEGER(help.width);
    out.WRITEINTEGER(help.height);
    out.WRITEBOOLEAN(help.border);
    out.WRITEBOOLEAN(help.sizeable);
    out.WRITEBOOLEAN(help.onTop);
    out.WRITEBOOLEAN(help.modal);
    CStream text(std::vector<std::uint8_t>(help.text.begin(), help.text.end()));
    out.WRITESTREAMC(text);
}

}  // namespace common
