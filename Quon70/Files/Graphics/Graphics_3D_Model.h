// Graphics_3D_Model.h: 3D models, recorded lists of 3D drawing commands replayed at an
// offset, kept in a table of reusable ids and saved as small text files.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Support_Color.h"

namespace quon {

// The command kinds a model records.
enum : std::int32_t {
    M_PRIMITIVE_BEGIN,
    M_PRIMITIVE_END,
    M_VERTEX,
    M_VERTEX_COLOR,
    M_VERTEX_TEX,
    M_VERTEX_TEX_COLOR,
    M_VERTEX_N,
    M_VERTEX_N_COLOR,
    M_VERTEX_N_TEX,
    M_VERTEX_N_TEX_COLOR,
    M_SHAPE_BLOCK,
    M_SHAPE_CYLINDER,
    M_SHAPE_CONE,
    M_SHAPE_ELLIPSOID,
    M_SHAPE_WALL,
    M_SHAPE_FLOOR,
};

// One recorded command; arguments it does not use are 0.
struct REntry {
    std::int32_t KIND = 0;
    double ARG0 = 0, ARG1 = 0, ARG2 = 0, ARG3 = 0, ARG4 = 0, ARG5 = 0, ARG6 = 0, ARG7 = 0, ARG8 = 0, ARG9 = 0;
    // The ten arguments in order.
    double* ARGS() { return &ARG0; }
    const double* ARGS() const { return &ARG0; }
};

class C3D_Model {
public:
    C3D_Model() { CLEAR(); }

    void CLEAR();
    void ADDENTRY(std::int32_t kind, double arg0 = 0, double arg1 = 0, double arg2 = 0, double arg3 = 0,
                  double arg4 = 0, double arg5 = 0, double arg6 = 0, double arg7 = 0, double arg8 = 0,
                  double arg9 = 0);
    void DRAW(double x, double y, double z, std::int32_t tex) const;
    // The file's text; false on a wrong version, a bad count or number, or an early end,
    // the model then left empty.
    bool LOADFROMTEXT(std::string_view text);
    bool LOADFROMFILE(const std::string& fname);
    std::string SAVETOTEXT() const;
    bool SAVETOFILE(const std::string& fname) const;

    std::int32_t I_NUMB = 0;
    // Its length is at least I_NUMB; appending grows it 32 entries at a time.
    std::vector<REntry> I_VAL;
};

// The model table; ids are reused lowest first.
std::int32_t GR_3DM_CREATE();
void GR_3DM_DESTROY(std::int32_t ind);
// Frees every model and forgets every id, when the game goes.
void GR_3DM_FREEALL();
// The model of an id, or null.
C3D_Model* GR_3DM_GET(std::int32_t ind);
void GR_3DM_CLEAR(std::int32_t ind);
bool GR_3DM_LOADFROMFILE(std::int32_t ind, const std::string& fname);
bool GR_3DM_SAVETOFILE(std::int32_t ind, const std::string& fname);
void GR_3DM_DRAW(std::int32_t ind, double x, double y, double z, std::int32_t tex);

void GR_3DM_PRIMITIVE_BEGIN(std::int32_t ind, std::int32_t kind);
void GR_3DM_PRIMITIVE_END(std::int32_t ind);
void GR_3DM_VERTEX(std::int32_t ind, double xx, double yy, double zz);
void GR_3DM_VERTEX_COLOR(std::int32_t ind, double xx, double yy, double zz, common::TGraphicsColor col, double alpha);
void GR_3DM_VERTEX_TEXTURE(std::int32_t ind, double xx, double yy, double zz, double u, double v);
void GR_3DM_VERTEX_TEXTURE_COLOR(std::int32_t ind, double xx, double yy, double zz, double u, double v,
                                 common::TGraphicsColor col, double alpha);
void GR_3DM_VERTEX_N(std::int32_t ind, double xx, double yy, double zz, double xn, double yn, double zn);
void GR_3DM_VERTEX_N_COLOR(std::int32_t ind, double xx, double yy, double zz, double xn, double yn, double zn,
                           common::TGraphicsColor col, double alpha);
void GR_3DM_VERTEX_N_TEXTURE(std::int32_t ind, double xx, double yy, double zz, double xn, double yn, double zn,
                             double u, double v);
void GR_3DM_VERTEX_N_TEXTURE_COLOR(std::int32_t ind, double xx, double yy, double zz, double xn, double yn,
                                   double zn, double u, double v, common::TGraphicsColor col, double alpha);
void GR_3DM_BLOCK(std::int32_t ind, double x1, double y1, double z1, double x2, double y2, double z2, double hrep,
                  double vrep);
void GR_3DM_CYLINDER(std::int32_t ind, double x1, double y1, double z1, double x2, double y2, double z2, double hrep,
                     double vrep, bool close, std::int32_t steps);
void GR_3DM_CONE(std::int32_t ind, double x1, double y1, double z1, double x2, double y2, double z2, double hrep,
                 double vrep, bool close, std::int32_t steps);
void GR_3DM_ELLIPSOID(std::int32_t ind, double x1, double y1, double z1, double x2, double y2, double z2,
                      double hrep, double vrep, std::int32_t steps);
void GR_3DM_WALL(std::int32_t ind, double x1, double y1, double z1, double x2, double y2, double z2, double hrep,
                 double vrep);
void GR_3DM_FLOOR(std::int32_t ind, double x1, double y1, double z1, double x2, double y2, double z2, double hrep,
                  double vrep);

}  // namespace quon
