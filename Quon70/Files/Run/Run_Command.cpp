// Run_Command.cpp: game commands on the running room and screenshots.
#include "Run/Run_Command.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "Code/Face/Code_Error.h"
#include "Event/Event_Main.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Instance/Instance_Class.h"
#include "Room/Room_Class.h"
#include "Global/Run_Global.h"
#include "Run/Run_Main.h"
#include "Run/Run_SaveGame.h"
#include "Run/Run_World.h"
#include "SDL/SDL_Logger.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_File.h"
#include "Support/Support_Stream.h"
#include "Object/Object_Main.h"
#include "Sprite/Sprite_Main.h"

namespace quon {

namespace {

// Carries out the game's queries and changes on the room in RUN_ROOM. Queries hand a test to
// findIn, which turns a selector into a walk over instances and stops at the first match.
// Placement tests move the instance through CTrialPosition, look for an overlap and put it back;
// the contact, outside and bounce moves repeat such tests through freeAt. Destroying and changing
// run events and mark the old instance instead of freeing it, so pointers held by a walk stay
// usable. The picture commands take a bitmap of the window and write it to disk.
constexpr std::int32_t kFirstInstanceId = 100000;
constexpr std::int32_t kEventCreate = 0;
constexpr std::int32_t kEventDestroy = 1;

bool objectExists(std::int32_t object) { return OBJECT_EXISTS(object); }

// Calls visit on each unmarked instance the selector examines, in its order, until visit
// returns true; gives that instance or none.
template <class Visit> CInstance* findIn(std::int32_t selector, Visit visit)
{
    const CRoom* room = RUN_ROOM;
    if (room == nullptr) return nullptr;
    if (selector == SELECT_ALL) {
        // The count is read again each round, so the walk follows a room whose list changes under
        // it.
        for (std::int32_t i = 0; i < room->R_NUMB(); ++i) {
            CInstance* inst = room->GETINSTANCE(i);
            if (!inst->MARKED() && visit(*inst)) return inst;
        }
    } else if (selector >= kFirstInstanceId) {
        // An id names at most one instance, so visit runs once or not at all.
        CInstance* inst = room->findById(selector);
        return inst != nullptr && visit(*inst) ? inst : nullptr;
    } else {
        // Every other value below 100000 lands here, negative ones included. The count is taken
        // before the walk, hence the null test on each index.
        const std::int32_t n = room->OBJ_NUMBER_RECURSIVE(selector);
        for (std::int32_t i = 0; i < n; ++i) {
            CInstance* inst = room->OBJ_INSTANCE_RECURSIVE(selector, i);
            if (inst != nullptr && !inst->MARKED() && visit(*inst)) return inst;
        }
    }
    return nullptr;
}

// Moves inst to (x, y) for the length of one placement test.
class CTrialPosition {
public:
    // The old position is stored by the initialisers before the body moves the instance; the
    // destructor then restores it on every way out of the scope.
    CTrialPosition(CInstance& i, double x, double y) : inst(i), oldX(i.I_X), oldY(i.I_Y) { inst.SETPOSITION(x, y); }
    ~CTrialPosition() { inst.SETPOSITION(oldX, oldY); }
    // A copy would restore the position a second time, perhaps after the instance had moved on.
    CTrialPosition(const CTrialPosition&) = delete;
    CTrialPosition& operator=(const CTrialPosition&) = delete;

private:
    CInstance& inst;
    double oldX, oldY;
};

// True when inst, placed at (x, y), overlaps another unmarked instance of the room. With solidOnly
// it is the other's solid flag that counts, not that of inst. The collision test comes last
// because the two checks before it are cheaper and settle many cases.
bool meetsAnyAt(CInstance& inst, double x, double y, bool solidOnly)
{
    CTrialPosition trial(inst, x, y);
    return findIn(SELECT_ALL, [&](CInstance& other) {
               return &other != &inst && (!solidOnly || other.I_SOLID) && other.COLLISION_INSTANCE(inst, true);
           }) != nullptr;
}

// With useall every other instance blocks the place; without it only solid ones do.
bool freeAt(CInstance& inst, double x, double y, bool useall)
{
    return useall ? COMMAND_ISEMPTY(inst, x, y) : COMMAND_ISFREE(inst, x, y);
}

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// The unit steps of the contact moves: the rounded distance, 1000 when none is given.
std::int32_t contactSteps(double maxdist)
{
    // Written as a negated comparison so that NaN gets the default too, along with zero and
    // negative distances.
    if (!(maxdist > 0)) return 1000;
    const double r = roundEven(maxdist);
    // Converting a double beyond the int32 range is undefined, so large distances are capped
    // first. A distance that rounds to 0 gives no steps at all.
    return r >= 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(r);
}

// Adapter that lets motion planning work on the running room: it passes each question to the
// instance or to the commands below. It holds no state, so one shared object serves all callers.
class CRoomMotionWorld final : public IMotionWorld {
public:
    void boundingBox(const CInstance& inst, std::int32_t& left, std::int32_t& top, std::int32_t& right,
                     std::int32_t& bottom) const override
    {
        left = inst.I_BBOX.left, top = inst.I_BBOX.top, right = inst.I_BBOX.right, bottom = inst.I_BBOX.bottom;
    }
    bool hitsRectangle(const CInstance& inst, double x1, double y1, double x2, double y2) const override
    {
        return inst.COLLISION_RECTANGLE(x1, y1, x2, y2, true);
    }
    void setPosition(CInstance& inst, double x, double y) override { inst.SETPOSITION(x, y); }
    void setDirection(CInstance& inst, double direction) override { inst.SET_DIRECTION(direction); }
    bool isMeeting(CInstance& inst, std::int32_t selector, double x, double y) override
    {
        return COMMAND_ISMEETING(inst, selector, x, y);
    }
    bool isEmpty(CInstance& inst, double x, double y) override { return COMMAND_ISEMPTY(inst, x, y); }
    bool isFree(CInstance& inst, double x, double y) override { return COMMAND_ISFREE(inst, x, y); }
};

}  // namespace

// Gives the first unmarked instance the selector yields that covers the point. inst is only
// compared by address to leave the caller out when notme is set, and is never dereferenced. The
// rectangle, ellipse and line versions work the same way with their own shape test.
CInstance* COMMAND_COLLISIONPOINT(const CInstance* inst, double x, double y, std::int32_t selector, bool prec,
                                  bool notme)
{
    return findIn(selector, [&](CInstance& i) { return !(notme && &i == inst) && i.COLLISION_POINT(x, y, prec); });
}

CInstance* COMMAND_COLLISIONRECTANGLE(const CInstance* inst, double x1, double y1, double x2, double y2,
                                      std::int32_t selector, bool prec, bool notme)
{
    return findIn(selector, [&](CInstance& i) {
        return !(notme && &i == inst) && i.COLLISION_RECTANGLE(x1, y1, x2, y2, prec);
    });
}

CInstance* COMMAND_COLLISIONELLIPSE(const CInstance* inst, double x1, double y1, double x2, double y2,
                                    std::int32_t selector, bool prec, bool notme)
{
    return findIn(selector, [&](CInstance& i) {
        return !(notme && &i == inst) && i.COLLISION_ELLIPSE(x1, y1, x2, y2, prec);
    });
}

CInstance* COMMAND_COLLISIONLINE(const CInstance* inst, double x1, double y1, double x2, double y2,
                                 std::int32_t selector, bool prec, bool notme)
{
    return findIn(selector, [&](CInstance& i) {
        return !(notme && &i == inst) && i.COLLISION_LINE(x1, y1, x2, y2, prec);
    });
}

std::int32_t COMMAND_INSTANCENUMBER(std::int32_t selector)
{
    std::int32_t count = 0;
    // The visitor refuses every instance, which makes findIn walk the whole selection. An id
    // selector therefore counts 0 or 1.
    findIn(selector, [&](CInstance&) {
        ++count;
        return false;
    });
    return count;
}

CInstance* COMMAND_INSTANCEPOSITION(double x, double y, std::int32_t selector)
{
    return findIn(selector, [&](CInstance& i) { return i.COLLISION_POINT(x, y, true); });
}

// Squared distances of positions; ties keep the earlier instance.
CInstance* COMMAND_INSTANCENEAREST(double x, double y, std::int32_t selector)
{
    // Ids are turned away: nearest and furthest choose among the instances of an object or of the
    // whole room.
    if (selector >= kFirstInstanceId) return nullptr;
    // Distances stay squared, so this limit means 100000 units; an instance that far away or
    // farther is not found. An offset of (3, 4) compares as 25.
    double best = 1e10;
    CInstance* result = nullptr;
    findIn(selector, [&](CInstance& i) {
        const double d = (i.I_X - x) * (i.I_X - x) + (i.I_Y - y) * (i.I_Y - y);
        if (d < best) best = d, result = &i;
        return false;
    });
    return result;
}

CInstance* COMMAND_INSTANCEFURTHEST(double x, double y, std::int32_t selector)
{
    if (selector >= kFirstInstanceId) return nullptr;
    // Below any squared distance, so an instance exactly at (x, y), with distance 0, can still be
    // the result.
    double best = -1;
    CInstance* result = nullptr;
    findIn(selector, [&](CInstance& i) {
        const double d = (i.I_X - x) * (i.I_X - x) + (i.I_Y - y) * (i.I_Y - y);
        if (d > best) best = d, result = &i;
        return false;
    });
    return result;
}

// Gives the first selected instance that inst would overlap at (x, y). The trial position lasts
// until the search has finished, so inst is back in its old place when the caller gets the result.
CInstance* COMMAND_INSTANCEPLACE(CInstance& inst, double x, double y, std::int32_t selector)
{
    CTrialPosition trial(inst, x, y);
    return findIn(selector, [&](CInstance& other) { return &other != &inst && other.COLLISION_INSTANCE(inst, true); });
}

bool COMMAND_ISEMPTY(CInstance& inst, double x, double y) { return !meetsAnyAt(inst, x, y, false); }

bool COMMAND_ISFREE(CInstance& inst, double x, double y) { return !meetsAnyAt(inst, x, y, true); }

bool COMMAND_ISMEETING(CInstance& inst, std::int32_t selector, double x, double y)
{
    return COMMAND_INSTANCEPLACE(inst, x, y, selector) != nullptr;
}

bool COMMAND_OBJECTAT(double x, double y, std::int32_t selector)
{
    return COMMAND_INSTANCEPOSITION(x, y, selector) != nullptr;
}

void COMMAND_SNAP(CInstance& inst, double hsnap, double vsnap)
{
    double x = inst.I_X, y = inst.I_Y;
    // A step of zero or less leaves the axis alone, which also avoids dividing by zero. With x =
    // 37 and hsnap = 16, 37 / 16 = 2.31 rounds to 2 and x becomes 32.
    if (hsnap > 0) x = roundEven(x / hsnap) * hsnap;
    if (vsnap > 0) y = roundEven(y / vsnap) * vsnap;
    inst.SETPOSITION(x, y);
}

void COMMAND_WRAP(CInstance& inst, bool hor, bool vert)
{
    const CRoom* room = RUN_ROOM;
    if (room == nullptr) return;
    const CSprite* sprite = SPRITE_DATA(inst.I_SPRITEINDEX);
    // The scaled sprite size is added to the jump so the instance reappears beyond the opposite
    // edge; without a sprite the jump is just the room size.
    const double w = sprite != nullptr ? sprite->I_W * inst.IMAGESCALEX() : 0;
    const double h = sprite != nullptr ? sprite->I_H * inst.IMAGESCALEY() : 0;
    if (hor) {
        // Only an instance moving outward wraps. In a room 640 wide with a sprite 32 wide, x = -5
        // moving left becomes 640 - 5 + 32 = 667. The next test needs the opposite speed, so it
        // cannot undo this jump.
        if (inst.I_HSPEED < 0 && inst.I_X < 0) inst.SETPOSITION(room->R_WIDTH + inst.I_X + w, inst.I_Y);
        if (inst.I_HSPEED > 0 && inst.I_X >= room->R_WIDTH) inst.SETPOSITION(inst.I_X - room->R_WIDTH - w, inst.I_Y);
    }
    if (vert) {
        if (inst.I_VSPEED < 0 && inst.I_Y < 0) inst.SETPOSITION(inst.I_X, room->R_HEIGHT + inst.I_Y + h);
        if (inst.I_VSPEED > 0 && inst.I_Y >= room->R_HEIGHT)
            inst.SETPOSITION(inst.I_X, inst.I_Y - room->R_HEIGHT - h);
    }
}

void COMMAND_MOVETOWARDS(CInstance& inst, double x, double y, double speed)
{
    // The offset to the target goes in as speed components to fix the direction, and the wanted
    // speed is set last. From (0, 0) to (3, 4) the components are 3 and 4, a length of 5, until
    // SET_SPEED replaces it; in another order the offset would overwrite the speed.
    inst.SET_HSPEED(x - inst.I_X);
    inst.SET_VSPEED(y - inst.I_Y);
    inst.SET_SPEED(speed);
}

void COMMAND_MOVECONTACT(CInstance& inst, double dir, double maxdist, bool useall)
{
    const std::int32_t steps = contactSteps(maxdist);
    // The sine is negated because y decreases upward: direction 90 gives dx near 0 and dy = -1.
    const double dx = std::cos(radians(dir)), dy = -std::sin(radians(dir));
    // An instance that already touches something does not move at all.
    if (!freeAt(inst, inst.I_X, inst.I_Y, useall)) return;
    for (std::int32_t k = 0; k < steps; ++k) {
        // Each place is tested before the step is taken, so the instance stops at the last free
        // one, or after the given number of steps.
        if (!freeAt(inst, inst.I_X + dx, inst.I_Y + dy, useall)) return;
        inst.SETPOSITION(inst.I_X + dx, inst.I_Y + dy);
    }
}

void COMMAND_MOVEOUTSIDE(CInstance& inst, double dir, double maxdist, bool useall)
{
    const std::int32_t steps = contactSteps(maxdist);
    const double dx = std::cos(radians(dir)), dy = -std::sin(radians(dir));
    if (freeAt(inst, inst.I_X, inst.I_Y, useall)) return;
    for (std::int32_t k = 0; k < steps; ++k) {
        // Here the step comes before the test, as the starting place is known to be blocked. When
        // no place within the steps is free, the instance stays where the last step put it.
        inst.SETPOSITION(inst.I_X + dx, inst.I_Y + dy);
        if (freeAt(inst, inst.I_X, inst.I_Y, useall)) return;
    }
}

void COMMAND_BOUNCE(CInstance& inst, bool advanced, bool useall)
{
    bool didbounce = false;
    // An instance already in contact goes back to its previous position first, so that the tests
    // below start from there. This alone counts as a bounce in the advanced mode.
    if (!freeAt(inst, inst.I_X, inst.I_Y, useall)) {
        inst.SETPOSITION(inst.I_XPREVIOUS, inst.I_YPREVIOUS);
        didbounce = true;
    }
    const double xx = inst.I_X, yy = inst.I_Y;
    if (advanced) {
        // 35 turns of 10 degrees go round the circle from the heading d without coming back to d
        // itself.
        constexpr int kTurns = 2 * 18 - 1;
        constexpr double kTurn = 10;
        const double d = roundEven(inst.I_DIRECTION / kTurn) * kTurn;
        auto freeToward = [&](double dir) {
            return freeAt(inst, xx + std::cos(radians(dir)) * inst.I_SPEED, yy - std::sin(radians(dir)) * inst.I_SPEED,
                          useall);
        };
        // The two searches turn away from the heading on either side until a move at the current
        // speed is free; the angles they stop at outline the blocked surface.
        double left = d, right = d;
        for (int k = 0; k < kTurns; ++k) {
            left -= kTurn;
            if (freeToward(left)) break;
            didbounce = true;
        }
        for (int k = 0; k < kTurns; ++k) {
            right += kTurn;
            if (freeToward(right)) break;
            didbounce = true;
        }
        // Mirrors the heading about the middle of the blocked arc. Heading 300 onto a flat floor,
        // with 180 and 360 the first free angles, gives 180 + 360 + 180 - 300 = 420, that is 60.
        // If every turn is blocked, the two sides cancel out and the result is d + 180, straight
        // back.
        if (didbounce) inst.SET_DIRECTION(left + right + 180 - d);
        return;
    }
    // Tests the horizontal part, the vertical part and the full move separately, all before any
    // speed changes.
    const bool bh = !freeAt(inst, inst.I_X + inst.I_HSPEED, inst.I_Y, useall);
    const bool bv = !freeAt(inst, inst.I_X, inst.I_Y + inst.I_VSPEED, useall);
    const bool ba = !freeAt(inst, inst.I_X + inst.I_HSPEED, inst.I_Y + inst.I_VSPEED, useall);
    // Both speeds turn round when both axes are blocked, and also when only the diagonal move is,
    // as on meeting a corner head-on. Otherwise just the blocked axis turns.
    if ((bh && bv) || (!bh && !bv && ba)) {
        inst.SET_HSPEED(-inst.I_HSPEED);
        inst.SET_VSPEED(-inst.I_VSPEED);
    } else if (bh) {
        inst.SET_HSPEED(-inst.I_HSPEED);
    } else if (bv) {
        inst.SET_VSPEED(-inst.I_VSPEED);
    }
}

CInstance* COMMAND_CREATE(std::int32_t object, double x, double y)
{
    // Checked before the room, so a missing object is reported even when no room is running; a
    // missing room gives null silently.
    if (!objectExists(object)) {
        ERROR_SHOW_ACTION("Creating instance for non-existing object: " + std::to_string(object), false);
        return nullptr;
    }
    if (RUN_ROOM == nullptr) return nullptr;
    CInstance* created = RUN_ROOM->ADDINSTANCE(x, y, object);
    // The Create event runs before the caller gets the pointer, so the instance may already have
    // been changed by its own event.
    PERFORM_EVENT(created, created, kEventCreate, 0);
    return created;
}

// The Destroy event runs while the instance is still unmarked, so searches made in the event can
// still find it. Marking afterwards takes it out of the walks here without freeing it.
void COMMAND_DESTROY(CInstance& inst)
{
    PERFORM_EVENT(&inst, &inst, kEventDestroy, 0);
    inst.SET_MARKED(true);
}

namespace {

// The change itself, once the object is known to exist.
void changeInto(CInstance& inst, std::int32_t object, bool performevents)
{
    // The Destroy event comes first, so whatever it changes on the old instance is carried over by
    // the copy below.
    if (performevents) PERFORM_EVENT(&inst, &inst, kEventDestroy, 0);
    CInstance* changed = RUN_ROOM->ADDINSTANCE(inst.I_X, inst.I_Y, object);
    // Kept now because ASSIGN overwrites it; the room needs the number it gave the new instance to
    // put the lookup under the taken-over id.
    const std::int32_t provisional = changed->I_ID;
    // The changed instance keeps the id, variables and every other field of the old one.
    changed->ASSIGN(inst);
    RUN_ROOM->IDCHANGED(changed, provisional);
    // Has to follow ASSIGN, which brings the old object index along with the other fields.
    changed->SET_OBJECTINDEX(object);
    // Marked only after the copy, so that the mark is not copied too.
    inst.SET_MARKED(true);
    if (performevents) PERFORM_EVENT(changed, changed, kEventCreate, 0);
}

// Returns true when the object is missing, so callers stop on true.
bool reportMissingChange(std::int32_t object)
{
    if (objectExists(object)) return false;
    ERROR_SHOW_ACTION("Asking to change into non-existing object: " + std::to_string(object), false);
    return true;
}

// Visits the instances at a point; the count is taken once, so instances that events
// create are not examined, and indices that no longer hold one are skipped.
template <class Act> void atPoint(double x, double y, Act act)
{
    if (RUN_ROOM == nullptr) return;
    const std::int32_t count = RUN_ROOM->R_NUMB();
    // RUN_ROOM is read anew in each round because act can run events, and these may change which
    // room is running or leave none.
    for (std::int32_t i = 0; i < count && RUN_ROOM != nullptr; ++i) {
        CInstance* inst = RUN_ROOM->GETINSTANCE(i);
        if (inst != nullptr && !inst->MARKED() && inst->COLLISION_POINT(x, y, true)) act(*inst);
    }
}

}  // namespace

void COMMAND_CHANGE(CInstance& inst, std::int32_t object, bool performevents)
{
    if (reportMissingChange(object) || RUN_ROOM == nullptr) return;
    changeInto(inst, object, performevents);
}

void COMMAND_DESTROYAT(double x, double y)
{
    // A Destroy event may mark instances later in the walk; atPoint then passes over them, so they
    // do not get a second Destroy event.
    atPoint(x, y, [](CInstance& inst) { COMMAND_DESTROY(inst); });
}

void COMMAND_CHANGEAT(double x, double y, std::int32_t object, bool performevents)
{
    // One check ahead of the walk gives a single report, however many instances lie at the point.
    if (reportMissingChange(object)) return;
    atPoint(x, y, [&](CInstance& inst) { changeInto(inst, object, performevents); });
}

void COMMAND_SETSPRITE(CInstance& inst, std::int32_t sprite)
{
    // A missing sprite is reported and the instance keeps the one it has.
    if (SPRITE_DATA(sprite) == nullptr) {
        ERROR_SHOW_ACTION("Setting instance to non-existing sprite: " + std::to_string(sprite), false);
        return;
    }
    inst.SET_SPRITEINDEX(sprite);
}

IMotionWorld& COMMAND_MOTION_WORLD()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static CRoomMotionWorld world;
    return world;
}

void GRAPHICS_SAVE_PICTURE(const std::string& filename, std::string_view emptyMessage,
                           const std::function<std::unique_ptr<common::CBitmap>()>& take)
{
    if (filename.empty()) {
        ERROR_SHOW_ACTION(emptyMessage, false);
        return;
    }
    // A name with a folder in it could reach outside the game's own folder.
    if (SECURE_MODE_REFUSES(filename)) {
        ERROR_SHOW_ACTION("In secure mode you cannot write file " + filename, false);
        return;
    }
    const std::unique_ptr<common::CBitmap> picture = take();
    // When take gives no picture, nothing is written and no file is touched.
    if (picture) common::CStream(picture->saveBMP()).saveToFile(filename);
}

void COMMAND_SCREENSHOT(const std::string& filename)
{
    GRAPHICS_SAVE_PICTURE(filename, "Trying to save screen to empty image file name.", GR_D3D_SCREENSHOT_FULL);
}

std::string SCREENSHOT_FILENAME()
{
    std::string folder;
    std::error_code ec;
    // An unset or empty variable, or one that names no folder, leaves the prefix empty. The error
    // code overload keeps a bad path from throwing.
    if (const char* named = std::getenv(common::FILE_SCREENSHOTFOLDER);
        named && *named && std::filesystem::is_directory(named, ec))
        folder = std::string(named) + "/";
    for (std::int64_t n = 100;; ++n) {
        std::string name = folder + "screenshot" + std::to_string(n) + ".bmp";
        // With screenshot100.bmp and screenshot101.bmp present this gives screenshot102.bmp. A
        // failed check also reads as not existing, so an unreadable folder ends the search instead
        // of looping on.
        if (!std::filesystem::exists(name, ec)) return name;
    }
}

void COMMAND_SCREENSHOTKEY()
{
    const std::string name = SCREENSHOT_FILENAME();
    // The name is the runner's own, in the game's folder or the one the editor named for
    // screenshots: secure mode has no name of the game's to refuse.
    const std::unique_ptr<common::CBitmap> picture = GR_D3D_SCREENSHOT_FULL();
    // Without a picture or a successful save there is no log line, so the log names only files
    // that were written.
    if (!picture || !common::CStream(picture->saveBMP()).saveToFile(name)) return;
    std::error_code ec;
    const std::filesystem::path where = std::filesystem::absolute(name, ec);
    // Falls back to the plain name when the absolute path cannot be worked out.
    common::LOGSTATUS("Screenshot saved as " + (ec ? name : where.string()), "Screenshot");
}

}  // namespace quon
