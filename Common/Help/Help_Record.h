// Help_Record.h: the game information as game files hold it (its window's settings and
// its rich text in a compressed block), with its reader and writer. Both programs hold the
// information in this one record: the editor that of the game being edited, the runner that
// of the game being played.
#pragma once
#include <cstdint>
#include <string>

#include "Support/Support_Stream.h"

namespace common {

inline constexpr std::int32_t HELP_RECORD_VERSION = 600;

struct RHelpRecord {
    std::int32_t color = 0xffffff;
    bool mimic = false;
    std::string caption = "Game Information";
    std::int32_t left = -1, top = -1, width = 600, height = 400;
    bool border = true, sizeable = true, onTop = false, modal = true;
    // The rich text's bytes.
    std::string text;

    bool operator==(const RHelpRecord&) const = default;
};

// False for another version or damaged data.
bool readGameRecord(CStream& in, RHelpRecord& out);
void writeGameRecord(CStream& out, const RHelpRecord& help);

}  // namespace common
