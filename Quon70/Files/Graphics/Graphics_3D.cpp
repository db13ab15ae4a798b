// Graphics_3D.cpp: drawing depth and the matrix builders shared by 2D and 3D views.
#include "Graphics/Graphics_3D.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Graphics_Context.h"

namespace quon {

namespace {

TMATRIX identity()
{
    TMATRIX m;
    m._11 = m._22 = m._33 = m._44 = 1;
    return m;
}

}  // namespace

const TMATRIX IDENTITYMATRIX = identity();
const TVECTOR NULLVECTOR{0, 0, 0, 1};

bool GR_3DMODE = false;
double GR_DEPTH = 0;
TMATRIX PROJECTION, VIEW, WORLD;

void GR_3D_SET_DEPTH(double newDepth)
{
    GR_DEPTH = GR_3DMODE ? std::clamp(newDepth, -16000.0, 16000.0) : 0.0;
    if (std::isnan(GR_DEPTH)) GR_DEPTH = 0;
}

void GR_3D_CLEAR_Z() { GR_CONTEXT().device().clear(gl::DEPTH_BUFFER_BIT); }

TMATRIX BUILDORTHOGRAPHICMATRIXLH(float w, float h, float zn, float zf)
{
    TMATRIX m;
    m._11 = 2 / w;
    m._22 = 2 / h;
    m._33 = 1 / (zf - zn);
    m._43 = zn / (zn - zf);
    m._44 = 1;
    return m;
}

TMATRIX BUILDPROJECTIONMATRIXPERSPECTIVELH(float w, float h, float zn, float zf)
{
    TMATRIX m;
    m._11 = 2 * zn / w;
    m._22 = 2 * zn / h;
    m._33 = zf / (zf - zn);
    m._34 = 1;
    m._43 = zn * zf / (zn - zf);
    return m;
}

TMATRIX BUILDPROJECTIONMATRIXPERSPECTIVEFOVLH(float fov, float aspect, float zn, float zf)
{
    const float yscale = 1 / std::tan(fov * float(M_PI) / 180 / 2);
    TMATRIX m;
    m._11 = yscale / aspect;
    m._22 = yscale;
    m._33 = zf / (zf - zn);
    m._34 = 1;
    m._43 = -zn * zf / (zf - zn);
    return m;
}

TMATRIX BUILDLOOKATMATRIXLH(const TVECTOR& position, const TVECTOR& target, const TVECTOR& up)
{
    TVECTOR zaxis = VECTORSUBTRACT(target, position);
    VECTORNORMALIZE(&zaxis);
    TVECTOR xaxis = VECTORCROSSPRODUCT(up, zaxis);
    VECTORNORMALIZE(&xaxis);
    const TVECTOR yaxis = VECTORCROSSPRODUCT(zaxis, xaxis);
    TMATRIX m;
    m._11 = xaxis.X, m._12 = yaxis.X, m._13 = zaxis.X;
    m._21 = xaxis.Y, m._22 = yaxis.Y, m._23 = zaxis.Y;
    m._31 = xaxis.Z, m._32 = yaxis.Z, m._33 = zaxis.Z;
    m._41 = -VECTORDOTPRODUCT(xaxis, position);
    m._42 = -VECTORDOTPRODUCT(yaxis, position);
    m._43 = -VECTORDOTPRODUCT(zaxis, position);
    m._44 = 1;
    return m;
}

TMATRIX MATRIXMULTIPLY(const TMATRIX& a, const TMATRIX& b)
{
    TMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += b.at(i, k) * a.at(k, j);
            r.at(i, j) = s;
        }
    return r;
}

TVECTOR VECTORTRANSFORM(const TVECTOR& p, const TMATRIX& m)
{
    TVECTOR r;
    r.X = p.X * m._11 + p.Y * m._21 + p.Z * m._31 + m._41;
    r.Y = p.X * m._12 + p.Y * m._22 + p.Z * m._32 + m._42;
    r.Z = p.X * m._13 + p.Y * m._23 + p.Z * m._33 + m._43;
    r.W = p.X * m._14 + p.Y * m._24 + p.Z * m._34 + m._44;
    return r;
}

TVECTOR VECTOR(float x, float y, float z, float w) { return TVECTOR{x, y, z, w}; }

TVECTOR VECTORSUBTRACT(const TVECTOR& a, const TVECTOR& b) { return TVECTOR{a.X - b.X, a.Y - b.Y, a.Z - b.Z, 1}; }

float VECTORDOTPRODUCT(const TVECTOR& a, const TVECTOR& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

TVECTOR VECTORCROSSPRODUCT(const TVECTOR& a, const TVECTOR& b)
{
    return TVECTOR{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X, 1};
}

float VECTORLENGTH(const TVECTOR* v) { return std::sqrt(v->X * v->X + v->Y * v->Y + v->Z * v->Z); }

void VECTORNORMALIZE(TVECTOR* v)
{
    const float len = VECTORLENGTH(v);
    if (len == 0) return;
    v->X /= len;
    v->Y /= len;
    v->Z /= len;
}

TGLMATRIX CREATEGLMATRIX(const TMATRIX& m)
{
    TGLMATRIX out;
    std::copy(m.M(), m.M() + 16, out.begin());
    return out;
}

}  // namespace quon
