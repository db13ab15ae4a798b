// Game commands on small rooms, saved games and screenshots.
#include "Run/Run_Command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../Graphics/Graphics_Recorder.h"
#include "Code/Code_Error.h"
#include "Run/Run_Global.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

using namespace quon;
namespace fs = std::filesystem;

namespace {

// Runs a test inside a fresh current folder.
class CInFolder {
public:
    CInFolder() : old(fs::current_path()) { fs::current_path(folder.path()); }
    ~CInFolder() { fs::current_path(old); }
    CInFolder(const CInFolder&) = delete;
    CInFolder& operator=(const CInFolder&) = delete;
    testsupport::CScratchFolder folder;

private:
    fs::path old;
};

std::string firstBytes(const std::string& file, std::size_t n)
{
    std::ifstream in(file, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    s.resize(static_cast<std::size_t>(in.gcount()));
    return s;
}

}  // namespace

TEST(Screenshot, WritesBmpUnderAnyNameAndRefusesUnsafeOnes)
{
    test::freshGraphics();
    CInFolder here;
    testing_support::LogCapture log;
    struct Case {
        const char* name;
        bool secure;
        bool written;
        const char* message;
    };
    const Case cases[] = {
        {"shot.png", false, true, nullptr},
        {"plain.bmp", true, true, nullptr},
        {"", false, false, "Trying to save screen to empty image file name."},
        {"sub/inner.bmp", true, false, "In secure mode you cannot write file sub/inner.bmp"},
        {"sub\\inner.bmp", true, false, "In secure mode you cannot write file sub\\inner.bmp"},
        {"sub/inner.bmp", false, true, nullptr},
        {"missing/folder/x.bmp", false, false, nullptr},
    };
    fs::create_directory("sub");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        SECURE_MODE = c.secure;
        COMMAND_SCREENSHOT(c.name);
        SECURE_MODE = false;
        if (c.name[0] != '\0') {
            EXPECT_EQ(fs::exists(c.name), c.written);
        }
        if (c.written) {
            EXPECT_EQ(firstBytes(c.name, 2), "BM");
        }
        const std::vector<std::string> expected =
            c.message ? std::vector<std::string>{ERROR_ACTION_TEXT(c.message, false)} : std::vector<std::string>{};
        EXPECT_EQ(log.messages(), expected);
    }
}

TEST(Screenshot, KeyNamesCountFromOneHundred)
{
    CInFolder here;
    EXPECT_EQ(SCREENSHOT_FILENAME(), "screenshot100.bmp");
    std::ofstream("screenshot100.bmp") << "x";
    std::ofstream("screenshot101.bmp") << "x";
    EXPECT_EQ(SCREENSHOT_FILENAME(), "screenshot102.bmp");
}
