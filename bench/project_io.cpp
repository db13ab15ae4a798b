// project_io: saving and loading a large project, and building its game data file, each
// set against the work it cannot avoid: zlib over the same image blocks plus the same
// bytes written or read raw, and the runner's own load of the game it built.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "Background/Background_Class.h"
#include "Game/Game_Frame.h"
#include "Option/Option_Main.h"
#include "Resource/Resource_Kinds.h"
#include "Main/Resource_Main.h"
#include "Resource/Resource_Tree.h"
#include "Support/Support_Bitmap24.h"
#include "Support/Support_File.h"
#include "Support/Support_Stream.h"
#include "Vorge/Vorge_Preferences.h"
#include "Main/Vorge_StandAlone.h"
#include "project_io/ProjectRound.h"
#include "project_io/RunnerLoad.h"

namespace {

// Builds one large project in the global resource trees, then measures it in rounds: save and open
// the project file, pack the game into a memory stream, and hand those bytes to the runner's
// loader. While building, it also keeps the raw bytes of each image, which the save and open
// timing takes as its reference work. Processor time and wall time are kept apart, because the
// build's ratio needs the latter. A failed save, open or build ends the program at once, whereas a
// refused game is reported only after the project figures.
constexpr int kSprites = 500, kFrames = 4, kSpriteSide = 64;
constexpr int kBackgrounds = 200, kBackgroundSide = 256;
constexpr int kObjects = 200, kRooms = 100, kInstances = 1000;
constexpr int kRounds = 3;

using benchproject::RBest;
using benchproject::seconds;

// Smooth colours with a little noise: about as compressible as drawn pictures.
vorge::TBitmap24 picture(int side, std::uint32_t seed)
{
    vorge::TBitmap24 image = vorge::BITMAP24_CREATE(side, side);
    // The added 1 gives seed 0 a state of 1; a state of zero would stay zero through the shifts
    // below and leave the picture without noise.
    std::uint32_t noise = seed * 2654435761u + 1;
    for (int y = 0; y < side; ++y) {
        std::uint8_t* row = image->row(y);
        for (int x = 0; x < side; ++x) {
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            // The narrowing wraps, so seed 300 starts a row at 44; this shifts the ramp from one
            // picture to the next.
            row[3 * x] = std::uint8_t(x + seed);
            row[3 * x + 1] = std::uint8_t(y * 2);
            // Only three bits of noise, 0 to 7, are added, so the pattern stays compressible.
            row[3 * x + 2] = std::uint8_t((x ^ y) + (noise & 7));
        }
    }
    return image;
}

void makeGame(std::vector<std::vector<std::uint8_t>>& blocks)
{
    vorge::RESOURCE_INIT();
    for (int i = 0; i < kSprites; ++i) {
        vorge::RTreeNode* node = vorge::RESOURCETREE_ADD(vorge::SPRITEROOT, vorge::RTYPE_ITEM, vorge::KIND_SPRITE);
        vorge::CSprite* sprite = vorge::SPRITE_DATA(node->data.INDEX);
        for (int f = 0; f < kFrames; ++f) {
            // Numbers the frames through all sprites, from 0 to 1999 (sprite 499, frame 3). The
            // backgrounds start at 100000, so no two images share a seed.
            vorge::TBitmap24 image = picture(kSpriteSide, i * kFrames + f);
            sprite->ADDBITMAP(image.get());
            // Must receive the same images as the project, or the reference would measure
            // different work: 2000 frames here, then 200 backgrounds.
            blocks.push_back(image->bytes());
        }
    }
    for (int i = 0; i < kBackgrounds; ++i) {
        vorge::RTreeNode* node =
            vorge::RESOURCETREE_ADD(vorge::BACKGROUNDROOT, vorge::RTYPE_ITEM, vorge::KIND_BACKGROUND);
        vorge::TBitmap24 image = picture(kBackgroundSide, 100000 + i);
        vorge::BACKGROUND_DATA(node->data.INDEX)->ASSIGNBITMAP(image.get());
        blocks.push_back(image->bytes());
    }
    // Objects as games have them: a sprite and a little code in their Create event.
    for (int i = 0; i < kObjects; ++i) {
        vorge::RTreeNode* node = vorge::RESOURCETREE_ADD(vorge::OBJECTROOT, vorge::RTYPE_ITEM, vorge::KIND_OBJECT);
        vorge::CObject& object = *vorge::OBJECT_DATA(node->data.INDEX);
        // The remainder keeps the index within the sprites made above, should there ever be more
        // objects than sprites.
        object.O_SPRITEINDEX = i % kSprites;
        vorge::CAction* action = object.GETEVENTDIRECT(0, 0)->ADD(0, 0);
        action->ACT_EXETYPE = 2;
        // Gives seven different texts in turn; object 9 gets a speed of 2.
        action->ACT_CODESTRING = "speed = " + std::to_string(i % 7) + "; direction = random(360);";
    }
    for (int i = 0; i < kRooms; ++i) {
        vorge::RTreeNode* node = vorge::RESOURCETREE_ADD(vorge::ROOMROOT, vorge::RTYPE_ITEM, vorge::KIND_ROOM);
        vorge::CRoom& room = *vorge::ROOM_DATA(node->data.INDEX);
        // Forty columns on a 32-unit grid: instance 999 lies in column 39, row 24, at (1248, 768).
        // The objects start one further on in each room, and each appears five times per room.
        for (int k = 0; k < kInstances; ++k) room.ADD(32 * (k % 40), 32 * (k / 40), (i + k) % kObjects);
    }
}

}  // namespace

int main()
{
    // Declared first so that it is destroyed last, after everything else in main that may use the
    // folder.
    common::CTempFolderScope temp;
    vorge::PREF_BACKUP = false;
    std::vector<std::vector<std::uint8_t>> blocks;
    makeGame(blocks);
    const std::string file = common::FILE_TEMPDIR() + "/bench.vlk";

    benchproject::RFileTimes files;
    RBest build, runner, buildWall, runnerWall;
    std::vector<std::vector<std::uint8_t>> packed;
    std::int64_t gameBytes = 0;
    for (int round = 0; round < kRounds; ++round) {
        if (!benchproject::timeSaveAndOpen(file, blocks, packed, files)) return 1;

        const auto wall = std::chrono::steady_clock::now();
        // std::clock counts the processor time of all threads, so a build on several cores can
        // show more here than on the steady clock.
        std::clock_t t = std::clock();
        common::CStream game;
        // The head goes into the stream before the packed game, so the size and the runner's load
        // cover both.
        common::writeGameHead(game, {.options = vorge::OPTION_GAMERECORD(), .packedName = vorge::GAMEDATA_PACKEDNAME});
        if (!vorge::PACKGAME(game)) return 1;
        build.take(seconds(t));
        buildWall.take(std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
        gameBytes = game.size();

        double loadedWall = 0;
        const double loaded = benchrunner::loadSeconds(game.bytes(), &loadedWall);
        // A negative time means the runner did not load the game; leaving it out keeps it from
        // passing as the best.
        if (loaded >= 0) runner.take(loaded);
        if (loaded >= 0) runnerWall.take(loadedWall);
    }
    std::printf("resources: %d sprites of %d frames %dx%d, %d backgrounds %dx%d, %d objects, %d rooms of %d instances\n",
                kSprites, kFrames, kSpriteSide, kSpriteSide, kBackgrounds, kBackgroundSide, kBackgroundSide, kObjects,
                kRooms, kInstances);
    std::printf("project %.1f MiB, game %.1f MiB\n", files.projectBytes / 1048576.0, gameBytes / 1048576.0);
    std::printf("save %.3f s, zlib + raw write %.3f s\n", files.save.value, files.rawSave.value);
    std::printf("load %.3f s, zlib + raw read %.3f s\n", files.open.value, files.rawOpen.value);
    std::printf("game build %.3f s (%.3f s on the clock)\n", build.value, buildWall.value);
    if (runner.value < 1e29) std::printf("runner load %.3f s (%.3f s on the clock)\n", runner.value, runnerWall.value);
    std::printf("project_io_ratio_vs_raw=%.3f\n", (files.save.value + files.open.value) / (files.rawSave.value + files.rawOpen.value));
    vorge::RESOURCE_INIT();
    // The value is still this large when no round gave a load time. Leaving here avoids a ratio
    // against a time that was never measured.
    if (runner.value > 1e29) {
        std::printf("the runner refused the game\n");
        return 1;
    }
    // On the clock: the build packs on every core, which processor time would add up.
    std::printf("game_build_ratio_vs_runner_load=%.3f\n", buildWall.value / runnerWall.value);
    return 0;
}
