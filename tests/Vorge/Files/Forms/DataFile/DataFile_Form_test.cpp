// DataFile_Form_test.cpp: the included file's properties rules: loading a source, storing
// its bytes, Cancel restoring everything, and the messages.
#include "Forms/DataFile/DataFile_Form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/ScratchFolder.h"
#include "support/ScriptedDialogs.h"

using namespace vorge;

namespace {

// Writes small source files into a scratch folder, points a CDataFile at them and drives it
// through a CDataFileEdit. The edit works on the caller's file directly, so the tests read the
// results from the CDataFile itself. Messages go to the scripted boxes, where their exact text is
// checked.
class DataFileForm : public testing::Test {
protected:
    std::string fileOf(const std::string& name, const std::string& bytes)
    {
        const std::string path = root / name;
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the path is handed out. Binary mode keeps the sizes equal to the string lengths.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    testing_support::CScratchFolder root;
    testing_support::CScopedDialogs boxes;
};

}  // namespace

TEST_F(DataFileForm, CancelRestoresNameSourceSizeAndData)
{
    CDataFile file;
    ASSERT_TRUE(file.CHANGEFILE(fileOf("old.txt", "old bytes"), true));
    file.S_FILENAME = "old.txt";
    // The edit comes after the starting values are set, because CANCEL goes back to what the file
    // held at this point.
    CDataFileEdit edit(file);
    ASSERT_TRUE(edit.LOAD(fileOf("new.dat", "new")));
    EXPECT_EQ(file.S_FILENAME, "new.dat");
    EXPECT_EQ(file.S_SIZE, 3);
    // Set on the file behind the edit's back: CANCEL has to restore this field too, not just what
    // LOAD replaced.
    file.S_EXPORTACTION = 3;
    edit.CANCEL();
    EXPECT_EQ(file.S_FILENAME, "old.txt");
    EXPECT_EQ(file.S_ORIGNAME, root / "old.txt");
    EXPECT_EQ(file.S_SIZE, 9);
    EXPECT_EQ(file.S_DATA.size(), 9u);
    EXPECT_EQ(file.S_EXPORTACTION, DATAFILE_EXPORT_GAME);
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(DataFileForm, AMissingFileIsReported)
{
    CDataFile file;
    file.S_FILENAME = "kept";
    CDataFileEdit edit(file);
    const std::string missing = root / "missing.txt";
    EXPECT_FALSE(edit.LOAD(missing));
    EXPECT_EQ(file.S_FILENAME, "kept");
    EXPECT_EQ(boxes->messageTexts(), std::vector<std::string>{"File " + missing + " does not exist."});
}

TEST_F(DataFileForm, StoringReadsTheBytesAndAGoneSourceKeepsTheSetting)
{
    CDataFile file;
    const std::string source = fileOf("a.bin", std::string(1000, 'x'));
    // With false the source is noted but its bytes stay out of S_DATA until SETSTORE(true) reads
    // them.
    ASSERT_TRUE(file.CHANGEFILE(source, false));
    CDataFileEdit edit(file);
    EXPECT_TRUE(edit.SETSTORE(true));
    EXPECT_TRUE(file.S_STORE);
    EXPECT_EQ(file.S_DATA.size(), 1000u);
    EXPECT_TRUE(edit.SETSTORE(false));
    EXPECT_EQ(file.S_DATA.size(), 0u);
    std::filesystem::remove(source);
    EXPECT_FALSE(edit.SETSTORE(true));
    EXPECT_FALSE(file.S_STORE);
    EXPECT_EQ(boxes->messageTexts(),
              std::vector<std::string>{"Cannot change setting because original file could not be found."});
    // The size is kept apart from the data: it still says 1000 with S_DATA empty and the source
    // deleted.
    EXPECT_EQ(DATAFILE_SIZETEXT(file), "Size: 1000");
    EXPECT_EQ(DATAFILE_SOURCETEXT(file), "Original File: " + source);
}
