// editor_scale: the editor on a large project made by its own model: 2,000 sprites of 4
// frames, 500 objects with 5 events each, 1,000 scripts and 200 rooms holding 50,000
// instances in all. Opening (read, tree filled) and saving are set against the work they
// cannot avoid, zlib over the same image blocks plus the same bytes read or written raw;
// the game build a test run makes against the runner's own load of that game; then the
// resource tree's first paint, a Find Resource of the last name and Check All Scripts.
// On the clock: a save after one change, the longest the event loop waits during a save
// made as the main window makes it and during Create Executable of this game and of a game
// of one room, and a test run's first build after an open; and the
// editor's peak memory through an open, a save, a test run's build and Create Executable,
// in a process of its own.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BenchTime.h"
#include "Code/Code_Help.h"
#include "Game/Game_Frame.h"
#include "Option/Option_Main.h"
#include "Resource/Resource_Kinds.h"
#include "Main/Resource_Main.h"
#include "Resource/Resource_Tree.h"
#include "Room/Room_Class.h"
#include "Forms/Resource/Resource_Tree_Qt.h"
#include "Forms/Script/Script_Info.h"
#include "Support/Support_Bitmap24.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_EditorDialog_Qt.h"
#include "Support/Support_File.h"
#include "Support/Support_FileWrite.h"
#include "Support/Support_Stream.h"
#include "Main/Vorge_Form.h"
#include "Vorge/Vorge_Preferences.h"
#include "Main/Vorge_StandAlone.h"
#include "project_io/ProjectRound.h"
#include "project_io/RunnerLoad.h"

using namespace vorge;

namespace {

constexpr int kSprites = 2000, kFrames = 4, kSpriteSide = 64;
constexpr int kObjects = 500, kEventsPerObject = 5, kScripts = 1000, kRooms = 200, kInstances = 50000;
constexpr int kScriptLines = 20;
constexpr int kRounds = 3;
// The tree at the main window's default size.
constexpr int kTreeWidth = 200, kTreeHeight = 600;

using benchproject::RBest;
using benchproject::seconds;

// Smooth colours with a little noise: about as compressible as drawn pictures.
TBitmap24 picture(int side, std::uint32_t seed)
{
    TBitmap24 image = BITMAP24_CREATE(side, side);
    std::uint32_t noise = seed * 2654435761u + 1;
    for (int y = 0; y < side; ++y) {
        std::uint8_t* row = image->row(y);
        for (int x = 0; x < side; ++x) {
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            row[3 * x] = std::uint8_t(x * 4 + seed);
            row[3 * x + 1] = std::uint8_t(y * 8);
            row[3 * x + 2] = std::uint8_t((x ^ y) + (noise & 7));
        }
    }
    return image;
}

// Lines as games are written, naming the game's objects, sprites and scripts.
std::string codeLine(std::mt19937& random)
{
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const std::string object = "obj_thing" + std::to_string(pick(kObjects));
    const std::string sprite = "spr_image" + std::to_string(pick(kSprites));
    const std::string script = "scr_helper" + std::to_string(pick(kScripts));
    switch (pick(8)) {
    case 0: return "// " + object + " follows the player when it comes near";
    case 1: return "if (distance_to_object(" + object + ") < 64) { hspeed = lengthdir_x(4, direction); }";
    case 2: return "for (i = 0; i < 10; i += 1) { total += points[i] * 2; }";
    case 3: return "with (" + object + ") { image_alpha = 0.5; depth = -y; }";
    case 4: return script + "(x, y, " + sprite + ");";
    case 5: return "draw_sprite_ext(" + sprite + ", image_index, x, y, 1, 1, image_angle, c_white, 1);";
    case 6: return "var dx, dy; dx = mouse_x - x; dy = mouse_y - y;";
    default: return "sprite_index = " + sprite + "; image_speed = 0.25;";
    }
}

std::string codeText(std::mt19937& random, int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i) text += codeLine(random) + "\r\n";
    return text;
}

void makeGame(std::vector<std::vector<std::uint8_t>>& blocks)
{
    RESOURCE_INIT();
    std::mt19937 random(7);
    for (int i = 0; i < kSprites; ++i) {
        RTreeNode* node = RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE);
        const std::int32_t id = node->data.INDEX;
        SPRITE_SETNAME(id, "spr_image" + std::to_string(i));
        CSprite* sprite = SPRITE_DATA(id);
        for (int f = 0; f < kFrames; ++f) {
            TBitmap24 image = picture(kSpriteSide, std::uint32_t(i * kFrames + f));
            sprite->ADDBITMAP(image.get());
            blocks.push_back(image->bytes());
        }
    }
    for (int i = 0; i < kScripts; ++i) {
        RTreeNode* node = RESOURCETREE_ADD(SCRIPTROOT, RTYPE_ITEM, KIND_SCRIPT);
        SCRIPT_SETNAME(node->data.INDEX, "scr_helper" + std::to_string(i));
        SCRIPT_DATA(node->data.INDEX)->S_TEXT = codeText(random, kScriptLines);
    }
    // Create, Destroy, Alarm 0, Step and Draw, each with a code action.
    const std::int32_t events[kEventsPerObject][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {8, 0}};
    for (int i = 0; i < kObjects; ++i) {
        RTreeNode* node = RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
        OBJECT_SETNAME(node->data.INDEX, "obj_thing" + std::to_string(i));
        CObject& object = *OBJECT_DATA(node->data.INDEX);
        object.O_SPRITEINDEX = i % kSprites;
        for (const auto& event : events) {
            CAction* action = object.GETEVENTDIRECT(event[0], event[1])->ADD(0, 0);
            action->ACT_EXETYPE = 2;
            action->ACT_CODESTRING = codeText(random, 3);
        }
    }
    for (int i = 0; i < kRooms; ++i) {
        RTreeNode* node = RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM);
        ROOM_SETNAME(node->data.INDEX, "rm_level" + std::to_string(i));
        CRoom& room = *ROOM_DATA(node->data.INDEX);
        for (int k = 0; k < kInstances / kRooms; ++k) room.ADD(32 * (k % 40), 32 * (k / 40), (i + k) % kObjects);
    }
}

// The game data file a test run writes into its bundle, with no packed libraries.
bool buildGame(common::CStream& game)
{
    common::writeGameHead(game, {.options = OPTION_GAMERECORD(), .packedName = GAMEDATA_PACKEDNAME});
    return PACKGAME(game);
}

// The same written to PATH as a test run writes it, as it is made.
bool writeGame(const std::string& path)
{
    common::CFileReplace out(path);
    return WRITEGAMEFILE(out, {.options = OPTION_GAMERECORD(), .packedName = GAMEDATA_PACKEDNAME}) && out.commit();
}

// Find Resource's question answered with one name; every other dialog stays silent.
class CNameAnswer final : public IEditorDialogs {
public:
    explicit CNameAnswer(std::string name) : name(std::move(name)) {}
    std::optional<std::string> input(std::string_view, std::string_view, std::string_view) override { return name; }
    bool values(std::string_view, const std::vector<std::string>&, std::vector<std::int32_t>&) override { return false; }
    int buttons(std::string_view, std::string_view, const std::vector<std::string>&, int) override { return -1; }
    std::optional<std::int32_t> colour(std::int32_t) override { return {}; }
    std::optional<std::string> font(std::string_view) override { return {}; }
    std::int32_t popupMenu(const std::vector<RMenuItem>&) override { return -1; }
    void busy(bool) override {}
    void progressShow(std::string_view, bool) override {}
    void progressSet(int) override {}
    void progressHide() override {}

private:
    std::string name;
};

double wallSeconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// One pixel of one sprite changed, as an edit in the image editor changes it.
void changeOnePixel(int round)
{
    CSprite* sprite = SPRITE_DATA(SPRITE_FIND("spr_image" + std::to_string(137 + round)));
    sprite->BITMAPS[1].row(5)[7] ^= 0x40;
}

// The largest resident size the process has had, in MiB (the kernel's high-water mark).
double peakMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

// What the editor goes through with the project at FILE, as a user does: it opens it,
// saves after a change, builds a test run and a stand-alone game. Prints its peak memory.
int peakRun(const std::string& file)
{
    if (!RESOURCE_LOAD(file)) return 1;
    changeOnePixel(0);
    if (!RESOURCE_SAVE(file)) return 1;
    for (const char* build : {".run.v70", ".app.v70"})
        if (!writeGame(file + build)) return 1;
    std::printf("%.1f\n", peakMb());
    return 0;
}

// This program run again on FILE with "peak": its peak memory in MiB, or -1.
double peakOfChild(const char* self, const std::string& file)
{
    const std::string out = file + ".peak";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args{const_cast<char*>(self), const_cast<char*>("peak"), const_cast<char*>(file.c_str()),
                            nullptr};
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, self, &actions, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (!started || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    std::ifstream in(out);
    double mb = -1;
    in >> mb;
    return mb;
}

// COMMAND as the main window runs it, while a timer asks the event loop to turn every
// millisecond: the longest the loop went without turning, in milliseconds; -1 when the
// command failed.
double stallMs(const std::function<bool()>& command)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, worst = 0;
    bool running = false, done = false;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (running) worst = std::max(worst, now - last);
        last = now;
    });
    QEventLoop loop;
    QTimer::singleShot(0, [&] {
        running = true;
        last = clock.elapsed();
        done = command();
        worst = std::max(worst, clock.elapsed() - last);
        running = false;
        loop.quit();
    });
    tick.start();
    loop.exec();
    return done ? double(worst) : -1;
}

// The editor's machine with the built editor's program folder, where Create Executable
// finds the runner's bundle and the packed file.
class CBuiltEditorSystem final : public CPlainEditorSystem {
public:
    std::string programFolder() override { return VELMORA_EDITOR_FOLDER; }
};

// Create Executable of the open game, as the main window runs it after its dialog, over the
// bundle the round before built: the longest stall of the window's thread in any of the
// rounds, and the seconds a build takes (the best round).
std::pair<double, double> createExecutableStall(const std::string& bundle)
{
    double worst = 0, seconds = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        const auto t = std::chrono::steady_clock::now();
        const double ms = stallMs([&] { return STANDALONE_BUILDREPLACING(bundle, false); });
        seconds = std::min(seconds, wallSeconds(t));
        if (ms < 0) return {-1, -1};
        worst = std::max(worst, ms);
    }
    return {worst, seconds};
}

// A game of one object in one room, the least a game to build holds.
void makeSmallGame()
{
    RESOURCE_INIT();
    RTreeNode* object = RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT);
    RTreeNode* room = RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM);
    ROOM_DATA(room->data.INDEX)->ADD(32, 32, object->data.INDEX);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    common::CTempFolderScope temp;
    PREF_BACKUP = false;
    CODE_HELP_INIT();
    const std::string only = argc > 1 ? argv[1] : "";
    if (only == "peak" && argc > 2) return peakRun(argv[2]);
    std::vector<std::vector<std::uint8_t>> blocks;
    makeGame(blocks);
    const std::string file = common::FILE_TEMPDIR() + "/scale.vlk";
    if (only == "build" || only == "runner" || only == "open" || only == "save") {
        // One of them alone, once, for counting instructions.
        if (!RESOURCE_SAVE(file)) return 1;
        if (only == "open") return RESOURCE_LOAD(file) ? 0 : 1;
        if (only == "save") return RESOURCE_SAVE(file) ? 0 : 1;
        common::CStream game;
        if (!buildGame(game)) return 1;
        return only == "build" || benchrunner::loadSeconds(game.bytes()) >= 0 ? 0 : 1;
    }

    // The tree the main window shows, filled again by every open.
    TResourceTreeView tree;
    tree.resize(kTreeWidth, kTreeHeight);

    benchproject::RFileTimes files;
    RBest build, runner;
    std::vector<std::vector<std::uint8_t>> packed;
    std::int64_t gameBytes = 0;
    for (int round = 0; round < kRounds; ++round) {
        if (!benchproject::timeSaveAndOpen(file, blocks, packed, files)) return 1;

        // What a test run builds and writes into its bundle.
        const std::clock_t t = std::clock();
        if (!writeGame(file + ".game")) return 1;
        build.take(seconds(t));
        common::CStream game;
        if (!game.loadFromFile(file + ".game")) return 1;
        gameBytes = game.size();

        const double loaded = benchrunner::loadSeconds(game.bytes());
        if (loaded >= 0) runner.take(loaded);
    }

    // The tree's first paint after an open, its folders as the project left them (open).
    QImage canvas(kTreeWidth, kTreeHeight, QImage::Format_ARGB32_Premultiplied);
    // The tree's first paint after an open, with every folder opened (Expand Resource Tree):
    // the open makes the rows, the command and the paint show them.
    double treePaintMs = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        if (!RESOURCE_LOAD(file)) return 1;
        treePaintMs = std::min(treePaintMs, bench::bestMs(1, [&] {
                                   RESOURCETREE_EXPAND();
                                   QPainter painter(&canvas);
                                   tree.render(&painter);
                               }));
    }

    // Find Resource of the last script's name: every list is searched before the scripts'.
    const std::string lastName = "scr_helper" + std::to_string(kScripts - 1);
    std::unique_ptr<IEditorDialogs> before = EDITORDIALOGS_SET(std::make_unique<CNameAnswer>(lastName));
    const double findMs = bench::bestMs(20, [] { findResource(); });
    EDITORDIALOGS_SET(std::move(before));

    CScriptInfo check;
    check.INFOTYPE = INFO_SCRIPTSERRORS;
    const double checkMs = bench::bestMs(kRounds, [&] { check.COMPUTEINFO(); });

    // On the clock, after an open: a test run's first build, and saves after one change.
    RBest firstBuild, saveAfterChange;
    for (int round = 0; round < kRounds; ++round) {
        if (!RESOURCE_LOAD(file)) return 1;
        auto t = std::chrono::steady_clock::now();
        if (!writeGame(file + ".game")) return 1;
        firstBuild.take(wallSeconds(t));
        changeOnePixel(round);
        t = std::chrono::steady_clock::now();
        if (!RESOURCE_SAVE(file)) return 1;
        saveAfterChange.take(wallSeconds(t));
    }
    // The main window's Save, with the editor's own dialogs, after one change.
    EDITORDIALOGS_USEQT({});
    GAMEFILENAME = file;
    double saveStall = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        changeOnePixel(round);
        const double ms = stallMs(saveGame);
        if (ms < 0) return 1;
        saveStall = std::min(saveStall, ms);
    }
    // Create Executable of this game, then of the smallest: the copy of the runner's
    // libraries weighs on both alike.
    EDITORSYSTEM_SET(std::make_unique<CBuiltEditorSystem>());
    const auto [largeStall, largeSeconds] = createExecutableStall(common::FILE_TEMPDIR() + "/Large.app");
    makeSmallGame();
    const auto [smallStall, smallSeconds] = createExecutableStall(common::FILE_TEMPDIR() + "/Small.app");
    if (largeStall < 0 || smallStall < 0) return 1;
    const double peak = peakOfChild("/proc/self/exe", file);

    std::printf("resources: %d sprites of %d frames %dx%d, %d objects of %d events, %d scripts, %d rooms of %d instances "
                "in all\n",
                kSprites, kFrames, kSpriteSide, kSpriteSide, kObjects, kEventsPerObject, kScripts, kRooms, kInstances);
    std::printf("project %.1f MiB, game %.1f MiB\n", files.projectBytes / 1048576.0, gameBytes / 1048576.0);
    std::printf("open %.3f s, raw read + inflate %.3f s\n", files.open.value, files.rawOpen.value);
    std::printf("save %.3f s, deflate + raw write %.3f s\n", files.save.value, files.rawSave.value);
    std::printf("game build %.3f s\n", build.value);
    if (runner.value < 1e29) std::printf("runner load %.3f s\n", runner.value);
    std::printf("check all scripts: %d items listed\n", check.INFOCOUNT());
    std::printf("editor_open_ratio_vs_raw=%.3f\n", files.open.value / files.rawOpen.value);
    std::printf("editor_save_ratio_vs_raw=%.3f\n", files.save.value / files.rawSave.value);
    if (runner.value > 1e29) {
        std::printf("the runner refused the game\n");
        RESOURCE_INIT();
        return 1;
    }
    std::printf("editor_build_ratio_vs_runner_load=%.3f\n", build.value / runner.value);
    std::printf("editor_tree_paint_ms=%.2f\n", treePaintMs);
    std::printf("editor_find_resource_ms=%.2f\n", findMs);
    std::printf("editor_check_scripts_ms=%.1f\n", checkMs);
    std::printf("editor_save_s=%.3f\n", saveAfterChange.value);
    std::printf("editor_save_max_stall_ms=%.0f\n", saveStall);
    std::printf("create_executable_s_small=%.3f\n", smallSeconds);
    std::printf("create_executable_s_large=%.3f\n", largeSeconds);
    std::printf("create_executable_max_stall_ms_small=%.0f\n", smallStall);
    std::printf("create_executable_max_stall_ms_large=%.0f\n", largeStall);
    std::printf("create_executable_max_stall_ms=%.0f\n", std::max(smallStall, largeStall));
    std::printf("first_test_run_build_s=%.3f\n", firstBuild.value);
    std::printf("editor_peak_mb=%.0f\n", peak);
    RESOURCE_INIT();
    return 0;
}
