// Function_3D.cpp: the 3D built-ins, each converting its arguments and calling one 3D
// or render-state operation.
#include "Function/Function_3D.h"

#include <string>

#include "Code/Face/Code_Error.h"
#include "Function/Function_Main.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_3D.h"
#include "Graphics/Graphics_3D_Model.h"
#include "Graphics/Graphics_OpenGL.h"

namespace quon {

namespace {

// Binds the d3d_ script names to the 3D operations. Each handler has the same signature, reads its
// arguments from fixed places in the array a, calls one operation and hands back either real 0 or
// the operation's own answer. Most handlers are generated by the two macros below, and kFunctions
// pairs each script name with its handler for D3D_FUNCTIONS to give out. No handler looks at n, so
// the caller must supply at least as many arguments as the handler reads. Mode, transform stack,
// lights and models are all kept by the graphics operations; nothing is stored here.
#define D3D_ARGS [[maybe_unused]] CInstance* self, [[maybe_unused]] CInstance* other, \
                 [[maybe_unused]] std::int32_t n, [[maybe_unused]] RValue* a

// Argument readers by role: integer, yes/no, real, colour.
std::int32_t I(const RValue* a, int i) { return ARG_INT(a[i].VAL); }
// Leaves it to ARG_YES which numbers count as yes, so that flags in this family follow one rule;
// compare with that function before testing VAL directly in a new handler.
bool B(const RValue* a, int i) { return ARG_YES(a[i].VAL); }
double R(const RValue* a, int i) { return a[i].VAL; }
common::TGraphicsColor C(const RValue* a, int i) { return static_cast<common::TGraphicsColor>(ARG_INT(a[i].VAL)); }

// A handler that calls one operation and answers real 0.
#define D3D_DO(NAME, CALL)  \
    RValue NAME(D3D_ARGS)   \
    {                       \
        CALL;               \
        return RValue();    \
    }
// A handler answering the operation's yes or no as 1 or 0.
#define D3D_ASK(NAME, CALL) \
    RValue NAME(D3D_ARGS) { return RESULT_YESNO(CALL); }

// Mode and render settings.
RValue F_D3DSTART(D3D_ARGS) { return RESULT_YESNO(GR_3D_SET_MODE(true)); }
// Leaving 3D mode is the same operation as entering it with the flag turned round, so both report
// to the script in the same way: 1 or 0, as GR_3D_SET_MODE answers.
RValue F_D3DEND(D3D_ARGS) { return RESULT_YESNO(GR_3D_SET_MODE(false)); }
// Each such line expands to a complete function, and the call is written out inside its body,
// which is why it can use the parameter a. Commas in the call do no harm, since they stand within
// the call's own parentheses. In the handlers that follow, the index given to a reader is the
// argument's place in the script call: for fog, 0 is the flag, 1 the colour, and 2 and 3 are reals
// narrowed to float. Beginning a primitive without a texture passes -1 in the texture's place.
D3D_DO(F_D3DSETPERSPECTIVE, GR_D3D_SET_PERSPECTIVE(B(a, 0)))
D3D_DO(F_D3DSETHIDDEN, GR_D3D_SET_ZBUFFER(B(a, 0)))
D3D_DO(F_D3DSETDEPTH, GR_3D_SET_DEPTH(R(a, 0)))
D3D_DO(F_D3DSETLIGHTING, GR_D3D_SET_LIGHTING(B(a, 0)))
D3D_DO(F_D3DSETSHADING, GR_D3D_SET_SHADING(B(a, 0)))
D3D_DO(F_D3DSETFOG, GR_D3D_SET_FOG(B(a, 0), C(a, 1), float(R(a, 2)), float(R(a, 3))))
D3D_DO(F_D3DSETCULLING, GR_D3D_SET_CULLING(B(a, 0)))

// Primitives.
D3D_DO(F_D3DPRIMITIVEBEGIN, GR_3D_PRIMITIVE_BEGIN(I(a, 0), -1))
D3D_DO(F_D3DPRIMITIVEBEGINTEXTURE, GR_3D_PRIMITIVE_BEGIN(I(a, 0), I(a, 1)))
D3D_DO(F_D3DPRIMITIVEEND, GR_3D_PRIMITIVE_END())
D3D_DO(F_D3DVERTEX, GR_3D_VERTEX(R(a, 0), R(a, 1), R(a, 2)))
D3D_DO(F_D3DVERTEXCOLOR, GR_3D_VERTEX_COLOR(R(a, 0), R(a, 1), R(a, 2), C(a, 3), R(a, 4)))
D3D_DO(F_D3DVERTEXTEXTURE, GR_3D_VERTEX_TEXTURE(R(a, 0), R(a, 1), R(a, 2), R(a, 3), R(a, 4)))
D3D_DO(F_D3DVERTEXTEXTURECOLOR,
       GR_3D_VERTEX_TEXTURE_COLOR(R(a, 0), R(a, 1), R(a, 2), R(a, 3), R(a, 4), C(a, 5), R(a, 6)))
D3D_DO(F_D3DVERTEXNORMAL, GR_3D_VERTEX_N(R(a, 0), R(a, 1), R(a, 2), R(a, 3), R(a, 4), R(a, 5)))
D3D_DO(F_D3DVERTEXNORMALCOLOR,
       GR_3D_VERTEX_N_COLOR(R(a, 0), R(a, 1), R(a, 2), R(a, 3), R(a, 4), R(a, 5), C(a, 6), R(a, 7)))
D3D_DO(F_D3DVERTEXNORMALTEXTURE,
       GR_3D_VERTEX_N_TEXTURE(R(a, 0), R(a, 1), R(a, 2), R(a, 3), R(a, 4), R(a, 5), R(a, 6), R(a, 7)))
D3D_DO(F_D3DVERTEXNORMALTEXTURECOLOR, GR_3D_VERTEX_N_TEXTURE_COLOR(R(a, 0), R(a, 1), R(a, 2), R(a, 3), R(a, 4),
                                                                   R(a, 5), R(a, 6), R(a, 7), C(a, 8), R(a, 9)))

// Shapes: six corners, texture, two repeats, then what the shape adds.
#define CORNERS(A, F) R(A, F), R(A, F + 1), R(A, F + 2), R(A, F + 3), R(A, F + 4), R(A, F + 5)
D3D_DO(F_D3DDRAWBLOCK, GR_3D_DRAW_BLOCK(CORNERS(a, 0), I(a, 6), R(a, 7), R(a, 8)))
D3D_DO(F_D3DDRAWCYLINDER, GR_3D_DRAW_CYLINDER(CORNERS(a, 0), I(a, 6), R(a, 7), R(a, 8), B(a, 9), I(a, 10)))
D3D_DO(F_D3DDRAWCONE, GR_3D_DRAW_CONE(CORNERS(a, 0), I(a, 6), R(a, 7), R(a, 8), B(a, 9), I(a, 10)))
D3D_DO(F_D3DDRAWELLIPSOID, GR_3D_DRAW_ELLIPSOID(CORNERS(a, 0), I(a, 6), R(a, 7), R(a, 8), I(a, 9)))
D3D_DO(F_D3DDRAWWALL, GR_3D_DRAW_WALL(CORNERS(a, 0), I(a, 6), R(a, 7), R(a, 8)))
D3D_DO(F_D3DDRAWFLOOR, GR_3D_DRAW_FLOOR(CORNERS(a, 0), I(a, 6), R(a, 7), R(a, 8)))

// Projections.
#define NINE(A) R(A, 0), R(A, 1), R(A, 2), R(A, 3), R(A, 4), R(A, 5), R(A, 6), R(A, 7), R(A, 8)
#define AREA(A) R(A, 0), R(A, 1), R(A, 2), R(A, 3), R(A, 4)
D3D_DO(F_D3DSETPROJECTION, GR_3D_PROJECTION_LOOKAT(NINE(a)))
D3D_DO(F_D3DSETPROJECTIONEXT, GR_3D_PROJECTION_LOOKAT_EXT(NINE(a), R(a, 9), R(a, 10), R(a, 11), R(a, 12)))
D3D_DO(F_D3DSETPROJECTIONORTHO, GR_3D_PROJECTION_ORTHO(AREA(a)))
D3D_DO(F_D3DSETPROJECTIONPERSPECTIVE, GR_3D_PROJECTION_PERSPECTIVE(AREA(a)))

// Transforms and the stack.
#define XYZ(A) R(A, 0), R(A, 1), R(A, 2)
D3D_DO(F_D3DTRANSFORMSETIDENTITY, GR_3D_TRANSFORM_SET_IDENTITY())
D3D_DO(F_D3DTRANSFORMSETTRANSLATION, GR_3D_TRANSFORM_SET_TRANSLATION(XYZ(a)))
D3D_DO(F_D3DTRANSFORMSETSCALING, GR_3D_TRANSFORM_SET_SCALING(XYZ(a)))
D3D_DO(F_D3DTRANSFORMSETROTATIONX, GR_3D_TRANSFORM_SET_ROTATION_X(R(a, 0)))
D3D_DO(F_D3DTRANSFORMSETROTATIONY, GR_3D_TRANSFORM_SET_ROTATION_Y(R(a, 0)))
D3D_DO(F_D3DTRANSFORMSETROTATIONZ, GR_3D_TRANSFORM_SET_ROTATION_Z(R(a, 0)))
D3D_DO(F_D3DTRANSFORMSETROTATIONAXIS, GR_3D_TRANSFORM_SET_ROTATION_AXIS(XYZ(a), R(a, 3)))
D3D_DO(F_D3DTRANSFORMADDTRANSLATION, GR_3D_TRANSFORM_ADD_TRANSLATION(XYZ(a)))
D3D_DO(F_D3DTRANSFORMADDSCALING, GR_3D_TRANSFORM_ADD_SCALING(XYZ(a)))
D3D_DO(F_D3DTRANSFORMADDROTATIONX, GR_3D_TRANSFORM_ADD_ROTATION_X(R(a, 0)))
D3D_DO(F_D3DTRANSFORMADDROTATIONY, GR_3D_TRANSFORM_ADD_ROTATION_Y(R(a, 0)))
D3D_DO(F_D3DTRANSFORMADDROTATIONZ, GR_3D_TRANSFORM_ADD_ROTATION_Z(R(a, 0)))
D3D_DO(F_D3DTRANSFORMADDROTATIONAXIS, GR_3D_TRANSFORM_ADD_ROTATION_AXIS(XYZ(a), R(a, 3)))
D3D_DO(F_D3DTRANSFORMSTACKCLEAR, GR_3D_TRANSFORM_STACK_CLEAR())
D3D_ASK(F_D3DTRANSFORMSTACKEMPTY, GR_3D_TRANSFORM_STACK_EMPTY())
D3D_ASK(F_D3DTRANSFORMSTACKPUSH, GR_3D_TRANSFORM_STACK_PUSH())
D3D_ASK(F_D3DTRANSFORMSTACKPOP, GR_3D_TRANSFORM_STACK_POP())
D3D_ASK(F_D3DTRANSFORMSTACKTOP, GR_3D_TRANSFORM_STACK_TOP())
D3D_ASK(F_D3DTRANSFORMSTACKDISCARD, GR_3D_TRANSFORM_STACK_DISCARD())

// Lights.
D3D_DO(F_D3DLIGHTDEFINEDIRECTION, GR_3D_LIGHT_DEFINE_DIRECTION(I(a, 0), R(a, 1), R(a, 2), R(a, 3), C(a, 4)))
D3D_DO(F_D3DLIGHTDEFINEPOINT, GR_3D_LIGHT_DEFINE_POINT(I(a, 0), R(a, 1), R(a, 2), R(a, 3), R(a, 4), C(a, 5)))
D3D_DO(F_D3DLIGHTENABLE, GR_3D_LIGHT_ENABLE(I(a, 0), B(a, 1)))

// Models: the id first, then the drawing operation's arguments without the texture.
RValue F_D3DMODELCREATE(D3D_ARGS) { return RValue::real(GR_3DM_CREATE()); }
// A model id travels through the script as a real: F_D3DMODELCREATE wraps the id it gets, and each
// handler taking a model turns argument 0 back into an integer with I. The id is handed on
// unchecked, so an unknown one is a matter for the model operation. Destroy and clear answer 0
// whatever happened, while load and save give a result that a script can test.
D3D_DO(F_D3DMODELDESTROY, GR_3DM_DESTROY(I(a, 0)))
D3D_DO(F_D3DMODELCLEAR, GR_3DM_CLEAR(I(a, 0)))
D3D_ASK(F_D3DMODELLOAD, GR_3DM_LOADFROMFILE(I(a, 0), a[1].STR.str()))
RValue F_D3DMODELSAVE(D3D_ARGS)
{
    // Copied once, because the same name serves the secure mode check, the message and the save;
    // all three must speak of the same file.
    const std::string name = a[1].STR.str();
    // A game in secure mode writes no file by a path, as with screenshots.
    if (SECURE_MODE_REFUSES(name)) {
        // The refusal is both shown to the player and returned as 0, and it comes before
        // GR_3DM_SAVETOFILE is reached, so a refused save leaves an existing file untouched.
        ERROR_SHOW_ACTION("In secure mode you cannot write file " + name, false);
        // The same answer as for a save that failed, so a script needs only one test for both
        // cases.
        return RESULT_YESNO(false);
    }
    // Reached only when the name was not refused. The operation's success becomes the script's 1
    // or 0.
    return RESULT_YESNO(GR_3DM_SAVETOFILE(I(a, 0), name));
}
// From here on the id in argument 0 moves the rest along by one. Vertex coordinates sit at 1 to 3,
// which is what MXYZ reads, and the corners of a shape at 1 to 6 through CORNERS(a, 1). The drawn
// shapes have corners at 0 to 5 and the texture at 6, so dropping the texture while adding the id
// leaves the repeats at 7 and 8 in both families. Only drawing the model takes a texture, as its
// last argument.
D3D_DO(F_D3DMODELDRAW, GR_3DM_DRAW(I(a, 0), R(a, 1), R(a, 2), R(a, 3), I(a, 4)))
D3D_DO(F_D3DMODELPRIMITIVEBEGIN, GR_3DM_PRIMITIVE_BEGIN(I(a, 0), I(a, 1)))
D3D_DO(F_D3DMODELPRIMITIVEEND, GR_3DM_PRIMITIVE_END(I(a, 0)))
#define MXYZ(A) R(A, 1), R(A, 2), R(A, 3)
D3D_DO(F_D3DMODELVERTEX, GR_3DM_VERTEX(I(a, 0), MXYZ(a)))
D3D_DO(F_D3DMODELVERTEXCOLOR, GR_3DM_VERTEX_COLOR(I(a, 0), MXYZ(a), C(a, 4), R(a, 5)))
D3D_DO(F_D3DMODELVERTEXTEXTURE, GR_3DM_VERTEX_TEXTURE(I(a, 0), MXYZ(a), R(a, 4), R(a, 5)))
D3D_DO(F_D3DMODELVERTEXTEXTURECOLOR,
       GR_3DM_VERTEX_TEXTURE_COLOR(I(a, 0), MXYZ(a), R(a, 4), R(a, 5), C(a, 6), R(a, 7)))
D3D_DO(F_D3DMODELVERTEXNORMAL, GR_3DM_VERTEX_N(I(a, 0), MXYZ(a), R(a, 4), R(a, 5), R(a, 6)))
D3D_DO(F_D3DMODELVERTEXNORMALCOLOR,
       GR_3DM_VERTEX_N_COLOR(I(a, 0), MXYZ(a), R(a, 4), R(a, 5), R(a, 6), C(a, 7), R(a, 8)))
D3D_DO(F_D3DMODELVERTEXNORMALTEXTURE,
       GR_3DM_VERTEX_N_TEXTURE(I(a, 0), MXYZ(a), R(a, 4), R(a, 5), R(a, 6), R(a, 7), R(a, 8)))
D3D_DO(F_D3DMODELVERTEXNORMALTEXTURECOLOR, GR_3DM_VERTEX_N_TEXTURE_COLOR(I(a, 0), MXYZ(a), R(a, 4), R(a, 5),
                                                                         R(a, 6), R(a, 7), R(a, 8), C(a, 9), R(a, 10)))
D3D_DO(F_D3DMODELBLOCK, GR_3DM_BLOCK(I(a, 0), CORNERS(a, 1), R(a, 7), R(a, 8)))
D3D_DO(F_D3DMODELCYLINDER, GR_3DM_CYLINDER(I(a, 0), CORNERS(a, 1), R(a, 7), R(a, 8), B(a, 9), I(a, 10)))
D3D_DO(F_D3DMODELCONE, GR_3DM_CONE(I(a, 0), CORNERS(a, 1), R(a, 7), R(a, 8), B(a, 9), I(a, 10)))
D3D_DO(F_D3DMODELELLIPSOID, GR_3DM_ELLIPSOID(I(a, 0), CORNERS(a, 1), R(a, 7), R(a, 8), I(a, 9)))
D3D_DO(F_D3DMODELWALL, GR_3DM_WALL(I(a, 0), CORNERS(a, 1), R(a, 7), R(a, 8)))
D3D_DO(F_D3DMODELFLOOR, GR_3DM_FLOOR(I(a, 0), CORNERS(a, 1), R(a, 7), R(a, 8)))

// The family's built-ins, in the name table's order.
constexpr RBuiltinHandler kFunctions[] = {
    {"d3d_start", F_D3DSTART},
    {"d3d_end", F_D3DEND},
    {"d3d_set_perspective", F_D3DSETPERSPECTIVE},
    {"d3d_set_hidden", F_D3DSETHIDDEN},
    {"d3d_set_depth", F_D3DSETDEPTH},
    {"d3d_set_lighting", F_D3DSETLIGHTING},
    {"d3d_set_shading", F_D3DSETSHADING},
    {"d3d_set_fog", F_D3DSETFOG},
    {"d3d_set_culling", F_D3DSETCULLING},
    {"d3d_primitive_begin", F_D3DPRIMITIVEBEGIN},
    {"d3d_primitive_begin_texture", F_D3DPRIMITIVEBEGINTEXTURE},
    {"d3d_primitive_end", F_D3DPRIMITIVEEND},
    {"d3d_vertex", F_D3DVERTEX},
    {"d3d_vertex_color", F_D3DVERTEXCOLOR},
    {"d3d_vertex_texture", F_D3DVERTEXTEXTURE},
    {"d3d_vertex_texture_color", F_D3DVERTEXTEXTURECOLOR},
    {"d3d_vertex_normal", F_D3DVERTEXNORMAL},
    {"d3d_vertex_normal_color", F_D3DVERTEXNORMALCOLOR},
    {"d3d_vertex_normal_texture", F_D3DVERTEXNORMALTEXTURE},
    {"d3d_vertex_normal_texture_color", F_D3DVERTEXNORMALTEXTURECOLOR},
    {"d3d_draw_block", F_D3DDRAWBLOCK},
    {"d3d_draw_cylinder", F_D3DDRAWCYLINDER},
    {"d3d_draw_cone", F_D3DDRAWCONE},
    {"d3d_draw_ellipsoid", F_D3DDRAWELLIPSOID},
    {"d3d_draw_wall", F_D3DDRAWWALL},
    {"d3d_draw_floor", F_D3DDRAWFLOOR},
    {"d3d_set_projection", F_D3DSETPROJECTION},
    {"d3d_set_projection_ext", F_D3DSETPROJECTIONEXT},
    {"d3d_set_projection_ortho", F_D3DSETPROJECTIONORTHO},
    {"d3d_set_projection_perspective", F_D3DSETPROJECTIONPERSPECTIVE},
    {"d3d_transform_set_identity", F_D3DTRANSFORMSETIDENTITY},
    {"d3d_transform_set_translation", F_D3DTRANSFORMSETTRANSLATION},
    {"d3d_transform_set_scaling", F_D3DTRANSFORMSETSCALING},
    {"d3d_transform_set_rotation_x", F_D3DTRANSFORMSETROTATIONX},
    {"d3d_transform_set_rotation_y", F_D3DTRANSFORMSETROTATIONY},
    {"d3d_transform_set_rotation_z", F_D3DTRANSFORMSETROTATIONZ},
    {"d3d_transform_set_rotation_axis", F_D3DTRANSFORMSETROTATIONAXIS},
    {"d3d_transform_add_translation", F_D3DTRANSFORMADDTRANSLATION},
    {"d3d_transform_add_scaling", F_D3DTRANSFORMADDSCALING},
    {"d3d_transform_add_rotation_x", F_D3DTRANSFORMADDROTATIONX},
    {"d3d_transform_add_rotation_y", F_D3DTRANSFORMADDROTATIONY},
    {"d3d_transform_add_rotation_z", F_D3DTRANSFORMADDROTATIONZ},
    {"d3d_transform_add_rotation_axis", F_D3DTRANSFORMADDROTATIONAXIS},
    {"d3d_transform_stack_clear", F_D3DTRANSFORMSTACKCLEAR},
    {"d3d_transform_stack_empty", F_D3DTRANSFORMSTACKEMPTY},
    {"d3d_transform_stack_push", F_D3DTRANSFORMSTACKPUSH},
    {"d3d_transform_stack_pop", F_D3DTRANSFORMSTACKPOP},
    {"d3d_transform_stack_top", F_D3DTRANSFORMSTACKTOP},
    {"d3d_transform_stack_discard", F_D3DTRANSFORMSTACKDISCARD},
    {"d3d_light_define_direction", F_D3DLIGHTDEFINEDIRECTION},
    {"d3d_light_define_point", F_D3DLIGHTDEFINEPOINT},
    {"d3d_light_enable", F_D3DLIGHTENABLE},
    {"d3d_model_create", F_D3DMODELCREATE},
    {"d3d_model_destroy", F_D3DMODELDESTROY},
    {"d3d_model_clear", F_D3DMODELCLEAR},
    {"d3d_model_load", F_D3DMODELLOAD},
    {"d3d_model_save", F_D3DMODELSAVE},
    {"d3d_model_draw", F_D3DMODELDRAW},
    {"d3d_model_primitive_begin", F_D3DMODELPRIMITIVEBEGIN},
    {"d3d_model_primitive_end", F_D3DMODELPRIMITIVEEND},
    {"d3d_model_vertex", F_D3DMODELVERTEX},
    {"d3d_model_vertex_color", F_D3DMODELVERTEXCOLOR},
    {"d3d_model_vertex_texture", F_D3DMODELVERTEXTEXTURE},
    {"d3d_model_vertex_texture_color", F_D3DMODELVERTEXTEXTURECOLOR},
    {"d3d_model_vertex_normal", F_D3DMODELVERTEXNORMAL},
    {"d3d_model_vertex_normal_color", F_D3DMODELVERTEXNORMALCOLOR},
    {"d3d_model_vertex_normal_texture", F_D3DMODELVERTEXNORMALTEXTURE},
    {"d3d_model_vertex_normal_texture_color", F_D3DMODELVERTEXNORMALTEXTURECOLOR},
    {"d3d_model_block", F_D3DMODELBLOCK},
    {"d3d_model_cylinder", F_D3DMODELCYLINDER},
    {"d3d_model_cone", F_D3DMODELCONE},
    {"d3d_model_ellipsoid", F_D3DMODELELLIPSOID},
    {"d3d_model_wall", F_D3DMODELWALL},
    {"d3d_model_floor", F_D3DMODELFLOOR},
};
// Checked while compiling, which works because the table is constexpr. A new built-in needs a
// handler above and an entry at the place its name has in the name table; an entry in the wrong
// place stops the build here instead of binding a name to another handler at run time.
static_assert(BUILTINS_IN_NAME_ORDER(kFunctions));

}  // namespace

// The span points at the static table itself, so nothing is copied and it stays valid for the
// whole run. Its length comes from the array, so an added entry needs no count changed.
std::span<const RBuiltinHandler> D3D_FUNCTIONS() { return kFunctions; }

}  // namespace quon
