// Tests of the run's log: entry lines, the file emptied at start, CR LF endings.
#include "SDL/SDL_Logger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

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
    const std::string path = (std::filesystem::temp_directory_path() / "velmora_logger_test.log").string();
    {
        std::ofstream old(path);
        old << "left over from an earlier run\n";
    }
    common::LOG_INIT_AT(path);
    common::LOGSTATUS("first", "Here");
    common::LOGERROR("second", "There");
    common::LOG_INIT_AT("");
    const std::string text = readFile(path);
    std::filesystem::remove(path);
    // The time of day (HH:MM:SS) differs from run to run: blank its digits out.
    std::string masked = text;
    for (char& c : masked)
        if (c >= '0' && c <= '9') c = '#';
    EXPECT_EQ(masked,
              "STATUS INFO : @ ##:##:## MSG : first IN : Here\r\n"
              "*** ERROR *** : @ ##:##:## MSG : second IN : There\r\n");
}
