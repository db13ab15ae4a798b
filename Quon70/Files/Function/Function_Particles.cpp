// Function_Particles.cpp: the particle and effect built-ins; each rounds its integer
// arguments, calls one engine operation and gives back its answer.
#include "Function/Function_Particles.h"

#include "Function/Function_Main.h"
#include "Particle/Particle_Main.h"
#include "Run/Particle_Effect.h"

namespace quon {

namespace {

// Gives the handlers the one signature that the table at the end stores. Most of them use only a,
// hence the maybe_unused marks. None looks at n, so the caller must supply as many values as the
// highest index a handler reads: part_type_color_rgb reads a[0] to a[6] and therefore needs seven.
#define PART_ARGS [[maybe_unused]] CInstance* self, [[maybe_unused]] CInstance* other, [[maybe_unused]] std::int32_t n, \
                  [[maybe_unused]] RValue* a

// Used for ids, counts, colours and kinds. It reads the numeric field VAL and leaves the rounding
// to ARG_INT, so an argument of 2.6 reaches the engine as 3.
std::int32_t I(const RValue* a, int i) { return ARG_INT(a[i].VAL); }
// Passes the number on unrounded. Sizes, speeds, angles and positions need this, because a value
// such as 0.05 would turn into 0 if it went through I.
double R(const RValue* a, int i) { return a[i].VAL; }
// Leaves the threshold between no and yes to ARG_YES, so flags here follow the same rule as those
// of other code that uses it.
bool B(const RValue* a, int i) { return ARG_YES(a[i].VAL); }
// The answer of handlers that only have an effect. They put it on the right of a comma operator,
// after the engine call.
RValue none() { return RValue(); }
// The conversion to a real is exact, since a double holds every 32-bit integer; an id therefore
// comes back unchanged when the script passes it in again.
RValue number(std::int32_t v) { return RValue::real(v); }

// Types.
RValue F_PARTTYPECREATE(PART_ARGS) { return number(PARTICLETYPE_CREATE()); }
// The comma operator completes the engine call before none() builds the result, so the one return
// statement does the work and then answers. The other handlers without a result of their own are
// written the same way.
RValue F_PARTTYPEDESTROY(PART_ARGS) { return PARTICLETYPE_DESTROY(I(a, 0)), none(); }
RValue F_PARTTYPEEXISTS(PART_ARGS) { return RESULT_YESNO(PARTICLETYPE_EXISTS(I(a, 0))); }
RValue F_PARTTYPECLEAR(PART_ARGS) { return PARTICLETYPE_CLEAR(I(a, 0)), none(); }
RValue F_PARTTYPESHAPE(PART_ARGS) { return PARTICLETYPE_SHAPE(I(a, 0), I(a, 1)), none(); }
// Two ids come first, the particle type and the sprite, then three separate flags in the order in
// which the engine operation takes them.
RValue F_PARTTYPESPRITE(PART_ARGS) { return PARTICLETYPE_SPRITE(I(a, 0), I(a, 1), B(a, 2), B(a, 3), B(a, 4)), none(); }
RValue F_PARTTYPESIZE(PART_ARGS) { return PARTICLETYPE_SIZE(I(a, 0), R(a, 1), R(a, 2), R(a, 3), R(a, 4)), none(); }
RValue F_PARTTYPESCALE(PART_ARGS) { return PARTICLETYPE_SCALE(I(a, 0), R(a, 1), R(a, 2)), none(); }
// Both bounds are rounded, so a lifetime is counted in whole units: 20.4 and 30.6 arrive as 20 and
// 31.
RValue F_PARTTYPELIFE(PART_ARGS) { return PARTICLETYPE_LIFE(I(a, 0), I(a, 1), I(a, 2)), none(); }
RValue F_PARTTYPESTEP(PART_ARGS) { return PARTICLETYPE_STEP(I(a, 0), I(a, 1), I(a, 2)), none(); }
RValue F_PARTTYPEDEATH(PART_ARGS) { return PARTICLETYPE_DEATH(I(a, 0), I(a, 1), I(a, 2)), none(); }
RValue F_PARTTYPESPEED(PART_ARGS) { return PARTICLETYPE_SPEED(I(a, 0), R(a, 1), R(a, 2), R(a, 3), R(a, 4)), none(); }
RValue F_PARTTYPEDIRECTION(PART_ARGS)
{
    return PARTICLETYPE_DIRECTION(I(a, 0), R(a, 1), R(a, 2), R(a, 3), R(a, 4)), none();
}
RValue F_PARTTYPEORIENTATION(PART_ARGS)
{
    // Has the four reals of the direction handler and one flag more, read from a[5].
    return PARTICLETYPE_ORIENTATION(I(a, 0), R(a, 1), R(a, 2), R(a, 3), R(a, 4), B(a, 5)), none();
}
RValue F_PARTTYPEGRAVITY(PART_ARGS) { return PARTICLETYPE_GRAVITY(I(a, 0), R(a, 1), R(a, 2)), none(); }
RValue F_PARTTYPECOLORMIX(PART_ARGS) { return PARTICLETYPE_COLOR_MIX(I(a, 0), I(a, 1), I(a, 2)), none(); }
RValue F_PARTTYPECOLORRGB(PART_ARGS)
{
    // After the type id come six integers, two for each colour component, so fractions in a
    // component are rounded away before the engine sees them.
    return PARTICLETYPE_COLOR_RGB(I(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4), I(a, 5), I(a, 6)), none();
}
RValue F_PARTTYPECOLORHSV(PART_ARGS)
{
    return PARTICLETYPE_COLOR_HSV(I(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4), I(a, 5), I(a, 6)), none();
}
RValue F_PARTTYPECOLOR1(PART_ARGS) { return PARTICLETYPE_COLOR1(I(a, 0), I(a, 1)), none(); }
RValue F_PARTTYPECOLOR2(PART_ARGS) { return PARTICLETYPE_COLOR2(I(a, 0), I(a, 1), I(a, 2)), none(); }
// Also serves the plain name part_type_color, which therefore needs all three colours as well as
// the type id.
RValue F_PARTTYPECOLOR3(PART_ARGS) { return PARTICLETYPE_COLOR3(I(a, 0), I(a, 1), I(a, 2), I(a, 3)), none(); }
RValue F_PARTTYPEALPHA1(PART_ARGS) { return PARTICLETYPE_ALPHA1(I(a, 0), R(a, 1)), none(); }
RValue F_PARTTYPEALPHA2(PART_ARGS) { return PARTICLETYPE_ALPHA2(I(a, 0), R(a, 1), R(a, 2)), none(); }
// Alpha stays a real because its useful values are fractions. The plain name part_type_alpha leads
// here too and takes three values.
RValue F_PARTTYPEALPHA3(PART_ARGS) { return PARTICLETYPE_ALPHA3(I(a, 0), R(a, 1), R(a, 2), R(a, 3)), none(); }
RValue F_PARTTYPEBLEND(PART_ARGS) { return PARTICLETYPE_BLEND(I(a, 0), B(a, 1)), none(); }

// Systems and their particles.
RValue F_PARTSYSTEMCREATE(PART_ARGS) { return number(PARTICLESYSTEM_CREATE()); }
RValue F_PARTSYSTEMDESTROY(PART_ARGS) { return PARTICLESYSTEM_DESTROY(I(a, 0)), none(); }
// Gives a yes or no answer for an id, so a script can test a system before it uses it.
RValue F_PARTSYSTEMEXISTS(PART_ARGS) { return RESULT_YESNO(PARTICLESYSTEM_EXISTS(I(a, 0))); }
RValue F_PARTSYSTEMCLEAR(PART_ARGS) { return PARTICLESYSTEM_CLEAR(I(a, 0)), none(); }
RValue F_PARTSYSTEMDRAWORDER(PART_ARGS) { return PARTICLESYSTEM_DRAWORDER(I(a, 0), B(a, 1)), none(); }
// The depth is handed on unrounded, unlike an object's depth in object_set_depth, which is rounded
// to an integer.
RValue F_PARTSYSTEMDEPTH(PART_ARGS) { return PARTICLESYSTEM_DEPTH(I(a, 0), R(a, 1)), none(); }
RValue F_PARTSYSTEMPOSITION(PART_ARGS) { return PARTICLESYSTEM_POSITION(I(a, 0), R(a, 1), R(a, 2)), none(); }
RValue F_PARTSYSTEMAUTOMATICUPDATE(PART_ARGS) { return PARTICLESYSTEM_AUTOMATICUPDATE(I(a, 0), B(a, 1)), none(); }
RValue F_PARTSYSTEMAUTOMATICDRAW(PART_ARGS) { return PARTICLESYSTEM_AUTOMATICDRAW(I(a, 0), B(a, 1)), none(); }
// Lets a script advance a system itself; the next handler does the same for drawing. They are the
// by-hand counterparts of the two automatic flags set above.
RValue F_PARTSYSTEMUPDATE(PART_ARGS) { return PARTICLESYSTEM_UPDATE(I(a, 0)), none(); }
RValue F_PARTSYSTEMDRAWIT(PART_ARGS) { return PARTICLESYSTEM_DRAW(I(a, 0)), none(); }
RValue F_PARTPARTICLESCREATE(PART_ARGS)
{
    // The position stays real, while the particle type and the number of particles are rounded.
    // The script's argument order is also the engine's order.
    return PARTICLESYSTEM_PARTICLES_CREATE(I(a, 0), R(a, 1), R(a, 2), I(a, 3), I(a, 4)), none();
}
RValue F_PARTPARTICLESCREATECOLOR(PART_ARGS)
{
    // Differs from the handler above in the colour, which is placed between the type and the
    // number, so the number moves from a[4] to a[5].
    return PARTICLESYSTEM_PARTICLES_CREATE_COLOR(I(a, 0), R(a, 1), R(a, 2), I(a, 3), I(a, 4), I(a, 5)), none();
}
RValue F_PARTPARTICLESCLEAR(PART_ARGS) { return PARTICLESYSTEM_PARTICLES_CLEAR(I(a, 0)), none(); }
RValue F_PARTPARTICLESCOUNT(PART_ARGS) { return number(PARTICLESYSTEM_PARTICLES_COUNT(I(a, 0))); }

// The slot operations every part kind has.
#define PART_SLOT_HANDLERS(KIND)                                                                                 \
    RValue F_PART##KIND##CREATE(PART_ARGS) { return number(PARTICLESYSTEM_##KIND##_CREATE(I(a, 0))); }              \
    RValue F_PART##KIND##DESTROY(PART_ARGS) { return PARTICLESYSTEM_##KIND##_DESTROY(I(a, 0), I(a, 1)), none(); }    \
    RValue F_PART##KIND##DESTROYALL(PART_ARGS) { return PARTICLESYSTEM_##KIND##_DESTROYALL(I(a, 0)), none(); }       \
    RValue F_PART##KIND##EXISTS(PART_ARGS) { return RESULT_YESNO(PARTICLESYSTEM_##KIND##_EXISTS(I(a, 0), I(a, 1))); } \
    RValue F_PART##KIND##CLEAR(PART_ARGS) { return PARTICLESYSTEM_##KIND##_CLEAR(I(a, 0), I(a, 1)), none(); }
// Each use defines five handlers. KIND is pasted into both the handler's name and the engine's, so
// EMITTER yields F_PARTEMITTERCREATE, which calls PARTICLESYSTEM_EMITTER_CREATE. A new kind needs
// all five engine operations under that pattern. Creating and destroying all take only the system
// id; the other three take the system id and then the part's own id.
PART_SLOT_HANDLERS(EMITTER)
PART_SLOT_HANDLERS(ATTRACTOR)
PART_SLOT_HANDLERS(DESTROYER)
PART_SLOT_HANDLERS(DEFLECTOR)
PART_SLOT_HANDLERS(CHANGER)
#undef PART_SLOT_HANDLERS

RValue F_PARTEMITTERREGION(PART_ARGS)
{
    // The four edges of the region stay real; the two integers that follow are codes that the
    // engine interprets, and they are not checked here.
    return PARTICLESYSTEM_EMITTER_REGION(I(a, 0), I(a, 1), R(a, 2), R(a, 3), R(a, 4), R(a, 5), I(a, 6), I(a, 7)),
           none();
}
RValue F_PARTEMITTERBURST(PART_ARGS)
{
    // Burst and stream read the same four integers and differ only in the engine operation they
    // reach, so the two must keep the same argument order.
    return PARTICLESYSTEM_EMITTER_BURST(I(a, 0), I(a, 1), I(a, 2), I(a, 3)), none();
}
RValue F_PARTEMITTERSTREAM(PART_ARGS)
{
    return PARTICLESYSTEM_EMITTER_STREAM(I(a, 0), I(a, 1), I(a, 2), I(a, 3)), none();
}
RValue F_PARTATTRACTORPOSITION(PART_ARGS)
{
    return PARTICLESYSTEM_ATTRACTOR_POSITION(I(a, 0), I(a, 1), R(a, 2), R(a, 3)), none();
}
RValue F_PARTATTRACTORFORCE(PART_ARGS)
{
    // Mixes all three conversions: two real amounts, an integer code in a[4] and a flag in a[5].
    return PARTICLESYSTEM_ATTRACTOR_FORCE(I(a, 0), I(a, 1), R(a, 2), R(a, 3), I(a, 4), B(a, 5)), none();
}
RValue F_PARTDESTROYERREGION(PART_ARGS)
{
    return PARTICLESYSTEM_DESTROYER_REGION(I(a, 0), I(a, 1), R(a, 2), R(a, 3), R(a, 4), R(a, 5), I(a, 6)), none();
}
RValue F_PARTDEFLECTORREGION(PART_ARGS)
{
    // Takes only the four edges. The destroyer and changer regions read one more integer, a[6],
    // which a deflector does not have.
    return PARTICLESYSTEM_DEFLECTOR_REGION(I(a, 0), I(a, 1), R(a, 2), R(a, 3), R(a, 4), R(a, 5)), none();
}
RValue F_PARTDEFLECTORKIND(PART_ARGS) { return PARTICLESYSTEM_DEFLECTOR_KIND(I(a, 0), I(a, 1), I(a, 2)), none(); }
RValue F_PARTDEFLECTORFRICTION(PART_ARGS)
{
    // The friction is a real, so small fractions reach the engine.
    return PARTICLESYSTEM_DEFLECTOR_FRICTION(I(a, 0), I(a, 1), R(a, 2)), none();
}
RValue F_PARTCHANGERREGION(PART_ARGS)
{
    return PARTICLESYSTEM_CHANGER_REGION(I(a, 0), I(a, 1), R(a, 2), R(a, 3), R(a, 4), R(a, 5), I(a, 6)), none();
}
RValue F_PARTCHANGERKIND(PART_ARGS) { return PARTICLESYSTEM_CHANGER_KIND(I(a, 0), I(a, 1), I(a, 2)), none(); }
RValue F_PARTCHANGERTYPES(PART_ARGS)
{
    // After the system and the changer come two particle type ids. They are passed on in the order
    // given, and swapping them would reverse their roles.
    return PARTICLESYSTEM_CHANGER_TYPES(I(a, 0), I(a, 1), I(a, 2), I(a, 3)), none();
}

// Effects.
RValue F_EFFECTCREATEBELOW(PART_ARGS) { return EFFECT_CREATE(true, I(a, 0), R(a, 1), R(a, 2), I(a, 3), I(a, 4)), none(); }
// Shares EFFECT_CREATE with the handler above. The first argument alone tells the layers apart:
// true asks for below, false for above.
RValue F_EFFECTCREATEABOVE(PART_ARGS) { return EFFECT_CREATE(false, I(a, 0), R(a, 1), R(a, 2), I(a, 3), I(a, 4)), none(); }
// Takes no arguments and names no system, so it applies to the effects as a whole.
RValue F_EFFECTCLEAR(PART_ARGS) { return EFFECT_CLEAR(), none(); }

#undef PART_ARGS

}  // namespace

namespace {

// The color and alpha names without a count share the three-value handlers.
// The family's built-ins, in the name table's order.
constexpr RBuiltinHandler kFunctions[] = {
    {"part_type_create", F_PARTTYPECREATE},
    {"part_type_destroy", F_PARTTYPEDESTROY},
    {"part_type_exists", F_PARTTYPEEXISTS},
    {"part_type_clear", F_PARTTYPECLEAR},
    {"part_type_shape", F_PARTTYPESHAPE},
    {"part_type_sprite", F_PARTTYPESPRITE},
    {"part_type_size", F_PARTTYPESIZE},
    {"part_type_scale", F_PARTTYPESCALE},
    {"part_type_life", F_PARTTYPELIFE},
    {"part_type_step", F_PARTTYPESTEP},
    {"part_type_death", F_PARTTYPEDEATH},
    {"part_type_speed", F_PARTTYPESPEED},
    {"part_type_direction", F_PARTTYPEDIRECTION},
    {"part_type_orientation", F_PARTTYPEORIENTATION},
    {"part_type_gravity", F_PARTTYPEGRAVITY},
    {"part_type_color_mix", F_PARTTYPECOLORMIX},
    {"part_type_color_rgb", F_PARTTYPECOLORRGB},
    {"part_type_color_hsv", F_PARTTYPECOLORHSV},
    {"part_type_color1", F_PARTTYPECOLOR1},
    {"part_type_color2", F_PARTTYPECOLOR2},
    {"part_type_color3", F_PARTTYPECOLOR3},
    {"part_type_color", F_PARTTYPECOLOR3},
    {"part_type_alpha1", F_PARTTYPEALPHA1},
    {"part_type_alpha2", F_PARTTYPEALPHA2},
    {"part_type_alpha3", F_PARTTYPEALPHA3},
    {"part_type_alpha", F_PARTTYPEALPHA3},
    {"part_type_blend", F_PARTTYPEBLEND},
    {"part_system_create", F_PARTSYSTEMCREATE},
    {"part_system_destroy", F_PARTSYSTEMDESTROY},
    {"part_system_exists", F_PARTSYSTEMEXISTS},
    {"part_system_clear", F_PARTSYSTEMCLEAR},
    {"part_system_draw_order", F_PARTSYSTEMDRAWORDER},
    {"part_system_depth", F_PARTSYSTEMDEPTH},
    {"part_system_position", F_PARTSYSTEMPOSITION},
    {"part_system_automatic_update", F_PARTSYSTEMAUTOMATICUPDATE},
    {"part_system_automatic_draw", F_PARTSYSTEMAUTOMATICDRAW},
    {"part_system_update", F_PARTSYSTEMUPDATE},
    {"part_system_drawit", F_PARTSYSTEMDRAWIT},
    {"part_particles_create", F_PARTPARTICLESCREATE},
    {"part_particles_create_color", F_PARTPARTICLESCREATECOLOR},
    {"part_particles_clear", F_PARTPARTICLESCLEAR},
    {"part_particles_count", F_PARTPARTICLESCOUNT},
    {"part_emitter_create", F_PARTEMITTERCREATE},
    {"part_emitter_destroy", F_PARTEMITTERDESTROY},
    {"part_emitter_destroy_all", F_PARTEMITTERDESTROYALL},
    {"part_emitter_exists", F_PARTEMITTEREXISTS},
    {"part_emitter_clear", F_PARTEMITTERCLEAR},
    {"part_emitter_region", F_PARTEMITTERREGION},
    {"part_emitter_burst", F_PARTEMITTERBURST},
    {"part_emitter_stream", F_PARTEMITTERSTREAM},
    {"part_attractor_create", F_PARTATTRACTORCREATE},
    {"part_attractor_destroy", F_PARTATTRACTORDESTROY},
    {"part_attractor_destroy_all", F_PARTATTRACTORDESTROYALL},
    {"part_attractor_exists", F_PARTATTRACTOREXISTS},
    {"part_attractor_clear", F_PARTATTRACTORCLEAR},
    {"part_attractor_position", F_PARTATTRACTORPOSITION},
    {"part_attractor_force", F_PARTATTRACTORFORCE},
    {"part_destroyer_create", F_PARTDESTROYERCREATE},
    {"part_destroyer_destroy", F_PARTDESTROYERDESTROY},
    {"part_destroyer_destroy_all", F_PARTDESTROYERDESTROYALL},
    {"part_destroyer_exists", F_PARTDESTROYEREXISTS},
    {"part_destroyer_clear", F_PARTDESTROYERCLEAR},
    {"part_destroyer_region", F_PARTDESTROYERREGION},
    {"part_deflector_create", F_PARTDEFLECTORCREATE},
    {"part_deflector_destroy", F_PARTDEFLECTORDESTROY},
    {"part_deflector_destroy_all", F_PARTDEFLECTORDESTROYALL},
    {"part_deflector_exists", F_PARTDEFLECTOREXISTS},
    {"part_deflector_clear", F_PARTDEFLECTORCLEAR},
    {"part_deflector_region", F_PARTDEFLECTORREGION},
    {"part_deflector_kind", F_PARTDEFLECTORKIND},
    {"part_deflector_friction", F_PARTDEFLECTORFRICTION},
    {"part_changer_create", F_PARTCHANGERCREATE},
    {"part_changer_destroy", F_PARTCHANGERDESTROY},
    {"part_changer_destroy_all", F_PARTCHANGERDESTROYALL},
    {"part_changer_exists", F_PARTCHANGEREXISTS},
    {"part_changer_clear", F_PARTCHANGERCLEAR},
    {"part_changer_region", F_PARTCHANGERREGION},
    {"part_changer_kind", F_PARTCHANGERKIND},
    {"part_changer_types", F_PARTCHANGERTYPES},
    {"effect_create_below", F_EFFECTCREATEBELOW},
    {"effect_create_above", F_EFFECTCREATEABOVE},
    {"effect_clear", F_EFFECTCLEAR},
};
// A row added out of order fails here during compilation and not later in a running game.
static_assert(BUILTINS_IN_NAME_ORDER(kFunctions));

}  // namespace

// Hands out a view of the constant table; nothing is copied or allocated, and the view does not
// expire.
std::span<const RBuiltinHandler> PARTICLE_FUNCTIONS() { return kFunctions; }

}  // namespace quon
