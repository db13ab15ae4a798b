// Function_Game.cpp: the script built-ins that move, test, find, create and (de)activate
// instances, plan motion, change rooms, control the game and bind room transitions.
#include "Function/Function_Game.h"

#include <cmath>
#include <new>

#include "Code/Face/Code_Error.h"
#include "Function/Function_Main.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_Transition.h"
#include "Instance/Instance_Class.h"
#include "Motion/Motion_Grid.h"
#include "Motion/Motion_Potential.h"
#include "Object/Object_Class.h"
#include "Object/Object_Main.h"
#include "Path/Path_Main.h"
#include "Room/Room_Main.h"
#include "Run/Graphics_TransitionBind.h"
#include "Run/Run_Command.h"
#include "Run/Run_Main.h"
#include "Run/Run_SaveGame.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_Random.h"
#include "Support/Support_Various.h"

namespace quon {

namespace {

// Script built-ins, each a thin handler that turns its argument values into numbers, flags or text
// and passes them to the command, motion, room or transition code, or works directly on the
// running room's instances. The handlers share one signature, GAME_ARGS, and index a without
// looking at n, so the caller must supply every argument a handler reads. Many hold back when self
// or RUN_ROOM is null and give a neutral result. The table at the end binds script names to
// handlers, and GAME_FUNCTIONS hands it out. The activation handlers set flags first and rebuild
// the room's lists afterwards.
#define GAME_ARGS [[maybe_unused]] CInstance* self, [[maybe_unused]] CInstance* other, \
                  [[maybe_unused]] std::int32_t n, [[maybe_unused]] RValue* a

// Negative designators a script may pass where an object is expected. They are resolved against
// the calling event's self and other, not looked up in the room.
constexpr std::int32_t kSelf = -1;
constexpr std::int32_t kOther = -2;
// Splits the designator range: values from here up are looked up as instance ids, and values from
// 0 to 99999 are taken as object indexes.
constexpr std::int32_t kFirstId = 100000;
// The answer when nothing can be measured. Because it is also the starting value of the minimum
// search, no result of distance_to_object exceeds it.
constexpr double kNoDistance = 1000000;
// Larger grids are refused: a script must not be able to exhaust the runner's memory.
constexpr std::int64_t kMaxGridCells = std::int64_t{1} << 26;

RValue none() { return RValue(); }
// A null instance becomes -4, the number scripts receive for no instance, so command results can
// be passed in unchecked.
RValue idOf(const CInstance* inst) { return RValue::real(inst != nullptr ? inst->I_ID : -4); }
double argReal(const RValue& v) { return v.VAL; }
std::int32_t argInt(const RValue& v) { return ARG_INT(v.VAL); }
bool argYes(const RValue& v) { return ARG_YES(v.VAL); }

// Accepts null, so lookups can be tested directly. A marked instance may still sit in the room's
// lists, but it no longer counts for find, exists and number.
bool alive(const CInstance* inst) { return inst != nullptr && !inst->MARKED(); }

// -1 and -2 name exactly self or other, by id, when that instance is there.
std::int32_t designated(std::int32_t object, const CInstance* self, const CInstance* other)
{
    // With no self the value falls through as -1. With self of id 100012, -1 becomes 100012, so
    // the later test concerns that one instance and not others of its object.
    if (object == kSelf && self != nullptr) return self->I_ID;
    if (object == kOther && other != nullptr) return other->I_ID;
    return object;
}

// Whether the instance's object is the object or one of its descendants.
bool isOfObject(const CInstance& inst, std::int32_t object)
{
    const std::int32_t objects = OBJECT_NUMBER();
    // Climbs from the instance's own object through O_PARENT. If object 7 has parent 3 and 3 has
    // parent -1, an instance of 7 matches 7 and 3, then the climb ends at -1 with false.
    std::int32_t o = inst.I_OBJECTINDEX;
    // Bounded so that a parent loop in damaged data cannot hang the game.
    for (std::int32_t steps = 0; steps <= objects && o >= 0; ++steps) {
        if (o == object) return true;
        const CObject* data = OBJECT_DATA(o);
        if (data == nullptr) return false;
        o = data->O_PARENT;
    }
    return false;
}

// Gives null when there is no room, so callers must be ready for null even for an id that was
// valid earlier.
CInstance* activeById(std::int32_t id) { return RUN_ROOM != nullptr ? RUN_ROOM->findById(id) : nullptr; }

// --- motion, placement and collision tests ---

RValue F_MOVERANDOM(GAME_ARGS)
{
    // Draws up to 100 random positions and takes the first that COMMAND_ISFREE accepts. If none is
    // accepted the instance stays where it was and the script is not told.
    if (self == nullptr || RUN_ROOM == nullptr) return none();
    double xmin = 0, xmax = RUN_ROOM->R_WIDTH, ymin = 0, ymax = RUN_ROOM->R_HEIGHT;
    // The position is that of the origin, not of the box, so the range is shifted to keep the box
    // in the room. With I_X 100, a box from 90 to 120 and a room 640 wide, x runs from 10 to 620.
    if (self->collisionSprite() != nullptr) {
        const common::TRect& b = self->I_BBOX;
        xmin = roundEven(self->I_X - b.left);
        xmax = roundEven(RUN_ROOM->R_WIDTH + self->I_X - b.right);
        ymin = roundEven(self->I_Y - b.top);
        ymax = roundEven(RUN_ROOM->R_HEIGHT + self->I_Y - b.bottom);
    }
    const std::int32_t hs = argInt(a[0]), vs = argInt(a[1]);
    // A sprite larger than the room leaves a negative range: it draws 0.
    auto draw = [](double lo, double hi) {
        // The cast drops any fraction of the range, and the zero case keeps an empty range from
        // reaching the generator, so lo itself is returned then.
        const double range = hi - lo;
        return lo + static_cast<double>(range > 0 ? RANDOM_BELOW64(static_cast<std::int64_t>(range)) : 0);
    };
    for (int attempt = 0; attempt < 100; ++attempt) {
        double x = draw(xmin, xmax);
        // Snaps down to a multiple of the step: x 75 with step 32 gives 64. A step of zero or less
        // leaves the drawn value alone. Snapping comes before the free test, so the tested place
        // is the one taken.
        if (hs > 0) x = std::floor(x / hs) * hs;
        double y = draw(ymin, ymax);
        if (vs > 0) y = std::floor(y / vs) * vs;
        if (COMMAND_ISFREE(*self, x, y)) {
            self->SETPOSITION(x, y);
            break;
        }
    }
    return none();
}

RValue F_PLACEFREE(GAME_ARGS)
{
    return RESULT_YESNO(self != nullptr && COMMAND_ISFREE(*self, argReal(a[0]), argReal(a[1])));
}
RValue F_PLACEEMPTY(GAME_ARGS)
{
    return RESULT_YESNO(self != nullptr && COMMAND_ISEMPTY(*self, argReal(a[0]), argReal(a[1])));
}
RValue F_PLACEMEETING(GAME_ARGS)
{
    if (self == nullptr) return RESULT_YESNO(false);
    // Resolves self and other here, since COMMAND_ISMEETING is given only the instance that asks
    // and knows nothing of the event's other.
    const std::int32_t object = designated(argInt(a[2]), self, other);
    return RESULT_YESNO(COMMAND_ISMEETING(*self, object, argReal(a[0]), argReal(a[1])));
}

RValue F_PLACESNAPPED(GAME_ARGS)
{
    if (self == nullptr) return RESULT_YESNO(false);
    // A snap of zero or less counts as always aligned, which also avoids dividing by zero.
    // Otherwise the value must lie within 0.001 of the nearest multiple: 33 with snap 16 is
    // compared with 32 and fails, while 32.0005 passes.
    auto onGrid = [](double v, double snap) { return snap <= 0 || std::fabs(v - roundEven(v / snap) * snap) < 0.001; };
    return RESULT_YESNO(onGrid(self->I_X, argReal(a[0])) && onGrid(self->I_Y, argReal(a[1])));
}
RValue F_MOVESNAP(GAME_ARGS)
{
    if (self != nullptr) COMMAND_SNAP(*self, argReal(a[0]), argReal(a[1]));
    return none();
}
RValue F_MOVETOWARDSPOINT(GAME_ARGS)
{
    if (self != nullptr) COMMAND_MOVETOWARDS(*self, argReal(a[0]), argReal(a[1]), argReal(a[2]));
    return none();
}
RValue F_MOVECONTACT(GAME_ARGS)
{
    if (self == nullptr) return none();
    // The starting place decides the direction of work: a free instance moves until contact, one
    // that already overlaps is moved out instead. Both calls pass -1 where the newer built-ins
    // pass the script's own distance.
    if (COMMAND_ISFREE(*self, self->I_X, self->I_Y))
        COMMAND_MOVECONTACT(*self, argReal(a[0]), -1, false);
    else
        COMMAND_MOVEOUTSIDE(*self, argReal(a[0]), -1, false);
    return none();
}
// One body for four built-ins. The choices are template parameters because the table holds plain
// function pointers, which cannot carry extra state. All is handed on as the command's last
// argument.
template <bool All, bool Outside> RValue moveUntil(GAME_ARGS)
{
    if (self == nullptr) return none();
    if (Outside)
        COMMAND_MOVEOUTSIDE(*self, argReal(a[0]), argReal(a[1]), All);
    else
        COMMAND_MOVECONTACT(*self, argReal(a[0]), argReal(a[1]), All);
    return none();
}
// The table uses the false form for both move_bounce and move_bounce_solid, so a change to it
// affects two script names.
template <bool All> RValue bounce(GAME_ARGS)
{
    if (self != nullptr) COMMAND_BOUNCE(*self, argYes(a[0]), All);
    return none();
}
RValue F_MOVEWRAP(GAME_ARGS)
{
    if (self == nullptr || RUN_ROOM == nullptr) return none();
    const double margin = argReal(a[2]);
    // Shifts by the room size plus both margins, once only. With size 640 and margin 16, -20
    // becomes 652 and 660 becomes -12. A value further out than one such span is still outside
    // afterwards.
    auto wrap = [&](double v, double size) {
        if (v < -margin) v += size + 2 * margin;
        if (v > size + margin) v -= size + 2 * margin;
        return v;
    };
    if (argYes(a[0])) {
        const double x = wrap(self->I_X, RUN_ROOM->R_WIDTH);
        // The position is set only when wrapping changed it. The vertical step below reads I_X
        // again, so it keeps a horizontal wrap made here and a corner exit wraps on both axes.
        if (x != self->I_X) self->SETPOSITION(x, self->I_Y);
    }
    if (argYes(a[1])) {
        const double y = wrap(self->I_Y, RUN_ROOM->R_HEIGHT);
        if (y != self->I_Y) self->SETPOSITION(self->I_X, y);
    }
    return none();
}
RValue F_MOTIONSET(GAME_ARGS)
{
    if (self == nullptr) return none();
    self->SET_DIRECTION(argReal(a[0]));
    self->SET_SPEED(argReal(a[1]));
    return none();
}
RValue F_MOTIONADD(GAME_ARGS)
{
    if (self != nullptr) self->ADDTO_SPEED(argReal(a[0]), argReal(a[1]));
    return none();
}

// The distance along one axis from a value to an inclusive range.
double gap(double v, double lo, double hi) { return v > hi ? v - hi : v < lo ? v - lo : 0; }

RValue F_DISTANCETOPOINT(GAME_ARGS)
{
    if (self == nullptr) return RValue::real(0);
    // Measures to the nearest point of the bounding box, not to the origin, so a point within the
    // box is at distance 0.
    const common::TRect& b = self->I_BBOX;
    const double dx = gap(argReal(a[0]), b.left, b.right), dy = gap(argReal(a[1]), b.top, b.bottom);
    return RValue::real(std::sqrt(dx * dx + dy * dy));
}

// Distance between the nearest edges of two boxes; boxes that overlap on an axis add nothing for
// it. Boxes spanning 0 to 31 and 40 to 71 across, at the same height, are 9 apart; gaps of 3 and 4
// give 5. Null, marked and the asking instance itself count as out of reach, so callers may offer
// every candidate.
double boxDistance(const CInstance& self, const CInstance* i)
{
    if (i == nullptr || i == &self || i->MARKED()) return kNoDistance;
    const common::TRect &s = self.I_BBOX, &b = i->I_BBOX;
    const double dx = b.left > s.right ? b.left - s.right : b.right < s.left ? b.right - s.left : 0;
    const double dy = b.top > s.bottom ? b.top - s.bottom : b.bottom < s.top ? b.bottom - s.top : 0;
    return std::sqrt(dx * dx + dy * dy);
}

RValue F_DISTANCETOOBJECT(GAME_ARGS)
{
    if (self == nullptr || RUN_ROOM == nullptr) return RValue::real(kNoDistance);
    const std::int32_t object = argInt(a[0]);
    double best = kNoDistance;
    // Keeps the smallest distance offered so far. Since boxDistance filters out unusable
    // candidates, the branches below need no checks of their own.
    auto consider = [&](const CInstance* i) { best = std::min(best, boxDistance(*self, i)); };
    // The order matters: the special designators are tested before the numeric ranges. A value
    // that fits no branch leaves best at kNoDistance.
    if (object == kOther) {
        consider(other);
    } else if (object == SELECT_ALL) {
        for (const auto& i : RUN_ROOM->R_INSTANCE) consider(i.get());
    } else if (object >= kFirstId) {
        consider(activeById(object));
    } else if (object >= 0) {
        const std::int32_t count = RUN_ROOM->OBJ_NUMBER_RECURSIVE(object);
        for (std::int32_t k = 0; k < count; ++k) consider(RUN_ROOM->OBJ_INSTANCE_RECURSIVE(object, k));
    }
    return RValue::real(best);
}

RValue F_PATHSTART(GAME_ARGS)
{
    if (self != nullptr)
        self->ASSIGN_PATH(argInt(a[0]), argReal(a[1]), 1, 0, !argYes(a[3]), argInt(a[2]));
    return none();
}
RValue F_PATHEND(GAME_ARGS)
{
    // Uses the same call as path_start, with path -1 and speed 0, to take the instance off its
    // path.
    if (self != nullptr) self->ASSIGN_PATH(-1, 0, 1, 0, false, 0);
    return none();
}

RValue F_COLLISIONPOINT(GAME_ARGS)
{
    return idOf(COMMAND_COLLISIONPOINT(self, argReal(a[0]), argReal(a[1]), argInt(a[2]), argYes(a[3]), argYes(a[4])));
}
RValue F_COLLISIONRECTANGLE(GAME_ARGS)
{
    return idOf(COMMAND_COLLISIONRECTANGLE(self, argReal(a[0]), argReal(a[1]), argReal(a[2]), argReal(a[3]),
                                           argInt(a[4]), argYes(a[5]), argYes(a[6])));
}
RValue F_COLLISIONCIRCLE(GAME_ARGS)
{
    const double x = argReal(a[0]), y = argReal(a[1]), r = argReal(a[2]);
    // A circle is tested as the ellipse in its surrounding square: centre 50, 40 with radius 10
    // becomes the corners 40, 30 and 60, 50.
    return idOf(COMMAND_COLLISIONELLIPSE(self, x - r, y - r, x + r, y + r, argInt(a[3]), argYes(a[4]), argYes(a[5])));
}
RValue F_COLLISIONELLIPSE(GAME_ARGS)
{
    return idOf(COMMAND_COLLISIONELLIPSE(self, argReal(a[0]), argReal(a[1]), argReal(a[2]), argReal(a[3]),
                                         argInt(a[4]), argYes(a[5]), argYes(a[6])));
}
RValue F_COLLISIONLINE(GAME_ARGS)
{
    return idOf(COMMAND_COLLISIONLINE(self, argReal(a[0]), argReal(a[1]), argReal(a[2]), argReal(a[3]), argInt(a[4]),
                                      argYes(a[5]), argYes(a[6])));
}

// --- motion planning ---

// The path a planner writes into; reports and gives none when it does not exist.
common::CPath* targetPath(const RValue& v)
{
    // Existence is checked before the data is fetched, and the index is evaluated the same way
    // both times. Callers must stop on null; the error has already been shown by then.
    common::CPath* path = PATH_EXISTS(argInt(v)) ? PATH_DATA(argInt(v)) : nullptr;
    if (path == nullptr) ERROR_SHOW_ACTION("Trying to assign to a non-existing path.", false);
    return path;
}

// Four built-ins share this body. The fourth script argument changes meaning with ByObject: it is
// the object to avoid in the object forms, and the checkall flag in the others. The object forms
// always pass checkall as true.
template <bool Potential, bool ByObject> RValue planStep(GAME_ARGS)
{
    if (self == nullptr) return RESULT_YESNO(false);
    const std::int32_t object = ByObject ? argInt(a[3]) : SELECT_ALL;
    const bool checkall = ByObject || argYes(a[3]);
    IMotionWorld& world = COMMAND_MOTION_WORLD();
    const double x = argReal(a[0]), y = argReal(a[1]), speed = argReal(a[2]);
    return RESULT_YESNO(Potential ? MOTION_POTENTIAL_STEP(world, *self, x, y, speed, object, checkall)
                                  : MOTION_LINEAR_STEP(world, *self, x, y, speed, object, checkall));
}
RValue F_MPPOTENTIALSETTINGS(GAME_ARGS)
{
    MOTION_POTENTIAL_SETTINGS(argReal(a[0]), argReal(a[1]), argReal(a[2]), argYes(a[3]));
    return none();
}
template <bool ByObject> RValue F_MPLINEARPATHANY(GAME_ARGS)
{
    // The path is looked up before self is tested, so a bad path index is reported even when no
    // instance is running the script.
    common::CPath* path = targetPath(a[0]);
    if (path == nullptr || self == nullptr) return RESULT_YESNO(false);
    const std::int32_t object = ByObject ? argInt(a[4]) : SELECT_ALL;
    return RESULT_YESNO(MOTION_LINEAR_PATH(COMMAND_MOTION_WORLD(), *self, path, argReal(a[1]), argReal(a[2]),
                                           argReal(a[3]), object, ByObject || argYes(a[4])));
}
template <bool ByObject> RValue F_MPPOTENTIALPATHANY(GAME_ARGS)
{
    common::CPath* path = targetPath(a[0]);
    if (path == nullptr || self == nullptr) return RESULT_YESNO(false);
    // The object or flag sits at index 5 here, one later than in the linear version, because the
    // step size at index 3 is followed by one more number.
    const std::int32_t object = ByObject ? argInt(a[5]) : SELECT_ALL;
    return RESULT_YESNO(MOTION_POTENTIAL_PATH(COMMAND_MOTION_WORLD(), *self, path, argReal(a[1]), argReal(a[2]),
                                              argReal(a[3]), argReal(a[4]), object, ByObject || argYes(a[5])));
}

RValue F_MPGRIDCREATE(GAME_ARGS)
{
    const std::int32_t hcells = argInt(a[2]), vcells = argInt(a[3]);
    // The product is taken in 64 bits because it can overflow 32: 65536 by 65536 is 2 to the 32nd,
    // which would wrap to 0 and pass. A grid of 8192 by 8192 holds exactly the limit and is still
    // accepted.
    if (static_cast<std::int64_t>(hcells) * vcells > kMaxGridCells) return RValue::real(-1);
    try {
        return RValue::real(
            MOTION_GRID_CREATE(argInt(a[0]), argInt(a[1]), hcells, vcells, argInt(a[4]), argInt(a[5])));
    } catch (const std::bad_alloc&) {
        // The machine has no room for the cells; the script sees an ordinary refusal.
        return RValue::real(-1);
    }
}
RValue F_MPGRIDDESTROY(GAME_ARGS)
{
    MOTION_GRID_DESTROY(argInt(a[0]));
    return none();
}
RValue F_MPGRIDCLEARALL(GAME_ARGS)
{
    MOTION_GRID_CLEARALL(argInt(a[0]));
    return none();
}
RValue F_MPGRIDCLEARCELL(GAME_ARGS)
{
    MOTION_GRID_CLEARCELL(argInt(a[0]), argInt(a[1]), argInt(a[2]));
    return none();
}
RValue F_MPGRIDCLEARRECTANGLE(GAME_ARGS)
{
    MOTION_GRID_CLEARRECTANGLE(argInt(a[0]), argInt(a[1]), argInt(a[2]), argInt(a[3]), argInt(a[4]));
    return none();
}
RValue F_MPGRIDADDCELL(GAME_ARGS)
{
    MOTION_GRID_ADDCELL(argInt(a[0]), argInt(a[1]), argInt(a[2]));
    return none();
}
RValue F_MPGRIDADDRECTANGLE(GAME_ARGS)
{
    MOTION_GRID_ADDRECTANGLE(argInt(a[0]), argInt(a[1]), argInt(a[2]), argInt(a[3]), argInt(a[4]));
    return none();
}
RValue F_MPGRIDADDINSTANCES(GAME_ARGS)
{
    const std::int32_t grid = argInt(a[0]), object = argInt(a[1]);
    const bool prec = argYes(a[2]);
    const IMotionWorld& world = COMMAND_MOTION_WORLD();
    // Skips null only, so the callers below can pass self, other or a failed id lookup straight
    // in.
    auto add = [&](const CInstance* i) {
        if (i != nullptr) MOTION_GRID_ADDINSTANCE(grid, i, prec, world);
    };
    // Self and other come before the room test because they need no room. Without one, the
    // remaining designators add nothing, which is why the branch for a null room is empty.
    if (object == kSelf) {
        add(self);
    } else if (object == kOther) {
        add(other);
    } else if (RUN_ROOM == nullptr) {
    } else if (object == SELECT_ALL) {
        for (const auto& i : RUN_ROOM->R_INSTANCE) add(i.get());
    } else if (object >= kFirstId) {
        add(activeById(object));
    } else if (object >= 0) {
        const std::int32_t count = RUN_ROOM->OBJ_NUMBER_RECURSIVE(object);
        for (std::int32_t k = 0; k < count; ++k) add(RUN_ROOM->OBJ_INSTANCE_RECURSIVE(object, k));
    }
    return none();
}
RValue F_MPGRIDPATH(GAME_ARGS)
{
    common::CPath* path = targetPath(a[1]);
    // Unlike the other path planners this one needs no self, since the grid alone describes what
    // is blocked.
    if (path == nullptr) return RESULT_YESNO(false);
    return RESULT_YESNO(MOTION_GRID_PATH(argInt(a[0]), path, argInt(a[2]), argInt(a[3]), argInt(a[4]), argInt(a[5]),
                                         argYes(a[6])));
}
RValue F_MPGRIDDRAW(GAME_ARGS)
{
    MOTION_GRID_DRAW(argInt(a[0]));
    return none();
}

// --- instances ---

RValue F_INSTANCEFIND(GAME_ARGS)
{
    const std::int32_t object = argInt(a[0]), k = argInt(a[1]);
    if (RUN_ROOM == nullptr || k < 0) return idOf(nullptr);
    // An id names at most one instance, so only position 0 can find it.
    if (object >= kFirstId) return idOf(k == 0 && alive(activeById(object)) ? activeById(object) : nullptr);
    if (object == SELECT_ALL) {
        // Counts from 0 over unmarked instances only. With three instances of which the second is
        // marked, k 1 gives the third, and k 2 runs off the end and gives no instance.
        std::int32_t seen = -1;
        for (const auto& i : RUN_ROOM->R_INSTANCE)
            if (!i->MARKED() && ++seen == k) return idOf(i.get());
    } else if (object >= 0) {
        std::int32_t seen = -1;
        const std::int32_t count = RUN_ROOM->OBJ_NUMBER_RECURSIVE(object);
        for (std::int32_t p = 0; p < count; ++p) {
            const CInstance* i = RUN_ROOM->OBJ_INSTANCE_RECURSIVE(object, p);
            if (alive(i) && ++seen == k) return idOf(i);
        }
    }
    return idOf(nullptr);
}
RValue F_INSTANCEEXISTS(GAME_ARGS)
{
    const std::int32_t object = argInt(a[0]);
    if (object == kSelf) return RESULT_YESNO(alive(self));
    if (object == kOther) return RESULT_YESNO(alive(other));
    return RESULT_YESNO(COMMAND_INSTANCENUMBER(object) > 0);
}
RValue F_INSTANCENUMBER(GAME_ARGS)
{
    const std::int32_t object = argInt(a[0]);
    // Self and other are single instances, so the yes or no result serves as a count of 1 or 0.
    if (object == kSelf) return RESULT_YESNO(alive(self));
    if (object == kOther) return RESULT_YESNO(alive(other));
    return RValue::real(COMMAND_INSTANCENUMBER(object));
}
RValue F_INSTANCEPOSITION(GAME_ARGS)
{
    return idOf(COMMAND_INSTANCEPOSITION(argReal(a[0]), argReal(a[1]), argInt(a[2])));
}
RValue F_INSTANCENEAREST(GAME_ARGS)
{
    return idOf(COMMAND_INSTANCENEAREST(argReal(a[0]), argReal(a[1]), argInt(a[2])));
}
RValue F_INSTANCEFURTHEST(GAME_ARGS)
{
    return idOf(COMMAND_INSTANCEFURTHEST(argReal(a[0]), argReal(a[1]), argInt(a[2])));
}
RValue F_INSTANCEPLACE(GAME_ARGS)
{
    if (self == nullptr) return idOf(nullptr);
    return idOf(COMMAND_INSTANCEPLACE(*self, argReal(a[0]), argReal(a[1]), argInt(a[2])));
}
RValue F_INSTANCECREATE(GAME_ARGS)
{
    // The script gives x, y, object, while the command takes the object first.
    return idOf(COMMAND_CREATE(argInt(a[2]), argReal(a[0]), argReal(a[1])));
}
RValue F_INSTANCECOPY(GAME_ARGS)
{
    if (self == nullptr || RUN_ROOM == nullptr) return idOf(nullptr);
    CInstance* copy = RUN_ROOM->ADDINSTANCE(self->I_X, self->I_Y, self->I_OBJECTINDEX);
    // The new id is saved before ASSIGN and put back after it, so the copy cannot end up sharing
    // the id of its source, by which scripts and lookups tell instances apart. The local also
    // supplies the return value, so the copy is not read again after its event has run.
    const std::int32_t id = copy->I_ID;
    copy->ASSIGN(*self);
    copy->I_ID = id;
    // The event runs last, when the copy already has its source's values and its own id, and with
    // the copy as both self and other.
    if (argYes(a[0])) PERFORM_EVENT(copy, copy, 0, 0);
    return RValue::real(id);
}
RValue F_INSTANCECHANGE(GAME_ARGS)
{
    if (self != nullptr) COMMAND_CHANGE(*self, argInt(a[0]), argYes(a[1]));
    return none();
}
RValue F_INSTANCEDESTROY(GAME_ARGS)
{
    if (self != nullptr) COMMAND_DESTROY(*self);
    return none();
}
RValue F_INSTANCESPRITE(GAME_ARGS)
{
    if (self != nullptr) COMMAND_SETSPRITE(*self, argInt(a[0]));
    return none();
}
RValue F_POSITIONEMPTY(GAME_ARGS)
{
    return RESULT_YESNO(!COMMAND_OBJECTAT(argReal(a[0]), argReal(a[1]), SELECT_ALL));
}
RValue F_POSITIONMEETING(GAME_ARGS)
{
    return RESULT_YESNO(COMMAND_OBJECTAT(argReal(a[0]), argReal(a[1]), designated(argInt(a[2]), self, other)));
}
RValue F_POSITIONDESTROY(GAME_ARGS)
{
    COMMAND_DESTROYAT(argReal(a[0]), argReal(a[1]));
    return none();
}
RValue F_POSITIONCHANGE(GAME_ARGS)
{
    COMMAND_CHANGEAT(argReal(a[0]), argReal(a[1]), argInt(a[2]), argYes(a[3]));
    return none();
}

// --- activation ---

// Flags are set first and the lists rebuilt once, so walks see the change at once.
void rebuildLists()
{
    if (RUN_ROOM != nullptr) RUN_ROOM->UPDATEACTIVE();
}

// Flags the instances the designator names in one list.
void flagObject(std::vector<TInstancePtr>& list, std::int32_t object, bool deactivate)
{
    for (const auto& i : list) {
        // Negative designators other than SELECT_ALL name nothing here; setObject deals with self
        // and other before this is reached. An object index also matches instances of its
        // descendants.
        const bool named = object == SELECT_ALL || (object >= kFirstId ? i->I_ID == object
                                                                        : object >= 0 && isOfObject(*i, object));
        if (named) i->I_DEACTIVATED = deactivate;
    }
}

void setObject(CInstance* self, CInstance* other, std::int32_t object, bool deactivate)
{
    // Self and other are flagged directly, whichever list they are in and even with no room.
    if (object == kSelf || object == kOther) {
        CInstance* target = object == kSelf ? self : other;
        if (target != nullptr) target->I_DEACTIVATED = deactivate;
    } else if (RUN_ROOM != nullptr) {
        if (deactivate && object >= 0 && object < kFirstId) {
            // The object's own lists name its active instances without a walk of the room.
            const std::int32_t count = RUN_ROOM->OBJ_NUMBER_RECURSIVE(object);
            for (std::int32_t k = 0; k < count; ++k)
                if (CInstance* i = RUN_ROOM->OBJ_INSTANCE_RECURSIVE(object, k)) i->I_DEACTIVATED = true;
        } else {
            // Each direction searches the list that can hold candidates: the active one when
            // deactivating, the deactivated one when activating.
            flagObject(deactivate ? RUN_ROOM->R_INSTANCE : RUN_ROOM->R_INSTANCE_DEACT, object, deactivate);
        }
    }
    // Comes after the loops above, because rebuilding the lists while walking them would disturb
    // the walk.
    rebuildLists();
}

// Touching the edge counts as inside: for left 0 and width 100, a box starting at 100 is inside
// and one starting at 101 is outside. The whole box must be beyond an edge to be outside. Without
// a collision sprite the origin is tested instead.
bool outsideRegion(const CInstance& i, double left, double top, double width, double height)
{
    if (i.collisionSprite() != nullptr) {
        const common::TRect& b = i.I_BBOX;
        return b.right < left || b.left > left + width || b.bottom < top || b.top > top + height;
    }
    return i.I_X < left || i.I_X > left + width || i.I_Y < top || i.I_Y > top + height;
}

void setRegion(std::vector<TInstancePtr>& list, RValue* a, bool deactivate)
{
    const double left = argReal(a[0]), top = argReal(a[1]), width = argReal(a[2]), height = argReal(a[3]);
    const bool inside = argYes(a[4]);
    // The comparison covers both modes: with inside true it picks instances that are not outside,
    // with inside false those that are. Instances not picked keep their present flag.
    for (const auto& i : list)
        if (outsideRegion(*i, left, top, width, height) != inside) i->I_DEACTIVATED = deactivate;
}

RValue F_INSTANCEDEACTIVATEALL(GAME_ARGS)
{
    if (RUN_ROOM != nullptr)
        for (const auto& i : RUN_ROOM->R_INSTANCE) i->I_DEACTIVATED = true;
    // Self is flagged with the rest and then cleared, which spares a test in the loop. This must
    // happen before the rebuild, or self would be moved out of the active list.
    if (self != nullptr && argYes(a[0])) self->I_DEACTIVATED = false;
    rebuildLists();
    return none();
}
RValue F_INSTANCEDEACTIVATEOBJECT(GAME_ARGS)
{
    setObject(self, other, argInt(a[0]), true);
    return none();
}
RValue F_INSTANCEDEACTIVATEREGION(GAME_ARGS)
{
    if (RUN_ROOM != nullptr) setRegion(RUN_ROOM->R_INSTANCE, a, true);
    // As in instance_deactivate_all, the exception for self is applied between flagging and
    // rebuilding.
    if (self != nullptr && argYes(a[5])) self->I_DEACTIVATED = false;
    rebuildLists();
    return none();
}
RValue F_INSTANCEACTIVATEALL(GAME_ARGS)
{
    // Only the deactivated list is walked, since instances in the active list have nothing to
    // undo.
    if (RUN_ROOM != nullptr)
        for (const auto& i : RUN_ROOM->R_INSTANCE_DEACT) i->I_DEACTIVATED = false;
    rebuildLists();
    return none();
}
RValue F_INSTANCEACTIVATEOBJECT(GAME_ARGS)
{
    setObject(self, other, argInt(a[0]), false);
    return none();
}
RValue F_INSTANCEACTIVATEREGION(GAME_ARGS)
{
    if (RUN_ROOM != nullptr) setRegion(RUN_ROOM->R_INSTANCE_DEACT, a, false);
    rebuildLists();
    return none();
}

// --- rooms and the game ---

RValue F_ROOMGOTO(GAME_ARGS)
{
    COMMAND_GOTOROOM(argInt(a[0]), TRANSITION_KIND);
    return none();
}
RValue F_ROOMGOTOPREVIOUS(GAME_ARGS)
{
    COMMAND_PREVIOUSROOM(TRANSITION_KIND);
    return none();
}
RValue F_ROOMGOTONEXT(GAME_ARGS)
{
    COMMAND_NEXTROOM(TRANSITION_KIND);
    return none();
}
RValue F_ROOMRESTART(GAME_ARGS)
{
    COMMAND_CURRENTROOM(TRANSITION_KIND);
    return none();
}
RValue F_ROOMPREVIOUS(GAME_ARGS)
{
    const std::int32_t room = argInt(a[0]);
    // The first room has none before it and an unknown room has no place in the order; both answer
    // -1 without asking ROOM_PREVIOUS. room_next mirrors this for the last room.
    if (!ROOM_EXISTS(room) || room == ROOM_FIRST()) return RValue::real(-1);
    return RValue::real(ROOM_PREVIOUS(room));
}
RValue F_ROOMNEXT(GAME_ARGS)
{
    const std::int32_t room = argInt(a[0]);
    if (!ROOM_EXISTS(room) || room == ROOM_LAST()) return RValue::real(-1);
    return RValue::real(ROOM_NEXT(room));
}
RValue F_GAMEEND(GAME_ARGS)
{
    COMMAND_ENDGAME();
    return none();
}
RValue F_GAMERESTART(GAME_ARGS)
{
    COMMAND_RESTARTGAME();
    return none();
}
RValue F_GAMELOAD(GAME_ARGS)
{
    // Only records the request: the file name and the special room value are set, and the handler
    // returns with nothing loaded yet. Saving, by contrast, calls its command straight away.
    LOAD_GAMENAME = a[0].STR.str();
    NEW_ROOM = NEW_ROOM_LOAD;
    return none();
}
RValue F_GAMESAVE(GAME_ARGS)
{
    COMMAND_SAVEGAME(a[0].STR.str());
    return none();
}

RValue F_TRANSITIONDEFINE(GAME_ARGS)
{
    return RESULT_YESNO(GR_TRANSITION_DEFINE(argInt(a[0]), a[1].STR.str()));
}
RValue F_TRANSITIONEXISTS(GAME_ARGS) { return RESULT_YESNO(GR_TRANSITION_EXISTS(argInt(a[0]))); }

RValue F_SLEEP(GAME_ARGS)
{
    // Milliseconds become whole microseconds, so 1.5 gives 1500. Zero, negative and not-a-number
    // values fail the test and do not sleep. The cap of 9.0e18 stays below the 64-bit limit of
    // about 9.22e18, beyond which the cast would be undefined.
    const double us = roundEven(1000 * argReal(a[0]));
    if (us > 0) TIMING_SLEEP(static_cast<std::int64_t>(std::min(us, 9.0e18)));
    return none();
}

// The family's built-ins, in the name table's order.
constexpr RBuiltinHandler kFunctions[] = {
    {"move_random", F_MOVERANDOM},
    {"place_free", F_PLACEFREE},
    {"place_empty", F_PLACEEMPTY},
    {"place_meeting", F_PLACEMEETING},
    {"place_snapped", F_PLACESNAPPED},
    {"move_snap", F_MOVESNAP},
    {"move_towards_point", F_MOVETOWARDSPOINT},
    {"move_contact", F_MOVECONTACT},
    {"move_contact_solid", moveUntil<false, false>},
    {"move_contact_all", moveUntil<true, false>},
    {"move_outside_solid", moveUntil<false, true>},
    {"move_outside_all", moveUntil<true, true>},
    {"move_bounce", bounce<false>},
    {"move_bounce_solid", bounce<false>},
    {"move_bounce_all", bounce<true>},
    {"move_wrap", F_MOVEWRAP},
    {"motion_set", F_MOTIONSET},
    {"motion_add", F_MOTIONADD},
    {"distance_to_point", F_DISTANCETOPOINT},
    {"distance_to_object", F_DISTANCETOOBJECT},
    {"path_start", F_PATHSTART},
    {"path_end", F_PATHEND},
    {"collision_point", F_COLLISIONPOINT},
    {"collision_rectangle", F_COLLISIONRECTANGLE},
    {"collision_circle", F_COLLISIONCIRCLE},
    {"collision_ellipse", F_COLLISIONELLIPSE},
    {"collision_line", F_COLLISIONLINE},
    {"mp_linear_step", planStep<false, false>},
    {"mp_linear_step_object", planStep<false, true>},
    {"mp_potential_step", planStep<true, false>},
    {"mp_potential_step_object", planStep<true, true>},
    {"mp_potential_settings", F_MPPOTENTIALSETTINGS},
    {"mp_linear_path", F_MPLINEARPATHANY<false>},
    {"mp_linear_path_object", F_MPLINEARPATHANY<true>},
    {"mp_potential_path", F_MPPOTENTIALPATHANY<false>},
    {"mp_potential_path_object", F_MPPOTENTIALPATHANY<true>},
    {"mp_grid_create", F_MPGRIDCREATE},
    {"mp_grid_destroy", F_MPGRIDDESTROY},
    {"mp_grid_clear_all", F_MPGRIDCLEARALL},
    {"mp_grid_clear_cell", F_MPGRIDCLEARCELL},
    {"mp_grid_clear_rectangle", F_MPGRIDCLEARRECTANGLE},
    {"mp_grid_add_cell", F_MPGRIDADDCELL},
    {"mp_grid_add_rectangle", F_MPGRIDADDRECTANGLE},
    {"mp_grid_add_instances", F_MPGRIDADDINSTANCES},
    {"mp_grid_path", F_MPGRIDPATH},
    {"mp_grid_draw", F_MPGRIDDRAW},
    {"instance_find", F_INSTANCEFIND},
    {"instance_exists", F_INSTANCEEXISTS},
    {"instance_number", F_INSTANCENUMBER},
    {"instance_position", F_INSTANCEPOSITION},
    {"instance_nearest", F_INSTANCENEAREST},
    {"instance_furthest", F_INSTANCEFURTHEST},
    {"instance_place", F_INSTANCEPLACE},
    {"instance_create", F_INSTANCECREATE},
    {"instance_copy", F_INSTANCECOPY},
    {"instance_change", F_INSTANCECHANGE},
    {"instance_destroy", F_INSTANCEDESTROY},
    {"instance_sprite", F_INSTANCESPRITE},
    {"position_empty", F_POSITIONEMPTY},
    {"position_meeting", F_POSITIONMEETING},
    {"position_destroy", F_POSITIONDESTROY},
    {"position_change", F_POSITIONCHANGE},
    {"instance_deactivate_all", F_INSTANCEDEACTIVATEALL},
    {"instance_deactivate_object", F_INSTANCEDEACTIVATEOBJECT},
    {"instance_deactivate_region", F_INSTANCEDEACTIVATEREGION},
    {"instance_activate_all", F_INSTANCEACTIVATEALL},
    {"instance_activate_object", F_INSTANCEACTIVATEOBJECT},
    {"instance_activate_region", F_INSTANCEACTIVATEREGION},
    {"room_goto", F_ROOMGOTO},
    {"room_goto_previous", F_ROOMGOTOPREVIOUS},
    {"room_goto_next", F_ROOMGOTONEXT},
    {"room_previous", F_ROOMPREVIOUS},
    {"room_next", F_ROOMNEXT},
    {"room_restart", F_ROOMRESTART},
    {"game_end", F_GAMEEND},
    {"game_restart", F_GAMERESTART},
    {"game_load", F_GAMELOAD},
    {"game_save", F_GAMESAVE},
    {"transition_define", F_TRANSITIONDEFINE},
    {"transition_exists", F_TRANSITIONEXISTS},
    {"sleep", F_SLEEP},
};
// Makes an entry placed out of order a compile error, so a new built-in must be inserted at its
// place in the name table's order and not simply appended.
static_assert(BUILTINS_IN_NAME_ORDER(kFunctions));

}  // namespace

// The span refers to a constant array that lives as long as the program, so callers may keep it.
std::span<const RBuiltinHandler> GAME_FUNCTIONS() { return kFunctions; }

}  // namespace quon
