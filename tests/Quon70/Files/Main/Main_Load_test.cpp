// The game data file: header checks, the scrambled body, sections in order and their data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "GameWriter/GameRecords.h"
#include "Code/Face/Code_Error.h"
#include "DataNew/DataNew_Main.h"
#include "Extension/Extension_Main.h"
#include "Graphics/Graphics_3D_Model.h"
#include "Graphics/Graphics_Picture.h"
#include "GameWriter/GameWriter.h"
#include "Help/Help_Main.h"
#include "Main/Main_Load.h"
#include "Option/Option_Main.h"
#include "Global/Run_Global.h"
#include "Script/Script_Main.h"
#include "Sound/Sound_Main.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_File.h"
#include "Support/Support_Limits.h"
#include "support/FileText.h"
#include "support/LoadScreenRecorder.h"
#include "support/LoadedGame.h"
#include "support/LogCapture.h"
#include "support/RunState.h"

namespace {

namespace fs = std::filesystem;
using namespace quon;
using gamewriter::Bytes;
using gamewriter::RGame;
using testing_support::RLogEntry;

class LoadGameTest : public ::testing::Test {
protected:
    // Loads a game through the file, as the runner does.
    bool load(const RGame& game)
    {
        const std::string path = common::FILE_TEMPDIR() + "/game.v70";
        EXPECT_TRUE(gamewriter::WriteGameFile(game, path));
        return LOADGAME(path);
    }
    // The last error entry of the log.
    RLogEntry lastError() const
    {
        for (auto it = log.entries().rbegin(); it != log.entries().rend(); ++it)
            if (it->kind == common::TLogKind::Error) return *it;
        return {};
    }
    common::CTempFolderScope temp;
    testing_support::LogCapture log;
    testing_support::LoadScreenRecorder screen;
    testing_support::LoadedGameScope loaded;
    // Code in a game may fail to compile; its first error stays recorded.
    testing_support::RunStateScope runState;
};

TEST_F(LoadGameTest, ValidGameReadsEverySectionInOrder)
{
    RGame game;
    game.debug = true;
    game.gameId = 777;
    game.guid[0] = 0xAB;
    game.guid[15] = 0xCD;
    game.preFiller = {1, 2, 3};
    game.postFiller = {4};
    game.bodyTrailer = Bytes(37, 0x5A);
    game.fileTrailer = Bytes(11, 0xEE);
    ASSERT_TRUE(load(game));
    EXPECT_TRUE(DEBUGMODE);
    EXPECT_EQ(GAME_ID, 777);
    EXPECT_EQ(GAME_GUID[0], 0xAB);
    EXPECT_EQ(GAME_GUID[15], 0xCD);
    const std::vector<std::string> expected = {
        "initsdl", "form debug", "logo",
        "0 Loading extension packages", "5 Loading sounds", "10 Loading sprites", "23 Loading backgrounds",
        "30 Loading paths", "32 Loading scripts", "34 Loading fonts", "36 Loading time lines",
        "38 Loading objects", "40 Loading rooms", "43 Loading included files", "45 Loading help",
        "47 Loading library init code", "49 Loading room order",
    };
    EXPECT_EQ(screen.calls, expected);
    const std::vector<std::string> status = {
        "Loading Game File : " + common::FILE_TEMPDIR() + "/game.v70", "Reading data",
        "Ready to load the actual game data!",
    };
    std::vector<std::string> statusLogged;
    for (const RLogEntry& e : log.entries())
        if (e.kind == common::TLogKind::Status) statusLogged.push_back(e.message);
    EXPECT_EQ(statusLogged, status);
}

TEST_F(LoadGameTest, HeaderAndBodyFailuresLogTheirLine)
{
    struct Case {
        const char* what;
        RGame game;
        const char* message;
        const char* location;
    };
    std::vector<Case> cases = {
        {"magic", RGame{.magic = 1234320}, "Error: Not a valid game file.", "LoadGameData"},
        {"version", RGame{.version = 701}, "Error: Wrong version number.", "LoadGameData"},
        {"options version", RGame{.options = gamewriter::OptionsBlock({.version = 701})},
         "Error: Error in resource data.", "LoadGameData"},
        {"seed", RGame{.storedSeed = 99}, "", ""},
        {"section version", RGame{}, "Error: Error in resource data.", "LoadActualGame"},
        {"short body", RGame{}, "Error: Cannot read the game file.", "LoadGame"},
        {"room order empty", RGame{}, "Error: Error in resource data.", "LoadActualGame"},
    };
    cases[4].game.sections[gamewriter::SEC_PATHS] = gamewriter::RegistrySection(400, {});
    cases[5].game.sections[gamewriter::SEC_ROOMORDER] = {};
    cases[6].game.sections[gamewriter::SEC_ROOMORDER] = gamewriter::RoomOrderSection({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        EXPECT_FALSE(load(c.game));
        const RLogEntry e = lastError();
        if (*c.message) {
            EXPECT_EQ(e.message, c.message);
            EXPECT_EQ(e.location, c.location);
        } else {
            // Descrambled with the wrong seed: garbage is either rejected or read short.
            EXPECT_TRUE(e.message == "Error: Error in resource data." || e.message == "Error: Cannot read the game file.");
        }
    }
}

TEST_F(LoadGameTest, MissingFileAndFailingWindow)
{
    EXPECT_FALSE(LOADGAME(common::FILE_TEMPDIR() + "/none.v70"));
    EXPECT_EQ(lastError().message, "Unable to load Game File : " + common::FILE_TEMPDIR() + "/none.v70");
    EXPECT_EQ(lastError().location, "LoadGame");
    screen.sdlError = "no video";
    EXPECT_FALSE(load(RGame{}));
    EXPECT_EQ(lastError().message, "Error: Failed to initialize SDL.no video");
    EXPECT_EQ(lastError().location, "LoadGameData");
}

TEST_F(LoadGameTest, BodyWithoutFillerScramblesFromOffset13)
{
    RGame game{.seed = 55555, .reserved = 0x44332211};
    const Bytes body = gamewriter::GameBody(game);
    // pre, post, seed and the reserved value's first byte are plain.
    const Bytes plain = {0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0xD9, 0, 0, 0x11};
    ASSERT_GT(body.size(), plain.size());
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 13), plain);
    common::CStream s(body);
    EXPECT_TRUE(LOADACTUALGAME(s));
    // Undone from offset 13 on, the reserved value is whole again.
    common::CStream check(body);
    check.DECRYPT2(55555, 13, 0);
    check.setPosition(12);
    EXPECT_EQ(check.READINTEGER(), 0x44332211);
}

TEST_F(LoadGameTest, SectionsCarryTheirData)
{
    RGame game;
    game.sections[gamewriter::SEC_EXTENSIONS] = gamewriter::CountedList(
        700, {gamewriter::ExtensionPackageRecord(
                 {.name = "P", .folder = "temp7",
                  .files = {{.fileName = "data.bin", .kind = 4, .bytes = {1, 2, 3}}}})});
    const Bytes wav = {'R', 'I', 'F', 'F'};
    game.sections[gamewriter::SEC_SOUNDS] = gamewriter::RegistrySection(
        400, {gamewriter::RSlot{"snd_a", gamewriter::SoundRecord({.data = wav})}, std::nullopt,
              gamewriter::RSlot{"snd_b", gamewriter::SoundRecord({.kind = 1, .extension = ".mid"})}});
    game.sections[gamewriter::SEC_DATAFILES] =
        gamewriter::CountedList(620, {gamewriter::DataFileRecord({.fileName = "inc.txt", .data = {'i'}})});
    game.sections[gamewriter::SEC_HELP] = gamewriter::HelpRecord({.caption = "Info", .text = {'r'}});
    game.sections[gamewriter::SEC_INITCODE] = gamewriter::InitCodeSection({"a = 1", "b = 2"});
    game.sections[gamewriter::SEC_ROOMORDER] = gamewriter::RoomOrderSection({2, 0, 1});
    ASSERT_TRUE(load(game));
    ASSERT_EQ(EXTENSION_NUMBER(), 1);
    EXPECT_EQ(testing_support::readFileText(common::FILE_TEMPDIR() + "/temp7/data.bin"), std::string("\1\2\3"));
    EXPECT_EQ(SOUND_NUMBER(), 3);
    EXPECT_EQ(SOUND_NAME(0), "snd_a");
    EXPECT_FALSE(SOUND_EXISTS(1));
    EXPECT_EQ(SOUND_DATA(2)->S_KIND, 1);
    EXPECT_EQ(DATAFILE_FIND("inc.txt"), 0);
    EXPECT_EQ(HELP_SETTINGS.caption, "Info");
    EXPECT_EQ(testing_support::readFileText(HELP_FILE()), "r");
}

TEST_F(LoadGameTest, PendingKindsAcceptOnlyEmptySlots)
{
    RGame game;
    game.sections[gamewriter::SEC_SPRITES] = gamewriter::RegistrySection(400, {std::nullopt, std::nullopt});
    EXPECT_TRUE(load(game));
    game.sections[gamewriter::SEC_FONTS] = gamewriter::RegistrySection(540, {gamewriter::RSlot{"f", {}}});
    EXPECT_FALSE(load(game));
    EXPECT_EQ(lastError().message, "Error: Error in resource data.");
}

TEST_F(LoadGameTest, OptionsAreReadAndResetByTheNextBlock)
{
    common::CBitmap back(4, 2, 24), load(3, 3, 24);
    gamewriter::ROptions o{{.fullscreen = true, .scale = 50, .windowColor = 0x123456, .changeResolution = true,
                            .colorDepth = 2, .resolution = 3, .frequency = 4, .sync = true, .quitKey = false,
                            .priority = 2, .loadAlpha = 7, .variableErrors = true,
                            .constants = {{"a", "1"}, {"b", "\"x\""}}}};
    o.backImage = &back;
    o.loadImage = &load;
    common::CStream first(gamewriter::OptionsBlock(o));
    ASSERT_TRUE(OPTION_LOAD(first));
    EXPECT_EQ(first.remaining(), 0);
    EXPECT_TRUE(OPTION_FULLSCREEN && OPTION_CHANGERESOLUTION && OPTION_SYNC && OPTION_VARIABLEERRORS);
    EXPECT_FALSE(OPTION_QUITKEY);
    EXPECT_EQ(OPTION_SCALE + OPTION_COLORDEPTH + OPTION_RESOLUTION + OPTION_FREQUENCY + OPTION_PRIORITY, 61);
    EXPECT_EQ(OPTION_WINDOWCOLOR, 0x123456);
    EXPECT_EQ(OPTION_LOADALPHA, 7);
    ASSERT_TRUE(OPTION_BACKIMAGE && OPTION_LOADIMAGE);
    EXPECT_EQ(OPTION_BACKIMAGE->width(), 4);
    EXPECT_FALSE(OPTION_FRONTIMAGE);
    EXPECT_EQ(OPTION_CONST_NUMB, 2);
    EXPECT_EQ(OPTION_CONST_VAL[1], "\"x\"");
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Could not Load Image : option_frontimage"});

    // Without the bar the block holds no bar images; everything else is back to its default.
    log.clear();
    common::CStream second(gamewriter::OptionsBlock({.showProgress = false}));
    ASSERT_TRUE(OPTION_LOAD(second));
    EXPECT_EQ(second.remaining(), 0);
    EXPECT_FALSE(OPTION_FULLSCREEN || OPTION_CHANGERESOLUTION || OPTION_SHOWPROGRESS || OPTION_VARIABLEERRORS);
    EXPECT_TRUE(OPTION_QUITKEY && OPTION_SHOWCURSOR && OPTION_SCALEPROGRESS && OPTION_DISPLAYERRORS);
    EXPECT_EQ(OPTION_SCALE, 100);
    EXPECT_EQ(OPTION_LOADALPHA, 255);
    EXPECT_FALSE(OPTION_BACKIMAGE || OPTION_LOADIMAGE);
    EXPECT_EQ(OPTION_CONST_NUMB, 0);
    EXPECT_TRUE(OPTION_CONST_NAME.empty() && OPTION_CONST_VAL.empty());
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Could not Load Image : option_loadimage"});

    common::CStream wrong(gamewriter::OptionsBlock({.version = 700}));
    EXPECT_FALSE(OPTION_LOAD(wrong));
    EXPECT_EQ(wrong.position(), 4);
}

// The pieces hostile files are made of.
std::string repeated(std::string_view part, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += part;
    return out;
}

Bytes scriptSection(const std::string& text)
{
    return gamewriter::RegistrySection(400, {gamewriter::RSlot{"scr", gamewriter::ScriptRecord(text)}});
}

// A 16 x 16 sprite whose pixel block, stored as given, may inflate to anything.
Bytes spriteWithBlock(const Bytes& block)
{
    Bytes record = quon::records::solidSprite(16, 16, 0xff000000);
    // The block is the record's last field, after nineteen integers.
    record.resize(19 * 4);
    record.insert(record.end(), block.begin(), block.end());
    return record;
}

// The header of a 1-bit BMP file of w x h pixels whose rows follow it.
Bytes oneBitBmpHeader(std::int32_t w, std::int32_t h)
{
    common::CStream s;
    s.write("BM", 2);
    s.WRITEINTEGER(0);
    s.WRITEINTEGER(0);
    s.WRITEINTEGER(14 + 40 + 8);
    for (std::int32_t v : {40, w, h}) s.WRITEINTEGER(v);
    const std::uint8_t planesAndBits[4] = {1, 0, 1, 0};
    s.write(planesAndBits, 4);
    for (int i = 0; i < 6; ++i) s.WRITEINTEGER(0);
    s.WRITEINTEGER(0);
    s.WRITEINTEGER(0x00FFFFFF);
    return s.bytes();
}

// The options block with a loading image whose block is stored as given.
Bytes optionsWithLoadImage(const Bytes& block)
{
    const common::CBitmap small(1, 1, 24);
    const Bytes plain = gamewriter::OptionsBlock({.showProgress = false, .loadImage = &small});
    const Bytes none = gamewriter::OptionsBlock({.showProgress = false});
    // The two blocks differ only where the image is: keep the common start and end.
    std::size_t head = 0;
    while (plain[head] == none[head]) ++head;
    const std::size_t tail = none.size() - head;
    Bytes out(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(head));
    out.insert(out.end(), {1, 0, 0, 0});
    out.insert(out.end(), block.begin(), block.end());
    out.insert(out.end(), plain.end() - static_cast<std::ptrdiff_t>(tail - 4), plain.end());
    return out;
}

// Hostile game files: each ends with the reader's own error, or loads with the harm
// undone; none allocates past its limits, overflows the stack or writes outside the run's
// temporary folder.
TEST_F(LoadGameTest, HostileFilesEndWithTheRightError)
{
    struct Case {
        const char* what;
        RGame game;
        bool loads;
        const char* message;   // the last error logged, when given
        const char* location;
        std::function<void()> check;  // after a load that succeeded
    };
    namespace gw = gamewriter;
    const std::int64_t block = common::INFLATE_BLOCK_MAX_BYTES;
    std::vector<Case> cases;
    {
        RGame g;
        g.sections[gw::SEC_SOUNDS] = gw::RegistrySection(
            400, {gw::RSlot{"snd", gw::SoundRecord({.packed = gw::PackedBlock({}, block + 1)})}});
        cases.push_back({"a block past the block budget", g, false, "Error: Cannot read the game file.", "LoadGame",
                         nullptr});
    }
    {
        // Blocks inside the compressed body multiply the two ratios.
        RGame g;
        g.sections[gw::SEC_HELP] = gw::HelpRecord({.packedText = gw::PackedBlock({}, std::int64_t(1900) << 20)});
        cases.push_back({"help text of 1.9 GB inside the body", g, false, "Error: Cannot read the game file.",
                         "LoadGame", nullptr});
    }
    {
        RGame g;
        g.sections[gw::SEC_SPRITES] =
            gw::RegistrySection(400, {gw::RSlot{"spr", spriteWithBlock(gw::PackedBlock({}, block))}});
        cases.push_back({"an image block longer than its size", g, false, "Error: Cannot read the game file.",
                         "LoadGame", nullptr});
    }
    {
        // A 1-bit image of 32768 x 32768 pixels in 128 MiB of rows: the decoded 3 GiB is refused.
        RGame g;
        g.options = optionsWithLoadImage(gw::PackedBlock(oneBitBmpHeader(32768, 32768), std::int64_t(128) << 20));
        cases.push_back({"a loading image too large to decode", g, true, "Could not Load Image : option_loadimage",
                         "Option_Load", [] { EXPECT_FALSE(OPTION_LOADIMAGE); }});
    }
    {
        RGame g;
        g.sections[gw::SEC_SCRIPTS] = scriptSection("exit; x = 2147483647 * \"a\";");
        cases.push_back({"a string too long to fold", g, true, nullptr, nullptr,
                         [] { EXPECT_TRUE(SCRIPT_PREPARE()); }});
    }
    for (const auto& [kind, nested] : {std::pair{"indexes", "a[" + repeated("a[", 7999) + "0" + repeated("]", 8000)},
                                       std::pair{"calls", repeated("abs(", 9999) + "0" + repeated(")", 9999)}}) {
        RGame g;
        g.sections[gw::SEC_SCRIPTS] = scriptSection("x = " + nested);
        cases.push_back({kind, g, true, nullptr, nullptr, [] {
                             // Compiled, or refused where the stack would run out.
                             if (!SCRIPT_PREPARE()) {
                                 EXPECT_NE(CODE_ERROR_STRING.find("Expression too complex."), std::string::npos);
                             }
                         }});
    }
    {
        RGame g;
        g.sections[gw::SEC_SOUNDS] = gw::RegistrySection(
            400, {gw::RSlot{"snd", gw::SoundRecord({.extension = "/../../../../../vl_escaped", .data = Bytes{1}})}});
        cases.push_back({"a sound extension that climbs out", g, true, nullptr, nullptr, [] {
                             ASSERT_TRUE(common::SOUND_START());
                             common::CSound* sound = SOUND_DATA(0);
                             sound->PREPARE();
                             EXPECT_EQ(fs::path(sound->S_FNAME).parent_path(), fs::path(common::FILE_TEMPDIR()));
                             EXPECT_EQ(fs::path(sound->S_FNAME).extension(), "");
                             sound->DISCARD();
                             common::SOUND_END();
                         }});
    }
    {
        RGame g;
        g.sections[gw::SEC_SOUNDS] = gw::RegistrySection(
            400, {gw::RSlot{"snd", gw::SoundRecord({.packed = gw::PackedBlock({}, std::int64_t(64) << 20)})}});
        cases.push_back({"a sound of 64 MiB", g, true, nullptr, nullptr,
                         [] { EXPECT_EQ(fs::file_size(SOUND_DATA(0)->S_FNAME), std::uintmax_t(64) << 20); }});
    }
    // Games within every limit that still hold a gigabyte. The figures in the comments are
    // bench/hostile_inputs' peak resident size and time at release speed (on a busy
    // machine), before the readers were bounded and after.
    constexpr std::int64_t k250MiB = std::int64_t(250) << 20;
    // 1282 MiB, 27.5 s before; 38 MiB, 9.2 s after.
    cases.push_back({"4 sounds of 250 MiB", gw::GameOfSounds(4, k250MiB), true, nullptr, nullptr, [] {
                         for (std::int32_t i = 0; i < 4; ++i) {
                             // Each went to its file a chunk at a time, never into memory.
                             EXPECT_EQ(SOUND_DATA(i)->S_SOUND, nullptr);
                             EXPECT_EQ(fs::file_size(SOUND_DATA(i)->S_FNAME), std::uintmax_t(k250MiB));
                         }
                     }});
    // 1283 MiB, 28.3 s; 38 MiB, 7.6 s.
    cases.push_back({"4 included files of 250 MiB", gw::GameOfIncludedFiles(4, k250MiB), true, nullptr, nullptr, [] {
                         for (std::int32_t i = 0; i < 4; ++i)
                             EXPECT_EQ(fs::file_size(DATAFILE_DATA(i)->heldFile()), std::uintmax_t(k250MiB));
                     }});
    {
        // The body is read as it inflates: what the sections do not reach is never held.
        RGame zeros;
        for (Bytes& section : zeros.sections) section.clear();
        zeros.bodyZeros = std::int64_t(1000) << 20;
        // 2025 MiB, 23.9 s; 38 MiB, 3.8 s.
        cases.push_back({"a body of 1000 MiB of zeros", zeros, false, "Error: Error in resource data.",
                         "LoadActualGame", nullptr});
        RGame trailing;
        trailing.bodyZeros = std::int64_t(1000) << 20;
        // 2026 MiB, 27.9 s; 38 MiB, 4.9 s.
        cases.push_back({"a game with 1000 MiB of zeros after it", trailing, true, nullptr, nullptr, nullptr});
    }
    // Files a game carries for its scripts to read, each refused by the reader at once.
    const auto carrying = [](const char* name, const Bytes& bytes) {
        RGame g;
        g.sections[gw::SEC_DATAFILES] =
            gw::CountedList(620, {gw::DataFileRecord({.fileName = name, .data = bytes, .exportAction = EXP_TEMP})});
        return g;
    };
    const auto exported = [] {
        EXPECT_TRUE(DATAFILE_DATA(0)->PREPARE());
        return common::FILE_INFOLDER(common::FILE_TEMPDIR(), DATAFILE_DATA(0)->S_FILENAME);
    };
    {
        // Load and save: 2709 MiB, 72 s and 12 million lines saved; 51 MiB, 0.7 s and none.
        const std::string model = gw::ModelTextClaiming(12000000, 12000000);
        cases.push_back({"a model claiming 12 million entries", carrying("model.d3d", Bytes(model.begin(), model.end())),
                         true, nullptr, nullptr, [&exported] {
                             const std::string file = exported();
                             const std::int32_t id = GR_3DM_CREATE();
                             EXPECT_FALSE(GR_3DM_LOADFROMFILE(id, file));
                             // The failed load leaves the model empty, and so does its save.
                             ASSERT_TRUE(GR_3DM_SAVETOFILE(id, file + ".saved"));
                             EXPECT_EQ(testing_support::readFileText(file + ".saved"), "100\n0\n");
                             GR_3DM_FREEALL();
                         }});
    }
    // As a picture 39 s, through sprite_add 80 s; 0.7 s each, refused after 100 scans.
    cases.push_back({"a JPEG of 10000 empty scans", carrying("scans.jpg", gw::JpegOfEmptyScans(4096, 4096, 10000)),
                     true, nullptr, nullptr, [&exported] {
                         const std::string file = exported();
                         common::RPicture picture;
                         EXPECT_FALSE(common::PICTURE_LOADFROMFILE(file, picture));
                         EXPECT_LT(SPRITE_ADD(file, 1, false, false, false, true, 0, 0), 0);
                     }});
    // 56 s; 0.04 s.
    cases.push_back({"a GIF frame of 65535 x 65535 on a 1 x 1 screen",
                     carrying("frame.gif", gw::GifOfOneFrame(1, 1, 65535, 65535)), true, nullptr, nullptr, [&exported] {
                         const std::string file = exported();
                         common::RPicture picture;
                         EXPECT_FALSE(common::PICTURE_LOADFROMFILE(file, picture));
                         EXPECT_LT(SPRITE_ADD(file, 1, false, false, false, true, 0, 0), 0);
                     }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        EXPECT_EQ(load(c.game), c.loads);
        if (c.message) {
            EXPECT_EQ(lastError().message, c.message);
            EXPECT_EQ(lastError().location, c.location);
        }
        if (c.loads && c.check) c.check();
        loaded.forget();
    }
}

}  // namespace
