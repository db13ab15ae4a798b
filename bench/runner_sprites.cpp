// runner_sprites: the built runner program plays a game file of one 640 x 480 room holding
// 20,000 instances of 8 objects in random order, each object with a 16 x 16 sprite of its
// own, all in view, at a room speed it cannot reach. The game times itself: a controller
// counts its steps after a few to start with and writes the rate it played at.
// Needs a display: Xvfb :90 -noreset & DISPLAY=:90 build/bench/runner_sprites [RUNNER]
// RUNNER, when given, is played instead of the built runner (another build's, to compare).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "support/FileText.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;

constexpr int kInstances = 20000, kSprites = 8;
constexpr int kWarmSteps = 10, kTimedSteps = 150;

// The controller (object 0, placed last so it steps last) writes steps per second over the
// timed steps to rate.txt and ends the game.
gamewriter::RGame crowdGame()
{
    gamewriter::RGame game;
    game.gameId = 20000;
    std::vector<rec::Bytes> sprites, objects;
    const std::string step = "n += 1; if (n == " + std::to_string(kWarmSteps) + ") t0 = current_time; if (n == " +
                             std::to_string(kWarmSteps + kTimedSteps) +
                             ") { f = file_text_open_write('rate.txt'); file_text_write_real(f, " +
                             std::to_string(kTimedSteps) +
                             " * 1000 / (current_time - t0)); file_text_close(f); game_end(); }";
    objects.push_back(rec::object(rec::RObject{.events = {{0, 0, "n = 0; t0 = 0;"}, {3, 0, step}}}));
    for (std::int32_t s = 0; s < kSprites; ++s) {
        sprites.push_back(rec::solidSprite(16, 16, 0xFF000000u | std::uint32_t(40 + s * 25) << 16 | 0x6040u));
        objects.push_back(rec::object(rec::RObject{.sprite = s}));
    }
    game.sections[gamewriter::SEC_SPRITES] = gamewriter::RegistrySection(400, rec::slots("sprite", sprites));
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(400, rec::slots("object", objects));
    rec::RRoom room{.caption = "crowd", .width = 640, .height = 480, .speed = 1000, .color = 0x202020};
    std::mt19937 rng(20000);
    std::int32_t id = 100001;
    for (int i = 0; i < kInstances; ++i)
        room.instances.push_back(
            {std::int32_t(rng() % 624), std::int32_t(rng() % 464), 1 + std::int32_t(rng() % kSprites), id++});
    room.instances.push_back({0, 0, 0, id++});
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, id);
    return game;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string runner = argc > 1 ? argv[1] : QUON70_PROGRAM;
    const fs::path folder = fs::temp_directory_path() / ("runner_sprites_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string file = (folder / "crowd.v70").string();
    if (!gamewriter::WriteGameFile(crowdGame(), file)) {
        std::printf("could not write the game\n");
        return 1;
    }
    const testing_support::RProgramRun run = testing_support::runProgram(runner, {file}, folder.string(), 120);
    const std::string rate = testing_support::readFileText(folder / "rate.txt");
    fs::remove_all(folder);
    if (run.status != 0 || rate.empty()) {
        std::printf("the game did not play to its end (status %d)\n%s", run.status, run.err.c_str());
        return 1;
    }
    std::printf("runner_steps_per_s_20k=%.1f\n", std::stod(rate));
    return 0;
}
