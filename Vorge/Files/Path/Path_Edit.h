// Path_Edit.h: CPath, the editor's path: the shared path with the room drawn behind it
// and the snaps of the path editor; its project record and the game record.
#pragma once
#include <cstdint>

#include "Path/Path_Class.h"
#include "Support/Support_Stream.h"

namespace vorge {

using common::RWayPoint;

class CPath : public common::CPath {
public:
    std::int32_t I_BACKROOM = -1;
    std::int32_t I_HSNAP = 16;
    std::int32_t I_VSNAP = 16;

    void ASSIGN(const CPath& other);
    // The project record, version 530 or the older 420; false for another version or
    // damaged data, the path then unchanged.
    bool LOADFROMSTREAM(common::CStream& str);
    // The project record, or with forGame the runner's record without the editor fields.
    bool SAVETOSTREAM(common::CStream& str, bool forGame) const;
};

}  // namespace vorge
