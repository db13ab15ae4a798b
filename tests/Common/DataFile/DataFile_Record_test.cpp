// The included file record of game files: written and read back, bytes only for a stored
// file that exists, and damaged records refused.
#include "DataFile/DataFile_Record.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Support/Support_File.h"
#include "support/RecordChecks.h"

using common::RDataFileRecord;

TEST(DataFileRecord, RoundTrips)
{
    const struct {
        const char* name;
        RDataFileRecord record;
    } cases[] = {
        {"a new file", {}},
        {"stored with its bytes",
         {.fileName = "level.txt",
          .origName = "/home/a/level.txt",
          .exists = true,
          .size = 4,
          .store = true,
          .data = {1, 2, 3, 4},
          .exportAction = common::DATAFILE_EXPORT_FOLDER,
          .exportDir = "data",
          .overwrite = true,
          .freeData = false,
          .removeEnd = false}},
        {"stored but empty", {.fileName = "e", .exists = true, .store = true}},
        {"not stored", {.fileName = "n", .exists = true, .size = 10}},
        {"stored but gone", {.fileName = "g", .store = true}},
        {"a large file", {.exists = true, .size = 1 << 20, .store = true, .data = std::vector<std::uint8_t>(1 << 20, 7)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testing_support::readBack(c.record), c.record);
    }
}

TEST(DataFileRecord, DamagedRecordsAreRefused)
{
    std::vector<std::uint8_t> otherVersion = testing_support::recordBytes(RDataFileRecord{});
    otherVersion[0] = 0xB8;  // 440, which only old projects hold
    otherVersion[1] = 0x01;
    std::vector<std::uint8_t> cut =
        testing_support::recordBytes(RDataFileRecord{.exists = true, .store = true, .data = {1, 2, 3}});
    cut.resize(cut.size() - 1);
    testing_support::expectRefused<RDataFileRecord>({
        {"version", otherVersion, false},
        {"cut", cut, true},
    });
    // The smallest record is what the list's count is checked against.
    EXPECT_EQ(testing_support::recordBytes(RDataFileRecord{}).size(),
              static_cast<std::size_t>(common::DATAFILE_RECORD_MINBYTES));
}

// Read into a file, the bytes go to a new file of the run's folder and not into memory; a
// damaged record leaves no file behind.
TEST(DataFileRecord, BytesReadIntoAFile)
{
    common::CTempFolderScope folder;
    const RDataFileRecord stored{.fileName = "f", .exists = true, .size = 3, .store = true, .data = {1, 2, 3}};
    const std::vector<std::uint8_t> bytes = testing_support::recordBytes(stored);
    common::CStream in(bytes);
    RDataFileRecord read;
    ASSERT_TRUE(common::readGameRecord(in, read, common::TDataFileBytes::TempFile));
    EXPECT_TRUE(read.data.empty());
    common::CStream held;
    ASSERT_TRUE(held.loadFromFile(read.heldFile));
    EXPECT_EQ(held.bytes(), stored.data);

    std::vector<std::uint8_t> cut = bytes;
    cut.resize(cut.size() - 1);
    common::CStream damaged(cut);
    RDataFileRecord refused;
    EXPECT_FALSE(common::readGameRecord(damaged, refused, common::TDataFileBytes::TempFile));
    EXPECT_TRUE(refused.heldFile.empty());
    const auto files = std::distance(std::filesystem::directory_iterator(common::FILE_TEMPDIR()),
                                     std::filesystem::directory_iterator());
    EXPECT_EQ(files, 1);
}

TEST(DataFileRecord, FuzzedRecordsNeverCrash)
{
    testing_support::fuzzRecord<RDataFileRecord>(
        testing_support::recordBytes(RDataFileRecord{.fileName = "f", .exists = true, .store = true, .data = {9, 8}}),
        29, [](const RDataFileRecord& read) {
            if (!(read.exists && read.store)) {
                EXPECT_TRUE(read.data.empty());
            }
        });
}
