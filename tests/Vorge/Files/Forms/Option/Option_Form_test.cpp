// Option_Form_test.cpp: the global game settings dialog's rules without the window: OK
// without edits, the game id and its GUID, the constants grid, the pictures read on OK,
// the Include tab's rules and the last-changed text.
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
    std::string jpeg(const std::string& name, int width, int height)
    {
        return testing_support::fileWith(root / name,
                                         testing_support::makeJpeg(width, height, std::vector<std::uint32_t>(
                                                                                      std::size_t(width * height), 0xFF0000)));
    }
    testing_support::CScratchFolder root;
    testing_support::Kept<std::int32_t> id{GAME_ID};
    testing_support::Kept<TGameGuid> guid{GAME_GUID};
};

}  // namespace

TEST_F(OptionForm, OkWithoutEditsKeepsEveryValueAndMarksChanged)
{
    OPTION_SCALE = 150;
    OPTION_VERSION_MAJOR = 123;
    OPTION_VERSION_BUILD = 4567;
    OPTION_COLORDEPTH = 2;
    OPTION_PRIORITY = 2;
    OPTION_LOADALPHA = 17;
    OPTION_AUTHOR = "Me";
    OPTION_CONST_NAME = {"a", "b", "c"};
    OPTION_CONST_VAL = {"1", "2", "3"};
    OPTION_CONST_NUMB = 3;
    GAME_ID = 123456;
    const TGameGuid before = GAME_GUID;
    OPTIONFORM_APPLY(OPTIONFORM_FILL());
    EXPECT_TRUE(OPTION_CHANGED);
    EXPECT_EQ(OPTION_SCALE, 150);
    EXPECT_EQ(OPTION_VERSION_MAJOR, 123);
    EXPECT_EQ(OPTION_VERSION_BUILD, 4567);
    EXPECT_EQ(OPTION_COLORDEPTH, 2);
    EXPECT_EQ(OPTION_PRIORITY, 2);
    EXPECT_EQ(OPTION_LOADALPHA, 17);
    EXPECT_EQ(OPTION_AUTHOR, "Me");
    EXPECT_EQ(OPTION_CONST_NAME, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(OPTION_CONST_VAL, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(OPTION_CONST_NUMB, 3);
    EXPECT_EQ(GAME_ID, 123456);
    EXPECT_EQ(GAME_GUID, before);
}

TEST_F(OptionForm, ScaleKindsAndTheNumberShown)
{
    struct Case {
        std::int32_t scale;
        TScaleKind kind;
        std::int32_t number;
    };
    for (const Case c : {Case{150, TScaleKind::Fixed, 150}, Case{-1, TScaleKind::Aspect, 100}, Case{0, TScaleKind::Full, 100}}) {
        OPTION_SCALE = c.scale;
        const ROptionValues v = OPTIONFORM_FILL();
        EXPECT_EQ(v.scaleKind, c.kind);
        EXPECT_EQ(v.scaleNumber, c.number);
        OPTIONFORM_APPLY(v);
        EXPECT_EQ(OPTION_SCALE, c.scale);
    }
}

TEST_F(OptionForm, AnotherGameIdRenewsTheGuid)
{
    GAME_ID = 123456;
    const TGameGuid before = GAME_GUID;
    ROptionValues v = OPTIONFORM_FILL();
    v.gameId = 654321;
    OPTIONFORM_APPLY(v);
    EXPECT_EQ(GAME_ID, 654321);
    EXPECT_NE(GAME_GUID, before);
}

TEST_F(OptionForm, ConstantsGridRows)
{
    OPTION_CONST_NAME = {"a", "b", "c"};
    OPTION_CONST_VAL = {"1", "2", "3"};
    OPTION_CONST_NUMB = 3;
    ROptionValues v = OPTIONFORM_FILL();
    ASSERT_EQ(v.constants.size(), 4u);
    EXPECT_EQ(v.constants[3], (std::pair<std::string, std::string>{}));
    v.constants[3] = {"d", "4"};
    v.constants.push_back({"", "dropped"});
    OPTIONFORM_APPLY(v);
    EXPECT_EQ(OPTION_CONST_NUMB, 4);
    EXPECT_EQ(OPTION_CONST_NAME, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(OPTION_CONST_VAL, (std::vector<std::string>{"1", "2", "3", "4"}));
    v = OPTIONFORM_FILL();
    v.constants.clear();
    OPTIONFORM_APPLY(v);
    EXPECT_EQ(OPTION_CONST_NUMB, 0);
    EXPECT_TRUE(OPTION_CONST_NAME.empty());
}

TEST_F(OptionForm, PicturesAreReadOnOkAndAFailedReadKeepsTheOldImage)
{
    const std::string good = jpeg("good.jpg", 6, 3);
    const std::string bad = testing_support::fileWith(root / "bad.jpg", {1, 2, 3, 4});
    OPTION_BACKIMAGE = BITMAP24_CREATE(32, 16);
    OPTION_FRONTIMAGE = BITMAP24_CREATE(32, 16);
    OPTION_LOADIMAGE = BITMAP24_CREATE(5, 5);
    const CBitmap* front = OPTION_FRONTIMAGE.get();
    const CBitmap* loadImage = OPTION_LOADIMAGE.get();

    // The own bar without picked images keeps the images it had.
    ROptionValues v = OPTIONFORM_FILL();
    v.showProgress = PROGRESS_OWN;
    OPTIONFORM_APPLY(v);
    EXPECT_EQ(OPTION_FRONTIMAGE->width(), 32);

    v = OPTIONFORM_FILL();
    v.backImageFile = good;
    v.frontImageFile = bad;
    v.hasLoadImage = true;
    v.loadImageFile = bad;
    OPTIONFORM_APPLY(v);
    EXPECT_EQ(OPTION_BACKIMAGE->width(), 6);
    EXPECT_EQ(OPTION_FRONTIMAGE.get(), front);
    EXPECT_FALSE(OPTION_HASLOADIMAGE);
    EXPECT_EQ(OPTION_LOADIMAGE.get(), loadImage);

    v = OPTIONFORM_FILL();
    v.hasLoadImage = true;
    v.loadImageFile = good;
    OPTIONFORM_APPLY(v);
    EXPECT_TRUE(OPTION_HASLOADIMAGE);
    EXPECT_EQ(OPTION_LOADIMAGE->height(), 3);

    // Picked files that do not exist are forgotten at once.
    EXPECT_EQ(OPTIONFORM_PICKED(good), good);
    EXPECT_EQ(OPTIONFORM_PICKED(root / "none.png"), "");
}

TEST_F(OptionForm, AChosenIconBecomesTheGamesOnOkWhenItIsAPicture)
{
    const std::vector<std::uint8_t> builtIn = OPTION_ICON;
    ROptionValues v = OPTIONFORM_FILL();
    OPTIONFORM_APPLY(v);
    EXPECT_EQ(OPTION_ICON, builtIn);
    // A file that is no picture, or is not there, leaves the icon the game has.
    for (const std::string& file : {testing_support::fileWith(root / "text.ico", {'n', 'o', 'p', 'e'}), root / "none.png"}) {
        SCOPED_TRACE(file);
        v.iconFile = file;
        OPTIONFORM_APPLY(v);
        EXPECT_EQ(OPTION_ICON, builtIn);
    }
    const std::string picture = jpeg("icon.jpg", 4, 4);
    v.iconFile = picture;
    OPTIONFORM_APPLY(v);
    EXPECT_EQ(testing_support::readFileText(picture), std::string(OPTION_ICON.begin(), OPTION_ICON.end()));
}

TEST_F(OptionForm, IncludeAddKeepsOnlyANamedOrLoadedFile)
{
    DATAFILE_CHANGED = false;
    EXPECT_EQ(OPTIONFORM_INCLUDEADD([](std::int32_t) {}), -1);
    EXPECT_EQ(DATAFILE_NUMBER(), 0);
    EXPECT_FALSE(DATAFILE_CHANGED);

    EXPECT_EQ(OPTIONFORM_INCLUDEADD([](std::int32_t at) { DATAFILE_DATA(at)->S_SIZE = 10; }), 0);
    EXPECT_EQ(DATAFILE_NAME(0), "no_name");
    EXPECT_EQ(OPTIONFORM_INCLUDEADD([](std::int32_t at) { DATAFILE_DATA(at)->S_FILENAME = "a.txt"; }), 1);
    EXPECT_EQ(DATAFILE_NAME(1), "a.txt");
    EXPECT_TRUE(DATAFILE_CHANGED);

    OPTIONFORM_INCLUDECHANGE(1, [](std::int32_t at) { DATAFILE_DATA(at)->S_FILENAME.clear(); });
    EXPECT_EQ(DATAFILE_NAME(1), "no_name");
    int calls = 0;
    OPTIONFORM_INCLUDECHANGE(5, [&](std::int32_t) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(OptionForm, LastChangedShowsLocalTime)
{
    testing_support::CScopedEnv zone{"TZ", "UTC"};
    tzset();
    EXPECT_EQ(OPTION_LASTCHANGEDTEXT(25569.5), "1970-01-01 12:00:00");
    EXPECT_EQ(OPTION_LASTCHANGEDTEXT(45000.25), "2023-03-15 06:00:00");
    EXPECT_EQ(OPTION_LASTCHANGEDTEXT(1e300), "");
    {
        testing_support::CScopedEnv east{"TZ", "UTC-02"};
        tzset();
        EXPECT_EQ(OPTION_LASTCHANGEDTEXT(25569.5), "1970-01-01 14:00:00");
    }
    tzset();
}
