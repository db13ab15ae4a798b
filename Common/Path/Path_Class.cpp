// Path_Class.cpp: way points, the straight and smooth polylines, positions by relative
// distance and the transforms.
#include "Path/Path_Class.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Support/Support_Stream.h"

namespace common {

namespace {

// Keeps a path as editable way points and derives from them a polyline whose points carry their
// distance from the start. Changes go to the way points and then through COMPUTEINTERNAL, which
// rebuilds the polyline as straight or smooth and measures it; adding to a straight path extends
// it in place instead. GETPOSITION looks up a fraction of the length in that polyline, and drawing
// and the single-value queries go through it. A change to the way points, kind, closing or
// precision without a rebuild would leave positions stale.
constexpr std::int32_t kRecordVersion = 530;
constexpr std::int64_t kWayPointBytes = 24;  // three reals
// Deepest subdivision; stored precisions beyond it are kept but subdivide no deeper,
// so a damaged record cannot ask for an exponential number of points.
constexpr int kMaxDepth = 8;

// Speed is averaged along with the place, so it changes gradually over a curve. The distance stays
// 0 until computeLength fills it in.
RIntPoint midpoint(const RIntPoint& a, const RIntPoint& b)
{
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.SPEED + b.SPEED) / 2, 0};
}

RIntPoint fromWayPoint(const RWayPoint& p) { return {p.X, p.Y, p.SPEED, 0}; }

// Left squared so the subdivision can compare with 16, that is 4 pixels, without a root.
double squaredDistance(const RIntPoint& a, const RIntPoint& b)
{
    return (a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y);
}

}  // namespace

// Drops the points only; kind, closing and precision stay as set.
void CPath::CLEAR()
{
    I_POINTS.clear();
    COMPUTEINTERNAL();
}

// Copies the settings and way points and derives the polyline anew. Assigning a path to itself
// returns early, as nothing would change.
void CPath::ASSIGN(const CPath& other)
{
    if (&other == this) return;
    kind = other.kind;
    closed = other.closed;
    precision = other.precision;
    I_POINTS = other.I_POINTS;
    COMPUTEINTERNAL();
}

// Everything is read into locals and stored only once the stream has not failed, so a refused
// record leaves the path as it was.
bool CPath::LOADFROMSTREAM(CStream& str)
{
    if (str.READINTEGER() != kRecordVersion) return false;
    const std::int32_t k = str.READINTEGER();
    const bool c = str.READBOOLEAN();
    const std::int32_t p = str.READINTEGER();
    std::vector<RWayPoint> points = readPoints(str);
    if (str.failed()) return false;
    storeRead(k, c, p, std::move(points));
    return true;
}

bool CPath::SAVETOSTREAM(CStream& str) const
{
    str.WRITEINTEGER(kRecordVersion);
    str.WRITEINTEGER(kind);
    str.WRITEBOOLEAN(closed);
    str.WRITEINTEGER(precision);
    writePoints(str);
    return true;
}

// Keeps kind and precision exactly as read, without the limits of SETKIND and SETPRECISION, so
// saving gives the same values back. The computation copes: a kind other than P_CURVED is drawn
// straight, and precision is clamped where it is used.
void CPath::storeRead(std::int32_t k, bool c, std::int32_t p, std::vector<RWayPoint> points)
{
    kind = k;
    closed = c;
    precision = p;
    I_POINTS = std::move(points);
    COMPUTEINTERNAL();
}

std::vector<RWayPoint> CPath::readPoints(CStream& str)
{
    const std::int32_t count = str.readCount(kWayPointBytes);
    std::vector<RWayPoint> points(static_cast<std::size_t>(count));
    for (RWayPoint& w : points) {
        w.X = str.READREAL();
        w.Y = str.READREAL();
        w.SPEED = str.READREAL();
    }
    return points;
}

void CPath::writePoints(CStream& str) const
{
    str.WRITEINTEGER(I_COUNT());
    for (const RWayPoint& w : I_POINTS) {
        str.WRITEREAL(w.X);
        str.WRITEREAL(w.Y);
        str.WRITEREAL(w.SPEED);
    }
}

// An index out of range gives a point at the origin with speed 1 rather than failing.
RWayPoint CPath::GETPOINT(std::int32_t i) const
{
    if (i < 0 || i >= I_COUNT()) return {0, 0, 1.0};
    return I_POINTS[static_cast<std::size_t>(i)];
}

// An unknown kind becomes P_STRAIGHT.
void CPath::SETKIND(std::int32_t k)
{
    kind = (k == P_STRAIGHT || k == P_CURVED) ? k : P_STRAIGHT;
    COMPUTEINTERNAL();
}

void CPath::SETCLOSED(bool b)
{
    closed = b;
    COMPUTEINTERNAL();
}

void CPath::SETPRECISION(std::int32_t p)
{
    precision = std::clamp(p, 0, kMaxDepth);
    COMPUTEINTERNAL();
}

// Returns the index of the new point. A path that isn't straight is rebuilt whole, since a new end
// point also changes the curve before it.
std::int32_t CPath::ADDPOINT(double x, double y, double speed)
{
    const std::int32_t index = I_COUNT();
    if (kind != P_STRAIGHT) {
        INSERTPOINT(index, x, y, speed);
        return index;
    }
    // A straight path changes only at its end (and its closing leg), so a path built
    // point by point takes time in proportion to its points, not to their square. The
    // lengths are summed in the same order as a full computation.
    I_POINTS.push_back(RWayPoint{x, y, speed});
    // Takes off the closing point, which the new point must precede. With closed points (0,0),
    // (30,0) the distances are 0, 30, 60; adding (30,40) removes the 60, appends 70, then closes
    // at 70 + 50 = 120.
    if (closed && !I_INTPOINTS.empty()) I_INTPOINTS.pop_back();
    const auto append = [this](RIntPoint p) {
        p.L = I_INTPOINTS.empty() ? 0 : I_INTPOINTS.back().L + std::sqrt(squaredDistance(I_INTPOINTS.back(), p));
        I_INTPOINTS.push_back(p);
    };
    append(fromWayPoint(I_POINTS.back()));
    if (closed) append(fromWayPoint(I_POINTS.front()));
    length = I_INTPOINTS.back().L;
    return index;
}

void CPath::INSERTPOINT(std::int32_t i, double x, double y, double speed)
{
    // An index equal to the count is allowed and adds at the end; others out of range are ignored.
    if (i < 0 || i > I_COUNT()) return;
    I_POINTS.insert(I_POINTS.begin() + i, RWayPoint{x, y, speed});
    COMPUTEINTERNAL();
}

void CPath::CHANGEPOINT(std::int32_t i, double x, double y, double speed)
{
    if (i < 0 || i >= I_COUNT()) return;
    I_POINTS[static_cast<std::size_t>(i)] = RWayPoint{x, y, speed};
    COMPUTEINTERNAL();
}

void CPath::DELETEPOINT(std::int32_t i)
{
    if (i < 0 || i >= I_COUNT()) return;
    I_POINTS.erase(I_POINTS.begin() + i);
    COMPUTEINTERNAL();
}

// Rebuilds the polyline from nothing, then measures it. The length must come last, as both
// builders leave the distances at 0.
void CPath::COMPUTEINTERNAL()
{
    I_INTPOINTS.clear();
    if (kind == P_CURVED)
        computeSmooth();
    else
        computeStraight();
    computeLength();
}

void CPath::computeStraight()
{
    for (const RWayPoint& p : I_POINTS) I_INTPOINTS.push_back(fromWayPoint(p));
    // The first point is repeated at the end so the closing leg has length and can be travelled
    // like the others.
    if (closed && !I_POINTS.empty()) I_INTPOINTS.push_back(fromWayPoint(I_POINTS.front()));
}

// A quadratic curve through the midpoints of the way points, each piece refined by
// halving until its control legs are 4 pixels or shorter or the depth runs out.
void CPath::computeSmooth()
{
    const int n = I_COUNT();
    if (n == 0) return;
    const int depth = std::clamp(precision, 0, kMaxDepth);
    // The curve pieces start at the midpoint of the first leg, so an open path needs its real
    // first point put in front.
    if (!closed) I_INTPOINTS.push_back(fromWayPoint(I_POINTS.front()));
    // Each piece takes three successive way points. Four points make 2 pieces when open and 4 when
    // closed, where the indices wrap around; an open path of one or two points has none and
    // becomes just its ends.
    const int pieces = closed ? n : n - 2;
    for (int i = 0; i < pieces; ++i) {
        const RIntPoint p0 = fromWayPoint(I_POINTS[i % n]);
        const RIntPoint p1 = fromWayPoint(I_POINTS[(i + 1) % n]);
        const RIntPoint p2 = fromWayPoint(I_POINTS[(i + 2) % n]);
        subdivide(midpoint(p0, p1), p1, midpoint(p1, p2), depth);
    }
    if (closed) {
        // With no curve points there is nothing to close: the path stays empty.
        if (!I_INTPOINTS.empty()) I_INTPOINTS.push_back(I_INTPOINTS.front());
    } else {
        I_INTPOINTS.push_back(fromWayPoint(I_POINTS.back()));
    }
}

// Adds the inner points of one piece in travelling order: first half, middle, second half. The
// ends a and c are never added here, which avoids doubles where pieces meet. A depth of d adds at
// most 2^d - 1 points, so 255 at depth 8.
void CPath::subdivide(const RIntPoint& a, const RIntPoint& b, const RIntPoint& c, int depth)
{
    if (depth <= 0) return;
    // The curve's point halfway along, with b as control point. For X values 0, 8, 16 on a level
    // line it is 8; the halves have legs of 4, so with depth 2 or more the result is 4, 8, 12.
    const RIntPoint m{(a.X + 2 * b.X + c.X) / 4, (a.Y + 2 * b.Y + c.Y) / 4, (a.SPEED + 2 * b.SPEED + c.SPEED) / 4, 0};
    if (squaredDistance(a, b) > 16) subdivide(a, midpoint(a, b), m, depth - 1);
    I_INTPOINTS.push_back(m);
    if (squaredDistance(b, c) > 16) subdivide(m, midpoint(b, c), c, depth - 1);
}

// Gives each point its running distance from the start; GETPOSITION's search depends on these
// never decreasing.
void CPath::computeLength()
{
    length = 0;
    for (std::size_t i = 0; i < I_INTPOINTS.size(); ++i) {
        if (i == 0) {
            I_INTPOINTS[i].L = 0;
            continue;
        }
        const RIntPoint& prev = I_INTPOINTS[i - 1];
        I_INTPOINTS[i].L = prev.L + std::sqrt(squaredDistance(prev, I_INTPOINTS[i]));
    }
    if (!I_INTPOINTS.empty()) length = I_INTPOINTS.back().L;
}

// T is the fraction of the length travelled, limited to 0 .. 1, with NaN taken as 0. A path
// without polyline points gives the origin and speed 100.
void CPath::GETPOSITION(double t, double& x, double& y, double& speed) const
{
    const std::size_t count = I_INTPOINTS.size();
    if (count == 0) {
        x = 0;
        y = 0;
        speed = 100;
        return;
    }
    const RIntPoint* p = &I_INTPOINTS.front();
    if (std::isnan(t) || t < 0) t = 0;
    if (t > 1) t = 1;
    // A zero length means all points coincide, so the first one answers for every t.
    if (count == 1 || length == 0 || t == 0) {
        x = p->X, y = p->Y, speed = p->SPEED;
        return;
    }
    // The end is returned directly, so a closed path ends exactly on its start, free of rounding.
    if (t == 1) {
        p = &I_INTPOINTS.back();
        x = p->X, y = p->Y, speed = p->SPEED;
        return;
    }
    const double d = t * length;
    // First segment whose far end lies beyond d; lengths never decrease.
    const auto beyond = std::upper_bound(I_INTPOINTS.begin() + 1, I_INTPOINTS.end(), d,
                                         [](double v, const RIntPoint& q) { return v < q.L; });
    // The search starts at the second point, so i is at least 0; the upper limit keeps i + 1 valid
    // if rounding puts d at the very end. With distances 0, 30, 70 and t = 0.5, d is 35, i is 1
    // and f is 5 / 40 = 0.125.
    const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(beyond - I_INTPOINTS.begin()) - 1, count - 2);
    const RIntPoint& a = I_INTPOINTS[i];
    const RIntPoint& b = I_INTPOINTS[i + 1];
    const double span = b.L - a.L;
    const double f = span > 0 ? (d - a.L) / span : 0;
    x = a.X + f * (b.X - a.X);
    y = a.Y + f * (b.Y - a.Y);
    speed = a.SPEED + f * (b.SPEED - a.SPEED);
}

double CPath::XPOSITION(double t) const
{
    double x, y, s;
    GETPOSITION(t, x, y, s);
    return x;
}

double CPath::YPOSITION(double t) const
{
    double x, y, s;
    GETPOSITION(t, x, y, s);
    return y;
}

double CPath::SPEED(double t) const
{
    double x, y, s;
    GETPOSITION(t, x, y, s);
    return s;
}

// The middle of the way points' bounding box, not their average: X values 0, 10, 50 give 25.
// Without points the starting limits cancel out to 0, 0.
void CPath::CENTER(double& x, double& y) const
{
    double minX = 100000000, minY = 100000000, maxX = -100000000, maxY = -100000000;
    for (const RWayPoint& p : I_POINTS) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    x = (minX + maxX) / 2;
    y = (minY + maxY) / 2;
}

// Each speed stays with its point. Fewer than two points have no direction to turn.
void CPath::REVERSE()
{
    if (I_COUNT() < 2) return;
    std::reverse(I_POINTS.begin(), I_POINTS.end());
    COMPUTEINTERNAL();
}

void CPath::SHIFT(double dx, double dy)
{
    for (RWayPoint& p : I_POINTS) {
        p.X += dx;
        p.Y += dy;
    }
    COMPUTEINTERNAL();
}

// Reflects X about the center, so the bounding box stays in place: with X values 10 and 30 the
// center is 20 and the two swap.
void CPath::MIRROR()
{
    double cx, cy;
    CENTER(cx, cy);
    for (RWayPoint& p : I_POINTS) p.X = 2 * cx - p.X;
    COMPUTEINTERNAL();
}

void CPath::FLIP()
{
    double cx, cy;
    CENTER(cx, cy);
    for (RWayPoint& p : I_POINTS) p.Y = 2 * cy - p.Y;
    COMPUTEINTERNAL();
}

// ANGLE is in degrees. An offset of (10, 0) turned by 90 becomes (0, -10), which is upward where y
// grows downward.
void CPath::ROTATE(double angle)
{
    double cx, cy;
    CENTER(cx, cy);
    const double a = angle * std::numbers::pi / 180;
    const double c = std::cos(a), s = std::sin(a);
    for (RWayPoint& p : I_POINTS) {
        // Both offsets are taken before either coordinate is written, as each result needs the old
        // x and y.
        const double x = p.X - cx, y = p.Y - cy;
        p.X = cx + c * x + s * y;
        p.Y = cy + c * y - s * x;
    }
    COMPUTEINTERNAL();
}

// Scales about the center; a negative factor also mirrors, and 0 collapses that axis onto the
// center.
void CPath::SCALE(double xscale, double yscale)
{
    double cx, cy;
    CENTER(cx, cy);
    for (RWayPoint& p : I_POINTS) {
        p.X = cx + (p.X - cx) * xscale;
        p.Y = cy + (p.Y - cy) * yscale;
    }
    COMPUTEINTERNAL();
}

void CPath::APPEND(const CPath* other)
{
    if (other == nullptr || other->I_POINTS.empty()) return;
    // Copied first: a path may be appended to itself.
    const std::vector<RWayPoint> extra = other->I_POINTS;
    I_POINTS.insert(I_POINTS.end(), extra.begin(), extra.end());
    COMPUTEINTERNAL();
}

// Sends evenly spaced vertices about 4 pixels apart, following distance and not the polyline's own
// points, so sharp corners may be cut slightly. A length of 100 gives 25 steps and 26 vertices.
void CPath::DRAW(double x, double y, bool absolute, CPathCanvas& canvas) const
{
    const double n = std::nearbyint(length / 4);
    // Written as a negation so that NaN is refused too; very short paths draw nothing, and begin
    // is not called.
    if (!(n >= 1) || !std::isfinite(n)) return;
    double dx = 0, dy = 0;
    // A relative drawing is moved so that the path's start falls on x, y.
    if (!absolute) {
        double sx, sy, ss;
        GETPOSITION(0, sx, sy, ss);
        dx = x - sx;
        dy = y - sy;
    }
    canvas.begin();
    const auto steps = static_cast<std::int64_t>(n);
    // Runs up to and including the last step, where k / n is exactly 1 and gives the path's end.
    for (std::int64_t k = 0; k <= steps; ++k) {
        double px, py, ps;
        GETPOSITION(static_cast<double>(k) / n, px, py, ps);
        canvas.vertex(px + dx, py + dy);
    }
    canvas.end();
}

}  // namespace common
