// Graphics_3D.cpp: the 3D mode, the matrix builders shared by 2D and 3D views, the
// camera and world transform scripts set, and 3D primitives, shapes and lights.
#include "Graphics/Graphics_3D.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Support.h"
#include "Graphics/Graphics_Texture.h"

namespace quon {

namespace {

// Writes just the diagonal, so it relies on a new TMATRIX starting out all zero. The BUILD
// functions further down rest on the same rule.
TMATRIX identity()
{
    TMATRIX m;
    m._11 = m._22 = m._33 = m._44 = 1;
    return m;
}

// MSTACKTOP is the index of the newest entry, -1 when the stack is empty. Indexes run from 0 to
// MAXMSTACK inclusive, hence the extra element.
std::array<TMATRIX, MAXMSTACK + 1> MSTACK;
std::int32_t MSTACKTOP = -1;

// The primitive being collected: GR_3D_PRIMITIVE_BEGIN sets the count to 0, addVertex appends and
// GR_3D_PRIMITIVE_END draws the first PRIM_NUMB entries. Older vertices stay in the array above
// the count but are not drawn.
std::array<VERTEX_NORMAL, kPrimitive3DVertices> PRIM_V;
std::int32_t PRIM_NUMB = 0;
std::int32_t PRIM_KIND = 0;
std::int32_t PRIM_TEX = -1;
// What the device is given; filled at each end, made once.
std::array<RDeviceVertexNormal, kPrimitive3DVertices> sent;

constexpr float kRadiansPerDegree = float(M_PI / 180);

// Loads into whichever matrix mode the device is in. Apart from loadProjection, the callers count
// on that being MODELVIEW.
void loadMatrix(const TMATRIX& m)
{
    const TGLMATRIX g = CREATEGLMATRIX(m);
    GR_CONTEXT().device().loadMatrix(g.data());
}

// MATRIXMULTIPLY applies its second argument first, so a point goes through WORLD and then through
// VIEW. Swapping the two would transform the camera instead of the shape.
void loadModelView() { loadMatrix(MATRIXMULTIPLY(VIEW, WORLD)); }

// Has to switch back to MODELVIEW at the end, because the next loadMatrix from setWorld or
// GR_3D_PLACE_LIGHTS would otherwise overwrite the projection.
void loadProjection()
{
    CGraphicsDevice& dev = GR_CONTEXT().device();
    dev.matrixMode(gl::PROJECTION);
    loadMatrix(PROJECTION);
    dev.matrixMode(gl::MODELVIEW);
}

// The way for a new world matrix to reach both WORLD and the device. The identity test is exact,
// so a matrix that misses identity by a rounding error counts as a changed world.
void setWorld(const TMATRIX& m)
{
    WORLD = m;
    loadModelView();
    GR_D3D_NOTE_WORLD(std::equal(m.M(), m.M() + 16, IDENTITYMATRIX.M()));
}

// The new step acts after the ones already in WORLD. Adding a translation by 10 in x and then a
// scaling by 2 takes the origin to 20; the other order takes it to 10.
void addWorld(const TMATRIX& m) { setWorld(MATRIXMULTIPLY(m, WORLD)); }

TMATRIX translation(double x, double y, double z)
{
    TMATRIX m;
    MATRIXTRANSLATE(float(x), float(y), float(z), m);
    return m;
}
TMATRIX scaling(double x, double y, double z)
{
    TMATRIX m;
    MATRIXSCALE(float(x), float(y), float(z), m);
    return m;
}
// The angle is in degrees and is negated before MATRIXROTATEX, which turns y towards z for
// positive radians. So 90 degrees here takes (0, 1, 0) to (0, 0, -1).
TMATRIX rotationX(double angle)
{
    TMATRIX m;
    MATRIXROTATEX(-float(angle) * kRadiansPerDegree, m);
    return m;
}
TMATRIX rotationY(double angle)
{
    TMATRIX m;
    MATRIXROTATEY(-float(angle) * kRadiansPerDegree, m);
    return m;
}
// With the sign turned round, 90 degrees takes (1, 0, 0) to (0, -1, 0), which is counter-clockwise
// on a screen where y runs downwards.
TMATRIX rotationZ(double angle)
{
    TMATRIX m;
    MATRIXROTATEZ(-float(angle) * kRadiansPerDegree, m);
    return m;
}
// The angle is not negated here: MATRIXROTATE has its sine terms with the opposite signs to the
// single-axis builders. An angle around (0, 0, 1) therefore gives the same turn as rotationZ.
TMATRIX rotationAxis(double x, double y, double z, double angle)
{
    TMATRIX m;
    MATRIXROTATE(float(angle) * kRadiansPerDegree, float(x), float(y), float(z), m);
    return m;
}

// The camera of both area projections: looking at the area's centre, turned by ANGLE.
void areaCamera(double x, double y, double w, double h, double angle, float distance)
{
    // The camera is turned by tilting its up vector: angle 0 gives (0, 1, 0) and angle 90 gives
    // (-1, 0, 0).
    const double rad = -angle * M_PI / 180;
    const TVECTOR up = VECTOR(float(std::sin(rad)), float(std::cos(rad)), 0);
    const float cx = float(x + w / 2), cy = float(y + h / 2);
    // VIEW must be set before setWorld, which loads VIEW and WORLD together. The camera sits at z
    // = DISTANCE, a negative value from both callers, and looks along increasing z, so larger z is
    // further away.
    VIEW = BUILDLOOKATMATRIXLH(VECTOR(cx, cy, distance), VECTOR(cx, cy, 0), up);
    setWorld(IDENTITYMATRIX);
    // The lights come last because their places have to be given again through the new VIEW.
    GR_3D_PLACE_LIGHTS();
}

void addVertex(double x, double y, double z, double nx, double ny, double nz, double u, double v,
               std::uint32_t word)
{
    // Vertices beyond the capacity are dropped silently, so an overlong primitive is drawn cut
    // short rather than writing past the array.
    if (PRIM_NUMB >= kPrimitive3DVertices) return;
    VERTEX_NORMAL& p = PRIM_V[static_cast<std::size_t>(PRIM_NUMB)];
    p.P = VECTOR(float(x), float(y), float(z));
    p.N = VECTOR(float(nx), float(ny), float(nz));
    p.TU = float(u);
    p.TV = float(v);
    p.COLOR = word;
    // The colour is kept both as the packed word, which GR_3D_PRIMITIVE_END sends, and as separate
    // channels.
    common::GR_D3DCOLOR_TO_RGBA(word, p.R, p.G, p.B, p.A);
    ++PRIM_NUMB;
}

// The ring of cylinder, cone and ellipsoid: STEPS + 1 entries, the last repeating the first.
struct RCircle {
    std::int32_t steps;
    // Room for the largest ring: 128 steps plus the repeated closing entry. Entries after index
    // STEPS are not filled.
    std::array<double, 129> cc, ss;
};

// Forces the step count into 3 to 128. With 24 steps the entries 0 to 24 lie 15 degrees apart, and
// entry 24 is back at the start so that strips and fans close.
RCircle circle(std::int32_t steps)
{
    RCircle c;
    c.steps = std::clamp(steps, 3, 128);
    for (std::int32_t i = 0; i <= c.steps; ++i) {
        const double a = 2 * M_PI * i / c.steps;
        c.cc[std::size_t(i)] = std::cos(a);
        c.ss[std::size_t(i)] = std::sin(a);
    }
    return c;
}

// Shapes draw with repeat on and leave the script's setting as they found it.
class CRepeatOn {
public:
    // Saves the setting before changing it; the destructor puts it back on each way out of the
    // shape function. Copying is deleted because a second copy would restore the setting a second
    // time.
    CRepeatOn() : before(GR_D3D_GET_TEXTURE_REPEAT()) { GR_D3D_SET_TEXTURE_REPEAT(true); }
    ~CRepeatOn() { GR_D3D_SET_TEXTURE_REPEAT(before); }
    CRepeatOn(const CRepeatOn&) = delete;
    CRepeatOn& operator=(const CRepeatOn&) = delete;

private:
    bool before;
};

// Shape vertices take the current drawing colour and alpha, since GR_3D_VERTEX_N_TEXTURE reads
// them for each vertex.
void shapeVertex(double x, double y, double z, double nx, double ny, double nz, double u, double v)
{
    GR_3D_VERTEX_N_TEXTURE(x, y, z, nx, ny, nz, u, v);
}

// A fan around the centre at z1 with the normal pointing down. The ring is walked backwards,
// opposite to the cylinder's top cap, so both caps wind the same way when seen from outside.
void bottomCap(const RCircle& c, double mx, double my, double rx, double ry, double z1, std::int32_t tex)
{
    GR_3D_PRIMITIVE_BEGIN(6, tex);
    shapeVertex(mx, my, z1, 0, 0, -1, 0, 0);
    for (std::int32_t i = c.steps; i >= 0; --i)
        shapeVertex(mx + rx * c.cc[std::size_t(i)], my + ry * c.ss[std::size_t(i)], z1, 0, 0, -1, 0, 0);
    GR_3D_PRIMITIVE_END();
}

// Red is in the lowest byte, then green, then blue. For example 0x0080FF gives red 1.0, green 128
// / 255 = 0.502 and blue 0.
void setLightColour(std::int32_t ind, common::TGraphicsColor col)
{
    const std::uint32_t c = static_cast<std::uint32_t>(col);
    const float diffuse[4] = {(c & 0xFF) / 255.0f, (c >> 8 & 0xFF) / 255.0f, (c >> 16 & 0xFF) / 255.0f, 1.0f};
    GR_CONTEXT().device().lightParameter(ind, gl::DIFFUSE, diffuse);
}

// The range matches the eight entries of LIGHT_PLACES, which placeLight indexes without a check of
// its own; callers must test the index first.
bool lightIndexValid(std::int32_t ind) { return ind >= 0 && ind <= 7; }

// Where each defined light stands in the world (w = 1), or the way towards it (w = 0). GL
// takes a light's place through the model-view matrix in force when it is given, so the
// places are given again under each new camera: a light stays where the game put it in the
// world, whichever camera was in force when it was defined.
struct RLightPlace {
    bool defined = false;
    std::array<float, 4> place{};
};
std::array<RLightPlace, 8> LIGHT_PLACES;

// Records the place before placing, because GR_3D_PLACE_LIGHTS reads it from the table. The other
// defined lights are given again too, with unchanged values.
void placeLight(std::int32_t ind, const std::array<float, 4>& place)
{
    LIGHT_PLACES[std::size_t(ind)] = {true, place};
    GR_3D_PLACE_LIGHTS();
}

}  // namespace

const TMATRIX IDENTITYMATRIX = identity();
const TVECTOR NULLVECTOR{0, 0, 0, 1};

bool GR_3DMODE = false;
double GR_DEPTH = 0;
// WORLD carries shape coordinates into the world, VIEW carries the world into camera space and
// PROJECTION maps that to the screen. The device holds WORLD and VIEW combined, so assigning to
// one of these has no effect on drawing until loadModelView or loadProjection runs.
TMATRIX PROJECTION, VIEW, WORLD;

bool GR_3D_SET_MODE(bool threeD)
{
    // Asking for the mode already in force does nothing, so GR_D3D_RESET runs on a real change.
    // The result is true in either case.
    if (threeD == GR_3DMODE) return true;
    GR_3DMODE = threeD;
    GR_D3D_SET_PERSPECTIVE(threeD);
    GR_D3D_SET_ZBUFFER(threeD);
    GR_D3D_RESET();
    return true;
}

void GR_3D_INIT()
{
    GR_3DMODE = false;
    GR_DEPTH = 0;
    // Moving the index to -1 is enough to empty the stack; the old matrices can no longer be
    // reached.
    MSTACKTOP = -1;
    PRIM_NUMB = 0;
    PRIM_KIND = 0;
    PRIM_TEX = -1;
}

void GR_3D_SET_DEPTH(double newDepth)
{
    // Outside 3D mode the depth is forced to 0, whatever is asked for.
    GR_DEPTH = GR_3DMODE ? std::clamp(newDepth, -16000.0, 16000.0) : 0.0;
    // A NaN passes through the clamp, as its comparisons are both false, so it has to be caught
    // afterwards.
    if (std::isnan(GR_DEPTH)) GR_DEPTH = 0;
}

void GR_3D_CLEAR_Z() { GR_CONTEXT().device().clear(gl::DEPTH_BUFFER_BIT); }

// Maps z = zn to 0 and z = zf to 1, and leaves w at 1 so that size does not depend on distance. zn
// and zf must differ, and w and h must not be 0.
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

// w and h are the size of the visible area at the near plane. _34 copies z into the result's w,
// and the later division by w makes distant things smaller.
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

// FOV is the vertical angle in degrees and ASPECT is width over height. At 90 degrees yscale is 1
// / tan(45) = 1, and an aspect of 2 makes _11 0.5. Depth runs from 0 at zn to 1 at zf after the
// division by w.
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

// Builds three perpendicular camera axes and stores them as columns, so a row vector times the
// matrix yields its distance along each. UP need not be perpendicular to the view direction, but
// must not be parallel to it: the cross product is then zero, and the x and y axes vanish.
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
    // The last row moves the camera position to the origin, measured along the camera's own axes.
    m._41 = -VECTORDOTPRODUCT(xaxis, position);
    m._42 = -VECTORDOTPRODUCT(yaxis, position);
    m._43 = -VECTORDOTPRODUCT(zaxis, position);
    m._44 = 1;
    return m;
}

// Computes B times A, the reverse of the argument order. As points are row vectors (see
// VECTORTRANSFORM), the result applies B first and A second. The product is built in a separate
// matrix, so the caller may assign it to one of the arguments.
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

// Treats P as a row vector with w = 1, ignoring P.W, and does not divide by the resulting W; a
// caller using a perspective matrix has to do that.
TVECTOR VECTORTRANSFORM(const TVECTOR& p, const TMATRIX& m)
{
    TVECTOR r;
    r.X = p.X * m._11 + p.Y * m._21 + p.Z * m._31 + m._41;
    r.Y = p.X * m._12 + p.Y * m._22 + p.Z * m._32 + m._42;
    r.Z = p.X * m._13 + p.Y * m._23 + p.Z * m._33 + m._43;
    r.W = p.X * m._14 + p.Y * m._24 + p.Z * m._34 + m._44;
    return r;
}

void MATRIXTRANSLATE(float tx, float ty, float tz, TMATRIX& aMatrix)
{
    aMatrix = IDENTITYMATRIX;
    aMatrix._41 = tx;
    aMatrix._42 = ty;
    aMatrix._43 = tz;
}

void MATRIXSCALE(float sx, float sy, float sz, TMATRIX& aMatrix)
{
    aMatrix = IDENTITYMATRIX;
    aMatrix._11 = sx;
    aMatrix._22 = sy;
    aMatrix._33 = sz;
}

void MATRIXROTATEX(float fRads, TMATRIX& mat)
{
    const float c = std::cos(fRads), s = std::sin(fRads);
    mat = IDENTITYMATRIX;
    mat._22 = c, mat._23 = s;
    mat._32 = -s, mat._33 = c;
}

void MATRIXROTATEY(float fRads, TMATRIX& mat)
{
    const float c = std::cos(fRads), s = std::sin(fRads);
    mat = IDENTITYMATRIX;
    mat._11 = c, mat._13 = -s;
    mat._31 = s, mat._33 = c;
}

void MATRIXROTATEZ(float fRads, TMATRIX& mat)
{
    const float c = std::cos(fRads), s = std::sin(fRads);
    mat = IDENTITYMATRIX;
    mat._11 = c, mat._12 = s;
    mat._21 = -s, mat._22 = c;
}

// Rotation around any axis through the origin. The axis is normalised first, since the formula
// holds for unit length; with a zero axis the matrix becomes a uniform scaling by cos(fRads).
void MATRIXROTATE(float fRads, float x, float y, float z, TMATRIX& mat)
{
    TVECTOR axis = VECTOR(x, y, z);
    VECTORNORMALIZE(&axis);
    x = axis.X, y = axis.Y, z = axis.Z;
    const float c = std::cos(fRads), s = std::sin(fRads), t = 1 - c;
    mat = TMATRIX{};
    mat._11 = t * x * x + c, mat._12 = t * x * y - s * z, mat._13 = t * x * z + s * y;
    mat._21 = t * x * y + s * z, mat._22 = t * y * y + c, mat._23 = t * y * z - s * x;
    mat._31 = t * x * z - s * y, mat._32 = t * y * z + s * x, mat._33 = t * z * z + c;
    mat._44 = 1;
}

TVECTOR VECTOR(float x, float y, float z, float w) { return TVECTOR{x, y, z, w}; }

TVECTOR VECTORSUBTRACT(const TVECTOR& a, const TVECTOR& b) { return TVECTOR{a.X - b.X, a.Y - b.Y, a.Z - b.Z, 1}; }

float VECTORDOTPRODUCT(const TVECTOR& a, const TVECTOR& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

TVECTOR VECTORCROSSPRODUCT(const TVECTOR& a, const TVECTOR& b)
{
    return TVECTOR{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X, 1};
}

float VECTORLENGTH(const TVECTOR* v) { return std::sqrt(v->X * v->X + v->Y * v->Y + v->Z * v->Z); }

// A zero vector is left as it is, which avoids a division by zero; callers cannot assume the
// length is 1 afterwards.
void VECTORNORMALIZE(TVECTOR* v)
{
    const float len = VECTORLENGTH(v);
    if (len == 0) return;
    v->X /= len;
    v->Y /= len;
    v->Z /= len;
}

// Copies the 16 values in their stored order, without transposing.
TGLMATRIX CREATEGLMATRIX(const TMATRIX& m)
{
    TGLMATRIX out;
    std::copy(m.M(), m.M() + 16, out.begin());
    return out;
}

void GR_3D_PROJECTION_LOOKAT(double xf, double yf, double zf, double xa, double ya, double za, double xu, double yu,
                             double zu)
{
    // A new camera starts with an identity world, so transforms set earlier are dropped. WORLD is
    // assigned directly because VIEW changes too, and one loadModelView then covers both.
    // PROJECTION stays as it was.
    WORLD = IDENTITYMATRIX;
    VIEW = BUILDLOOKATMATRIXLH(VECTOR(float(xf), float(yf), float(zf)), VECTOR(float(xa), float(ya), float(za)),
                               VECTOR(float(xu), float(yu), float(zu)));
    loadModelView();
    GR_3D_PLACE_LIGHTS();
    GR_D3D_NOTE_WORLD(true);
    GR_D3D_NOTE_CAMERA();
}

void GR_3D_PROJECTION_LOOKAT_EXT(double xf, double yf, double zf, double xa, double ya, double za, double xu,
                                 double yu, double zu, double angle, double aspect, double zmin, double zmax)
{
    GR_3D_PROJECTION_LOOKAT(xf, yf, zf, xa, ya, za, xu, yu, zu);
    // Replaces the projection as well, which the plain look-at leaves alone. ANGLE is in degrees.
    PROJECTION = BUILDPROJECTIONMATRIXPERSPECTIVEFOVLH(float(angle), float(aspect), float(zmin), float(zmax));
    loadProjection();
}

void GR_3D_PROJECTION_ORTHO(double x, double y, double w, double h, double angle)
{
    GR_D3D_NOTE_CAMERA();
    // The negative height turns room y downwards on the screen.
    PROJECTION = BUILDORTHOGRAPHICMATRIXLH(float(w), float(-h), 1, 32000);
    loadProjection();
    // With the camera at -16000 and the planes at 1 and 32000, z from -15999 to 16000 is in view.
    areaCamera(x, y, w, h, angle, -16000);
}

void GR_3D_PROJECTION_PERSPECTIVE(double x, double y, double w, double h, double angle)
{
    GR_D3D_NOTE_CAMERA();
    // The near plane is 1 wide and h / w high at distance 1. For a 640 by 480 area seen from 640
    // away, a point 320 right of the centre gives 2 * 320 / 640 = 1, exactly the edge.
    PROJECTION = BUILDPROJECTIONMATRIXPERSPECTIVELH(1, float(h / w), 1, 32000);
    loadProjection();
    // At distance W the area fills the view at the target plane.
    areaCamera(x, y, w, h, angle, float(-w));
}

void GR_3D_TRANSFORM_SET_IDENTITY() { setWorld(IDENTITYMATRIX); }
void GR_3D_TRANSFORM_SET_TRANSLATION(double x, double y, double z) { setWorld(translation(x, y, z)); }
void GR_3D_TRANSFORM_SET_SCALING(double x, double y, double z) { setWorld(scaling(x, y, z)); }
void GR_3D_TRANSFORM_SET_ROTATION_X(double angle) { setWorld(rotationX(angle)); }
void GR_3D_TRANSFORM_SET_ROTATION_Y(double angle) { setWorld(rotationY(angle)); }
void GR_3D_TRANSFORM_SET_ROTATION_Z(double angle) { setWorld(rotationZ(angle)); }
void GR_3D_TRANSFORM_SET_ROTATION_AXIS(double x, double y, double z, double angle)
{
    setWorld(rotationAxis(x, y, z, angle));
}
void GR_3D_TRANSFORM_ADD_TRANSLATION(double x, double y, double z) { addWorld(translation(x, y, z)); }
void GR_3D_TRANSFORM_ADD_SCALING(double x, double y, double z) { addWorld(scaling(x, y, z)); }
void GR_3D_TRANSFORM_ADD_ROTATION_X(double angle) { addWorld(rotationX(angle)); }
void GR_3D_TRANSFORM_ADD_ROTATION_Y(double angle) { addWorld(rotationY(angle)); }
void GR_3D_TRANSFORM_ADD_ROTATION_Z(double angle) { addWorld(rotationZ(angle)); }
void GR_3D_TRANSFORM_ADD_ROTATION_AXIS(double x, double y, double z, double angle)
{
    addWorld(rotationAxis(x, y, z, angle));
}

void GR_3D_TRANSFORM_STACK_CLEAR() { MSTACKTOP = -1; }

bool GR_3D_TRANSFORM_STACK_EMPTY() { return MSTACKTOP < 0; }

// Saves WORLD without changing it; the camera is not part of the stack. Returns false and stores
// nothing when the stack is full.
bool GR_3D_TRANSFORM_STACK_PUSH()
{
    if (MSTACKTOP >= MAXMSTACK) return false;
    MSTACK[std::size_t(++MSTACKTOP)] = WORLD;
    return true;
}

bool GR_3D_TRANSFORM_STACK_POP()
{
    if (MSTACKTOP < 0) return false;
    // Goes through setWorld so that the device gets the restored matrix, not just WORLD.
    setWorld(MSTACK[std::size_t(MSTACKTOP--)]);
    return true;
}

// Restores the newest matrix but keeps it on the stack, so it can serve again for several shapes.
bool GR_3D_TRANSFORM_STACK_TOP()
{
    if (MSTACKTOP < 0) return false;
    setWorld(MSTACK[std::size_t(MSTACKTOP)]);
    return true;
}

// Drops the newest matrix and leaves the current world as it is.
bool GR_3D_TRANSFORM_STACK_DISCARD()
{
    if (MSTACKTOP < 0) return false;
    --MSTACKTOP;
    return true;
}

// Starts over with no vertices; anything collected but not yet drawn is lost. KIND and TEX are
// checked or used at the end call.
void GR_3D_PRIMITIVE_BEGIN(std::int32_t kind, std::int32_t tex)
{
    PRIM_NUMB = 0;
    PRIM_KIND = kind;
    PRIM_TEX = tex;
}

void GR_3D_PRIMITIVE_END()
{
    static constexpr unsigned modes[] = {gl::POINTS,    gl::LINES,          gl::LINE_STRIP,
                                         gl::TRIANGLES, gl::TRIANGLE_STRIP, gl::TRIANGLE_FAN};
    // Kinds 1 to 6 select the modes in table order, so 5 is a triangle strip and 6 a fan. The kind
    // 0 left by GR_3D_INIT draws nothing.
    if (PRIM_KIND < 1 || PRIM_KIND > 6) return;
    for (std::int32_t i = 0; i < PRIM_NUMB; ++i) {
        const VERTEX_NORMAL& p = PRIM_V[std::size_t(i)];
        sent[std::size_t(i)] = RDeviceVertexNormal{p.P.X, p.P.Y, p.P.Z, p.N.X, p.N.Y, p.N.Z,
                                                   deviceColor(p.COLOR), p.TU, p.TV};
    }
    GR_TEXTURE_SET(PRIM_TEX);
    GR_CONTEXT().device().drawNormal(modes[PRIM_KIND - 1], sent.data(), PRIM_NUMB, GR_TEXTURE_EXISTS(PRIM_TEX));
    // Takes the texture off again so that it does not carry over into later drawing. The vertex
    // count is kept, so the vertices can still be read until the next begin.
    GR_TEXTURE_SET(-1);
}

std::int32_t GR_3D_PRIMITIVE_COUNT() { return PRIM_NUMB; }

// An index outside the array, negative ones included, throws through at(). One at or above the
// count but inside the array returns a leftover vertex.
const VERTEX_NORMAL& GR_3D_PRIMITIVE_VERTEX(std::int32_t index) { return PRIM_V.at(std::size_t(index)); }

// Without a colour argument, the drawing colour in force at this call is stored, so it may change
// between vertices of one primitive.
void GR_3D_VERTEX(double xx, double yy, double zz) { addVertex(xx, yy, zz, 0, 0, 0, 0, 0, GR_DRAW_GET_D3DCOLOR()); }

void GR_3D_VERTEX_COLOR(double xx, double yy, double zz, common::TGraphicsColor col, double alpha)
{
    addVertex(xx, yy, zz, 0, 0, 0, 0, 0, common::GR_COLOR_TO_D3DCOLOR(col, alpha));
}

void GR_3D_VERTEX_TEXTURE(double xx, double yy, double zz, double u, double v)
{
    addVertex(xx, yy, zz, 0, 0, 0, u, v, GR_DRAW_GET_D3DCOLOR());
}

void GR_3D_VERTEX_TEXTURE_COLOR(double xx, double yy, double zz, double u, double v, common::TGraphicsColor col,
                                double alpha)
{
    addVertex(xx, yy, zz, 0, 0, 0, u, v, common::GR_COLOR_TO_D3DCOLOR(col, alpha));
}

void GR_3D_VERTEX_N(double xx, double yy, double zz, double xn, double yn, double zn)
{
    addVertex(xx, yy, zz, xn, yn, zn, 0, 0, GR_DRAW_GET_D3DCOLOR());
}

void GR_3D_VERTEX_N_COLOR(double xx, double yy, double zz, double xn, double yn, double zn,
                          common::TGraphicsColor col, double alpha)
{
    addVertex(xx, yy, zz, xn, yn, zn, 0, 0, common::GR_COLOR_TO_D3DCOLOR(col, alpha));
}

void GR_3D_VERTEX_N_TEXTURE(double xx, double yy, double zz, double xn, double yn, double zn, double u, double v)
{
    addVertex(xx, yy, zz, xn, yn, zn, u, v, GR_DRAW_GET_D3DCOLOR());
}

void GR_3D_VERTEX_N_TEXTURE_COLOR(double xx, double yy, double zz, double xn, double yn, double zn, double u,
                                  double v, common::TGraphicsColor col, double alpha)
{
    addVertex(xx, yy, zz, xn, yn, zn, u, v, common::GR_COLOR_TO_D3DCOLOR(col, alpha));
}

void GR_3D_DRAW_BLOCK(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t tex,
                      double hrep, double vrep)
{
    // The flags choose between the two coordinates given on each axis, which lets one constant
    // table serve blocks of any size.
    struct RCorner {
        bool x2, y2, z2;
        bool u, v;
    };
    struct RFace {
        float nx, ny, nz;
        RCorner corners[4];
    };
    // One fan per face, corners as (uses X2, uses Y2, uses Z2; u = H, v = V).
    static constexpr RFace faces[] = {
        {0, 0, -1, {{0, 0, 0, 0, 0}, {0, 1, 0, 0, 1}, {1, 1, 0, 1, 1}, {1, 0, 0, 1, 0}}},
        {0, 0, 1, {{0, 0, 1, 0, 0}, {1, 0, 1, 1, 0}, {1, 1, 1, 1, 1}, {0, 1, 1, 0, 1}}},
        {0, 1, 0, {{0, 1, 0, 0, 0}, {0, 1, 1, 0, 1}, {1, 1, 1, 1, 1}, {1, 1, 0, 1, 0}}},
        {1, 0, 0, {{1, 1, 0, 0, 0}, {1, 1, 1, 0, 1}, {1, 0, 1, 1, 1}, {1, 0, 0, 1, 0}}},
        {0, -1, 0, {{1, 0, 0, 0, 0}, {1, 0, 1, 0, 1}, {0, 0, 1, 1, 1}, {0, 0, 0, 1, 0}}},
        {-1, 0, 0, {{0, 0, 0, 0, 0}, {0, 0, 1, 0, 1}, {0, 1, 1, 1, 1}, {0, 1, 0, 1, 0}}},
    };
    CRepeatOn repeat;
    // Each face has four vertices of its own, because a corner needs a different normal and
    // texture position on each of the three faces it touches. The fixed normals point outwards
    // when the second coordinates are the larger ones.
    for (const RFace& f : faces) {
        GR_3D_PRIMITIVE_BEGIN(6, tex);
        for (const RCorner& c : f.corners)
            shapeVertex(c.x2 ? x2 : x1, c.y2 ? y2 : y1, c.z2 ? z2 : z1, f.nx, f.ny, f.nz, c.u ? hrep : 0,
                        c.v ? vrep : 0);
        GR_3D_PRIMITIVE_END();
    }
}

void GR_3D_DRAW_CYLINDER(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t tex,
                         double hrep, double vrep, bool close, std::int32_t steps)
{
    const RCircle c = circle(steps);
    // The base is the ellipse that fits the rectangle x1, y1 to x2, y2.
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2, rx = (x2 - x1) / 2, ry = (y2 - y1) / 2;
    CRepeatOn repeat;
    if (close) {
        GR_3D_PRIMITIVE_BEGIN(6, tex);
        shapeVertex(mx, my, z2, 0, 0, 1, 0, vrep);
        for (std::int32_t i = 0; i <= c.steps; ++i)
            shapeVertex(mx + rx * c.cc[std::size_t(i)], my + ry * c.ss[std::size_t(i)], z2, 0, 0, 1, 0, vrep);
        GR_3D_PRIMITIVE_END();
    }
    GR_3D_PRIMITIVE_BEGIN(5, tex);
    for (std::int32_t i = 0; i <= c.steps; ++i) {
        // The texture wraps HREP times around: with 24 steps and hrep 2, u is 1 at step 12 and 2
        // at step 24. The repeated ring entry lets the seam have u = hrep on one side and 0 on the
        // other.
        const double cc = c.cc[std::size_t(i)], ss = c.ss[std::size_t(i)], u = i * hrep / c.steps;
        // Upper and lower points alternate to form the strip. At 128 steps that makes 2 * 129 =
        // 258 vertices, which must fit in kPrimitive3DVertices or addVertex drops the rest.
        shapeVertex(mx + rx * cc, my + ry * ss, z2, cc, ss, 0, u, vrep);
        shapeVertex(mx + rx * cc, my + ry * ss, z1, cc, ss, 0, u, 0);
    }
    GR_3D_PRIMITIVE_END();
    if (close) bottomCap(c, mx, my, rx, ry, z1, tex);
}

void GR_3D_DRAW_CONE(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t tex,
                     double hrep, double vrep, bool close, std::int32_t steps)
{
    const RCircle c = circle(steps);
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2, rx = (x2 - x1) / 2, ry = (y2 - y1) / 2;
    CRepeatOn repeat;
    GR_3D_PRIMITIVE_BEGIN(5, tex);
    for (std::int32_t i = 0; i <= c.steps; ++i) {
        const double cc = c.cc[std::size_t(i)], ss = c.ss[std::size_t(i)], u = i * hrep / c.steps;
        // The tip at z2 is sent again for each step, as each copy needs its own u.
        shapeVertex(mx, my, z2, 0, 0, 1, u, vrep);
        shapeVertex(mx + rx * cc, my + ry * ss, z1, cc, ss, 0, u, 0);
    }
    GR_3D_PRIMITIVE_END();
    if (close) bottomCap(c, mx, my, rx, ry, z1, tex);
}

void GR_3D_DRAW_ELLIPSOID(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t tex,
                          double hrep, double vrep, std::int32_t steps)
{
    const RCircle c = circle(steps);
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2, mz = (z1 + z2) / 2;
    const double rx = (x2 - x1) / 2, ry = (y2 - y1) / 2, rz = (z2 - z1) / 2;
    // Half as many rows as steps, rounded up, because rows span 180 degrees and steps 360. 24
    // steps give 12 rows of 15 degrees; 3 steps give 2 rows.
    const std::int32_t rows = (c.steps + 1) / 2;
    CRepeatOn repeat;
    for (std::int32_t j = 0; j < rows; ++j) {
        // The angles run from the pole at z2 down to the one at z1. Each row is a separate strip
        // between two rings, and v grows from 0 at z2 to VREP at z1.
        const double a1 = j * M_PI / rows, a2 = (j + 1) * M_PI / rows;
        const double s1 = std::sin(a1), c1 = std::cos(a1), s2 = std::sin(a2), c2 = std::cos(a2);
        GR_3D_PRIMITIVE_BEGIN(5, tex);
        for (std::int32_t i = 0; i <= c.steps; ++i) {
            const double cc = c.cc[std::size_t(i)], ss = c.ss[std::size_t(i)], u = i * hrep / c.steps;
            shapeVertex(mx + rx * s1 * cc, my + ry * s1 * ss, mz + rz * c1, s1 * cc, s1 * ss, c1, u, j * vrep / rows);
            shapeVertex(mx + rx * s2 * cc, my + ry * s2 * ss, mz + rz * c2, s2 * cc, s2 * ss, c2, u,
                        (j + 1) * vrep / rows);
        }
        GR_3D_PRIMITIVE_END();
    }
}

void GR_3D_DRAW_WALL(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t tex,
                     double hrep, double vrep)
{
    const double length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // Two equal ground points give no direction for the normal, so nothing is drawn, whatever the
    // heights are.
    if (length == 0) return;
    // The wall's direction turned by a quarter: a wall from (0, 0) to (10, 0) gets the normal (0,
    // -1). Swapping the end points turns the normal round.
    const double nx = (y2 - y1) / length, ny = -(x2 - x1) / length;
    CRepeatOn repeat;
    GR_3D_PRIMITIVE_BEGIN(6, tex);
    shapeVertex(x1, y1, z1, nx, ny, 0, 0, 0);
    shapeVertex(x2, y2, z1, nx, ny, 0, hrep, 0);
    shapeVertex(x2, y2, z2, nx, ny, 0, hrep, vrep);
    shapeVertex(x1, y1, z2, nx, ny, 0, 0, vrep);
    GR_3D_PRIMITIVE_END();
}

void GR_3D_DRAW_FLOOR(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t tex,
                      double hrep, double vrep)
{
    CRepeatOn repeat;
    GR_3D_PRIMITIVE_BEGIN(6, tex);
    // z1 belongs to the x1 edge and z2 to the x2 edge, so different heights make a floor that
    // slopes along x.
    shapeVertex(x1, y1, z1, 0, 0, 1, 0, 0);
    shapeVertex(x1, y2, z1, 0, 0, 1, 0, vrep);
    shapeVertex(x2, y2, z2, 0, 0, 1, hrep, vrep);
    shapeVertex(x2, y1, z2, 0, 0, 1, hrep, 0);
    GR_3D_PRIMITIVE_END();
}

void GR_3D_LIGHT_DEFINE_DIRECTION(std::int32_t ind, double x, double y, double z, common::TGraphicsColor col)
{
    if (!lightIndexValid(ind)) return;
    // w = 0 makes GL treat the position as a direction: the one towards the light, against
    // the one the light shines in.
    placeLight(ind, {-float(x), -float(y), -float(z), 0});
    // Attenuation left by an earlier point light at this index needs no reset, as GL applies none
    // when w is 0.
    setLightColour(ind, col);
}

void GR_3D_LIGHT_DEFINE_POINT(std::int32_t ind, double x, double y, double z, double range,
                              common::TGraphicsColor col)
{
    if (!lightIndexValid(ind)) return;
    CGraphicsDevice& dev = GR_CONTEXT().device();
    placeLight(ind, {float(x), float(y), float(z), 1});
    // GL's fall-off is 1 / (constant + linear d + quadratic d^2); it cannot reach nothing
    // at a distance, so the linear term makes the light half as bright at the range.
    const float constant[4] = {1, 0, 0, 0};
    // A range of 100 gives 0.01, so at distance 100 the light is 1 / (1 + 1) = half as bright. A
    // range of 0 or less turns the fall-off off.
    const float linear[4] = {range > 0 ? float(1 / range) : 0.0f, 0, 0, 0};
    const float none[4] = {0, 0, 0, 0};
    dev.lightParameter(ind, gl::CONSTANT_ATTENUATION, constant);
    dev.lightParameter(ind, gl::LINEAR_ATTENUATION, linear);
    dev.lightParameter(ind, gl::QUADRATIC_ATTENUATION, none);
    setLightColour(ind, col);
}

void GR_3D_PLACE_LIGHTS()
{
    // With no light defined there is nothing to place, and the model-view matrix already loaded is
    // left alone.
    if (std::none_of(LIGHT_PLACES.begin(), LIGHT_PLACES.end(), [](const RLightPlace& l) { return l.defined; }))
        return;
    CGraphicsDevice& dev = GR_CONTEXT().device();
    // VIEW is loaded without WORLD, so that a transform set for a shape does not move the lights.
    loadMatrix(VIEW);
    // Disabled lights are placed as well, so one that is enabled later is already right for the
    // current camera.
    for (std::size_t i = 0; i < LIGHT_PLACES.size(); ++i)
        if (LIGHT_PLACES[i].defined) dev.lightParameter(int(i), gl::POSITION, LIGHT_PLACES[i].place.data());
    // Puts the combined matrix back; without it, later shapes would be drawn without their world
    // transform.
    loadModelView();
}

void GR_3D_LIGHT_ENABLE(std::int32_t ind, bool enable)
{
    // Outside 0..7, GL's first light plus the index names some other GL state.
    if (!lightIndexValid(ind)) return;
    GR_CONTEXT().device().light(ind, enable);
}

}  // namespace quon
