// runner_waiting: the processor time the built runner takes while a game waits for the
// player in the high-score table, against the same game playing. The game is a room of
// 640 x 480 at 30 steps a second with 40 sprites moving across it; it plays until the
// benchmark asks for the table, which then waits for the name of a score that entered it.
// Each side is measured over the same seconds of the clock, as the processor time of the
// runner's process (every thread of it, the software renderer's among them), and the
// runner is ended with SIGTERM from the table, which it must obey at once.
// Needs a display: Xvfb :90 -noreset & DISPLAY=:90 build/bench/runner_waiting [RUNNER]
// RUNNER, when given, is played instead of the built runner (another build's, to compare).
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;

constexpr int kSprites = 40;
constexpr std::chrono::seconds kMeasured{4};
// How long either side runs before it is measured: the table's first frames, and the
// game's, are not what it costs while it waits.
constexpr std::chrono::milliseconds kSettle{500};

// The controller (object 0) writes playing.txt once the game runs; once the file "wait"
// stands in its folder, it writes waiting.txt and shows the table for a score that enters.
gamewriter::RGame waitingGame()
{
    gamewriter::RGame game;
    game.gameId = 20001;
    std::vector<rec::Bytes> objects;
    objects.push_back(rec::object(rec::RObject{
        .events = {{0, 0, "t = 0; asked = false; highscore_clear();"},
                   {3, 0,
                    "t += 1; if (t == 10) { f = file_text_open_write('playing.txt'); file_text_close(f); }"
                    "if (!asked && file_exists('wait')) { asked = true;"
                    "  f = file_text_open_write('waiting.txt'); file_text_close(f); highscore_show(100); }"}}}));
    objects.push_back(rec::object(rec::RObject{
        .sprite = 0,
        .events = {{0, 0, "direction = random(360); speed = 2;"}, {3, 0, "move_wrap(true, true, 0);"}}}));
    game.sections[gamewriter::SEC_SPRITES] =
        gamewriter::RegistrySection(400, rec::slots("sprite", {rec::solidSprite(16, 16, 0xFF40C060u)}));
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(400, rec::slots("object", objects));
    rec::RRoom room{.caption = "waiting", .width = 640, .height = 480, .speed = 30, .color = 0x402010};
    std::int32_t id = 100001;
    for (int i = 0; i < kSprites; ++i) room.instances.push_back({(i * 97) % 624, (i * 53) % 464, 1, id++});
    room.instances.push_back({0, 0, 0, id++});
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, id);
    return game;
}

// The processor seconds the process has taken so far, all its threads; negative when it
// cannot be read.
double processorSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command's name may hold spaces: the fields count from the last parenthesis.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    // Fields 3 to 13 come before the user time (14) and the system time (15).
    for (int i = 3; i <= 13 && fields >> field; ++i) {
    }
    if (!(fields >> user >> system)) return -1;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The processor seconds a second of the clock the process takes over the measured time.
double processorShare(pid_t pid)
{
    std::this_thread::sleep_for(kSettle);
    const double before = processorSeconds(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kMeasured);
    const double after = processorSeconds(pid);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return before < 0 || after < 0 ? -1 : (after - before) / seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (std::getenv("DISPLAY") == nullptr) {
        std::printf("runner_waiting needs a display\n");
        return 2;
    }
    const std::string runner = argc > 1 ? argv[1] : QUON70_PROGRAM;
    const fs::path folder = fs::temp_directory_path() / ("runner_waiting_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The table the game clears and fills is the benchmark's own.
    setenv("VELMORA_CONFIG_DIR", folder.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string file = (folder / "waiting.v70").string();
    if (!gamewriter::WriteGameFile(waitingGame(), file)) {
        std::printf("could not write the game\n");
        return 1;
    }
    int status = -1;
    double playing = -1, waiting = -1;
    {
        testing_support::CProgramPlay play(runner, folder, {file});
        if (play.started() && play.waitForFile("playing.txt")) {
            playing = processorShare(play.processId());
            std::ofstream(folder / "wait").close();
            if (play.waitForFile("waiting.txt")) waiting = processorShare(play.processId());
        }
        ::kill(play.processId(), SIGTERM);
        status = play.finish();
        if (playing < 0 || waiting < 0) std::printf("the game did not play as asked:\n%s", play.output().c_str());
    }
    fs::remove_all(folder);
    if (playing < 0 || waiting < 0) return 1;
    std::printf("playing_cpu_s_per_s=%.3f\n", playing);
    std::printf("highscore_waiting_cpu_s_per_s=%.3f\n", waiting);
    std::printf("sigterm_from_table_exit=%d\n", status);
    std::printf("highscore_wait_vs_play_ratio=%.2f\n", playing > 0 ? waiting / playing : 0.0);
    return status == 128 + SIGTERM ? 0 : 1;
}
