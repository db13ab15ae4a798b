// Room_Class.h: CRoom, the editor's room: settings, eight background layers and views,
// the placed instances and tiles with their editing, ordering, hit and outside tests;
// the project and game records, clean-up, merge renumbering and drawing on a canvas; and
// the game-wide instance and tile id counters.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Room/Room_Record.h"
#include "Support/Support_Bitmap24.h"
#include "Support/Support_Stream.h"

namespace vorge {

inline constexpr std::int32_t ROOM_VERSION = 541;
inline constexpr std::int32_t ROOM_OLDEST_VERSION = 500;
inline constexpr std::int32_t ROOM_LAYERS = 8;
inline constexpr std::int32_t ROOM_VIEWS = 8;
inline constexpr std::int32_t ROOM_FIRST_ID = 100000;
inline constexpr std::int32_t ROOM_FIRST_TILEID = 10000000;

// The last instance and tile ids handed out in the whole game.
extern std::int32_t ROOM_MAXID;
extern std::int32_t ROOM_MAXTILEID;

// Whether INSTANCES more instance ids and TILES more tile ids can still be handed out.
bool ROOM_IDSLEFT(std::int64_t instances, std::int64_t tiles);

struct RBackground {
    bool VISIBLE = false;
    bool FOREGROUND = false;
    std::int32_t INDEX = -1;
    std::int32_t X = 0, Y = 0;
    bool HTILED = true, VTILED = true;
    std::int32_t HSPEED = 0, VSPEED = 0;
    bool STRETCH = false;
};

struct RView {
    bool VISIBLE = false;
    std::int32_t XVIEW = 0, YVIEW = 0, WVIEW = 640, HVIEW = 480;
    std::int32_t XPORT = 0, YPORT = 0, WPORT = 640, HPORT = 480;
    std::int32_t HBORDER = 32, VBORDER = 32;
    std::int32_t HSPEED = -1, VSPEED = -1;
    std::int32_t INDEX = -1;
};

struct RInstance {
    std::int32_t X = 0, Y = 0;
    std::int32_t INDEX = -1;
    std::int32_t ID = 0;
    std::string CODE;
    bool LOCKED = false;
};

struct RTile {
    std::int32_t X = 0, Y = 0;
    std::int32_t INDEX = -1;
    std::int32_t XO = 0, YO = 0, W = 0, H = 0;
    std::int32_t DEPTH = 0;
    std::int32_t ID = 0;
    bool LOCKED = false;
};

struct RVorgeSettings {
    bool ISSET = false;
    std::int32_t W = 0, H = 0;
    bool SHOW_GRID = false, SHOW_OBJECTS = false, SHOW_TILES = false, SHOW_BACKGROUNDS = false,
         SHOW_FOREGROUNDS = false, SHOW_VIEWS = false, DELETE_UNDERLYING_OBJ = false, DELETE_UNDERLYING_TILES = false;
    std::int32_t PAGE = 0, XOFFSET = 0, YOFFSET = 0;
};

class CRoom {
public:
    CRoom() { CLEAR(); }

    std::string R_CAPTION;
    std::int32_t R_SPEED = 30;
    std::int32_t R_WIDTH = 640;
    std::int32_t R_HEIGHT = 480;
    std::int32_t R_VSNAP = 16;
    std::int32_t R_HSNAP = 16;
    bool R_ISOMETRIC = false;
    bool R_PERSISTENT = false;
    std::int32_t R_COLOR = 0xC0C0C0;
    bool R_SHOWCOLOR = true;
    std::array<RBackground, ROOM_LAYERS> R_BACKGROUND;
    bool R_ENABLEVIEWS = false;
    std::array<RView, ROOM_VIEWS> R_VIEW;
    std::string R_CODE;
    // The lists keep their capacity past the counts in use.
    std::int32_t R_NUMB = 0;
    std::vector<RInstance> R_INSTANCE;
    std::int32_t R_TNUMB = 0;
    std::vector<RTile> R_TILE;
    RVorgeSettings R_VORGESETTINGS;

    void CLEAR();
    void ASSIGN(const CRoom& source);
    // Versions 500 to 541 of the project record; false for another version or damaged
    // data (counts the bytes left cannot hold among it).
    bool LOADFROMSTREAM(common::CStream& in);
    bool SAVETOSTREAM(common::CStream& out, bool forGame);
    // After the clean-up: what the game record holds; the snaps, locks and the room
    // editor's settings stay in the project.
    common::RRoomRecord gameRecord();
    void CLEANUP();
    void ADJUST(std::int32_t backgroundOffset, std::int32_t objectOffset, std::int32_t roomOffset);
    // The room shifted by (-x, -y); sorts the instances and tiles by depth first.
    void DRAW(CBitmap& canvas, std::int32_t x, std::int32_t y);

    // Out of range a get leaves the record alone and a set does nothing.
    void GETBACKGROUND(std::int32_t i, RBackground& out) const;
    void SETBACKGROUND(std::int32_t i, const RBackground& b);
    void GETVIEW(std::int32_t i, RView& out) const;
    void SETVIEW(std::int32_t i, const RView& v);
    void GETINSTANCE(std::int32_t i, RInstance& out) const;
    void SETINSTANCE(std::int32_t i, const RInstance& r);
    void GETTILE(std::int32_t i, RTile& out) const;
    void SETTILE(std::int32_t i, const RTile& t);

    // The index of the new instance (tile), or -1 when the game has no id left for it.
    std::int32_t ADD(std::int32_t x, std::int32_t y, std::int32_t object);
    void DELETE(std::int32_t i);
    void DELETEALL() { R_NUMB = 0; }
    void BRINGTOFRONT(std::int32_t i);
    void SENDTOBACK(std::int32_t i);
    void SHIFT(std::int32_t dx, std::int32_t dy);
    void LOCK(bool b);
    // 1 by x, 2 by y, else by object depth, highest first; stable.
    void SORTINSTANCES(std::int32_t kind);
    std::int32_t FIND(std::int32_t id) const;
    std::int32_t TOPINSTANCEAT(std::int32_t x, std::int32_t y) const;
    std::int32_t BOTTOMINSTANCEAT(std::int32_t x, std::int32_t y) const;
    bool CHECKOUTSIDE() const;
    void REMOVEOUTSIDE();

    std::int32_t ADDTILE(const RTile& tile);
    void DELETETILE(std::int32_t i);
    void DELETEALLTILES(std::int32_t depth);
    void SHIFTTILES(std::int32_t dx, std::int32_t dy, std::int32_t depth);
    void LOCKTILES(bool b, std::int32_t depth);
    // 0 all tiles by depth, highest first; 1 and 2 the tiles of DEPTH by x and y; stable.
    void SORTTILES(std::int32_t kind, std::int32_t depth);
    std::int32_t FINDTILE(std::int32_t id) const;
    std::int32_t TOPTILEAT(std::int32_t x, std::int32_t y, std::int32_t depth) const;
    bool CHECKTILEOUTSIDE() const;
    void REMOVETILEOUTSIDE();
};

}  // namespace vorge
