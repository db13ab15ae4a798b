// Room_Class.h: CRoom, a room template from the game file and the running copy the main
// loop plays: settings, eight background layers, eight views, the active and deactivated
// instances with per-object indexes, the tiles, and the room records of game files and
// saved games.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Instance/Instance_Class.h"
#include "Instance/Instance_Pool.h"
#include "Instance/Instance_World.h"
#include "Room/Room_Boxes.h"

namespace common {
class CStream;
struct RRoomRecord;
}

namespace quon {

class CBack {
public:
    bool VISIBLE = false;
    bool FOREGROUND = false;
    std::int32_t INDEX = -1;
    double X = 0, Y = 0;
    bool HTILED = true, VTILED = true;
    double HSPEED = 0, VSPEED = 0;
    double XSCALE = 1, YSCALE = 1;
    std::int32_t BLEND = 0xffffff;
    double ALPHA = 1;
};

class CView {
public:
    bool VISIBLE = false;
    std::int32_t XVIEW = 0, YVIEW = 0, WVIEW = 640, HVIEW = 480;
    std::int32_t XPORT = 0, YPORT = 0, WPORT = 640, HPORT = 480;
    double ANGLE = 0;
    std::int32_t HBORDER = 32, VBORDER = 32;
    std::int32_t HSPEED = -1, VSPEED = -1;
    std::int32_t INDEX = -1;
};

struct RTile {
    double X = 0, Y = 0;
    std::int32_t INDEX = -1;
    std::int32_t XO = 0, YO = 0, W = 0, H = 0;
    double DEPTH = 0;
    std::int32_t ID = 0;
    double XSCALE = 1, YSCALE = 1;
    std::int32_t BLEND = 0xffffff;
    double ALPHA = 1;
    bool VISIBLE = true;
};

// The largest instance and tile ids handed out so far.
inline std::int32_t ROOM_MAXID = 100000;
inline std::int32_t ROOM_MAXTILEID = 10000000;

inline constexpr std::int32_t ROOM_LAYERS = 8;
inline constexpr std::int32_t ROOM_VIEWS = 8;

class CRoom : public IWorld {
public:
    CRoom();
    ~CRoom() override = default;
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    void CLEAR();
    void ASSIGN(const CRoom* source);
    // The game-file record; false where the record's reader refuses it.
    bool LOADFROMSTREAM(common::CStream& in);
    // The record's settings, layers, views, instances and tiles; the backgrounds it names
    // are loaded before it.
    void fromRecord(common::RRoomRecord&& record);
    void SAVEGAMETOSTREAM(common::CStream& out) const;
    bool LOADGAMEFROMSTREAM(common::CStream& in);

    CBack* GETBACKGROUND(std::int32_t index);
    CView* GETVIEW(std::int32_t index);
    CInstance* GETINSTANCE(std::int32_t index) const;
    CInstance* GETINSTANCEDEACT(std::int32_t index) const;
    std::int32_t R_NUMB() const { return static_cast<std::int32_t>(R_INSTANCE.size()); }
    std::int32_t R_NUMB_DEACT() const { return static_cast<std::int32_t>(R_INSTANCE_DEACT.size()); }

    std::int32_t OBJ_NUMBER(std::int32_t object) const;
    CInstance* OBJ_INSTANCE(std::int32_t object, std::int32_t n) const;
    std::int32_t OBJ_NUMBER_RECURSIVE(std::int32_t object) const;
    CInstance* OBJ_INSTANCE_RECURSIVE(std::int32_t object, std::int32_t n) const;

    CInstance* ADDINSTANCE(double x, double y, std::int32_t object);
    void CLEARINSTANCES();
    void REMOVEMARKED();
    void UPDATEACTIVE();
    void SORTINSTANCES();
    // Rebuilds the exact and the recursive per-object lists and the id index from the
    // active list.
    void CREATE_LISTS();
    // Tells the id index that an active instance's id was changed from OLDID (by
    // copying another instance's fields into it).
    void IDCHANGED(CInstance* inst, std::int32_t oldId);
    // The boxes of the object's (an object index's) instances in the collision walk's
    // order, taken again now (from KNOWN, the boxes of instancesOf(object) as they stand,
    // when given; see CBoxOrder::take).
    // The order of the last take is kept with the room and mended.
    CBoxOrder& boxesOf(std::int32_t object, std::span<const common::TRect> known = {});
    // The object's order as last taken or mended; none before the first take.
    const CBoxOrder* keptBoxesOf(std::int32_t object) const;
    // The object's order as it stands, not taken again (empty before the first take).
    CBoxOrder& heldBoxesOf(std::int32_t object);
    // The object's own instances (no children's), in list order.
    std::span<CInstance* const> instancesOf(std::int32_t object) const;

    void SCROLLBACKGROUND();

    std::int32_t R_TNUMB() const { return static_cast<std::int32_t>(R_TILE.size()); }
    std::int32_t ADDTILE(const RTile& tile);
    void CLEARTILES();
    void DELETETILE(std::int32_t index);
    bool GETTILE(std::int32_t index, RTile& out) const;
    void SETTILE(std::int32_t index, const RTile& tile);
    std::int32_t FINDTILE(std::int32_t id);
    std::int32_t FINDTILEAT(std::int32_t x, std::int32_t y, bool foreground);
    void DELETETILESAT(std::int32_t x, std::int32_t y, bool foreground);
    void SORTTILES();
    void HIDETILESDEPTH(double depth);
    void SHOWTILESDEPTH(double depth);
    void DELETETILESDEPTH(double depth);
    void SHIFTTILESDEPTH(double depth, double dx, double dy);
    std::int32_t FINDTILEATDEPTH(double depth, double x, double y);
    void DELETETILESATDEPTH(double depth, double x, double y);
    void CHANGETILESDEPTH(double oldDepth, double newDepth);

    // What the script engine asks of the running room.
    std::int32_t instanceCount() const override { return R_NUMB(); }
    CInstance* instanceAt(std::int32_t position) const override { return GETINSTANCE(position); }
    std::int32_t objectCount(std::int32_t object) const override { return OBJ_NUMBER_RECURSIVE(object); }
    CInstance* objectInstance(std::int32_t object, std::int32_t position) const override
    {
        return OBJ_INSTANCE_RECURSIVE(object, position);
    }
    std::span<CInstance* const> objectInstances(std::int32_t object) const override;
    CInstance* findById(std::int32_t id) const override;

    std::string R_CAPTION;
    std::int32_t R_SPEED = 30;
    std::int32_t R_WIDTH = 640, R_HEIGHT = 480;
    bool R_PERSISTENT = false;
    std::int32_t R_COLOR = 0xc0c0c0;
    bool R_SHOWCOLOR = true;
    CBack R_BACKGROUND[ROOM_LAYERS];
    bool R_ENABLEVIEWS = false;
    CView R_VIEW[ROOM_VIEWS];
    std::string R_CODE;

private:
    // Where the instances of both lists live, declared before them so that it outlives
    // them.
    CInstancePool instancePool;

public:
    std::vector<TInstancePtr> R_INSTANCE;
    std::vector<TInstancePtr> R_INSTANCE_DEACT;
    std::vector<RTile> R_TILE;
    std::int32_t R_LASTTILE = -1;

private:
    bool readSettings(common::CStream& in);
    void addToLists(CInstance* inst);
    void rebuildLists();
    void FREE_LISTS();
    void indexId(CInstance* inst);
    void unindexId(const CInstance* inst);
    void rebuildIds();

    std::vector<std::vector<CInstance*>> byObject;
    std::vector<std::vector<CInstance*>> byObjectRecursive;
    std::vector<CBoxOrder> boxOrders;
    // Id -> active instance. Every active instance's id has an entry, naming the one of
    // that id added last; shadowed is set once two active instances shared an id, and
    // then a destroyed entry sends the lookup to the active list.
    std::unordered_map<std::int32_t, CInstance*> byId;
    bool idsShadowed = false;
};

}  // namespace quon
