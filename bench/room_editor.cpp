// room_editor: the room editor's core on a 4000 x 3000 room holding 10,000 instances of
// three objects and 10,000 tiles, seen through a 1024 x 768 panel with the grid on: a
// whole redraw of the visible part, and the partial redraw that dragging one instance
// makes on each mouse move. Each figure is the best of five rounds in wall-clock
// milliseconds; the last line is the partial redraw's.
#include <cstdio>
#include <random>

#include "BenchTime.h"
#include "Forms/Room/Room_Form.h"

using namespace vorge;

namespace {

constexpr int kRounds = 5;
constexpr int kInstances = 10000;
constexpr int kTiles = 10000;

std::int32_t addSprite(int side, TGraphicsColor colour)
{
    const std::int32_t id = SPRITE_ADD();
    CSprite& sprite = *SPRITE_DATA(id);
    const TBitmap24 image = BITMAP24_CREATECOLOR(side, side, colour);
    sprite.ADDBITMAP(image.get());
    sprite.W = sprite.H = side;
    sprite.TRANSP = true;
    return id;
}

}  // namespace

int main()
{
    RESOURCELISTS_INIT();
    const std::int32_t tileset = BACKGROUND_ADD();
    {
        const TBitmap24 image = BITMAP24_CREATECOLOR(256, 256, 0x806040);
        BACKGROUND_DATA(tileset)->ASSIGNBITMAP(image.get());
        BACKGROUND_DATA(tileset)->I_ISTILESET = true;
    }
    for (int i = 0; i < 3; ++i) {
        const std::int32_t object = OBJECT_ADD();
        OBJECT_DATA(object)->O_SPRITEINDEX = addSprite(32, 0x2040F0 + i);
        OBJECT_DATA(object)->O_DEPTH = i * 100;
    }
    const std::int32_t id = ROOM_ADD();
    CRoom& room = *ROOM_DATA(id);
    room.R_WIDTH = 4000;
    room.R_HEIGHT = 3000;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> px(0, 3999), py(0, 2999), cell(0, 15), layer(0, 3);
    for (int i = 0; i < kInstances; ++i) room.ADD(px(random), py(random), i % 3);
    for (int i = 0; i < kTiles; ++i) {
        RTile tile;
        tile.X = px(random) / 16 * 16;
        tile.Y = py(random) / 16 * 16;
        tile.INDEX = tileset;
        tile.XO = 16 * cell(random);
        tile.YO = 16 * cell(random);
        tile.W = tile.H = 16;
        tile.DEPTH = 50 + 100 * layer(random);
        room.ADDTILE(tile);
    }

    CRoomEditor editor(id);
    editor.XOFFSET = 1500;
    editor.YOFFSET = 1000;
    editor.ADAPTIMAGE(1024, 768, 16, 16);

    const double whole = bench::bestMs(kRounds, [&] { editor.DRAWROOM(); });
    std::printf("whole redraw of %d x %d: %.2f ms\n", editor.IMAGE.width(), editor.IMAGE.height(), whole);

    // An instance in view, grabbed with the command key and moved a cell at a time.
    const std::int32_t x = editor.XOFFSET + 400, y = editor.YOFFSET + 300;
    const std::int32_t moved = room.R_INSTANCE[std::size_t(room.ADD(x, y, 2))].ID;
    editor.MOUSEDOWN(TRoomButton::Left, ROOM_CMD, x + 4, y + 4);
    int step = 0;
    const double partial = bench::bestMs(kRounds, [&] {
        ++step;
        editor.MOUSEMOVE(TRoomButton::Left, ROOM_CMD, x + 4 + 16 * step, y + 4);
    });
    editor.MOUSEUP(TRoomButton::Left, ROOM_CMD, x + 4 + 16 * step, y + 4);
    if (room.R_INSTANCE[std::size_t(room.FIND(moved))].X == x) {
        std::printf("the instance did not move\n");
        return 1;
    }
    std::printf("room_editor_whole_ms=%.3f\n", whole);
    std::printf("room_editor_partial_ms=%.3f\n", partial);
    return 0;
}
