// Tests of the run's log: entry lines, the file emptied at start, CR LF endings, where the
// logs are kept and which stream shows each entry.
#include "SDL/SDL_Logger.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "support/ScratchFolder.h"

namespace {

using testing_support::CScopedEnv;
using testing_support::CScratchFolder;

std::string readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The time of day (HH:MM:SS) differs from run to run: its digits blanked out.
std::string masked(std::string text)
{
    for (char& c : text)
        if (c >= '0' && c <= '9') c = '#';
    return text;
}

// One standard stream sent into a file while it lives.
class CStreamInto {
public:
    CStreamInto(std::FILE* stream, const std::string& path) : stream(stream), fd(fileno(stream))
    {
        std::fflush(stream);
        saved = ::dup(fd);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ::dup2(fileno(file), fd);
        std::fclose(file);
    }
    ~CStreamInto()
    {
        std::fflush(stream);
        ::dup2(saved, fd);
        ::close(saved);
    }

private:
    std::FILE* stream;
    int fd;
    int saved;
};

}  // namespace

TEST(Logger, EntryLines)
{
    EXPECT_EQ(common::LOG_FORMAT(common::TLogKind::Error, "09:05:01", "Boom", "DoTheWork"),
              "*** ERROR *** : @ 09:05:01 MSG : Boom IN : DoTheWork");
    EXPECT_EQ(common::LOG_FORMAT(common::TLogKind::Status, "23:59:59", "Loaded", "LoadGameData"),
              "STATUS INFO : @ 23:59:59 MSG : Loaded IN : LoadGameData");
    EXPECT_EQ(common::LOG_FORMAT(common::TLogKind::Warning, "00:00:00", "Hm", "X"),
              "=== WARNING === : @ 00:00:00 MSG : Hm IN : X");
}

TEST(Logger, FileIsEmptiedAndHoldsCrLfLines)
{
    CScratchFolder scratch;
    const std::string path = scratch / "velmora_logger_test.log";
    {
        std::ofstream old(path);
        old << "left over from an earlier run\n";
    }
    common::LOG_INIT_AT(path);
    common::LOGSTATUS("first", "Here");
    common::LOGERROR("second", "There");
    common::LOG_INIT_AT("");
    EXPECT_EQ(masked(readFile(path)),
              "STATUS INFO : @ ##:##:## MSG : first IN : Here\r\n"
              "*** ERROR *** : @ ##:##:## MSG : second IN : There\r\n");
}

// The logs live in the user's state folder; a relative XDG_STATE_HOME counts as unset, as
// the desktop's rules say, and a name that is not one file name has no log.
TEST(Logger, LogsLiveInTheUsersStateFolder)
{
    struct Case {
        std::optional<std::string> state, home;
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {"/s", "/h", "Velmora", "/s/velmora/Velmora.log"},
        {std::nullopt, "/h", "Space Game", "/h/.local/state/velmora/Space Game.log"},
        {"", "/h", "a", "/h/.local/state/velmora/a.log"},
        {"relative", "/h", "a", "/h/.local/state/velmora/a.log"},
        {std::nullopt, std::nullopt, "a", ""},
        {"/s", "/h", "", ""},
        {"/s", "/h", "..", ""},
        {"/s", "/h", "a/b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScopedEnv state("XDG_STATE_HOME", c.state);
        CScopedEnv home("HOME", c.home);
        EXPECT_EQ(common::LOG_PATH(c.name), c.path);
    }
    EXPECT_EQ(common::LOG_GAMENAME("/a/Space Game.app/Contents/Resources/Space Game.v70"), "Space Game");
    EXPECT_EQ(common::LOG_GAMENAME("game.v70"), "game");
}

// A named log opens at once, emptied, in a folder made private to the user; errors and
// warnings show on standard error, status entries on standard output.
TEST(Logger, ANamedLogOpensInItsNewFolderAndErrorsGoToStandardError)
{
    CScratchFolder scratch;
    CScopedEnv state("XDG_STATE_HOME", scratch / "state/deep");
    common::LOG_INIT("Game");
    const std::string path = scratch / "state/deep/velmora/Game.log";
    struct stat st {};
    ASSERT_EQ(::stat((scratch / "state/deep/velmora").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(readFile(path), "");
    {
        CStreamInto out(stdout, scratch / "out");
        CStreamInto err(stderr, scratch / "err");
        common::LOGSTATUS("loaded", "Load");
        common::LOGWARNING("slow", "Step");
        common::LOGERROR("broken", "Run");
    }
    common::LOG_INIT_AT("");
    EXPECT_EQ(masked(readFile(scratch / "out")), "STATUS INFO : @ ##:##:## MSG : loaded IN : Load\r\n");
    EXPECT_EQ(masked(readFile(scratch / "err")),
              "=== WARNING === : @ ##:##:## MSG : slow IN : Step\r\n*** ERROR *** : @ ##:##:## MSG : broken IN : Run\r\n");
    // The file holds every entry in its order.
    EXPECT_EQ(readFile(path), readFile(scratch / "out") + readFile(scratch / "err"));
}
