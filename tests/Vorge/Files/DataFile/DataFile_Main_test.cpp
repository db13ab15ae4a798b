// DataFile_Main_test.cpp: included files: records of both flavours, the list, merging,
// the old section, and damaged records; the game section as the runner reads it.
#include "DataFile/DataFile_Main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "support/EditorImages.h"
#include "support/ImageRecords.h"
#include "support/RunnerReadback.h"
#include "support/ScratchFolder.h"

using namespace vorge;
using testing_support::integersOf;

namespace {

// The list of included files is global, so the fixture empties it around each test. Source files
// are written to a scratch folder, and the tests compare what the list writes with what the editor
// or the runner's reader gets back from it.
class DataFiles : public testing::Test {
protected:
    void SetUp() override { DATAFILE_INIT(); }
    void TearDown() override { DATAFILE_INIT(); }

    // The unnamed stream is closed at the end of its statement, so all the bytes are on disk
    // before the path is handed to CHANGEFILE.
    std::string fileOf(const std::string& name, std::size_t size)
    {
        const std::string path = folder / name;
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        return path;
    }

    testing_support::CScratchFolder folder;
};

// A failed save is recorded as a test failure but does not stop the caller, which then goes on
// with whatever bytes were written.
std::vector<std::uint8_t> sectionOf(bool forGame)
{
    common::CStream s;
    EXPECT_TRUE(DATAFILE_SAVE(s, forGame));
    return s.bytes();
}

}  // namespace

TEST_F(DataFiles, ANewFileAndItsProjectRecord)
{
    CDataFile file;
    common::CStream s;
    file.SAVETOSTREAM(s, false);
    // Writing leaves the position at the end, so the stream is rewound before its fields are read
    // in the order they were saved.
    s.setPosition(0);
    EXPECT_EQ(s.READINTEGER(), 620);
    EXPECT_EQ(s.READSTRING(), "");
    EXPECT_EQ(s.READSTRING(), "");
    for (const std::int32_t v : {0, 0, 0, 2}) EXPECT_EQ(s.READINTEGER(), v);
    EXPECT_EQ(s.READSTRING(), "");
    for (const std::int32_t v : {0, 1, 1}) EXPECT_EQ(s.READINTEGER(), v);
    // Nothing may follow the last field: an added one would show up here even if all the reads
    // above still matched.
    EXPECT_EQ(s.remaining(), 0);
    // 620 is 0x026C, and the low byte comes first.
    EXPECT_EQ(s.bytes()[0], 0x6C);
    EXPECT_EQ(s.bytes()[1], 0x02);
}

TEST_F(DataFiles, AFileNotStoredIsReadWhenTheGameIsBuilt)
{
    const std::string path = fileOf("level.dat", 1000);
    const std::int32_t i = DATAFILE_ADD();
    ASSERT_TRUE(DATAFILE_DATA(i)->CHANGEFILE(path, false));
    DATAFILE_DATA(i)->S_FILENAME = "level.dat";
    EXPECT_EQ(DATAFILE_DATA(i)->S_SIZE, 1000);

    // The project section is taken while the item is not stored. The game section then reads the
    // 1000 bytes from the source and marks its record as stored.
    const std::vector<std::uint8_t> project = sectionOf(false);
    std::vector<testing_support::RRunnerDataFile> read;
    ASSERT_TRUE(testing_support::readRunnerDataFiles(sectionOf(true), read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read[0].store);
    EXPECT_EQ(read[0].bytes, std::vector<std::uint8_t>(1000, 'x'));
    EXPECT_EQ(read[0].fileName, "level.dat");
    EXPECT_EQ(read[0].exportAction, 2);
    // The project holds no bytes: a record without a block reads back as not stored.
    common::CStream in(project);
    ASSERT_TRUE(DATAFILE_LOAD(in));
    EXPECT_EQ(in.remaining(), 0);
    EXPECT_FALSE(DATAFILE_DATA(0)->S_STORE);
    EXPECT_EQ(DATAFILE_DATA(0)->S_DATA.size(), 0);

    // A source that has gone gives an empty block and keeps its size.
    std::filesystem::remove(path);
    ASSERT_TRUE(testing_support::readRunnerDataFiles(sectionOf(true), read));
    EXPECT_TRUE(read[0].bytes.empty());
    EXPECT_EQ(read[0].size, 1000);
    // Asking to store a file that cannot be read fails and leaves the item not stored, although
    // true was passed.
    EXPECT_FALSE(DATAFILE_DATA(0)->CHANGEFILE(path, true));
    EXPECT_FALSE(DATAFILE_DATA(0)->S_STORE);
}

TEST_F(DataFiles, StoredBytesTravelInBothFlavoursAndCopies)
{
    const std::int32_t i = DATAFILE_ADD();
    ASSERT_TRUE(DATAFILE_DATA(i)->CHANGEFILE(fileOf("a.txt", 5), true));
    const std::int32_t copy = DATAFILE_DUPLICATE(i);
    EXPECT_EQ(DATAFILE_DATA(copy)->S_DATA.size(), 5);
    common::CStream in(sectionOf(false));
    // The section holds the original and its duplicate, and a merge appends, so two entries become
    // four and index 3 is the merged duplicate.
    ASSERT_TRUE(DATAFILE_MERGE(in));
    EXPECT_EQ(DATAFILE_NUMBER(), 4);
    EXPECT_EQ(DATAFILE_DATA(3)->S_DATA.bytes(), std::vector<std::uint8_t>(5, 'x'));
    ASSERT_TRUE(DATAFILE_DELETE(0));
    // After the first deletion the valid indices are 0 to 2, so 3 is refused and has only the
    // fixed text for a name.
    EXPECT_FALSE(DATAFILE_DELETE(3));
    EXPECT_EQ(DATAFILE_NAME(3), "<undefined>");
    EXPECT_EQ(DATAFILE_NUMBER(), 3);
}

TEST_F(DataFiles, DamagedSectionsFailAndMergesAddNothing)
{
    // One entry is there beforehand, so a merge that fails halfway and leaves something behind
    // would move the count away from 1.
    DATAFILE_ADD();
    const std::vector<std::uint8_t> good = sectionOf(false);
    struct Case { const char* what; std::vector<std::int32_t> ints; };
    // In the last row the eleven integers after the count follow the fresh record's fields, with a
    // zero for each empty string, so only the record's version is wrong.
    const Case cases[] = {
        {"section version", {619, 0}},
        {"negative count", {620, -1}},
        {"count past the bytes", {620, 1000000}},
        {"record version", {620, 1, 440, 0, 0, 0, 0, 0, 2, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common::CStream s;
        for (const std::int32_t v : c.ints) s.WRITEINTEGER(v);
        s.setPosition(0);
        EXPECT_FALSE(DATAFILE_MERGE(s));
        EXPECT_EQ(DATAFILE_NUMBER(), 1);
    }
    // The fixed seed gives the same sequence on every run, so a failing round can be repeated. The
    // load's result is ignored, since a changed section may still be readable.
    std::mt19937 random(13);
    for (int round = 0; round < 300; ++round) {
        common::CStream in(testing_support::mutated(good, random, round));
        DATAFILE_LOAD(in);
    }
}

TEST_F(DataFiles, TheOldSectionIsPassedOver)
{
    // Two slots follow the version: the first is a lone false, the second a true with its whole
    // record behind it. The 12345 after the section shows that the skip stops exactly at its end.
    common::CStream s;
    s.WRITEINTEGER(440);
    s.WRITEINTEGER(2);
    s.WRITEBOOLEAN(false);
    s.WRITEBOOLEAN(true);
    s.WRITESTRING("file0");
    s.WRITEINTEGER(440);
    s.WRITESTRING("a.txt");
    s.WRITEBOOLEAN(true);
    common::CStream bytes(std::vector<std::uint8_t>(50, 7));
    s.WRITESTREAMC(bytes);
    s.WRITEINTEGER(1);
    for (int k = 0; k < 3; ++k) s.WRITEBOOLEAN(true);
    s.WRITEINTEGER(12345);
    s.setPosition(0);
    ASSERT_TRUE(DATAFILE_SKIP(s));
    EXPECT_EQ(s.READINTEGER(), 12345);

    std::vector<std::uint8_t> damaged = s.bytes();
    // Twelve bytes are more than the four of the closing 12345, so the cut reaches into the
    // section itself.
    damaged.resize(damaged.size() - 12);
    common::CStream cut(damaged);
    EXPECT_FALSE(DATAFILE_SKIP(cut));
    common::CStream other;
    other.WRITEINTEGER(620);
    other.setPosition(0);
    EXPECT_FALSE(DATAFILE_SKIP(other));
}
