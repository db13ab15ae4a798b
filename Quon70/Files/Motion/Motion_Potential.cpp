// Motion_Potential.cpp: linear and potential-field steps and the walks that record them.
#include "Motion/Motion_Potential.h"

#include <cmath>
#include <numbers>

#include "Instance/Instance_Class.h"

namespace quon {

// Moves an instance toward a goal one step per call, either straight or by trying directions
// around obstacles. The path functions repeat such a step on the instance itself, record its
// positions in a path and put it back at the end. The POT_ values are shared by the potential
// steps and walks; MOTION_POTENTIAL_SETTINGS changes them.
double POT_MAXROT = 30;
double POT_STEP = 10;
double POT_AHEAD = 3;
bool POT_ONSPOT = true;

namespace {

constexpr double kAll = -3;
constexpr double kPathSpeed = 100;

// checkall matters only for objind -3, where it picks isEmpty over isFree; another objind is
// tested with isMeeting alone.
bool TESTFREE(IMotionWorld& world, CInstance& inst, double x, double y, std::int32_t objind, bool checkall)
{
    if (objind != kAll) return !world.isMeeting(inst, objind, x, y);
    return checkall ? world.isEmpty(inst, x, y) : world.isFree(inst, x, y);
}

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// Changes the instance only when the turn is within POT_MAXROT and both the point ahead and the
// step itself are free. With speed 4 and POT_AHEAD 3 it tests 12 pixels ahead, then 4. The sine is
// subtracted because y grows downward while directions turn counter-clockwise.
bool TRYDIR(IMotionWorld& world, CInstance& inst, double dir, double speed, std::int32_t objind, bool checkall)
{
    if (DIFFDIR(dir, inst.I_DIRECTION) > POT_MAXROT) return false;
    const double c = std::cos(radians(dir)), s = std::sin(radians(dir));
    if (!TESTFREE(world, inst, inst.I_X + POT_AHEAD * speed * c, inst.I_Y - POT_AHEAD * speed * s, objind,
                  checkall))
        return false;
    const double x = inst.I_X + speed * c, y = inst.I_Y - speed * s;
    if (!TESTFREE(world, inst, x, y, objind, checkall)) return false;
    world.setDirection(inst, dir);
    world.setPosition(inst, x, y);
    return true;
}

// Starts a recorded walk at the instance: cleared, straight, open.
void startPath(common::CPath& path, const CInstance& inst)
{
    path.CLEAR();
    path.SETKIND(common::P_STRAIGHT);
    path.SETCLOSED(false);
    path.ADDPOINT(inst.I_X, inst.I_Y, kPathSpeed);
}

// Puts the instance back where a simulated walk found it.
class CWalkRestore {
public:
    CWalkRestore(IMotionWorld& w, CInstance& i) : world(w), inst(i), x(i.I_X), y(i.I_Y), dir(i.I_DIRECTION) {}
    ~CWalkRestore()
    {
        world.setPosition(inst, x, y);
        world.setDirection(inst, dir);
    }
    CWalkRestore(const CWalkRestore&) = delete;
    CWalkRestore& operator=(const CWalkRestore&) = delete;

private:
    IMotionWorld& world;
    CInstance& inst;
    double x, y, dir;
};

}  // namespace

// Degrees counter-clockwise, 0 to the right, y growing downward: from (0, 0) to (10, 10) atan2
// gives 45 and the result is 315. Equal points give 0.
double COMPUTEDIR(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0) return dy > 0 ? 270 : (dy < 0 ? 90 : 0);
    const double d = std::atan2(dy, dx) * 180 / std::numbers::pi;
    return d > 0 ? 360 - d : -d;
}

double DIFFDIR(double dir1, double dir2)
{
    // fmod keeps huge or non-finite directions from looping; the result matches repeated
    // steps of 360.
    auto normal = [](double d) {
        d = std::fmod(d, 360);
        return d < 0 ? d + 360 : d;
    };
    // Takes the shorter way round, 0 to 180: 350 and 10 are 340 apart, which becomes 20.
    const double diff = std::fabs(normal(dir1) - normal(dir2));
    return diff > 180 ? 360 - diff : diff;
}

// True means the goal lay within speed, even if it was not free and the instance stayed put.
bool MOTION_LINEAR_STEP(IMotionWorld& world, CInstance& inst, double x, double y, double speed,
                        std::int32_t objind, bool checkall)
{
    if (inst.I_X == x && inst.I_Y == y) return true;
    const double dist = std::hypot(x - inst.I_X, y - inst.I_Y);
    double tx = x, ty = y;
    const bool reached = dist <= speed;
    if (!reached) {
        // From (0, 0) to (30, 40) with speed 5 the distance is 50, so the step ends at (3, 4).
        tx = inst.I_X + (x - inst.I_X) * speed / dist;
        ty = inst.I_Y + (y - inst.I_Y) * speed / dist;
    }
    if (TESTFREE(world, inst, tx, ty, objind, checkall)) {
        // The direction is worked out from the old position, so it must be set before the move.
        world.setDirection(inst, COMPUTEDIR(inst.I_X, inst.I_Y, tx, ty));
        world.setPosition(inst, tx, ty);
    }
    return reached;
}

bool MOTION_LINEAR_PATH(IMotionWorld& world, CInstance& inst, common::CPath* path, double xg, double yg,
                        double stepsize, std::int32_t objind, bool checkall)
{
    if (path == nullptr || !(stepsize > 0)) return false;
    // A goal that is not a number would be walked toward forever.
    if (!std::isfinite(xg) || !std::isfinite(yg)) return false;
    CWalkRestore restore(world, inst);
    startPath(*path, inst);
    bool reached = false;
    for (;;) {
        const double px = inst.I_X, py = inst.I_Y;
        if (MOTION_LINEAR_STEP(world, inst, xg, yg, stepsize, objind, checkall)) {
            reached = true;
            break;
        }
        // A step that neither arrives nor moves would repeat unchanged, so the walk ends here with
        // false.
        if (inst.I_X == px && inst.I_Y == py) break;
        path->ADDPOINT(inst.I_X, inst.I_Y, kPathSpeed);
    }
    if (reached) path->ADDPOINT(xg, yg, kPathSpeed);
    return reached;
}

// The floor of 1 matters: POT_STEP advances the loop in MOTION_POTENTIAL_STEP, and POT_MAXROT is a
// divisor in MOTION_POTENTIAL_PATH.
void MOTION_POTENTIAL_SETTINGS(double maxrot, double stepsize, double ahead, bool onspot)
{
    POT_MAXROT = maxrot < 1 ? 1 : maxrot;
    POT_STEP = stepsize < 1 ? 1 : stepsize;
    POT_AHEAD = ahead < 1 ? 1 : ahead;
    POT_ONSPOT = onspot;
}

bool MOTION_POTENTIAL_STEP(IMotionWorld& world, CInstance& inst, double x, double y, double speed,
                           std::int32_t objind, bool checkall)
{
    if (inst.I_X == x && inst.I_Y == y) return true;
    if (std::hypot(x - inst.I_X, y - inst.I_Y) <= speed) {
        if (TESTFREE(world, inst, x, y, objind, checkall)) {
            world.setDirection(inst, COMPUTEDIR(inst.I_X, inst.I_Y, x, y));
            world.setPosition(inst, x, y);
        }
        return true;
    }
    const double goaldir = COMPUTEDIR(inst.I_X, inst.I_Y, x, y);
    // Tries the goal direction, then ever wider to both sides. For goal direction 90, instance
    // direction 0 and the default settings, TRYDIR refuses each one until d = 60 offers 30, so a
    // large turn is spread over several calls.
    for (double d = 0; d < 180; d += POT_STEP) {
        if (TRYDIR(world, inst, goaldir - d, speed, objind, checkall)) return false;
        if (TRYDIR(world, inst, goaldir + d, speed, objind, checkall)) return false;
    }
    if (POT_ONSPOT) world.setDirection(inst, inst.I_DIRECTION + POT_MAXROT);
    return false;
}

bool MOTION_POTENTIAL_PATH(IMotionWorld& world, CInstance& inst, common::CPath* path, double xg, double yg,
                           double stepsize, double lenfact, std::int32_t objind, bool checkall)
{
    if (path == nullptr || !(lenfact >= 1) || !(stepsize > 0)) return false;
    const double maxlen = std::hypot(xg - inst.I_X, yg - inst.I_Y) * lenfact;
    // Without a finite bound a walk that keeps moving would never end.
    if (!std::isfinite(maxlen)) return false;
    CWalkRestore restore(world, inst);
    startPath(*path, inst);
    // A boxed-in walk never lengthens the path; once the instance has stood still for a
    // whole turn on the spot and one step more, no later step can differ.
    const double stillLimit = std::ceil(360 / POT_MAXROT) + 1;
    double still = 0;
    bool reached = false;
    for (;;) {
        const double px = inst.I_X, py = inst.I_Y;
        if (MOTION_POTENTIAL_STEP(world, inst, xg, yg, stepsize, objind, checkall)) {
            reached = true;
            break;
        }
        path->ADDPOINT(inst.I_X, inst.I_Y, kPathSpeed);
        // For a distance of 200 and lenfact 2 the walk gives up beyond 400; the points recorded so
        // far stay in the path.
        if (path->I_LENGTH() > maxlen) break;
        still = (inst.I_X == px && inst.I_Y == py) ? still + 1 : 0;
        if (still >= stillLimit) break;
    }
    if (reached) path->ADDPOINT(xg, yg, kPathSpeed);
    return reached;
}

}  // namespace quon
