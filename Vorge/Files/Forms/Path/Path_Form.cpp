// Path_Form.cpp: the path editor's handlers, its view and its drawing.
#include "Forms/Path/Path_Form.h"

#include <algorithm>
#include <cmath>

#include "Support/Support_Dialog.h"
#include "Support/Support_Various.h"

namespace vorge {

// Edits the path of one slot in place and paints it onto CANVAS for the window to show. Commands
// that alter the points or the curve pass through commit, which saves the undo copy, applies the
// change, redraws and tells the keeper, while snaps, the name and a drag write directly. The room
// image is drawn for one view, so a view move or resize runs CREATEROOMIMAGE before DRAWPATH. A
// left press sets SELECTED and PATH_MOVING, which later moves read until the release clears the
// flag. PATH_MOVING is shared by all path windows; the other state belongs to one editor.
bool PATH_MOVING = false;

namespace {

constexpr TGraphicsColor kWhite = 0xFFFFFF;
constexpr TGraphicsColor kBlack = 0x000000;
// Red is the low byte and blue the third, so yellow is red and green together, 0x00FFFF.
constexpr TGraphicsColor kYellow = 0x00FFFF;
constexpr TGraphicsColor kBlue = 0xFF0000;
constexpr TGraphicsColor kGreen = 0x008000;
constexpr TGraphicsColor kRed = 0x0000FF;
// Speed of a point clicked into an empty path; later clicks copy the last point's speed.
constexpr std::int32_t kFirstSpeed = 100;
// The grid is drawn only where its lines lie at least this far apart.
constexpr std::int32_t kGridLeast = 4;
// A path of any length draws at most this many pieces: a damaged one must not stall.
constexpr std::int64_t kMostPieces = std::int64_t(1) << 20;
constexpr std::size_t kLinePosition = 12;

// Halves go to the even neighbour.
double roundEven(double v)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(v);
}

// Halves go away from zero, and values beyond the 32-bit range stop at its ends, since casting
// them would be undefined. The first test is negated so that NaN also lands there, as INT32_MIN.
std::int32_t roundInt(double v)
{
    const double r = std::round(v);
    if (!(r > -2147483648.0)) return INT32_MIN;
    if (!(r < 2147483647.0)) return INT32_MAX;
    return std::int32_t(r);
}

}  // namespace

// The position is padded but not cut: "(5,7) " grows from 6 to 12 characters, while "(1000,-2000)
// " has 13 and pushes the speed one column right.
std::string PATH_LISTLINE(const RWayPoint& point)
{
    std::string line = "(" + std::to_string(roundInt(point.X)) + "," + std::to_string(roundInt(point.Y)) + ") ";
    if (line.size() < kLinePosition) line.resize(kLinePosition, ' ');
    return line + "sp: " + std::to_string(roundInt(point.SPEED));
}

CPathProperties::CPathProperties(std::int32_t index, IImagePainter& painter, int w, int h)
    : THEPATH(PATH_DATA(index)), INDEX(index), painter(painter), width(std::max(w, 1)), height(std::max(h, 1)),
      keeper(PATHS, index)
{
    if (THEPATH) {
        // The view still starts at (0,0) here, so the centre can be compared with the area's size
        // directly.
        double cx = 0, cy = 0;
        THEPATH->CENTER(cx, cy);
        if (cx < 0 || cy < 0 || cx > width || cy > height) centreOn(cx, cy);
    }
    // DRAWPATH fills this bitmap and lays the room image on it, so both must be made first.
    CANVAS = CBitmap(width, height, 24);
    CREATEROOMIMAGE();
    DRAWPATH();
}

// Only moves the corner; the caller redraws. With an area 480 wide, a centre at x 900 gives
// WINLEFT 660.
void CPathProperties::centreOn(double cx, double cy)
{
    WINLEFT = roundInt(cx - width / 2.0);
    WINTOP = roundInt(cy - height / 2.0);
}

// Run after the list may have shrunk. With SELECTED 2 and two points left it becomes 1, and with
// none left it becomes -1.
void CPathProperties::selectInRange()
{
    const std::int32_t count = THEPATH ? THEPATH->I_COUNT() : 0;
    if (SELECTED >= count) SELECTED = count - 1;
}

std::vector<std::string> CPathProperties::FILLINLIST()
{
    std::vector<std::string> lines;
    if (!THEPATH) return lines;
    lines.reserve(THEPATH->POINTS().size());
    for (const RWayPoint& point : THEPATH->POINTS()) lines.push_back(PATH_LISTLINE(point));
    selectInRange();
    return lines;
}

// Adds the view's corner first, so the snap lines stay fixed to the path's coordinates, as the
// drawn grid does, and don't shift when the view moves.
void CPathProperties::SNAP(int px, int py, bool alt, double& x, double& y) const
{
    x = double(WINLEFT) + px;
    y = double(WINTOP) + py;
    if (alt || !THEPATH) return;
    // A snap below 1 (the boxes take any number) snaps to whole pixels.
    const double h = snapOf(THEPATH->I_HSNAP), v = snapOf(THEPATH->I_VSNAP);
    // With a snap of 16, x 40 is 2.5 steps and goes to 32, while 56 is 3.5 steps and goes to 64.
    x = roundEven(x / h) * h;
    y = roundEven(y / v) * v;
}

std::int32_t CPathProperties::FINDNEARESTPOINT(double x, double y) const
{
    if (!THEPATH) return -1;
    std::int32_t nearest = -1;
    // Distances are compared squared, which needs no square root.
    double best = PATH_NEARDISTANCE * PATH_NEARDISTANCE;
    const std::vector<RWayPoint>& points = THEPATH->POINTS();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double dx = x - points[i].X, dy = y - points[i].Y;
        const double d = dx * dx + dy * dy;
        // The strict test leaves out a point exactly 10 away, such as one at offset (6,8) with
        // 100, and keeps the lower index on a tie.
        if (d < best) {
            best = d;
            nearest = std::int32_t(i);
        }
    }
    return nearest;
}

// Must run before the path is altered. The one copy is overwritten each time, and it is made on
// the first save, so HASUNDO answers false until then.
void CPathProperties::UNDO_SAVE()
{
    if (!THEPATH) return;
    if (!undo) undo = std::make_unique<CPath>();
    undo->ASSIGN(*THEPATH);
}

bool CPathProperties::UNDO_RESTORE()
{
    if (!undo || !THEPATH) return false;
    // The current state is kept aside before the path is overwritten, then becomes the new undo
    // copy; that is what lets a second undo bring it back.
    CPath before;
    before.ASSIGN(*THEPATH);
    THEPATH->ASSIGN(*undo);
    undo->ASSIGN(before);
    selectInRange();
    DRAWPATH();
    return true;
}

// True means a path was there, not that it now differs, so callers that can be handed an unchanged
// value compare it first and spare the undo copy. Pass points as true when the number of points
// may change, so that the selection is brought back into range before drawing.
template <class Change> bool CPathProperties::commit(Change change, bool points)
{
    if (!THEPATH) return false;
    UNDO_SAVE();
    change(*THEPATH);
    if (points) selectInRange();
    DRAWPATH();
    changed();
    return true;
}

bool CPathProperties::MOUSEDOWN(TMouseButton button, bool shift, bool alt, int px, int py)
{
    if (!THEPATH) return false;
    double x = 0, y = 0;
    SNAP(px, py, alt, x, y);
    // The raw position is used for picking, because a point may lie off the grid and the snapped
    // one could miss it.
    const std::int32_t nearest = FINDNEARESTPOINT(double(WINLEFT) + px, double(WINTOP) + py);
    if (button == TMouseButton::Left && !shift) {
        // Saved even when the press only takes an existing point, since a drag may follow and
        // MOUSEMOVE saves nothing itself.
        UNDO_SAVE();
        std::int32_t index = nearest;
        if (index < 0) {
            const std::int32_t count = THEPATH->I_COUNT();
            const double speed = count > 0 ? THEPATH->GETPOINT(count - 1).SPEED : kFirstSpeed;
            index = THEPATH->ADDPOINT(x, y, speed);
        }
        SELECTED = index;
        DRAWPATH();
        PATH_MOVING = true;
        changed();
        return true;
    }
    // Both remaining cases, inserting and deleting, need a point under the mouse.
    if (nearest < 0) return false;
    if (button == TMouseButton::Left) {
        // Read before the insertion, after which this index names the new point.
        const double speed = THEPATH->GETPOINT(nearest).SPEED;
        // The new point takes the old one's place in the list.
        commit(
            [&](CPath& path) {
                path.INSERTPOINT(nearest, x, y, speed);
                SELECTED = nearest;
            },
            true);
        // The same press goes on to drag the inserted point.
        PATH_MOVING = true;
        return true;
    }
    return commit([&](CPath& path) { path.DELETEPOINT(nearest); }, true);
}

bool CPathProperties::MOUSEMOVE(bool alt, int px, int py)
{
    double x = 0, y = 0;
    SNAP(px, py, alt, x, y);
    // Kept on moves without a drag too, for the status bar; the result then stays false.
    MOUSEX = roundInt(x);
    MOUSEY = roundInt(y);
    if (!PATH_MOVING || !THEPATH || SELECTED < 0 || SELECTED >= THEPATH->I_COUNT()) return false;
    // The undo state of the press covers the whole drag.
    THEPATH->CHANGEPOINT(SELECTED, x, y, THEPATH->GETPOINT(SELECTED).SPEED);
    DRAWPATH();
    changed();
    return true;
}

void CPathProperties::MOUSEUP()
{
    PATH_MOVING = false;
}

bool CPathProperties::ADD(std::int32_t x, std::int32_t y, std::int32_t speed)
{
    // The clicked button's new point becomes the selected one through the index that ADDPOINT
    // returns.
    return commit([&](CPath& path) { SELECTED = path.ADDPOINT(x, y, speed); }, true);
}

bool CPathProperties::INSERT(std::int32_t x, std::int32_t y, std::int32_t speed)
{
    if (!THEPATH || SELECTED < 0 || SELECTED >= THEPATH->I_COUNT()) return false;
    return commit([&](CPath& path) { path.INSERTPOINT(SELECTED, x, y, speed); }, true);
}

bool CPathProperties::DELETE()
{
    if (!THEPATH || SELECTED < 0 || SELECTED >= THEPATH->I_COUNT()) return false;
    // SELECTED keeps its number and so names the point that followed; after deleting the last of
    // four it goes from 3 to 2.
    return commit([&](CPath& path) { path.DELETEPOINT(SELECTED); }, true);
}

bool CPathProperties::KIND(std::int32_t kind)
{
    // Setting the value it already has must not replace the undo copy; CLOSED and PRECISION keep
    // the same rule.
    if (!THEPATH || kind == THEPATH->I_KIND()) return false;
    return commit([&](CPath& path) { path.SETKIND(kind); }, false);
}

bool CPathProperties::CLOSED(bool on)
{
    if (!THEPATH || on == THEPATH->I_CLOSED()) return false;
    return commit([&](CPath& path) { path.SETCLOSED(on); }, false);
}

bool CPathProperties::PRECISION(std::int32_t precision)
{
    if (!THEPATH || precision == THEPATH->I_PRECISION()) return false;
    return commit([&](CPath& path) { path.SETPRECISION(precision); }, false);
}

// Bypasses commit, so the undo copy stays as it was. The number is stored as given, even below 1;
// SNAP raises it when used and DRAWPATH then leaves out those grid lines.
bool CPathProperties::HSNAP(std::int32_t snap)
{
    if (!THEPATH || snap == THEPATH->I_HSNAP) return false;
    THEPATH->I_HSNAP = snap;
    DRAWPATH();
    changed();
    return true;
}

bool CPathProperties::VSNAP(std::int32_t snap)
{
    if (!THEPATH || snap == THEPATH->I_VSNAP) return false;
    THEPATH->I_VSNAP = snap;
    DRAWPATH();
    changed();
    return true;
}

bool CPathProperties::NAMECHANGED(std::string_view text)
{
    if (!THEPATH || text == PATH_NAME(INDEX)) return false;
    PATH_SETNAME(INDEX, text);
    changed();
    return true;
}

bool CPathProperties::CLEAR()
{
    // The question comes before commit, so an answer other than Yes leaves both the path and its
    // undo copy untouched.
    if (!THEPATH) return false;
    if (common::SHOWMESSAGE(PATH_CLEARQUESTION, common::TDialogKind::Confirmation, common::DB_YES | common::DB_NO) !=
        common::TDialogButton::Yes)
        return false;
    return commit([](CPath& path) { path.CLEAR(); }, true);
}

bool CPathProperties::REVERSE()
{
    return commit([](CPath& path) { path.REVERSE(); }, true);
}

bool CPathProperties::MIRROR()
{
    return commit([](CPath& path) { path.MIRROR(); }, true);
}

bool CPathProperties::FLIP()
{
    return commit([](CPath& path) { path.FLIP(); }, true);
}

bool CPathProperties::SHIFT()
{
    std::int32_t h = 0, v = 0;
    // Asked before commit, so a query answered with false costs no undo state; ROTATE and SCALE do
    // the same.
    if (!THEPATH || !QUERY2VALUES("Shift the path", "horizontal:", h, "vertical:", v)) return false;
    return commit([&](CPath& path) { path.SHIFT(h, v); }, true);
}

bool CPathProperties::ROTATE()
{
    std::int32_t angle = 0;
    if (!THEPATH || !QUERY1VALUE("Rotate the path", "angle:", angle)) return false;
    return commit([&](CPath& path) { path.ROTATE(angle); }, true);
}

bool CPathProperties::SCALE()
{
    // Percentages: 100 leaves the size as it is, and 50 is passed on as a factor of 0.5.
    std::int32_t h = 100, v = 100;
    if (!THEPATH || !QUERY2VALUES("Scale the path", "horizontal:", h, "vertical:", v)) return false;
    return commit([&](CPath& path) { path.SCALE(h / 100.0, v / 100.0); }, true);
}

void CPathProperties::VIEWLEFT()
{
    // An area 480 wide moves by 120. The room image belongs to the old corner and is made anew
    // before drawing.
    WINLEFT -= width / 4;
    CREATEROOMIMAGE();
    DRAWPATH();
}

void CPathProperties::VIEWRIGHT()
{
    WINLEFT += width / 4;
    CREATEROOMIMAGE();
    DRAWPATH();
}

void CPathProperties::VIEWTOP()
{
    WINTOP -= height / 4;
    CREATEROOMIMAGE();
    DRAWPATH();
}

void CPathProperties::VIEWBOTTOM()
{
    WINTOP += height / 4;
    CREATEROOMIMAGE();
    DRAWPATH();
}

void CPathProperties::CENTER()
{
    // An empty path has no centre to show, so the view returns to the origin.
    if (!THEPATH || THEPATH->I_COUNT() == 0) {
        WINLEFT = 0;
        WINTOP = 0;
    } else {
        double cx = 0, cy = 0;
        THEPATH->CENTER(cx, cy);
        centreOn(cx, cy);
    }
    CREATEROOMIMAGE();
    DRAWPATH();
}

void CPathProperties::GRID(bool on)
{
    SHOWGRID = on;
    DRAWPATH();
}

void CPathProperties::ROOM()
{
    if (!THEPATH) return;
    // Makes CLOSEQUERY refuse while the menu is open, because this method goes on using the editor
    // after the menu returns.
    DONTCLOSE = true;
    // A dismissed menu answers with a number that names no room either.
    THEPATH->I_BACKROOM = RESOURCETREE_SHOWPOPUPMENU(KIND_ROOM, "No Room");
    DONTCLOSE = false;
    CREATEROOMIMAGE();
    DRAWPATH();
}

void CPathProperties::RESIZE(int w, int h)
{
    // The corner stays where it was, so a larger area shows more to the right and below. The floor
    // of 1 keeps the bitmap from having no pixels.
    width = std::max(w, 1);
    height = std::max(h, 1);
    CANVAS = CBitmap(width, height, 24);
    CREATEROOMIMAGE();
    DRAWPATH();
}

void CPathProperties::CREATEROOMIMAGE()
{
    // Dropped first, so a room that no longer exists leaves no old picture behind and the path is
    // drawn on plain white.
    ROOMIMG.reset();
    if (!THEPATH || !ROOM_EXISTS(THEPATH->I_BACKROOM)) return;
    ROOMIMG = BITMAP24_CREATE(width, height);
    ROOM_DATA(THEPATH->I_BACKROOM)->DRAW(*ROOMIMG, WINLEFT, WINTOP);
}

// Paints from back to front: white, room, grid, line, points, start, selected point. Later layers
// cover earlier ones, so the order decides what stays visible.
void CPathProperties::DRAWPATH()
{
    BITMAP24_FILLRECT(CANVAS, 0, 0, width, height, kWhite);
    if (ROOMIMG) BITMAP24_DRAW(CANVAS, 0, 0, *ROOMIMG, false);
    if (!THEPATH) return;
    if (SHOWGRID) {
        const std::int32_t h = THEPATH->I_HSNAP, v = THEPATH->I_VSNAP;
        if (h >= kGridLeast)
            for (std::int64_t k = WINLEFT / h; k <= (std::int64_t(WINLEFT) + width) / h; ++k) {
                // With WINLEFT 50 and a snap of 16, k starts at 3 and gives x -2, then 14, 30 and
                // so on.
                const int x = int(k * h - WINLEFT);
                // Inverting what lies beneath keeps the lines visible over both dark and light
                // parts of a room.
                BITMAP24_XORLINE(CANVAS, x, 0, x, height, kWhite);
            }
        if (v >= kGridLeast)
            for (std::int64_t k = WINTOP / v; k <= (std::int64_t(WINTOP) + height) / v; ++k) {
                const int y = int(k * v - WINTOP);
                BITMAP24_XORLINE(CANVAS, 0, y, width, y, kWhite);
            }
    }
    // The area position of a path position, kept within what the painter takes.
    const auto onArea = [this](double x, double y) {
        const auto clampPx = [](double v) { return int(std::clamp(std::round(v), -1.0e6, 1.0e6)); };
        return std::pair<int, int>{clampPx(x - WINLEFT), clampPx(y - WINTOP)};
    };
    // One piece per 4 pixels of length: 1000 gives 250. The inner limit keeps the rounding within
    // 64 bits, the outer one caps the work, and a length under 2 gives no pieces.
    const std::int64_t n = std::min<std::int64_t>(std::llround(std::min(THEPATH->I_LENGTH() / 4, 1.0e18)), kMostPieces);
    if (n > 0) {
        std::vector<std::pair<int, int>> line;
        line.reserve(std::size_t(n) + 1);
        for (std::int64_t i = 0; i <= n; ++i) {
            const double t = double(i) / double(n);
            line.push_back(onArea(THEPATH->XPOSITION(t), THEPATH->YPOSITION(t)));
        }
        // Pieces wholly beside the area draw nothing there.
        const auto outside = [this](std::pair<int, int> a, std::pair<int, int> b) {
            // A piece is skipped only when both ends lie beyond the same side, since otherwise it
            // could cross the area. The 2 pixels leave room for the thick pen.
            return (a.first < -2 && b.first < -2) || (a.second < -2 && b.second < -2) ||
                   (a.first > width + 2 && b.first > width + 2) || (a.second > height + 2 && b.second > height + 2);
        };
        // The whole line is drawn in wide black before thin yellow. Doing both piece by piece
        // would let the black of one piece cover the yellow of the last at each joint.
        for (const auto& [pen, colour] : {std::pair{3, kBlack}, std::pair{1, kYellow}})
            for (std::size_t i = 1; i < line.size(); ++i)
                if (!outside(line[i - 1], line[i]))
                    painter.line(CANVAS, line[i - 1].first, line[i - 1].second, line[i].first, line[i].second, colour,
                                 pen);
    }
    const auto mark = [&](double px, double py, std::int32_t kind, TGraphicsColor fill) {
        const auto [x, y] = onArea(px, py);
        if (x < -4 || y < -4 || x > width + 4 || y > height + 4) return;
        painter.shape(CANVAS, kind, {x - 4, y - 4, x + 4, y + 4}, 1, kBlack, fill);
    };
    for (const RWayPoint& point : THEPATH->POINTS()) mark(point.X, point.Y, MODE_ELLIPSE, kBlue);
    // Taken from position 0 along the path, where the drawn line begins, rather than from the
    // first way point.
    if (THEPATH->I_COUNT() > 0) mark(THEPATH->XPOSITION(0), THEPATH->YPOSITION(0), MODE_RECTANGLE, kGreen);
    // Drawn last so that the red mark shows even where points share a place.
    if (SELECTED >= 0 && SELECTED < THEPATH->I_COUNT()) {
        const RWayPoint point = THEPATH->GETPOINT(SELECTED);
        mark(point.X, point.Y, MODE_ELLIPSE, kRed);
    }
}

std::string CPathProperties::AREATEXT() const
{
    // The far corner is added in 64 bits, as a corner near the 32-bit limit would overflow. It
    // lies one past the last pixel: 0 to 480 for a width of 480.
    return "Area: (" + std::to_string(WINLEFT) + "," + std::to_string(WINTOP) + ")->(" +
           std::to_string(std::int64_t(WINLEFT) + width) + "," + std::to_string(std::int64_t(WINTOP) + height) + ")";
}

std::string CPathProperties::ROOMTEXT() const
{
    if (!THEPATH || !ROOM_EXISTS(THEPATH->I_BACKROOM)) return "";
    return "Room: " + ROOM_NAME(THEPATH->I_BACKROOM);
}

bool CPathProperties::CLOSEQUERY(bool closedWithOk)
{
    // An open room menu refuses the close before the keeper is asked; otherwise the keeper
    // decides.
    if (DONTCLOSE) return false;
    return keeper.CLOSEQUERY(closedWithOk);
}

}  // namespace vorge
