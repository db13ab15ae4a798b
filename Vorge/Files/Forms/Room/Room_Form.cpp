// Room_Form.cpp: the room editor's rules: the room being edited with its undo, the editing
// buttons, the mouse, the status bar and closing. Each tab's rules have a unit of their own.
#include "Forms/Room/Room_Form.h"

#include <algorithm>
#include <cmath>

#include "Forms/Room/Room_FormParts.h"
#include "Support/Support_Various.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

using namespace roomparts;

namespace {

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
    CHANGES().TELL(KIND_ROOM, INDEX, TChange::Contents);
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
    CHANGES().TELL(KIND_ROOM, INDEX, TChange::Contents);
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
            CHANGES().TELL(KIND_ROOM, INDEX, TChange::Contents);
        }
    }
    return true;
}

}  // namespace vorge
