// Option_Form_test.cpp: the global game settings dialog's rules without the window: the
// copy it edits and OK, the scale shown, the game id and its GUID, the constants, the
// pictures read on OK, the Include tab's rules and the last-changed text.
#include "Forms/Option/Option_Form.h"

#include <gtest/gtest.h>

#include "DataFile/DataFile_Main.h"
#include "Option/Option_Main.h"
#include "Main/Resource_Main.h"
#include "support/FileText.h"
#include "support/Kept.h"
#include "support/PictureFixtures.h"
#include "support/ScratchFolder.h"

using namespace vorge;

namespace {

// Exercises the functions behind the settings dialog directly. Filling gives a copy of the
// settings, with the game id and the paths of picked files beside it; applying writes that copy
// back, reads the picked files and renews the GUID if the id differs. Included files bypass the
// copy and are handled by index in the game's own list, with a callback in the place of their
// dialog. The settings and that list are global, so the fixture resets them before and after each
// test.
class OptionForm : public testing::Test {
protected:
    void SetUp() override
    {
        OPTION_INIT();
        DATAFILE_INIT();
    }
    void TearDown() override
    {
        OPTION_INIT();
        DATAFILE_INIT();
    }
    // Writes a JPEG of one colour into the scratch folder and returns its path, so callers can
    // tell pictures apart by their size.
    std::string jpeg(const std::string& name, int width, int height)
    {
        return testing_support::fileWith(root / name,
                                         testing_support::makeJpeg(width, height, std::vector<std::uint32_t>(
                                                                                      std::size_t(width * height), 0xFF0000)));
    }
    // Each test writes its picture files here, so equal names in different tests do not meet.
    testing_support::CScratchFolder root;
    testing_support::Kept<std::int32_t> id{GAME_ID};
    testing_support::Kept<TGameGuid> guid{GAME_GUID};
};

}  // namespace

TEST_F(OptionForm, EditsACopyThatOkMakesTheGamesAndMarksChanged)
{
    // A reference to the global settings, so later reads through it see what applying wrote;
    // "before" below is a real copy.
    RGameSettings& settings = OPTION_SETTINGS;
    settings.scale = 150;
    settings.versionMajor = 123;
    settings.versionBuild = 4567;
    settings.colorDepth = 2;
    settings.priority = 2;
    settings.loadAlpha = 17;
    settings.author = "Me";
    settings.constants = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
    settings.loadImage = BITMAP24_CREATE(5, 5);
    const RGameSettings before = settings;
    GAME_ID = 123456;
    const TGameGuid guidBefore = GAME_GUID;
    // Filling and applying with no edit in between must be a round trip that leaves every setting
    // equal.
    OPTIONFORM_APPLY(OPTIONFORM_FILL());
    EXPECT_TRUE(OPTION_CHANGED);
    EXPECT_TRUE(OPTION_SETTINGS == before);
    EXPECT_EQ(GAME_ID, 123456);
    EXPECT_EQ(GAME_GUID, guidBefore);

    // The copy is the dialog's until OK.
    ROptionEdit edit = OPTIONFORM_FILL();
    edit.settings.author = "You";
    edit.settings.freeze = true;
    // Edits to the copy are not visible in the game until it is applied.
    EXPECT_EQ(OPTION_SETTINGS.author, "Me");
    OPTIONFORM_APPLY(edit);
    EXPECT_EQ(OPTION_SETTINGS.author, "You");
    EXPECT_TRUE(OPTION_SETTINGS.freeze);
}

TEST_F(OptionForm, ScaleKindsAndTheNumberShown)
{
    struct Case {
        std::int32_t scale;
        TScaleKind kind;
        std::int32_t number;
    };
    // A positive scale is a fixed percentage, -1 keeps the aspect ratio and 0 fills the screen.
    // The last two hold no percentage, so 100 is shown, and that number is ignored on the way
    // back: Full with 100 gives 0 again.
    for (const Case c : {Case{150, TScaleKind::Fixed, 150}, Case{-1, TScaleKind::Aspect, 100}, Case{0, TScaleKind::Full, 100}}) {
        EXPECT_EQ(OPTIONFORM_SCALEKIND(c.scale), c.kind);
        EXPECT_EQ(OPTIONFORM_SCALENUMBER(c.scale), c.number);
        EXPECT_EQ(OPTIONFORM_SCALE(c.kind, c.number), c.scale);
    }
}

TEST_F(OptionForm, AnotherGameIdRenewsTheGuid)
{
    GAME_ID = 123456;
    const TGameGuid before = GAME_GUID;
    ROptionEdit edit = OPTIONFORM_FILL();
    edit.gameId = 654321;
    OPTIONFORM_APPLY(edit);
    EXPECT_EQ(GAME_ID, 654321);
    // The counterpart of the round trip above, where the same id kept its GUID.
    EXPECT_NE(GAME_GUID, before);
}

TEST_F(OptionForm, ConstantsWithoutANameAreLeftOut)
{
    using TConstants = std::vector<std::pair<std::string, std::string>>;
    OPTION_SETTINGS.constants = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
    ROptionEdit edit = OPTIONFORM_FILL();
    // The copy holds the three constants alone; the empty row for new entries belongs to the
    // window's grid.
    ASSERT_EQ(edit.settings.constants.size(), 3u);
    edit.settings.constants.push_back({"d", "4"});
    // Dropped for its missing name, although it has a value.
    edit.settings.constants.push_back({"", "dropped"});
    OPTIONFORM_APPLY(edit);
    EXPECT_EQ(OPTION_SETTINGS.constants, (TConstants{{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}));
    edit = OPTIONFORM_FILL();
    edit.settings.constants.clear();
    OPTIONFORM_APPLY(edit);
    EXPECT_TRUE(OPTION_SETTINGS.constants.empty());
}

TEST_F(OptionForm, PicturesAreReadOnOkAndAFailedReadKeepsTheOldImage)
{
    const std::string good = jpeg("good.jpg", 6, 3);
    // The file exists but its four bytes are no picture, so the failure comes when it is read, not
    // when it is picked.
    const std::string bad = testing_support::fileWith(root / "bad.jpg", {1, 2, 3, 4});
    RGameSettings& settings = OPTION_SETTINGS;
    settings.backImage = BITMAP24_CREATE(32, 16);
    settings.frontImage = BITMAP24_CREATE(32, 16);
    settings.loadImage = BITMAP24_CREATE(5, 5);
    // The addresses are kept to show that a failed read leaves the very same bitmap in place.
    const CBitmap* front = settings.frontImage.get();
    const CBitmap* loadImage = settings.loadImage.get();

    // The own bar without picked images keeps the images it had.
    ROptionEdit edit = OPTIONFORM_FILL();
    edit.settings.showProgress = PROGRESS_OWN;
    OPTIONFORM_APPLY(edit);
    EXPECT_EQ(settings.frontImage->width(), 32);

    edit = OPTIONFORM_FILL();
    // One good and one bad file in the same OK: each is read separately, so the back image changes
    // from width 32 to 6 while the front one stays.
    edit.backImageFile = good;
    edit.frontImageFile = bad;
    edit.settings.hasLoadImage = true;
    edit.loadImageFile = bad;
    OPTIONFORM_APPLY(edit);
    EXPECT_EQ(settings.backImage->width(), 6);
    EXPECT_EQ(settings.frontImage.get(), front);
    // A load image that cannot be read switches the option off, yet the earlier bitmap is kept.
    EXPECT_FALSE(settings.hasLoadImage);
    EXPECT_EQ(settings.loadImage.get(), loadImage);

    // Filled anew from the game, where the failed read has left the option off, so it has to be
    // switched on again.
    edit = OPTIONFORM_FILL();
    edit.settings.hasLoadImage = true;
    edit.loadImageFile = good;
    OPTIONFORM_APPLY(edit);
    EXPECT_TRUE(settings.hasLoadImage);
    EXPECT_EQ(settings.loadImage->height(), 3);

    // Picked files that do not exist are forgotten at once.
    EXPECT_EQ(OPTIONFORM_PICKED(good), good);
    // The existence check comes at the pick, before anything is applied.
    EXPECT_EQ(OPTIONFORM_PICKED(root / "none.png"), "");
}

TEST_F(OptionForm, AChosenIconBecomesTheGamesOnOkWhenItIsAPicture)
{
    // The icon present after the reset, against which the unsuccessful picks are compared.
    const std::vector<std::uint8_t> builtIn = OPTION_SETTINGS.icon;
    ROptionEdit edit = OPTIONFORM_FILL();
    // No icon file was picked, so applying keeps the icon.
    OPTIONFORM_APPLY(edit);
    EXPECT_EQ(OPTION_SETTINGS.icon, builtIn);
    // A file that is no picture, or is not there, leaves the icon the game has.
    for (const std::string& file : {testing_support::fileWith(root / "text.ico", {'n', 'o', 'p', 'e'}), root / "none.png"}) {
        SCOPED_TRACE(file);
        edit.iconFile = file;
        OPTIONFORM_APPLY(edit);
        EXPECT_EQ(OPTION_SETTINGS.icon, builtIn);
    }
    const std::string picture = jpeg("icon.jpg", 4, 4);
    edit.iconFile = picture;
    OPTIONFORM_APPLY(edit);
    // The icon is stored as the exact bytes of the picked file, not converted to another format.
    EXPECT_EQ(testing_support::readFileText(picture), std::string(OPTION_SETTINGS.icon.begin(), OPTION_SETTINGS.icon.end()));
}

TEST_F(OptionForm, IncludeAddKeepsOnlyANamedOrLoadedFile)
{
    DATAFILE_CHANGED = false;
    // The callback plays the dialog and gets the index of the new entry. It names and loads
    // nothing here, so the entry is removed again, -1 is returned and the changed flag stays down.
    EXPECT_EQ(OPTIONFORM_INCLUDEADD([](std::int32_t) {}), -1);
    EXPECT_EQ(DATAFILE_NUMBER(), 0);
    EXPECT_FALSE(DATAFILE_CHANGED);

    // A size without a name is enough to keep the entry, which then gets the name "no_name".
    EXPECT_EQ(OPTIONFORM_INCLUDEADD([](std::int32_t at) { DATAFILE_DATA(at)->S_SIZE = 10; }), 0);
    EXPECT_EQ(DATAFILE_NAME(0), "no_name");
    EXPECT_EQ(OPTIONFORM_INCLUDEADD([](std::int32_t at) { DATAFILE_DATA(at)->S_FILENAME = "a.txt"; }), 1);
    EXPECT_EQ(DATAFILE_NAME(1), "a.txt");
    EXPECT_TRUE(DATAFILE_CHANGED);

    // Emptying the name of an existing entry does not remove it; it falls back to "no_name".
    OPTIONFORM_INCLUDECHANGE(1, [](std::int32_t at) { DATAFILE_DATA(at)->S_FILENAME.clear(); });
    EXPECT_EQ(DATAFILE_NAME(1), "no_name");
    int calls = 0;
    // Two entries exist, so index 5 is out of range and the callback must not run.
    OPTIONFORM_INCLUDECHANGE(5, [&](std::int32_t) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(OptionForm, LastChangedShowsLocalTime)
{
    testing_support::CScopedEnv zone{"TZ", "UTC"};
    // The C library holds on to its time zone, so it must be told to read the variable again after
    // each change.
    tzset();
    // Times count days from 30 December 1899, so 25569 is 1 January 1970 and the .5 is noon; .25
    // below is six in the morning.
    EXPECT_EQ(OPTION_LASTCHANGEDTEXT(25569.5), "1970-01-01 12:00:00");
    EXPECT_EQ(OPTION_LASTCHANGEDTEXT(45000.25), "2023-03-15 06:00:00");
    // Far beyond what a calendar date can hold, so the text is empty instead of a wrong date.
    EXPECT_EQ(OPTION_LASTCHANGEDTEXT(1e300), "");
    {
        // In this notation the sign is reversed: UTC-02 lies two hours east of UTC, so noon
        // becomes 14:00.
        testing_support::CScopedEnv east{"TZ", "UTC-02"};
        tzset();
        EXPECT_EQ(OPTION_LASTCHANGEDTEXT(25569.5), "1970-01-01 14:00:00");
    }
    tzset();
}

// Needs no fixture, since the check gets its constants as an argument and returns a text: empty
// when all are valid, otherwise naming the constant and the reason.
TEST(OptionFormConstants, EachValueIsCheckedAsTheCodeWindowChecksCode)
{
    struct Case {
        const char* name;
        const char* value;
        bool valid;
    };
    const Case cases[] = {
        {"number", "12.5", true},
        {"text", "'hello'", true},
        {"expression of other names", "c_red + 3 * (2 - 1)", true},
        {"comment at the end", "4 // four", true},
        {"operator without its right side", "3 +", false},
        {"a function the game does not have", "no_such_function(1)", false},
        {"unclosed text", "'open", false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A valid constant comes first, so the message has to name the one that fails and not
        // simply the first row.
        const std::string why = vorge::OPTIONFORM_CONSTANTERROR({{"ok", "1"}, {"k", c.value}});
        EXPECT_EQ(why.empty(), c.valid) << why;
        if (!c.valid) {
            EXPECT_EQ(why.rfind("The value of constant k is not valid: ", 0), 0u) << why;
        }
    }
    // A row without a name never reaches the game, whatever its value.
    EXPECT_EQ(vorge::OPTIONFORM_CONSTANTERROR({{"", "3 +"}}), "");
}

