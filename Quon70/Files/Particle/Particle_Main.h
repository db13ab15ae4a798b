// Particle_Main.h: the particle engine: particle types, particle systems with their
// emitters, attractors, destroyers, deflectors and changers, the step that moves them and
// their drawing. Scripts, actions and the effects reach everything by table index.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Support/Support_Color.h"

namespace quon {

// Lays out the engine's data and its calls. Two global tables hold the types and the systems; a
// system holds its particles and its five lists of parts by value, and a particle names its type
// by number. The setters fill these records, CREATEPARTICLE makes a particle, and the update and
// draw calls work on a system picked by index. Drawing by depth starts at the largest depth and
// asks for the next one until PARTICLE_NO_DEPTH is reached.
class CSprite;
using common::TGraphicsColor;

// Depths at or below this mean that no further particle system exists.
inline constexpr double PARTICLE_NO_DEPTH = -1000000000.0;

// These numbers index PART_SPRITES, so they run from 0 without gaps.
inline constexpr std::int32_t PT_SHAPE_PIXEL = 0, PT_SHAPE_DISK = 1, PT_SHAPE_SQUARE = 2, PT_SHAPE_LINE = 3,
                              PT_SHAPE_STAR = 4, PT_SHAPE_CIRCLE = 5, PT_SHAPE_RING = 6, PT_SHAPE_SPHERE = 7,
                              PT_SHAPE_FLARE = 8, PT_SHAPE_SPARK = 9, PT_SHAPE_EXPLOSION = 10,
                              PT_SHAPE_CLOUD = 11, PT_SHAPE_SMOKE = 12, PT_SHAPE_SNOW = 13;
// The highest shape number plus one, 13 + 1 = 14. A new shape must raise it too, or its number
// would index past the end of PART_SPRITES.
inline constexpr std::int32_t PART_SPRITE_NUMB = 14;
// COLMODE says how the numbers in COLPAR are to be read, so the two must be changed together.
inline constexpr std::int32_t COLMODE_ONE = 0, COLMODE_TWO = 1, COLMODE_THREE = 2, COLMODE_RGB = 3,
                              COLMODE_HSV = 4, COLMODE_MIX = 5;
// A step or death particle request of a billion would otherwise take the memory of the
// machine; particles beyond this many in one system are not made.
inline constexpr std::int32_t PARTICLE_MAX_PER_SYSTEM = 4000000;

// The defaults make a plain particle: a white, opaque pixel shape of size 1 that stands still.
// Equal minimum and maximum leave no spread, so LIFEMIN = LIFEMAX = 100 gives a lifetime of 100.
struct RParticleType {
    bool CREATED = false;
    // No table index is negative, so -1 stands for no sprite.
    std::int32_t SPRITE = -1;
    bool SPRITEANIM = true;
    bool SPRITESTRETCH = false;
    bool SPRITERANDOM = false;
    std::int32_t SHAPE = 0;
    double SIZEMIN = 1, SIZEMAX = 1, SIZEINCR = 0, SIZERAND = 0;
    double XSCALE = 1, YSCALE = 1;
    std::int32_t LIFEMIN = 100, LIFEMAX = 100;
    // 0 is a real type index, so the default type does not mean "none"; it is the number 0 that
    // asks for no particles.
    std::int32_t DEATHTYPE = 0, DEATHNUMBER = 0;
    std::int32_t STEPTYPE = 0, STEPNUMBER = 0;
    double SPMIN = 0, SPMAX = 0, SPINCR = 0, SPRAND = 0;
    double DIRMIN = 0, DIRMAX = 0, DIRINCR = 0, DIRRAND = 0;
    double GRAV = 0, GRAVDIR = 270;
    double ANGMIN = 0, ANGMAX = 0, ANGINCR = 0, ANGRAND = 0;
    bool ANGDIR = false;
    std::int32_t COLMODE = COLMODE_ONE;
    // Six places because the RGB and HSV setters pass three pairs of minimum and maximum. The
    // first three start as white, 255 * 65536 + 255 * 256 + 255 = 16777215, which a double holds
    // exactly.
    std::array<double, 6> COLPAR{16777215, 16777215, 16777215, 0, 0, 0};
    double ALPHASTART = 1, ALPHAMIDDLE = 1, ALPHAEND = 1;
    bool ADDITIVEBLEND = false;
};

// Kept by value in a vector: a reference to a particle is no longer good once an append makes the
// array grow.
struct RParticle {
    bool ALIVE = false;
    // An index and not a pointer, since the types may move in memory when PARTTYPES grows.
    std::int32_t PARTTYPE = 0;
    std::int32_t AGE = 0;
    std::int32_t LIFETIME = 0;
    double X = 0, Y = 0;
    double XOLD = 0, YOLD = 0;
    double SPEED = 0, DIR = 0, ANG = 0;
    TGraphicsColor COLOR = 0;
    double ALPHA = 1;
    double SIZE = 1;
    std::int32_t SPRITESTART = 0;
    std::int32_t RAN = 0;
};

struct REmitter {
    bool CREATED = false;
    std::int32_t NUMBER = 0;
    double XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0;
    std::int32_t POSDISTR = 0;
    std::int32_t SHAPE = 0;
    std::int32_t PARTTYPE = 0;
};

// FORCE starts at 0, so a new attractor has no pull until its force is set.
struct RAttractor {
    bool CREATED = false;
    double X = 0, Y = 0, FORCE = 0, DIST = 0;
    std::int32_t KIND = 0;
    bool ADDITIVE = true;
};

struct RDestroyer {
    bool CREATED = false;
    double XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0;
    std::int32_t SHAPE = 0;
};

struct RDeflector {
    bool CREATED = false;
    double XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0;
    std::int32_t KIND = 0;
    double FRICTION = 0;
};

struct RChanger {
    bool CREATED = false;
    double XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0;
    std::int32_t SHAPE = 0;
    // Unlike an emitter's PARTTYPE, which starts at the real index 0, these start at -1 and name
    // no type until they are set.
    std::int32_t PART1 = -1, PART2 = -1;
    std::int32_t KIND = 0;
};

// The part lists keep their count in their length; the particle array may be longer
// than PCOUNT, its tail is room for the next appends.
struct RParticleSystem {
    bool CREATED = false;
    std::vector<RParticle> PARTICLES;
    // Loops over the particles must stop here and not at PARTICLES.size(). With 8 places and a
    // PCOUNT of 5, places 5 to 7 hold no current particle. PCOUNT may never exceed the array's
    // length.
    std::int32_t PCOUNT = 0;
    std::vector<REmitter> EMITTERS;
    std::vector<RAttractor> ATTRACTORS;
    std::vector<RDestroyer> DESTROYERS;
    std::vector<RDeflector> DEFLECTORS;
    std::vector<RChanger> CHANGERS;
    bool OLDTONEW = true;
    // Has to stay above PARTICLE_NO_DEPTH, as a walk over the depths takes a value at or below
    // that for its end.
    double DEPTH = 0;
    double XDRAW = 0, YDRAW = 0;
    // Moving and drawing have a flag each, so one can be left to the caller while the other stays
    // automatic.
    bool AUTOMATICUPDATE = true;
    bool AUTOMATICDRAW = true;
};

extern std::vector<RParticleType> PARTTYPES;
extern std::vector<RParticleSystem> PARTSYSTEMS;
// Counts slots, not created types: an index below it may still be a record whose CREATED is false.
inline std::int32_t PTCOUNT() { return static_cast<std::int32_t>(PARTTYPES.size()); }
inline std::int32_t PSCOUNT() { return static_cast<std::int32_t>(PARTSYSTEMS.size()); }

// The built-in shape images, by shape number; empty when their images are missing.
extern std::array<std::unique_ptr<CSprite>, PART_SPRITE_NUMB> PART_SPRITES;
// An empty entry in PART_SPRITES may also mean a missing image, so the pointers alone cannot tell
// whether the images were made.
extern bool SPR_CREATED;

// Types.
std::int32_t PARTICLETYPE_CREATE();
void PARTICLETYPE_DESTROY(std::int32_t ind);
void PARTICLETYPE_DESTROYALL();
bool PARTICLETYPE_EXISTS(std::int32_t ind);
void PARTICLETYPE_CLEAR(std::int32_t ind);
void PARTICLETYPE_SHAPE(std::int32_t ind, std::int32_t shape);
void PARTICLETYPE_SPRITE(std::int32_t ind, std::int32_t sprite, bool anim, bool stretch, bool random);
void PARTICLETYPE_SIZE(std::int32_t ind, double sizemin, double sizemax, double sizeincr, double sizerand);
void PARTICLETYPE_SCALE(std::int32_t ind, double xscale, double yscale);
void PARTICLETYPE_LIFE(std::int32_t ind, std::int32_t lifemin, std::int32_t lifemax);
// The number comes before the type here and in PARTICLETYPE_DEATH, but after it in the emitter and
// particle creation calls. Both are 32-bit integers, so the compiler accepts them swapped.
void PARTICLETYPE_STEP(std::int32_t ind, std::int32_t number, std::int32_t type);
void PARTICLETYPE_DEATH(std::int32_t ind, std::int32_t number, std::int32_t type);
void PARTICLETYPE_SPEED(std::int32_t ind, double spmin, double spmax, double spincr, double sprand);
void PARTICLETYPE_DIRECTION(std::int32_t ind, double dirmin, double dirmax, double dirincr, double dirrand);
void PARTICLETYPE_ORIENTATION(std::int32_t ind, double angmin, double angmax, double angincr, double angrand,
                              bool angdir);
void PARTICLETYPE_GRAVITY(std::int32_t ind, double grav, double gravdir);
void PARTICLETYPE_COLOR1(std::int32_t ind, TGraphicsColor c);
void PARTICLETYPE_COLOR2(std::int32_t ind, TGraphicsColor c1, TGraphicsColor c2);
void PARTICLETYPE_COLOR3(std::int32_t ind, TGraphicsColor c1, TGraphicsColor c2, TGraphicsColor c3);
void PARTICLETYPE_COLOR_RGB(std::int32_t ind, std::int32_t rmin, std::int32_t rmax, std::int32_t gmin,
                            std::int32_t gmax, std::int32_t bmin, std::int32_t bmax);
void PARTICLETYPE_COLOR_HSV(std::int32_t ind, std::int32_t hmin, std::int32_t hmax, std::int32_t smin,
                            std::int32_t smax, std::int32_t vmin, std::int32_t vmax);
void PARTICLETYPE_COLOR_MIX(std::int32_t ind, TGraphicsColor c1, TGraphicsColor c2);
void PARTICLETYPE_ALPHA1(std::int32_t ind, double alpha);
// Alpha has no counterpart to COLMODE: the forms with one, two and three values share the same
// three fields.
void PARTICLETYPE_ALPHA2(std::int32_t ind, double start, double end);
void PARTICLETYPE_ALPHA3(std::int32_t ind, double start, double middle, double end);
void PARTICLETYPE_BLEND(std::int32_t ind, bool additive);

// Systems.
std::int32_t PARTICLESYSTEM_CREATE();
bool PARTICLESYSTEM_EXISTS(std::int32_t ps);
void PARTICLESYSTEM_DESTROY(std::int32_t ps);
void PARTICLESYSTEM_DESTROYALL();
void PARTICLESYSTEM_CLEAR(std::int32_t ps);
void PARTICLESYSTEM_DRAWORDER(std::int32_t ps, bool oldtonew);
void PARTICLESYSTEM_DEPTH(std::int32_t ps, double depth);
void PARTICLESYSTEM_POSITION(std::int32_t ps, double x, double y);
void PARTICLESYSTEM_AUTOMATICUPDATE(std::int32_t ps, bool on);
void PARTICLESYSTEM_AUTOMATICDRAW(std::int32_t ps, bool on);
void PARTICLESYSTEM_PARTICLES_CREATE(std::int32_t ps, double x, double y, std::int32_t type, std::int32_t number);
void PARTICLESYSTEM_PARTICLES_CREATE_COLOR(std::int32_t ps, double x, double y, std::int32_t type,
                                           TGraphicsColor color, std::int32_t number);
void PARTICLESYSTEM_PARTICLES_CLEAR(std::int32_t ps);
std::int32_t PARTICLESYSTEM_PARTICLES_COUNT(std::int32_t ps);

// The five part kinds share their slot operations.
#define PARTICLE_PART_SLOTS(KIND)                                       \
    std::int32_t PARTICLESYSTEM_##KIND##_CREATE(std::int32_t ps);         \
    void PARTICLESYSTEM_##KIND##_DESTROY(std::int32_t ps, std::int32_t ind); \
    void PARTICLESYSTEM_##KIND##_DESTROYALL(std::int32_t ps);             \
    bool PARTICLESYSTEM_##KIND##_EXISTS(std::int32_t ps, std::int32_t ind); \
    void PARTICLESYSTEM_##KIND##_CLEAR(std::int32_t ps, std::int32_t ind);
// Each use declares five functions, here PARTICLESYSTEM_EMITTER_CREATE to
// PARTICLESYSTEM_EMITTER_CLEAR, so a text search for the full names does not find these
// declarations. The macro brings its own semicolons.
PARTICLE_PART_SLOTS(EMITTER)
PARTICLE_PART_SLOTS(ATTRACTOR)
PARTICLE_PART_SLOTS(DESTROYER)
PARTICLE_PART_SLOTS(DEFLECTOR)
PARTICLE_PART_SLOTS(CHANGER)
#undef PARTICLE_PART_SLOTS

void PARTICLESYSTEM_EMITTER_REGION(std::int32_t ps, std::int32_t ind, double xmin, double xmax, double ymin,
                                   double ymax, std::int32_t shape, std::int32_t posdistr);
void PARTICLESYSTEM_EMITTER_STREAM(std::int32_t ps, std::int32_t ind, std::int32_t type, std::int32_t number);
void PARTICLESYSTEM_EMITTER_BURST(std::int32_t ps, std::int32_t ind, std::int32_t type, std::int32_t number);
void PARTICLESYSTEM_ATTRACTOR_POSITION(std::int32_t ps, std::int32_t ind, double x, double y);
void PARTICLESYSTEM_ATTRACTOR_FORCE(std::int32_t ps, std::int32_t ind, double force, double dist,
                                    std::int32_t kind, bool additive);
// Both x bounds come before both y bounds, as in the other region calls; corner order (x, y, x, y)
// would compile too.
void PARTICLESYSTEM_DESTROYER_REGION(std::int32_t ps, std::int32_t ind, double xmin, double xmax, double ymin,
                                     double ymax, std::int32_t shape);
void PARTICLESYSTEM_DEFLECTOR_REGION(std::int32_t ps, std::int32_t ind, double xmin, double xmax, double ymin,
                                     double ymax);
void PARTICLESYSTEM_DEFLECTOR_KIND(std::int32_t ps, std::int32_t ind, std::int32_t kind);
void PARTICLESYSTEM_DEFLECTOR_FRICTION(std::int32_t ps, std::int32_t ind, double friction);
void PARTICLESYSTEM_CHANGER_REGION(std::int32_t ps, std::int32_t ind, double xmin, double xmax, double ymin,
                                   double ymax, std::int32_t shape);
void PARTICLESYSTEM_CHANGER_TYPES(std::int32_t ps, std::int32_t ind, std::int32_t part1, std::int32_t part2);
void PARTICLESYSTEM_CHANGER_KIND(std::int32_t ps, std::int32_t ind, std::int32_t kind);

// What creation and the step share.
double MYRANDOM(double min, double max, std::int32_t distr);
// Takes no system and returns the particle by value: it is the caller that stores it in PARTICLES
// and keeps PCOUNT in step.
RParticle CREATEPARTICLE(double x, double y, std::int32_t type);
// Is given no type, so the particle's PARTTYPE must be set before the call.
void COMPUTE_COLOR(RParticle& p);
// Particles keep speed and direction, which cannot simply be added: speeds of 3 and 4 at right
// angles make 5, not 7. Such sums go through DIRECTION_TO_VECTOR, are added by component and come
// back through here. Note that the direction is the first result and the speed the second.
void VECTOR_TO_DIRECTION(double h, double v, double& direction, double& speed);
void DIRECTION_TO_VECTOR(double direction, double speed, double& h, double& v);

// The step and the drawing.
void PARTICLESYSTEM_UPDATE(std::int32_t ps);
void PARTICLESYSTEM_UPDATEALL();
void PARTICLESYSTEM_DRAW(std::int32_t ps);
double PARTICLESYSTEM_LARGESTDEPTH();
// Continues from the depth given, so the last result is passed back in. Systems at depths 10, 10
// and 5 need two steps, 10 and then 5, as PARTICLESYSTEM_DRAWDEPTH is called by depth and not by
// system.
double PARTICLESYSTEM_NEXTDEPTH(double depth);
void PARTICLESYSTEM_DRAWDEPTH(double depth);
void DRAWPARTICLE(const RParticle& p, double xo, double yo);
void PART_CREATE_SPRITES();

// Back to the start of a run: no types, no systems and no shape images.
void PARTICLE_RESET();

}  // namespace quon
