// Path_Main.cpp: the paths' registry.
#include "Path/Path_Main.h"

#include "Graphics/Graphics_Draw.h"

namespace quon {

namespace {

// A line strip without a texture, in the current draw colour.
class CScreenPathCanvas : public common::CPathCanvas {
public:
    void begin() override { GR_DRAW_PRIMITIVE_BEGIN(3, -1); }
    void vertex(double x, double y) override { GR_DRAW_VERTEX(x, y); }
    void end() override { GR_DRAW_PRIMITIVE_END(); }
};

}  // namespace

TRegistry<common::CPath>& PATHS()
{
    // Made on the first call, so other static objects may use it while they are being set up. With
    // three slots held, the next path added is named "__newpath3".
    static TRegistry<common::CPath> registry(420, "__newpath");
    return registry;
}

void PATH_INIT() { PATHS().INIT(); }

bool PATH_LOAD(common::CStream& stream)
{
    return PATHS().LOAD(stream, [](common::CPath& p, common::CStream& in) { return p.LOADFROMSTREAM(in); });
}

std::int32_t PATH_DUPLICATE(std::int32_t index)
{
    // The new slot is appended before the copy; growing the table moves only pointers, so both
    // paths stay in place.
    return PATHS().DUPLICATE(index, [](common::CPath& to, const common::CPath& from) { to.ASSIGN(from); });
}

bool PATH_ASSIGN(std::int32_t index, std::int32_t source)
{
    // A path assigned to itself returns true without reaching ASSIGN.
    return PATHS().ASSIGN(index, source, [](common::CPath& to, const common::CPath& from) { to.ASSIGN(from); });
}

}  // namespace quon

namespace quon {

void PATH_DRAW(const common::CPath& path, double x, double y, bool absolute)
{
    // Holds no data, so a fresh one for each call costs next to nothing.
    CScreenPathCanvas canvas;
    path.DRAW(x, y, absolute, canvas);
}

}  // namespace quon
