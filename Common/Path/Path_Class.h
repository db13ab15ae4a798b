// Path_Class.h: CPath, a list of way points (x, y, speed), straight or smooth, open or
// closed, turned into a dense polyline so positions can be looked up by relative distance.
// Shared by the runner and the editor.
#pragma once
#include <cstdint>
#include <vector>

namespace common {

class CStream;

struct RWayPoint {
    double X = 0;
    double Y = 0;
    double SPEED = 0;
};

// A point of the polyline; L is the distance along it from the first point.
struct RIntPoint {
    double X = 0;
    double Y = 0;
    double SPEED = 0;
    double L = 0;
};

inline constexpr std::int32_t P_STRAIGHT = 0;
inline constexpr std::int32_t P_CURVED = 1;

// Receives a path's line strip; the runner draws it, tests record it.
class CPathCanvas {
public:
    virtual ~CPathCanvas() = default;
    virtual void begin() = 0;
    virtual void vertex(double x, double y) = 0;
    virtual void end() = 0;
};

class CPath {
public:
    CPath() { COMPUTEINTERNAL(); }

    // Removes all way points; kind, closed and precision stay.
    void CLEAR();
    void ASSIGN(const CPath& other);
    // Reads a path record; false for another version or damaged data.
    bool LOADFROMSTREAM(CStream& str);
    // Writes the record the reader above takes (the game's); always true.
    bool SAVETOSTREAM(CStream& str) const;

    std::int32_t I_COUNT() const { return static_cast<std::int32_t>(I_POINTS.size()); }
    std::int32_t I_KIND() const { return kind; }
    bool I_CLOSED() const { return closed; }
    std::int32_t I_PRECISION() const { return precision; }
    std::int32_t I_INTCOUNT() const { return static_cast<std::int32_t>(I_INTPOINTS.size()); }
    double I_LENGTH() const { return length; }
    const std::vector<RWayPoint>& POINTS() const { return I_POINTS; }
    const std::vector<RIntPoint>& INTPOINTS() const { return I_INTPOINTS; }

    RWayPoint GETPOINT(std::int32_t i) const;
    void SETKIND(std::int32_t k);
    void SETCLOSED(bool b);
    void SETPRECISION(std::int32_t p);
    std::int32_t ADDPOINT(double x, double y, double speed);
    void INSERTPOINT(std::int32_t i, double x, double y, double speed);
    void CHANGEPOINT(std::int32_t i, double x, double y, double speed);
    void DELETEPOINT(std::int32_t i);

    void GETPOSITION(double t, double& x, double& y, double& speed) const;
    double XPOSITION(double t) const;
    double YPOSITION(double t) const;
    double SPEED(double t) const;
    void CENTER(double& x, double& y) const;

    void REVERSE();
    void SHIFT(double dx, double dy);
    void MIRROR();
    void FLIP();
    void ROTATE(double angle);
    void SCALE(double xscale, double yscale);
    void APPEND(const CPath* other);

    // Sends the path as a line strip of about one vertex per 4 pixels of length; unless
    // ABSOLUTE, shifted so that the path starts at (x, y).
    void DRAW(double x, double y, bool absolute, CPathCanvas& canvas) const;

    void COMPUTEINTERNAL();

protected:
    // Takes fields as a record holds them, unclamped, and recomputes.
    void storeRead(std::int32_t k, bool c, std::int32_t p, std::vector<RWayPoint> points);
    // Reads a point count bounded by the bytes left, then the points.
    static std::vector<RWayPoint> readPoints(CStream& str);
    // Writes the count and the points.
    void writePoints(CStream& str) const;

private:
    void computeStraight();
    void computeSmooth();
    void subdivide(const RIntPoint& a, const RIntPoint& b, const RIntPoint& c, int depth);
    void computeLength();

    std::vector<RWayPoint> I_POINTS;
    std::vector<RIntPoint> I_INTPOINTS;
    std::int32_t kind = P_STRAIGHT;
    bool closed = true;
    std::int32_t precision = 4;
    double length = 0;
};

}  // namespace common
