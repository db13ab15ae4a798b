// fuzz_seeds_runner: writes the seeds of the runner's fuzz targets into a folder, one folder
// a target, made by the test writers and fixtures: game files, scripts, a model, INI and
// settings texts, pictures and a saved game.
//     fuzz_seeds_runner <folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Fuzz_Seeds.h"
#include "GameWriter/GameWriter.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_3D_Model.h"
#include "Room/Room_Class.h"
#include "Run/Run_SaveGame.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_Settings.h"
#include "Support/Support_Stream.h"
#include "support/PictureFixtures.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds seeds in memory with the test writers and the runner's own formatters, so no temporary
// files are needed. Each group is independent of the others, and a target name given several times
// collects several seeds. The saved game is made apart, in savedGameSeed, because it also sets the
// runner's global current room.
void runnerSeeds(fuzz::CSeeds& seeds)
{
    // The fullest and the emptiest game; each file serves both the whole loader and the frame
    // target.
    for (const gamewriter::RGame& game : {gamewriter::GameOfEverySection(), gamewriter::RGame{}}) {
        seeds.add("game_file", gamewriter::GameFile(game));
        seeds.add("game_frame", gamewriter::GameFile(game));
    }

    // Between them these use loops, with, switch, both comment forms, both quote styles and
    // alternative spellings such as <> and :=. Undefined names like obj_ball do no harm, as
    // fuzz_script compiles the text without running it.
    const char* const scripts[] = {
        "var i, s; s = 0; i = 0; while (i < 30) { s += i; i += 1; } return s;",
        "for (i = 1; i <= 10; i += 1) s += (i * 3 + 7) mod 11 - (i div 7) / 3 + i / 2;",
        "with (obj_ball) other.total += count; switch (a) { case 1: b = 2; break; default: exit }",
        "if a.b[1, 2] <> $FF then c = !d else { e = -~f; do g |= 1 until h ^^ i }",
        "x = 3 * 'ab' + \"c\" + string(abs(-2.5)); globalvar q; y = q << 2 >> 1 & 7 ^ 3",
        "/* comment */ // line\r begin a := b.c.d; end",
    };
    for (const char* s : scripts) seeds.add("script", std::string(s));

    quon::C3D_Model model;
    model.ADDENTRY(quon::M_PRIMITIVE_BEGIN, 4);
    // Gives the vertices (0, 0, 0.5), (1, -1, 0.5) and (2, -2, 0.5), so the text holds negative
    // and fractional numbers.
    for (int i = 0; i < 3; ++i) model.ADDENTRY(quon::M_VERTEX_N_TEX_COLOR, i, -i, 0.5, 0, 0, 1, 0.25, 0.75, 0xFF00FF, 1);
    model.ADDENTRY(quon::M_PRIMITIVE_END);
    model.ADDENTRY(quon::M_SHAPE_CYLINDER, 0, 0, 0, 1, 1, 1, 1, 1, 1, 24);
    seeds.add("model", model.SAVETOTEXT());

    // Holds the very keys that fuzz_ini rewrites and deletes, with mixed line ends, spaces around
    // an equals sign and a last line that has neither a value nor a line end.
    seeds.add("ini", std::string("[section]\nkey=value\nnumber=12.5\n\n[other]\r\nkey = spaced \r\n; comment\nlast"));

    common::RSettingsFile settings;
    common::RSettingsKey& key = settings.make("\\Software\\Velmora\\Version 7\\Preferences");
    // One value of each type: text, integer, real and boolean.
    key.values.push_back({"Name", std::string("text")});
    key.values.push_back({"Count", std::int32_t(7)});
    key.values.push_back({"Ratio", 0.5});
    key.values.push_back({"Flag", true});
    seeds.add("settings", common::SETTINGS_FORMAT(settings));

    // Each frame lists width times height palette indices: 4 x 2 = 8 for the first, 4 for each of
    // the smaller two. Indices run from 0 to 3, matching the four colours passed to makeGif.
    std::vector<testing_support::RGifFrameSpec> frames = {
        {0, 0, 4, 2, {0, 1, 2, 3, 0, 1, 2, 3}},
        {1, 0, 2, 2, {1, 1, 1, 1}, 2, 0},
        {0, 1, 4, 1, {3, 3, 3, 3}, 3, -1},
    };
    seeds.add("picture", testing_support::makeGif(4, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, frames));
    // Eight pixels for a 4 x 2 picture, with full, half (0x80) and zero alpha among them.
    const std::vector<std::uint32_t> argb = {0xFFFF0000, 0x80FF00FF, 0xFF0000FF, 0x00FFFFFF,
                                             0xFF000000, 0xFFFFFF00, 0xFF00FFFF, 0xFF808080};
    seeds.add("picture", testing_support::makeJpeg(4, 2, argb));
    seeds.add("picture", testing_support::makeProgressiveJpeg(16, 16, 80));
    for (const char* format : {"png", "bmp", "ico"}) seeds.add("picture", testing_support::makeQtPicture(format, 4, 2, argb));
}

// The saved game of a run of two rooms, one with a tile.
void savedGameSeed(fuzz::CSeeds& seeds)
{
    std::vector<std::unique_ptr<quon::CRoom>> rooms;
    rooms.push_back(std::make_unique<quon::CRoom>());
    // An empty slot between the two rooms, so the writer also meets a null room.
    rooms.push_back(nullptr);
    rooms.push_back(std::make_unique<quon::CRoom>());
    rooms[2]->ADDTILE(quon::RTile{.X = 3, .Y = 4, .W = 16, .H = 16});
    // A global, pointed at a slot that holds a room before the write.
    quon::CURRENT_ROOM = 0;
    common::CStream s;
    quon::SAVEGAME_WRITE(s, rooms);
    seeds.add("saved_game", s.bytes());
}

}  // namespace

int main(int argc, char** argv)
{
    return fuzz::seedsMain(argc, argv, [](fuzz::CSeeds& seeds) {
        runnerSeeds(seeds);
        savedGameSeed(seeds);
    });
}
