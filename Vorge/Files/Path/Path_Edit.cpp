// Path_Edit.cpp: the editor's path records and copy.
#include "Path/Path_Edit.h"

#include <utility>

namespace vorge {

namespace {

// Reads and writes a path together with the editor's own background room and snap values, leaving
// points and common settings to the base class. Two record versions can be read, but projects are
// written only in the newer one.
constexpr std::int32_t kVersion = 530;
constexpr std::int32_t kOldVersion = 420;
// The old record stores closed as an integer; only this value means closed.
constexpr std::int32_t kOldClosed = 2;

}  // namespace

void CPath::ASSIGN(const CPath& other)
{
    common::CPath::ASSIGN(other);
    I_BACKROOM = other.I_BACKROOM;
    I_HSNAP = other.I_HSNAP;
    I_VSNAP = other.I_VSNAP;
}

bool CPath::LOADFROMSTREAM(common::CStream& str)
{
    const std::int32_t version = str.READINTEGER();
    if (version != kVersion && version != kOldVersion) return false;
    const std::int32_t kind = str.READINTEGER();
    const bool closed = version == kOldVersion ? str.READINTEGER() == kOldClosed : str.READBOOLEAN();
    const std::int32_t precision = str.READINTEGER();
    // The older record lacks these three values, so such a path gets these defaults.
    std::int32_t backRoom = -1, hSnap = 16, vSnap = 16;
    if (version == kVersion) {
        backRoom = str.READINTEGER();
        hSnap = str.READINTEGER();
        vSnap = str.READINTEGER();
    }
    std::vector<common::RWayPoint> points = readPoints(str);
    // Everything is read into locals first, so a failed load leaves the path as it was.
    if (str.failed()) return false;
    storeRead(kind, closed, precision, std::move(points));
    I_BACKROOM = backRoom;
    I_HSNAP = hSnap;
    I_VSNAP = vSnap;
    return true;
}

bool CPath::SAVETOSTREAM(common::CStream& str, bool forGame) const
{
    // The game's record comes from the base class and carries none of the three editor values.
    if (forGame) return common::CPath::SAVETOSTREAM(str);
    str.WRITEINTEGER(kVersion);
    str.WRITEINTEGER(I_KIND());
    str.WRITEBOOLEAN(I_CLOSED());
    str.WRITEINTEGER(I_PRECISION());
    str.WRITEINTEGER(I_BACKROOM);
    str.WRITEINTEGER(I_HSNAP);
    str.WRITEINTEGER(I_VSNAP);
    writePoints(str);
    return true;
}

}  // namespace vorge
