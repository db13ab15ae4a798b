// Room_Class.cpp: rooms: records of every version, instance and tile editing, ordering,
// hit and outside tests, clean-up, merge renumbering and drawing.
#include "Room/Room_Class.h"

#include <algorithm>
#include <utility>

#include "Action/Action_Class.h"
#include "Resource/Resource_Kinds.h"
#include "Room/Room_Draw.h"

namespace vorge {

// Implements rooms: their stored records, the editing of instances and tiles, and the tests of
// points and bounds. Instances and tiles sit in vectors that may hold spare entries at the end, so
// R_NUMB and R_TNUMB tell how many are in use, and code that walks the lists has to stop there.
// Position in a list also decides what lies on top, as the searches for the topmost hit start from
// the end. Loading clears the room and then accepts several record versions, while both ways of
// saving run CLEANUP first. Two global counters shared by the rooms hand out instance and tile
// ids.
std::int32_t ROOM_MAXID = ROOM_FIRST_ID;
// The last tile id given out; it is raised before use, so the next tile gets one more than this.
std::int32_t ROOM_MAXTILEID = ROOM_FIRST_TILEID;

// Whether that many further ids fit in 32 bits. ADD and ADDTILE ask for one of their own kind and
// pass 0 for the other; ADJUST draws ids without asking, so a merge has to settle this beforehand.
bool ROOM_IDSLEFT(std::int64_t instances, std::int64_t tiles)
{
    constexpr std::int64_t last = INT32_MAX;
    return instances <= last - ROOM_MAXID && tiles <= last - ROOM_MAXTILEID;
}

namespace {

// Position, object, id, empty code; the project record adds the lock.
constexpr std::int64_t kMinInstanceBytes = 5 * 4;
// Position, background, source rectangle, depth and id.
constexpr std::int64_t kMinTileBytes = 9 * 4;
constexpr std::int64_t kLayerBytes = 9 * 4;
constexpr std::int64_t kViewBytes = 12 * 4;
// Where an object has no sprite, the room editor shows a square of this side.
constexpr std::int32_t kNoSpriteSide = 16;

// Covers left up to but not including left + width, and likewise downwards.
struct RBox {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
};

// The box of an instance's sprite, or the square without one; false when its object is
// gone. OUTSIDE asks for the box of the outside test, where no sprite is one pixel.
bool instanceBox(const RInstance& r, bool outside, RBox& box)
{
    // The object is looked up anew at each call, so a deleted object or a changed sprite shows at
    // once.
    const CObject* object = OBJECT_DATA(r.INDEX);
    if (object == nullptr) return false;
    if (const CSprite* sprite = SPRITE_DATA(object->O_SPRITEINDEX)) {
        // The instance's position is where the sprite's origin lies: a 32 by 32 sprite with origin
        // 16, 16 placed at 100, 100 gives a box from 84, 84 to 115, 115.
        box = RBox{r.X - sprite->XORIG, r.Y - sprite->YORIG, sprite->W, sprite->H};
        return true;
    }
    const std::int32_t side = outside ? 1 : kNoSpriteSide;
    box = RBox{r.X, r.Y, side, side};
    return true;
}

// The right and bottom edges are excluded, so two boxes side by side never both claim a point.
bool contains(const RBox& b, std::int32_t x, std::int32_t y)
{
    return b.left <= x && x < b.left + b.width && b.top <= y && y < b.top + b.height;
}

// Instances of deleted objects are never hit.
bool hits(const RInstance& r, std::int32_t x, std::int32_t y)
{
    RBox box;
    return instanceBox(r, false, box) && contains(box, x, y);
}

// True when no pixel of the box lies in a room of W by H. A box 32 wide is outside at left -32,
// where its last column is -1, and still counts as inside at -31.
bool instanceOutside(const RBox& b, std::int32_t w, std::int32_t h)
{
    return b.left >= w || b.left + b.width - 1 < 0 || b.top >= h || b.top + b.height - 1 < 0;
}

// The same rule as for instances, in another form: X + W <= 0 says that the last column lies left
// of 0.
bool tileOutside(const RTile& t, std::int32_t w, std::int32_t h)
{
    return t.X >= w || t.X + t.W <= 0 || t.Y >= h || t.Y + t.H <= 0;
}

// The entries in use for which KEEP holds stay, in order; returns how many.
template <class T, class F> std::int32_t keepIf(std::vector<T>& items, std::int32_t count, F keep)
{
    // Only the count shrinks, not the vector, so callers must store the result as their new count.
    // What lies beyond it is left over and may have been moved from.
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!keep(items[std::size_t(i)])) continue;
        // Moving an entry onto itself would empty its strings.
        if (kept != i) items[std::size_t(kept)] = std::move(items[std::size_t(i)]);
        ++kept;
    }
    return kept;
}

// Stable insertion sort over [0, count): an entry walks forward while SWAP(moving, previous).
template <class T, class F> void insertionSort(std::vector<T>& items, std::int32_t count, F swap)
{
    // Neighbours are swapped one step at a time. SWAP has to be a strict comparison, or equal
    // entries would change places and the sort would not be stable.
    for (std::int32_t i = 1; i < count; ++i)
        for (std::int32_t j = i; j > 0 && swap(items[std::size_t(j)], items[std::size_t(j - 1)]); --j)
            std::swap(items[std::size_t(j)], items[std::size_t(j - 1)]);
}

// Room to append one more; the list grows by ten at a time.
template <class T> void makeRoom(std::vector<T>& items, std::int32_t count)
{
    // With 10 entries in use out of 10, the list becomes 20 long. Growing moves the entries, so
    // references into the list do not survive it.
    if (items.size() <= std::size_t(count)) items.resize(std::size_t(count) + 10);
}

// The object must exist, as the pointer is used without a test; SORTINSTANCES checks that first.
std::int32_t objectDepth(std::int32_t object) { return OBJECT_DATA(object)->O_DEPTH; }

// A count of layers or views: the room has eight, more are read and dropped.
std::int32_t slotsToRead(std::int32_t count) { return count < ROOM_LAYERS ? count : ROOM_LAYERS; }

// The order of the reads is the record's layout. Records before 520 have no stretch flag, and
// reading one there would shift everything after it.
void readLayer(common::CStream& in, std::int32_t version, RBackground& b)
{
    b.VISIBLE = in.READBOOLEAN();
    b.FOREGROUND = in.READBOOLEAN();
    b.INDEX = in.READINTEGER();
    b.X = in.READINTEGER();
    b.Y = in.READINTEGER();
    b.HTILED = in.READBOOLEAN();
    b.VTILED = in.READBOOLEAN();
    b.HSPEED = in.READINTEGER();
    b.VSPEED = in.READINTEGER();
    b.STRETCH = version >= 520 ? in.READBOOLEAN() : false;
}

void readView(common::CStream& in, std::int32_t version, RView& v)
{
    v.VISIBLE = in.READBOOLEAN();
    for (std::int32_t* f : {&v.XVIEW, &v.YVIEW, &v.WVIEW, &v.HVIEW, &v.XPORT, &v.YPORT}) *f = in.READINTEGER();
    // Older records have no port size, so the port takes the size of the view, which shows it
    // unscaled.
    if (version >= 540) {
        v.WPORT = in.READINTEGER();
        v.HPORT = in.READINTEGER();
    } else {
        v.WPORT = v.WVIEW;
        v.HPORT = v.HVIEW;
    }
    for (std::int32_t* f : {&v.HBORDER, &v.VBORDER, &v.HSPEED, &v.VSPEED, &v.INDEX}) *f = in.READINTEGER();
}

// Writes the newest layout alone, in the order in which readLayer takes it back; a field added
// here needs a version test there.
void writeLayer(common::CStream& out, const RBackground& b)
{
    out.WRITEBOOLEAN(b.VISIBLE);
    out.WRITEBOOLEAN(b.FOREGROUND);
    out.WRITEINTEGER(b.INDEX);
    out.WRITEINTEGER(b.X);
    out.WRITEINTEGER(b.Y);
    out.WRITEBOOLEAN(b.HTILED);
    out.WRITEBOOLEAN(b.VTILED);
    out.WRITEINTEGER(b.HSPEED);
    out.WRITEINTEGER(b.VSPEED);
    out.WRITEBOOLEAN(b.STRETCH);
}

// As with layers, the list follows readView field by field, with the port size in its newer place
// before the borders.
void writeView(common::CStream& out, const RView& v)
{
    out.WRITEBOOLEAN(v.VISIBLE);
    for (const std::int32_t f : {v.XVIEW, v.YVIEW, v.WVIEW, v.HVIEW, v.XPORT, v.YPORT, v.WPORT, v.HPORT, v.HBORDER,
                                 v.VBORDER, v.HSPEED, v.VSPEED, v.INDEX})
        out.WRITEINTEGER(f);
}

// The room editor divides by the snaps.
std::int32_t snapOf(std::int32_t v) { return v < 1 ? 1 : v; }

}  // namespace

// Sets the lists' counts to 0 without emptying the vectors, so old entries stay behind as spares.
// Of the editor settings just ISSET is reset, and the other values remain.
void CRoom::CLEAR()
{
    R_CAPTION.clear();
    R_SPEED = 30;
    R_WIDTH = 640;
    R_HEIGHT = 480;
    R_VSNAP = 16;
    R_HSNAP = 16;
    R_ISOMETRIC = false;
    R_PERSISTENT = false;
    R_COLOR = 0xC0C0C0;
    R_SHOWCOLOR = true;
    R_BACKGROUND.fill(RBackground{});
    R_ENABLEVIEWS = false;
    R_VIEW.fill(RView{});
    R_CODE.clear();
    R_NUMB = 0;
    R_TNUMB = 0;
    R_VORGESETTINGS.ISSET = false;
}

void CRoom::ASSIGN(const CRoom& source)
{
    // Without this, assigning a room to itself would still go on to trim its lists.
    if (&source == this) return;
    *this = source;
    // Drops the spare entries that came along with the copy, so that the lists are exactly as long
    // as their counts.
    R_INSTANCE.resize(std::size_t(R_NUMB));
    R_TILE.resize(std::size_t(R_TNUMB));
}

// The room is cleared before the version is known, so a refused version leaves an empty default
// room. Damage found later returns false with the room partly filled, and the caller has to
// discard it.
bool CRoom::LOADFROMSTREAM(common::CStream& in)
{
    CLEAR();
    const std::int32_t v = in.READINTEGER();
    if (v < ROOM_OLDEST_VERSION || v > ROOM_VERSION) return false;
    R_CAPTION = in.READSTRING();
    R_WIDTH = in.READINTEGER();
    R_HEIGHT = in.READINTEGER();
    // Raised to at least 1 here, so a stored 0 cannot reach the editor's division.
    R_VSNAP = snapOf(in.READINTEGER());
    R_HSNAP = snapOf(in.READINTEGER());
    R_ISOMETRIC = v >= 520 ? in.READBOOLEAN() : false;
    R_SPEED = in.READINTEGER();
    R_PERSISTENT = in.READBOOLEAN();
    R_COLOR = in.READINTEGER();
    R_SHOWCOLOR = in.READBOOLEAN();
    R_CODE = in.READSTRING();
    const std::int32_t layers = in.readCount(kLayerBytes - (v >= 520 ? 0 : 4));
    for (std::int32_t i = 0; i < layers; ++i) {
        // Layers beyond the eighth still have to be read, or the stream would stand in the wrong
        // place: of ten stored layers, the last two land here and vanish.
        RBackground dropped;
        readLayer(in, v, i < slotsToRead(layers) ? R_BACKGROUND[std::size_t(i)] : dropped);
    }
    R_ENABLEVIEWS = in.READBOOLEAN();
    const std::int32_t views = in.readCount(kViewBytes - (v >= 540 ? 0 : 8));
    for (std::int32_t i = 0; i < views; ++i) {
        RView dropped;
        readView(in, v, i < slotsToRead(views) ? R_VIEW[std::size_t(i)] : dropped);
    }
    // The least an instance takes is six fields of four bytes: position, object, id, the length of
    // its code and the lock, 24 bytes in all.
    R_NUMB = in.readCount(kMinInstanceBytes + 4);
    // Replaces the list and with it the spares CLEAR left, so that the loop over the whole vector
    // covers exactly the stored instances.
    R_INSTANCE.assign(std::size_t(R_NUMB), RInstance{});
    for (RInstance& r : R_INSTANCE) {
        for (std::int32_t* f : {&r.X, &r.Y, &r.INDEX, &r.ID}) *f = in.READINTEGER();
        r.CODE = in.READSTRING();
        r.LOCKED = in.READBOOLEAN();
    }
    // Nine numbers make 36 bytes, and the lock stored from 520 on makes it 40.
    R_TNUMB = in.readCount(kMinTileBytes + (v >= 520 ? 4 : 0));
    R_TILE.assign(std::size_t(R_TNUMB), RTile{});
    for (RTile& t : R_TILE) {
        for (std::int32_t* f : {&t.X, &t.Y, &t.INDEX, &t.XO, &t.YO, &t.W, &t.H, &t.DEPTH, &t.ID}) *f = in.READINTEGER();
        t.LOCKED = v >= 520 ? in.READBOOLEAN() : false;
    }
    RVorgeSettings& s = R_VORGESETTINGS;
    s.ISSET = in.READBOOLEAN();
    s.W = in.READINTEGER();
    s.H = in.READINTEGER();
    s.SHOW_GRID = in.READBOOLEAN();
    s.SHOW_OBJECTS = in.READBOOLEAN();
    s.SHOW_TILES = in.READBOOLEAN();
    // Records before 520 hold a flag here, and another one further down, that has no field any
    // more; it is read to stay in step.
    if (v < 520) in.READBOOLEAN();
    s.SHOW_BACKGROUNDS = in.READBOOLEAN();
    s.SHOW_FOREGROUNDS = in.READBOOLEAN();
    s.SHOW_VIEWS = in.READBOOLEAN();
    s.DELETE_UNDERLYING_OBJ = in.READBOOLEAN();
    s.DELETE_UNDERLYING_TILES = in.READBOOLEAN();
    if (v < 520) in.READBOOLEAN();
    // Numbers without a field any more: four before version 520, six from 520 to 540, none from
    // 541 on.
    const int dropped = v < 520 ? 4 : v < 541 ? 6 : 0;
    for (int i = 0; i < dropped; ++i) in.READINTEGER();
    s.PAGE = in.READINTEGER();
    s.XOFFSET = in.READINTEGER();
    s.YOFFSET = in.READINTEGER();
    // The stream remembers a failure, so one test at the end covers all the reads above.
    return !in.failed();
}

// Saving changes the room, because CLEANUP removes entries from it; indexes into its lists taken
// before may be wrong afterwards.
bool CRoom::SAVETOSTREAM(common::CStream& out, bool forGame)
{
    if (forGame) {
        common::writeGameRecord(out, gameRecord());
        return true;
    }
    // Has to come before the counts are written further down. The game branch gets the same from
    // gameRecord.
    CLEANUP();
    out.WRITEINTEGER(ROOM_VERSION);
    out.WRITESTRING(R_CAPTION);
    out.WRITEINTEGER(R_WIDTH);
    out.WRITEINTEGER(R_HEIGHT);
    out.WRITEINTEGER(R_VSNAP);
    out.WRITEINTEGER(R_HSNAP);
    out.WRITEBOOLEAN(R_ISOMETRIC);
    out.WRITEINTEGER(R_SPEED);
    out.WRITEBOOLEAN(R_PERSISTENT);
    out.WRITEINTEGER(R_COLOR);
    out.WRITEBOOLEAN(R_SHOWCOLOR);
    out.WRITESTRING(R_CODE);
    // The full number of slots is written whether or not they are visible, so a layer keeps its
    // place.
    out.WRITEINTEGER(ROOM_LAYERS);
    for (const RBackground& b : R_BACKGROUND) writeLayer(out, b);
    out.WRITEBOOLEAN(R_ENABLEVIEWS);
    out.WRITEINTEGER(ROOM_VIEWS);
    for (const RView& v : R_VIEW) writeView(out, v);
    out.WRITEINTEGER(R_NUMB);
    for (std::int32_t i = 0; i < R_NUMB; ++i) {
        const RInstance& r = R_INSTANCE[std::size_t(i)];
        for (const std::int32_t f : {r.X, r.Y, r.INDEX, r.ID}) out.WRITEINTEGER(f);
        out.WRITESTRING(r.CODE);
        out.WRITEBOOLEAN(r.LOCKED);
    }
    out.WRITEINTEGER(R_TNUMB);
    for (std::int32_t i = 0; i < R_TNUMB; ++i) {
        const RTile& t = R_TILE[std::size_t(i)];
        for (const std::int32_t f : {t.X, t.Y, t.INDEX, t.XO, t.YO, t.W, t.H, t.DEPTH, t.ID}) out.WRITEINTEGER(f);
        out.WRITEBOOLEAN(t.LOCKED);
    }
    const RVorgeSettings& s = R_VORGESETTINGS;
    out.WRITEBOOLEAN(s.ISSET);
    out.WRITEINTEGER(s.W);
    out.WRITEINTEGER(s.H);
    // This order has to match the reads at the end of LOADFROMSTREAM.
    for (const bool b : {s.SHOW_GRID, s.SHOW_OBJECTS, s.SHOW_TILES, s.SHOW_BACKGROUNDS, s.SHOW_FOREGROUNDS, s.SHOW_VIEWS,
                         s.DELETE_UNDERLYING_OBJ, s.DELETE_UNDERLYING_TILES})
        out.WRITEBOOLEAN(b);
    out.WRITEINTEGER(s.PAGE);
    out.WRITEINTEGER(s.XOFFSET);
    out.WRITEINTEGER(s.YOFFSET);
    return true;
}

// Gathers what the game needs and leaves out what serves the editor: the snaps, the isometric
// flag, the locks and the editor settings.
common::RRoomRecord CRoom::gameRecord()
{
    CLEANUP();
    common::RRoomRecord record{.caption = R_CAPTION,
                               .width = R_WIDTH,
                               .height = R_HEIGHT,
                               .speed = R_SPEED,
                               .persistent = R_PERSISTENT,
                               .colour = R_COLOR,
                               .showColour = R_SHOWCOLOR,
                               .code = R_CODE,
                               .layers = {},
                               .enableViews = R_ENABLEVIEWS,
                               .views = {},
                               .instances = {},
                               .tiles = {}};
    // Layers and views go into the slot of the same number, unlike instances and tiles, which are
    // appended.
    for (std::size_t k = 0; k < R_BACKGROUND.size(); ++k) {
        const RBackground& b = R_BACKGROUND[k];
        record.layers[k] = {.visible = b.VISIBLE,
                            .foreground = b.FOREGROUND,
                            .background = b.INDEX,
                            .x = b.X,
                            .y = b.Y,
                            .hTiled = b.HTILED,
                            .vTiled = b.VTILED,
                            .hSpeed = b.HSPEED,
                            .vSpeed = b.VSPEED,
                            .stretch = b.STRETCH};
    }
    for (std::size_t k = 0; k < R_VIEW.size(); ++k) {
        const RView& v = R_VIEW[k];
        record.views[k] = {.visible = v.VISIBLE,
                           .xView = v.XVIEW,
                           .yView = v.YVIEW,
                           .wView = v.WVIEW,
                           .hView = v.HVIEW,
                           .xPort = v.XPORT,
                           .yPort = v.YPORT,
                           .wPort = v.WPORT,
                           .hPort = v.HPORT,
                           .hBorder = v.HBORDER,
                           .vBorder = v.VBORDER,
                           .hSpeed = v.HSPEED,
                           .vSpeed = v.VSPEED,
                           .object = v.INDEX};
    }
    // Runs to the count and not over the vector, or spare entries would end up in the game.
    for (std::int32_t i = 0; i < R_NUMB; ++i) {
        const RInstance& r = R_INSTANCE[std::size_t(i)];
        record.instances.push_back({.x = r.X, .y = r.Y, .object = r.INDEX, .id = r.ID, .code = r.CODE});
    }
    for (std::int32_t i = 0; i < R_TNUMB; ++i) {
        const RTile& t = R_TILE[std::size_t(i)];
        record.tiles.push_back({.x = t.X,
                                .y = t.Y,
                                .background = t.INDEX,
                                .xSource = t.XO,
                                .ySource = t.YO,
                                .width = t.W,
                                .height = t.H,
                                .depth = t.DEPTH,
                                .id = t.ID});
    }
    return record;
}

// Drops instances whose object is gone and tiles whose background is gone, keeping the order of
// the rest. Layers and views are left alone, since they are fixed slots.
void CRoom::CLEANUP()
{
    R_NUMB = keepIf(R_INSTANCE, R_NUMB, [](const RInstance& r) { return OBJECT_EXISTS(r.INDEX); });
    R_TNUMB = keepIf(R_TILE, R_TNUMB, [](const RTile& t) { return BACKGROUND_EXISTS(t.INDEX); });
}

// Renumbers a merged room's references to backgrounds and objects. It is meant for one run per
// room, as a second would shift the indexes again.
void CRoom::ADJUST(std::int32_t backgroundOffset, std::int32_t objectOffset, std::int32_t)
{
    // Taken once, as the same totals go into each mergedIndex call below.
    const std::int32_t backgrounds = BACKGROUND_NUMBER(), objects = OBJECT_NUMBER();
    for (RBackground& b : R_BACKGROUND)
        if (b.INDEX >= 0) b.INDEX = mergedIndex(b.INDEX, backgroundOffset, backgrounds);
    // Fresh ids keep merged instances and tiles apart from those already in the game.
    for (std::int32_t i = 0; i < R_NUMB; ++i) {
        RInstance& r = R_INSTANCE[std::size_t(i)];
        r.INDEX = mergedIndex(r.INDEX, objectOffset, objects);
        r.ID = ++ROOM_MAXID;
    }
    for (std::int32_t i = 0; i < R_TNUMB; ++i) {
        RTile& t = R_TILE[std::size_t(i)];
        t.INDEX = mergedIndex(t.INDEX, backgroundOffset, backgrounds);
        t.ID = ++ROOM_MAXTILEID;
    }
    // A view with a negative index is left as it is, like the layers above.
    for (RView& v : R_VIEW)
        if (v.INDEX >= 0) v.INDEX = mergedIndex(v.INDEX, objectOffset, objects);
}

// An index out of range leaves OUT as the caller passed it, so it should hold something usable
// beforehand. The other getters do the same, and the setters then change nothing.
void CRoom::GETBACKGROUND(std::int32_t i, RBackground& out) const
{
    if (i >= 0 && i < ROOM_LAYERS) out = R_BACKGROUND[std::size_t(i)];
}
void CRoom::SETBACKGROUND(std::int32_t i, const RBackground& b)
{
    if (i >= 0 && i < ROOM_LAYERS) R_BACKGROUND[std::size_t(i)] = b;
}
void CRoom::GETVIEW(std::int32_t i, RView& out) const
{
    if (i >= 0 && i < ROOM_VIEWS) out = R_VIEW[std::size_t(i)];
}
void CRoom::SETVIEW(std::int32_t i, const RView& v)
{
    if (i >= 0 && i < ROOM_VIEWS) R_VIEW[std::size_t(i)] = v;
}
void CRoom::GETINSTANCE(std::int32_t i, RInstance& out) const
{
    if (i >= 0 && i < R_NUMB) out = R_INSTANCE[std::size_t(i)];
}
// Replaces the whole entry, its id included, so changing one field means getting the instance
// first and keeping its ID.
void CRoom::SETINSTANCE(std::int32_t i, const RInstance& r)
{
    if (i >= 0 && i < R_NUMB) R_INSTANCE[std::size_t(i)] = r;
}
void CRoom::GETTILE(std::int32_t i, RTile& out) const
{
    if (i >= 0 && i < R_TNUMB) out = R_TILE[std::size_t(i)];
}
void CRoom::SETTILE(std::int32_t i, const RTile& t)
{
    if (i >= 0 && i < R_TNUMB) R_TILE[std::size_t(i)] = t;
}

// Gives the index of the new instance, which goes on top of the others, or -1 when the ids have
// run out.
std::int32_t CRoom::ADD(std::int32_t x, std::int32_t y, std::int32_t object)
{
    if (!ROOM_IDSLEFT(1, 0)) return -1;
    makeRoom(R_INSTANCE, R_NUMB);
    // Overwrites the whole spare entry, so no code or lock of an earlier instance shows through.
    R_INSTANCE[std::size_t(R_NUMB)] = RInstance{x, y, object, ++ROOM_MAXID, {}, false};
    return R_NUMB++;
}

void CRoom::DELETE(std::int32_t i)
{
    if (i < 0 || i >= R_NUMB) return;
    for (std::int32_t j = i; j + 1 < R_NUMB; ++j) R_INSTANCE[std::size_t(j)] = std::move(R_INSTANCE[std::size_t(j + 1)]);
    --R_NUMB;
}

// Moves one entry to the end of those in use: index 1 in [A, B, C, D] gives [A, C, D, B]. The
// range ends at the count, since the vector's own end would put the instance among the spares.
void CRoom::BRINGTOFRONT(std::int32_t i)
{
    if (i < 0 || i >= R_NUMB) return;
    std::rotate(R_INSTANCE.begin() + i, R_INSTANCE.begin() + i + 1, R_INSTANCE.begin() + R_NUMB);
}

void CRoom::SENDTOBACK(std::int32_t i)
{
    if (i < 0 || i >= R_NUMB) return;
    std::rotate(R_INSTANCE.begin(), R_INSTANCE.begin() + i, R_INSTANCE.begin() + i + 1);
}

// Locked instances move as well; the lock is not looked at here.
void CRoom::SHIFT(std::int32_t dx, std::int32_t dy)
{
    for (std::int32_t i = 0; i < R_NUMB; ++i) {
        R_INSTANCE[std::size_t(i)].X += dx;
        R_INSTANCE[std::size_t(i)].Y += dy;
    }
}

void CRoom::LOCK(bool b)
{
    for (std::int32_t i = 0; i < R_NUMB; ++i) R_INSTANCE[std::size_t(i)].LOCKED = b;
}

// Kind 1 sorts by X and 2 by Y, both ascending; other values sort by depth with the greatest
// first, so depths 0, 10, -5 become 10, 0, -5. Equal entries keep their order.
void CRoom::SORTINSTANCES(std::int32_t kind)
{
    if (kind == 1) {
        insertionSort(R_INSTANCE, R_NUMB, [](const RInstance& a, const RInstance& prev) { return prev.X > a.X; });
    } else if (kind == 2) {
        insertionSort(R_INSTANCE, R_NUMB, [](const RInstance& a, const RInstance& prev) { return prev.Y > a.Y; });
    } else {
        // Instances of deleted objects have no depth and stop the walk.
        insertionSort(R_INSTANCE, R_NUMB, [](const RInstance& a, const RInstance& prev) {
            // The existence tests have to stand before objectDepth, which reads the object without
            // a test.
            return OBJECT_EXISTS(a.INDEX) && OBJECT_EXISTS(prev.INDEX) && objectDepth(a.INDEX) > objectDepth(prev.INDEX);
        });
    }
}

// Turns a lasting id into the present index, or -1. Indexes change with deleting and sorting, so
// the id is the one to remember.
std::int32_t CRoom::FIND(std::int32_t id) const
{
    for (std::int32_t i = 0; i < R_NUMB; ++i)
        if (R_INSTANCE[std::size_t(i)].ID == id) return i;
    return -1;
}

// Searches from the end, because later instances lie over earlier ones.
std::int32_t CRoom::TOPINSTANCEAT(std::int32_t x, std::int32_t y) const
{
    for (std::int32_t i = R_NUMB - 1; i >= 0; --i)
        if (hits(R_INSTANCE[std::size_t(i)], x, y)) return i;
    return -1;
}

std::int32_t CRoom::BOTTOMINSTANCEAT(std::int32_t x, std::int32_t y) const
{
    for (std::int32_t i = 0; i < R_NUMB; ++i)
        if (hits(R_INSTANCE[std::size_t(i)], x, y)) return i;
    return -1;
}

// Tells whether at least one instance lies wholly outside the room. Those of deleted objects have
// no box and are passed over here.
bool CRoom::CHECKOUTSIDE() const
{
    for (std::int32_t i = 0; i < R_NUMB; ++i) {
        RBox box;
        if (instanceBox(R_INSTANCE[std::size_t(i)], true, box) && instanceOutside(box, R_WIDTH, R_HEIGHT)) return true;
    }
    return false;
}

void CRoom::REMOVEOUTSIDE()
{
    R_NUMB = keepIf(R_INSTANCE, R_NUMB, [this](const RInstance& r) {
        RBox box;
        // Instances without a box fail this test and go too, so more may be removed than
        // CHECKOUTSIDE hints at.
        return instanceBox(r, true, box) && !instanceOutside(box, R_WIDTH, R_HEIGHT);
    });
}

// The id in TILE is ignored and a fresh one given, so a tile copied from the list can be added
// again without sharing its id.
std::int32_t CRoom::ADDTILE(const RTile& tile)
{
    if (!ROOM_IDSLEFT(0, 1)) return -1;
    makeRoom(R_TILE, R_TNUMB);
    R_TILE[std::size_t(R_TNUMB)] = tile;
    R_TILE[std::size_t(R_TNUMB)].ID = ++ROOM_MAXTILEID;
    return R_TNUMB++;
}

void CRoom::DELETETILE(std::int32_t i)
{
    if (i < 0 || i >= R_TNUMB) return;
    for (std::int32_t j = i; j + 1 < R_TNUMB; ++j) R_TILE[std::size_t(j)] = R_TILE[std::size_t(j + 1)];
    --R_TNUMB;
}

// Removes the tiles of one depth, locked ones included, and keeps the order of the others.
void CRoom::DELETEALLTILES(std::int32_t depth)
{
    R_TNUMB = keepIf(R_TILE, R_TNUMB, [depth](const RTile& t) { return t.DEPTH != depth; });
}

void CRoom::SHIFTTILES(std::int32_t dx, std::int32_t dy, std::int32_t depth)
{
    for (std::int32_t i = 0; i < R_TNUMB; ++i) {
        RTile& t = R_TILE[std::size_t(i)];
        if (t.DEPTH != depth) continue;
        t.X += dx;
        t.Y += dy;
    }
}

void CRoom::LOCKTILES(bool b, std::int32_t depth)
{
    for (std::int32_t i = 0; i < R_TNUMB; ++i)
        if (R_TILE[std::size_t(i)].DEPTH == depth) R_TILE[std::size_t(i)].LOCKED = b;
}

// Kind 0 sorts all tiles by depth, greatest first, and ignores DEPTH. Kinds 1 and 2 sort by X or
// Y, and another value does nothing.
void CRoom::SORTTILES(std::int32_t kind, std::int32_t depth)
{
    if (kind == 0) {
        insertionSort(R_TILE, R_TNUMB, [](const RTile& a, const RTile& prev) { return prev.DEPTH < a.DEPTH; });
    } else if (kind == 1 || kind == 2) {
        // Only tiles of DEPTH walk, past whatever tile is directly before them.
        insertionSort(R_TILE, R_TNUMB, [kind, depth](const RTile& a, const RTile& prev) {
            // A tile of DEPTH at X 10 passes one at X 20 even if that has another depth, and
            // thereby moves the other tile back one place.
            return a.DEPTH == depth && (kind == 1 ? prev.X > a.X : prev.Y > a.Y);
        });
    }
}

std::int32_t CRoom::FINDTILE(std::int32_t id) const
{
    for (std::int32_t i = 0; i < R_TNUMB; ++i)
        if (R_TILE[std::size_t(i)].ID == id) return i;
    return -1;
}

// Looks at one depth only, so a tile of another depth lying over the point does not hide the hit.
std::int32_t CRoom::TOPTILEAT(std::int32_t x, std::int32_t y, std::int32_t depth) const
{
    for (std::int32_t i = R_TNUMB - 1; i >= 0; --i) {
        const RTile& t = R_TILE[std::size_t(i)];
        if (t.DEPTH == depth && t.X <= x && x < t.X + t.W && t.Y <= y && y < t.Y + t.H) return i;
    }
    return -1;
}

bool CRoom::CHECKTILEOUTSIDE() const
{
    for (std::int32_t i = 0; i < R_TNUMB; ++i)
        if (tileOutside(R_TILE[std::size_t(i)], R_WIDTH, R_HEIGHT)) return true;
    return false;
}

// Uses the same test as CHECKTILEOUTSIDE, so that check gives false afterwards.
void CRoom::REMOVETILEOUTSIDE()
{
    R_TNUMB = keepIf(R_TILE, R_TNUMB, [this](const RTile& t) { return !tileOutside(t, R_WIDTH, R_HEIGHT); });
}

// Paints from back to front: colour, first layer pass, objects, second layer pass, with the last
// argument telling the passes apart. Without R_SHOWCOLOR nothing is filled here, and the canvas
// keeps what it held beneath the layers.
void CRoom::DRAW(CBitmap& canvas, std::int32_t x, std::int32_t y)
{
    if (R_SHOWCOLOR) BITMAP24_FILLRECT(canvas, 0, 0, canvas.width(), canvas.height(), R_COLOR);
    ROOM_DRAWLAYERS(*this, canvas, x, y, false);
    ROOM_DRAWOBJECTS(*this, canvas, x, y, RRoomDrawOptions{});
    ROOM_DRAWLAYERS(*this, canvas, x, y, true);
}

}  // namespace vorge
