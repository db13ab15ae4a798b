// Room_Form.cpp: the room editor's rules and its image.
#include "Forms/Room/Room_Form.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Room/Room_Draw.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_Various.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

constexpr TGraphicsColor kWhite = 0xFFFFFF;
constexpr TGraphicsColor kBlack = 0;
// While the dragged instance or tile stays out of the way of a deletion under it.
constexpr std::int32_t kAside = -10000000;

bool isEmpty(const common::TRect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// Snaps below 1 count as 1: a room from anywhere must not divide by zero.
std::int32_t atLeastOne(std::int32_t v)
{
    return v < 1 ? 1 : v;
}

std::int32_t clampToInt(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// The picture of an object without a sprite: a blue ball on the transparent colour.
TBitmap24 makePlaceholder()
{
    TBitmap24 picture = BITMAP24_CREATECOLOR(16, 16, BITMAP24_BACKGROUND);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const double dx = x - 7.5, dy = y - 7.5, d = std::sqrt(dx * dx + dy * dy);
            if (d > 7.5) continue;
            const std::uint8_t shade = std::uint8_t(d > 6.5 ? 64 : 255 - std::min(191.0, 22 * std::hypot(dx + 3, dy + 3)));
            BITMAP24_SETPIXEL(*picture, x, y, TRGB{std::uint8_t(shade / 4), std::uint8_t(shade / 3), shade});
        }
    return picture;
}

// A rectangle outline in copy mode, PEN pixels wide around the line of a one pixel pen.
void frame(CBitmap& canvas, std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, TGraphicsColor col, int pen)
{
    auto c = [](std::int64_t v, int limit) { return int(std::clamp<std::int64_t>(v, -16, std::int64_t(limit) + 16)); };
    const int w = canvas.width(), h = canvas.height();
    for (int d = -(pen / 2); d <= pen / 2; ++d) {
        const std::int64_t left = l + d, top = t + d, right = r - 1 - d, bottom = b - 1 - d;
        if (right < left || bottom < top) continue;
        BITMAP24_FILLRECT(canvas, c(left, w), c(top, h), c(right + 1, w), c(top + 1, h), col);
        BITMAP24_FILLRECT(canvas, c(left, w), c(bottom, h), c(right + 1, w), c(bottom + 1, h), col);
        BITMAP24_FILLRECT(canvas, c(left, w), c(top, h), c(left + 1, w), c(bottom + 1, h), col);
        BITMAP24_FILLRECT(canvas, c(right, w), c(top, h), c(right + 1, w), c(bottom + 1, h), col);
    }
}

}  // namespace

common::TRect MERGERECT(const common::TRect& a, const common::TRect& b)
{
    return common::TRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                         std::max(a.bottom, b.bottom)};
}

RRoomImageLayout ROOM_ADAPTIMAGE(std::int64_t roomW, std::int64_t roomH, std::int32_t panelW, std::int32_t panelH,
                                 std::int32_t barWidth, std::int32_t barHeight, std::int32_t xpos, std::int32_t ypos)
{
    roomW = std::max<std::int64_t>(roomW, 0);
    roomH = std::max<std::int64_t>(roomH, 0);
    RRoomImageLayout out;
    std::int64_t availW = std::max(panelW, 0), availH = std::max(panelH, 0);
    out.hBar = roomW > availW;
    out.vBar = roomH > availH;
    if (out.vBar) availW = std::max<std::int64_t>(0, availW - barWidth - 4);
    if (out.hBar) availH = std::max<std::int64_t>(0, availH - barHeight - 4);
    out.hBar = roomW > availW;
    out.vBar = roomH > availH;
    out.width = std::int32_t(std::min(roomW, availW));
    out.height = std::int32_t(std::min(roomH, availH));
    auto place = [](std::int64_t pos, std::int64_t visible, std::int64_t extent) {
        if (pos + visible > extent) pos = std::max<std::int64_t>(0, extent - visible);
        return std::int32_t(std::max<std::int64_t>(pos, 0));
    };
    out.xoffset = place(xpos, out.width, roomW);
    out.yoffset = place(ypos, out.height, roomH);
    return out;
}

CRoomEditor::CRoomEditor(std::int32_t index)
    : THEROOM(ROOM_DATA(index)), INDEX(index), ADVANCED(PREF_ADVANCED), PLACEHOLDER(makePlaceholder())
{
    SAVEROOM = std::make_unique<CRoom>();
    if (THEROOM) SAVEROOM->ASSIGN(*THEROOM);
    SAVENAME = ROOM_NAME(index);
    for (std::int32_t i = OBJECT_NUMBER() - 1; i >= 0 && CURRENTOBJECT < 0; --i)
        if (OBJECT_EXISTS(i)) CURRENTOBJECT = i;
    for (std::int32_t i = BACKGROUND_NUMBER() - 1; i >= 0 && CURRENTTILESET < 0; --i)
        if (BACKGROUND_EXISTS(i)) CURRENTTILESET = i;
    NEWTILESET();
    TILELAYERS_INIT();
    FILLINBACKGROUND(0);
    FILLINVIEW(0);
}

CRoomEditor::~CRoomEditor() = default;

void CRoomEditor::CHANGE()
{
    ISCHANGED = true;
    ROOMS.CHANGED = true;
}

void CRoomEditor::SNAPPOSITION(std::int32_t& x, std::int32_t& y) const
{
    const std::int32_t h = atLeastOne(THEROOM->R_HSNAP), v = atLeastOne(THEROOM->R_VSNAP);
    std::int32_t cx = (x / h) * h, cy = (y / v) * v;
    if (THEROOM->R_ISOMETRIC) {
        const double fx = double(x - cx) / h - 0.5, fy = double(y - cy) / v - 0.5;
        if (std::abs(fx) + std::abs(fy) > 0.5) {
            if (fx < 0) cx -= h / 2;
            if (fx > 0) cx += h / 2;
            if (fy < 0) cy -= v / 2;
            if (fy > 0) cy += v / 2;
        }
    }
    x = cx;
    y = cy;
}

void CRoomEditor::UNDO_SAVE()
{
    if (!UNDOROOM) UNDOROOM = std::make_unique<CRoom>();
    UNDOROOM->ASSIGN(*THEROOM);
}

bool CRoomEditor::UNDO_RESTORE()
{
    if (!UNDOROOM) return false;
    auto redo = std::make_unique<CRoom>();
    redo->ASSIGN(*THEROOM);
    THEROOM->ASSIGN(*UNDOROOM);
    UNDOROOM = std::move(redo);
    // The layer list follows the restored tiles; the current layer stays when it is there.
    const std::int32_t depth = TILELAYERDEPTH;
    TILELAYERS_INIT();
    if (std::find(TILELAYERLIST.begin(), TILELAYERLIST.end(), depth) != TILELAYERLIST.end()) TILELAYERDEPTH = depth;
    FILLINBACKGROUND(CURRENTBACKGROUND);
    FILLINVIEW(CURRENTVIEW);
    DRAWROOM();
    return true;
}

std::vector<TRoomTab> CRoomEditor::tabsShown() const
{
    if (ADVANCED) return {TRoomTab::Objects, TRoomTab::Settings, TRoomTab::Tiles, TRoomTab::Backgrounds, TRoomTab::Views};
    return {TRoomTab::Objects, TRoomTab::Settings, TRoomTab::Backgrounds};
}

std::int32_t CRoomEditor::pageOf(TRoomTab tab) const
{
    const std::vector<TRoomTab> tabs = tabsShown();
    const auto at = std::find(tabs.begin(), tabs.end(), tab);
    return at == tabs.end() ? 0 : std::int32_t(at - tabs.begin());
}

void CRoomEditor::APPLYSETTINGS()
{
    const RVorgeSettings& s = THEROOM->R_VORGESETTINGS;
    if (!PREF_REMEMBERROOMSETTINGS || !s.ISSET) return;
    SHOW_GRID = s.SHOW_GRID;
    SHOW_OBJECTS = s.SHOW_OBJECTS;
    SHOW_TILES = s.SHOW_TILES;
    SHOW_BACKGROUNDS = s.SHOW_BACKGROUNDS;
    SHOW_FOREGROUNDS = s.SHOW_FOREGROUNDS;
    SHOW_VIEWS = s.SHOW_VIEWS;
    DELETE_UNDERLYING_OBJ = s.DELETE_UNDERLYING_OBJ;
    DELETE_UNDERLYING_TILES = s.DELETE_UNDERLYING_TILES;
    const std::vector<TRoomTab> tabs = tabsShown();
    TAB = s.PAGE >= 0 && std::size_t(s.PAGE) < tabs.size() ? tabs[std::size_t(s.PAGE)] : TRoomTab::Objects;
    XOFFSET = std::max(s.XOFFSET, 0);
    YOFFSET = std::max(s.YOFFSET, 0);
}

void CRoomEditor::STORESETTINGS(std::int32_t w, std::int32_t h)
{
    if (!PREF_REMEMBERROOMSETTINGS || !THEROOM) return;
    RVorgeSettings& s = THEROOM->R_VORGESETTINGS;
    s.ISSET = true;
    s.W = w;
    s.H = h;
    s.SHOW_GRID = SHOW_GRID;
    s.SHOW_OBJECTS = SHOW_OBJECTS;
    s.SHOW_TILES = SHOW_TILES;
    s.SHOW_BACKGROUNDS = SHOW_BACKGROUNDS;
    s.SHOW_FOREGROUNDS = SHOW_FOREGROUNDS;
    s.SHOW_VIEWS = SHOW_VIEWS;
    s.DELETE_UNDERLYING_OBJ = DELETE_UNDERLYING_OBJ;
    s.DELETE_UNDERLYING_TILES = DELETE_UNDERLYING_TILES;
    s.PAGE = pageOf(TAB);
    s.XOFFSET = XOFFSET;
    s.YOFFSET = YOFFSET;
}

void CRoomEditor::ACTIVATED()
{
    if (!OBJECT_EXISTS(CURRENTOBJECT)) CURRENTOBJECT = -1;
    if (!BACKGROUND_EXISTS(CURRENTTILESET)) CURRENTTILESET = -1;
    NEWTILESET();
}

// ---- The editing buttons ----

bool CRoomEditor::CLEARBUTTON()
{
    if (!editingButtons()) return false;
    UNDO_SAVE();
    const bool objects = TAB == TRoomTab::Objects;
    if (!common::SHOWQUESTION(objects ? "Are you sure you want to delete all object instances?"
                                      : "Are you sure you want to delete all tiles in the current layer?"))
        return false;
    UNDO_SAVE();
    if (objects)
        THEROOM->DELETEALL();
    else
        THEROOM->DELETEALLTILES(TILELAYERDEPTH);
    DRAWROOM();
    CHANGE();
    return true;
}

bool CRoomEditor::SHIFTBUTTON()
{
    if (!editingButtons()) return false;
    std::int32_t dx = THEROOM->R_HSNAP, dy = THEROOM->R_VSNAP;
    const bool objects = TAB == TRoomTab::Objects;
    if (!QUERY2VALUES(objects ? "Shifting all instances" : "Shifting all tiles in the layer", "Horizontal:", dx,
                      "Vertical:", dy))
        return false;
    UNDO_SAVE();
    if (objects)
        THEROOM->SHIFT(dx, dy);
    else
        THEROOM->SHIFTTILES(dx, dy, TILELAYERDEPTH);
    DRAWROOM();
    CHANGE();
    return true;
}

bool CRoomEditor::SORTBUTTON(std::int32_t kind)
{
    if (!editingButtons()) return false;
    UNDO_SAVE();
    if (TAB == TRoomTab::Objects)
        THEROOM->SORTINSTANCES(kind);
    else
        THEROOM->SORTTILES(kind, TILELAYERDEPTH);
    CHANGE();
    DRAWROOM();
    return true;
}

bool CRoomEditor::LOCKBUTTON(bool lock)
{
    if (!editingButtons()) return false;
    UNDO_SAVE();
    if (TAB == TRoomTab::Objects)
        THEROOM->LOCK(lock);
    else
        THEROOM->LOCKTILES(lock, TILELAYERDEPTH);
    CHANGE();
    return true;
}

bool CRoomEditor::SETSNAP(bool horizontal, std::int32_t value)
{
    std::int32_t& snap = horizontal ? THEROOM->R_HSNAP : THEROOM->R_VSNAP;
    if (snap == value) return false;
    snap = value;
    CHANGE();
    if (SHOW_GRID) DRAWROOM();
    return true;
}

void CRoomEditor::SETISOMETRIC(bool on)
{
    // A way of looking at the room: the change flags stay as they are.
    THEROOM->R_ISOMETRIC = on;
    DRAWROOM();
}

// ---- Settings tab ----

bool CRoomEditor::SETNAME(std::string_view name)
{
    if (name == ROOM_NAME(INDEX)) return false;
    ROOM_SETNAME(INDEX, name);
    CHANGE();
    return true;
}

bool CRoomEditor::SETCAPTION(std::string_view caption)
{
    if (caption == THEROOM->R_CAPTION) return false;
    THEROOM->R_CAPTION = std::string(caption);
    CHANGE();
    return true;
}

bool CRoomEditor::SETWIDTH(std::int32_t w)
{
    if (w == THEROOM->R_WIDTH) return false;
    THEROOM->R_WIDTH = w;
    CHANGE();
    return true;
}

bool CRoomEditor::SETHEIGHT(std::int32_t h)
{
    if (h == THEROOM->R_HEIGHT) return false;
    THEROOM->R_HEIGHT = h;
    CHANGE();
    return true;
}

bool CRoomEditor::SETSPEED(std::int32_t speed)
{
    if (speed == THEROOM->R_SPEED) return false;
    THEROOM->R_SPEED = speed;
    CHANGE();
    return true;
}

bool CRoomEditor::SETPERSISTENT(bool on)
{
    if (on == THEROOM->R_PERSISTENT) return false;
    THEROOM->R_PERSISTENT = on;
    CHANGE();
    return true;
}

bool CRoomEditor::EDITROOMCODE(const TRoomCodeEditor& edit)
{
    std::string text = THEROOM->R_CODE;
    if (!edit || !edit(text, "Room Creation Code") || text == THEROOM->R_CODE) return false;
    THEROOM->R_CODE = text;
    CHANGE();
    return true;
}

// ---- The mouse ----

TRoomMouseResult CRoomEditor::MOUSEDOWN(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    if (button == TRoomButton::Middle) return TRoomMouseResult::Nothing;
    if (TAB == TRoomTab::Objects) return HANDLEOBJECTMOUSEDOWN(button, mods, x, y);
    if (TAB == TRoomTab::Tiles) return HANDLETILEMOUSEDOWN(button, mods, x, y);
    return TRoomMouseResult::Nothing;
}

void CRoomEditor::MOUSEMOVE(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    if (button == TRoomButton::Middle) return;
    if (TAB == TRoomTab::Objects) HANDLEOBJECTMOUSEMOVE(button, mods, x, y);
    if (TAB == TRoomTab::Tiles) HANDLETILEMOUSEMOVE(button, mods, x, y);
}

void CRoomEditor::MOUSEUP(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    if (button == TRoomButton::Middle) return;
    if (TAB == TRoomTab::Objects) HANDLEOBJECTMOUSEUP(button, mods, x, y);
    if (TAB == TRoomTab::Tiles) HANDLETILEMOUSEUP(button, mods, x, y);
}

// ---- Placing with the mouse ----

namespace {

// Instances and the tiles of the current layer are placed, moved and deleted by the same
// rules; each placer says how its kind is found, added and removed.
class CInstancePlacer {
public:
    using TItem = RInstance;
    explicit CInstancePlacer(CRoomEditor& e) : e(e), room(*e.THEROOM) {}
    CRoomEditor& e;
    CRoom& room;
    std::int32_t& current() { return e.CURRENTINSTID; }
    bool underlying() const { return e.DELETE_UNDERLYING_OBJ; }
    bool canAdd() const { return OBJECT_EXISTS(e.CURRENTOBJECT); }
    static bool idLeft() { return ROOM_IDSLEFT(1, 0); }
    std::int32_t top(std::int32_t x, std::int32_t y) const { return room.TOPINSTANCEAT(x, y); }
    std::int32_t find(std::int32_t id) const { return room.FIND(id); }
    RInstance& item(std::int32_t i) { return room.R_INSTANCE[std::size_t(i)]; }
    common::TRect rect(std::int32_t i) const { return e.INSTANCERECT(i); }
    void erase(std::int32_t i) { room.DELETE(i); }
    std::int32_t add(std::int32_t x, std::int32_t y) { return room.ADD(x, y, e.CURRENTOBJECT); }
    static constexpr TRoomMouseResult menu = TRoomMouseResult::ObjectMenu;
    static constexpr const char* positionCaption = "Change the position of the instance";
    static constexpr const char* noIdLeft = "The game has used up its instance ids: no instance can be added.";
};

class CTilePlacer {
public:
    using TItem = RTile;
    explicit CTilePlacer(CRoomEditor& e) : e(e), room(*e.THEROOM) {}
    CRoomEditor& e;
    CRoom& room;
    std::int32_t& current() { return e.CURRENTTILEID; }
    bool underlying() const { return e.DELETE_UNDERLYING_TILES; }
    bool canAdd() const { return BACKGROUND_EXISTS(e.CURRENTTILESET); }
    static bool idLeft() { return ROOM_IDSLEFT(0, 1); }
    std::int32_t top(std::int32_t x, std::int32_t y) const { return room.TOPTILEAT(x, y, e.TILELAYERDEPTH); }
    std::int32_t find(std::int32_t id) const { return room.FINDTILE(id); }
    RTile& item(std::int32_t i) { return room.R_TILE[std::size_t(i)]; }
    common::TRect rect(std::int32_t i) const { return e.TILERECT(i); }
    void erase(std::int32_t i) { room.DELETETILE(i); }
    std::int32_t add(std::int32_t x, std::int32_t y)
    {
        RTile tile;
        tile.X = x;
        tile.Y = y;
        tile.INDEX = e.CURRENTTILESET;
        tile.XO = e.TILEXO;
        tile.YO = e.TILEYO;
        tile.W = e.TILEW;
        tile.H = e.TILEH;
        tile.DEPTH = e.TILELAYERDEPTH;
        tile.LOCKED = false;
        return room.ADDTILE(tile);
    }
    static constexpr TRoomMouseResult menu = TRoomMouseResult::TileMenu;
    static constexpr const char* positionCaption = "Change the position of the tile";
    static constexpr const char* noIdLeft = "The game has used up its tile ids: no tile can be added.";
};

// Deletes the topmost at the point, with ALL until none is left or the topmost is locked;
// the area they covered.
template <class P> common::TRect deleteAt(P& p, std::int32_t x, std::int32_t y, bool all)
{
    common::TRect changed = ROOM_NORECT;
    for (;;) {
        const std::int32_t i = p.top(x, y);
        if (i < 0 || p.item(i).LOCKED) break;
        changed = MERGERECT(changed, p.rect(i));
        p.erase(i);
        p.e.CHANGE();
        if (!all) break;
    }
    return changed;
}

template <class P> std::int32_t addAt(P& p, std::int32_t x, std::int32_t y)
{
    const std::int32_t i = p.add(x, y);
    p.current() = p.item(i).ID;
    return i;
}

template <class P>
TRoomMouseResult placeDown(P p, TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    CRoomEditor& e = p.e;
    if (button == TRoomButton::Left) {
        if ((mods & ROOM_CMD) != 0) {
            const std::int32_t i = p.top(x, y);
            if (i < 0) return TRoomMouseResult::Nothing;
            e.UNDO_SAVE();
            const auto& r = p.item(i);
            e.DRAGXPOS = r.X - x;
            e.DRAGYPOS = r.Y - y;
            p.current() = r.LOCKED ? -1 : r.ID;
            return TRoomMouseResult::Nothing;
        }
        if (!p.canAdd()) return TRoomMouseResult::Nothing;
        // A full id range refuses the new one as a full list would, before anything changes.
        if (!P::idLeft()) {
            common::SHOWMESSAGE(P::noIdLeft, common::TDialogKind::Error);
            return TRoomMouseResult::Nothing;
        }
        e.UNDO_SAVE();
        if ((mods & ROOM_ALT) == 0) e.SNAPPOSITION(x, y);
        common::TRect changed = ROOM_NORECT;
        if (p.underlying() && (mods & ROOM_SHIFT) != 0) changed = deleteAt(p, x, y, true);
        const std::int32_t i = addAt(p, x, y);
        e.DRAGXPOS = e.DRAGYPOS = 0;
        e.DRAWROOMPART(MERGERECT(changed, p.rect(i)));
        e.CHANGE();
        return TRoomMouseResult::Nothing;
    }
    if (button != TRoomButton::Right) return TRoomMouseResult::Nothing;
    e.SELECTX = x;
    e.SELECTY = y;
    if ((mods & ROOM_CMD) != 0) return p.top(x, y) >= 0 ? P::menu : TRoomMouseResult::Nothing;
    e.UNDO_SAVE();
    e.DRAWROOMPART(deleteAt(p, x, y, (mods & ROOM_SHIFT) != 0));
    return TRoomMouseResult::Nothing;
}

template <class P> void placeMove(P p, TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    CRoomEditor& e = p.e;
    if (button == TRoomButton::Right) {
        if ((mods & ROOM_CMD) != 0) return;
        e.SELECTX = x;
        e.SELECTY = y;
        e.DRAWROOMPART(deleteAt(p, x, y, (mods & ROOM_SHIFT) != 0));
        return;
    }
    if (button != TRoomButton::Left) return;
    const bool painting = (mods & ROOM_SHIFT) != 0 && (mods & ROOM_CMD) == 0 && p.canAdd();
    if (!painting) {
        // Dragging what was just added or grabbed.
        const std::int32_t i = p.find(p.current());
        if (i < 0) return;
        if ((mods & ROOM_ALT) != 0) {
            x = clampToInt(std::int64_t(x) + e.DRAGXPOS);
            y = clampToInt(std::int64_t(y) + e.DRAGYPOS);
        } else {
            e.SNAPPOSITION(x, y);
        }
        auto& r = p.item(i);
        if (r.X == x && r.Y == y) return;
        const common::TRect old = p.rect(i);
        r.X = x;
        r.Y = y;
        e.DRAWROOMPART(MERGERECT(old, p.rect(i)));
        e.CHANGE();
        return;
    }
    // Painting: one on each point, never a second on the one just added.
    if ((mods & ROOM_ALT) == 0) e.SNAPPOSITION(x, y);
    const std::int32_t top = p.top(x, y);
    if (top >= 0 && p.item(top).ID == p.current()) return;
    // The press said so when the ids ran out; painting on adds nothing more.
    if (!P::idLeft()) return;
    common::TRect changed = ROOM_NORECT;
    if (p.underlying()) changed = deleteAt(p, x, y, true);
    const std::int32_t i = addAt(p, x, y);
    e.DRAWROOMPART(MERGERECT(changed, p.rect(i)));
    e.CHANGE();
}

template <class P> void placeUp(P p, TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    if (button != TRoomButton::Left) return;
    CRoomEditor& e = p.e;
    const std::int32_t i = p.find(p.current());
    if (p.underlying() && i >= 0) {
        // What lies under the release point goes; the dragged one stays out of the way.
        const typename P::TItem kept = p.item(i);
        p.item(i).X = kAside;
        if ((mods & ROOM_ALT) == 0) e.SNAPPOSITION(x, y);
        const common::TRect changed = deleteAt(p, x, y, true);
        const std::int32_t j = p.find(kept.ID);
        if (j >= 0) {
            p.item(j) = kept;
            e.DRAWROOMPART(MERGERECT(changed, p.rect(j)));
        }
    }
    p.current() = -1;
}

// The popup commands both kinds have; false for another command.
template <class P> bool placedCommand(P p, TRoomMenuCommand command)
{
    CRoomEditor& e = p.e;
    if (command == TRoomMenuCommand::DeleteAll || command == TRoomMenuCommand::Delete) {
        e.DRAWROOMPART(deleteAt(p, e.SELECTX, e.SELECTY, command == TRoomMenuCommand::DeleteAll));
        return true;
    }
    if (command != TRoomMenuCommand::ChangePosition && command != TRoomMenuCommand::SnapToGrid &&
        command != TRoomMenuCommand::Locked)
        return false;
    const std::int32_t i = p.top(e.SELECTX, e.SELECTY);
    if (i < 0) return true;
    auto& r = p.item(i);
    if (command == TRoomMenuCommand::Locked) {
        r.LOCKED = !r.LOCKED;
        e.CHANGE();
        return true;
    }
    if (r.LOCKED) return true;
    const common::TRect old = p.rect(i);
    std::int32_t nx = r.X, ny = r.Y;
    if (command == TRoomMenuCommand::SnapToGrid)
        e.SNAPPOSITION(nx, ny);
    else if (!QUERY2VALUES(P::positionCaption, "X:", nx, "Y:", ny))
        return true;
    r.X = nx;
    r.Y = ny;
    e.DRAWROOMPART(MERGERECT(old, p.rect(i)));
    e.CHANGE();
    return true;
}

}  // namespace

// ---- Objects tab ----

const RInstance* CRoomEditor::instance(std::int32_t i) const
{
    return i >= 0 && i < THEROOM->R_NUMB ? &THEROOM->R_INSTANCE[std::size_t(i)] : nullptr;
}

common::TRect CRoomEditor::INSTANCERECT(std::int32_t i) const
{
    const RInstance* r = instance(i);
    const CObject* object = r ? OBJECT_DATA(r->INDEX) : nullptr;
    if (object == nullptr) return ROOM_NORECT;
    if (const CSprite* sprite = SPRITE_DATA(object->O_SPRITEINDEX)) {
        const std::int32_t left = clampToInt(std::int64_t(r->X) - sprite->XORIG);
        const std::int32_t top = clampToInt(std::int64_t(r->Y) - sprite->YORIG);
        return common::TRect{left, top, clampToInt(std::int64_t(left) + sprite->W), clampToInt(std::int64_t(top) + sprite->H)};
    }
    return common::TRect{r->X, r->Y, clampToInt(std::int64_t(r->X) + 16), clampToInt(std::int64_t(r->Y) + 16)};
}

TRoomMouseResult CRoomEditor::HANDLEOBJECTMOUSEDOWN(TRoomButton button, std::uint32_t mods, std::int32_t x,
                                                    std::int32_t y)
{
    return placeDown(CInstancePlacer(*this), button, mods, x, y);
}

void CRoomEditor::HANDLEOBJECTMOUSEMOVE(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    placeMove(CInstancePlacer(*this), button, mods, x, y);
}

void CRoomEditor::HANDLEOBJECTMOUSEUP(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    placeUp(CInstancePlacer(*this), button, mods, x, y);
}

std::vector<RRoomMenuItem> CRoomEditor::OBJECTMENU()
{
    UNDO_SAVE();
    const RInstance* r = instance(THEROOM->TOPINSTANCEAT(SELECTX, SELECTY));
    std::vector<RRoomMenuItem> items = {
        {"Delete", TRoomMenuCommand::Delete},        {"Delete All", TRoomMenuCommand::DeleteAll},
        {"-"},                                       {"Change Position...", TRoomMenuCommand::ChangePosition},
        {"Snap to Grid", TRoomMenuCommand::SnapToGrid}, {"-"},
        {"Send to Back", TRoomMenuCommand::SendToBack}, {"Bring to Front", TRoomMenuCommand::BringToFront}};
    if (ADVANCED) {
        items.push_back({"-"});
        items.push_back({"Locked", TRoomMenuCommand::Locked, r != nullptr && r->LOCKED});
        items.push_back({"-"});
        items.push_back({"Creation Code...", TRoomMenuCommand::CreationCode});
    }
    return items;
}

void CRoomEditor::OBJECTMENUCOMMAND(TRoomMenuCommand command, const TRoomCodeEditor& edit)
{
    if (placedCommand(CInstancePlacer(*this), command)) return;
    // Bring to Front takes the bottom-most, so that using it again cycles through a stack.
    const std::int32_t i = command == TRoomMenuCommand::BringToFront ? THEROOM->BOTTOMINSTANCEAT(SELECTX, SELECTY)
                                                                     : THEROOM->TOPINSTANCEAT(SELECTX, SELECTY);
    if (i < 0) return;
    RInstance& r = THEROOM->R_INSTANCE[std::size_t(i)];
    if (command == TRoomMenuCommand::SendToBack || command == TRoomMenuCommand::BringToFront) {
        if (r.LOCKED) return;
        const common::TRect old = INSTANCERECT(i);
        if (command == TRoomMenuCommand::SendToBack)
            THEROOM->SENDTOBACK(i);
        else
            THEROOM->BRINGTOFRONT(i);
        DRAWROOMPART(old);
        CHANGE();
        return;
    }
    if (command != TRoomMenuCommand::CreationCode) return;
    std::string text = r.CODE;
    const std::int32_t id = r.ID;
    if (!edit || !edit(text, "Instance Creation Code for Instance of " + OBJECT_NAME(r.INDEX))) return;
    // The code window may have let other windows change the room meanwhile.
    const std::int32_t j = THEROOM->FIND(id);
    if (j < 0 || THEROOM->R_INSTANCE[std::size_t(j)].CODE == text) return;
    THEROOM->R_INSTANCE[std::size_t(j)].CODE = text;
    CHANGE();
}

void CRoomEditor::CHOOSEOBJECT(std::int32_t object)
{
    if (object != MENU_NOCHOICE && OBJECT_EXISTS(object)) CURRENTOBJECT = object;
}

std::string CRoomEditor::OBJECTNAME() const
{
    return OBJECT_EXISTS(CURRENTOBJECT) ? OBJECT_NAME(CURRENTOBJECT) : RESOURCE_UNDEFINED;
}

TBitmap24 CRoomEditor::OBJECTPREVIEW() const
{
    const CObject* object = OBJECT_DATA(CURRENTOBJECT);
    const CSprite* sprite = object ? SPRITE_DATA(object->O_SPRITEINDEX) : nullptr;
    if (!sprite) return nullptr;
    TBitmap24 image = sprite->GETBITMAPDD(0);
    if (!image) return nullptr;
    const int x = sprite->XORIG, y = sprite->YORIG;
    BITMAP24_XORLINE(*image, x - 32, y, x + 32, y, kWhite);
    BITMAP24_XORLINE(*image, x, y - 32, x, y + 32, kWhite);
    return image;
}

// ---- Tiles tab ----

common::TRect CRoomEditor::TILERECT(std::int32_t i) const
{
    if (i < 0 || i >= THEROOM->R_TNUMB) return ROOM_NORECT;
    const RTile& t = THEROOM->R_TILE[std::size_t(i)];
    return common::TRect{t.X, t.Y, clampToInt(std::int64_t(t.X) + t.W), clampToInt(std::int64_t(t.Y) + t.H)};
}

void CRoomEditor::NEWTILESET()
{
    TILESET.reset();
    const CBackground* back = BACKGROUND_DATA(CURRENTTILESET);
    if (!back) return;
    TILESET = back->GETBITMAPDD();
    if (back->I_ISTILESET) {
        TILEWIDTH = back->I_TILEWIDTH;
        TILEHEIGHT = back->I_TILEHEIGHT;
        TILEXOFF = back->I_TILEXOFF;
        TILEYOFF = back->I_TILEYOFF;
        TILEHSEP = back->I_TILEHSEP;
        TILEVSEP = back->I_TILEVSEP;
    } else {
        TILEWIDTH = back->W;
        TILEHEIGHT = back->H;
        TILEXOFF = TILEYOFF = TILEHSEP = TILEVSEP = 0;
    }
    TILEW = TILEWIDTH;
    TILEH = TILEHEIGHT;
}

void CRoomEditor::CHOOSETILESET(std::int32_t background)
{
    if (background == MENU_NOCHOICE || !BACKGROUND_EXISTS(background)) return;
    CURRENTTILESET = background;
    NEWTILESET();
}

std::string CRoomEditor::TILESETNAME() const
{
    return BACKGROUND_EXISTS(CURRENTTILESET) ? BACKGROUND_NAME(CURRENTTILESET) : RESOURCE_UNDEFINED;
}

TBitmap24 CRoomEditor::DRAWTILESET() const
{
    if (!TILESET) return nullptr;
    TBitmap24 image = BITMAP24_CREATECOPY(TILESET.get());
    // A pen three pixels wide around the line one pixel outside the selection.
    const std::int64_t l = std::int64_t(TILEXO) - 1, t = std::int64_t(TILEYO) - 1;
    const std::int64_t r = std::int64_t(TILEXO) + TILEW + 1, b = std::int64_t(TILEYO) + TILEH + 1;
    for (int d = -1; d <= 1; ++d)
        BITMAP24_XORRECT(*image, clampToInt(l + d), clampToInt(t + d), clampToInt(r - d), clampToInt(b - d), kWhite, false);
    return image;
}

void CRoomEditor::selectionStep(std::uint32_t mods, std::int32_t& sx, std::int32_t& sy, std::int32_t& ox,
                                std::int32_t& oy) const
{
    if ((mods & ROOM_CMD) != 0) {
        sx = THEROOM->R_HSNAP;
        sy = THEROOM->R_VSNAP;
        ox = oy = 0;
    } else if ((mods & ROOM_ALT) != 0) {
        sx = sy = 1;
        ox = oy = 0;
    } else {
        sx = TILEWIDTH;
        sy = TILEHEIGHT;
        ox = TILEXOFF;
        oy = TILEYOFF;
    }
    // A step of nothing would divide by zero.
    sx = atLeastOne(sx);
    sy = atLeastOne(sy);
}

void CRoomEditor::TILESETMOUSE(bool press, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    if ((mods & (ROOM_CMD | ROOM_ALT | ROOM_SHIFT)) == 0) {
        const std::int64_t px = atLeastOne(clampToInt(std::int64_t(TILEWIDTH) + TILEHSEP));
        const std::int64_t py = atLeastOne(clampToInt(std::int64_t(TILEHEIGHT) + TILEVSEP));
        TILEXO = clampToInt(((std::int64_t(x) - TILEXOFF) / px) * px + TILEXOFF);
        TILEYO = clampToInt(((std::int64_t(y) - TILEYOFF) / py) * py + TILEYOFF);
        TILEW = TILEWIDTH;
        TILEH = TILEHEIGHT;
        return;
    }
    std::int32_t sx, sy, ox, oy;
    selectionStep(mods, sx, sy, ox, oy);
    if (press) {
        TILEXO = clampToInt(((std::int64_t(x) - ox) / sx) * sx + ox);
        TILEYO = clampToInt(((std::int64_t(y) - oy) / sy) * sy + oy);
        TILEW = sx;
        TILEH = sy;
        return;
    }
    TILEW = std::int64_t(TILEXO) + sx >= x ? sx : clampToInt(std::int64_t(sx) * ((std::int64_t(x) - TILEXO) / sx + 1));
    TILEH = std::int64_t(TILEYO) + sy >= y ? sy : clampToInt(std::int64_t(sy) * ((std::int64_t(y) - TILEYO) / sy + 1));
}

void CRoomEditor::TILELAYERS_INIT()
{
    TILELAYERLIST.clear();
    THEROOM->SORTTILES(0, 0);
    for (std::int32_t i = 0; i < THEROOM->R_TNUMB && TILELAYERLIST.size() < ROOM_MOSTLAYERS; ++i) {
        const std::int32_t depth = THEROOM->R_TILE[std::size_t(i)].DEPTH;
        if (TILELAYERLIST.empty() || TILELAYERLIST.back() != depth) TILELAYERLIST.push_back(depth);
    }
    if (TILELAYERLIST.empty()) TILELAYERLIST.push_back(ROOM_DEFAULTLAYER);
    TILELAYERDEPTH = TILELAYERLIST.front();
}

void CRoomEditor::TILELAYERS_ADD(std::int32_t depth)
{
    auto at = std::find_if(TILELAYERLIST.begin(), TILELAYERLIST.end(), [depth](std::int32_t d) { return d <= depth; });
    if (at == TILELAYERLIST.end() || *at != depth) {
        // The list is full: the layer cannot be offered.
        if (TILELAYERLIST.size() >= ROOM_MOSTLAYERS) return;
        TILELAYERLIST.insert(at, depth);
    }
    TILELAYERDEPTH = depth;
}

void CRoomEditor::TILELAYERS_DELETE(std::int32_t depth)
{
    THEROOM->DELETEALLTILES(depth);
    auto at = std::find(TILELAYERLIST.begin(), TILELAYERLIST.end(), depth);
    std::size_t place = std::size_t(at - TILELAYERLIST.begin());
    if (at != TILELAYERLIST.end()) TILELAYERLIST.erase(at);
    if (TILELAYERLIST.empty()) TILELAYERLIST.push_back(ROOM_DEFAULTLAYER);
    SELECTLAYER(std::min(place, TILELAYERLIST.size() - 1));
}

void CRoomEditor::TILELAYERS_CHANGE(std::int32_t oldDepth, std::int32_t newDepth)
{
    for (std::int32_t i = 0; i < THEROOM->R_TNUMB; ++i)
        if (THEROOM->R_TILE[std::size_t(i)].DEPTH == oldDepth) THEROOM->R_TILE[std::size_t(i)].DEPTH = newDepth;
    std::erase(TILELAYERLIST, oldDepth);
    TILELAYERS_ADD(newDepth);
}

void CRoomEditor::SELECTLAYER(std::size_t place)
{
    if (place < TILELAYERLIST.size()) TILELAYERDEPTH = TILELAYERLIST[place];
}

std::size_t CRoomEditor::layerPlace() const
{
    const auto at = std::find(TILELAYERLIST.begin(), TILELAYERLIST.end(), TILELAYERDEPTH);
    return at == TILELAYERLIST.end() ? 0 : std::size_t(at - TILELAYERLIST.begin());
}

bool CRoomEditor::ADDLAYER()
{
    std::int32_t depth = TILELAYERDEPTH;
    if (!QUERY1VALUE("Add a new tile layer", "Depth:", depth)) return false;
    TILELAYERS_ADD(depth);
    DRAWROOM();
    return true;
}

bool CRoomEditor::DELETELAYER()
{
    if (!common::SHOWQUESTION("Deleting the current layer will remove all tiles on it. Are you sure you want to continue?"))
        return false;
    UNDO_SAVE();
    TILELAYERS_DELETE(TILELAYERDEPTH);
    DRAWROOM();
    CHANGE();
    return true;
}

bool CRoomEditor::CHANGELAYER()
{
    std::int32_t depth = TILELAYERDEPTH;
    if (!QUERY1VALUE("Change the depth of a tile layer", "Depth:", depth) || depth == TILELAYERDEPTH) return false;
    UNDO_SAVE();
    TILELAYERS_CHANGE(TILELAYERDEPTH, depth);
    DRAWROOM();
    CHANGE();
    return true;
}

TRoomMouseResult CRoomEditor::HANDLETILEMOUSEDOWN(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    return placeDown(CTilePlacer(*this), button, mods, x, y);
}

void CRoomEditor::HANDLETILEMOUSEMOVE(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    placeMove(CTilePlacer(*this), button, mods, x, y);
}

void CRoomEditor::HANDLETILEMOUSEUP(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y)
{
    placeUp(CTilePlacer(*this), button, mods, x, y);
}

std::vector<RRoomMenuItem> CRoomEditor::TILEMENU()
{
    UNDO_SAVE();
    const std::int32_t i = THEROOM->TOPTILEAT(SELECTX, SELECTY, TILELAYERDEPTH);
    std::vector<RRoomMenuItem> items = {{"Delete", TRoomMenuCommand::Delete},
                                        {"Delete All", TRoomMenuCommand::DeleteAll},
                                        {"-"},
                                        {"Change Position...", TRoomMenuCommand::ChangePosition},
                                        {"Snap to Grid", TRoomMenuCommand::SnapToGrid}};
    if (ADVANCED) {
        items.push_back({"-"});
        items.push_back({"Locked", TRoomMenuCommand::Locked, i >= 0 && THEROOM->R_TILE[std::size_t(i)].LOCKED});
    }
    return items;
}

void CRoomEditor::TILEMENUCOMMAND(TRoomMenuCommand command)
{
    placedCommand(CTilePlacer(*this), command);
}

// ---- Backgrounds tab ----

void CRoomEditor::FILLINBACKGROUND(std::int32_t layer)
{
    CURRENTBACKGROUND = std::clamp(layer, 0, ROOM_LAYERS - 1);
    BACKGROUNDINDEX = THEROOM->R_BACKGROUND[std::size_t(CURRENTBACKGROUND)].INDEX;
}

std::string CRoomEditor::BACKGROUNDNAME() const
{
    return BACKGROUND_EXISTS(BACKGROUNDINDEX) ? BACKGROUND_NAME(BACKGROUNDINDEX) : "<no background>";
}

bool CRoomEditor::storeBackground(const RBackground& layer, bool redraw)
{
    RBackground next = layer;
    next.INDEX = BACKGROUNDINDEX;
    THEROOM->SETBACKGROUND(CURRENTBACKGROUND, next);
    if (redraw) DRAWROOM();
    CHANGE();
    return true;
}

bool CRoomEditor::SETBACKGROUNDFLAG(bool RBackground::*field, bool on)
{
    RBackground layer = THEROOM->R_BACKGROUND[std::size_t(CURRENTBACKGROUND)];
    if (layer.*field == on) return false;
    layer.*field = on;
    return storeBackground(layer, true);
}

bool CRoomEditor::SETBACKGROUNDVALUE(std::int32_t RBackground::*field, std::int32_t value)
{
    RBackground layer = THEROOM->R_BACKGROUND[std::size_t(CURRENTBACKGROUND)];
    if (layer.*field == value) return false;
    layer.*field = value;
    // The speeds show only in the game.
    return storeBackground(layer, field != &RBackground::HSPEED && field != &RBackground::VSPEED);
}

bool CRoomEditor::CHOOSEBACKGROUND(std::int32_t background)
{
    if (background == MENU_NOCHOICE || background == BACKGROUNDINDEX) return false;
    RBackground layer = THEROOM->R_BACKGROUND[std::size_t(CURRENTBACKGROUND)];
    if (!BACKGROUND_EXISTS(BACKGROUNDINDEX)) layer.VISIBLE = true;
    BACKGROUNDINDEX = background < 0 ? -1 : background;
    return storeBackground(layer, true);
}

bool CRoomEditor::CHOOSECOLOR()
{
    const std::optional<std::int32_t> colour = EDITORDIALOGS().colour(THEROOM->R_COLOR);
    if (!colour) return false;
    THEROOM->R_COLOR = std::max(*colour, 0);
    if (THEROOM->R_SHOWCOLOR) DRAWROOM();
    CHANGE();
    return true;
}

bool CRoomEditor::SETSHOWCOLOR(bool on)
{
    if (THEROOM->R_SHOWCOLOR == on) return false;
    THEROOM->R_SHOWCOLOR = on;
    DRAWROOM();
    CHANGE();
    return true;
}

// ---- Views tab ----

void CRoomEditor::FILLINVIEW(std::int32_t view)
{
    CURRENTVIEW = std::clamp(view, 0, ROOM_VIEWS - 1);
    VIEWINDEX = THEROOM->R_VIEW[std::size_t(CURRENTVIEW)].INDEX;
}

std::string CRoomEditor::VIEWOBJECTNAME() const
{
    return OBJECT_EXISTS(VIEWINDEX) ? OBJECT_NAME(VIEWINDEX) : "<no object>";
}

bool CRoomEditor::storeView(const RView& view, bool redraw)
{
    RView next = view;
    next.INDEX = VIEWINDEX;
    THEROOM->SETVIEW(CURRENTVIEW, next);
    if (redraw) DRAWROOM();
    CHANGE();
    return true;
}

bool CRoomEditor::SETENABLEVIEWS(bool on)
{
    if (THEROOM->R_ENABLEVIEWS == on) return false;
    THEROOM->R_ENABLEVIEWS = on;
    DRAWROOM();
    CHANGE();
    return true;
}

bool CRoomEditor::SETVIEWVISIBLE(bool on)
{
    RView view = THEROOM->R_VIEW[std::size_t(CURRENTVIEW)];
    if (view.VISIBLE == on) return false;
    view.VISIBLE = on;
    return storeView(view, true);
}

bool CRoomEditor::SETVIEWVALUE(std::int32_t RView::*field, std::int32_t value)
{
    if (field == &RView::WVIEW || field == &RView::HVIEW || field == &RView::WPORT || field == &RView::HPORT)
        value = std::max(value, 1);
    RView view = THEROOM->R_VIEW[std::size_t(CURRENTVIEW)];
    if (view.*field == value) return false;
    view.*field = value;
    const bool inRoom =
        field == &RView::XVIEW || field == &RView::YVIEW || field == &RView::WVIEW || field == &RView::HVIEW;
    return storeView(view, inRoom);
}

bool CRoomEditor::CHOOSEVIEWOBJECT(std::int32_t object)
{
    if (object == MENU_NOCHOICE) return false;
    const std::int32_t chosen = object < 0 ? -1 : object;
    if (chosen == VIEWINDEX) return false;
    VIEWINDEX = chosen;
    return storeView(THEROOM->R_VIEW[std::size_t(CURRENTVIEW)], false);
}

// ---- Status bar ----

RRoomInfo CRoomEditor::SETINFO(std::uint32_t mods, std::int32_t x, std::int32_t y) const
{
    RRoomInfo info;
    if (TAB == TRoomTab::Tiles) {
        const std::int32_t i = THEROOM->TOPTILEAT(x, y, TILELAYERDEPTH);
        if (i >= 0) {
            const RTile& t = THEROOM->R_TILE[std::size_t(i)];
            info.what = " tileset: " + BACKGROUND_NAME(t.INDEX);
            info.id = " id: " + std::to_string(t.ID) + (t.LOCKED ? "    (locked)" : "");
        }
    } else {
        const RInstance* r = instance(THEROOM->TOPINSTANCEAT(x, y));
        if (r) {
            info.what = " object: " + OBJECT_NAME(r->INDEX);
            info.id = " id: " + std::to_string(r->ID) + (r->CODE.empty() ? "" : "    has code") +
                      (r->LOCKED ? "    (locked)" : "");
        }
    }
    if ((mods & ROOM_ALT) == 0) SNAPPOSITION(x, y);
    info.x = " x: " + std::to_string(x);
    info.y = " y: " + std::to_string(y);
    return info;
}

// ---- Closing ----

bool CRoomEditor::CLOSEQUERY(bool closedWithOk)
{
    if (DONTCLOSE) return false;
    bool restored = false;
    if (ISCHANGED && ROOMS.CHANGED && !closedWithOk) {
        const common::TDialogButton answer =
            common::SHOWMESSAGE("Save the changes to " + ROOM_NAME(INDEX) + "?", common::TDialogKind::Warning,
                                common::DB_YES | common::DB_NO | common::DB_CANCEL);
        if (answer == common::TDialogButton::Cancel) return false;
        if (answer == common::TDialogButton::No) {
            THEROOM->ASSIGN(*SAVEROOM);
            ROOM_SETNAME(INDEX, SAVENAME);
            restored = true;
        }
    }
    if (!restored && ISCHANGED && PREF_REMOVEOUTSIDE && (THEROOM->CHECKOUTSIDE() || THEROOM->CHECKTILEOUTSIDE())) {
        const common::TDialogButton answer = common::SHOWMESSAGE(
            "There are instances or tiles outside the room. Should I remove them? (You can switch this test off in the "
            "Preferences.)",
            common::TDialogKind::Warning, common::DB_YES | common::DB_NO);
        if (answer == common::TDialogButton::Yes) {
            THEROOM->REMOVEOUTSIDE();
            THEROOM->REMOVETILEOUTSIDE();
            // The project may have been saved while the window was open.
            ROOMS.CHANGED = true;
        }
    }
    return true;
}

// ---- The image ----

RRoomImageLayout CRoomEditor::ADAPTIMAGE(std::int32_t panelW, std::int32_t panelH, std::int32_t barWidth,
                                         std::int32_t barHeight)
{
    const RRoomImageLayout layout =
        ROOM_ADAPTIMAGE(THEROOM->R_WIDTH, THEROOM->R_HEIGHT, panelW, panelH, barWidth, barHeight, XOFFSET, YOFFSET);
    if (IMAGE.width() != layout.width || IMAGE.height() != layout.height) IMAGE = CBitmap(layout.width, layout.height, 24);
    XOFFSET = layout.xoffset;
    YOFFSET = layout.yoffset;
    return layout;
}

void CRoomEditor::DRAWROOM()
{
    DRAWROOMPART(common::TRect{XOFFSET, YOFFSET, XOFFSET + IMAGE.width(), YOFFSET + IMAGE.height()});
}

bool CRoomEditor::backgroundsTabForeground() const
{
    return THEROOM->R_BACKGROUND[std::size_t(CURRENTBACKGROUND)].FOREGROUND;
}

void CRoomEditor::DRAWROOMPART(const common::TRect& r)
{
    if (isEmpty(r) || IMAGE.empty()) return;
    // The clip: the part of R that is visible.
    const common::TRect v{std::max(r.left, XOFFSET), std::max(r.top, YOFFSET),
                          clampToInt(std::min<std::int64_t>(r.right, std::int64_t(XOFFSET) + IMAGE.width())),
                          clampToInt(std::min<std::int64_t>(r.bottom, std::int64_t(YOFFSET) + IMAGE.height()))};
    if (isEmpty(v)) return;
    const bool whole = v.left == XOFFSET && v.top == YOFFSET && v.right - v.left == IMAGE.width() &&
                       v.bottom - v.top == IMAGE.height();
    if (!whole && (scratch.width() != v.right - v.left || scratch.height() != v.bottom - v.top))
        scratch = CBitmap(v.right - v.left, v.bottom - v.top, 24);
    CBitmap& canvas = whole ? IMAGE : scratch;
    const std::int32_t ox = v.left, oy = v.top;
    const int w = canvas.width(), h = canvas.height();

    const bool backgroundsTab = TAB == TRoomTab::Backgrounds;
    if (!SHOW_BACKGROUNDS) BITMAP24_FILLRECT(canvas, 0, 0, w, h, kBlack);
    if (SHOW_BACKGROUNDS || (backgroundsTab && !backgroundsTabForeground())) {
        BITMAP24_FILLRECT(canvas, 0, 0, w, h, THEROOM->R_SHOWCOLOR ? THEROOM->R_COLOR : kBlack);
        ROOM_DRAWLAYERS(*THEROOM, canvas, ox, oy, false);
    }
    RRoomDrawOptions options;
    options.objects = SHOW_OBJECTS || TAB == TRoomTab::Objects;
    options.tiles = SHOW_TILES;
    options.onlyLayer = TAB == TRoomTab::Tiles;
    options.layerDepth = TILELAYERDEPTH;
    options.limited = true;
    options.area = v;
    options.placeholder = PLACEHOLDER.get();
    ROOM_DRAWOBJECTS(*THEROOM, canvas, ox, oy, options);
    if (SHOW_FOREGROUNDS || (backgroundsTab && backgroundsTabForeground())) ROOM_DRAWLAYERS(*THEROOM, canvas, ox, oy, true);
    if (SHOW_GRID) drawGrid(canvas, ox, oy, v);
    if (SHOW_VIEWS || TAB == TRoomTab::Views) drawViews(canvas, ox, oy);

    if (!whole) {
        const std::size_t bytes = std::size_t(w) * 3;
        for (int y = 0; y < h; ++y)
            std::copy_n(scratch.row(y), bytes, IMAGE.row(y + v.top - YOFFSET) + std::size_t(v.left - XOFFSET) * 3);
    }
    if (imageChanged) imageChanged();
}

void CRoomEditor::drawGrid(CBitmap& canvas, std::int32_t ox, std::int32_t oy, const common::TRect& r) const
{
    // Every line is worked out in room coordinates, so a part drawn alone inverts the same
    // pixels as the whole image does.
    const std::int32_t h = atLeastOne(THEROOM->R_HSNAP), v = atLeastOne(THEROOM->R_VSNAP);
    if (!THEROOM->R_ISOMETRIC) {
        if (h >= 4)
            for (std::int64_t i = r.left / h; i <= r.right / h; ++i)
                BITMAP24_XORLINE(canvas, int(h * i - ox), r.top - oy, int(h * i - ox), r.bottom - oy, kWhite);
        if (v >= 4)
            for (std::int64_t j = r.top / v; j <= r.bottom / v; ++j)
                BITMAP24_XORLINE(canvas, r.left - ox, int(v * j - oy), r.right - ox, int(v * j - oy), kWhite);
        return;
    }
    if (h < 4 || v < 4) return;
    // A diamond reaches the first pixel of the next cell: one cell more on each side.
    for (std::int64_t i = r.left / h - 1; i <= r.right / h; ++i)
        for (std::int64_t j = r.top / v - 1; j <= r.bottom / v; ++j) {
            const std::int64_t x = h * i + h / 2 - ox, y = v * j + v / 2 - oy;
            if (x + h / 2 < 0 || x - h / 2 > canvas.width() || y + v / 2 < 0 || y - v / 2 > canvas.height()) continue;
            const int cx = int(x), cy = int(y);
            const int px[4] = {cx, cx + h / 2, cx, cx - h / 2};
            const int py[4] = {cy - v / 2, cy, cy + v / 2, cy};
            for (int k = 0; k < 4; ++k)
                BITMAP24_XORLINE(canvas, px[k], py[k], px[(k + 1) % 4], py[(k + 1) % 4], kWhite);
        }
}

void CRoomEditor::drawViews(CBitmap& canvas, std::int32_t ox, std::int32_t oy) const
{
    if (!THEROOM->R_ENABLEVIEWS) return;
    for (const RView& view : THEROOM->R_VIEW) {
        if (!view.VISIBLE) continue;
        const std::int64_t l = std::int64_t(view.XVIEW) - ox, t = std::int64_t(view.YVIEW) - oy;
        const std::int64_t r = l + view.WVIEW, b = t + view.HVIEW;
        frame(canvas, l, t, r, b, kBlack, 3);
        frame(canvas, l, t, r, b, kWhite, 1);
    }
}

}  // namespace vorge
