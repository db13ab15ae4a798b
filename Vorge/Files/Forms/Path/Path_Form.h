// Path_Form.h: the path editor's rules without its widgets: the path of a slot edited in
// place with its copy and name kept to put back, one step of undo that a second undo takes
// back, snapping the mouse to the grid, picking the point under the mouse, the point list's
// lines, the transforms, the view over the path, and the drawing of the path over the room
// behind it with the grid. The window (Path_Form_Qt) passes its mouse and commands here and
// shows CANVAS.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Forms/Image/Image_EditForm.h"
#include "Resource/Resource_Kinds.h"

namespace vorge {

inline constexpr const char* PATH_CLEARQUESTION = "Are you sure you want to clear the entire path?";
// A press nearer than this to a point takes that point.
inline constexpr double PATH_NEARDISTANCE = 10;

// The line of the point list for a way point: "(x,y)" padded to 12 characters, then the speed.
std::string PATH_LISTLINE(const RWayPoint& point);

// A point being dragged, in any path window.
extern bool PATH_MOVING;

class CPathProperties {
public:
    // The path of slot INDEX, drawn by PAINTER onto a drawing area of W x H pixels; a path
    // lying outside the area opens with the view centred on it.
    CPathProperties(std::int32_t index, IImagePainter& painter, int w, int h);

    CPath* THEPATH;
    const std::int32_t INDEX;
    // Path coordinates of the drawing area's top-left pixel.
    std::int32_t WINLEFT = 0, WINTOP = 0;
    bool SHOWGRID = true;
    // The room menu is open: the window does not close.
    bool DONTCLOSE = false;
    // The selected line of the point list, -1 for none.
    std::int32_t SELECTED = -1;
    // The drawing area and the room drawn for the current view, or none.
    CBitmap CANVAS;
    TBitmap24 ROOMIMG;
    // The snapped mouse position shown in the status bar.
    std::int32_t MOUSEX = 0, MOUSEY = 0;

    bool ISCHANGED() const { return keeper.ISCHANGED; }
    bool HASUNDO() const { return undo != nullptr; }

    // The lines of the point list; the selection keeps its line, or the last when the list
    // became shorter.
    std::vector<std::string> FILLINLIST();
    // Path coordinates of an area pixel, snapped to the grid unless ALT.
    void SNAP(int px, int py, bool alt, double& x, double& y) const;
    // The lowest index of the nearest point closer than 10 pixels, -1 for none.
    std::int32_t FINDNEARESTPOINT(double x, double y) const;

    // The mouse on the drawing area. Left adds a point, or takes the one near it, and drags
    // it; Shift with left inserts before the point near it; any other button deletes the
    // point near it. True when the point list changed.
    bool MOUSEDOWN(TMouseButton button, bool shift, bool alt, int px, int py);
    // True when a dragged point moved.
    bool MOUSEMOVE(bool alt, int px, int py);
    void MOUSEUP();

    // Commands; each true when the path changed.
    bool ADD(std::int32_t x, std::int32_t y, std::int32_t speed);
    bool INSERT(std::int32_t x, std::int32_t y, std::int32_t speed);
    bool DELETE();
    bool KIND(std::int32_t kind);
    bool CLOSED(bool on);
    bool PRECISION(std::int32_t precision);
    bool HSNAP(std::int32_t snap);
    bool VSNAP(std::int32_t snap);
    bool NAMECHANGED(std::string_view text);
    bool CLEAR();
    bool REVERSE();
    bool MIRROR();
    bool FLIP();
    bool SHIFT();
    bool ROTATE();
    bool SCALE();
    // The path and the state before the last change trade places; true when there was one.
    bool UNDO_RESTORE();

    // The view moves a quarter of the area, or centres on the path.
    void VIEWLEFT();
    void VIEWRIGHT();
    void VIEWTOP();
    void VIEWBOTTOM();
    void CENTER();
    void GRID(bool on);
    // The room menu; the answer goes into the path's back room.
    void ROOM();
    // A new drawing area size.
    void RESIZE(int w, int h);

    void CREATEROOMIMAGE();
    void DRAWPATH();
    // The status bar's texts.
    std::string AREATEXT() const;
    std::string ROOMTEXT() const;

    bool CLOSEQUERY(bool closedWithOk);

private:
    template <class Change> bool commit(Change change, bool points);
    void UNDO_SAVE();
    void changed() { keeper.CHANGE(); }
    void centreOn(double cx, double cy);
    void selectInRange();
    std::int32_t snapOf(std::int32_t snap) const { return snap < 1 ? 1 : snap; }

    IImagePainter& painter;
    int width, height;
    std::unique_ptr<CPath> undo;
    CPropertiesKeeper<RPathKind> keeper;
};

}  // namespace vorge
