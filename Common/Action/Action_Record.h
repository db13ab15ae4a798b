// Action_Record.h: an action as game files hold it (what it calls or runs, its argument
// kinds and texts, whom it applies to), with its reader and writer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Support/Support_Stream.h"

namespace common {

inline constexpr std::int32_t ACTION_RECORD_VERSION = 440;
// The record holds at most this many argument kinds and texts.
inline constexpr std::int32_t ACTION_RECORD_ARGUMENTS = 8;
// The smallest action record: version, ids, kind, three flags, execution kind, two empty
// strings, argument count, no kinds, applies-to, relative, no texts, not.
inline constexpr std::int64_t ACTION_RECORD_MIN_BYTES = 60;

struct RActionRecord {
    std::int32_t libraryId = 0, actionId = 0, kind = 0;
    bool useRelative = false, isQuestion = false, useApplyTo = false;
    std::int32_t executeKind = 0;
    std::string functionName, code;
    // 0 .. 8.
    std::int32_t argumentCount = 0;
    // Each at most 8 long; the editor writes all 8.
    std::vector<std::int32_t> argumentKinds;
    std::int32_t appliesTo = -1;
    bool relative = false;
    std::vector<std::string> arguments;
    bool isNot = false;

    bool operator==(const RActionRecord&) const = default;
};

// False for another version, damaged data, or an argument count, kind count or text
// count outside 0..8.
bool readGameRecord(CStream& in, RActionRecord& out);
void writeGameRecord(CStream& out, const RActionRecord& action);

// The start code of the action libraries, one text per library, as both files hold it.
inline constexpr std::int32_t INITCODE_SECTION_VERSION = 500;
// False for another version or damaged data.
bool readInitCodeSection(CStream& in, std::vector<std::string>& codes);
void writeInitCodeSection(CStream& out, const std::vector<std::string>& codes);

}  // namespace common
