// Action_Class.h: CAction, one drag-and-drop step of a game's behaviour: the ids of its
// definition, a copy of what the definition says, the user's values; its record and the
// renumbering of its resource arguments after a merge.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "Action/Action_Record.h"
#include "Support/Support_Stream.h"

namespace vorge {

inline constexpr std::int32_t ACTION_VERSION = common::ACTION_RECORD_VERSION;
inline constexpr std::int32_t ACTION_ARGUMENTS = common::ACTION_RECORD_ARGUMENTS;
inline constexpr std::int64_t ACTION_MIN_BYTES = common::ACTION_RECORD_MIN_BYTES;
// Names no object: an object without a parent, an action's object that is none (-1
// being self).
inline constexpr std::int32_t OBJECT_NO_PARENT = -100;

// After a merge each kind's references move by the slot count the kind had before, and
// must land within the count the merged game has of it.
struct RMergeOffsets {
    std::int32_t SOUNDINC = 0;
    std::int32_t SPRITEINC = 0;
    std::int32_t BACKGROUNDINC = 0;
    std::int32_t PATHINC = 0;
    std::int32_t SCRIPTINC = 0;
    std::int32_t OBJECTINC = 0;
    std::int32_t ROOMINC = 0;
    std::int32_t FONTINC = 0;
    std::int32_t TIMELINEINC = 0;
    std::int32_t SOUNDCOUNT = 0;
    std::int32_t SPRITECOUNT = 0;
    std::int32_t BACKGROUNDCOUNT = 0;
    std::int32_t PATHCOUNT = 0;
    std::int32_t SCRIPTCOUNT = 0;
    std::int32_t OBJECTCOUNT = 0;
    std::int32_t ROOMCOUNT = 0;
    std::int32_t FONTCOUNT = 0;
    std::int32_t TIMELINECOUNT = 0;
};

// Where a merged resource's reference to INDEX of its own file points in the merged game:
// INDEX moved by OFFSET. A negative index, or one that lands outside the merged game's
// COUNT resources of its kind (one its own file left dangling), refers to NONE, never to
// another resource, and no index overflows.
std::int32_t mergedIndex(std::int32_t index, std::int32_t offset, std::int32_t count, std::int32_t none = -1);

class CActionDefinition;

class CAction {
public:
    CAction() { CLEAR(); }
    CAction(std::int32_t libraryId, std::int32_t actionId)
    {
        FILLIN(libraryId, actionId);
        CLEAR();
    }

    std::int32_t ACT_LIBID = 0;
    std::int32_t ACT_ID = 0;
    std::int32_t ACT_KIND = 0;
    bool ACT_USERELATIVE = false;
    bool ACT_ISQUESTION = false;
    bool ACT_USEAPPLYTO = false;
    std::int32_t ACT_EXETYPE = 0;
    std::string ACT_FUNCTIONNAME;
    std::string ACT_CODESTRING;
    std::int32_t ACT_ARGUMENTCOUNT = 0;
    std::array<std::int32_t, ACTION_ARGUMENTS> ACT_ARGTYPE{};
    std::int32_t ACT_WHO = -1;
    bool ACT_RELATIVE = false;
    std::array<std::string, ACTION_ARGUMENTS> ACT_ARGSTRING;
    bool ACT_ISNOT = false;

    // None while the action's library is not loaded.
    CActionDefinition* GETDEFINITION() const;
    void FILLIN(std::int32_t libraryId, std::int32_t actionId);
    void CLEAR();
    void ASSIGN(const CAction& source);
    std::string GETVALUE(std::int32_t i) const;
    void SETVALUE(std::int32_t i, const std::string& value);
    // False for another version, a negative entry count or damaged data; entries past 8
    // are dropped.
    bool LOADFROMSTREAM(common::CStream& in);
    // The record of both files, after the definition's copy is taken again.
    bool SAVETOSTREAM(common::CStream& out);
    common::RActionRecord gameRecord();
    void ADJUST(const RMergeOffsets& offsets);
};

}  // namespace vorge
