// Instance_Class.cpp: the instance's setters, motion, path following, collision box,
// shape tests and saved-game record.
#include "Instance/Instance_Class.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "Sprite/Sprite_Class.h"
#include "Support/Support_Stream.h"
#include "Object/Object_Main.h"
#include "Path/Path_Main.h"
#include "Sprite/Sprite_Main.h"

namespace quon {

namespace {

// Moves instances, keeps their collision boxes and tests them against shapes and each other. The
// setters keep derived values in step: speed and direction with their horizontal and vertical
// parts, the box with place, sprite, mask, scale and angle, and two flags with the fields they sum
// up. Code that writes such a field directly must restore the rest itself, as copying and loading
// do. ADAPT_SPEED and ADAPT_PATH change the motion through these setters. The collision tests
// start from the kept box and go to the sprite's pixels only when asked and when the sprite calls
// for it.
constexpr double kDegree = std::numbers::pi / 180.0;

// A computed double this close to an integer is taken as that integer.
double snap(double v)
{
    // Removes the residue of trigonometry: cos of 90 degrees times a speed of 4 comes out near
    // 2e-16 and becomes 0, so that tests for exactly 0 work.
    const double r = roundEven(v);
    return std::fabs(v - r) < 0.0001 ? r : v;
}

// Brings an angle into one turn, also from below: -90 gives floor(-0.25) = -1, hence 270; 450
// gives 90.
double normaliseAngle(double d) { return d - 360.0 * std::floor(d / 360.0); }

// A rounded box edge or place; values no int32 can hold (a NaN from a broken scale
// included) are held to the int32 range.
std::int32_t rounded(double v) { return roundEvenInt32(v); }

// Image 2.9 still shows image 2. The floor is taken first because rounding alone would give 3.
std::int32_t imageOf(double index) { return rounded(std::floor(index)); }

}  // namespace

double roundEven(double v)
{
    // Whole numbers (every double from 2^52 on is one), infinities and NaNs stay as they are;
    // placing boxes rounds mostly whole numbers.
    if (!(std::fabs(v) < 4503599627370496.0)) return v;
    // The magnitude check above keeps this cast within int64. A tie goes to the even neighbour:
    // 2.5 has whole 2, which is even, and stays 2; 3.5 has whole 3 and becomes 4; -3.5 becomes -4.
    const auto whole = static_cast<std::int64_t>(v);  // toward zero
    const double fraction = v - static_cast<double>(whole);  // exact
    if (fraction == 0) return v;
    std::int64_t r = whole;
    if (fraction > 0.5 || (fraction == 0.5 && whole % 2 != 0))
        ++r;
    else if (fraction < -0.5 || (fraction == -0.5 && whole % 2 != 0))
        --r;
    // A zero keeps the sign of what was rounded, as a rounding function's does.
    return r == 0 ? std::copysign(0.0, v) : static_cast<double>(r);
}

// Resets an object in place by assigning a fresh one, then sets the identity and the place. The
// position comes before the object because SET_OBJECTINDEX already computes the box from it. The
// last COMPUTE_BOUNDINGBOX matters when the object does not exist, since SET_OBJECTINDEX then
// returns before placing a box.
void CInstance::CREATE(double x, double y, std::int32_t id, std::int32_t object)
{
    CInstance fresh;
    ASSIGN(fresh);
    I_VARS.CLEAR();
    I_ID = id;
    I_X = I_XSTART = I_XPREVIOUS = x;
    I_Y = I_YSTART = I_YPREVIOUS = y;
    SET_OBJECTINDEX(object);
    COMPUTE_BOUNDINGBOX();
}

// Copies the id as well, so a caller that wants a separate instance must give it a new one, as
// CREATE does. Fields are copied directly, derived ones included, because the setters would
// recompute speeds and boxes from a half-copied state. A new field has to be added here, and to
// the saved record if it must survive a save.
void CInstance::ASSIGN(const CInstance& s)
{
    if (&s == this) return;
    I_ID = s.I_ID;
    I_SPRITEINDEX = s.I_SPRITEINDEX;
    I_IMAGEINDEX = s.I_IMAGEINDEX;
    I_IMAGESPEED = s.I_IMAGESPEED;
    imageScaleX = s.imageScaleX;
    imageScaleY = s.imageScaleY;
    imageAngle = s.imageAngle;
    I_IMAGEALPHA = s.I_IMAGEALPHA;
    I_IMAGEBLEND = s.I_IMAGEBLEND;
    I_MASKINDEX = s.I_MASKINDEX;
    I_DEPTH = s.I_DEPTH;
    I_PRECISE = s.I_PRECISE;
    I_X = s.I_X;
    I_Y = s.I_Y;
    I_XSTART = s.I_XSTART;
    I_YSTART = s.I_YSTART;
    I_XPREVIOUS = s.I_XPREVIOUS;
    I_YPREVIOUS = s.I_YPREVIOUS;
    I_DIRECTION = s.I_DIRECTION;
    I_SPEED = s.I_SPEED;
    friction = s.friction;
    I_GRAVITYDIR = s.I_GRAVITYDIR;
    gravity = s.gravity;
    plainShape = s.plainShape;
    adaptsSpeed = s.adaptsSpeed;
    I_HSPEED = s.I_HSPEED;
    I_VSPEED = s.I_VSPEED;
    // The old box is kept so that noteBox can be told of the change once the new one stands; every
    // place that writes the box does the same.
    const common::TRect before = I_BBOX;
    I_BBOX = s.I_BBOX;
    noteBox(before);
    I_VISIBLE = s.I_VISIBLE;
    I_SOLID = s.I_SOLID;
    I_PERSISTENT = s.I_PERSISTENT;
    I_OBJECTINDEX = s.I_OBJECTINDEX;
    std::copy(std::begin(s.I_TIMER), std::end(s.I_TIMER), std::begin(I_TIMER));
    I_VARS.ASSIGN(s.I_VARS);
    SET_MARKED(s.marked);
    I_DEACTIVATED = s.I_DEACTIVATED;
    I_PATHINDEX = s.I_PATHINDEX;
    I_PATHPOSITION = s.I_PATHPOSITION;
    I_PATHPOSITIONPREVIOUS = s.I_PATHPOSITIONPREVIOUS;
    I_PATHSPEED = s.I_PATHSPEED;
    I_PATHSCALE = s.I_PATHSCALE;
    I_PATHORIENTATION = s.I_PATHORIENTATION;
    I_PATHEND = s.I_PATHEND;
    I_PATHXSTART = s.I_PATHXSTART;
    I_PATHYSTART = s.I_PATHYSTART;
    I_TIMELINEINDEX = s.I_TIMELINEINDEX;
    I_TIMELINEPOSITION = s.I_TIMELINEPOSITION;
    I_TIMELINESPEED = s.I_TIMELINESPEED;
    I_INITCODE = s.I_INITCODE;
}

// The record carries no field names or tags, so the order and types of these writes are the
// format. LOADFROMSTREAM must read in the same order; a change on one side alone shifts all that
// follows. The flags plainShape and adaptsSpeed are not stored, as they follow from other fields.
void CInstance::SAVETOSTREAM(common::CStream& out) const
{
    out.WRITEINTEGER(I_ID);
    out.WRITEINTEGER(I_SPRITEINDEX);
    for (double v : {I_IMAGEINDEX, I_IMAGESPEED, imageScaleX, imageScaleY, imageAngle, I_IMAGEALPHA})
        out.WRITEREAL(v);
    out.WRITEINTEGER(static_cast<std::int32_t>(I_IMAGEBLEND));
    out.WRITEINTEGER(I_MASKINDEX);
    out.WRITEREAL(I_DEPTH);
    out.WRITEBOOLEAN(I_PRECISE);
    for (double v : {I_X, I_Y, I_XSTART, I_YSTART, I_XPREVIOUS, I_YPREVIOUS, I_DIRECTION, I_SPEED, friction,
                     I_GRAVITYDIR, gravity, I_HSPEED, I_VSPEED})
        out.WRITEREAL(v);
    // Stored Left, Right, Top, Bottom.
    out.WRITEINTEGER(I_BBOX.left);
    out.WRITEINTEGER(I_BBOX.right);
    out.WRITEINTEGER(I_BBOX.top);
    out.WRITEINTEGER(I_BBOX.bottom);
    out.WRITEBOOLEAN(I_VISIBLE);
    out.WRITEBOOLEAN(I_SOLID);
    out.WRITEBOOLEAN(I_PERSISTENT);
    out.WRITEINTEGER(I_OBJECTINDEX);
    for (std::int32_t t : I_TIMER) out.WRITEINTEGER(t);
    out.WRITEBOOLEAN(marked);
    out.WRITEBOOLEAN(I_DEACTIVATED);
    out.WRITEINTEGER(I_PATHINDEX);
    for (double v : {I_PATHPOSITION, I_PATHPOSITIONPREVIOUS, I_PATHSPEED, I_PATHSCALE, I_PATHORIENTATION})
        out.WRITEREAL(v);
    out.WRITEINTEGER(I_PATHEND);
    out.WRITEREAL(I_PATHXSTART);
    out.WRITEREAL(I_PATHYSTART);
    out.WRITEINTEGER(I_TIMELINEINDEX);
    out.WRITEREAL(I_TIMELINEPOSITION);
    out.WRITEREAL(I_TIMELINESPEED);
    out.WRITESTRING(I_INITCODE);
    I_VARS.SAVETOSTREAM(out);
}

void CInstance::LOADFROMSTREAM(common::CStream& in)
{
    I_ID = in.READINTEGER();
    I_SPRITEINDEX = in.READINTEGER();
    for (double* v : {&I_IMAGEINDEX, &I_IMAGESPEED, &imageScaleX, &imageScaleY, &imageAngle, &I_IMAGEALPHA})
        *v = in.READREAL();
    // The colour is written as a signed integer and cast back, which keeps all 32 bits.
    I_IMAGEBLEND = static_cast<std::uint32_t>(in.READINTEGER());
    I_MASKINDEX = in.READINTEGER();
    I_DEPTH = in.READREAL();
    I_PRECISE = in.READBOOLEAN();
    for (double* v : {&I_X, &I_Y, &I_XSTART, &I_YSTART, &I_XPREVIOUS, &I_YPREVIOUS, &I_DIRECTION, &I_SPEED,
                      &friction, &I_GRAVITYDIR, &gravity, &I_HSPEED, &I_VSPEED})
        *v = in.READREAL();
    // Rebuilds the two flags that are not in the record, now that scales, angle, friction and
    // gravity have been read. Without this, placeBox and ADAPT_SPEED would work from the flags of
    // the former state.
    keepFlags();
    const common::TRect before = I_BBOX;
    // The box is taken as stored and not recomputed, in the order left, right, top, bottom.
    I_BBOX.left = in.READINTEGER();
    I_BBOX.right = in.READINTEGER();
    I_BBOX.top = in.READINTEGER();
    I_BBOX.bottom = in.READINTEGER();
    noteBox(before);
    I_VISIBLE = in.READBOOLEAN();
    I_SOLID = in.READBOOLEAN();
    I_PERSISTENT = in.READBOOLEAN();
    I_OBJECTINDEX = in.READINTEGER();
    for (std::int32_t& t : I_TIMER) t = in.READINTEGER();
    SET_MARKED(in.READBOOLEAN());
    I_DEACTIVATED = in.READBOOLEAN();
    I_PATHINDEX = in.READINTEGER();
    for (double* v : {&I_PATHPOSITION, &I_PATHPOSITIONPREVIOUS, &I_PATHSPEED, &I_PATHSCALE, &I_PATHORIENTATION})
        *v = in.READREAL();
    I_PATHEND = in.READINTEGER();
    I_PATHXSTART = in.READREAL();
    I_PATHYSTART = in.READREAL();
    I_TIMELINEINDEX = in.READINTEGER();
    I_TIMELINEPOSITION = in.READREAL();
    I_TIMELINESPEED = in.READREAL();
    I_INITCODE = in.READSTRING();
    // A damaged variable store is damaged data for the reader of the whole record.
    if (!I_VARS.LOADFROMSTREAM(in)) in.fail();
}

const CSprite* CInstance::collisionSprite() const
{
    // A mask index of 0 or more replaces the sprite for collisions. If no sprite exists under that
    // index, there is no falling back to the instance's own sprite.
    return SPRITE_DATA(I_MASKINDEX >= 0 ? I_MASKINDEX : I_SPRITEINDEX);
}

std::int32_t CInstance::GET_IMAGENUMBER() const
{
    // Counts the images of the shown sprite, not those of the mask.
    const CSprite* s = SPRITE_DATA(I_SPRITEINDEX);
    return s ? s->I_NUMB : 0;
}

void CInstance::SET_SPRITEINDEX(std::int32_t value)
{
    I_SPRITEINDEX = value;
    // An image index past the new sprite's end goes back to the start: with 4 images, 4.7 has
    // floor 4 and becomes 0, while 3.9 stays. Without a sprite the count is 0, so any index from 0
    // up becomes 0.
    if (std::floor(I_IMAGEINDEX) >= GET_IMAGENUMBER()) I_IMAGEINDEX = 0;
    COMPUTE_BOUNDINGBOX();
}

void CInstance::SET_MASKINDEX(std::int32_t value)
{
    I_MASKINDEX = value;
    COMPUTE_BOUNDINGBOX();
}

void CInstance::SET_OBJECTINDEX(std::int32_t value)
{
    I_OBJECTINDEX = value;
    const CObject* o = OBJECT_DATA(value);
    // For an unknown object only the index changes; sprite, mask, depth and the other properties
    // stay as they were.
    if (!o) return;
    SET_SPRITEINDEX(o->O_SPRITEINDEX);
    I_MASKINDEX = o->O_MASK;
    I_DEPTH = o->O_DEPTH;
    I_SOLID = o->O_SOLID;
    I_VISIBLE = o->O_VISIBLE;
    I_PERSISTENT = o->O_PERSISTENT;
    // SET_SPRITEINDEX placed the box while the old mask was still set, so it has to be placed
    // again with the new one.
    COMPUTE_BOUNDINGBOX();
}

// Must run after any write to the scales, the angle, friction or gravity. placeBox reads
// plainShape in place of the scales, and ADAPT_SPEED returns at once when adaptsSpeed is false, so
// a stale flag would give a wrong box or skip the motion.
void CInstance::keepFlags()
{
    plainShape = imageScaleX == 1 && imageScaleY == 1 && imageAngle == 0;
    adaptsSpeed = friction != 0 || gravity != 0;
}

// Recomputes both flags and compares them with the kept ones; false means that a field was written
// without keepFlags.
bool CInstance::keptFlagsHold() const
{
    return plainShape == (imageScaleX == 1 && imageScaleY == 1 && imageAngle == 0) &&
           adaptsSpeed == (friction != 0 || gravity != 0);
}

// The field is one of this instance's own scales or its angle. The flags are renewed before the
// box because placeBox relies on plainShape: in the other order, a scale going from 1 to 2 would
// still be boxed at 1.
void CInstance::setShape(double& field, double value)
{
    if (value == field) return;
    field = value;
    keepFlags();
    COMPUTE_BOUNDINGBOX();
}

void CInstance::SET_IMAGESCALEX(double value) { setShape(imageScaleX, value); }

void CInstance::SET_IMAGESCALEY(double value) { setShape(imageScaleY, value); }

void CInstance::SET_IMAGEANGLE(double value) { setShape(imageAngle, value); }

void CInstance::SET_FRICTION(double value)
{
    friction = value;
    keepFlags();
}

void CInstance::SET_GRAVITY(double value)
{
    gravity = value;
    keepFlags();
}

void CInstance::SET_DIRECTION(double value)
{
    if (value == I_DIRECTION) return;
    // The speed stays and its two parts are derived anew. The test above compares the value as
    // given, so 360 on a direction of 0 goes through here and ends at 0 again.
    I_DIRECTION = normaliseAngle(value);
    COMPUTE_SPEED2();
}

void CInstance::SET_SPEED(double value)
{
    if (value == I_SPEED) return;
    // A negative speed is kept as it is and moves backwards along the direction: -3 at direction 0
    // gives a horizontal speed of -3 with the direction still 0.
    I_SPEED = value;
    COMPUTE_SPEED2();
}

void CInstance::SET_HSPEED(double value)
{
    if (value == I_HSPEED) return;
    // Here the parts lead: speed and direction are derived from them, which makes the speed 0 or
    // more.
    I_HSPEED = value;
    COMPUTE_SPEED1();
}

void CInstance::SET_VSPEED(double value)
{
    if (value == I_VSPEED) return;
    I_VSPEED = value;
    COMPUTE_SPEED1();
}

void CInstance::SETPOSITION(double x, double y)
{
    if (x == I_X && y == I_Y) return;
    I_X = x;
    I_Y = y;
    COMPUTE_BOUNDINGBOX();
}

void CInstance::ADDTO_SPEED(double direction, double amount)
{
    // Both parts are changed before COMPUTE_SPEED1 runs once on the sum. The sine is subtracted
    // because y grows downwards while angles turn counter-clockwise: direction 270 with amount 0.5
    // adds 0.5 to the vertical speed.
    I_HSPEED += std::cos(direction * kDegree) * amount;
    I_VSPEED -= std::sin(direction * kDegree) * amount;
    COMPUTE_SPEED1();
}

// Values from outside are held to 0..1. ADAPT_PATH writes the field directly, as it needs to
// overshoot before it handles the end.
void CInstance::SET_PATHPOSITION(double value) { I_PATHPOSITION = std::clamp(value, 0.0, 1.0); }

void CInstance::SET_PATHPOSITIONPREVIOUS(double value) { I_PATHPOSITIONPREVIOUS = std::clamp(value, 0.0, 1.0); }

// Derives the parts from speed and direction: direction 90 at speed 4 gives 0 and -4, upwards on
// the screen. The direction is not touched, so it survives a speed of 0.
void CInstance::COMPUTE_SPEED2()
{
    I_HSPEED = snap(std::cos(I_DIRECTION * kDegree) * I_SPEED);
    I_VSPEED = snap(-std::sin(I_DIRECTION * kDegree) * I_SPEED);
}

// The reverse of COMPUTE_SPEED2. Parts 3 and 4 give an atan2 of about 53.13 degrees, turned to
// 306.87 since y grows downwards, and a speed of 5. When both parts are 0 the direction becomes 0,
// unlike a stop through SET_SPEED(0), which keeps it.
void CInstance::COMPUTE_SPEED1()
{
    double d;
    if (I_HSPEED == 0) {
        d = I_VSPEED > 0 ? 270 : I_VSPEED < 0 ? 90 : 0;
    } else {
        const double a = std::atan2(I_VSPEED, I_HSPEED) / kDegree;
        d = a > 0 ? 360 - a : -a;
    }
    I_DIRECTION = normaliseAngle(snap(d));
    I_SPEED = snap(std::sqrt(I_HSPEED * I_HSPEED + I_VSPEED * I_VSPEED));
}

void CInstance::ADAPT_SPEED()
{
    if (!adaptsSpeed) return;
    if (friction != 0) {
        const double old = I_SPEED;
        // Friction pulls the speed towards 0 from either side and must not carry it across: 2 with
        // friction 0.5 becomes 1.5, but 0.3 would become -0.2 and is set to 0. A speed that is
        // already 0 stays so, or friction would start a motion.
        const double s = old > 0 ? old - friction : old + friction;
        if ((old > 0 && s < 0) || (old < 0 && s > 0))
            SET_SPEED(0);
        else if (old != 0)
            SET_SPEED(s);
    }
    // Gravity comes after friction, so friction acts on the speed from before this step's pull.
    if (gravity != 0) ADDTO_SPEED(I_GRAVITYDIR, gravity);
}

namespace {

double pathLength(std::int32_t path)
{
    const common::CPath* p = PATH_DATA(path);
    return p ? p->I_LENGTH() : 0;
}

void pathRaw(std::int32_t path, double t, double& x, double& y, double& speed)
{
    // Set first so that a missing path still yields defined values. A path speed of 100 means full
    // speed, as ADAPT_PATH divides by 100.
    x = y = 0;
    speed = 100;
    if (const common::CPath* p = PATH_DATA(path)) p->GETPOSITION(t, x, y, speed);
}

}  // namespace

void CInstance::ASSIGN_PATH(std::int32_t path, double speed, double scale, double orientation, bool relative,
                            std::int32_t endAction)
{
    I_PATHINDEX = path;
    if (path < 0) return;
    // Written as a negated test so that a NaN length is refused along with 0; ADAPT_PATH divides
    // by the length.
    if (!(pathLength(path) > 0)) {
        I_PATHINDEX = -1;
        return;
    }
    I_PATHSPEED = speed;
    // A backward run begins at the path's end, position 1.
    I_PATHPOSITION = speed >= 0 ? 0 : 1;
    I_PATHPOSITIONPREVIOUS = I_PATHPOSITION;
    I_PATHSCALE = scale;
    if (scale < 0) {
        I_PATHINDEX = -1;
        return;
    }
    I_PATHORIENTATION = orientation;
    I_PATHEND = endAction;
    // An absolute path moves the instance to the path's own starting point; a relative one is laid
    // where the instance stands.
    if (!relative) {
        double x, y, sp;
        pathRaw(path, I_PATHPOSITION, x, y, sp);
        SETPOSITION(x, y);
    }
    // The start point is placed so that the position the path starts at maps onto the
    // instance; a path run backwards starts at its end, not one path length further on.
    I_PATHXSTART = I_X;
    I_PATHYSTART = I_Y;
    // pathPoint measures from the provisional start just set, so the gap it shows is taken off. A
    // path from (0,0) to (100,0) run backwards from an instance at (50,50) maps position 1 to
    // (150,50); the start moves to (-50,50), and position 1 then falls on (50,50). Scale and
    // orientation must already be set.
    if (I_PATHPOSITION != 0) {
        double mx, my;
        pathPoint(path, I_PATHPOSITION, mx, my);
        I_PATHXSTART -= mx - I_X;
        I_PATHYSTART -= my - I_Y;
    }
}

// The room point of path position t, the path turned and scaled about its start.
void CInstance::pathPoint(std::int32_t path, double t, double& x, double& y) const
{
    double px, py, p0x, p0y, sp;
    pathRaw(path, t, px, py, sp);
    pathRaw(path, 0, p0x, p0y, sp);
    // The offset from the path's first point is what gets turned and scaled, so position 0 falls
    // exactly on the start. With orientation 90, an offset of (10,0) becomes (0,-10), upwards on
    // the screen.
    const double dx = px - p0x, dy = py - p0y;
    const double c = std::cos(I_PATHORIENTATION * kDegree), s = std::sin(I_PATHORIENTATION * kDegree);
    x = I_PATHXSTART + (c * dx + s * dy) * I_PATHSCALE;
    y = I_PATHYSTART + (c * dy - s * dx) * I_PATHSCALE;
}

// Moves the instance one step along its path and returns true when an end was reached. It returns
// false without moving when there is no path, its speed is 0 or it has no length. The index is
// copied first because ending the path sets I_PATHINDEX to -1 while the point is still needed.
bool CInstance::ADAPT_PATH()
{
    const std::int32_t followed = I_PATHINDEX;
    if (followed < 0 || I_PATHSPEED == 0) return false;
    const double length = pathLength(followed);
    if (!(length > 0)) return false;
    double x, y, sp;
    pathRaw(followed, I_PATHPOSITION, x, y, sp);
    // Turns pixels into a share of the path: speed 4 on a length of 200 at full path speed adds
    // 0.02. With scale 2 it adds 0.01, since the path is then twice as long in the room, and the
    // speed in pixels stays the same.
    I_PATHPOSITION += (sp / (100 * I_PATHSCALE)) * I_PATHSPEED / length;
    bool reached = false;
    if (I_PATHPOSITION >= 1 || I_PATHPOSITION <= 0) {
        reached = true;
        switch (I_PATHEND) {
        case 1:
            // Goes on from the other end and keeps the overshoot: 1.02 becomes 0.02.
            I_PATHPOSITION += I_PATHPOSITION < 0 ? 1 : -1;
            break;
        case 2: {
            double x1, y1;
            pathPoint(followed, 1, x1, y1);
            // Continues with another copy of the path laid end to start. For a path from (0,0) to
            // (100,0) at 1.02, the start moves to (100,0) and the position to 0.02, which gives
            // (102,0) without a jump.
            const double ddx = x1 - I_PATHXSTART, ddy = y1 - I_PATHYSTART;
            if (I_PATHPOSITION < 0) {
                I_PATHXSTART -= ddx;
                I_PATHYSTART -= ddy;
                I_PATHPOSITION += 1;
            } else {
                I_PATHXSTART += ddx;
                I_PATHYSTART += ddy;
                I_PATHPOSITION -= 1;
            }
            break;
        }
        case 3:
            // Mirrors the overshoot at the end and turns the run round: 1.02 becomes 0.98 with a
            // negative speed, -0.02 becomes 0.02 with a positive one.
            if (I_PATHPOSITION < 0) {
                I_PATHPOSITION = -I_PATHPOSITION;
                I_PATHSPEED = std::fabs(I_PATHSPEED);
            } else {
                I_PATHPOSITION = 2 - I_PATHPOSITION;
                I_PATHSPEED = -std::fabs(I_PATHSPEED);
            }
            break;
        default:
            // Any other end action stops the path and leaves the instance on its last point.
            I_PATHPOSITION = 1;
            I_PATHINDEX = -1;
            break;
        }
    }
    // After the path ended the point is still taken from the path just left.
    double nx, ny;
    pathPoint(followed, I_PATHPOSITION, nx, ny);
    // The setters are used here only to turn the direction along the step just made. They need the
    // old position, so they come before SETPOSITION. SET_SPEED(0) then clears the motion but keeps
    // that direction; otherwise the same distance could be moved once more as ordinary speed.
    SET_HSPEED(nx - I_X);
    SET_VSPEED(ny - I_Y);
    SET_SPEED(0);
    SETPOSITION(nx, ny);
    return reached;
}

void CInstance::COMPUTE_BOUNDINGBOX()
{
    const common::TRect before = I_BBOX;
    placeBox();
    noteBox(before);
}

// Writes only the box and I_PRECISE; it is called through COMPUTE_BOUNDINGBOX, which reports the
// change to noteBox.
void CInstance::placeBox()
{
    const CSprite* s = collisionSprite();
    if (!s) {
        // Without a collision sprite the box is one shared far place, which COLLISION_INSTANCE has
        // to rule out separately.
        I_BBOX = {FAR_BOX, FAR_BOX, FAR_BOX, FAR_BOX};
        I_PRECISE = false;
        return;
    }
    const double L = s->I_BBOX.left, T = s->I_BBOX.top, R = s->I_BBOX.right, B = s->I_BBOX.bottom;
    const double ox = s->I_XORIG, oy = s->I_YORIG;
    // A plain shape's scales are 1 and its angle 0: they are not read.
    const double xs = plainShape ? 1 : imageScaleX, ys = plainShape ? 1 : imageScaleY;
    if (plainShape || imageAngle == 0) {
        // Edges are inclusive pixels, so the right edge is scaled as R + 1 and brought back by 1.
        // With L 0, R 15, origin 8, scale 2 and x 100, the box runs from 84 to 115, 32 pixels for
        // the sprite's 16.
        std::int32_t l = rounded((L - ox) * xs + I_X), r = rounded((R - ox + 1) * xs + I_X - 1);
        std::int32_t t = rounded((T - oy) * ys + I_Y), b = rounded((B - oy + 1) * ys + I_Y - 1);
        // A negative scale mirrors the box and turns the edges round; the tests rely on left <=
        // right and top <= bottom.
        if (l > r) std::swap(l, r);
        if (t > b) std::swap(t, b);
        I_BBOX = {l, t, r, b};
    } else {
        const double c = std::cos(imageAngle * kDegree), sn = std::sin(imageAngle * kDegree);
        // A corner (x, y) turns to (x*c + y*sn, y*c - x*sn). As x and y vary independently over
        // the box, the extremes of each sum are the sums of the extremes, so the four corners need
        // not be listed. At 90 degrees, edges 0..15 by 0..7 become 0..7 across and -15..0 down,
        // relative to the instance.
        const double xl = (std::min(L, R) - ox) * xs, xr = (std::max(L, R) - ox + 1) * xs - 1;
        const double yt = (std::min(T, B) - oy) * ys, yb = (std::max(T, B) - oy + 1) * ys - 1;
        I_BBOX.left = rounded(std::min(xl * c, xr * c) + I_X + std::min(yt * sn, yb * sn));
        I_BBOX.right = rounded(std::max(xl * c, xr * c) + I_X + std::max(yt * sn, yb * sn));
        I_BBOX.top = rounded(std::min(yt * c, yb * c) + I_Y - std::max(xl * sn, xr * sn));
        I_BBOX.bottom = rounded(std::max(yt * c, yb * c) + I_Y - std::min(xl * sn, xr * sn));
    }
    // Comes from the collision sprite, thus from the mask when one is set.
    I_PRECISE = s->I_COLCHECK;
}

namespace {

// A placed sprite for the pixel step: none when the sprite is gone or has no image.
const CSprite* preciseSprite(const CInstance& inst)
{
    const CSprite* s = inst.collisionSprite();
    return s && s->I_NUMB > 0 ? s : nullptr;
}

// The rectangle test shared by the rectangle, ellipse and line shapes; the box covers
// whole pixels, so its right and bottom edges reach Right + 1 and Bottom + 1.
bool boxMeetsRect(const common::TRect& b, double xmin, double ymin, double xmax, double ymax)
{
    // The right and bottom sides are exclusive, the others inclusive: a box ending at pixel 9
    // meets a rectangle starting at 9.5 but not one starting at 10. Adding 1.0 makes the sum a
    // double, so an edge at the int32 limit cannot overflow.
    return !(xmin >= b.right + 1.0 || xmax < b.left || ymin >= b.bottom + 1.0 || ymax < b.top);
}

}  // namespace

// Like the other shape tests, it goes from cheap to costly: the box, the marked flag, then pixels.
// The box alone decides unless the caller asks for precision and I_PRECISE is set; in the pixel
// step a sprite without images meets nothing.
bool CInstance::COLLISION_POINT(double x, double y, bool precise) const
{
    const common::TRect& b = I_BBOX;
    if (!(b.left <= x && x < b.right + 1.0 && b.top <= y && y < b.bottom + 1.0)) return false;
    if (marked) return false;
    if (!precise || !I_PRECISE) return true;
    const CSprite* s = preciseSprite(*this);
    if (!s) return false;
    return s->PRECISECOLLISIONPOINT(imageOf(I_IMAGEINDEX), I_BBOX, rounded(I_X), rounded(I_Y), imageScaleX,
                                    imageScaleY, imageAngle, rounded(x), rounded(y));
}

bool CInstance::COLLISION_RECTANGLE(double x1, double y1, double x2, double y2, bool precise) const
{
    // The corners may come in any order; they are sorted before the test.
    const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    if (!boxMeetsRect(I_BBOX, xmin, ymin, xmax, ymax)) return false;
    if (marked) return false;
    if (!precise || !I_PRECISE) return true;
    const CSprite* s = preciseSprite(*this);
    if (!s) return false;
    const common::TRect r{rounded(xmin), rounded(ymin), rounded(xmax), rounded(ymax)};
    return s->PRECISECOLLISIONRECTANGLE(imageOf(I_IMAGEINDEX), I_BBOX, rounded(I_X), rounded(I_Y), imageScaleX,
                                        imageScaleY, imageAngle, r);
}

bool CInstance::COLLISION_ELLIPSE(double x1, double y1, double x2, double y2, bool precise) const
{
    const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    const common::TRect& b = I_BBOX;
    if (!boxMeetsRect(b, xmin, ymin, xmax, ymax)) return false;
    if (marked) return false;
    // An ellipse that rounds to no width or height would make the division in inside one by zero,
    // so it is tested as a rectangle.
    if (rounded(x1) == rounded(x2) || rounded(y1) == rounded(y2))
        return COLLISION_RECTANGLE(x1, y1, x2, y2, precise);
    const common::TRect r{rounded(xmin), rounded(ymin), rounded(xmax), rounded(ymax)};
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const double mx = (double(r.left) + r.right) / 2, my = (double(r.top) + r.bottom) / 2;
    const double w = (double(r.right) - r.left) / 2, h = (double(r.bottom) - r.top) / 2;
    auto inside = [&](double px, double py) {
        const double u = (px - mx) / w, v = (py - my) / h;
        return u * u + v * v <= 1;
    };
    // The enclosing rectangles already overlap, so the box meets the ellipse if it spans the
    // centre's column or row, or has a corner inside. For an ellipse in 0,0..20,10, a box from
    // (19,9) to (25,15) does neither: its nearest corner gives 0.81 + 0.64 = 1.45, above 1.
    const bool meet = (b.left <= cx && cx <= b.right) || (b.top <= cy && cy <= b.bottom) ||
                      inside(b.left, b.top) || inside(b.left, b.bottom) || inside(b.right, b.top) ||
                      inside(b.right, b.bottom);
    if (!meet) return false;
    if (!precise || !I_PRECISE) return true;
    const CSprite* s = preciseSprite(*this);
    if (!s) return false;
    return s->PRECISECOLLISIONELLIPSE(imageOf(I_IMAGEINDEX), I_BBOX, rounded(I_X), rounded(I_Y), imageScaleX,
                                      imageScaleY, imageAngle, r);
}

bool CInstance::COLLISION_LINE(double x1, double y1, double x2, double y2, bool precise) const
{
    const common::TRect& b = I_BBOX;
    if (!boxMeetsRect(b, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2))) return false;
    if (marked) return false;
    // Puts the left end first, so that the clipping below has to look at x1 only for the left edge
    // and at x2 only for the right one.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Only a slanted segment can reach past an edge here, so neither division is by zero.
    if (x1 < b.left) {
        // Cuts the segment to the box's columns. For a box of 10..19 both ways and a segment from
        // (0,10) to (40,30), the left end becomes (10,15) and the right end (20,20).
        y1 = y1 + (b.left - x1) * (y2 - y1) / (x2 - x1);
        x1 = b.left;
    }
    if (x2 > b.right + 1.0) {
        // The left end may have been cut already; it still lies on the same line, so the slope is
        // unchanged.
        y2 = y2 + (b.right + 1.0 - x2) * (y2 - y1) / (x2 - x1);
        x2 = b.right + 1.0;
    }
    // Within the box's columns, the segment misses only when both ends lie above the box or both
    // below it; in the example above, 15 lies inside the rows and it meets.
    if ((y1 < b.top && y2 < b.top) || (y1 >= b.bottom + 1.0 && y2 >= b.bottom + 1.0)) return false;
    if (!precise || !I_PRECISE) return true;
    const CSprite* s = preciseSprite(*this);
    if (!s) return false;
    return s->PRECISECOLLISIONLINE(imageOf(I_IMAGEINDEX), I_BBOX, rounded(I_X), rounded(I_Y), imageScaleX,
                                   imageScaleY, imageAngle, rounded(x1), rounded(y1), rounded(x2),
                                   rounded(y2));
}

bool CInstance::COLLISION_INSTANCE(const CInstance& other, bool precise) const
{
    const common::TRect& a = I_BBOX;
    const common::TRect& b = other.I_BBOX;
    // Boxes that merely adjoin do not meet: for 0..9 and 10..19, 9 + 1 > 10 is false.
    if (!(a.right + 1.0 > b.left && b.right + 1.0 > a.left && a.bottom + 1.0 > b.top && b.bottom + 1.0 > a.top))
        return false;
    if (&other == this || marked || other.marked) return false;
    // Two instances without a collision sprite share the far box; they do not meet.
    const CSprite* s1 = collisionSprite();
    const CSprite* s2 = other.collisionSprite();
    if (!s1 || !s2) return false;
    // One precise partner is enough for the pixel step; the box overlap decides only when neither
    // is precise or the caller does not ask for it.
    if (!precise || (!I_PRECISE && !other.I_PRECISE)) return true;
    if (s1->I_NUMB <= 0 || s2->I_NUMB <= 0) return false;
    return s1->PRECISECOLLISION(imageOf(I_IMAGEINDEX), a, rounded(I_X), rounded(I_Y), imageScaleX, imageScaleY,
                                imageAngle, s2, imageOf(other.I_IMAGEINDEX), b, rounded(other.I_X),
                                rounded(other.I_Y), other.imageScaleX, other.imageScaleY, other.imageAngle);
}

}  // namespace quon
