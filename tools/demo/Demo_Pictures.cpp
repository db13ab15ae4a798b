// Demo_Pictures.cpp: the grids and palettes of the demo's pictures, and the few ways a
// picture is made from another one (mirrored, turned, laid over a texture).
#include "Demo_Pictures.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <string>

#include "Demo_Project.h"

namespace demo {

namespace {

using TGrid = std::vector<std::string>;

// One colour of a palette, found by the character that stands for it in a grid. Two characters
// never belong in a palette: '.' means a clear pixel to draw(), and ',' means "keep what is below"
// to laidOver(), which has to run before drawing.
struct RInk {
    char key;
    std::uint32_t rgb;  // 0xRRGGBB
};
using TPalette = std::initializer_list<RInk>;

// Turns a grid into a picture, one character to a pixel and one string to a row. The grid needs at
// least one row, because the width is taken from the first. Every character but '.' must have an
// ink in the palette; characters missing from the palette or rows of uneven length are caught by
// the asserts alone, so a changed grid should be tried in a build that keeps them.
common::CBitmap draw(const TGrid& grid, TPalette palette)
{
    const int w = static_cast<int>(grid.front().size()), h = static_cast<int>(grid.size());
    common::CBitmap image(w, h, 24);
    for (int y = 0; y < h; ++y) {
        // A row of another length means a miscounted grid or a part that ran past the edge of its
        // canvas in onCanvas().
        assert(static_cast<int>(grid[y].size()) == w);
        for (int x = 0; x < w; ++x) {
            const char c = grid[y][x];
            // Clear pixels are painted in a colour of their own rather than left unset, since
            // transparency here goes by colour and not by alpha.
            std::uint32_t rgb = kClearColour;
            if (c != '.') {
                // The search stops at the first match, so if a key were listed twice the later ink
                // would have no effect. Inks that a grid doesn't use do no harm, which lets one
                // palette serve several grids.
                const auto ink = std::find_if(palette.begin(), palette.end(), [c](const RInk& i) { return i.key == c; });
                assert(ink != palette.end());
                rgb = ink->rgb;
            }
            // The inks hold no alpha, so full alpha is added here; clear pixels get it too and
            // differ only in their colour.
            image.setArgb(x, y, 0xFF000000u | rgb);
        }
    }
    return image;
}

// Rows given for the left half, completed by their mirror image.
TGrid mirroredHalves(const TGrid& half)
{
    TGrid grid;
    // The row is followed by its own reverse, so "ab" becomes "abba": the width doubles and the
    // last character given appears twice in the middle. The 16 characters of a slime or bat row
    // give 32.
    for (const std::string& row : half) grid.push_back(row + std::string(row.rbegin(), row.rend()));
    return grid;
}

// Mirrors left and right. The grid is taken by value, so the shared constant it came from is left
// as it was.
TGrid flipped(TGrid grid)
{
    for (std::string& row : grid) std::reverse(row.begin(), row.end());
    return grid;
}

// A small texture repeated over w x h characters.
TGrid repeated(const TGrid& texture, std::size_t w, std::size_t h)
{
    // The grid starts out clear, but the loop below then sets each of its characters, so clear
    // spots remain only where the texture has them.
    TGrid grid(h, std::string(w, '.'));
    // The remainders wrap the position back into the texture: with the 16 x 16 earth, row 17 and
    // column 20 take row 1 and column 4. The texture must not be empty, and its rows must be as
    // long as its first.
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) grid[y][x] = texture[y % texture.size()][x % texture[0].size()];
    return grid;
}

// GRID placed at (x, y) on a clear canvas of w x h characters.
TGrid onCanvas(const TGrid& grid, std::size_t w, std::size_t h, std::size_t x, std::size_t y)
{
    // The grid must fit, with y plus its rows at most h and x plus its width at most w. Nothing
    // here checks it: a row too many would index past the canvas.
    TGrid canvas(h, std::string(w, '.'));
    // As many characters are replaced as are put in, so a row that fits keeps the canvas width.
    // One that ran over the right edge would make the row longer instead of being cut off.
    for (std::size_t row = 0; row < grid.size(); ++row) canvas[y + row].replace(x, grid[row].size(), grid[row]);
    return canvas;
}

// OVER laid on UNDER from the top: where OVER holds ',' the character below shows.
TGrid laidOver(const TGrid& over, TGrid under)
{
    // Only ',' lets the lower grid through. A '.' is copied like any other character and so cuts a
    // clear hole, which is how the gaps between the grass blades become see-through rather than
    // earth. OVER must be no larger than UNDER; rows of UNDER below it stay untouched.
    for (std::size_t y = 0; y < over.size(); ++y)
        for (std::size_t x = 0; x < over[y].size(); ++x)
            if (over[y][x] != ',') under[y][x] = over[y][x];
    return under;
}

// --- the runner ---

const TPalette kPlayerInks = {
    {'k', 0x1C1C2C}, {'r', 0xE03C3C}, {'R', 0xA82828}, {'w', 0xFFFFFF}, {'h', 0x6B3A1E},
    {'s', 0xF5C396}, {'e', 0x1C1C2C}, {'g', kPlayerColour}, {'G', 0x2C7D37}, {'b', 0x6B4226},
    {'y', 0xF5D742}, {'p', 0x3358B0}, {'o', 0x5C3A1E},
};

// Cap, face and tunic, the same in every step.
const TGrid kPlayerBody = {
    "................................",
    "................................",
    "............kkkkkk..............",
    "..........kkrrrrrrkk............",
    ".........krrrrwwrrrrk...........",
    ".........krrrrrwrrrrrk..........",
    "........kRRRRRRRRRRRRRkk........",
    "........kkkkkkkkkkkkkkkkkk......",
    ".........khhhssssssssk..........",
    ".........khhsssssswesk..........",
    ".........khssssssswesskk........",
    ".........ksssssssssssk..........",
    "..........ksssssskkkk...........",
    "...........kkkkkkk..............",
    "..........kggggggggk............",
    ".........kggggggggggk...........",
    "........kGgggggggggggk..........",
    "........kGggggggggggssk.........",
    "........kGgggggggggkssk.........",
    "........kGggggggggggkk..........",
    "........kkbbbbbbybbbbk..........",
    ".........kgggggggggggk..........",
    ".........kpppppppppppk..........",
};

// The legs of a step: standing, or in a long or a short stride.
const TGrid kLegsStanding = {
    ".........kpppppkpppppk..........",
    ".........kpppppkpppppk..........",
    "..........kppppkppppk...........",
    "..........kppppkppppk...........",
    "..........kppppkppppk...........",
    "..........kooookooook...........",
    "..........koooookoooook.........",
    "..........kooooookooooook.......",
    "..........kkkkkkkkkkkkkkkk......",
};
// Each set of legs has 9 rows, which complete the 23 rows of kPlayerBody to 32. A row added to one
// set must be added to the others, or taken from the body, or the steps come out at different
// heights.
const TGrid kLegsLongStride = {
    ".........kpppppppppppk..........",
    "........kpppppk.kppppppk........",
    ".......kppppk.....kppppk........",
    "......kppppk.......kppppk.......",
    ".....kppppk.........kppppk......",
    ".....kooook.........kooook......",
    "....koooook.........koooooook...",
    "...kooooook.........kooooooook..",
    "...kkkkkkkk.........kkkkkkkkkk..",
};
// The feet stand closer together than in the long stride, so the two strides of a run can be told
// apart. The soles are in the last row here as well, which keeps the runner on the ground in each
// step.
const TGrid kLegsShortStride = {
    ".........kpppppppppppk..........",
    ".........kpppppkppppppk.........",
    "........kppppk..kppppk..........",
    ".......kppppk....kppppk.........",
    "......kppppk......kppppk........",
    "......kooook......kooook........",
    ".....koooook......koooooook.....",
    "....kooooook......kooooooook....",
    "....kkkkkkkk......kkkkkkkkkk....",
};
// The four steps of a run.
const TGrid* const kPlayerLegs[4] = {&kLegsStanding, &kLegsLongStride, &kLegsStanding, &kLegsShortStride};

// --- the enemies ---

const TPalette kSlimeInks = {{'k', 0x2B1338}, {'v', 0x8E44AD}, {'V', 0xC39BD3}, {'w', 0xFFFFFF}, {'e', 0x1B1B1B}};

// Left halves of 16 x 24, completed by mirroredHalves(). The second shape starts three rows lower
// and reaches one column further out, so the slime flattens and spreads. Both end in an outline on
// their last row, so the underside stays in place as the pictures change.
const TGrid kSlimeHalves[2] = {
    {
        "................", "................", "................", "..........kkkkkk",
        "........kkvvvvvv", ".......kvvvVVVvv", "......kvvvVVVVvv", ".....kvvvvVVvvvv",
        ".....kvvvvvvvvvv", "....kvvvwwwvvvvv", "....kvvvweevvvvv", "....kvvvweevvvvv",
        "...kvvvvvvvvvvvv", "...kvvvvvvvvvvvv", "...kvvvvvvvvvkkk", "..kvvvvvvvvvvvvv",
        "..kvVvvvvvvvvvvv", "..kvVvvvvvvvvvvv", "..kvvvvvvvvvvvvv", "..kvvvvvvvvvvvvv",
        "..kVvvvvvvvvvvvv", "..kvvvvvvvvvvvvv", "...kvvvvvvvvvvvv", "....kkkkkkkkkkkk",
    },
    {
        "................", "................", "................", "................",
        "................", "................", "........kkkkkkkk", "......kkvvvvVVVv",
        ".....kvvvvVVVVVv", "....kvvvvvvVVvvv", "...kvvvvvvvvvvvv", "...kvvvvwwwvvvvv",
        "..kvvvvvweevvvvv", "..kvvvvvweevvvvv", ".kvvvvvvvvvvvvvv", ".kvvvvvvvvvvkkkk",
        ".kvVvvvvvvvvvvvv", ".kvVvvvvvvvvvvvv", ".kvvvvvvvvvvvvvv", ".kvvvvvvvvvvvvvv",
        ".kVvvvvvvvvvvvvv", ".kvvvvvvvvvvvvvv", "..kvvvvvvvvvvvvv", "...kkkkkkkkkkkkk",
    },
};

// 'd' is the body and wing colour and 'D' its lighter shade; 'r' is used for the eyes and 'w' for
// the teeth.
const TPalette kBatInks = {{'k', 0x1E1428}, {'d', 0x5B4A7A}, {'D', 0x8674A8}, {'r', 0xFF4848}, {'w', 0xFFFFFF}};

// Left halves of 16 x 24, first with the wings raised, then lowered. Ears, eyes and teeth are on
// the same rows in both (the eyes on row 10, for example), so only the wings seem to move.
// Shifting one half by a row would make the whole bat jump.
const TGrid kBatHalves[2] = {
    {
        "................", "................", "k...............", "kk..............",
        "kdk.............", "kddk..........k.", "kdddk........kdk", ".kdddk.......kdd",
        ".kddddk.....kddd", "..kddddk...kdddd", "..kdDddddkkddrdd", "...kdDdddddddddd",
        "...kddDddddddddd", "....kddkdddddddd", ".....kk.kddddddd", ".........kddddwd",
        "..........kddddw", "...........kkkkk", "................", "................",
        "................", "................", "................", "................",
    },
    {
        "................", "................", "................", "................",
        "................", "..............k.", ".............kdk", ".............kdd",
        "............kddd", "...........kdddd", ".....kkkkkkddrdd", "...kkddddddddddd",
        "..kdddDDdddddddd", ".kddDDddkddddddd", ".kdDdddk.kdddddd", "kddddk...kddddwd",
        "kdddk.....kddddw", "kddk.......kkkkk", "kdk.............", "kk..............",
        "k...............", "................", "................", "................",
    },
};

// --- the coin, the flag, the cave and the marker ---

const TPalette kCoinInks = {{'k', 0x7A4A00}, {'y', 0xF5C518}, {'Y', 0xFFF3A8}, {'o', 0xD49A0A}};

// The whole coin, 16 x 16, from which coinFrames() makes the narrower views. Its light 'Y' is on
// the left and its shade 'o' on the right, so a mirrored coin looks different from this one.
const TGrid kCoin = {
    "......kkkk......", "....kkyyyykk....", "...kyyYYyyyyk...", "..kyYYyyyyyyok..",
    ".kyYyyoooooyyok.", ".kyYyoyyyyyoyok.", "kyYyoyyYyyyyoyok", "kyYyoyYyyyyyoyok",
    "kyyyoyYyyyyyoyok", "kyyyoyyyyyyyoyok", ".kyyyoyyyyyoyok.", ".kyyyyoooooyyok.",
    "..kyyyyyyyyyok..", "...kyyyyyyyok...", "....kkyyyykk....", "......kkkk......",
};

// How wide the coin looks in each picture of its turn; the second half shows its back.
constexpr std::size_t kCoinWidths[8] = {16, 14, 10, 4, 2, 4, 10, 14};

// Capitals are the darker shade of the small letter: 'P' shades the pole and 'R' edges the cloth.
const TPalette kFlagInks = {{'y', 0xF5D742}, {'p', 0xE0E0E0}, {'P', 0x9A9A9A},
                            {'k', 0x303030}, {'r', 0xD83A3A}, {'R', 0x9E2424}};

// The top of the flag in its two positions; the pole and its foot follow below.
const TGrid kFlagTops[2] = {
    {
        "..yy............................", ".yyyy...........................", "..yy............................",
        "..pP................RRRRRR......", "..pPR...........RRRRrrrrrrRR....", "..pPrRRRRRRRRRRRrrrrrrrrrrrR....",
        "..pPrrrrrrrrrrrrrrrrrrrrrrrR....", "..pPrrrrrrrrrrrrrrrrrrrrrrrR....", "..pPrrrrrrrrrrrrrrrrrrryrrrR....",
        "..pPrrrrrrrrrrrrrryyyyyyyyyR....", "..pPyyyyyyrrrryyyyyyyyyyyyyR....", "..pPyyyyyyyyyyyyyyyyyyyyyyyR....",
        "..pPyyyyyyyyyyyyyyyyyyrryyyR....", "..pPyyyyyyyyyyyyyyrrrrrrrrrR....", "..pPrrrrrrryyyrrrrrrrrrrrrrR....",
        "..pPrrrrrrrrrrrrrrrrrrrrrrrR....", "..pPrrrrrrrrrrrrrrrrrrrrrrrR....", "..pPrrrrrrrrrrrrrrrrRRRRRRrR....",
        "..pPrrrrrrrrrrrrrRRR......RR....", "..pPRRRRRRRRRRRRR...............",
    },
    {
        "..yy............................", ".yyyy...........................", "..yy............................",
        "..pP............................", "..pPRRRRRRRRRRRRR...............", "..pPrrrrrrrrrrrrrRRR......RR....",
        "..pPrrrrrrrrrrrrrrrrRRRRRRrR....", "..pPrrrrrrrrrrrrrrrrrrrrrrrR....", "..pPrrrrrrrrrrrrrrrrrrrrrrrR....",
        "..pPrrrrrrryyyrrrrrrrrrrrrrR....", "..pPyyyyyyyyyyyyyyrrrrrrrrrR....", "..pPyyyyyyyyyyyyyyyyyyrryyyR....",
        "..pPyyyyyyyyyyyyyyyyyyyyyyyR....", "..pPyyyyyyrrrryyyyyyyyyyyyyR....", "..pPrrrrrrrrrrrrrryyyyyyyyyR....",
        "..pPrrrrrrrrrrrrrrrrrrryrrrR....", "..pPrrrrrrrrrrrrrrrrrrrrrrrR....", "..pPrrrrrrrrrrrrrrrrrrrrrrrR....",
        "..pPrRRRRRRRRRRRrrrrrrrrrrrR....", "..pPR...........RRRRrrrrrrRR....",
    },
};
// One row of bare pole, repeated by flagFrames(). Its 'p' and 'P' stand in columns 2 and 3 as in
// both flag tops, so the pole runs down without a step.
const char* const kFlagPole = "..pP............................";
// The second row starts one column in, which leaves the bottom left pixel of the finished picture
// clear, the pixel the transparent colour is read from.
const TGrid kFlagFoot = {"kkkkkk..........................", ".kkkkk.........................."};

// 'K', nearly black, fills the opening, and 'd' forms the dark rim around it; 'm' is the mortar
// between the two tones of stone.
const TPalette kCaveInks = {{'a', 0x8F9BAA}, {'A', 0xA7B2BF}, {'m', 0x5B6474}, {'d', 0x2A2A3A}, {'K', 0x101018}};

// A stone arch of 32 x 32. The opening is 14 columns wide, columns 9 to 22, and runs from row 8
// down to the last row, so it is open at the floor. The outer columns are clear on every row, the
// bottom left pixel among them.
const TGrid kCave = {
    ".......AAmaaaamAAAAmaaaam.......", "......AAAmaaaamAAAAmaaaamA......", ".....AAAAmaaaamAAAAmaaaamAA.....",
    "....mmmmmmmmmmmmmmmmmmmmmmmm....", "...AAamaaaAmAAAamaaaAmAAAamaa...", "...AAamaaaAmddddddddAmAAAamaa...",
    "..AAAamaaaddddddddddddAAAamaaa..", "..mmmmmmmddddddddddddddmmmmmmm..", "..aamAAAdKKKKKKKKKKKKKKdmAAAAm..",
    ".aaamAAddKKKKKKKKKKKKKKddAAAAma.", ".aaamAAddKKKKKKKKKKKKKKddAAAAma.", ".mmmmmdddKKKKKKKKKKKKKKdddmmmmm.",
    ".mAAAadddKKKKKKKKKKKKKKdddmaaaA.", ".mAAAadddKKKKKKKKKKKKKKdddmaaaA.", ".mAAAadddKKKKKKKKKKKKKKdddmaaaA.",
    ".mmmmmdddKKKKKKKKKKKKKKdddmmmmm.", ".aaamAdddKKKKKKKKKKKKKKdddAAAma.", ".aaamAdddKKKKKKKKKKKKKKdddAAAma.",
    ".aaamAdddKKKKKKKKKKKKKKdddAAAma.", ".mmmmmdddKKKKKKKKKKKKKKdddmmmmm.", ".mAAAadddKKKKKKKKKKKKKKdddmaaaA.",
    ".mAAAadddKKKKKKKKKKKKKKdddmaaaA.", ".mAAAadddKKKKKKKKKKKKKKdddmaaaA.", ".mmmmmdddKKKKKKKKKKKKKKdddmmmmm.",
    ".aaamAdddKKKKKKKKKKKKKKdddAAAma.", ".aaamAdddKKKKKKKKKKKKKKdddAAAma.", ".aaamAdddKKKKKKKKKKKKKKdddAAAma.",
    ".mmmmmdddKKKKKKKKKKKKKKdddmmmmm.", ".mAAAadddKKKKKKKKKKKKKKdddmaaaA.", ".mAAAadddKKKKKKKKKKKKKKdddmaaaA.",
    ".mAAAadddKKKKKKKKKKKKKKdddmaaaA.", ".mmmmmdddKKKKKKKKKKKKKKdddmmmmm.",
};

// The dark 'k' serves as the outline of both sign and post and as the ink of the arrowheads.
const TPalette kMarkerInks = {{'k', 0x3A2A1A}, {'y', 0xF0D060}, {'b', 0x8B5A2B}};

// A board with two small arrowheads, one pointing left and one right. Its 7 rows are the top of
// the marker; markerPicture() adds the post and the foot.
const TGrid kMarkerSign = {
    "....kkkkkkkk....", "...kyyyyyyyyk...", "..kyykyyyykyyk..", "..kykkyyyykkyk..",
    "..kyykyyyykyyk..", "...kyyyyyyyyk...", "....kkkkkkkk....",
};
// One row of the post, centred under the board; it is repeated until the foot begins.
const char* const kMarkerPost = "......kbbk......";
// The last row is wholly clear, so the marker ends one pixel above the bottom of its picture and
// the bottom left pixel is clear.
const TGrid kMarkerFoot = {"....kkkkkkkk....", "................"};

// --- the tiles ---

const TPalette kTileInks = {
    {'k', kStoneOutlineColour}, {'m', 0x4C566A}, {'a', kStoneColour}, {'A', 0xB8C2CE}, {'S', 0x6B7685},
    {'d', 0x8A5A2E}, {'D', 0x6E4524}, {'l', 0xA36F3E}, {'p', 0xA0A0A0}, {'P', 0x707070},
    {'g', 0x8CD65A}, {'G', kGrassColour}, {'H', 0x3F8F2A},
};

// Two courses of stone blocks, the lower one set off by half a block.
const TGrid kStone = [] {
    // The block is 32 x 32: 16 rows for each course, the dark outline row at the very top and
    // bottom counted in.
    TGrid grid(1, std::string(32, 'k'));
    // Each stone has a light 'A' along its top and left and a dark 'S' along its bottom and right,
    // which makes it look raised. The upright joints 'm' of this course are in columns 15 and 31.
    grid.emplace_back("AAAAAAAAAAAAAAAmAAAAAAAAAAAAAAAm");
    for (int i = 0; i < 12; ++i) grid.emplace_back("AaaaaaaaaaaaaaSmAaaaaaaaaaaaaaSm");
    grid.emplace_back("ASSSSSSSSSSSSSSmASSSSSSSSSSSSSSm");
    grid.emplace_back(32, 'm');
    // In the lower course the joints move to columns 7 and 23. The stone cut off at the right edge
    // goes on at the left edge of the next tile, so tiles set side by side show an unbroken wall.
    grid.emplace_back("AAAAAAAmAAAAAAAAAAAAAAAmAAAAAAAA");
    for (int i = 0; i < 12; ++i) grid.emplace_back("aaaaaaSmAaaaaaaaaaaaaaSmAaaaaaaa");
    grid.emplace_back("SSSSSSSmASSSSSSSSSSSSSSmASSSSSSS");
    grid.emplace_back(32, 'm');
    grid.emplace_back(32, 'k');
    return grid;
}();

// A tile whose side (the left one or the right) is shaded from the first row given down.
TGrid withSide(TGrid grid, bool left, std::size_t fromRow, char shade)
{
    // Only the outermost column changes, from fromRow to the last row. A fromRow past the end
    // leaves the grid as it is.
    for (std::size_t y = fromRow; y < grid.size(); ++y) grid[y][left ? 0 : grid[y].size() - 1] = shade;
    return grid;
}

// The stone with its outer side outlined and its corners rounded off.
TGrid stoneEnd(bool left)
{
    TGrid grid = kStone;
    const std::size_t side = left ? 0 : 31;
    // The outline covers the whole column first; the two corners are cleared afterwards, as this
    // loop would otherwise paint over them.
    for (std::string& row : grid) row[side] = 'k';
    grid.front()[side] = '.';
    grid.back()[side] = '.';
    return grid;
}

// A 16 x 16 texture of soil with a few pebbles, 'p' and 'P'. It is repeated twice each way to fill
// a tile, so a change here shows up four times in every earth tile.
const TGrid kEarth = {
    "dddddDddddddddld", "ddlddddddDdddddd", "dddddddddddddddD", "dDddddlddddddddd",
    "ddddddddddppdddd", "ddddDdddddpPdldd", "dldddddddddddddd", "ddddddddDddddddd",
    "dddppdddddddlddd", "ddpPPddddddddddd", "ddddddddddddddDd", "dDddddldddddddld",
    "ddddddddddDddddd", "ddlddddddddddddd", "dddddDdddlddpddd", "dddddddddddddddd",
};

// Grass over the earth: blades above a band of even green.
const TGrid kGrass = {
    "..g....g.....g...g.....g....g...",
    ".ggg..ggg...ggg.ggg...ggg..ggg..",
    "gggggggggggggggggggggggggggggggg",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "HGGGHHGGGGHGGGHHGGGHGGGGHHGGGHGG",
    ",H,,HH,,H,,,H,,H,,,HH,,,H,,H,,,",
};

// Builds the 32 x 32 grid of one tile. Both tileSet() and tilePicture() draw from it, so a tile
// looks the same in the set and by itself.
TGrid tileGrid(TTile tile)
{
    // The grass covers the top 9 rows and the earth shows from there down, as well as through the
    // ',' places of the ninth row.
    const TGrid grass = laidOver(kGrass, repeated(kEarth, 32, 32));
    const TGrid earth = repeated(kEarth, 32, 32);
    switch (tile) {
    case TILE_STONE_LEFT: return stoneEnd(true);
    case TILE_STONE: return kStone;
    case TILE_STONE_RIGHT: return stoneEnd(false);
    case TILE_GRASS: return grass;
    // The order of the two calls matters. The inner one shades the side as grass from row 2 to the
    // bottom, then the outer one repaints it as earth from row 9, so rows 2 to 8 stay 'H'. Rows 0
    // and 1 are left out because their outer column is clear, and shading it would leave a line
    // standing in the air beside the blades.
    case TILE_GRASS_LEFT: return withSide(withSide(grass, true, 2, 'H'), true, 9, 'D');
    case TILE_GRASS_RIGHT: return withSide(withSide(grass, false, 2, 'H'), false, 9, 'D');
    case TILE_EARTH: return earth;
    // Without grass on top the side is shaded from row 0, so it joins the shaded side of a grass
    // tile placed above it.
    case TILE_EARTH_LEFT: return withSide(earth, true, 0, 'D');
    // The right side of the earth; any value without a case of its own ends up here too.
    default: return withSide(earth, false, 0, 'D');
    }
}

// The cells of the set; the first of the second row stays clear, as the transparent
// colour is read from the bottom left pixel.
constexpr RTileCell kTileCells[TILE_COUNT] = {{0, 0},  {32, 0},  {64, 0},  {96, 0}, {128, 0},
                                              {160, 0}, {32, 32}, {64, 32}, {96, 32}};

// --- the scenery ---

const TPalette kNightInks = {{'n', 0x141C3C}, {'s', 0xC8B860}, {'*', 0xFFF6C0}, {'o', 0x5A6898}};

// The sky has no clear pixel, unlike the cloud and the hills. The large stars are a '*' with an
// 's' on each of its four sides, and none of them touches the border, so copies set side by side
// show no cut star.
const TGrid kNight = {
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnonnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnsnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnsnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnns*snnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnsnnnnnnnnnnnnnnnnnnn",
    "nnonnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnonnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnsnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnns*snnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnsnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnsnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnonnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnsnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnsnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnsnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnsnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnonnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnsnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnonnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnsnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnns*snnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnsnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnno",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnsnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnonnnnnnnnnnnnnnnnnnnonnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnsnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnns*snnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnsnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnsnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnonnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnsnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
};

// White for the body, and the pale blue 'c' for the shaded underside.
const TPalette kCloudInks = {{'w', 0xFFFFFF}, {'c', 0xD8E6F3}};

// The cloud is 96 x 32, with its shade gathering in the lower rows. It already fills the height of
// the canvas that cloudPicture() puts it on, so a further row would not fit.
const TGrid kCloud = {
    "................................................................................................",
    "................................................................................................",
    "..............................................w.................................................",
    "........................................wwwwwwwwwwwww...........................................",
    "......................................wwwwwwwwwwwwwwwww.........................................",
    "....................................wwwwwwwwwwwwwwwwwwwww.......................................",
    "...................................wwwwwwwwwwwwwwwwwwwwwww......................................",
    "..................................wwwwwwwwwwwwwwwwwwwwwwwww.....................................",
    ".................................wwwwwwwwwwwwwwwwwwwwwwwwwww....................................",
    "..............................w.wwwwwwwwwwwwwwwwwwwwwwwwwwwww.w.................................",
    "........................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww...........................",
    "......................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww.........................",
    ".....................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww........................",
    "...................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww......................",
    "..................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww.....................",
    "..................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww.....................",
    ".................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww....................",
    ".................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww....................",
    ".................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww....................",
    "................cwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwc...................",
    ".................cwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwc....................",
    ".................cwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwc....................",
    ".................ccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcc....................",
    "..................cccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwccc.....................",
    "..................ccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcccc.....................",
    "...................cccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwccccc......................",
    ".....................cccccccccwcccccccccccccccwcccccccccccccccwccccccccc........................",
    "......................ccccccccccccccccccccccccccccccccccccccccccccccccc.........................",
    "........................ccccccccccccccccccccccccccccccccccccccccccccccc...........................",
    "..............................c...............c...............c.................................",
    "................................................................................................",
    "................................................................................................",
};

// 'H' is the light rim along the top of the hills, 'h' their body, and 'j' the slanting stripes,
// which move two columns to the left with each row.
const TPalette kHillInks = {{'h', 0x86C67C}, {'j', 0x7BBB72}, {'H', 0xA6D99B}};

// Two hills side by side; the last row stays clear, as the transparent colour is read there.
const TGrid kHills = {
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
    "....................H...........................................",
    ".................HHHHHHH........................................",
    "...............HHHHHhHHHHH......................................",
    "..............HHHhhjhhhhHHH.....................................",
    ".............HHhhjhhhhhhhhHH....................................",
    "............HHhjhhhhhhhhhhjHH...................................",
    "...........HHjhhhhhhhhhhjhhhHH..................................",
    "..........HHhhhhhhhhhhjhhhhhhHH.................................",
    ".........HHhhhhhhhhhjhhhhhhhhhHH................................",
    ".........HhhhhhhhhjhhhhhhhhhhjhH................................",
    "........HhhhhhhhjhhhhhhhhhhjhhhhH...............................",
    ".......HHhhhhhjhhhhhhhhhhjhhhhhhHH..............................",
    ".......HhhhhjhhhhhhhhhhjhhhhhhhhhH..............................",
    "......HhhhjhhhhhhhhhhjhhhhhhhhhhjhH.............................",
    "......HhjhhhhhhhhhhjhhhhhhhhhhjhhhH.................H...........",
    ".....HjhhhhhhhhhhjhhhhhhhhhhjhhhhhhH.............HHHHHHH........",
    ".....HhhhhhhhhhjhhhhhhhhhhjhhhhhhhhH............HHHHhHHHH.......",
    "....HhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjH..........HHhhhhhhhHH......",
    "....HhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhH.........HHhhhhhhhjhHH.....",
    "...HhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhH.......HHhhhhhhjhhhhHH....",
    "...HhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhH......HHhhhhhjhhhhhhhHH...",
    "...hhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhh......HhhhhjhhhhhhhhhhH...",
    "..HjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhH....HhhhjhhhhhhhhhhjhhH..",
    "..HhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhH....HhjhhhhhhhhhhjhhhhH..",
    ".HhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhH..HjhhhhhhhhhhjhhhhhhhH.",
    ".HhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhH..HhhhhhhhhhjhhhhhhhhhH.",
    ".hhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhj.HhhhhhhhhjhhhhhhhhhhjhH",
    "HhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhHHhhhhhhjhhhhhhhhhhjhhhH",
    "HhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhHhhhhhjhhhhhhhhhhjhhhhhh",
    "jhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhh",
    "hhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhh",
    "hhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjh",
    "hhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhh",
    "hhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhh",
    "hjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhh",
    "hhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhh",
    "hhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhj",
    "hhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhh",
    "hhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhh",
    "hhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhh",
    "jhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhh",
    "hhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhh",
    "hhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjh",
    "hhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhhhhhhhhhjhhh",
    "................................................................",
};

}  // namespace

// The four steps of the run, each of 32 x 32, made from the one body and the legs of that step.
// The grids face right; both directions give the steps in the same order, so turning round need
// not break the run.
TFrames playerFrames(bool facingLeft)
{
    TFrames frames;
    for (const TGrid* legs : kPlayerLegs) {
        // A copy is taken because the legs are added to it, and the body is needed unchanged for
        // the next step.
        TGrid grid = kPlayerBody;
        grid.insert(grid.end(), legs->begin(), legs->end());
        // The mirroring comes after body and legs are joined, so that they turn as one.
        frames.push_back(draw(facingLeft ? flipped(grid) : grid, kPlayerInks));
    }
    return frames;
}

// Two pictures of 32 x 32, one for each shape of the slime.
TFrames slimeFrames()
{
    TFrames frames;
    // The mirrored grid has 24 rows and is placed 8 rows down, which puts the underside on the
    // last row of the picture, level with the runner's soles.
    for (const TGrid& half : kSlimeHalves) frames.push_back(draw(onCanvas(mirroredHalves(half), 32, 32, 0, 8), kSlimeInks));
    return frames;
}

// Two pictures of 32 x 32, one for each beat of the wings.
TFrames batFrames()
{
    TFrames frames;
    // Placed 4 rows down, the 24 rows have 4 clear rows above and 4 below, so the bat hangs in the
    // middle and does not rest on the bottom as the slime does.
    for (const TGrid& half : kBatHalves) frames.push_back(draw(onCanvas(mirroredHalves(half), 32, 32, 0, 4), kBatInks));
    return frames;
}

// Eight pictures of one full turn, each 16 x 16 with the coin narrowed about its centre. The
// widths fall from 16 to 2 and grow again to 14, after which the first picture follows on.
TFrames coinFrames()
{
    TFrames frames;
    for (std::size_t i = 0; i < 8; ++i) {
        // Each column of the narrowed coin shows the column of the whole coin below it.
        const std::size_t w = kCoinWidths[i], left = (16 - w) / 2;
        // A fresh clear grid for each picture; the columns on both sides of the narrowed coin stay
        // clear. All widths are even, so left comes out whole: a width of 10 leaves 3 columns on
        // each side.
        TGrid grid(16, std::string(16, '.'));
        // The column is scaled up from w to 16, and 8 / w moves it towards the middle of the strip
        // it stands for. With w = 4, columns 0 to 3 read 2, 6, 10 and 14; with w = 2 they read 4
        // and 12; with w = 16 each column reads itself. The result stays below 16 for every width
        // in the table.
        for (std::size_t y = 0; y < 16; ++y)
            for (std::size_t x = left; x < left + w; ++x) grid[y][x] = kCoin[y][(x - left) * 16 / w + 8 / w];
        // From the fifth picture on the coin is mirrored, which moves its light to the other side.
        // The change falls on the narrowest picture, where it is least noticeable.
        frames.push_back(draw(i >= 4 ? flipped(grid) : grid, kCoinInks));
    }
    return frames;
}

// Two pictures of 32 x 64, one for each position of the cloth, over the same pole and foot.
TFrames flagFrames()
{
    TFrames frames;
    for (const TGrid& top : kFlagTops) {
        // The top has 20 rows, pole rows fill it up to 46 and the foot makes 48. If the top were
        // given more rows, fewer pole rows would be added and the height would stay the same.
        TGrid grid = top;
        while (grid.size() < 46) grid.emplace_back(kFlagPole);
        grid.insert(grid.end(), kFlagFoot.begin(), kFlagFoot.end());
        // The 48 rows start at row 16, so the foot stands on the last row and the upper quarter of
        // the picture is clear.
        frames.push_back(draw(onCanvas(grid, 32, 64, 0, 16), kFlagInks));
    }
    return frames;
}

common::CBitmap cavePicture() { return draw(kCave, kCaveInks); }

// The marker is 16 x 32: 7 rows of sign, 23 of post and 2 of foot.
common::CBitmap markerPicture()
{
    TGrid grid = kMarkerSign;
    while (grid.size() < 30) grid.emplace_back(kMarkerPost);
    grid.insert(grid.end(), kMarkerFoot.begin(), kMarkerFoot.end());
    return draw(grid, kMarkerInks);
}

// Paints all tiles into one picture of 256 x 64, room for two rows of eight cells of 32 x 32.
// Cells without a tile stay clear.
common::CBitmap tileSet()
{
    TGrid grid(64, std::string(256, '.'));
    // The number of a tile is both its TTile value and its place in kTileCells, so a new tile
    // needs a cell at the same place in that table and a case in tileGrid().
    for (int t = 0; t < TILE_COUNT; ++t) {
        const TGrid tile = tileGrid(static_cast<TTile>(t));
        const RTileCell cell = kTileCells[t];
        // Each row of the tile replaces exactly 32 characters, which keeps the rows of the set 256
        // wide. A cell must lie wholly within the set, and two tiles given the same cell would
        // overwrite each other.
        for (std::size_t y = 0; y < 32; ++y) grid[cell.y + y].replace(cell.x, 32, tile[y]);
    }
    return draw(grid, kTileInks);
}

// The top left corner of a tile within tileSet(), in pixels. It comes from the table the set is
// painted with, so the two agree when cells are moved. TILE_COUNT itself is not a tile and has no
// cell.
RTileCell tileCell(TTile tile) { return kTileCells[tile]; }

// One tile as a picture of its own, 32 x 32, with the same inks as the set.
common::CBitmap tilePicture(TTile tile) { return draw(tileGrid(tile), kTileInks); }

common::CBitmap nightPicture() { return draw(kNight, kNightInks); }
// The canvas is wider than the cloud, with 16 clear columns on either side, so clouds repeated
// side by side keep a gap of 32 between them.
common::CBitmap cloudPicture() { return draw(onCanvas(kCloud, 128, 32, 16, 0), kCloudInks); }
// The 49 rows of the hills start at row 15 and so end exactly at the bottom of the 64, which puts
// their clear last row on the bottom row of the picture. Adding a row to the hills means starting
// them one row higher.
common::CBitmap hillsPicture() { return draw(onCanvas(kHills, 64, 64, 0, 15), kHillInks); }

}  // namespace demo
