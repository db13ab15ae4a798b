// Option_Main_test.cpp: the game settings: defaults, records of every version, merging,
// the old list of included files, damaged records, and the game's block as the runner
// reads it.
#include "Option/Option_Main.h"

#include <gtest/gtest.h>

#include <random>

#include "DataFile/DataFile_Main.h"
#include "support/EditorImages.h"
#include "support/ImageRecords.h"
#include "support/RunnerReadback.h"

using namespace vorge;
using testing_support::integersOf;

namespace {

// Settings and included files live in globals, and loading an old settings record also writes into
// the included-file list. Both are therefore reset before and after a test; otherwise constants or
// files left by one test would change the counts seen by the next.
class Options : public testing::Test {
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
};

// Holds the parts of a record that tests vary. The defaults describe a plain record, so a test
// names just the member it needs, as in {.progress = 3}.
struct ROld {
    std::int32_t screenValue = 3;  // colour depth, resolution and frequency as stored
    // Only the value 2 makes recordOf write two bitmaps after it. With any other number the next
    // field follows at once.
    std::int32_t progress = 1;
    std::int32_t versionNumber = 123;
    std::vector<std::string> constants = {};  // name, value, ...
    std::vector<std::string> oldFiles = {};
    // Decides where the old files are exported: 1 loads as DATAFILE_EXPORT_TEMP and 0 as
    // DATAFILE_EXPORT_GAME.
    std::int32_t oldKind = 1;
};

// A project record of version V written by the field rules of that version, every
// Boolean true and every integer setting 7 unless ROld says otherwise.
common::CStream recordOf(std::int32_t v, const ROld& o = {})
{
    common::CStream s;
    const auto b = [&] { s.WRITEBOOLEAN(true); };
    const auto i = [&](std::int32_t x) { s.WRITEINTEGER(x); };
    i(v);
    b();
    if (v >= 600) b();
    // The comma operator runs its operands from left to right, so the fields are written in the
    // order they appear here. That order is the file format; swapping two calls shifts whatever
    // the loader reads next.
    b(), b(), i(7);
    if (v >= 540) b(), b(), i(7);
    else i(9), b();
    b();
    if (v < 540) b();
    // Colour depth, resolution and frequency share one value. Records before 540 carry them too,
    // so the loader has to read past them even though the settings stay at 0.
    i(o.screenValue), i(o.screenValue), i(o.screenValue);
    if (v < 540) b(), b();
    b();
    if (v >= 542) b();
    b(), b(), b(), b();
    // False differs from the default of this setting, so a test can tell a value read from the
    // record (701 and later) from one left at its default.
    if (v >= 701) s.WRITEBOOLEAN(false);
    if (v >= 620) b();
    if (v >= 520) i(2);
    if (v < 540) b(), b();
    b();
    i(o.progress);
    if (o.progress == 2) {
        const TBitmap24 image = BITMAP24_CREATECOLOR(4, 2, 0x102030);
        BITMAP24_SAVETOSTREAM(image.get(), s);
        BITMAP24_SAVETOSTREAM(image.get(), s);
    }
    s.WRITEBOOLEAN(false);
    if (v >= 510) b(), i(128), b();
    common::CStream icon(std::vector<std::uint8_t>{1, 2, 3});
    s.WRITESTREAM(icon);
    b(), b(), b(), b();
    s.WRITESTRING("me");
    // The version is an integer before 700 and text from then on. The loader turns the old number
    // into text, so 123 becomes "123".
    if (v < 700) i(o.versionNumber);
    else s.WRITESTRING("2.0");
    s.WRITEREAL(45000.5);
    s.WRITESTRING("info");
    if (v >= 530) {
        // The count is in pairs while the vector holds single strings: eight strings give a count
        // of 4. An odd number of strings would leave one that the count does not cover.
        i(static_cast<std::int32_t>(o.constants.size() / 2));
        for (const std::string& text : o.constants) s.WRITESTRING(text);
    }
    // Four integers and four strings of two characters take 16 + 24 bytes.
    // DamagedCountsAndRecordsFail finds the constant count by counting back over exactly these
    // bytes, so a change of a text's length here must be carried over there.
    if (v >= 702) {
        i(2), i(3), i(4), i(5);
        for (const char* text : {"co", "pr", "cr", "de"}) s.WRITESTRING(text);
    }
    // Only versions 541 to 619 hold this list. It ends with the export kind, the overwrite flag
    // (true) and the remove-at-end flag (false), which differ so that a mix-up of the two shows.
    if (v >= 541 && v < 620) {
        i(static_cast<std::int32_t>(o.oldFiles.size()));
        for (const std::string& name : o.oldFiles) s.WRITESTRING(name);
        i(o.oldKind);
        s.WRITEBOOLEAN(true);
        s.WRITEBOOLEAN(false);
    }
    // Writing leaves the position at the end; without the rewind a load would find nothing to
    // read.
    s.setPosition(0);
    return s;
}

}  // namespace

TEST_F(Options, TheDefaultsGameBlockIsWhatTheRunnerReads)
{
    common::CStream game;
    ASSERT_TRUE(OPTION_SAVE(game, true));
    const std::vector<std::int32_t> ints = integersOf(game);
    // Version 702 comes first, then 22 settings, then the flag for the progress bar. The runner
    // returns the 22 settings in its fields and the flag on its own, which is why the comparison
    // below drops the first and last entry.
    const std::vector<std::int32_t> head = {702, 0, 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                            1,   1, 1, 1, 1, 1,  0, 0, 1};
    EXPECT_EQ(std::vector<std::int32_t>(ints.begin(), ints.begin() + 24), head);
    testing_support::RRunnerOptions read;
    ASSERT_TRUE(testing_support::readRunnerOptions(game.bytes(), read));
    EXPECT_EQ(read.fields, std::vector<std::int32_t>(head.begin() + 1, head.end() - 1));
    EXPECT_TRUE(read.showProgress);
    EXPECT_TRUE(read.hasBack && read.hasFront && read.hasLoad);
    EXPECT_EQ(read.after, (std::vector<std::int32_t>{0, 255, 1, 1, 0, 0, 0}));
    EXPECT_EQ(OPTION_DEFAULTLOADIMAGE()->width(), 332);
    EXPECT_EQ(OPTION_DEFAULTBACKIMAGE()->height(), 16);
    // The assertion comes first because the next line takes iterators four bytes in. Those bytes
    // open an icon file: a reserved 0 and the type 1, two bytes each with the low byte first.
    ASSERT_GE(OPTION_SETTINGS.icon.size(), 6u);
    EXPECT_EQ(std::vector<std::uint8_t>(OPTION_SETTINGS.icon.begin(), OPTION_SETTINGS.icon.begin() + 4),
              (std::vector<std::uint8_t>{0, 0, 1, 0}));
}

TEST_F(Options, TheProgressBarInTheGameBlock)
{
    struct Case { std::int32_t progress; bool shown, images; };
    // The case with 2 assigns no images of its own, yet the game block must still give the runner
    // a back image. With 0 the flag is off and no back image is there, while the loading image
    // remains.
    for (const Case c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, true}}) {
        SCOPED_TRACE(c.progress);
        OPTION_SETTINGS.showProgress = c.progress;
        OPTION_SETTINGS.constants = {{"a", "1"}};
        common::CStream game;
        OPTION_SAVE(game, true);
        testing_support::RRunnerOptions read;
        ASSERT_TRUE(testing_support::readRunnerOptions(game.bytes(), read));
        EXPECT_EQ(read.showProgress, c.shown);
        EXPECT_EQ(read.hasBack, c.images);
        EXPECT_TRUE(read.hasLoad);
        EXPECT_EQ(read.constants, (std::vector<std::string>{"a", "1"}));
    }
}

TEST_F(Options, ProjectRecordsRoundTrip)
{
    OPTION_SETTINGS.showProgress = 2;
    OPTION_SETTINGS.backImage = BITMAP24_CREATECOLOR(5, 3, 0x0000FF);
    OPTION_SETTINGS.hasLoadImage = true;
    OPTION_SETTINGS.loadImage = BITMAP24_CREATECOLOR(7, 2, 0x00FF00);
    OPTION_SETTINGS.screenshotKey = false;
    OPTION_SETTINGS.versionCopyright = "(c)";
    OPTION_SETTINGS.author = "someone";
    common::CStream s;
    OPTION_SAVE(s, false);
    s.setPosition(0);
    // Resetting between saving and loading means the values checked below can only have come from
    // the stream. The front image was never set and has to come back as null.
    OPTION_INIT();
    ASSERT_TRUE(OPTION_LOAD(s));
    EXPECT_EQ(s.remaining(), 0);
    EXPECT_EQ(OPTION_SETTINGS.showProgress, 2);
    ASSERT_NE(OPTION_SETTINGS.backImage, nullptr);
    EXPECT_EQ(OPTION_SETTINGS.backImage->width(), 5);
    EXPECT_EQ(OPTION_SETTINGS.frontImage, nullptr);
    ASSERT_NE(OPTION_SETTINGS.loadImage, nullptr);
    EXPECT_FALSE(OPTION_SETTINGS.screenshotKey);
    EXPECT_EQ(OPTION_SETTINGS.versionCopyright, "(c)");
    EXPECT_EQ(OPTION_SETTINGS.author, "someone");
    EXPECT_FALSE(OPTION_CHANGED);
}

TEST_F(Options, OlderRecordsFollowTheirVersionRules)
{
    // The versions stand on both sides of the format changes, such as 539/540, 541/542, 619/620
    // and 700/701/702. An empty remainder shows that the loader took exactly the fields of that
    // version; one Boolean too many or too few would leave four bytes over or run short.
    for (const std::int32_t v : {500, 510, 520, 530, 539, 540, 541, 542, 600, 619, 620, 650, 700, 701, 702}) {
        SCOPED_TRACE(v);
        common::CStream s = recordOf(v);
        ASSERT_TRUE(OPTION_LOAD(s));
        EXPECT_EQ(s.remaining(), 0);
        // Before 540 the screen settings start unchanged and the window colour is not read.
        EXPECT_EQ(OPTION_SETTINGS.colorDepth, v < 540 ? 0 : 3);
        EXPECT_EQ(OPTION_SETTINGS.frequency, v < 540 ? 0 : 3);
        EXPECT_EQ(OPTION_SETTINGS.windowColor, v < 540 ? 0 : 7);
        EXPECT_EQ(OPTION_SETTINGS.interpolate, v >= 600);
        EXPECT_EQ(OPTION_SETTINGS.sync, v >= 542);
        // Before 701 the record has no such field and the default true stays; from 701 on the
        // false written by recordOf arrives. The checks around it work the same way, with 0, 255
        // or 1 as defaults.
        EXPECT_EQ(OPTION_SETTINGS.screenshotKey, v < 701);
        EXPECT_EQ(OPTION_SETTINGS.priority, v >= 520 ? 2 : 0);
        EXPECT_EQ(OPTION_SETTINGS.loadAlpha, v >= 510 ? 128 : 255);
        EXPECT_EQ(OPTION_SETTINGS.version, v < 700 ? "123" : "2.0");
        EXPECT_EQ(OPTION_SETTINGS.versionMajor, v >= 702 ? 2 : 1);
        EXPECT_EQ(OPTION_SETTINGS.icon, (std::vector<std::uint8_t>{1, 2, 3}));
        EXPECT_EQ(OPTION_SETTINGS.lastChanged, 45000.5);
    }
    for (const std::int32_t v : {499, 703, 0}) {
        common::CStream s = recordOf(702);
        // Overwrites just the leading version of a good 702 record, so the refusal can rest on
        // nothing else. A scale of -1 is the default, which shows that a refused record leaves the
        // settings reset.
        s.WRITEINTEGER(v);
        s.setPosition(0);
        EXPECT_FALSE(OPTION_LOAD(s));
        EXPECT_EQ(OPTION_SETTINGS.scale, -1);
    }
}

TEST_F(Options, AProgressValueOutsideItsRangeReadsAsTheDefaultBar)
{
    for (const std::int32_t progress : {-1, 3, 1000}) {
        SCOPED_TRACE(progress);
        // These values make recordOf write no bitmaps, so the loader must not expect any. It
        // replaces the value by 1, and the game block then carries the default back and front
        // images.
        common::CStream s = recordOf(702, {.progress = progress});
        ASSERT_TRUE(OPTION_LOAD(s));
        EXPECT_EQ(OPTION_SETTINGS.showProgress, 1);
        common::CStream game;
        OPTION_SAVE(game, true);
        testing_support::RRunnerOptions read;
        ASSERT_TRUE(testing_support::readRunnerOptions(game.bytes(), read));
        EXPECT_TRUE(read.hasBack && read.hasFront);
    }
}

TEST_F(Options, MergingAddsOnlyNewConstants)
{
    OPTION_SETTINGS.constants = {{"B", "b"}, {"D", "d"}};
    OPTION_SETTINGS.scale = 50;
    // Of the four entries, A and C are appended behind the existing ones, B keeps its old value
    // "b", and the one with value "3" is dropped. Other settings, such as the scale of 50, are
    // untouched by a merge.
    common::CStream s = recordOf(702, {.constants = {"A", "1", "B", "2", "", "3", "C", "4"}});
    ASSERT_TRUE(OPTION_MERGE(s));
    EXPECT_EQ(OPTION_SETTINGS.constants,
              (std::vector<std::pair<std::string, std::string>>{{"B", "b"}, {"D", "d"}, {"A", "1"}, {"C", "4"}}));
    EXPECT_EQ(OPTION_SETTINGS.scale, 50);
    // Merging refuses version 599, although loading accepts records as old as 500.
    common::CStream old = recordOf(599);
    EXPECT_FALSE(OPTION_MERGE(old));
}

TEST_F(Options, TheOldListOfIncludedFilesBecomesIncludedFiles)
{
    // This file must vanish: loading replaces the list, so two files remain instead of three. The
    // stored path is cut to "a.txt", and the file need not exist on disk.
    DATAFILE_ADD();
    common::CStream s = recordOf(600, {.oldFiles = {"/no/such/dir/a.txt", "b.dat"}, .oldKind = 1});
    ASSERT_TRUE(OPTION_LOAD(s));
    ASSERT_EQ(DATAFILE_NUMBER(), 2);
    EXPECT_EQ(DATAFILE_NAME(0), "a.txt");
    EXPECT_EQ(DATAFILE_DATA(0)->S_EXPORTACTION, DATAFILE_EXPORT_TEMP);
    EXPECT_TRUE(DATAFILE_DATA(1)->S_OVERWRITE);
    EXPECT_FALSE(DATAFILE_DATA(1)->S_REMOVEEND);
    // Merging appends instead, so "c" becomes index 2. The 620 record loaded afterwards has no
    // such list and leaves the three files alone.
    common::CStream merged = recordOf(619, {.oldFiles = {"c"}, .oldKind = 0});
    ASSERT_TRUE(OPTION_MERGE(merged));
    ASSERT_EQ(DATAFILE_NUMBER(), 3);
    EXPECT_EQ(DATAFILE_DATA(2)->S_EXPORTACTION, DATAFILE_EXPORT_GAME);
    common::CStream newer = recordOf(620);
    ASSERT_TRUE(OPTION_LOAD(newer));
    EXPECT_EQ(DATAFILE_NUMBER(), 3);
}

TEST_F(Options, DamagedCountsAndRecordsFail)
{
    struct Case { const char* what; std::int32_t v; ROld old; std::int32_t patch; };
    // The lists are empty so that the count to be damaged lies at a fixed distance from the end of
    // the record.
    const Case cases[] = {
        {"a negative constant count", 702, {.constants = {}}, -1},
        {"a constant count past the bytes", 702, {.constants = {}}, 10000000},
        {"a negative old file count", 600, {.oldFiles = {}}, -1},
        {"an old file count past the bytes", 600, {.oldFiles = {}}, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common::CStream s = recordOf(c.v, c.old);
        // Counted from the end, a 702 record has four integers (16 bytes), four strings of 4 + 2
        // bytes (24) and the count itself (4), so the count starts 44 bytes back. In a 600 record
        // it starts 16 back, before the kind and two Booleans.
        std::vector<std::uint8_t> bytes = s.bytes();
        // The count sits right before the version information or the old list's tail.
        const std::size_t at = c.v == 702 ? bytes.size() - 4 * 4 - 4 * 6 - 4 : bytes.size() - 4 - 4 - 4 - 4;
        // Writes the number low byte first, as the stream stores it. The cast to unsigned turns -1
        // into four bytes of 0xFF.
        for (int k = 0; k < 4; ++k) bytes[at + k] = std::uint8_t(std::uint32_t(c.patch) >> (8 * k));
        common::CStream damaged(bytes);
        EXPECT_FALSE(OPTION_LOAD(damaged));
        EXPECT_TRUE(OPTION_SETTINGS.constants.empty());
    }
    // The seed has images, a constant and an old file, so mutations can reach the parts of
    // variable length. The fixed random seed repeats the same 400 records on every run; those that
    // still load are not checked further.
    const std::vector<std::uint8_t> seed = recordOf(600, {.progress = 2, .constants = {"A", "1"}, .oldFiles = {"x"}}).bytes();
    std::mt19937 random(19);
    for (int round = 0; round < 400; ++round) {
        common::CStream in(testing_support::mutated(seed, random, round));
        // A record that fails leaves a new game's settings.
        if (!OPTION_LOAD(in)) {
            EXPECT_TRUE(OPTION_SETTINGS.constants.empty() && OPTION_SETTINGS.scale == -1);
        }
    }
}
