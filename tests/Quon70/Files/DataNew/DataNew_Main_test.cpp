// Included files: reading the list, exporting at preparation and removing at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DataNew/DataNew_Main.h"
#include "GameWriter/GameWriter.h"
#include "Support/Support_File.h"
#include "support/FileText.h"

namespace {

namespace fs = std::filesystem;
using namespace quon;
using gamewriter::Bytes;
using gamewriter::RDataFile;

// Binary mode keeps the bytes as given on every platform, and the temporary stream closes at the
// end of the statement, so the file is complete before the caller goes on.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Builds the list in memory and hands it to DATAFILE_LOAD, so a test's records pass through the
// real reader; its result comes back for the test to assert.
bool loadList(const std::vector<RDataFile>& files)
{
    std::vector<Bytes> records;
    for (const RDataFile& f : files) records.push_back(gamewriter::DataFileRecord(f));
    common::CStream s(gamewriter::CountedList(620, records));
    return DATAFILE_LOAD(s);
}

// Gives each test a work folder inside the temporary folder and makes it the current one, so
// exports to the working folder can be told from those to the temporary folder, one level up.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldDir = fs::current_path();
        work = fs::path(common::FILE_TEMPDIR()) / "work";
        fs::create_directories(work);
        fs::current_path(work);
    }
    void TearDown() override
    {
        // Leaves the work folder while it still exists: temp is a member, so its scope ends only
        // after TearDown.
        fs::current_path(oldDir);
        DATAFILE_INIT();
    }
    common::CTempFolderScope temp;
    fs::path oldDir, work;
};

TEST_F(DataFileTest, ReadsRecordsAndFindsTheLowerIndex)
{
    RDataFile a{.fileName = "a.txt", .origName = "/src/a.txt", .size = 3, .data = {'a', 'b', 'c'}, .exportAction = 1};
    // Has the same name as the first record, so the search has two matches and must give index 0.
    RDataFile b{.fileName = "a.txt", .exists = false, .exportAction = 0};
    ASSERT_TRUE(loadList({a, b}));
    EXPECT_EQ(DATAFILE_NUMBER(), 2);
    EXPECT_EQ(DATAFILE_FIND("a.txt"), 0);
    EXPECT_EQ(DATAFILE_FIND("A.txt"), -1);
    // With two records the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(DATAFILE_DATA(2), nullptr);
    EXPECT_EQ(DATAFILE_DATA(-1), nullptr);
    CDataFile* f = DATAFILE_DATA(0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->S_ORIGNAME, "/src/a.txt");
    EXPECT_EQ(f->S_SIZE, 3);
    // The bytes wait in a file of the run's folder.
    EXPECT_EQ(fs::path(f->heldFile()).parent_path(), fs::path(common::FILE_TEMPDIR()));
    EXPECT_EQ(testing_support::readFileText(f->heldFile()), "abc");
    EXPECT_EQ(f->S_EXPORTACTION, EXP_TEMP);
    EXPECT_FALSE(DATAFILE_DATA(1)->S_EXISTS);
}

TEST_F(DataFileTest, RejectsOtherVersionsAndDamagedCounts)
{
    {
        common::CStream s(gamewriter::CountedList(621, {}));
        EXPECT_FALSE(DATAFILE_LOAD(s));
    }
    // Here the list's version is accepted and the record's own version, 600, is what gets refused.
    EXPECT_FALSE(loadList({RDataFile{.version = 600}}));
    // A count no bytes can back is a short read, not a huge list.
    common::CStream s;
    s.WRITEINTEGER(620);
    s.WRITEINTEGER(1000000);
    // Writing leaves the position at the end, so the reader needs it set back to the start.
    s.setPosition(0);
    EXPECT_FALSE(DATAFILE_LOAD(s));
    EXPECT_TRUE(s.failed());
}

TEST_F(DataFileTest, PreparesByExportAction)
{
    struct Case {
        const char* name;
        std::int32_t action;
        bool exists, store;
        bool result;
        // Empty when nothing is to be exported.
        std::string where;  // relative to the work folder, or "@" for the temporary folder
    };
    // An unknown action such as 7 exports nothing. A record without stored data still prepares
    // with success, but its file reads as empty although the case gives it an 'x'.
    const Case cases[] = {
        {"nothing.txt", EXP_NOTHING, true, true, false, ""},
        {"temp.txt", EXP_TEMP, true, true, true, "@"},
        {"work.txt", EXP_WORKING, true, true, true, "."},
        {"dir.txt", EXP_DIR, true, true, true, "out/deep"},
        {"absent.txt", EXP_WORKING, false, true, false, ""},
        {"unstored.txt", EXP_WORKING, true, false, true, "."},
        {"odd.txt", 7, true, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case carries the export folder, but only dir.txt may use it. Nothing here creates
        // out/deep, so preparing has to.
        ASSERT_TRUE(loadList({RDataFile{.fileName = c.name, .exists = c.exists, .store = c.store, .data = {'x'},
                                        .exportAction = c.action, .exportDir = (work / "out/deep").string()}}));
        EXPECT_EQ(DATAFILE_DATA(0)->PREPARE(), c.result);
        if (c.where.empty()) {
            EXPECT_FALSE(fs::exists(work / c.name));
            continue;
        }
        const fs::path target = (c.where == "@" ? fs::path(common::FILE_TEMPDIR()) : work / c.where) / c.name;
        EXPECT_EQ(testing_support::readFileText(target), c.store ? "x" : "");
        // Freed after preparation: a later export has nothing to write.
        EXPECT_FALSE(DATAFILE_DATA(0)->S_EXISTS);
        EXPECT_FALSE(DATAFILE_DATA(0)->EXPORTIT((work / "again.txt").string()));
        EXPECT_TRUE(DATAFILE_REMOVE());
        EXPECT_FALSE(fs::exists(target));
    }
}

// A file exported to the temporary folder stays in it, whatever name the game gives.
TEST_F(DataFileTest, TempExportsKeepToTheTempFolder)
{
    const fs::path temp = common::FILE_TEMPDIR();
    // Any path part is refused, even where the result would stay inside: "work/inner.txt" names a
    // folder that exists, and "a/../b.txt" comes down to b.txt.
    for (const char* name : {"../vl_escaped_export.txt", "work/inner.txt", "..", "", "a/../b.txt", "\\x.txt"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(loadList({RDataFile{.fileName = name, .data = {'x'}, .exportAction = EXP_TEMP}}));
        EXPECT_FALSE(DATAFILE_DATA(0)->PREPARE());
        EXPECT_FALSE(DATAFILE_DATA(0)->REMOVE());
    }
    EXPECT_FALSE(fs::exists(temp.parent_path() / "vl_escaped_export.txt"));
    EXPECT_FALSE(fs::exists(work / "inner.txt"));
    EXPECT_FALSE(fs::exists(temp / "b.txt"));
}

TEST_F(DataFileTest, RemovesOnlyWhatThisRunExported)
{
    writeFile(work / "keep.txt", "mine");
    writeFile(work / "over.txt", "old");
    ASSERT_TRUE(loadList({
        RDataFile{.fileName = "keep.txt", .data = {'n'}},
        RDataFile{.fileName = "over.txt", .data = {'n'}, .overwrite = true},
        RDataFile{.fileName = "stay.txt", .data = {'n'}, .removeEnd = false},
    }));
    // Preparing the list succeeds even though keep.txt, already there and without overwrite, is
    // left alone.
    ASSERT_TRUE(DATAFILE_PREPARE());
    EXPECT_EQ(testing_support::readFileText(work / "keep.txt"), "mine");
    EXPECT_EQ(testing_support::readFileText(work / "over.txt"), "n");
    EXPECT_EQ(testing_support::readFileText(work / "stay.txt"), "n");
    // The keep.txt on disk was not exported by this run, so its entry has nothing to remove.
    EXPECT_FALSE(DATAFILE_DATA(0)->REMOVE());
    ASSERT_TRUE(DATAFILE_REMOVE());
    EXPECT_EQ(testing_support::readFileText(work / "keep.txt"), "mine");
    EXPECT_FALSE(fs::exists(work / "over.txt"));
    EXPECT_TRUE(fs::exists(work / "stay.txt"));
}

TEST_F(DataFileTest, KeptDataExportsAgainAndIsRemovedOnce)
{
    // With freeData off, preparing leaves the data held even though the action exports nothing, so
    // the explicit export below still works.
    ASSERT_TRUE(loadList({RDataFile{.fileName = "k.txt", .data = {'k'}, .exportAction = EXP_NOTHING, .freeData = false}}));
    CDataFile* f = DATAFILE_DATA(0);
    EXPECT_FALSE(f->PREPARE());
    EXPECT_TRUE(f->S_EXISTS);
    EXPECT_TRUE(f->EXPORTIT((work / "x.bin").string()));
    EXPECT_FALSE(f->EXPORTIT((work / "x.bin").string()));  // exists, no overwrite
    f->DISCARD();
    EXPECT_FALSE(f->S_EXISTS);
    // y.bin is a new name, so this fails for want of data, not because a file is in the way.
    EXPECT_FALSE(f->EXPORTIT((work / "y.bin").string()));
}

}  // namespace
