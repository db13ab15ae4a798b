// Demo_Project.h: the demo game, made as a project of the editor: its resources are put
// together with the editor's own model, saved as a project file, and the game is built from
// that file the way the editor builds a stand-alone game. No editor header is named here,
// so the runner's tests and the benchmarks build and play the demo through this library.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace vorge {
class IEditorSystem;
}

namespace demo {

// --- what the game looks like, for those who play it in tests ---

inline constexpr const char* kTitleCaption = "Velmora Demo";
inline constexpr const char* kLevelCaption = "Velmora Demo - Meadow";
inline constexpr const char* kScoresCaption = "Velmora Demo - High Scores";
inline constexpr std::int32_t kWindowWidth = 640, kWindowHeight = 480, kRoomSpeed = 30;
inline constexpr std::int32_t kLevelWidth = 2560;
inline constexpr std::int32_t kTileSize = 32;
// The top of the ground in the title room and the level.
inline constexpr std::int32_t kGroundTop = 416;
// Every ground tile has a band of even grass colour, starting on this row of the tile.
inline constexpr std::int32_t kGrassBandTop = 3;
inline constexpr std::uint32_t kGrassColour = 0x5DB83A;  // 0xRRGGBB
// Where the player starts in the level, and how far a step of an arrow key moves it.
inline constexpr std::int32_t kPlayerX = 100, kPlayerY = 384, kPlayerStep = 4;
// A pixel of the player's sprite that shows its tunic in every picture, facing either way.
inline constexpr std::int32_t kPlayerPixelX = 13, kPlayerPixelY = 18;
inline constexpr std::uint32_t kPlayerColour = 0x3DAA4C;
// The view keeps the player in its middle: the view's left edge is the player's x less
// this, and never less than 0.
inline constexpr std::int32_t kViewBorder = 320;
// The first platform's left end: a stone tile outlined on its left column.
inline constexpr std::int32_t kPlatformX = 256, kPlatformY = 320;
inline constexpr std::uint32_t kStoneOutlineColour = 0x2E3440, kStoneColour = 0x8F9BAA;
// The panel of score and lives, drawn at the top left of the view, with white text.
inline constexpr std::int32_t kPanelLeft = 8, kPanelTop = 8, kPanelRight = 208, kPanelBottom = 62;
inline constexpr std::uint32_t kPanelColour = 0x1E2A4A, kPanelTextColour = 0xFFFFFF;

// --- making it ---

// The demo's fixed machine in place of the editor's for as long as it lives: the program
// folder given (with its trailing separator) and a chance that starts afresh, so that the
// same project gives the same bytes. The machine it replaced comes back afterwards.
class CDemoMachine {
public:
    explicit CDemoMachine(const std::string& programFolder);
    ~CDemoMachine();
    CDemoMachine(const CDemoMachine&) = delete;
    CDemoMachine& operator=(const CDemoMachine&) = delete;

private:
    std::unique_ptr<vorge::IEditorSystem> previous;
};

// What an editor at PROGRAMFOLDER lacks to build the demo: the message naming the missing
// "lib" folder (or one without libraries) or runner bundle; empty when nothing is missing.
std::string missingPart(const std::string& programFolder);

// Makes the demo the editor's open game: the standard libraries are read from the machine's
// program folder and every resource is made through the editor's model. The game has its
// fixed identity and date, so the project saved from it has the same bytes each time.
void makeProject();

// The project and the game in FOLDER.
std::string projectPath(const std::string& folder);  // FOLDER/Demo.vlk
std::string bundlePath(const std::string& folder);   // FOLDER/Demo.app
std::string gamePath(const std::string& folder);     // the game data file inside the bundle

// The editor's whole road, with the editor at PROGRAMFOLDER: makes the project, saves it,
// loads it again and builds the stand-alone game from it. Empty on success; otherwise why
// it failed. The editor is left with a new game and the libraries it had loaded before.
std::string writeDemo(const std::string& programFolder, const std::string& folder);

}  // namespace demo
