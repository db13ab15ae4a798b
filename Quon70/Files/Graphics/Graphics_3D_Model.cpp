// Graphics_3D_Model.cpp: recording, replaying, saving and loading 3D models, and the
// table of model ids.
#include "Graphics/Graphics_3D_Model.h"

#include <charconv>
#include <cstring>

#include "Graphics/Graphics_3D.h"
#include "Support/Support_Limits.h"
#include "Support/Support_Round.h"
#include "Support/Support_Stream.h"

namespace quon {

namespace {

// First line of every saved text. LOADFROMTEXT compares against its own literal 100, so the two
// must change together.
constexpr const char* kVersion = "100";
constexpr std::size_t kMaxFileName = 255;
constexpr std::size_t kTableGrowth = 16;
// Spare slots ADDENTRY adds at a time. They make I_VAL longer than the model, so I_NUMB, not
// I_VAL.size(), tells how many commands there are.
constexpr std::size_t kEntryGrowth = 32;
// Four decimals past ten significant digits no longer fit a Single's precision anyway;
// such values go in exponent form, which reads back exactly.
constexpr int kMaxFixedDigits = 10;

// The index of a slot is the model's id, and a null slot is an id free for reuse. Slots are not
// erased one by one, since that would shift the ids after them.
std::vector<std::unique_ptr<C3D_Model>> THEMODELS;
// Equal to THEMODELS.size(): destroyed models still count, and GR_3DM_GET uses it as the upper
// bound for ids.
std::int32_t MODELNUMB = 0;

// Reads the file's numbers: separated by any white space, line ends included.
class CModelReader {
public:
    // Keeps only a view, so the characters must outlive the reader.
    explicit CModelReader(std::string_view text) : text(text) {}

    // True only if the whole token is a number: "12.5" or "12x" fails here, as does the empty
    // token met at the end of the text.
    bool integer(std::int64_t& out)
    {
        const std::string_view t = token();
        const char* end = t.data() + t.size();
        const auto res = std::from_chars(skipPlus(t), end, out);
        return !t.empty() && res.ec == std::errc() && res.ptr == end;
    }
    bool real(double& out)
    {
        const std::string_view t = token();
        const char* end = t.data() + t.size();
        const auto res = std::from_chars(skipPlus(t), end, out);
        return !t.empty() && res.ec == std::errc() && res.ptr == end;
    }
    // Drops whatever follows the last number read on its line. token() stops on the line end
    // without passing it, so this does not swallow the next line.
    void skipLine()
    {
        const std::size_t lf = text.find('\n', at);
        at = lf == std::string_view::npos ? text.size() : lf + 1;
    }

private:
    static bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // std::from_chars refuses a leading '+', so one is stepped over. "+-5" and a lone "+" are left
    // as they are and so still fail to parse.
    static const char* skipPlus(std::string_view t)
    {
        return !t.empty() && t[0] == '+' && t.size() > 1 && t[1] != '-' ? t.data() + 1 : t.data();
    }
    std::string_view token()
    {
        while (at < text.size() && blank(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !blank(text[at])) ++at;
        return text.substr(start, at - start);
    }

    std::string_view text;
    std::size_t at = 0;
};

// Fixed point with four decimals and '.', whatever the locale.
void appendNumber(std::string& out, double v)
{
    // Room for the longest fixed form: a double near its maximum has 309 digits before the point,
    // plus sign, point and four decimals.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    // Counts digits from the first non-zero one, the four decimals included. 123456.5 gives
    // 123456.5000, ten digits, and stays fixed; 1234567.5 gives eleven and is written again as
    // 1.2345675e+06.
    int digits = 0;
    bool leading = true;
    for (const char* p = buf; p < res.ptr; ++p) {
        if (*p < '0' || *p > '9') continue;
        if (leading && *p == '0') continue;
        leading = false;
        ++digits;
    }
    // The second call overwrites buf from the start. Without a precision it writes the shortest
    // form that reads back to the same double, while the fixed form rounds: 0.12346 is saved as
    // 0.1235.
    if (res.ec != std::errc() || digits > kMaxFixedDigits)
        res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    out.append(buf, res.ptr);
}

C3D_Model* model(std::int32_t ind) { return GR_3DM_GET(ind); }

// Shared by the recording functions below: turns the arguments into doubles and stores them from
// ARG0 on, in the order given. DRAW reads them back by position, so an order changed here must
// change there, and saved files depend on it too. An id without a model records nothing.
template <class... A>
void record(std::int32_t ind, std::int32_t kind, A... args)
{
    if (C3D_Model* m = model(ind)) m->ADDENTRY(kind, double(args)...);
}

}  // namespace

void C3D_Model::CLEAR()
{
    I_NUMB = 0;
    I_VAL.clear();
}

// Appends one command. I_VAL is resized, not just reserved, because the slot is then assigned by
// index: the first command makes 32 slots, and the 33rd, with I_NUMB at 32, makes 64.
void C3D_Model::ADDENTRY(std::int32_t kind, double arg0, double arg1, double arg2, double arg3, double arg4,
                         double arg5, double arg6, double arg7, double arg8, double arg9)
{
    if (I_VAL.size() <= std::size_t(I_NUMB)) I_VAL.resize(std::size_t(I_NUMB) + kEntryGrowth);
    I_VAL[std::size_t(I_NUMB)] = REntry{kind, arg0, arg1, arg2, arg3, arg4, arg5, arg6, arg7, arg8, arg9};
    ++I_NUMB;
}

// Replays the commands in recorded order, moved by (x, y, z). The texture is not part of a
// recording: tex serves every primitive and shape in the model.
void C3D_Model::DRAW(double x, double y, double z, std::int32_t tex) const
{
    for (std::int32_t i = 0; i < I_NUMB; ++i) {
        const REntry& e = I_VAL[std::size_t(i)];
        const double px = e.ARG0 + x, py = e.ARG1 + y, pz = e.ARG2 + z;
        // The second corner, meant for shapes only. For vertices ARG3 to ARG5 hold normals,
        // texture coordinates or colours, which must not be moved, so those cases read the raw
        // arguments.
        const double qx = e.ARG3 + x, qy = e.ARG4 + y, qz = e.ARG5 + z;
        switch (e.KIND) {
        case M_PRIMITIVE_BEGIN: GR_3D_PRIMITIVE_BEGIN(ARG_INT(e.ARG0), tex); break;
        case M_PRIMITIVE_END: GR_3D_PRIMITIVE_END(); break;
        case M_VERTEX: GR_3D_VERTEX(px, py, pz); break;
        case M_VERTEX_COLOR: GR_3D_VERTEX_COLOR(px, py, pz, ARG_INT(e.ARG3), e.ARG4); break;
        case M_VERTEX_TEX: GR_3D_VERTEX_TEXTURE(px, py, pz, e.ARG3, e.ARG4); break;
        case M_VERTEX_TEX_COLOR: GR_3D_VERTEX_TEXTURE_COLOR(px, py, pz, e.ARG3, e.ARG4, ARG_INT(e.ARG5), e.ARG6); break;
        case M_VERTEX_N: GR_3D_VERTEX_N(px, py, pz, e.ARG3, e.ARG4, e.ARG5); break;
        case M_VERTEX_N_COLOR:
            GR_3D_VERTEX_N_COLOR(px, py, pz, e.ARG3, e.ARG4, e.ARG5, ARG_INT(e.ARG6), e.ARG7);
            break;
        case M_VERTEX_N_TEX: GR_3D_VERTEX_N_TEXTURE(px, py, pz, e.ARG3, e.ARG4, e.ARG5, e.ARG6, e.ARG7); break;
        case M_VERTEX_N_TEX_COLOR:
            GR_3D_VERTEX_N_TEXTURE_COLOR(px, py, pz, e.ARG3, e.ARG4, e.ARG5, e.ARG6, e.ARG7, ARG_INT(e.ARG8), e.ARG9);
            break;
        case M_SHAPE_BLOCK: GR_3D_DRAW_BLOCK(px, py, pz, qx, qy, qz, tex, e.ARG6, e.ARG7); break;
        case M_SHAPE_CYLINDER:
            // The close flag was recorded as 1 or 0, and 0.5 splits the two after their trip
            // through double and text.
            GR_3D_DRAW_CYLINDER(px, py, pz, qx, qy, qz, tex, e.ARG6, e.ARG7, e.ARG8 >= 0.5, ARG_INT(e.ARG9));
            break;
        case M_SHAPE_CONE:
            GR_3D_DRAW_CONE(px, py, pz, qx, qy, qz, tex, e.ARG6, e.ARG7, e.ARG8 >= 0.5, ARG_INT(e.ARG9));
            break;
        case M_SHAPE_ELLIPSOID:
            GR_3D_DRAW_ELLIPSOID(px, py, pz, qx, qy, qz, tex, e.ARG6, e.ARG7, ARG_INT(e.ARG8));
            break;
        case M_SHAPE_WALL: GR_3D_DRAW_WALL(px, py, pz, qx, qy, qz, tex, e.ARG6, e.ARG7); break;
        case M_SHAPE_FLOOR: GR_3D_DRAW_FLOOR(px, py, pz, qx, qy, qz, tex, e.ARG6, e.ARG7); break;
        // Unknown kinds are passed over, so a file holding them still draws its other commands.
        default: break;
        }
    }
}

// The old commands are gone whatever the result. False can mean an empty model (wrong version, bad
// count, too much padding) or one partly filled from a file cut short, so callers can't take false
// to mean nothing was loaded.
bool C3D_Model::LOADFROMTEXT(std::string_view text)
{
    CLEAR();
    CModelReader in(text);
    std::int64_t version = 0, count = 0;
    if (!in.integer(version) || version != 100) return false;
    // The upper limit is there because the count ends up in I_NUMB, a 32-bit integer.
    if (!in.integer(count) || count < 0 || count > INT32_MAX) return false;
    // Entries grow as they are read, so the commands a file holds cost what its text does.
    std::vector<REntry> read;
    bool whole = true;
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t kind = 0;
        REntry e;
        whole = in.integer(kind) && kind >= INT32_MIN && kind <= INT32_MAX;
        e.KIND = std::int32_t(kind);
        for (int a = 0; a < 10 && whole; ++a) whole = in.real(e.ARGS()[a]);
        // An entry that breaks off or holds a bad number is dropped whole and ends the reading,
        // even if good lines follow. With a count of 5 and the fourth entry bad, three are kept
        // and two become padding.
        if (!whole) break;
        read.push_back(e);
        in.skipLine();
    }
    // A file cut short keeps what it held, and the rest of its count are empty commands that
    // draw nothing; a count that would take more memory in them than the budget is damage.
    const std::uint64_t missing = std::uint64_t(count) - read.size();
    // Dividing the budget, rather than multiplying the count, keeps the test free of overflow. It
    // comes before the resize, so the memory is never requested.
    if (missing > std::uint64_t(common::MODEL_PADDING_MAX_BYTES) / sizeof(REntry)) return false;
    read.resize(std::size_t(count));
    I_VAL = std::move(read);
    I_NUMB = std::int32_t(count);
    return whole;
}

bool C3D_Model::LOADFROMFILE(const std::string& fname)
{
    // Done before the file is opened, so a failed read also leaves the model empty.
    CLEAR();
    common::CStream file;
    if (!file.loadFromFile(fname.substr(0, kMaxFileName))) return false;
    const auto& bytes = file.bytes();
    // The view points into file's bytes, which stay alive until the call returns.
    return LOADFROMTEXT(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Writes the version, the count, then one line per command with its kind and all ten arguments,
// used or not, because the loader expects ten. Kinds are saved as plain numbers, so renumbering
// them would change what existing files draw.
std::string C3D_Model::SAVETOTEXT() const
{
    std::string out = kVersion;
    out += '\n';
    out += std::to_string(I_NUMB);
    out += '\n';
    for (std::int32_t i = 0; i < I_NUMB; ++i) {
        const REntry& e = I_VAL[std::size_t(i)];
        out += std::to_string(e.KIND);
        for (int a = 0; a < 10; ++a) {
            out += ' ';
            appendNumber(out, e.ARGS()[a]);
        }
        out += '\n';
    }
    return out;
}

bool C3D_Model::SAVETOFILE(const std::string& fname) const
{
    const std::string text = SAVETOTEXT();
    // Cuts the name to the same length as LOADFROMFILE, so a long name leads both to the same
    // file.
    return common::CStream(std::vector<std::uint8_t>(text.begin(), text.end())).saveToFile(fname.substr(0, kMaxFileName));
}

// Gives out the lowest free id before adding a new one. With 0, 1 and 2 in use and 1 destroyed,
// the next calls return 1 and then 3. An id kept after its model was destroyed may therefore come
// to mean another model.
std::int32_t GR_3DM_CREATE()
{
    for (std::int32_t i = 0; i < MODELNUMB; ++i)
        if (!THEMODELS[std::size_t(i)]) {
            THEMODELS[std::size_t(i)] = std::make_unique<C3D_Model>();
            return i;
        }
    // Growing moves only the unique_ptrs; the models stay where they are, so pointers from
    // GR_3DM_GET remain valid.
    if (THEMODELS.size() == THEMODELS.capacity()) THEMODELS.reserve(THEMODELS.size() + kTableGrowth);
    THEMODELS.push_back(std::make_unique<C3D_Model>());
    return MODELNUMB++;
}

// Empties the slot but leaves it in place, so other ids keep their meaning. An unknown or already
// destroyed id does nothing.
void GR_3DM_DESTROY(std::int32_t ind)
{
    if (model(ind)) THEMODELS[std::size_t(ind)].reset();
}

// After this numbering starts again at 0, and earlier ids and model pointers no longer hold.
void GR_3DM_FREEALL()
{
    THEMODELS.clear();
    MODELNUMB = 0;
}

// Null for an id out of range or destroyed. The table keeps ownership: the pointer lasts until
// GR_3DM_DESTROY or GR_3DM_FREEALL.
C3D_Model* GR_3DM_GET(std::int32_t ind)
{
    if (ind < 0 || ind >= MODELNUMB) return nullptr;
    return THEMODELS[std::size_t(ind)].get();
}

// Removes the commands but keeps the id in use, unlike GR_3DM_DESTROY.
void GR_3DM_CLEAR(std::int32_t ind)
{
    if (C3D_Model* m = model(ind)) m->CLEAR();
}

// False for an id without a model too, and for a file cut short, whose commands are nevertheless
// kept.
bool GR_3DM_LOADFROMFILE(std::int32_t ind, const std::string& fname)
{
    C3D_Model* m = model(ind);
    return m && m->LOADFROMFILE(fname);
}

bool GR_3DM_SAVETOFILE(std::int32_t ind, const std::string& fname)
{
    const C3D_Model* m = model(ind);
    return m && m->SAVETOFILE(fname);
}

void GR_3DM_DRAW(std::int32_t ind, double x, double y, double z, std::int32_t tex)
{
    if (const C3D_Model* m = model(ind)) m->DRAW(x, y, z, tex);
}

void GR_3DM_PRIMITIVE_BEGIN(std::int32_t ind, std::int32_t kind) { record(ind, M_PRIMITIVE_BEGIN, kind); }
void GR_3DM_PRIMITIVE_END(std::int32_t ind) { record(ind, M_PRIMITIVE_END); }
void GR_3DM_VERTEX(std::int32_t ind, double xx, double yy, double zz) { record(ind, M_VERTEX, xx, yy, zz); }
void GR_3DM_VERTEX_COLOR(std::int32_t ind, double xx, double yy, double zz, common::TGraphicsColor col, double alpha)
{
    record(ind, M_VERTEX_COLOR, xx, yy, zz, col, alpha);
}
void GR_3DM_VERTEX_TEXTURE(std::int32_t ind, double xx, double yy, double zz, double u, double v)
{
    record(ind, M_VERTEX_TEX, xx, yy, zz, u, v);
}
void GR_3DM_VERTEX_TEXTURE_COLOR(std::int32_t ind, double xx, double yy, double zz, double u, double v,
                                 common::TGraphicsColor col, double alpha)
{
    record(ind, M_VERTEX_TEX_COLOR, xx, yy, zz, u, v, col, alpha);
}
// The normal goes in ARG3 to ARG5, which DRAW passes on unmoved, since shifting a model does not
// turn its surfaces.
void GR_3DM_VERTEX_N(std::int32_t ind, double xx, double yy, double zz, double xn, double yn, double zn)
{
    record(ind, M_VERTEX_N, xx, yy, zz, xn, yn, zn);
}
void GR_3DM_VERTEX_N_COLOR(std::int32_t ind, double xx, double yy, double zz, double xn, double yn, double zn,
                           common::TGraphicsColor col, double alpha)
{
    record(ind, M_VERTEX_N_COLOR, xx, yy, zz, xn, yn, zn, col, alpha);
}
void GR_3DM_VERTEX_N_TEXTURE(std::int32_t ind, double xx, double yy, double zz, double xn, double yn, double zn,
                             double u, double v)
{
    record(ind, M_VERTEX_N_TEX, xx, yy, zz, xn, yn, zn, u, v);
}
void GR_3DM_VERTEX_N_TEXTURE_COLOR(std::int32_t ind, double xx, double yy, double zz, double xn, double yn,
                                   double zn, double u, double v, common::TGraphicsColor col, double alpha)
{
    // Fills all ten arguments, ending with the colour in ARG8 and alpha in ARG9; a command with
    // one more value would need a wider entry and file line.
    record(ind, M_VERTEX_N_TEX_COLOR, xx, yy, zz, xn, yn, zn, u, v, col, alpha);
}
void GR_3DM_BLOCK(std::int32_t ind, double x1, double y1, double z1, double x2, double y2, double z2, double hrep,
                  double vrep)
{
    record(ind, M_SHAPE_BLOCK, x1, y1, z1, x2, y2, z2, hrep, vrep);
}
void GR_3DM_CYLINDER(std::int32_t ind, double x1, double y1, double z1, double x2, double y2, double z2, double hrep,
                     double vrep, bool close, std::int32_t steps)
{
    record(ind, M_SHAPE_CYLINDER, x1, y1, z1, x2, y2, z2, hrep, vrep, close ? 1 : 0, steps);
}
void GR_3DM_CONE(std::int32_t ind, double x1, double y1, double z1, double x2, double y2, double z2, double hrep,
                 double vrep, bool close, std::int32_t steps)
{
    record(ind, M_SHAPE_CONE, x1, y1, z1, x2, y2, z2, hrep, vrep, close ? 1 : 0, steps);
}
void GR_3DM_ELLIPSOID(std::int32_t ind, double x1, double y1, double z1, double x2, double y2, double z2,
                      double hrep, double vrep, std::int32_t steps)
{
    // There is no close flag here, so steps sits in ARG8, not in ARG9 as for the cylinder and
    // cone.
    record(ind, M_SHAPE_ELLIPSOID, x1, y1, z1, x2, y2, z2, hrep, vrep, steps);
}
void GR_3DM_WALL(std::int32_t ind, double x1, double y1, double z1, double x2, double y2, double z2, double hrep,
                 double vrep)
{
    record(ind, M_SHAPE_WALL, x1, y1, z1, x2, y2, z2, hrep, vrep);
}
void GR_3DM_FLOOR(std::int32_t ind, double x1, double y1, double z1, double x2, double y2, double z2, double hrep,
                  double vrep)
{
    record(ind, M_SHAPE_FLOOR, x1, y1, z1, x2, y2, z2, hrep, vrep);
}

}  // namespace quon
