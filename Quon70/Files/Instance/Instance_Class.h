// Instance_Class.h: CInstance, one live instance of an object in the running room: its
// position and coupled motion, drawing state, alarms, path and time line, its own
// variables, and the cached collision box every collision test starts from.
#pragma once
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "Support/Support_Rect.h"
#include "Variable/Variable_List.h"

namespace common {
class CStream;
}

namespace quon {

class CInstancePool;
class CSprite;
struct RInstanceRelease;

// The box of an instance without a collision sprite: far outside any room.
inline constexpr std::int32_t FAR_BOX = -100000;

class CInstance;

// While on, every instance whose collision box changes is added to the list (repeats
// included): the collision walk mends its sorted boxes from it after each event instead
// of reading every box again.
// Changes counts the boxes changed while on: boxes read while it is on still stand as
// long as the count has not moved.
struct RBoxWatch {
    bool on = false;
    std::vector<CInstance*> changed;
    std::uint64_t changes = 0;
};
inline RBoxWatch INSTANCE_BOX_WATCH;

class alignas(64) CInstance {
public:
    // A bare instance: only the id and the object index are set, nothing is looked up.
    CInstance() = default;
    CInstance(std::int32_t id, std::int32_t objectIndex) : I_OBJECTINDEX(objectIndex), I_ID(id) {}
    // An instance is copied over by ASSIGN, which keeps the counts of its pool right.
    CInstance(const CInstance&) = default;
    CInstance& operator=(const CInstance&) = delete;

    // Sets every field to its start value: the object's settings, then the box.
    void CREATE(double x, double y, std::int32_t id, std::int32_t object);
    // Copies every field, the variables deeply; nothing is recomputed.
    void ASSIGN(const CInstance& source);
    void SAVETOSTREAM(common::CStream& out) const;
    // Reads the record blindly; a record cut short, or a damaged variable store, fails the
    // stream.
    void LOADFROMSTREAM(common::CStream& in);

    void SET_SPRITEINDEX(std::int32_t value);
    void SET_MASKINDEX(std::int32_t value);
    void SET_OBJECTINDEX(std::int32_t value);
    // The shape and the forces are set only through these, so that the flags kept of them
    // (a plain shape, a speed that adapts) always tell the truth.
    double IMAGESCALEX() const { return imageScaleX; }
    double IMAGESCALEY() const { return imageScaleY; }
    double IMAGEANGLE() const { return imageAngle; }
    double FRICTION() const { return friction; }
    double GRAVITY() const { return gravity; }
    void SET_IMAGESCALEX(double value);
    void SET_IMAGESCALEY(double value);
    void SET_IMAGEANGLE(double value);
    void SET_FRICTION(double value);
    void SET_GRAVITY(double value);
    // Whether the flags kept of the shape and the forces agree with the fields.
    bool keptFlagsHold() const;
    void SET_DIRECTION(double value);
    void SET_SPEED(double value);
    void SET_HSPEED(double value);
    void SET_VSPEED(double value);
    void SETPOSITION(double x, double y);
    void ADDTO_SPEED(double direction, double amount);
    std::int32_t GET_TIMER(std::int32_t index) const { return index >= 0 && index < 12 ? I_TIMER[index] : -1; }
    void SET_TIMER(std::int32_t index, std::int32_t value)
    {
        if (index >= 0 && index < 12) I_TIMER[index] = value;
    }
    std::int32_t GET_IMAGENUMBER() const;
    void SET_PATHPOSITION(double value);
    void SET_PATHPOSITIONPREVIOUS(double value);
    void SET_PATHSPEED(double value) { I_PATHSPEED = value; }
    // Marked for removal: destroyed, or replaced, and taken out of the room at the end of
    // the step. Set only here, so that the pool the instance lives in counts its marked
    // instances.
    bool MARKED() const { return marked; }
    void SET_MARKED(bool value);

    void ADAPT_SPEED();
    void ASSIGN_PATH(std::int32_t path, double speed, double scale, double orientation, bool relative,
                     std::int32_t endAction);
    bool ADAPT_PATH();

    void COMPUTE_BOUNDINGBOX();
    bool COLLISION_POINT(double x, double y, bool precise) const;
    bool COLLISION_RECTANGLE(double x1, double y1, double x2, double y2, bool precise) const;
    bool COLLISION_ELLIPSE(double x1, double y1, double x2, double y2, bool precise) const;
    bool COLLISION_LINE(double x1, double y1, double x2, double y2, bool precise) const;
    bool COLLISION_INSTANCE(const CInstance& other, bool precise) const;

    // The mask sprite when one is set, else the sprite; none when it does not exist.
    const CSprite* collisionSprite() const;
    // Tells the box watch when the box is no longer BEFORE.
    void noteBox(const common::TRect& before)
    {
        if (INSTANCE_BOX_WATCH.on && !(I_BBOX == before)) {
            INSTANCE_BOX_WATCH.changed.push_back(this);
            ++INSTANCE_BOX_WATCH.changes;
        }
    }

    // What a step reads of every instance comes first, in the instance's first three
    // cache lines (the class is aligned to one), grouped by the walks that read them, so
    // that a walk over many instances fetches one or two lines of each:
    // - the positions and the box: saving the previous position, the collision boxes;
    // - speeds, image, indexes and marks: time lines, animation, removing the marked;
    // - friction, gravity and the shape: moving, with the two lines before, but only for
    //   an instance whose flags in the line before say it needs them.
    double I_X = 0, I_Y = 0;
    double I_XPREVIOUS = 0, I_YPREVIOUS = 0;
    double I_PATHPOSITION = 0;
    double I_PATHPOSITIONPREVIOUS = 0;
    common::TRect I_BBOX{FAR_BOX, FAR_BOX, FAR_BOX, FAR_BOX};

    double I_HSPEED = 0, I_VSPEED = 0;
    double I_IMAGEINDEX = 0;
    double I_IMAGESPEED = 1;
    std::int32_t I_SPRITEINDEX = -1;
    std::int32_t I_MASKINDEX = -1;
    std::int32_t I_TIMELINEINDEX = -1;
    std::int32_t I_PATHINDEX = -1;

private:
    bool marked = false;

public:
    bool I_DEACTIVATED = false;
    bool I_PRECISE = false;
    bool I_SOLID = false;
    bool I_VISIBLE = true;
    bool I_PERSISTENT = false;

private:
    // Scales 1 and angle 0: the box is placed without reading the shape's line.
    bool plainShape = true;
    // Friction or gravity is not 0: only then does a step adapt the speed.
    bool adaptsSpeed = false;

public:
    std::int32_t I_OBJECTINDEX = 0;

private:
    double friction = 0;
    double gravity = 0;
    double imageScaleX = 1;
    double imageScaleY = 1;
    double imageAngle = 0;

public:
    double I_PATHSPEED = 0;
    double I_DEPTH = 0;
    double I_IMAGEALPHA = 1;

    std::uint32_t I_IMAGEBLEND = 0xffffff;
    std::int32_t I_ID = 0;
    double I_XSTART = 0, I_YSTART = 0;
    double I_DIRECTION = 0;
    double I_SPEED = 0;
    double I_GRAVITYDIR = 270;
    std::int32_t I_TIMER[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    CVariableList I_VARS;
    double I_PATHSCALE = 1;
    double I_PATHORIENTATION = 0;
    std::int32_t I_PATHEND = 0;
    double I_PATHXSTART = 0, I_PATHYSTART = 0;
    double I_TIMELINEPOSITION = 0;
    double I_TIMELINESPEED = 1;
    std::string I_INITCODE;

private:
    friend class CInstancePool;
    friend struct RInstanceRelease;
    // The pool the instance lives in; none for one made otherwise (on the heap, on the
    // stack). Where an instance lives is not what it is: a copy made of it lives nowhere
    // yet, and an instance copied over stays where it lives.
    struct RHome {
        CInstancePool* pool = nullptr;
        RHome() = default;
        RHome(const RHome&) {}
        RHome& operator=(const RHome&) { return *this; }
    };
    RHome home;

    // Stores a scale or the angle when it changes, and recomputes the box.
    void setShape(double& field, double value);
    // Sets the flags from the fields they stand for.
    void keepFlags();
    void COMPUTE_SPEED1();
    void COMPUTE_SPEED2();
    void pathPoint(std::int32_t path, double t, double& x, double& y) const;
    void placeBox();
};

// Round to nearest, halves to even, independent of the processor's rounding mode.
double roundEven(double v);

// The same to an int32, held to its range: values beyond it give its nearer end, a NaN
// the lowest. Placing a box rounds four edges, mostly of whole numbers, which this gives
// with one conversion and a test.
inline std::int32_t roundEvenInt32(double v)
{
    if (!(v >= INT32_MIN)) return INT32_MIN;
    if (v > INT32_MAX) return INT32_MAX;
    const auto whole = static_cast<std::int32_t>(v);  // toward zero
    const double fraction = v - whole;  // exact
    if (fraction == 0) return whole;
    // Within the range, a rounding away from zero cannot leave it.
    if (fraction > 0.5 || (fraction == 0.5 && whole % 2 != 0)) return whole + 1;
    if (fraction < -0.5 || (fraction == -0.5 && whole % 2 != 0)) return whole - 1;
    return whole;
}

}  // namespace quon
