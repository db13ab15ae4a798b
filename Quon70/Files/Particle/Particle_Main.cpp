// Particle_Main.cpp: the particle engine: type and system tables, particle creation, the
// seven phases of a system's step, drawing and the built-in shape images.
#include "Particle/Particle_Main.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_SDL.h"
#include "SDL/SDL_Logger.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_File.h"
#include "Support/Support_Random.h"
#include "Support/Support_Round.h"

namespace quon {

// Keeps particle types and particle systems in two tables indexed by id, and ages, moves, changes
// and draws the particles. PARTICLESYSTEM_UPDATE runs one step in a fixed order: life, motion,
// deflectors, changers, destroyers, shape, then emitters, so emitted particles first move in the
// next step. Particles name their type by index, and much of a type is read again at each step or
// draw, so changing it affects living particles too. In a system only the first PCOUNT records of
// PARTICLES count. The setters ignore an id that names no live slot.
std::vector<RParticleType> PARTTYPES;
std::vector<RParticleSystem> PARTSYSTEMS;
// Indexed by a type's SHAPE; an entry stays null when its image could not be loaded.
std::array<std::unique_ptr<CSprite>, PART_SPRITE_NUMB> PART_SPRITES;
// Says that loading was tried, not that it worked.
bool SPR_CREATED = false;

namespace {

// Multiplying turns degrees into radians, dividing turns radians into degrees.
constexpr double kDegrees = 3.14159265358979323846 / 180.0;
// The GL context the shape images' textures belong to.
std::uint32_t shapesContext = 0;
// Particle arrays grow by this many records at a time.
constexpr std::int32_t kGrowth = 100;

// One in n for a count -n; n itself may be the most negative integer.
bool oneIn(std::int32_t negative)
{
    // Widened before negating, as -2147483648 has no positive counterpart in 32 signed bits, while
    // 2147483648 still fits the unsigned argument. Callers pass negative counts only, so n is
    // never 0.
    const std::int64_t n = -static_cast<std::int64_t>(negative);
    return RANDOM_BELOW(static_cast<std::uint32_t>(n)) == 0;
}

// A particle whose type was destroyed, or whose table was emptied, behaves as a cleared type.
const RParticleType& typeOf(std::int32_t ind)
{
    // Static, so the returned reference outlives the call.
    static const RParticleType cleared{};
    return ind >= 0 && ind < PTCOUNT() ? PARTTYPES[static_cast<std::size_t>(ind)] : cleared;
}

// Null for an id that is out of range or destroyed. The pointer holds only until the next type is
// created, since the table may then move.
RParticleType* liveType(std::int32_t ind)
{
    return PARTICLETYPE_EXISTS(ind) ? &PARTTYPES[static_cast<std::size_t>(ind)] : nullptr;
}

// As with liveType, creating another system may move the table and end the pointer's use.
RParticleSystem* liveSystem(std::int32_t ps)
{
    return PARTICLESYSTEM_EXISTS(ps) ? &PARTSYSTEMS[static_cast<std::size_t>(ps)] : nullptr;
}

// The triangle wave in -1..1 that wiggles values with period p.
double wiggle(std::int64_t n, std::int32_t p)
{
    // With a period of 24, n = 0 gives -1, 6 gives 0, 12 gives 1 and 18 gives 0 again. The
    // remainder of a negative n is negative in C++, so it is lifted into 0..p-1 first.
    std::int64_t m = n % p;
    if (m < 0) m += p;
    double q = static_cast<double>(m) / (p / 4.0);
    if (q > 2) q = 4 - q;
    return q - 1;
}

// Inside a region's rectangle, bounds included, with the position relative to its centre
// scaled to -1..1.
bool inRegion(double x, double y, double xmin, double xmax, double ymin, double ymax, double& dx, double& dy)
{
    // Callers must rule out an empty region beforehand, as the width and height are divisors. For
    // a region from 100 to 200, x = 175 gives dx = 0.5 and x = 100 gives -1.
    if (x < xmin || x > xmax || y < ymin || y > ymax) return false;
    dx = 2 * (x - (xmin + xmax) / 2) / (xmax - xmin);
    dy = 2 * (y - (ymin + ymax) / 2) / (ymax - ymin);
    return true;
}

// Lengthens the particle array to LENGTH records; its storage grows by doubling but never
// past what a full system needs.
void lengthen(RParticleSystem& s, std::size_t length)
{
    constexpr std::size_t most = PARTICLE_MAX_PER_SYSTEM;
    length = std::min(length, most);
    // Going from a capacity of 200 to a length of 300 reserves 400 records, or the system's
    // maximum if that is less. Callers ask only when the array is too short, so the resize adds
    // blank records and drops none.
    if (s.PARTICLES.capacity() < length) s.PARTICLES.reserve(std::min(std::max(2 * s.PARTICLES.capacity(), length), most));
    s.PARTICLES.resize(length);
}

// Appends one particle; false once the system is full.
bool append(RParticleSystem& s, const RParticle& p)
{
    if (s.PCOUNT >= PARTICLE_MAX_PER_SYSTEM) return false;
    // P must not be a record of this same array, because lengthening may move the array while P is
    // still needed.
    if (static_cast<std::int32_t>(s.PARTICLES.size()) <= s.PCOUNT)
        lengthen(s, static_cast<std::size_t>(s.PCOUNT) + kGrowth);
    s.PARTICLES[static_cast<std::size_t>(s.PCOUNT)] = p;
    ++s.PCOUNT;
    return true;
}

// How many of NUMBER creations still fit into the system.
std::int32_t fitting(const RParticleSystem& s, std::int32_t number)
{
    // Gives 0 for a full system and passes a negative NUMBER through, which the creating loops
    // treat as nothing to do.
    return std::min(number, PARTICLE_MAX_PER_SYSTEM - s.PCOUNT);
}

// Moves the living particles to the front in their order.
void compact(RParticleSystem& s)
{
    // Order matters because new particles are appended: index order is age order, which the draw
    // order relies on. The array keeps its length, so records past PCOUNT are leftovers to be
    // overwritten.
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < s.PCOUNT; ++i) {
        const RParticle& p = s.PARTICLES[static_cast<std::size_t>(i)];
        if (!p.ALIVE) continue;
        if (kept != i) s.PARTICLES[static_cast<std::size_t>(kept)] = p;
        ++kept;
    }
    s.PCOUNT = kept;
}

// Types, systems and parts alike take the lowest free slot, and a cleared slot is a
// fresh one that stays taken.
template <typename Slot>
void renew(Slot& slot)
{
    // Resets everything the slot holds; for a system that includes its particles and parts.
    slot = Slot{};
    slot.CREATED = true;
}

// With slots 0, 1 and 2 taken and 1 destroyed, the next create returns 1. Ids are thus reused, and
// a particle that still names a destroyed type takes on the new type in that slot. Adding a slot
// may move the table.
template <typename Slot>
std::int32_t takeSlot(std::vector<Slot>& slots)
{
    std::size_t i = 0;
    while (i < slots.size() && slots[i].CREATED) ++i;
    if (i == slots.size()) slots.emplace_back();
    renew(slots[i]);
    return static_cast<std::int32_t>(i);
}

// The member pointer picks one of a system's part lists, so the same checks serve all five kinds.
// Null when the system, the index or the slot is not live.
template <typename Part>
Part* livePart(std::int32_t ps, std::vector<Part> RParticleSystem::*list, std::int32_t ind)
{
    RParticleSystem* s = liveSystem(ps);
    if (!s) return nullptr;
    std::vector<Part>& parts = s->*list;
    if (ind < 0 || ind >= static_cast<std::int32_t>(parts.size())) return nullptr;
    Part& part = parts[static_cast<std::size_t>(ind)];
    return part.CREATED ? &part : nullptr;
}

// Gives -1 when the system does not exist.
template <typename Part>
std::int32_t createPart(std::int32_t ps, std::vector<Part> RParticleSystem::*list)
{
    RParticleSystem* s = liveSystem(ps);
    return s ? takeSlot(s->*list) : -1;
}

// The slot stays in the list, so the ids of other parts keep their meaning; walks over a list must
// therefore test CREATED.
template <typename Part>
void destroyPart(std::int32_t ps, std::vector<Part> RParticleSystem::*list, std::int32_t ind)
{
    // The values stay until a create takes the slot again.
    if (Part* part = livePart(ps, list, ind)) part->CREATED = false;
}

// Empties the list itself, so ids start again from 0, unlike after destroying the parts one by
// one.
template <typename Part>
void destroyAllParts(std::int32_t ps, std::vector<Part> RParticleSystem::*list)
{
    if (RParticleSystem* s = liveSystem(ps)) (s->*list).clear();
}

// The part keeps its id and stays live, with default values.
template <typename Part>
void clearPart(std::int32_t ps, std::vector<Part> RParticleSystem::*list, std::int32_t ind)
{
    if (Part* part = livePart(ps, list, ind)) renew(*part);
}

// A random colour channel from a range of the colour parameters.
std::int32_t channel(const RParticleType& t, std::size_t first)
{
    // The range sits in two neighbouring parameters, so FIRST is 0, 2 or 4 for the three channels.
    return ARG_INT(MYRANDOM(t.COLPAR[first], t.COLPAR[first + 1], 0));
}

// Ages the particles, removes those that reach their lifetime, and creates the step or death
// particles. A dying particle creates only death particles.
void handleLife(std::int32_t ps, RParticleSystem& s)
{
    // Death and step particles are appended while the list is walked, so the array may move:
    // walk by index up to the count at the start and never keep a reference across an append.
    const std::int32_t n = s.PCOUNT;
    for (std::int32_t i = 0; i < n; ++i) {
        RParticle& p = s.PARTICLES[static_cast<std::size_t>(i)];
        const RParticleType& t = typeOf(p.PARTTYPE);
        ++p.AGE;
        // The position is copied because P must not be used once the create call below may have
        // moved the array.
        const double x = p.X, y = p.Y;
        std::int32_t k;
        std::int32_t type;
        // The age is raised before this test, so a lifetime of 1 ends in the particle's first
        // step.
        if (p.AGE >= p.LIFETIME) {
            p.ALIVE = false;
            k = t.DEATHNUMBER;
            type = t.DEATHTYPE;
        } else {
            k = t.STEPNUMBER;
            type = t.STEPTYPE;
        }
        // A negative count is a chance: -4 creates one particle in one out of four cases on
        // average.
        if (k < 0) k = oneIn(k) ? 1 : 0;
        if (k > 0) PARTICLESYSTEM_PARTICLES_CREATE(ps, x, y, type, k);
    }
    // Only now are the dead removed, so indices hold during the walk. Until then they still take
    // up room, and a full system creates no death particles.
    compact(s);
}

// Adds the type's increments to speed, direction and angle, then gravity and attractors, and moves
// the particle by the result. Particles appended by handleLife in this step already move here.
void handleMotion(RParticleSystem& s)
{
    const bool attractors = !s.ATTRACTORS.empty();
    // Particles of one type follow each other; their gravity vector is worked out once.
    const RParticleType* gravityOf = nullptr;
    double gh = 0, gv = 0;
    for (std::int32_t i = 0; i < s.PCOUNT; ++i) {
        RParticle& p = s.PARTICLES[static_cast<std::size_t>(i)];
        const RParticleType& t = typeOf(p.PARTTYPE);
        // The cached vector is replaced only when another type with gravity comes up; types
        // without gravity leave it alone and do not read it.
        if (&t != gravityOf && t.GRAV != 0) {
            DIRECTION_TO_VECTOR(t.GRAVDIR, t.GRAV, gh, gv);
            gravityOf = &t;
        }
        // The position before the move is kept because handleDeflectors mirrors the move about it.
        p.XOLD = p.X;
        p.YOLD = p.Y;
        p.SPEED += t.SPINCR;
        if (p.SPEED < 0) p.SPEED = 0;
        p.DIR += t.DIRINCR;
        p.ANG += t.ANGINCR;
        double ax = 0, ay = 0;
        double h, v;
        bool moved = false;
        // Without gravity or attractors the direction and speed need no trip through a vector, and
        // the branch below does the only conversion.
        if (t.GRAV != 0 || attractors) {
            DIRECTION_TO_VECTOR(p.DIR, p.SPEED, h, v);
            if (t.GRAV != 0) {
                h += gh;
                v += gv;
            }
            for (const RAttractor& a : s.ATTRACTORS) {
                if (!a.CREATED) continue;
                const double dx = a.X - p.X, dy = a.Y - p.Y;
                const double dist = std::sqrt(dx * dx + dy * dy);
                // Leaves out attractors that are out of reach or have no effect, and keeps both
                // divisions below from dividing by zero.
                if (dist > a.DIST || dist == 0 || a.FORCE == 0 || a.DIST == 0) continue;
                double fx = dx * a.FORCE / dist, fy = dy * a.FORCE / dist;
                // Other kinds pull with the same force at any distance within reach. Kind 1 fades
                // linearly and kind 2 by the square: with DIST 100 and a distance of 25 the factor
                // is 0.75 or 0.5625.
                if (a.KIND == 1 || a.KIND == 2) {
                    double f = (a.DIST - dist) / a.DIST;
                    if (a.KIND == 2) f *= f;
                    fx *= f;
                    fy *= f;
                }
                // An additive force enters the vector that becomes the new direction and speed, so
                // it builds up over the steps. Otherwise it only shifts the position in this step.
                if (a.ADDITIVE) {
                    h += fx;
                    v += fy;
                } else {
                    ax += fx;
                    ay += fy;
                }
            }
            // Storing the result is what makes gravity accumulate from step to step.
            VECTOR_TO_DIRECTION(h, v, p.DIR, p.SPEED);
            // Without wiggles the step is this very vector; converting the new direction and
            // speed back would give it again, up to rounding.
            moved = t.DIRRAND == 0 && t.SPRAND == 0;
        }
        if (!moved) {
            // The wiggle works on copies, so the stored direction and speed do not drift. RAN
            // gives each particle its own phase, with different multipliers so that direction and
            // speed do not swing together.
            double dir = p.DIR, speed = p.SPEED;
            if (t.DIRRAND != 0) dir += t.DIRRAND * wiggle(p.AGE + 3 * static_cast<std::int64_t>(p.RAN), 24);
            if (t.SPRAND != 0) speed += t.SPRAND * wiggle(p.AGE + 4 * static_cast<std::int64_t>(p.RAN), 20);
            DIRECTION_TO_VECTOR(dir, speed, h, v);
        }
        p.X += h + ax;
        p.Y += v + ay;
    }
}

// Bounces particles inside a region by mirroring both their direction and their last move.
// Deflectors act in slot order, each on the position the one before it left.
void handleDeflectors(RParticleSystem& s)
{
    for (const RDeflector& d : s.DEFLECTORS) {
        // Written as a negated less-than, the test also rejects regions with a NaN bound.
        if (!d.CREATED || !(d.XMIN < d.XMAX) || !(d.YMIN < d.YMAX)) continue;
        for (std::int32_t i = 0; i < s.PCOUNT; ++i) {
            RParticle& p = s.PARTICLES[static_cast<std::size_t>(i)];
            if (p.X < d.XMIN || p.X > d.XMAX || p.Y < d.YMIN || p.Y > d.YMAX) continue;
            if (d.KIND == 1) {
                // Reverses the horizontal part: 30 becomes 150, and 200 becomes -20 and then 340.
                // A move from x = 10 to 14 ends at 6 instead.
                p.DIR = 180 - p.DIR;
                if (p.DIR < 0) p.DIR += 360;
                p.X = p.XOLD - (p.X - p.XOLD);
            } else {
                // Reverses the vertical part, so 30 becomes 330.
                p.DIR = 360 - p.DIR;
                p.Y = p.YOLD - (p.Y - p.YOLD);
            }
            p.SPEED -= d.FRICTION;
            // Friction can bring a particle to rest but not push it backwards.
            if (p.SPEED < 0) p.SPEED = 0;
        }
    }
}

// Turns particles of type PART1 inside a region into PART2. Changers run in slot order, so a
// particle changed by one can be changed again by a later one in the same step.
void handleChangers(RParticleSystem& s)
{
    for (const RChanger& c : s.CHANGERS) {
        if (!c.CREATED || !(c.XMIN < c.XMAX) || !(c.YMIN < c.YMAX) || !PARTICLETYPE_EXISTS(c.PART2)) continue;
        for (std::int32_t i = 0; i < s.PCOUNT; ++i) {
            RParticle& p = s.PARTICLES[static_cast<std::size_t>(i)];
            double dx, dy;
            if (!inRegion(p.X, p.Y, c.XMIN, c.XMAX, c.YMIN, c.YMAX, dx, dy)) continue;
            if (c.SHAPE == 1 && dx * dx + dy * dy > 1) continue;
            if (c.SHAPE == 2 && std::fabs(dx) + std::fabs(dy) > 1) continue;
            if (p.PARTTYPE != c.PART1) continue;
            // A complete new particle is rolled at the same spot, and KIND decides which of its
            // values are taken over.
            const RParticle np = CREATEPARTICLE(p.X, p.Y, c.PART2);
            p.PARTTYPE = c.PART2;
            // Kind 0 takes everything, so age and lifetime start afresh. Kind 1 takes the looks
            // and any other kind the motion; both keep the old age and lifetime, so the particle
            // dies when it would have.
            if (c.KIND == 0) {
                p = np;
            } else if (c.KIND == 1) {
                p.COLOR = np.COLOR;
                p.ALPHA = np.ALPHA;
                p.SIZE = np.SIZE;
                p.SPRITESTART = np.SPRITESTART;
                p.ANG = np.ANG;
            } else {
                p.SPEED = np.SPEED;
                p.DIR = np.DIR;
            }
        }
    }
}

// Particles removed here leave no death particles, as only handleLife creates those.
void handleDestroyers(RParticleSystem& s)
{
    for (const RDestroyer& d : s.DESTROYERS) {
        if (!d.CREATED || !(d.XMIN < d.XMAX) || !(d.YMIN < d.YMAX)) continue;
        for (std::int32_t i = 0; i < s.PCOUNT; ++i) {
            RParticle& p = s.PARTICLES[static_cast<std::size_t>(i)];
            double dx, dy;
            if (!inRegion(p.X, p.Y, d.XMIN, d.XMAX, d.YMIN, d.YMAX, dx, dy)) continue;
            // Shape 0 is the whole rectangle, 1 the ellipse inside it and 2 the diamond; any other
            // value destroys nothing.
            if (d.SHAPE == 0 || (d.SHAPE == 1 && dx * dx + dy * dy <= 1) ||
                (d.SHAPE == 2 && std::fabs(dx) + std::fabs(dy) <= 1))
                p.ALIVE = false;
        }
    }
    // Done once after all destroyers, so a particle may be marked twice without harm.
    compact(s);
}

void handleShape(RParticleSystem& s)
{
    for (std::int32_t i = 0; i < s.PCOUNT; ++i) {
        RParticle& p = s.PARTICLES[static_cast<std::size_t>(i)];
        const RParticleType& t = typeOf(p.PARTTYPE);
        p.SIZE += t.SIZEINCR;
        if (p.SIZE < 0) p.SIZE = 0;
        // Colours that blend with age are worked out at each step, the others only at age 0. A
        // colour given to PARTICLESYSTEM_PARTICLES_CREATE_COLOR between steps is thus kept in the
        // other modes, since handleLife has already raised the age to 1.
        if (t.COLMODE == COLMODE_TWO || t.COLMODE == COLMODE_THREE || p.AGE <= 0 || p.LIFETIME <= 0)
            COMPUTE_COLOR(p);
        // Runs from 0 to 2 over the life, with the middle value at 1. At a lifetime of 100, age 25
        // gives 0.5, halfway from start to middle, and age 75 gives 1.5, halfway from middle to
        // end.
        const double f = p.LIFETIME > 0 ? 2.0 * p.AGE / p.LIFETIME : 1.0;
        if (f < 1)
            p.ALPHA = (1 - f) * t.ALPHASTART + f * t.ALPHAMIDDLE;
        else
            p.ALPHA = (f - 1) * t.ALPHAEND + (2 - f) * t.ALPHAMIDDLE;
    }
}

bool fileExists(const std::string& path)
{
    // The overload with an error code reports trouble as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// Types.

std::int32_t PARTICLETYPE_CREATE() { return takeSlot(PARTTYPES); }

void PARTICLETYPE_DESTROY(std::int32_t ind)
{
    // The slot stays in the table, so higher ids do not shift, and living particles of this type
    // go on with a cleared type's values.
    if (RParticleType* t = liveType(ind)) *t = RParticleType{};
}

// Ids start again from 0, so particles still alive pick up whichever new types take their old
// indices.
void PARTICLETYPE_DESTROYALL() { PARTTYPES.clear(); }

bool PARTICLETYPE_EXISTS(std::int32_t ind)
{
    return ind >= 0 && ind < PTCOUNT() && PARTTYPES[static_cast<std::size_t>(ind)].CREATED;
}

void PARTICLETYPE_CLEAR(std::int32_t ind)
{
    // Unlike destroying, this keeps the id live.
    if (RParticleType* t = liveType(ind)) renew(*t);
}

void PARTICLETYPE_SHAPE(std::int32_t ind, std::int32_t shape)
{
    if (RParticleType* t = liveType(ind)) {
        t->SHAPE = shape;
        // DRAWPARTICLE prefers a sprite, so an earlier one must be dropped for the shape to show.
        t->SPRITE = -1;
    }
}

void PARTICLETYPE_SPRITE(std::int32_t ind, std::int32_t sprite, bool anim, bool stretch, bool random)
{
    if (RParticleType* t = liveType(ind)) {
        // SHAPE is left as it is and serves as the fallback when the sprite gives no image.
        t->SPRITE = sprite;
        t->SPRITEANIM = anim;
        t->SPRITESTRETCH = stretch;
        t->SPRITERANDOM = random;
    }
}

void PARTICLETYPE_SIZE(std::int32_t ind, double sizemin, double sizemax, double sizeincr, double sizerand)
{
    // The minimum and maximum are rolled at creation, so they affect new particles only; the
    // increment and the wiggle reach living ones too.
    if (RParticleType* t = liveType(ind)) {
        t->SIZEMIN = sizemin;
        t->SIZEMAX = sizemax;
        t->SIZEINCR = sizeincr;
        t->SIZERAND = sizerand;
    }
}

void PARTICLETYPE_SCALE(std::int32_t ind, double xscale, double yscale)
{
    if (RParticleType* t = liveType(ind)) {
        t->XSCALE = xscale;
        t->YSCALE = yscale;
    }
}

void PARTICLETYPE_LIFE(std::int32_t ind, std::int32_t lifemin, std::int32_t lifemax)
{
    // Rolled once per particle, so living particles keep the lifetime they have.
    if (RParticleType* t = liveType(ind)) {
        t->LIFEMIN = lifemin;
        t->LIFEMAX = lifemax;
    }
}

void PARTICLETYPE_STEP(std::int32_t ind, std::int32_t number, std::int32_t type)
{
    // The type is not checked here; a number that names no type when the step runs simply creates
    // nothing. NUMBER may be negative for a one-in-n chance.
    if (RParticleType* t = liveType(ind)) {
        t->STEPNUMBER = number;
        t->STEPTYPE = type;
    }
}

void PARTICLETYPE_DEATH(std::int32_t ind, std::int32_t number, std::int32_t type)
{
    if (RParticleType* t = liveType(ind)) {
        t->DEATHNUMBER = number;
        t->DEATHTYPE = type;
    }
}

void PARTICLETYPE_SPEED(std::int32_t ind, double spmin, double spmax, double spincr, double sprand)
{
    if (RParticleType* t = liveType(ind)) {
        t->SPMIN = spmin;
        t->SPMAX = spmax;
        t->SPINCR = spincr;
        t->SPRAND = sprand;
    }
}

void PARTICLETYPE_DIRECTION(std::int32_t ind, double dirmin, double dirmax, double dirincr, double dirrand)
{
    if (RParticleType* t = liveType(ind)) {
        t->DIRMIN = dirmin;
        t->DIRMAX = dirmax;
        t->DIRINCR = dirincr;
        t->DIRRAND = dirrand;
    }
}

void PARTICLETYPE_ORIENTATION(std::int32_t ind, double angmin, double angmax, double angincr, double angrand,
                              bool angdir)
{
    if (RParticleType* t = liveType(ind)) {
        t->ANGMIN = angmin;
        t->ANGMAX = angmax;
        t->ANGINCR = angincr;
        // The wiggle is applied only while drawing and leaves the stored angle alone, and so does
        // ANGDIR, which adds the direction of motion.
        t->ANGRAND = angrand;
        t->ANGDIR = angdir;
    }
}

void PARTICLETYPE_GRAVITY(std::int32_t ind, double grav, double gravdir)
{
    // Degrees run counterclockwise with y growing downwards, so 270 pulls towards larger y.
    if (RParticleType* t = liveType(ind)) {
        t->GRAV = grav;
        t->GRAVDIR = gravdir;
    }
}

void PARTICLETYPE_COLOR1(std::int32_t ind, TGraphicsColor c)
{
    if (RParticleType* t = liveType(ind)) {
        t->COLMODE = COLMODE_ONE;
        t->COLPAR[0] = c;
    }
}

void PARTICLETYPE_COLOR2(std::int32_t ind, TGraphicsColor c1, TGraphicsColor c2)
{
    if (RParticleType* t = liveType(ind)) {
        t->COLMODE = COLMODE_TWO;
        t->COLPAR[0] = c1;
        t->COLPAR[1] = c2;
    }
}

void PARTICLETYPE_COLOR3(std::int32_t ind, TGraphicsColor c1, TGraphicsColor c2, TGraphicsColor c3)
{
    if (RParticleType* t = liveType(ind)) {
        t->COLMODE = COLMODE_THREE;
        t->COLPAR[0] = c1;
        t->COLPAR[1] = c2;
        t->COLPAR[2] = c3;
    }
}

void PARTICLETYPE_COLOR_RGB(std::int32_t ind, std::int32_t rmin, std::int32_t rmax, std::int32_t gmin,
                            std::int32_t gmax, std::int32_t bmin, std::int32_t bmax)
{
    if (RParticleType* t = liveType(ind)) {
        t->COLMODE = COLMODE_RGB;
        // Three minimum and maximum pairs, in the layout that channel expects. All six parameters
        // are replaced, whereas the one to three colour setters leave the later ones untouched.
        t->COLPAR = {double(rmin), double(rmax), double(gmin), double(gmax), double(bmin), double(bmax)};
    }
}

void PARTICLETYPE_COLOR_HSV(std::int32_t ind, std::int32_t hmin, std::int32_t hmax, std::int32_t smin,
                            std::int32_t smax, std::int32_t vmin, std::int32_t vmax)
{
    if (RParticleType* t = liveType(ind)) {
        t->COLMODE = COLMODE_HSV;
        t->COLPAR = {double(hmin), double(hmax), double(smin), double(smax), double(vmin), double(vmax)};
    }
}

void PARTICLETYPE_COLOR_MIX(std::int32_t ind, TGraphicsColor c1, TGraphicsColor c2)
{
    if (RParticleType* t = liveType(ind)) {
        t->COLMODE = COLMODE_MIX;
        t->COLPAR[0] = c1;
        t->COLPAR[1] = c2;
    }
}

void PARTICLETYPE_ALPHA1(std::int32_t ind, double alpha) { PARTICLETYPE_ALPHA3(ind, alpha, alpha, alpha); }

void PARTICLETYPE_ALPHA2(std::int32_t ind, double start, double end)
{
    // The middle is the average, so the two halves of the fade form one straight line: 1 and 0
    // give 1, 0.5, 0.
    PARTICLETYPE_ALPHA3(ind, start, (start + end) / 2, end);
}

void PARTICLETYPE_ALPHA3(std::int32_t ind, double start, double middle, double end)
{
    if (RParticleType* t = liveType(ind)) {
        t->ALPHASTART = start;
        t->ALPHAMIDDLE = middle;
        t->ALPHAEND = end;
    }
}

void PARTICLETYPE_BLEND(std::int32_t ind, bool additive)
{
    if (RParticleType* t = liveType(ind)) t->ADDITIVEBLEND = additive;
}

// Systems.

std::int32_t PARTICLESYSTEM_CREATE()
{
    // Tries to load the shape images when the first system is made; later calls return at once.
    PART_CREATE_SPRITES();
    return takeSlot(PARTSYSTEMS);
}

bool PARTICLESYSTEM_EXISTS(std::int32_t ps)
{
    return ps >= 0 && ps < PSCOUNT() && PARTSYSTEMS[static_cast<std::size_t>(ps)].CREATED;
}

void PARTICLESYSTEM_DESTROY(std::int32_t ps)
{
    // Releases the particles and parts with the slot, which the next create may take again.
    if (RParticleSystem* s = liveSystem(ps)) *s = RParticleSystem{};
}

void PARTICLESYSTEM_DESTROYALL() { PARTSYSTEMS.clear(); }

void PARTICLESYSTEM_CLEAR(std::int32_t ps)
{
    // Also resets depth, position, draw order and the automatic flags, not just the particles.
    if (RParticleSystem* s = liveSystem(ps)) renew(*s);
}

void PARTICLESYSTEM_DRAWORDER(std::int32_t ps, bool oldtonew)
{
    if (RParticleSystem* s = liveSystem(ps)) s->OLDTONEW = oldtonew;
}

void PARTICLESYSTEM_DEPTH(std::int32_t ps, double depth)
{
    if (RParticleSystem* s = liveSystem(ps)) s->DEPTH = depth;
}

void PARTICLESYSTEM_POSITION(std::int32_t ps, double x, double y)
{
    if (RParticleSystem* s = liveSystem(ps)) {
        // An offset added while drawing; the particles' own coordinates and the regions of the
        // parts do not change.
        s->XDRAW = x;
        s->YDRAW = y;
    }
}

void PARTICLESYSTEM_AUTOMATICUPDATE(std::int32_t ps, bool on)
{
    if (RParticleSystem* s = liveSystem(ps)) s->AUTOMATICUPDATE = on;
}

void PARTICLESYSTEM_AUTOMATICDRAW(std::int32_t ps, bool on)
{
    if (RParticleSystem* s = liveSystem(ps)) s->AUTOMATICDRAW = on;
}

void PARTICLESYSTEM_PARTICLES_CREATE(std::int32_t ps, double x, double y, std::int32_t type, std::int32_t number)
{
    RParticleSystem* s = liveSystem(ps);
    if (!s || !PARTICLETYPE_EXISTS(type)) return;
    // Creations beyond the system's room are dropped silently. As the count is limited beforehand,
    // append cannot refuse one in the loop.
    const std::int32_t n = fitting(*s, number);
    for (std::int32_t k = 0; k < n; ++k) append(*s, CREATEPARTICLE(x, y, type));
}

void PARTICLESYSTEM_PARTICLES_CREATE_COLOR(std::int32_t ps, double x, double y, std::int32_t type,
                                           TGraphicsColor color, std::int32_t number)
{
    RParticleSystem* s = liveSystem(ps);
    if (!s || !PARTICLETYPE_EXISTS(type)) return;
    const std::int32_t n = fitting(*s, number);
    for (std::int32_t k = 0; k < n; ++k) {
        RParticle p = CREATEPARTICLE(x, y, type);
        // Replaces the rolled colour. Types that blend two or three colours compute it again at
        // the next step.
        p.COLOR = color;
        append(*s, p);
    }
}

void PARTICLESYSTEM_PARTICLES_CLEAR(std::int32_t ps)
{
    if (RParticleSystem* s = liveSystem(ps)) {
        // Only the particles go; emitters and the other parts stay and keep working.
        s->PARTICLES.clear();
        s->PCOUNT = 0;
    }
}

std::int32_t PARTICLESYSTEM_PARTICLES_COUNT(std::int32_t ps)
{
    const RParticleSystem* s = liveSystem(ps);
    return s ? s->PCOUNT : 0;
}

// Parts.

#define PARTICLE_PART_SLOTS(KIND, LIST)                                                                       \
    std::int32_t PARTICLESYSTEM_##KIND##_CREATE(std::int32_t ps) { return createPart(ps, &RParticleSystem::LIST); } \
    void PARTICLESYSTEM_##KIND##_DESTROY(std::int32_t ps, std::int32_t ind)                                    \
    {                                                                                                         \
        destroyPart(ps, &RParticleSystem::LIST, ind);                                                         \
    }                                                                                                         \
    void PARTICLESYSTEM_##KIND##_DESTROYALL(std::int32_t ps) { destroyAllParts(ps, &RParticleSystem::LIST); }  \
    bool PARTICLESYSTEM_##KIND##_EXISTS(std::int32_t ps, std::int32_t ind)                                     \
    {                                                                                                         \
        return livePart(ps, &RParticleSystem::LIST, ind) != nullptr;                                          \
    }                                                                                                         \
    void PARTICLESYSTEM_##KIND##_CLEAR(std::int32_t ps, std::int32_t ind) { clearPart(ps, &RParticleSystem::LIST, ind); }
// Each line defines the create, destroy, destroy all, exists and clear functions of one kind of
// part. Ids count separately per system and per kind.
PARTICLE_PART_SLOTS(EMITTER, EMITTERS)
PARTICLE_PART_SLOTS(ATTRACTOR, ATTRACTORS)
PARTICLE_PART_SLOTS(DESTROYER, DESTROYERS)
PARTICLE_PART_SLOTS(DEFLECTOR, DEFLECTORS)
PARTICLE_PART_SLOTS(CHANGER, CHANGERS)
#undef PARTICLE_PART_SLOTS

void PARTICLESYSTEM_EMITTER_REGION(std::int32_t ps, std::int32_t ind, double xmin, double xmax, double ymin,
                                   double ymax, std::int32_t shape, std::int32_t posdistr)
{
    if (REmitter* e = livePart(ps, &RParticleSystem::EMITTERS, ind)) {
        e->XMIN = xmin;
        e->XMAX = xmax;
        e->YMIN = ymin;
        e->YMAX = ymax;
        e->SHAPE = shape;
        e->POSDISTR = posdistr;
    }
}

void PARTICLESYSTEM_EMITTER_STREAM(std::int32_t ps, std::int32_t ind, std::int32_t type, std::int32_t number)
{
    if (REmitter* e = livePart(ps, &RParticleSystem::EMITTERS, ind)) {
        e->PARTTYPE = type;
        // PARTICLESYSTEM_UPDATE makes a burst of this size at each step; 0 turns the stream off
        // and a negative number makes it a chance.
        e->NUMBER = number;
    }
}

void PARTICLESYSTEM_EMITTER_BURST(std::int32_t ps, std::int32_t ind, std::int32_t type, std::int32_t number)
{
    const REmitter* found = livePart(ps, &RParticleSystem::EMITTERS, ind);
    if (!found) return;
    // A copy, so that the loop does not depend on the emitter's slot while particles are created.
    const REmitter e = *found;
    RParticleSystem& s = PARTSYSTEMS[static_cast<std::size_t>(ps)];
    if (number < 0) {
        if (!oneIn(number)) return;
        number = 1;
    }
    // At this point NUMBER is a plain count, cut down to the room left.
    number = std::max(0, fitting(s, number));
    const std::size_t wanted = static_cast<std::size_t>(s.PCOUNT) + static_cast<std::size_t>(number);
    // Makes room for the whole burst at once rather than in blocks of kGrowth.
    if (s.PARTICLES.size() <= wanted) lengthen(s, wanted);
    for (std::int32_t k = 0; k < number; ++k) {
        double xx, yy;
        // Points are rolled in a unit square and rolled again until they fall inside the shape,
        // which keeps the distribution inside it unchanged.
        for (;;) {
            xx = MYRANDOM(0, 1, e.POSDISTR);
            yy = MYRANDOM(0, 1, e.POSDISTR);
            // One coordinate made uniform lets an inverse-gaussian region fill its edges
            // rather than only its corners.
            if (e.POSDISTR == 2 && e.SHAPE != 3) {
                if (RANDOM_REAL() < 0.5)
                    xx = MYRANDOM(0, 1, 0);
                else
                    yy = MYRANDOM(0, 1, 0);
            }
            // The circle has its centre at 0.5 and a radius of 0.5, hence 0.25 for the squared
            // distance; stretched to the region it becomes an ellipse.
            if (e.SHAPE == 1 && (xx - 0.5) * (xx - 0.5) + (yy - 0.5) * (yy - 0.5) > 0.25) continue;
            if (e.SHAPE == 2 && std::fabs(xx - 0.5) + std::fabs(yy - 0.5) > 0.5) continue;
            break;
        }
        const double x = e.XMIN + (e.XMAX - e.XMIN) * xx;
        // Shape 3 is a line: using xx for both axes puts the points on the diagonal from (XMIN,
        // YMIN) to (XMAX, YMAX).
        const double y = e.YMIN + (e.YMAX - e.YMIN) * (e.SHAPE == 3 ? xx : yy);
        PARTICLESYSTEM_PARTICLES_CREATE(ps, x, y, type, 1);
    }
}

void PARTICLESYSTEM_ATTRACTOR_POSITION(std::int32_t ps, std::int32_t ind, double x, double y)
{
    if (RAttractor* a = livePart(ps, &RParticleSystem::ATTRACTORS, ind)) {
        a->X = x;
        a->Y = y;
    }
}

void PARTICLESYSTEM_ATTRACTOR_FORCE(std::int32_t ps, std::int32_t ind, double force, double dist,
                                    std::int32_t kind, bool additive)
{
    if (RAttractor* a = livePart(ps, &RParticleSystem::ATTRACTORS, ind)) {
        // A positive force pulls towards the attractor, a negative one pushes away. DIST is its
        // reach, and 0 switches it off.
        a->FORCE = force;
        a->DIST = dist;
        a->KIND = kind;
        a->ADDITIVE = additive;
    }
}

void PARTICLESYSTEM_DESTROYER_REGION(std::int32_t ps, std::int32_t ind, double xmin, double xmax, double ymin,
                                     double ymax, std::int32_t shape)
{
    if (RDestroyer* d = livePart(ps, &RParticleSystem::DESTROYERS, ind)) {
        // The bounds are stored unchecked; handleDestroyers skips the region while a minimum is
        // not below its maximum.
        d->XMIN = xmin;
        d->XMAX = xmax;
        d->YMIN = ymin;
        d->YMAX = ymax;
        d->SHAPE = shape;
    }
}

void PARTICLESYSTEM_DEFLECTOR_REGION(std::int32_t ps, std::int32_t ind, double xmin, double xmax, double ymin,
                                     double ymax)
{
    if (RDeflector* d = livePart(ps, &RParticleSystem::DEFLECTORS, ind)) {
        d->XMIN = xmin;
        d->XMAX = xmax;
        d->YMIN = ymin;
        d->YMAX = ymax;
    }
}

void PARTICLESYSTEM_DEFLECTOR_KIND(std::int32_t ps, std::int32_t ind, std::int32_t kind)
{
    // Kind 1 mirrors horizontal motion, any other value vertical motion.
    if (RDeflector* d = livePart(ps, &RParticleSystem::DEFLECTORS, ind)) d->KIND = kind;
}

void PARTICLESYSTEM_DEFLECTOR_FRICTION(std::int32_t ps, std::int32_t ind, double friction)
{
    // Taken off the speed at each bounce, so a negative value speeds particles up.
    if (RDeflector* d = livePart(ps, &RParticleSystem::DEFLECTORS, ind)) d->FRICTION = friction;
}

void PARTICLESYSTEM_CHANGER_REGION(std::int32_t ps, std::int32_t ind, double xmin, double xmax, double ymin,
                                   double ymax, std::int32_t shape)
{
    if (RChanger* c = livePart(ps, &RParticleSystem::CHANGERS, ind)) {
        c->XMIN = xmin;
        c->XMAX = xmax;
        c->YMIN = ymin;
        c->YMAX = ymax;
        c->SHAPE = shape;
    }
}

void PARTICLESYSTEM_CHANGER_TYPES(std::int32_t ps, std::int32_t ind, std::int32_t part1, std::int32_t part2)
{
    if (RChanger* c = livePart(ps, &RParticleSystem::CHANGERS, ind)) {
        // PART2 must name a live type when the step runs, or the changer is skipped.
        c->PART1 = part1;
        c->PART2 = part2;
    }
}

void PARTICLESYSTEM_CHANGER_KIND(std::int32_t ps, std::int32_t ind, std::int32_t kind)
{
    if (RChanger* c = livePart(ps, &RParticleSystem::CHANGERS, ind)) c->KIND = kind;
}

// Creation.

double MYRANDOM(double min, double max, std::int32_t distr)
{
    // An empty or reversed range gives MIN, so equal bounds yield a fixed value.
    if (max <= min) return min;
    if (distr == 1 || distr == 2) {
        double xx;
        do {
            // Rejection sampling: xx is uniform in -3..3 and kept with a probability of
            // exp(-xx*xx/2), which leaves a bell curve cut off at three deviations.
            xx = (RANDOM_REAL() - 0.5) * 6;
        } while (!(RANDOM_REAL() < std::exp(-xx * xx * 0.5)));
        // Maps -3..3 onto the range, so xx = 0 lands in the middle.
        if (distr == 1) return min + (xx + 3) / 6 * (max - min);
        // Values gather near both ends of the range.
        if (xx < 0) xx += 6;
        // With the negative half moved up by 6, xx = 0.6 lands at a tenth of the range and xx =
        // -0.6 at nine tenths.
        return min + xx / 6 * (max - min);
    }
    return min + RANDOM_REAL() * (max - min);
}

// Rolls a particle's starting values from its type without adding it to a system; that is left to
// the caller.
RParticle CREATEPARTICLE(double x, double y, std::int32_t type)
{
    const RParticleType& t = typeOf(type);
    RParticle p;
    p.ALIVE = true;
    p.PARTTYPE = type;
    p.X = p.XOLD = x;
    p.Y = p.YOLD = y;
    p.SPEED = MYRANDOM(t.SPMIN, t.SPMAX, 0);
    p.DIR = MYRANDOM(t.DIRMIN, t.DIRMAX, 0);
    p.ANG = MYRANDOM(t.ANGMIN, t.ANGMAX, 0);
    p.LIFETIME = ARG_INT(MYRANDOM(t.LIFEMIN, t.LIFEMAX, 0));
    p.AGE = 0;
    // Reads the type, age and lifetime of the particle, so those must be set before this call.
    COMPUTE_COLOR(p);
    p.ALPHA = t.ALPHASTART;
    p.SIZE = MYRANDOM(t.SIZEMIN, t.SIZEMAX, 0);
    // Any large number will do as a start, since DRAWPARTICLE wraps it to the sprite's sub-images.
    p.SPRITESTART = t.SPRITERANDOM ? static_cast<std::int32_t>(RANDOM_BELOW(10000)) : 0;
    p.RAN = static_cast<std::int32_t>(RANDOM_BELOW(100000));
    return p;
}

void COMPUTE_COLOR(RParticle& p)
{
    const RParticleType& t = typeOf(p.PARTTYPE);
    auto colour = [&t](std::size_t i) { return ARG_INT(t.COLPAR[i]); };
    // At birth the colour is picked or rolled; the blending modes start from their first colour.
    if (p.AGE <= 0 || p.LIFETIME <= 0) {
        switch (t.COLMODE) {
        case COLMODE_ONE:
        case COLMODE_TWO:
        case COLMODE_THREE: p.COLOR = colour(0); break;
        case COLMODE_RGB: {
            // Separate variables fix the order of the rolls, which C++ leaves open between the
            // arguments of one call.
            const std::int32_t r = channel(t, 0), g = channel(t, 2), b = channel(t, 4);
            p.COLOR = common::COLOR_RGBTOCOLOR(common::COLOR_RGB(r, g, b));
            break;
        }
        case COLMODE_HSV: {
            const std::int32_t h = channel(t, 0), s = channel(t, 2), v = channel(t, 4);
            p.COLOR = common::COLOR_HSVTOCOLOR(common::COLOR_HSV(h, s, v));
            break;
        }
        case COLMODE_MIX: p.COLOR = common::COLOR_MERGE(colour(0), colour(1), RANDOM_REAL()); break;
        default: break;
        }
        return;
    }
    if (t.COLMODE == COLMODE_TWO) {
        // Capped at 1, so an age past the lifetime keeps the last colour.
        const double f = std::min(1.0, static_cast<double>(p.AGE) / p.LIFETIME);
        p.COLOR = common::COLOR_MERGE(colour(0), colour(1), f);
    } else if (t.COLMODE == COLMODE_THREE) {
        // At a lifetime of 40 and an age of 30 this is 1.5, halfway between the second and third
        // colours.
        const double f = std::min(2.0, 2.0 * p.AGE / p.LIFETIME);
        p.COLOR = f < 1 ? common::COLOR_MERGE(colour(0), colour(1), f)
                        : common::COLOR_MERGE(colour(1), colour(2), f - 1);
    }
}

void VECTOR_TO_DIRECTION(double h, double v, double& direction, double& speed)
{
    // The vertical case is decided by sign alone, and a zero vector gets direction 0.
    if (h == 0) {
        direction = v > 0 ? 270 : v < 0 ? 90 : 0;
    } else {
        const double dd = std::atan2(v, h) / kDegrees;
        // Negates the angle because y grows downwards: h = 1 and v = 1 give 45 and so 315, while h
        // = 1 and v = -1 give 45.
        direction = dd > 0 ? 360 - dd : -dd;
    }
    direction -= std::floor(direction / 360) * 360;
    speed = std::sqrt(h * h + v * v);
}

void DIRECTION_TO_VECTOR(double direction, double speed, double& h, double& v)
{
    double sine, cosine;
    // One call for both: the same values as sin and cos, for half the work.
    ::sincos(direction * kDegrees, &sine, &cosine);
    h = cosine * speed;
    // The minus sign matches VECTOR_TO_DIRECTION: direction 90 at speed 5 gives v = -5, which is
    // up.
    v = -speed * sine;
}

// The step.

void PARTICLESYSTEM_UPDATE(std::int32_t ps)
{
    RParticleSystem* s = liveSystem(ps);
    if (!s) return;
    // Life comes first, so dead particles are gone before anything moves, and shape comes after
    // the changers, so size, colour and alpha follow the new type.
    handleLife(ps, *s);
    handleMotion(*s);
    if (!s->DEFLECTORS.empty()) handleDeflectors(*s);
    if (!s->CHANGERS.empty()) handleChangers(*s);
    if (!s->DESTROYERS.empty()) handleDestroyers(*s);
    handleShape(*s);
    // A burst may reallocate nothing but the particle array; the emitters are read by index.
    for (std::size_t j = 0; j < s->EMITTERS.size(); ++j) {
        const REmitter& e = s->EMITTERS[j];
        if (e.CREATED && e.NUMBER != 0)
            PARTICLESYSTEM_EMITTER_BURST(ps, static_cast<std::int32_t>(j), e.PARTTYPE, e.NUMBER);
    }
}

void PARTICLESYSTEM_UPDATEALL()
{
    // Systems with automatic updating turned off advance only when PARTICLESYSTEM_UPDATE is called
    // for them.
    for (std::int32_t ps = 0; ps < PSCOUNT(); ++ps)
        if (PARTSYSTEMS[static_cast<std::size_t>(ps)].CREATED && PARTSYSTEMS[static_cast<std::size_t>(ps)].AUTOMATICUPDATE)
            PARTICLESYSTEM_UPDATE(ps);
}

// Drawing.

void DRAWPARTICLE(const RParticle& p, double xo, double yo)
{
    // The lifetime is a divisor below.
    if (p.LIFETIME <= 0) return;
    const RParticleType& t = typeOf(p.PARTTYPE);
    const CSprite* image = SPRITE_DATA(t.SPRITE);
    if (!image && t.SHAPE >= 0 && t.SHAPE < PART_SPRITE_NUMB) image = PART_SPRITES[static_cast<std::size_t>(t.SHAPE)].get();
    if (!image || image->I_NUMB <= 0) return;
    // Long lives count past the integer range: the sub-image wraps before it is handed on.
    std::int64_t sub = p.SPRITESTART;
    // A stretched animation plays once over the life: with 8 sub-images and a lifetime of 40, age
    // 10 shows number 2. Otherwise it advances by one sub-image per step.
    if (t.SPRITEANIM) {
        if (t.SPRITESTRETCH)
            sub += static_cast<std::int64_t>(std::floor(static_cast<double>(image->I_NUMB) * p.AGE / p.LIFETIME));
        else
            sub += p.AGE;
    }
    sub %= image->I_NUMB;
    double angle = p.ANG;
    if (t.ANGDIR) angle += p.DIR;
    if (t.ANGRAND != 0) angle += t.ANGRAND * wiggle(p.AGE + 2 * static_cast<std::int64_t>(p.RAN), 16);
    double size = p.SIZE;
    // Wiggles the drawn size only; handleShape goes on from the stored one.
    if (t.SIZERAND != 0) size += t.SIZERAND * wiggle(p.AGE + static_cast<std::int64_t>(p.RAN), 16);
    if (t.ADDITIVEBLEND) GR_D3D_SET_BLEND(1);
    image->DRAW(static_cast<std::int32_t>(sub), xo + p.X, yo + p.Y, size * t.XSCALE, size * t.YSCALE, angle, p.COLOR, p.ALPHA);
    // Blending goes back to normal at once, so the next particle is not drawn additively by
    // accident.
    if (t.ADDITIVEBLEND) GR_D3D_SET_BLEND(0);
}

void PARTICLESYSTEM_DRAW(std::int32_t ps)
{
    const RParticleSystem* s = liveSystem(ps);
    if (!s) return;
    // The shape images are no resource, so a mode change does not remake their textures;
    // the table keeps their ids, as their context is gone, and they are remade in place.
    if (shapesContext != GRAPHICS_CONTEXT_GENERATION()) {
        // Noted before the loop, so the textures are remade once per context and not once per
        // system.
        shapesContext = GRAPHICS_CONTEXT_GENERATION();
        for (const auto& shape : PART_SPRITES)
            if (shape) shape->INITTEXTURE();
    }
    // Particles are always drawn smoothed.
    const bool linear = GR_D3D_GET_TEXTURE_INTERPOLATION();
    GR_D3D_SET_TEXTURE_INTERPOLATION(true);
    // New particles sit at the end of the array, so walking forwards draws the newest on top and
    // walking backwards the oldest.
    if (s->OLDTONEW) {
        for (std::int32_t i = 0; i < s->PCOUNT; ++i) DRAWPARTICLE(s->PARTICLES[static_cast<std::size_t>(i)], s->XDRAW, s->YDRAW);
    } else {
        for (std::int32_t i = s->PCOUNT - 1; i >= 0; --i)
            DRAWPARTICLE(s->PARTICLES[static_cast<std::size_t>(i)], s->XDRAW, s->YDRAW);
    }
    // Restores the filter found on entry, so other drawing keeps its own setting.
    GR_D3D_SET_TEXTURE_INTERPOLATION(linear);
}

double PARTICLESYSTEM_LARGESTDEPTH()
{
    // Stays at PARTICLE_NO_DEPTH when no automatically drawn system exists, which tells the caller
    // there is nothing to draw.
    double best = PARTICLE_NO_DEPTH;
    for (const RParticleSystem& s : PARTSYSTEMS)
        if (s.CREATED && s.AUTOMATICDRAW && s.DEPTH > best) best = s.DEPTH;
    return best;
}

double PARTICLESYSTEM_NEXTDEPTH(double depth)
{
    // The comparison is strict, so feeding each result back in walks the depths from largest to
    // smallest and ends at PARTICLE_NO_DEPTH.
    double best = PARTICLE_NO_DEPTH;
    for (const RParticleSystem& s : PARTSYSTEMS)
        if (s.CREATED && s.AUTOMATICDRAW && s.DEPTH < depth && s.DEPTH > best) best = s.DEPTH;
    return best;
}

void PARTICLESYSTEM_DRAWDEPTH(double depth)
{
    for (std::int32_t ps = 0; ps < PSCOUNT(); ++ps) {
        const RParticleSystem& s = PARTSYSTEMS[static_cast<std::size_t>(ps)];
        // Depths are doubles, so systems within 0.01 of the asked depth count as lying on it.
        if (s.CREATED && s.AUTOMATICDRAW && std::fabs(s.DEPTH - depth) < 0.01) PARTICLESYSTEM_DRAW(ps);
    }
}

void PART_CREATE_SPRITES()
{
    if (SPR_CREATED) return;
    // Tried once: without the colour image the systems are made without shape images
    // (sprite particles still draw) and the log says why once, not at every creation.
    SPR_CREATED = true;
    const std::string colourPath = common::FILE_GETEMBEDDEDRESOURCE("0.bmp");
    CSprite colour;
    if (!colour.LOADFROMFILE(colourPath, 1, false, false, false, false, 32, 32, false)) {
        common::LOGERROR("Could not load the particle images from \"" + colourPath + "\"", "Part_Create_Sprites");
        return;
    }
    const std::filesystem::path folder = std::filesystem::path(colourPath).parent_path();
    for (std::int32_t i = 0; i < PART_SPRITE_NUMB; ++i) {
        // File 0 is the shared colour image, so shape i takes its mask from file i + 1. A mask
        // that is absent or does not load leaves that shape null, and the others still load.
        const std::string maskPath = (folder / (std::to_string(i + 1) + ".bmp")).string();
        if (!fileExists(maskPath)) continue;
        CSprite mask;
        if (!mask.LOADFROMFILE(maskPath, 1, false, false, false, false, 32, 32, false)) continue;
        auto shape = std::make_unique<CSprite>();
        // Each shape is a copy of the colour image with its transparency taken from its own mask.
        shape->ASSIGN(colour);
        shape->SETALPHAFROMSPRITE(mask);
        PART_SPRITES[static_cast<std::size_t>(i)] = std::move(shape);
    }
    // The textures belong to the present context, so the first draw need not remake them.
    shapesContext = GRAPHICS_CONTEXT_GENERATION();
}

void PARTICLE_RESET()
{
    PARTICLESYSTEM_DESTROYALL();
    PARTICLETYPE_DESTROYALL();
    for (auto& sprite : PART_SPRITES) sprite.reset();
    // Lets the next PARTICLESYSTEM_CREATE load the shape images again; without this they would
    // stay empty after the reset.
    SPR_CREATED = false;
}

}  // namespace quon
