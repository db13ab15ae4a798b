// Action_Class.cpp: actions: their definition copy, record and merge renumbering.
#include "Action/Action_Class.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "Action/Action_Colours.h"
#include "Library/Library_Main.h"

namespace vorge {

namespace {

constexpr std::int32_t kExpressionKind = 0, kTextOrExpressionKind = 2, kMenuKind = 4, kColourKind = 13;

// Argument kinds that name a resource; a colour stays.
bool isResourceKind(std::int32_t kind) { return kind >= 5 && kind <= 14 && kind != kColourKind; }

// Where a resource argument of KIND moves after a merge.
std::int32_t movedOfKind(std::int32_t kind, std::int32_t index, const RMergeOffsets& o)
{
    switch (kind) {
    case 5: return mergedIndex(index, o.SPRITEINC, o.SPRITECOUNT);
    case 6: return mergedIndex(index, o.SOUNDINC, o.SOUNDCOUNT);
    case 7: return mergedIndex(index, o.BACKGROUNDINC, o.BACKGROUNDCOUNT);
    case 8: return mergedIndex(index, o.PATHINC, o.PATHCOUNT);
    case 9: return mergedIndex(index, o.SCRIPTINC, o.SCRIPTCOUNT);
    case 10: return mergedIndex(index, o.OBJECTINC, o.OBJECTCOUNT, OBJECT_NO_PARENT);
    case 11: return mergedIndex(index, o.ROOMINC, o.ROOMCOUNT);
    case 12: return mergedIndex(index, o.FONTINC, o.FONTCOUNT);
    case 14: return mergedIndex(index, o.TIMELINEINC, o.TIMELINECOUNT);
    default: return index;
    }
}

// An empty or non-numeric value is no resource.
std::int32_t resourceIndexOf(const std::string& value)
{
    std::int32_t v = -1;
    const char* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, v);
    if (ec != std::errc() || ptr != end) return -1;
    return v;
}

// An argument saved as a colour from the picker it had before its menu of named colours
// becomes the entry that names the nearest colour. The runner always read the number as
// an entry, so 0, the picker's black as it was offered, drew the first entry and stays
// that entry; a value that is no colour, or a menu that names none, stays as it was.
std::string entryOfColour(const std::string& value, std::string_view menu)
{
    std::int32_t colour = 0;
    const char* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, colour);
    if (ec != std::errc() || ptr != end || colour <= 0 || colour > 0xFFFFFF) return value;
    std::int32_t best = -1, bestDistance = 0, entry = 0;
    for (std::size_t start = 0; start <= menu.size(); ++entry) {
        const std::size_t bar = std::min(menu.find('|', start), menu.size());
        if (const common::RNamedColour* named = common::ACTION_NAMEDCOLOUR(menu.substr(start, bar - start))) {
            const std::int32_t distance = common::ACTION_COLOURDISTANCE(colour, named->value);
            if (best < 0 || distance < bestDistance) best = entry, bestDistance = distance;
        }
        start = bar + 1;
    }
    return best < 0 ? value : std::to_string(best);
}

}  // namespace

std::int32_t mergedIndex(std::int32_t index, std::int32_t offset, std::int32_t count, std::int32_t none)
{
    const std::int64_t moved = std::int64_t(index) + offset;
    return index >= 0 && moved >= 0 && moved < count ? static_cast<std::int32_t>(moved) : none;
}

CActionDefinition* CAction::GETDEFINITION() const { return LIBRARY_FINDACTION(ACT_LIBID, ACT_ID); }

void CAction::FILLIN(std::int32_t libraryId, std::int32_t actionId)
{
    ACT_LIBID = libraryId;
    ACT_ID = actionId;
    const CActionDefinition* d = GETDEFINITION();
    // A missing library keeps the copy, so the action stays usable and storable.
    if (d == nullptr) return;
    ACT_KIND = d->S_KIND;
    ACT_USERELATIVE = d->S_RELATIVE;
    ACT_ISQUESTION = d->S_QUESTION;
    ACT_USEAPPLYTO = d->S_APPLYTO;
    ACT_EXETYPE = d->S_EXETYPE;
    ACT_FUNCTIONNAME = d->S_FUNCTIONNAME;
    ACT_CODESTRING = d->S_CODESTRING;
    ACT_ARGUMENTCOUNT = d->S_ARGUMENTCOUNT;
    for (int i = 0; i < ACTION_ARGUMENTS; ++i) ACT_ARGTYPE[std::size_t(i)] = d->GETARGUMENTKIND(i);
}

void CAction::CLEAR()
{
    ACT_WHO = -1;
    ACT_RELATIVE = false;
    ACT_ISNOT = false;
    const CActionDefinition* d = GETDEFINITION();
    for (int i = 0; i < ACTION_ARGUMENTS; ++i) ACT_ARGSTRING[std::size_t(i)] = d ? d->GETARGUMENTDEFAULT(i) : "0";
}

void CAction::ASSIGN(const CAction& source)
{
    if (&source == this) return;
    *this = source;
}

std::string CAction::GETVALUE(std::int32_t i) const
{
    return i >= 0 && i < ACTION_ARGUMENTS ? ACT_ARGSTRING[std::size_t(i)] : std::string();
}

void CAction::SETVALUE(std::int32_t i, const std::string& value)
{
    if (i >= 0 && i < ACTION_ARGUMENTS) ACT_ARGSTRING[std::size_t(i)] = value;
}

bool CAction::LOADFROMSTREAM(common::CStream& in)
{
    CLEAR();
    if (in.READINTEGER() != ACTION_VERSION) return false;
    const std::int32_t libraryId = in.READINTEGER();
    const std::int32_t actionId = in.READINTEGER();
    ACT_KIND = in.READINTEGER();
    ACT_USERELATIVE = in.READBOOLEAN();
    ACT_ISQUESTION = in.READBOOLEAN();
    ACT_USEAPPLYTO = in.READBOOLEAN();
    ACT_EXETYPE = in.READINTEGER();
    ACT_FUNCTIONNAME = in.READSTRING();
    ACT_CODESTRING = in.READSTRING();
    ACT_ARGUMENTCOUNT = in.READINTEGER();
    // Entries past the eight the action holds are read and dropped.
    const std::int32_t kinds = in.readCount(4);
    std::array<std::int32_t, ACTION_ARGUMENTS> savedKinds;
    savedKinds.fill(-1);
    for (std::int32_t i = 0; i < kinds; ++i) {
        const std::int32_t kind = in.READINTEGER();
        if (i < ACTION_ARGUMENTS) ACT_ARGTYPE[std::size_t(i)] = savedKinds[std::size_t(i)] = kind;
    }
    // A loaded definition overrides what the record copied from it.
    FILLIN(libraryId, actionId);
    ACT_WHO = in.READINTEGER();
    ACT_RELATIVE = in.READBOOLEAN();
    const std::int32_t values = in.readCount(4);
    for (std::int32_t i = 0; i < values; ++i) {
        std::string value = in.READSTRING();
        if (i < ACTION_ARGUMENTS) ACT_ARGSTRING[std::size_t(i)] = std::move(value);
    }
    ACT_ISNOT = in.READBOOLEAN();
    // The values keep their meaning where the definition now asks for them otherwise.
    if (const CActionDefinition* d = GETDEFINITION())
        for (int i = 0; i < ACTION_ARGUMENTS; ++i) {
            std::string& value = ACT_ARGSTRING[std::size_t(i)];
            const std::int32_t saved = savedKinds[std::size_t(i)], now = d->GETARGUMENTKIND(i);
            if (saved == kColourKind && now == kMenuKind) value = entryOfColour(value, d->GETARGUMENTMENU(i));
            // An empty text was worth nothing, as an expression must say.
            if (saved == kTextOrExpressionKind && now == kExpressionKind &&
                value.find_first_not_of(" \t") == std::string::npos)
                value = "0";
        }
    return !in.failed();
}

bool CAction::SAVETOSTREAM(common::CStream& out)
{
    common::writeGameRecord(out, gameRecord());
    return true;
}

common::RActionRecord CAction::gameRecord()
{
    FILLIN(ACT_LIBID, ACT_ID);
    return {.libraryId = ACT_LIBID,
            .actionId = ACT_ID,
            .kind = ACT_KIND,
            .useRelative = ACT_USERELATIVE,
            .isQuestion = ACT_ISQUESTION,
            .useApplyTo = ACT_USEAPPLYTO,
            .executeKind = ACT_EXETYPE,
            .functionName = ACT_FUNCTIONNAME,
            .code = ACT_CODESTRING,
            .argumentCount = ACT_ARGUMENTCOUNT,
            .argumentKinds = {ACT_ARGTYPE.begin(), ACT_ARGTYPE.end()},
            .appliesTo = ACT_WHO,
            .relative = ACT_RELATIVE,
            .arguments = {ACT_ARGSTRING.begin(), ACT_ARGSTRING.end()},
            .isNot = ACT_ISNOT};
}

void CAction::ADJUST(const RMergeOffsets& offsets)
{
    if (ACT_WHO >= 0) ACT_WHO = mergedIndex(ACT_WHO, offsets.OBJECTINC, offsets.OBJECTCOUNT, OBJECT_NO_PARENT);
    // A damaged count may say more than the eight arguments there are.
    const std::int32_t count = ACT_ARGUMENTCOUNT < ACTION_ARGUMENTS ? ACT_ARGUMENTCOUNT : ACTION_ARGUMENTS;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t kind = ACT_ARGTYPE[std::size_t(i)];
        if (!isResourceKind(kind)) continue;
        std::string& value = ACT_ARGSTRING[std::size_t(i)];
        const std::int32_t index = resourceIndexOf(value);
        if (index >= 0) value = std::to_string(movedOfKind(kind, index, offsets));
    }
}

}  // namespace vorge
