// Graphics_3D.h: the 3D mode, the drawing depth, the 4 x 4 matrix and vector maths
// (left-handed, row vectors: a point p becomes p x M), projections, the world transform
// and its stack, and what is drawn in 3D: primitives with normals, shapes and lights.
#pragma once
#include <array>
#include <cstdint>

#include "Support/Support_Color.h"

namespace quon {

struct TMATRIX {
    float _11 = 0, _12 = 0, _13 = 0, _14 = 0;
    float _21 = 0, _22 = 0, _23 = 0, _24 = 0;
    float _31 = 0, _32 = 0, _33 = 0, _34 = 0;
    float _41 = 0, _42 = 0, _43 = 0, _44 = 0;
    // The sixteen values in storage order, row by row.
    float* M() { return &_11; }
    const float* M() const { return &_11; }
    float& at(int row, int column) { return M()[row * 4 + column]; }
    float at(int row, int column) const { return M()[row * 4 + column]; }
};
static_assert(sizeof(TMATRIX) == 16 * sizeof(float));

using TGLMATRIX = std::array<float, 16>;

struct TVECTOR {
    float X = 0, Y = 0, Z = 0, W = 1;
};

extern const TMATRIX IDENTITYMATRIX;
extern const TVECTOR NULLVECTOR;

// 3D mode on (between the 3D start and end); false while the runner draws in 2D.
extern bool GR_3DMODE;
// The z of every 2D vertex and textured quad; 0 in 2D mode.
extern double GR_DEPTH;
// The matrices last given to GL: projection, camera and world transform.
extern TMATRIX PROJECTION, VIEW, WORLD;

// Switches 3D mode; a real change resets the render state (surfaces go, the screen is
// cleared) and the perspective and depth-buffer flags follow the mode.
bool GR_3D_SET_MODE(bool threeD);
// Back to the start of a run: 2D, depth 0, an empty transform stack and primitive buffer.
void GR_3D_INIT();

// In 3D mode the depth held to -16000..16000; in 2D mode always 0.
void GR_3D_SET_DEPTH(double newDepth);
// Clears the depth buffer only.
void GR_3D_CLEAR_Z();

TMATRIX BUILDORTHOGRAPHICMATRIXLH(float viewportWidth, float viewportHeight, float nearPlane, float farPlane);
TMATRIX BUILDPROJECTIONMATRIXPERSPECTIVELH(float w, float h, float nearPlane, float farPlane);
TMATRIX BUILDPROJECTIONMATRIXPERSPECTIVEFOVLH(float fieldOfView, float aspect, float nearPlane, float farPlane);
TMATRIX BUILDLOOKATMATRIXLH(const TVECTOR& position, const TVECTOR& target, const TVECTOR& up);
// B x A: B applied first.
TMATRIX MATRIXMULTIPLY(const TMATRIX& a, const TMATRIX& b);
// The point p x M (W taken as 1).
TVECTOR VECTORTRANSFORM(const TVECTOR& p, const TMATRIX& m);

// Each overwrites the whole matrix. The single-axis builders take radians and build
// the transposed rotation, so callers pass the negated angle.
void MATRIXTRANSLATE(float tx, float ty, float tz, TMATRIX& aMatrix);
void MATRIXSCALE(float sx, float sy, float sz, TMATRIX& aMatrix);
void MATRIXROTATEX(float fRads, TMATRIX& mat);
void MATRIXROTATEY(float fRads, TMATRIX& mat);
void MATRIXROTATEZ(float fRads, TMATRIX& mat);
void MATRIXROTATE(float fRads, float x, float y, float z, TMATRIX& mat);

TVECTOR VECTOR(float x, float y, float z, float w = 1);
TVECTOR VECTORSUBTRACT(const TVECTOR& a, const TVECTOR& b);
float VECTORDOTPRODUCT(const TVECTOR& a, const TVECTOR& b);
TVECTOR VECTORCROSSPRODUCT(const TVECTOR& a, const TVECTOR& b);
float VECTORLENGTH(const TVECTOR* v);
void VECTORNORMALIZE(TVECTOR* v);

TGLMATRIX CREATEGLMATRIX(const TMATRIX& m);

// Projections; each resets the world transform.
void GR_3D_PROJECTION_LOOKAT(double xf, double yf, double zf, double xa, double ya, double za, double xu, double yu,
                             double zu);
void GR_3D_PROJECTION_LOOKAT_EXT(double xf, double yf, double zf, double xa, double ya, double za, double xu,
                                 double yu, double zu, double angle, double aspect, double zmin, double zmax);
void GR_3D_PROJECTION_ORTHO(double x, double y, double w, double h, double angle);
void GR_3D_PROJECTION_PERSPECTIVE(double x, double y, double w, double h, double angle);

// The world transform: SET replaces it, ADD applies the new one after it. Degrees.
void GR_3D_TRANSFORM_SET_IDENTITY();
void GR_3D_TRANSFORM_SET_TRANSLATION(double x, double y, double z);
void GR_3D_TRANSFORM_SET_SCALING(double x, double y, double z);
void GR_3D_TRANSFORM_SET_ROTATION_X(double angle);
void GR_3D_TRANSFORM_SET_ROTATION_Y(double angle);
void GR_3D_TRANSFORM_SET_ROTATION_Z(double angle);
void GR_3D_TRANSFORM_SET_ROTATION_AXIS(double x, double y, double z, double angle);
void GR_3D_TRANSFORM_ADD_TRANSLATION(double x, double y, double z);
void GR_3D_TRANSFORM_ADD_SCALING(double x, double y, double z);
void GR_3D_TRANSFORM_ADD_ROTATION_X(double angle);
void GR_3D_TRANSFORM_ADD_ROTATION_Y(double angle);
void GR_3D_TRANSFORM_ADD_ROTATION_Z(double angle);
void GR_3D_TRANSFORM_ADD_ROTATION_AXIS(double x, double y, double z, double angle);

// Saved world transforms: MAXMSTACK + 1 entries.
constexpr std::int32_t MAXMSTACK = 1000;
void GR_3D_TRANSFORM_STACK_CLEAR();
bool GR_3D_TRANSFORM_STACK_EMPTY();
bool GR_3D_TRANSFORM_STACK_PUSH();
bool GR_3D_TRANSFORM_STACK_POP();
bool GR_3D_TRANSFORM_STACK_TOP();
bool GR_3D_TRANSFORM_STACK_DISCARD();

// One buffered 3D vertex; R, G, B, A are COLOR's channels as sent.
struct VERTEX_NORMAL {
    TVECTOR P;
    TVECTOR N{0, 0, 0, 1};
    std::uint32_t COLOR = 0;
    float TU = 0, TV = 0;
    std::uint8_t R = 0, G = 0, B = 0, A = 0;
};
// The most vertices a 3D primitive holds; later ones are dropped.
constexpr std::int32_t kPrimitive3DVertices = 1001;

// The one 3D primitive buffer: begin drops what it holds, end draws it and keeps it.
void GR_3D_PRIMITIVE_BEGIN(std::int32_t kind, std::int32_t tex);
void GR_3D_PRIMITIVE_END();
// Vertices buffered so far, and one of them (for tests and models).
std::int32_t GR_3D_PRIMITIVE_COUNT();
const VERTEX_NORMAL& GR_3D_PRIMITIVE_VERTEX(std::int32_t index);
void GR_3D_VERTEX(double xx, double yy, double zz);
void GR_3D_VERTEX_COLOR(double xx, double yy, double zz, common::TGraphicsColor col, double alpha);
void GR_3D_VERTEX_TEXTURE(double xx, double yy, double zz, double u, double v);
void GR_3D_VERTEX_TEXTURE_COLOR(double xx, double yy, double zz, double u, double v, common::TGraphicsColor col,
                                double alpha);
void GR_3D_VERTEX_N(double xx, double yy, double zz, double xn, double yn, double zn);
void GR_3D_VERTEX_N_COLOR(double xx, double yy, double zz, double xn, double yn, double zn,
                          common::TGraphicsColor col, double alpha);
void GR_3D_VERTEX_N_TEXTURE(double xx, double yy, double zz, double xn, double yn, double zn, double u, double v);
void GR_3D_VERTEX_N_TEXTURE_COLOR(double xx, double yy, double zz, double xn, double yn, double zn, double u,
                                  double v, common::TGraphicsColor col, double alpha);

// Shapes force texture repeat on while they draw and put the setting back after.
void GR_3D_DRAW_BLOCK(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t tex,
                      double hrep, double vrep);
void GR_3D_DRAW_CYLINDER(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t tex,
                         double hrep, double vrep, bool close, std::int32_t steps);
void GR_3D_DRAW_CONE(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t tex,
                     double hrep, double vrep, bool close, std::int32_t steps);
void GR_3D_DRAW_ELLIPSOID(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t tex,
                          double hrep, double vrep, std::int32_t steps);
void GR_3D_DRAW_WALL(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t tex,
                     double hrep, double vrep);
void GR_3D_DRAW_FLOOR(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t tex,
                      double hrep, double vrep);

// Lights 0..7; other indices do nothing.
void GR_3D_LIGHT_DEFINE_DIRECTION(std::int32_t ind, double x, double y, double z, common::TGraphicsColor col);
void GR_3D_LIGHT_DEFINE_POINT(std::int32_t ind, double x, double y, double z, double range,
                              common::TGraphicsColor col);
void GR_3D_LIGHT_ENABLE(std::int32_t ind, bool enable);
// Gives GL the defined lights' places again under the camera now in force, so they stand
// where they were put in the world; each change of camera calls it.
void GR_3D_PLACE_LIGHTS();

}  // namespace quon
