// Damaged game files fed to the whole loader: no crash, no hang, no huge allocation.
#include <gtest/gtest.h>

#include <random>

#include "DataNew/DataNew_Main.h"
#include "Extension/Extension_Main.h"
#include "GameWriter/GameWriter.h"
#include "Main/Main_Load.h"
#include "Option/Option_Main.h"
#include "Sound/Sound_Main.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_File.h"
#include "support/LoadScreenRecorder.h"
#include "support/LoadedGame.h"
#include "support/LogCapture.h"
#include "support/RunState.h"

namespace {

using namespace quon;
using gamewriter::Bytes;

class LoadFuzzTest : public ::testing::Test {
protected:
    common::CTempFolderScope temp;
    testing_support::LogCapture log;
    testing_support::LoadScreenRecorder screen;
    std::mt19937 rng{20261214};
    testing_support::LoadedGameScope loaded;
    // Code in a game may fail to compile; its first error stays recorded.
    testing_support::RunStateScope runState;
};

TEST_F(LoadFuzzTest, MutatedFilesNeverCrash)
{
    const Bytes valid = gamewriter::GameFile(gamewriter::GameOfEverySection());
    {
        common::CStream s(valid);
        ASSERT_TRUE(LOADGAMESTREAM(s));
    }
    for (int round = 0; round < 400; ++round) {
        Bytes b = valid;
        switch (round % 3) {
        case 0:  // flipped bytes
            for (int k = 0; k < 1 + round % 5; ++k) b[rng() % b.size()] ^= std::uint8_t(1 + rng() % 255);
            break;
        case 1:  // truncated
            b.resize(rng() % b.size());
            break;
        default:  // random bytes after a valid start
            for (std::size_t i = 12 + rng() % (b.size() - 12); i < b.size(); ++i) b[i] = std::uint8_t(rng());
            break;
        }
        common::CStream s(b);
        LOADGAMESTREAM(s);
    }
}

TEST_F(LoadFuzzTest, MutatedBodiesNeverCrash)
{
    // The body unscrambled, so that mutations hit counts and lengths, not the scrambler.
    gamewriter::RGame game = gamewriter::GameOfEverySection();
    const std::int32_t seed = game.seed;
    Bytes plain = gamewriter::GameBody(game);
    const std::int64_t p = 12 + 4 * std::int64_t(game.preFiller.size() + game.postFiller.size());
    {
        common::CStream s(plain);
        s.DECRYPT2(seed, p + 1, 0);
        plain = s.bytes();
    }
    const std::int32_t big[] = {0x7fffffff, 0x40000000, 1 << 20, 65536, -1, -0x7fffffff};
    for (int round = 0; round < 600; ++round) {
        Bytes b = plain;
        const int mutations = 1 + round % 3;
        for (int k = 0; k < mutations; ++k) {
            const std::size_t at = rng() % (b.size() - 4);
            if (round % 2 == 0) {
                // An enlarged count or length: any int32 field may be one.
                const std::int32_t v = big[rng() % std::size(big)];
                for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
            } else {
                b[at] ^= std::uint8_t(1 + rng() % 255);
            }
        }
        if (round % 5 == 4) b.resize(std::size_t(p) + 1 + rng() % (b.size() - std::size_t(p) - 1));
        common::CStream s(b);
        s.ENCRYPT2(seed, p + 1, 0);
        LOADACTUALGAME(s);
    }
}

}  // namespace
