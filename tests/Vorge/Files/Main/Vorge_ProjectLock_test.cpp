// The marks of projects open in running editors: another live editor's mark is found, a mark
// whose process ended or whose process number a later process took is not, and goes.
#include "Main/Vorge_ProjectLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SDL/SDL_Logger.h"
#include "support/ChildRun.h"
#include "support/ScratchFolder.h"

namespace vorge {
namespace {

namespace fs = std::filesystem;

class ProjectLock : public testing::Test {
protected:
    void TearDown() override { PROJECTLOCK_TAKE(""); }

    // A mark for PROJECT as another editor leaves it, in place of this editor's own.
    fs::path markOf(long pid, const std::string& started)
    {
        PROJECTLOCK_TAKE(project);
        const fs::path own = PROJECTLOCK_PATH();
        PROJECTLOCK_TAKE("");
        const std::string name = own.filename().string();
        const fs::path mark = own.parent_path() / (name.substr(0, name.find('.') + 1) + std::to_string(pid));
        std::ofstream(mark) << pid << " " << started << "\n" << fs::canonical(project).string() << "\n";
        return mark;
    }

    testing_support::CScratchFolder folder;
    testing_support::CScopedEnv state{"XDG_STATE_HOME", (fs::path(folder.path()) / "state").string()};
    const std::string project = [this] {
        const std::string path = (fs::path(folder.path()) / "Rooms.vlk").string();
        std::ofstream(path) << "x";
        return path;
    }();
};

TEST_F(ProjectLock, OwnMarksAreNotAnotherEditorsAndGoWhenTheProjectDoes)
{
    EXPECT_FALSE(PROJECTLOCK_OTHER(project));
    PROJECTLOCK_TAKE(project);
    const std::string own = PROJECTLOCK_PATH();
    ASSERT_TRUE(fs::exists(own));
    EXPECT_FALSE(PROJECTLOCK_OTHER(project));
    // The same project by another path is the same project.
    PROJECTLOCK_TAKE((fs::path(folder.path()) / "." / "Rooms.vlk").string());
    EXPECT_EQ(PROJECTLOCK_PATH(), own);
    PROJECTLOCK_TAKE("");
    EXPECT_FALSE(fs::exists(own));
    EXPECT_EQ(PROJECTLOCK_PATH(), "");
}

TEST_F(ProjectLock, OnlyALiveEditorsMarkCounts)
{
    // A process that has ended.
    const pid_t child = testing_support::ENDEDPROCESS();
    ASSERT_GT(child, 0);
    const pid_t parent = ::getppid();
    struct Row {
        const char* what;
        long pid;
        std::string started;
        bool counts;
    };
    const Row rows[] = {
        {"ended", child, "0", false},
        {"number taken by a later process", parent, "1", false},
        {"running", parent, "0", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path mark = markOf(row.pid, row.started);
        EXPECT_EQ(PROJECTLOCK_OTHER(project), row.counts ? std::optional<long>(row.pid) : std::nullopt);
        EXPECT_EQ(fs::exists(mark), row.counts);
        EXPECT_FALSE(PROJECTLOCK_OTHER((fs::path(folder.path()) / "Other.vlk").string()));
        fs::remove(mark);
    }
}

}  // namespace
}  // namespace vorge
