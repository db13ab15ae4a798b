// Graphics_3D.h: the 3D mode flag, the drawing depth, and the 4 x 4 matrix and vector
// maths (left-handed, row vectors: a point p becomes p x M) that projections use.
#pragma once
#include <array>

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

TVECTOR VECTOR(float x, float y, float z, float w = 1);
TVECTOR VECTORSUBTRACT(const TVECTOR& a, const TVECTOR& b);
float VECTORDOTPRODUCT(const TVECTOR& a, const TVECTOR& b);
TVECTOR VECTORCROSSPRODUCT(const TVECTOR& a, const TVECTOR& b);
float VECTORLENGTH(const TVECTOR* v);
void VECTORNORMALIZE(TVECTOR* v);

TGLMATRIX CREATEGLMATRIX(const TMATRIX& m);

}  // namespace quon
