// The extension package record of game files: written and read back, its files' bytes
// in the scrambled data block, and damaged records refused.
#include "Extension/Extension_Record.h"

#include <gtest/gtest.h>

#include "support/RecordChecks.h"

using common::CStream;
using common::RExtensionFileRecord;
using common::RExtensionRecord;

namespace {

// Checks extension packages, whose files are described in the record while their bytes travel in
// one data block. Descriptions such as this one go through package(), which packs the bytes with
// extensionDataBlock; the tests unpack them with extensionFileBytes, which hands each file's index
// and bytes to a callback. The record can be read with the block in memory or with the block as a
// stream of its own.
RExtensionFileRecord library()
{
    RExtensionFileRecord file{.fileName = "maths.so", .kind = 1, .init = "maths_init", .final = ""};
    file.functions.push_back({.name = "add", .extName = "add_c", .kind = 12, .id = 7, .argCount = 2});
    file.functions.back().argTypes[0] = 1;
    // A negative argument count and an unset external name must survive the round trip as they
    // are.
    file.functions.push_back({.name = "many", .id = 1000000, .argCount = -1, .returnType = 1});
    file.constants.push_back({"PI2", "6.28"});
    file.constants.push_back({"", ""});
    return file;
}

RExtensionRecord package(std::vector<RExtensionFileRecord> files, std::vector<std::string> bytes)
{
    // Bytes belong to files by position, so a file of kind 3 needs an entry too, although its
    // bytes do not come back out.
    std::vector<std::unique_ptr<CStream>> blocks;
    for (const std::string& b : bytes) blocks.push_back(std::make_unique<CStream>(std::vector<std::uint8_t>(b.begin(), b.end())));
    RExtensionRecord r{.name = "Maths", .folder = "temp12", .files = std::move(files), .data = {}};
    // The block is built from r.files because the parameter has already been moved from.
    r.data = common::extensionDataBlock(r.files, 4321, blocks);
    return r;
}

}  // namespace

TEST(ExtensionRecord, RoundTrips)
{
    const struct {
        const char* name;
        RExtensionRecord record;
    } cases[] = {
        {"no files", package({}, {})},
        {"a library, scripts, actions and another file",
         package({library(), {.fileName = "s.gml", .kind = 2}, {.fileName = "a.lib", .kind = 3}, {.fileName = "o.txt", .kind = 4}},
                 {"ELF", "#define f", "", "other"})},
        {"empty names and no data block at all", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testing_support::readBack(c.record), c.record);
    }
}

TEST(ExtensionRecord, TheDataBlockGivesEachFilesBytesButTheActionLibraries)
{
    const RExtensionRecord r = package({library(), {.kind = 3}, {.kind = 4}}, {"library bytes", "unused", "other bytes"});
    // The file's text must not be readable in the block.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data.data()), r.data.size()).find("library"), std::string::npos);
    std::vector<std::pair<std::size_t, std::string>> got;
    CStream data(r.data);
    EXPECT_TRUE(common::extensionFileBytes(data, r.files, [&](std::size_t k, CStream& bytes) {
        got.emplace_back(k, std::string(bytes.chars()));
        return true;
    }));
    // The index is the place in the file list, so skipping the file of kind 3 gives 0 and then 2.
    EXPECT_EQ(got, (std::vector<std::pair<std::size_t, std::string>>{{0, "library bytes"}, {2, "other bytes"}}));
    CStream again(r.data);
    // A callback that returns false makes the whole call false but leaves the stream unfailed,
    // which tells a caller's refusal from damaged data.
    EXPECT_FALSE(common::extensionFileBytes(again, r.files, [](std::size_t, CStream&) { return false; }));
    EXPECT_FALSE(again.failed());
}

TEST(ExtensionRecord, TheDataBlockIsReadFromTheStreamItCameIn)
{
    const RExtensionRecord r = package({library()}, {"library bytes"});
    CStream in(testing_support::recordBytes(r));
    RExtensionRecord read;
    std::unique_ptr<CStream> data;
    ASSERT_TRUE(common::readGameRecord(in, read, data));
    // With a stream to receive the block, the record's own data stays empty.
    EXPECT_TRUE(read.data.empty());
    EXPECT_EQ(data->bytes(), r.data);
    // The block's compressed files draw on the budget of the stream it was read from.
    in.setInflateBudget(4);
    // Goes back to the start to read the same record again, now under a budget of 4 bytes, too few
    // for the 13 of "library bytes".
    in.setPosition(0);
    ASSERT_TRUE(common::readGameRecord(in, read, data));
    EXPECT_FALSE(common::extensionFileBytes(*data, read.files, [](std::size_t, CStream&) { return true; }));
    EXPECT_TRUE(data->failed());
}

TEST(ExtensionRecord, DamagedDataBlocksFailIt)
{
    RExtensionRecord cut = package({library()}, {"library bytes"});
    cut.data.resize(cut.data.size() - 3);
    RExtensionRecord empty = package({library()}, {"x"});
    // An empty block is fine for a package without files, but here a library's bytes are expected.
    empty.data.clear();
    for (const RExtensionRecord* r : {&cut, &empty}) {
        CStream data(r->data);
        EXPECT_FALSE(common::extensionFileBytes(data, r->files, [](std::size_t, CStream&) { return true; }));
        EXPECT_TRUE(data.failed());
    }
}

TEST(ExtensionRecord, DamagedRecordsAreRefused)
{
    const std::vector<std::uint8_t> bytes = testing_support::recordBytes(package({library()}, {"b"}));
    std::vector<std::uint8_t> otherVersion = bytes;
    otherVersion[0] = 0xBD;  // 701
    // The first function's version follows the package's and the file's headers.
    std::vector<std::uint8_t> otherFunction = bytes;
    // The terms 5, 6, 8, 10 and 0 are the lengths of "Maths", "temp12", "maths.so", "maths_init"
    // and the empty final; the fours are integers and string lengths. The sum is 69, so changing a
    // text in library() or package() means changing it here.
    const std::size_t functionAt = 4 + 4 + 5 + 4 + 6 + 4 + 4 + 4 + 8 + 4 + 4 + 10 + 4 + 0 + 4;
    otherFunction[functionAt] = 0xBD;
    std::vector<std::uint8_t> cut = bytes;
    // Byte 40 falls inside "maths.so", which takes bytes 35 to 42.
    cut.resize(40);
    testing_support::expectRefused<RExtensionRecord>({
        {"version", otherVersion, false},
        {"a function of another version", otherFunction, false},
        {"cut", cut, true},
    });
}

TEST(ExtensionRecord, FuzzedRecordsNeverCrash)
{
    testing_support::fuzzRecord<RExtensionRecord>(
        testing_support::recordBytes(package({library(), {.fileName = "o", .kind = 4}}, {"lib", "other"})), 31,
        [](const RExtensionRecord& read) {
            // Also unpacks the block of a damaged record. The result is ignored, since either
            // outcome is fine as long as nothing crashes.
            CStream data(read.data);
            common::extensionFileBytes(data, read.files, [](std::size_t, CStream&) { return true; });
        });
}
