// Action_Record.cpp: the action record of game files.
#include "Action/Action_Record.h"

namespace common {

namespace {

// A count of arguments, kinds or texts: 0 .. 8, or the record is refused.
bool readArgumentCount(CStream& in, std::int32_t& count)
{
    // The range check comes before any caller passes the count to resize, so a damaged value such
    // as -1 or 1000000 never sizes a vector.
    count = in.READINTEGER();
    return !in.failed() && count >= 0 && count <= ACTION_RECORD_ARGUMENTS;
}

}  // namespace

// The format carries no field tags, so the reads must follow the exact order of the writes in
// writeGameRecord. After a false return, out may be partly filled.
bool readGameRecord(CStream& in, RActionRecord& out)
{
    // Resetting first keeps fields of a record read earlier into the same object from surviving,
    // even when the version is refused.
    out = {};
    if (in.READINTEGER() != ACTION_RECORD_VERSION) return false;
    out.libraryId = in.READINTEGER();
    out.actionId = in.READINTEGER();
    out.kind = in.READINTEGER();
    out.useRelative = in.READBOOLEAN();
    out.isQuestion = in.READBOOLEAN();
    out.useApplyTo = in.READBOOLEAN();
    out.executeKind = in.READINTEGER();
    out.functionName = in.READSTRING();
    out.code = in.READSTRING();
    std::int32_t kinds = 0, texts = 0;
    // The two counts are checked separately and never compared: an argumentCount of 2 with 8 kinds
    // is accepted.
    if (!readArgumentCount(in, out.argumentCount) || !readArgumentCount(in, kinds)) return false;
    out.argumentKinds.resize(static_cast<std::size_t>(kinds));
    for (std::int32_t& kind : out.argumentKinds) kind = in.READINTEGER();
    out.appliesTo = in.READINTEGER();
    out.relative = in.READBOOLEAN();
    if (!readArgumentCount(in, texts)) return false;
    out.arguments.resize(static_cast<std::size_t>(texts));
    for (std::string& text : out.arguments) text = in.READSTRING();
    out.isNot = in.READBOOLEAN();
    // The plain fields and texts are not checked one by one; a read that failed among them is
    // caught here.
    return !in.failed();
}

// Checks no limits itself: argumentCount and both vector sizes must stay within 0 .. 8, or
// readGameRecord refuses the result.
void writeGameRecord(CStream& out, const RActionRecord& action)
{
    out.WRITEINTEGER(ACTION_RECORD_VERSION);
    out.WRITEINTEGER(action.libraryId);
    out.WRITEINTEGER(action.actionId);
    out.WRITEINTEGER(action.kind);
    out.WRITEBOOLEAN(action.useRelative);
    out.WRITEBOOLEAN(action.isQuestion);
    out.WRITEBOOLEAN(action.useApplyTo);
    out.WRITEINTEGER(action.executeKind);
    out.WRITESTRING(action.functionName);
    out.WRITESTRING(action.code);
    out.WRITEINTEGER(action.argumentCount);
    out.WRITEINTEGER(static_cast<std::int32_t>(action.argumentKinds.size()));
    for (const std::int32_t kind : action.argumentKinds) out.WRITEINTEGER(kind);
    out.WRITEINTEGER(action.appliesTo);
    out.WRITEBOOLEAN(action.relative);
    out.WRITEINTEGER(static_cast<std::int32_t>(action.arguments.size()));
    for (const std::string& text : action.arguments) out.WRITESTRING(text);
    out.WRITEBOOLEAN(action.isNot);
}

// Unlike the argument lists of an action, the number of texts has no fixed upper limit here;
// readCount is told that each takes at least 4 bytes.
bool readInitCodeSection(CStream& in, std::vector<std::string>& codes)
{
    codes.clear();
    if (in.READINTEGER() != INITCODE_SECTION_VERSION) return false;
    // Each text is at least its length.
    codes.resize(static_cast<std::size_t>(in.readCount(4)));
    for (std::string& code : codes) code = in.READSTRING();
    return !in.failed();
}

void writeInitCodeSection(CStream& out, const std::vector<std::string>& codes)
{
    out.WRITEINTEGER(INITCODE_SECTION_VERSION);
    out.WRITEINTEGER(static_cast<std::int32_t>(codes.size()));
    for (const std::string& code : codes) out.WRITESTRING(code);
}

}  // namespace common
