// Script_Record.h: a script as game files hold it (its text scrambled in a compressed
// block), with its reader and writer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Support/Support_Stream.h"

namespace common {

inline constexpr std::int32_t SCRIPT_SECTION_VERSION = 400;
inline constexpr std::int32_t SCRIPT_RECORD_VERSION = 400;

struct RScriptRecord {
    std::string text;

    bool operator==(const RScriptRecord&) const = default;
};

// False for another version, damaged data, or a block that does not unscramble to one
// string.
bool readGameRecord(CStream& in, RScriptRecord& out);
void writeGameRecord(CStream& out, const RScriptRecord& script);

// The text as the block holds it once inflated: the string record, scrambled.
CStream scrambledScriptText(std::string_view text);
// The text of such bytes; false when they do not unscramble to one string.
bool unscrambledScriptText(const CStream& stored, std::string& text);

}  // namespace common
