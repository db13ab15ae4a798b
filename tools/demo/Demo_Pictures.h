// Demo_Pictures.h: the demo's pictures, kept in the source as character grids: one
// character a pixel, each picture with its own palette, '.' the transparent colour.
#pragma once
#include <cstdint>
#include <vector>

#include "Support/Support_Bitmap.h"

namespace demo {

// Where '.' is drawn: the colour the pictures make transparent.
inline constexpr std::uint32_t kClearColour = 0xFF00FF;

using TFrames = std::vector<common::CBitmap>;

// The runner, 32 x 32, four steps of a run; facing right or, mirrored, left.
TFrames playerFrames(bool facingLeft);
// Every picture has sides that are powers of two, which the runner's textures keep
// unstretched, so that each pixel shows as drawn.

// A slime, 32 x 32, squeezing; a bat, 32 x 32, beating its wings.
TFrames slimeFrames();
TFrames batFrames();
// A coin, 16 x 16, turning once in eight pictures.
TFrames coinFrames();
// The goal, a flag of 32 x 64 in the wind.
TFrames flagFrames();
// The cave enemies come out of, 32 x 32.
common::CBitmap cavePicture();
// A post, 16 x 32, marking where walking enemies turn.
common::CBitmap markerPicture();

// The tiles, 32 x 32 each: the left end, middle and right end of a stone platform; grass
// on earth, and earth, each also with its left or right side bare where the ground ends.
enum TTile {
    TILE_STONE_LEFT, TILE_STONE, TILE_STONE_RIGHT,
    TILE_GRASS, TILE_GRASS_LEFT, TILE_GRASS_RIGHT,
    TILE_EARTH, TILE_EARTH_LEFT, TILE_EARTH_RIGHT,
    TILE_COUNT
};
// The set: 256 x 64, the tiles in two rows of eight cells, the cells left over clear.
common::CBitmap tileSet();
// Where a tile lies in the set.
struct RTileCell {
    std::int32_t x, y;
};
RTileCell tileCell(TTile tile);
// One tile of the set on its own.
common::CBitmap tilePicture(TTile tile);

// The night sky behind the title, 64 x 64, tiled; a cloud (128 x 32) and hills (64 x 64)
// for the level.
common::CBitmap nightPicture();
common::CBitmap cloudPicture();
common::CBitmap hillsPicture();

}  // namespace demo
