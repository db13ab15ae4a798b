// Room_Class.cpp: room settings, instance bookkeeping, per-object lists, activation,
// depth order, tiles and the two room records.
#include "Room/Room_Class.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <type_traits>

#include "Background/Background_Class.h"
#include "Background/Background_Main.h"
#include "Object/Object_Main.h"
#include "Room/Room_Record.h"
#include "Support/Support_Stream.h"

namespace quon {

namespace {

// SAVEGAMETOSTREAM writes this number first and LOADGAMEFROMSTREAM refuses a record that starts
// with another. The fields carry no tags, so a change to their order or types needs a new number
// here.
constexpr std::int32_t kSaveRecordVersion = 540;
// Smallest encoded sizes, for checking counts against the bytes left.
constexpr std::int64_t kSavedInstanceBytes = 30 * 4 + 29 * 8 + 4 + 4;
// INDEX, XO, YO, W, H, ID, BLEND and VISIBLE at 4 bytes, and X, Y, DEPTH, XSCALE, YSCALE and ALPHA
// at 8, make 80 bytes a tile. A field added to the saved tile has to be added here too.
constexpr std::int64_t kSavedTileBytes = 8 * 4 + 6 * 8;

// The object must not be negative, since the cast would turn it into a huge size; addToLists
// checks that first. Missing lists are made empty on the way: with 3 lists held, object 5 grows
// them to 6.
void addTo(std::vector<std::vector<CInstance*>>& lists, std::int32_t object, CInstance* inst)
{
    if (lists.size() <= static_cast<std::size_t>(object)) lists.resize(static_cast<std::size_t>(object) + 1);
    lists[object].push_back(inst);
}

std::int32_t countOf(const std::vector<std::vector<CInstance*>>& lists, std::int32_t object)
{
    if (object < 0 || static_cast<std::size_t>(object) >= lists.size()) return 0;
    return static_cast<std::int32_t>(lists[object].size());
}

// countOf gives 0 for an object without a list, so the one test on N also covers an object number
// out of range.
CInstance* memberOf(const std::vector<std::vector<CInstance*>>& lists, std::int32_t object, std::int32_t n)
{
    if (n < 0 || n >= countOf(lists, object)) return nullptr;
    return lists[object][n];
}

// Stable: equal depths keep their order, and nothing moves past a NaN depth. FETCH is
// called with the item a few places ahead of the one whose depth is read.
template <class T, class Depth, class Fetch>
void sortByDepth(std::vector<T>& items, Depth depth, Fetch fetch)
{
    constexpr std::size_t ahead = 8;
    bool sorted = true, hasNaN = false;
    // One pass finds out whether any work is needed. A comparison with NaN is false, so a NaN
    // never counts as out of order: depths 5, NaN, 9 are taken as sorted and stay as they are.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i + ahead < items.size()) fetch(items[i + ahead]);
        if (std::isnan(depth(items[i]))) hasNaN = true;
        if (i > 0 && depth(items[i - 1]) < depth(items[i])) sorted = false;
    }
    if (sorted) return;
    // With a NaN present the comparison is no strict weak ordering, which std::stable_sort
    // requires, so that case must go to the insertion sort below.
    if (!hasNaN) {
        // Without NaNs the merge sort gives the insertion sort's order.
        std::stable_sort(items.begin(), items.end(),
                         [&](const T& a, const T& b) { return depth(a) > depth(b); });
        return;
    }
    // Each item moves forward past smaller depths and stops at the first that is not smaller, a
    // NaN included: 1, 3, NaN, 2, 4 becomes 3, 1, NaN, 4, 2. The time grows with the square of the
    // count at worst.
    for (std::size_t i = 1; i < items.size(); ++i)
        for (std::size_t j = i; j > 0 && depth(items[j - 1]) < depth(items[j]); --j) std::swap(items[j - 1], items[j]);
}

// The right and bottom edges are outside, so of two tiles side by side just one is hit on their
// common edge: a tile at X 0 with W 16 is hit at 0 and 15.5 but not at 16.
bool tileHit(const RTile& t, double x, double y) { return t.X <= x && x < t.X + t.W && t.Y <= y && y < t.Y + t.H; }

}  // namespace

CRoom::CRoom() { CLEAR(); }

// The constructor, ASSIGN and both loaders start from here. The per-object lists and the id index
// hold plain pointers into R_INSTANCE, so FREE_LISTS has to follow once the instances are gone.
void CRoom::CLEAR()
{
    R_CAPTION.clear();
    R_SPEED = 30;
    R_WIDTH = 640;
    R_HEIGHT = 480;
    R_PERSISTENT = false;
    R_COLOR = 0xc0c0c0;
    R_SHOWCOLOR = true;
    for (CBack& b : R_BACKGROUND) b = CBack();
    R_ENABLEVIEWS = false;
    for (CView& v : R_VIEW) v = CView();
    R_CODE.clear();
    R_INSTANCE.clear();
    R_INSTANCE_DEACT.clear();
    R_TILE.clear();
    R_LASTTILE = -1;
    FREE_LISTS();
}

// The inner lists are emptied rather than dropped, which keeps their memory for the next fill.
// Raising listChanges makes box orders taken earlier fail takenAt, so their old pointers are not
// mistaken for current ones.
void CRoom::FREE_LISTS()
{
    for (auto& l : byObject) l.clear();
    for (auto& l : byObjectRecursive) l.clear();
    ++listChanges;
    byId.clear();
    idsShadowed = false;
}

// When an id is held twice the instance indexed last gets the entry, and idsShadowed records that
// the index no longer tells the whole story. The flag is lowered only by FREE_LISTS or at the
// start of rebuildIds.
void CRoom::indexId(CInstance* inst)
{
    auto [entry, fresh] = byId.try_emplace(inst->I_ID, inst);
    if (fresh || entry->second == inst) return;
    idsShadowed = true;
    entry->second = inst;
}

// Only while no two active instances share an id; otherwise the caller rebuilds.
void CRoom::unindexId(const CInstance* inst)
{
    // The entry is compared by pointer as well as by id, so taking out one instance cannot drop an
    // entry that belongs to another.
    if (auto entry = byId.find(inst->I_ID); entry != byId.end() && entry->second == inst) byId.erase(entry);
}

// The flag is lowered before the walk because indexId raises it again if ids are still shared. The
// walk follows R_INSTANCE, so the last instance there with a shared id owns the entry.
void CRoom::rebuildIds()
{
    byId.clear();
    idsShadowed = false;
    byId.reserve(R_INSTANCE.size());
    for (const auto& inst : R_INSTANCE) indexId(inst.get());
}

// Call this after I_ID has been given its new value; oldId is then the only way to find the entry
// the instance had.
void CRoom::IDCHANGED(CInstance* inst, std::int32_t oldId)
{
    if (inst->I_ID == oldId) return;
    // If another instance owns the entry for the old id, it stays, and only the new id is indexed.
    if (auto entry = byId.find(oldId); entry != byId.end() && entry->second == inst) {
        byId.erase(entry);
        // Another active instance may still carry the old id.
        if (idsShadowed) {
            // The rebuild reads the new I_ID from R_INSTANCE, so the instance needs no separate
            // indexing afterwards.
            rebuildIds();
            return;
        }
    }
    indexId(inst);
}

CInstance* CRoom::findById(std::int32_t id) const
{
    const auto entry = byId.find(id);
    if (entry == byId.end()) return nullptr;
    // A marked instance stays in R_INSTANCE and in the index until REMOVEMARKED, so it has to be
    // passed over here.
    if (!entry->second->MARKED()) return entry->second;
    // Without shared ids a marked entry means there is no other candidate. With them an unmarked
    // instance may hold the same id outside the index, so the lookup goes on in the base class.
    return idsShadowed ? IWorld::findById(id) : nullptr;
}

void CRoom::ASSIGN(const CRoom* source)
{
    CLEAR();
    // The room has been cleared by now, so a null source leaves an empty room with the default
    // settings.
    if (!source || source == this) return;
    R_CAPTION = source->R_CAPTION;
    R_WIDTH = source->R_WIDTH;
    R_HEIGHT = source->R_HEIGHT;
    R_SPEED = source->R_SPEED;
    R_PERSISTENT = source->R_PERSISTENT;
    R_COLOR = source->R_COLOR;
    R_SHOWCOLOR = source->R_SHOWCOLOR;
    R_CODE = source->R_CODE;
    std::copy(std::begin(source->R_BACKGROUND), std::end(source->R_BACKGROUND), std::begin(R_BACKGROUND));
    std::copy(std::begin(source->R_VIEW), std::end(source->R_VIEW), std::begin(R_VIEW));
    R_ENABLEVIEWS = source->R_ENABLEVIEWS;
    // The copies are made in this room's own pool, because REMOVEMARKED relies on that pool's
    // count of marked instances.
    auto copyList = [this](const auto& from, auto& to) {
        to.reserve(from.size());
        for (const auto& inst : from) {
            auto copy = instancePool.make();
            copy->CREATE(0, 0, 0, 0);
            copy->ASSIGN(*inst);
            to.push_back(std::move(copy));
        }
    };
    copyList(source->R_INSTANCE, R_INSTANCE);
    copyList(source->R_INSTANCE_DEACT, R_INSTANCE_DEACT);
    R_TILE = source->R_TILE;
    // Needed last: the copies went straight into the two lists, and their object and id are known
    // only after the instance's ASSIGN.
    CREATE_LISTS();
}

CBack* CRoom::GETBACKGROUND(std::int32_t index)
{
    return index >= 0 && index < ROOM_LAYERS ? &R_BACKGROUND[index] : nullptr;
}

CView* CRoom::GETVIEW(std::int32_t index) { return index >= 0 && index < ROOM_VIEWS ? &R_VIEW[index] : nullptr; }

CInstance* CRoom::GETINSTANCE(std::int32_t index) const
{
    return index >= 0 && index < R_NUMB() ? R_INSTANCE[index].get() : nullptr;
}

CInstance* CRoom::GETINSTANCEDEACT(std::int32_t index) const
{
    return index >= 0 && index < R_NUMB_DEACT() ? R_INSTANCE_DEACT[index].get() : nullptr;
}

// Counts instances of exactly this object, while the RECURSIVE form also counts those of its
// descendants. Both cover active instances only, and marked ones until REMOVEMARKED has run.
std::int32_t CRoom::OBJ_NUMBER(std::int32_t object) const { return countOf(byObject, object); }
CInstance* CRoom::OBJ_INSTANCE(std::int32_t object, std::int32_t n) const { return memberOf(byObject, object, n); }
std::int32_t CRoom::OBJ_NUMBER_RECURSIVE(std::int32_t object) const { return countOf(byObjectRecursive, object); }
CInstance* CRoom::OBJ_INSTANCE_RECURSIVE(std::int32_t object, std::int32_t n) const
{
    return memberOf(byObjectRecursive, object, n);
}

// The span looks straight into the recursive list, so it must not be used after instances are
// added or the lists are rebuilt.
std::span<CInstance* const> CRoom::objectInstances(std::int32_t object) const
{
    if (object < 0 || static_cast<std::size_t>(object) >= byObjectRecursive.size()) return {};
    return byObjectRecursive[static_cast<std::size_t>(object)];
}

// Instances of objects outside the object registry (a damaged save, an object that is
// gone) are kept in the room but in no per-object list.
void CRoom::addToLists(CInstance* inst)
{
    const std::int32_t objects = OBJECT_NUMBER();
    std::int32_t n = inst->I_OBJECTINDEX;
    // Leaving before listChanges is raised is right, as an instance that enters no list makes no
    // box order out of date.
    if (n < 0 || n >= objects) return;
    ++listChanges;
    addTo(byObject, n, inst);
    // The step bound keeps a parent loop in damaged data from hanging the game.
    for (std::int32_t steps = 0; steps < objects && n >= 0 && n < objects; ++steps) {
        const CObject* o = OBJECT_DATA(n);
        if (!o) break;
        // An instance of object 4 with parent 2 enters the recursive lists of 4 and of 2, but the
        // plain list of 4 alone. That is how a search for a parent finds its children's instances
        // without walking the tree.
        addTo(byObjectRecursive, n, inst);
        n = o->O_PARENT;
    }
}

// Walking R_INSTANCE gives every per-object list the room's current order. The version is raised
// here as well, since a room left without instances makes no call to addToLists that would do it.
void CRoom::rebuildLists()
{
    ++listChanges;
    for (auto& l : byObject) l.clear();
    for (auto& l : byObjectRecursive) l.clear();
    for (const auto& inst : R_INSTANCE) addToLists(inst.get());
}

// Call this whenever R_INSTANCE has been filled directly rather than through ADDINSTANCE.
void CRoom::CREATE_LISTS()
{
    rebuildLists();
    rebuildIds();
}

std::span<CInstance* const> CRoom::instancesOf(std::int32_t object) const
{
    if (object < 0 || static_cast<std::size_t>(object) >= byObject.size()) return {};
    return byObject[static_cast<std::size_t>(object)];
}

// Growing the orders moves them, and the boxes they hold stay where they are: KNOWN may
// be another order's.
static_assert(std::is_nothrow_move_constructible_v<CBoxOrder>);

CBoxOrder& CRoom::boxesOf(std::int32_t object, std::span<const common::TRect> known)
{
    CBoxOrder& order = heldBoxesOf(object);
    // Every change to the per-object lists raises listChanges, which keeps the promise take asks
    // for: the same version means the same list. The list is that of the object alone, without its
    // descendants.
    order.take(instancesOf(object), listChanges, known);
    return order;
}

// Hands out the order as it stands, perhaps never taken or out of date; takenAt tells whether it
// matches the present lists.
CBoxOrder& CRoom::heldBoxesOf(std::int32_t object)
{
    assert(object >= 0);
    const auto n = static_cast<std::size_t>(object);
    // Growing may move all the orders, so a reference from an earlier call can be left dangling by
    // a call with a higher object number.
    if (boxOrders.size() <= n) boxOrders.resize(n + 1);
    return boxOrders[n];
}

// Unlike heldBoxesOf this never grows the orders, so references to them stay good, and an object
// without one gives null. The order returned may be out of date.
const CBoxOrder* CRoom::keptBoxesOf(std::int32_t object) const
{
    const auto n = static_cast<std::size_t>(object);
    return object >= 0 && n < boxOrders.size() ? &boxOrders[n] : nullptr;
}

CInstance* CRoom::ADDINSTANCE(double x, double y, std::int32_t object)
{
    // The counter stops at the last id rather than overflowing: only a damaged file starts
    // so near it, and instances that share an id are looked up as after loading such a file.
    if (ROOM_MAXID < INT32_MAX) ++ROOM_MAXID;
    auto inst = instancePool.make();
    inst->CREATE(x, y, ROOM_MAXID, object);
    // Taken before the move, which leaves inst empty. The room owns the instance and the caller
    // gets a plain pointer.
    CInstance* added = inst.get();
    R_INSTANCE.push_back(std::move(inst));
    addToLists(added);
    indexId(added);
    return added;
}

// Deactivated instances stay. The per-object lists and the id index cover active instances only,
// so they can be emptied whole.
void CRoom::CLEARINSTANCES()
{
    R_INSTANCE.clear();
    FREE_LISTS();
}

void CRoom::REMOVEMARKED()
{
    // Every instance of both lists lives in the room's pool: while it holds no marked
    // instance, the walk would find none.
    if (instancePool.marked() == 0) return;
    const auto before = R_INSTANCE.size();
    std::erase_if(R_INSTANCE, [this](const TInstancePtr& i) {
        // The entry must go before the instance is destroyed. While ids are shared, another holder
        // of the id may need the entry, so the index is rebuilt at the end instead.
        if (i->MARKED() && !idsShadowed) unindexId(i.get());
        return i->MARKED();
    });
    // The marked instances the pool counted may all be deactivated, and those are not removed
    // here. Then R_INSTANCE is unchanged and its lists still hold.
    if (R_INSTANCE.size() == before) return;
    rebuildLists();
    if (idsShadowed) rebuildIds();
}

// Setting I_DEACTIVATED does not move an instance by itself; it changes lists here. An activated
// one goes to the end of R_INSTANCE whatever its depth, until SORTINSTANCES runs.
void CRoom::UPDATEACTIVE()
{
    const auto flagged = [](const TInstancePtr& i) { return i->I_DEACTIVATED; };
    const auto cleared = [](const TInstancePtr& i) { return !i->I_DEACTIVATED; };
    const bool anyOut = std::any_of(R_INSTANCE.begin(), R_INSTANCE.end(), flagged);
    const bool anyIn = std::any_of(R_INSTANCE_DEACT.begin(), R_INSTANCE_DEACT.end(), cleared);
    if (!anyOut && !anyIn) return;
    // Moves the matching instances of FROM to the end of TO, both keeping their order.
    // The id index follows each move while no two active instances share an id.
    auto move = [this](auto& from, auto& to, auto matches, bool activating) {
        // KEEP trails the walk and marks where the next staying instance goes, so the gaps close
        // in one pass without reordering.
        auto keep = from.begin();
        for (auto& inst : from) {
            if (matches(inst)) {
                if (activating)
                    indexId(inst.get());
                else if (!idsShadowed)
                    unindexId(inst.get());
                to.push_back(std::move(inst));
            } else {
                *keep++ = std::move(inst);
            }
        }
        from.erase(keep, from.end());
    };
    // If an instance with id 7 comes in while another with id 7 goes out, the first move raises
    // idsShadowed and the second leaves the index alone. The rebuild below then finds one holder
    // of 7 and lowers the flag.
    if (anyIn) move(R_INSTANCE_DEACT, R_INSTANCE, cleared, true);
    if (anyOut) move(R_INSTANCE, R_INSTANCE_DEACT, flagged, false);
    rebuildLists();
    if (idsShadowed) rebuildIds();
}

// Larger depths come first. Only R_INSTANCE is reordered: the per-object lists keep their order,
// and listChanges its value, until the next rebuild.
void CRoom::SORTINSTANCES()
{
    // Each instance's depth lies in a cache line of its own.
    sortByDepth(
        R_INSTANCE, [](const TInstancePtr& i) { return i->I_DEPTH; },
        [](const TInstancePtr& i) { __builtin_prefetch(&i->I_DEPTH); });
}

void CRoom::SCROLLBACKGROUND()
{
    for (CBack& b : R_BACKGROUND) {
        b.X += b.HSPEED;
        b.Y += b.VSPEED;
    }
}

// The ID in the tile passed in is replaced by a new one. The result is the position in R_TILE, not
// that ID, and it shifts when an earlier tile is deleted or the tiles are sorted.
std::int32_t CRoom::ADDTILE(const RTile& tile)
{
    R_TILE.push_back(tile);
    if (ROOM_MAXTILEID < INT32_MAX) ++ROOM_MAXTILEID;
    R_TILE.back().ID = ROOM_MAXTILEID;
    R_LASTTILE = R_TNUMB() - 1;
    return R_LASTTILE;
}

void CRoom::CLEARTILES()
{
    R_TILE.clear();
    R_TILE.shrink_to_fit();
}

// Later tiles move down one place, so positions held for them are off by one. R_LASTTILE is not
// adjusted, which FINDTILE allows for.
void CRoom::DELETETILE(std::int32_t index)
{
    if (index >= 0 && index < R_TNUMB()) R_TILE.erase(R_TILE.begin() + index);
}

bool CRoom::GETTILE(std::int32_t index, RTile& out) const
{
    if (index < 0 || index >= R_TNUMB()) return false;
    out = R_TILE[index];
    return true;
}

// Replaces the whole tile, its ID and depth included, and leaves it at its position even if the
// depth is new.
void CRoom::SETTILE(std::int32_t index, const RTile& tile)
{
    if (index >= 0 && index < R_TNUMB()) R_TILE[index] = tile;
}

std::int32_t CRoom::FINDTILE(std::int32_t id)
{
    // R_LASTTILE is only a hint. Deleting and sorting leave it as it was, so both its range and
    // the ID found there are checked before it is used.
    if (R_LASTTILE >= 0 && R_LASTTILE < R_TNUMB() && R_TILE[R_LASTTILE].ID == id) return R_LASTTILE;
    for (std::int32_t i = 0; i < R_TNUMB(); ++i)
        if (R_TILE[i].ID == id) return R_LASTTILE = i;
    return -1;
}

std::int32_t CRoom::FINDTILEAT(std::int32_t x, std::int32_t y, bool foreground)
{
    for (std::int32_t i = 0; i < R_TNUMB(); ++i) {
        const RTile& t = R_TILE[i];
        // Depth 0 counts as background here. The first match in list order wins, which after
        // SORTTILES is the one with the largest depth.
        if (tileHit(t, x, y) && (t.DEPTH < 0) == foreground) return R_LASTTILE = i;
    }
    return -1;
}

void CRoom::DELETETILESAT(std::int32_t x, std::int32_t y, bool foreground)
{
    std::erase_if(R_TILE, [&](const RTile& t) {
        // All four edges count as inside, unlike in tileHit: a tile at X 0 with W 16 is also
        // deleted at x 16. A tile of depth 0 goes with either value of FOREGROUND.
        const bool inside = t.X <= x && x <= t.X + t.W && t.Y <= y && y <= t.Y + t.H;
        return inside && (foreground ? t.DEPTH <= 0 : t.DEPTH >= 0);
    });
}

void CRoom::SORTTILES()
{
    // Tiles lie side by side in the vector itself, so there is no pointer to follow and nothing to
    // fetch ahead.
    sortByDepth(R_TILE, [](const RTile& t) { return t.DEPTH; }, [](const RTile&) {});
}

void CRoom::HIDETILESDEPTH(double depth)
{
    for (RTile& t : R_TILE)
        if (t.DEPTH == depth) t.VISIBLE = false;
}

void CRoom::SHOWTILESDEPTH(double depth)
{
    for (RTile& t : R_TILE)
        if (t.DEPTH == depth) t.VISIBLE = true;
}

void CRoom::DELETETILESDEPTH(double depth)
{
    std::erase_if(R_TILE, [&](const RTile& t) { return t.DEPTH == depth; });
}

void CRoom::SHIFTTILESDEPTH(double depth, double dx, double dy)
{
    for (RTile& t : R_TILE)
        if (t.DEPTH == depth) {
            t.X += dx;
            t.Y += dy;
        }
}

std::int32_t CRoom::FINDTILEATDEPTH(double depth, double x, double y)
{
    for (std::int32_t i = 0; i < R_TNUMB(); ++i)
        if (R_TILE[i].DEPTH == depth && tileHit(R_TILE[i], x, y)) return R_LASTTILE = i;
    return -1;
}

void CRoom::DELETETILESATDEPTH(double depth, double x, double y)
{
    std::erase_if(R_TILE, [&](const RTile& t) { return t.DEPTH == depth && tileHit(t, x, y); });
}

void CRoom::CHANGETILESDEPTH(double oldDepth, double newDepth)
{
    // The tiles keep their places in the list, so depth order is restored only by the next
    // SORTTILES.
    for (RTile& t : R_TILE)
        if (t.DEPTH == oldDepth) t.DEPTH = newDepth;
}

// The settings the saved-game record begins with, up to the layer count, which must be 8.
bool CRoom::readSettings(common::CStream& in)
{
    R_CAPTION = in.READSTRING();
    R_WIDTH = in.READINTEGER();
    R_HEIGHT = in.READINTEGER();
    R_SPEED = in.READINTEGER();
    R_PERSISTENT = in.READBOOLEAN();
    R_COLOR = in.READINTEGER();
    R_SHOWCOLOR = in.READBOOLEAN();
    R_CODE = in.READSTRING();
    // R_BACKGROUND has a fixed size and the layers follow without tags, so with another count
    // everything after this would be read out of step.
    if (in.READINTEGER() != ROOM_LAYERS) return false;
    return true;
}

bool CRoom::LOADFROMSTREAM(common::CStream& in)
{
    CLEAR();
    // The file is decoded into a separate record first, so a failed read leaves the room cleared
    // rather than half filled.
    common::RRoomRecord record;
    if (!common::readGameRecord(in, record)) return false;
    fromRecord(std::move(record));
    return true;
}

void CRoom::fromRecord(common::RRoomRecord&& record)
{
    CLEAR();
    R_CAPTION = std::move(record.caption);
    R_WIDTH = record.width;
    R_HEIGHT = record.height;
    R_SPEED = record.speed;
    R_PERSISTENT = record.persistent;
    R_COLOR = record.colour;
    R_SHOWCOLOR = record.showColour;
    R_CODE = std::move(record.code);
    // One index serves both sides, so the record may hold no more layers than R_BACKGROUND. The
    // room's size has to be set before this loop because stretched layers are scaled from it.
    for (std::size_t k = 0; k < record.layers.size(); ++k) {
        const common::RRoomLayer& l = record.layers[k];
        CBack& b = R_BACKGROUND[k];
        b.VISIBLE = l.visible;
        b.FOREGROUND = l.foreground;
        b.INDEX = l.background;
        b.X = l.x;
        b.Y = l.y;
        b.HTILED = l.hTiled;
        b.VTILED = l.vTiled;
        b.HSPEED = l.hSpeed;
        b.VSPEED = l.vSpeed;
        b.BLEND = 0xffffff;
        b.ALPHA = 1;
        // A stretched layer is scaled to the room by its background's size, known by now.
        if (const CBackground* bg = l.stretch ? BACKGROUND_DATA(b.INDEX) : nullptr) {
            // A 640 wide room with a 320 wide background gives XSCALE 2. A size of zero would be a
            // division by zero, so the scale then keeps the value CBack starts with.
            if (bg->I_W > 0) b.XSCALE = double(R_WIDTH) / bg->I_W;
            if (bg->I_H > 0) b.YSCALE = double(R_HEIGHT) / bg->I_H;
        }
    }
    R_ENABLEVIEWS = record.enableViews;
    for (std::size_t k = 0; k < record.views.size(); ++k) {
        const common::RRoomView& v = record.views[k];
        R_VIEW[k] = CView{.VISIBLE = v.visible,
                          .XVIEW = v.xView,
                          .YVIEW = v.yView,
                          .WVIEW = v.wView,
                          .HVIEW = v.hView,
                          .XPORT = v.xPort,
                          .YPORT = v.yPort,
                          .WPORT = v.wPort,
                          .HPORT = v.hPort,
                          .ANGLE = 0,
                          .HBORDER = v.hBorder,
                          .VBORDER = v.vBorder,
                          .HSPEED = v.hSpeed,
                          .VSPEED = v.vSpeed,
                          .INDEX = v.object};
    }
    R_INSTANCE.reserve(record.instances.size());
    for (common::RRoomInstance& i : record.instances) {
        auto inst = instancePool.make();
        inst->CREATE(i.x, i.y, i.id, i.object);
        inst->I_INITCODE = std::move(i.code);
        R_INSTANCE.push_back(std::move(inst));
    }
    // The new tiles start with RTile's own defaults, and the scales, BLEND, ALPHA and VISIBLE keep
    // them, as nothing below sets those fields.
    R_TILE.resize(record.tiles.size());
    for (std::size_t k = 0; k < record.tiles.size(); ++k) {
        const common::RRoomTile& t = record.tiles[k];
        RTile& tile = R_TILE[k];
        tile.X = t.x;
        tile.Y = t.y;
        tile.INDEX = t.background;
        tile.XO = t.xSource;
        tile.YO = t.ySource;
        tile.W = t.width;
        tile.H = t.height;
        tile.DEPTH = t.depth;
        tile.ID = t.id;
    }
    // The instances were pushed without being indexed, so until this call neither lookups by id
    // nor those by object find them.
    CREATE_LISTS();
}

// The order of the writes is the format: LOADGAMEFROMSTREAM and readSettings must read the same
// fields in the same order and types.
void CRoom::SAVEGAMETOSTREAM(common::CStream& out) const
{
    out.WRITEINTEGER(kSaveRecordVersion);
    out.WRITESTRING(R_CAPTION);
    out.WRITEINTEGER(R_WIDTH);
    out.WRITEINTEGER(R_HEIGHT);
    out.WRITEINTEGER(R_SPEED);
    out.WRITEBOOLEAN(R_PERSISTENT);
    out.WRITEINTEGER(R_COLOR);
    out.WRITEBOOLEAN(R_SHOWCOLOR);
    out.WRITESTRING(R_CODE);
    out.WRITEINTEGER(ROOM_LAYERS);
    for (const CBack& b : R_BACKGROUND) {
        out.WRITEBOOLEAN(b.VISIBLE);
        out.WRITEBOOLEAN(b.FOREGROUND);
        out.WRITEINTEGER(b.INDEX);
        out.WRITEREAL(b.X);
        out.WRITEREAL(b.Y);
        out.WRITEBOOLEAN(b.HTILED);
        out.WRITEBOOLEAN(b.VTILED);
        for (double d : {b.XSCALE, b.YSCALE, b.HSPEED, b.VSPEED}) out.WRITEREAL(d);
        out.WRITEINTEGER(b.BLEND);
        out.WRITEREAL(b.ALPHA);
    }
    out.WRITEBOOLEAN(R_ENABLEVIEWS);
    out.WRITEINTEGER(ROOM_VIEWS);
    for (const CView& v : R_VIEW) {
        out.WRITEBOOLEAN(v.VISIBLE);
        for (std::int32_t f : {v.XVIEW, v.YVIEW, v.WVIEW, v.HVIEW, v.XPORT, v.YPORT, v.WPORT, v.HPORT})
            out.WRITEINTEGER(f);
        out.WRITEREAL(v.ANGLE);
        for (std::int32_t f : {v.HBORDER, v.VBORDER, v.HSPEED, v.VSPEED, v.INDEX}) out.WRITEINTEGER(f);
    }
    out.WRITEINTEGER(R_NUMB());
    for (const auto& inst : R_INSTANCE) inst->SAVETOSTREAM(out);
    // Deactivated instances are written as a list of their own, so loading puts each back on its
    // side without a call to UPDATEACTIVE.
    out.WRITEINTEGER(R_NUMB_DEACT());
    for (const auto& inst : R_INSTANCE_DEACT) inst->SAVETOSTREAM(out);
    out.WRITEINTEGER(R_TNUMB());
    for (const RTile& t : R_TILE) {
        out.WRITEREAL(t.X);
        out.WRITEREAL(t.Y);
        for (std::int32_t f : {t.INDEX, t.XO, t.YO, t.W, t.H}) out.WRITEINTEGER(f);
        out.WRITEREAL(t.DEPTH);
        out.WRITEINTEGER(t.ID);
        out.WRITEREAL(t.XSCALE);
        out.WRITEREAL(t.YSCALE);
        out.WRITEINTEGER(t.BLEND);
        out.WRITEREAL(t.ALPHA);
        out.WRITEBOOLEAN(t.VISIBLE);
    }
}

bool CRoom::LOADGAMEFROMSTREAM(common::CStream& in)
{
    // From here on a false result leaves the room cleared or partly filled, not as it was before
    // the call.
    CLEAR();
    if (in.READINTEGER() != kSaveRecordVersion) return false;
    if (!readSettings(in)) return false;
    for (CBack& b : R_BACKGROUND) {
        b.VISIBLE = in.READBOOLEAN();
        b.FOREGROUND = in.READBOOLEAN();
        b.INDEX = in.READINTEGER();
        b.X = in.READREAL();
        b.Y = in.READREAL();
        b.HTILED = in.READBOOLEAN();
        b.VTILED = in.READBOOLEAN();
        for (double* d : {&b.XSCALE, &b.YSCALE, &b.HSPEED, &b.VSPEED}) *d = in.READREAL();
        b.BLEND = in.READINTEGER();
        b.ALPHA = in.READREAL();
    }
    R_ENABLEVIEWS = in.READBOOLEAN();
    if (in.READINTEGER() != ROOM_VIEWS) return false;
    for (CView& v : R_VIEW) {
        v.VISIBLE = in.READBOOLEAN();
        for (std::int32_t* f : {&v.XVIEW, &v.YVIEW, &v.WVIEW, &v.HVIEW, &v.XPORT, &v.YPORT, &v.WPORT, &v.HPORT})
            *f = in.READINTEGER();
        v.ANGLE = in.READREAL();
        for (std::int32_t* f : {&v.HBORDER, &v.VBORDER, &v.HSPEED, &v.VSPEED, &v.INDEX}) *f = in.READINTEGER();
    }
    for (auto* list : {&R_INSTANCE, &R_INSTANCE_DEACT}) {
        // The count is checked against the bytes left before memory is reserved, so a damaged
        // count cannot ask for far more instances than the stream could hold.
        const std::int32_t count = in.readCount(kSavedInstanceBytes);
        list->reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            auto inst = instancePool.make();
            // CREATE gets placeholder zeros; the object, id and the rest come from the stream,
            // which is why indexing waits until everything is read.
            inst->CREATE(0, 0, 0, 0);
            inst->LOADFROMSTREAM(in);
            list->push_back(std::move(inst));
        }
    }
    const std::int32_t tiles = in.readCount(kSavedTileBytes);
    R_TILE.resize(static_cast<std::size_t>(tiles));
    for (RTile& t : R_TILE) {
        t.X = in.READREAL();
        t.Y = in.READREAL();
        for (std::int32_t* f : {&t.INDEX, &t.XO, &t.YO, &t.W, &t.H}) *f = in.READINTEGER();
        t.DEPTH = in.READREAL();
        t.ID = in.READINTEGER();
        t.XSCALE = in.READREAL();
        t.YSCALE = in.READREAL();
        t.BLEND = in.READINTEGER();
        t.ALPHA = in.READREAL();
        t.VISIBLE = in.READBOOLEAN();
    }
    // Done even when the stream has failed, so that the lists and the id index match whatever
    // instances were made.
    CREATE_LISTS();
    // Reads are not checked one by one; a failure anywhere above shows up here.
    return !in.failed();
}

}  // namespace quon
