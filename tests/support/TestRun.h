// TestRun.h: for editor tests that run the game: the runner's bundle laid beside a scratch
// editor's program folder as the build lays them out, a fixture that builds games of the
// standard actions there, and a recorder of a window's hiding and showing. Header only:
// only the editor's front tests use it.
#pragma once
#include <QEvent>
#include <QObject>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Library/Library_Main.h"
#include "Main/Resource_Main.h"
#include "support/EditorTree.h"
#include "support/ScratchFolder.h"

namespace testing_support {

// Copies the built runner's bundle into ROOT beside "Velmora.app" (whose program folder is
// PROGRAMFOLDER), without its game, and gives the editor its packed file.
inline void layRunnerBeside(const std::filesystem::path& root, const std::string& programFolder)
{
    namespace fs = std::filesystem;
    std::ofstream(programFolder + "dxdata", std::ios::binary) << std::string(4, '\0');
    const fs::path built = fs::path(QUON70_PROGRAM).parent_path().parent_path().parent_path();
    fs::copy(built, root / "Quon70.app", fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(root / "Quon70.app/Contents/Resources"))
        if (entry.path().extension() == ".v70") fs::remove(entry.path());
}

// The editor's model with the runner's bundle and the standard action libraries beside its
// program folder, for games made of the standard actions and played by the real runner,
// which plays sound to no device and answers every box by its default.
class CStandardGameRun : public CEmptyTree {
protected:
    void SetUp() override
    {
        CEmptyTree::SetUp();
        vorge::RESOURCE_INIT();
        editor.system().folder = root / "Velmora.app/Contents/MacOS/";
        std::filesystem::create_directories(root / "Velmora.app/Contents/MacOS");
        layRunnerBeside(root.path(), root / "Velmora.app/Contents/MacOS/");
        std::filesystem::copy(VORGE_STANDARD_LIBRARIES, root / "Velmora.app/Contents/MacOS/lib");
        vorge::LIBRARY_INIT_STANDARD();
        std::filesystem::create_directories(games);
    }
    void TearDown() override
    {
        vorge::LIBRARY_CLEAR();
        vorge::RESOURCE_INIT();
        CEmptyTree::TearDown();
    }

    CScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    CScopedEnv quiet{"VELMORA_NONINTERACTIVE", "1"};
    CScratchFolder root;
    CScopedEnv state{"XDG_STATE_HOME", root / "state"};
    const std::string games = root / "Games";
};

// Records a window's hiding and showing.
class CShowRecorder final : public QObject {
public:
    std::vector<std::string> seen;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) seen.push_back("hide");
        if (event->type() == QEvent::Show) seen.push_back("show");
        return false;
    }
};

}  // namespace testing_support
