// Quon70_Screenshot.h (header only: program tests): plays a game through the built runner
// until it reports in its title, and checks the screenshot it took pixel by pixel.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "Support/Support_Bitmap.h"
#include "support/ScratchFolder.h"

namespace testing_support {

// Plays GAME until a window title starts with TITLE, then closes the runner, which must
// end cleanly and report no error. The game's screenshot, empty when it took none.
inline common::CBitmap playToScreenshot(const gamewriter::RGame& game, const std::string& title)
{
    CScratchFolder scratch;
    const std::filesystem::path file = std::filesystem::path(scratch.path()) / "game.v70";
    if (!gamewriter::WriteGameFile(game, file.string())) {
        ADD_FAILURE() << "the game file could not be written";
        return {};
    }
    CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    if (!runner.started()) {
        ADD_FAILURE() << "the runner did not start";
        return {};
    }
    if (!runner.waitForTitle(title)) {
        ADD_FAILURE() << "no title " << title << "\n" << runner.output();
        return {};
    }
    runner.close();
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    EXPECT_EQ(runner.output().find("Error"), std::string::npos) << runner.output();
    EXPECT_EQ(runner.output().find("ERROR in"), std::string::npos) << runner.output();
    return readPicture(std::filesystem::path(scratch.path()) / "screenshot100.bmp");
}

struct RPixel {
    int x, y;
    std::uint32_t rgb;
};

inline void expectPixels(const common::CBitmap& picture, std::initializer_list<RPixel> pixels)
{
    for (const RPixel& p : pixels) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(picture.rgbAt(p.x, p.y), p.rgb);
    }
}

}  // namespace testing_support
