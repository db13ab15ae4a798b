// Vorge_Recovery_test.cpp: the game kept when a signal or an abort ends the editor with
// unsaved changes, left as it was, and named once at the next start; kept through room taken
// beforehand when memory has run short.
#include "Main/Vorge_Recovery.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include "Main/Resource_Main.h"
#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Tree.h"
#include "Script/Script_Class.h"
#include "Support/Support_Various.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/ChildRun.h"
#include "support/EditorTree.h"
#include "support/MemoryLimit.h"
#include "support/ScratchFolder.h"

using namespace vorge;
namespace fs = std::filesystem;

namespace {

class Recovery : public testing_support::CEmptyTree {
protected:
    void SetUp() override
    {
        CEmptyTree::SetUp();
        RESOURCE_INIT();
    }
    void TearDown() override
    {
        RESOURCE_INIT();
        GAMEFILENAME.clear();
        CEmptyTree::TearDown();
    }
    testing_support::CScratchFolder root;
    testing_support::CScopedEnv state{"XDG_STATE_HOME", root / "state"};
    testing_support::CScopedEnv store{"VELMORA_CONFIG_DIR", root / "store"};
};

TEST_F(Recovery, AChangedGameIsKeptAsItIsAndNamedOnceAtTheNextStart)
{
    // Nothing changed: nothing kept, nothing named.
    EXPECT_EQ(RECOVERY_KEEP(), "");
    EXPECT_FALSE(fs::exists(root / "state/velmora/recovered"));

    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE), "spr_hero");
    GAMEFILENAME = root / "Space.vlk";
    ASSERT_TRUE(RESOURCE_CHANGED());
    const std::string kept = RECOVERY_KEEP();
    EXPECT_EQ(kept, root / "state/velmora/recovered/Space.vlk");
    // A second one takes a name of its own.
    EXPECT_EQ(RECOVERY_KEEP(), root / "state/velmora/recovered/Space (2).vlk");
    // The open game is as it was: its file, its changes, no project file or backup written.
    EXPECT_EQ(GAMEFILENAME, root / "Space.vlk");
    EXPECT_TRUE(RESOURCE_CHANGED());
    EXPECT_FALSE(fs::exists(root / "Space.vlk"));
    struct stat st {};
    ASSERT_EQ(::stat((root / "state/velmora").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The kept file is the game.
    RESOURCE_INIT();
    ASSERT_TRUE(RESOURCE_LOAD(kept));
    EXPECT_EQ(resourceName(KIND_SPRITE, 0), "spr_hero");

    // The last one kept is named.
    RECOVERY_NAME();
    EXPECT_EQ(boxes->messageTexts(),
              std::vector<std::string>{messageWithFile("Velmora was ended while the game had unsaved changes. The "
                                                       "game was kept as:",
                                                       root / "state/velmora/recovered/Space (2).vlk")});
    RECOVERY_NAME();
    EXPECT_EQ(boxes->messageTexts().size(), 1u);
}

// A game never saved is kept as "game"; a note whose file is gone names nothing.
TEST_F(Recovery, AnUnsavedGameIsKeptAsGameAndAMissingCopyIsNotNamed)
{
    RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM);
    const std::string kept = RECOVERY_KEEP();
    EXPECT_EQ(kept, root / "state/velmora/recovered/game.vlk");
    fs::remove(kept);
    RECOVERY_NAME();
    EXPECT_TRUE(boxes->messageTexts().empty());
    EXPECT_EQ(REG_READSTRING(RECOVERY_NOTE, "none"), "");
}

// Where the state folder cannot take the game, it goes beside its project, else into the
// temporary folder, else home; with none of them writable nothing is kept, and that is said.
TEST_F(Recovery, AGameTheStateFolderCannotTakeGoesBesideItsProjectElseToTempElseHome)
{
    // A plain file where a folder should be: nothing can be made under it.
    const std::string blocked = root / "plain";
    std::ofstream(blocked) << "x";
    fs::create_directories(root / "project");
    fs::create_directories(root / "tmp");
    fs::create_directories(root / "home");
    struct Row {
        const char* what;
        std::string project, temp, home, kept;
    };
    const Row rows[] = {
        {"beside the project", root / "project/Space.vlk", root / "tmp", root / "home",
         root / "project/Space (recovered).vlk"},
        {"a second one beside it", root / "project/Space.vlk", root / "tmp", root / "home",
         root / "project/Space (recovered) (2).vlk"},
        {"the temporary folder", blocked + "/Space.vlk", root / "tmp", root / "home", root / "tmp/Space (recovered).vlk"},
        {"home", blocked + "/Space.vlk", blocked, root / "home", root / "home/Space (recovered).vlk"},
        {"nowhere", blocked + "/Space.vlk", blocked, blocked, ""},
    };
    const testing_support::CScopedEnv noState{"XDG_STATE_HOME", blocked};
    RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const testing_support::CScopedEnv temp{"TMPDIR", row.temp};
        const testing_support::CScopedEnv home{"HOME", row.home};
        GAMEFILENAME = row.project;
        EXPECT_EQ(RECOVERY_KEEP(), row.kept);
        EXPECT_TRUE(RESOURCE_CHANGED());
        EXPECT_EQ(GAMEFILENAME, row.project);
    }
    EXPECT_FALSE(fs::exists(root / "project/Space.vlk"));
}

// A new store's first session keeps its game where the next start looks: the preferences
// were read from no key at all, and are saved under the current one on the way out.
TEST_F(Recovery, AGameKeptInANewStoresFirstSessionIsNamedAtTheNextStart)
{
    ASSERT_FALSE(fs::exists(root / "store"));
    PREFERENCES_LOAD();
    RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM);
    const std::string kept = RECOVERY_KEEP();
    ASSERT_EQ(kept, root / "state/velmora/recovered/game.vlk");
    PREFERENCES_END();
    const std::size_t asked = boxes->messageTexts().size();

    PREFERENCES_LOAD();
    RECOVERY_NAME();
    const std::vector<std::string> shown = boxes->messageTexts();
    ASSERT_GT(shown.size(), asked);
    EXPECT_EQ(shown.back(), messageWithFile("Velmora was ended while the game had unsaved changes. The game was kept as:",
                                            kept));
    MAINKEY = PREF_CURRENTKEY;
    PREFERENCES_DEFAULTS();
}

}  // namespace

namespace {

// A game of one script of SIZE letters, changed.
void scriptGame(std::size_t size)
{
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(SCRIPTROOT, RTYPE_ITEM, KIND_SCRIPT), "scr_long");
    SCRIPT_DATA(0)->S_TEXT = std::string(size, 'a');
}

}  // namespace

// The room taken beforehand is what the kept game passes through: it is not moved nor grown
// for a game whose resources fit in it, and with the address space used up to a little
// above what the editor holds, the game is still kept through it.
TEST_F(Recovery, AGameKeptThroughTheRoomTakenBeforehandNeedsNoNewMemory)
{
    scriptGame(std::size_t(8) << 20);
    common::CStream room = RECOVERY_ROOM();
    const std::uint8_t* place = room.data();
    const std::size_t capacity = room.bytes().capacity();
    ASSERT_GE(capacity, std::size_t(RECOVERY_ROOMBYTES));
    const std::string kept = RECOVERY_KEEP(&room);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(room.data(), place);
    EXPECT_EQ(room.bytes().capacity(), capacity);
    RESOURCE_INIT();
    ASSERT_TRUE(RESOURCE_LOAD(kept));
    ASSERT_TRUE(SCRIPT_EXISTS(0));
    EXPECT_EQ(SCRIPT_DATA(0)->S_TEXT, std::string(std::size_t(8) << 20, 'a'));

    if (!testing_support::kAddressSpaceLimits) GTEST_SKIP() << "the sanitizers' address space cannot be limited";
    RESOURCE_INIT();
    scriptGame(std::size_t(8) << 20);
    const testing_support::RChildRun run = testing_support::RUNINCHILD([] {}, [&](std::string& told) {
        common::CStream held = RECOVERY_ROOM();
        if (!testing_support::limitAddressSpace(::getpid(), std::int64_t(2) << 20)) return 2;
        told = RECOVERY_KEEP(&held);
        return 0;
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.told.empty());
}

// An editor started with too little address space for the whole room takes a smaller one,
// or none, rather than ending; a game is still kept through it.
TEST_F(Recovery, ARoomTheAddressSpaceCannotHoldIsSmaller)
{
    if (!testing_support::kAddressSpaceLimits) GTEST_SKIP() << "the sanitizers' address space cannot be limited";
    scriptGame(std::size_t(1) << 20);
    const testing_support::RChildRun run = testing_support::RUNINCHILD([] {}, [&](std::string& told) {
        if (!testing_support::limitAddressSpace(::getpid(), RECOVERY_ROOMBYTES / 2)) return 2;
        common::CStream room = RECOVERY_ROOM();
        if (room.bytes().capacity() >= std::size_t(RECOVERY_ROOMBYTES)) return 3;
        told = RECOVERY_KEEP(&room);
        return 0;
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.told.empty());
}

// An abort of any kind (an exception that escapes, std::terminate, abort(), a SIGABRT sent
// to the editor) keeps a changed game as a signal's end does, says where in the same line on
// standard error and notes it for the next start; the editor then ends by SIGABRT all the
// same. Without changes nothing is kept or said. Each abort ends a child of the test.
TEST_F(Recovery, AnAbortKeepsTheChangedGameAndSaysWhereBeforeTheEditorEnds)
{
    struct Row {
        const char* what;
        std::function<void()> abort;
        bool changed;
    };
    const Row rows[] = {
        {"std::terminate", [] { std::terminate(); }, true},
        {"an exception that escapes its thread",
         [] { std::thread([] { throw std::runtime_error("lost on its way"); }).join(); }, true},
        {"abort()", [] { std::abort(); }, true},
        {"SIGABRT sent to it", [] { ::kill(::getpid(), SIGABRT); }, true},
        {"abort() without changes", [] { std::abort(); }, false},
    };
    const std::string kept = root / "state/velmora/recovered/Space.vlk";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RESOURCE_INIT();
        GAMEFILENAME = root / "Space.vlk";
        if (row.changed) RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE), "spr_hero");
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(pipe[1], STDERR_FILENO);
            ::close(pipe[0]);
            common::CStream room = RECOVERY_ROOM();
            const CRecoveryOnAbort watch(room);
            row.abort();
            ::_exit(0);
        }
        ::close(pipe[1]);
        std::string said;
        char buffer[256];
        for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) said.append(buffer, std::size_t(n));
        ::close(pipe[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
        const std::string line = "velmora: the game had unsaved changes and was kept as " + kept + "\n";
        if (!row.changed) {
            EXPECT_EQ(said.find("velmora:"), std::string::npos) << said;
            EXPECT_FALSE(fs::exists(kept));
            continue;
        }
        EXPECT_NE(said.find(line), std::string::npos) << said;
        EXPECT_EQ(REG_READSTRING(RECOVERY_NOTE, ""), kept);
        RESOURCE_INIT();
        ASSERT_TRUE(RESOURCE_LOAD(kept));
        EXPECT_EQ(resourceName(KIND_SPRITE, 0), "spr_hero");
        fs::remove(kept);
        REG_WRITESTRING(RECOVERY_NOTE, "");
    }
}
