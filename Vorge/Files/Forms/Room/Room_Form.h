// Room_Form.h: the room editor's rules without its widgets: the room edited in place with
// a copy to put back and one undo copy that swaps, snapping to the rectangular or the
// isometric grid, the mouse on the room image for instances and tiles, the tile set and
// the tile layers, the settings, backgrounds and views slots, the status texts, closing
// with its questions and the remembered state; and the room image, drawn a part at a time
// into a bitmap of the visible part with the grid and the view frames over it.
// The window (Room_Form_Qt) shows the image and the controls and passes every input here.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Resource/Resource_Kinds.h"

namespace vorge {

// Modifier keys held with a mouse action. Cmd is the command key (Ctrl here).
inline constexpr std::uint32_t ROOM_SHIFT = 1;
inline constexpr std::uint32_t ROOM_ALT = 2;
inline constexpr std::uint32_t ROOM_CMD = 4;

enum class TRoomButton { Left, Right, Middle };
enum class TRoomTab { Objects, Settings, Tiles, Backgrounds, Views };
// What a mouse press asks the window to do next.
enum class TRoomMouseResult { Nothing, ObjectMenu, TileMenu };
enum class TRoomMenuCommand { Delete, DeleteAll, ChangePosition, SnapToGrid, SendToBack, BringToFront, Locked, CreationCode };

// The depth of the layer a room without tiles offers.
inline constexpr std::int32_t ROOM_DEFAULTLAYER = 1000000;
inline constexpr std::size_t ROOM_MOSTLAYERS = 1001;
// The rectangle nothing has: a start for unions.
inline constexpr common::TRect ROOM_NORECT{10000000, 10000000, 0, 0};

inline constexpr const char* ROOM_OBJECTHELP =
    "Left mouse button = add\n   + <Alt> = no snap\n   + <Shift> = multiple\n   + <Ctrl> = move\n"
    "Right mouse button = delete\n   + <Shift> = delete all\n   + <Ctrl> = popup menu";

// The union of two rectangles.
common::TRect MERGERECT(const common::TRect& a, const common::TRect& b);

// Edits TEXT under CAPTION; true when the user kept a result in TEXT.
using TRoomCodeEditor = std::function<bool(std::string& text, const std::string& caption)>;

// The four status panels.
struct RRoomInfo {
    std::string x, y, what, id;
};

// Scroll bars and image size for a panel: what ADAPTIMAGE decides.
struct RRoomImageLayout {
    bool hBar = false, vBar = false;
    std::int32_t width = 0, height = 0;  // the image
    std::int32_t xoffset = 0, yoffset = 0;
};
// Bars of the given thickness show where the room does not fit the panel; each position
// is kept inside the room.
RRoomImageLayout ROOM_ADAPTIMAGE(std::int64_t roomW, std::int64_t roomH, std::int32_t panelW, std::int32_t panelH,
                                 std::int32_t barWidth, std::int32_t barHeight, std::int32_t xpos, std::int32_t ypos);

// An item of a popup menu as the window shows it.
struct RRoomMenuItem {
    std::string caption;  // "-" for a separator
    TRoomMenuCommand command = TRoomMenuCommand::Delete;
    bool checked = false;
};

class CRoomEditor {
public:
    // The room of slot INDEX with its copy and name kept, the tabs filled.
    explicit CRoomEditor(std::int32_t index);
    ~CRoomEditor();

    CRoom* THEROOM;
    std::unique_ptr<CRoom> SAVEROOM;
    std::string SAVENAME;
    const std::int32_t INDEX;
    bool ISCHANGED = false;
    std::unique_ptr<CRoom> UNDOROOM;
    // The tiles and views tabs show only in advanced mode, as at opening.
    const bool ADVANCED;

    bool SHOW_GRID = true, SHOW_OBJECTS = true, SHOW_TILES = true, SHOW_BACKGROUNDS = true, SHOW_FOREGROUNDS = true,
         SHOW_VIEWS = false;
    bool DELETE_UNDERLYING_OBJ = true, DELETE_UNDERLYING_TILES = true;
    std::int32_t XOFFSET = 0, YOFFSET = 0;
    bool DONTCLOSE = false;
    std::int32_t SELECTX = 0, SELECTY = 0;
    TRoomTab TAB = TRoomTab::Objects;

    // Objects tab.
    std::int32_t CURRENTOBJECT = -1, CURRENTINSTID = -1, DRAGXPOS = 0, DRAGYPOS = 0;
    // Tiles tab.
    std::int32_t CURRENTTILESET = -1;
    TBitmap24 TILESET;
    std::int32_t TILEWIDTH = 16, TILEHEIGHT = 16, TILEXOFF = 0, TILEYOFF = 0, TILEHSEP = 0, TILEVSEP = 0;
    std::int32_t TILEXO = 0, TILEYO = 0, TILEW = 16, TILEH = 16;
    std::int32_t CURRENTTILEID = -1;
    std::vector<std::int32_t> TILELAYERLIST;
    std::int32_t TILELAYERDEPTH = ROOM_DEFAULTLAYER;
    // Backgrounds and views tabs.
    std::int32_t CURRENTBACKGROUND = 0, BACKGROUNDINDEX = -1, CURRENTVIEW = 0, VIEWINDEX = -1;

    // The room image: the visible part, and what tells the window it changed.
    CBitmap IMAGE;
    std::function<void()> imageChanged;

    // Sets the room list's changed flag and the window's.
    void CHANGE();
    void SNAPPOSITION(std::int32_t& x, std::int32_t& y) const;
    void UNDO_SAVE();
    // False without an undo copy; else the room and the copy swap and the layers refill.
    bool UNDO_RESTORE();

    // Tabs by their place among the tabs shown, and back.
    std::vector<TRoomTab> tabsShown() const;
    std::int32_t pageOf(TRoomTab tab) const;
    // The remembered state when the preferences keep it; the window sets its own size and
    // scroll bars from R_VORGESETTINGS.
    void APPLYSETTINGS();
    // Remembers the state in the room (without the change flags) when the preferences ask.
    void STORESETTINGS(std::int32_t w, std::int32_t h);
    // The window became active again: an object or tile set deleted meanwhile becomes none.
    void ACTIVATED();

    // The editing buttons act on the instances or the current tile layer by tab; true when
    // the room changed.
    bool editingButtons() const { return TAB == TRoomTab::Objects || TAB == TRoomTab::Tiles; }
    bool CLEARBUTTON();
    bool SHIFTBUTTON();
    bool SORTBUTTON(std::int32_t kind);
    bool LOCKBUTTON(bool lock);
    bool SETSNAP(bool horizontal, std::int32_t value);
    void SETISOMETRIC(bool on);

    // Settings tab; each stores only what differs and returns whether it did.
    bool SETNAME(std::string_view name);
    bool SETCAPTION(std::string_view caption);
    bool SETWIDTH(std::int32_t w);
    bool SETHEIGHT(std::int32_t h);
    bool SETSPEED(std::int32_t speed);
    bool SETPERSISTENT(bool on);
    bool EDITROOMCODE(const TRoomCodeEditor& edit);

    // The mouse on the room image, at a room point; the active tab's handler.
    TRoomMouseResult MOUSEDOWN(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y);
    void MOUSEMOVE(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y);
    void MOUSEUP(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y);

    // Objects tab.
    common::TRect INSTANCERECT(std::int32_t i) const;
    TRoomMouseResult HANDLEOBJECTMOUSEDOWN(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y);
    void HANDLEOBJECTMOUSEMOVE(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y);
    void HANDLEOBJECTMOUSEUP(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y);
    // Opening the menu takes an undo copy; the items for the instance at SELECTX, SELECTY.
    std::vector<RRoomMenuItem> OBJECTMENU();
    void OBJECTMENUCOMMAND(TRoomMenuCommand command, const TRoomCodeEditor& edit);
    // The object menu's choice; MENU_NOCHOICE changes nothing.
    void CHOOSEOBJECT(std::int32_t object);
    std::string OBJECTNAME() const;
    // The first image of the object's sprite with a cross through its origin; none without.
    TBitmap24 OBJECTPREVIEW() const;

    // Tiles tab.
    common::TRect TILERECT(std::int32_t i) const;
    void NEWTILESET();
    void CHOOSETILESET(std::int32_t background);
    std::string TILESETNAME() const;
    // The tile set with the selection framed; none without an image.
    TBitmap24 DRAWTILESET() const;
    // The left button on the tile set image, pressed or moving.
    void TILESETMOUSE(bool press, std::uint32_t mods, std::int32_t x, std::int32_t y);
    void TILELAYERS_INIT();
    // Inserts the depth in decreasing order (an existing one is kept) and selects it.
    void TILELAYERS_ADD(std::int32_t depth);
    void TILELAYERS_DELETE(std::int32_t depth);
    void TILELAYERS_CHANGE(std::int32_t oldDepth, std::int32_t newDepth);
    void SELECTLAYER(std::size_t place);
    std::size_t layerPlace() const;
    // The Add, Delete and Change buttons with their dialogs; true when the list changed.
    bool ADDLAYER();
    bool DELETELAYER();
    bool CHANGELAYER();
    TRoomMouseResult HANDLETILEMOUSEDOWN(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y);
    void HANDLETILEMOUSEMOVE(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y);
    void HANDLETILEMOUSEUP(TRoomButton button, std::uint32_t mods, std::int32_t x, std::int32_t y);
    std::vector<RRoomMenuItem> TILEMENU();
    void TILEMENUCOMMAND(TRoomMenuCommand command);

    // Backgrounds tab.
    void FILLINBACKGROUND(std::int32_t layer);
    std::string BACKGROUNDNAME() const;
    // One field of the current layer took a value from its control; true when it differed.
    bool SETBACKGROUNDFLAG(bool RBackground::*field, bool on);
    bool SETBACKGROUNDVALUE(std::int32_t RBackground::*field, std::int32_t value);
    // The image menu's choice (-1 no background; MENU_NOCHOICE nothing).
    bool CHOOSEBACKGROUND(std::int32_t background);
    bool CHOOSECOLOR();
    bool SETSHOWCOLOR(bool on);

    // Views tab.
    void FILLINVIEW(std::int32_t view);
    std::string VIEWOBJECTNAME() const;
    bool SETENABLEVIEWS(bool on);
    bool SETVIEWVISIBLE(bool on);
    // W and H stay at least 1.
    bool SETVIEWVALUE(std::int32_t RView::*field, std::int32_t value);
    bool CHOOSEVIEWOBJECT(std::int32_t object);

    RRoomInfo SETINFO(std::uint32_t mods, std::int32_t x, std::int32_t y) const;

    // Whether the window may close: refused while the object menu is open, the save
    // question, then the question about what lies outside the room.
    bool CLOSEQUERY(bool closedWithOk);

    // The image: its size for the panel, and drawing.
    RRoomImageLayout ADAPTIMAGE(std::int32_t panelW, std::int32_t panelH, std::int32_t barWidth,
                                std::int32_t barHeight);
    void DRAWROOM();
    void DRAWROOMPART(const common::TRect& r);
    // The picture shown for an instance of an object without a sprite.
    const CBitmap& placeholder() const { return *PLACEHOLDER; }

private:
    const RInstance* instance(std::int32_t i) const;
    bool backgroundsTabForeground() const;
    void drawGrid(CBitmap& canvas, std::int32_t ox, std::int32_t oy, const common::TRect& r) const;
    void drawViews(CBitmap& canvas, std::int32_t ox, std::int32_t oy) const;
    bool storeBackground(const RBackground& layer, bool redraw);
    bool storeView(const RView& view, bool redraw);
    // Where the tile set is clicked with a modifier.
    void selectionStep(std::uint32_t mods, std::int32_t& sx, std::int32_t& sy, std::int32_t& ox, std::int32_t& oy) const;

    TBitmap24 PLACEHOLDER;
    CBitmap scratch;
};

}  // namespace vorge
