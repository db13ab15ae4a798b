// Files, folders, programs, the settings store and settings files, called from script
// code, with and without secure mode.
#include "Function/Function_File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "../Code/Exec_TestTools.h"
#include "DataNew/DataNew_Main.h"
#include "GameWriter/GameWriter.h"
#include "Global/Run_Global.h"
#include "Support/Support_File.h"
#include "Support/Support_Settings.h"
#include "support/CommaLocale.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

namespace quon {
namespace {

namespace fs = std::filesystem;
using testing_support::readFileText;

// Whatever the file held is replaced, and the bytes go out untranslated, so \r\n and NUL in a
// test's text arrive as written. The stream is a temporary that closes at the end of the
// statement, so the file is complete when a script opens it next. A failed open goes unnoticed
// here.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Each test runs in a folder of its own with a settings store of its own; files and
// secure mode are set back afterwards.
class FileFunctions : public test::ExecTest {
protected:
    // The members below are built before SetUp runs, so VELMORA_CONFIG_DIR already points into the
    // scratch folder when INITFILEFUNCTIONS reads the preferences and sets SECURE_MODE from them.
    // With no preferences stored, a test starts outside secure mode.
    void SetUp() override
    {
        test::ExecTest::SetUp();
        INITFILEFUNCTIONS();
        // The registry functions without a key of their own keep their values under a key that
        // ends in this number, which is why the settings store test looks in
        // \Software\Velmora\123456.
        GAME_ID = 123456;
    }
    // The files are closed here, while the scratch folder still exists; it goes only when the
    // members are destroyed, after TearDown.
    void TearDown() override
    {
        FILE_FUNCTIONS_END();
        DATAFILE_INIT();
        GAME_ID = 0;
        test::ExecTest::TearDown();
    }
    // EXPRESSION must be a single expression, since only "return " is put before it; code with
    // several statements goes to run directly and brings its own return. Results come back as
    // "ok:" and the value, with strings in single quotes, and code that returns nothing gives
    // "ok:0".
    std::string value(const std::string& expression) { return run("return " + expression); }
    // Only the latest message is given, so a test that expects "" has to clear the log after an
    // earlier expected error.
    std::string reported() const { return log.lastReported(); }
    // TEXT with "{}" standing for the test's folder, as the errors name its files.
    std::string named(std::string text) const
    {
        // Only the first "{}" is replaced, so an expected message can name the folder once; a text
        // without it passes through unchanged.
        if (const std::size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, here.folder.path());
        return text;
    }
    std::string file(const std::string& name) const { return readFileText(here.folder / name); }

    // Scripts use relative names such as 'sub/d' and the tests look for the same names under
    // here.folder, so this folder has to be the current one for the whole test.
    testing_support::CInFolder here;
    // It must be declared after here, because members are initialized in the order of their
    // declaration and this one takes its path from here. Destruction runs the other way, so the
    // variable is set back before the folder goes.
    testing_support::CScopedEnv config{"VELMORA_CONFIG_DIR", here.folder.path() + "/config"};
    testing_support::LogCapture log;
};

// Secure mode needs Warning stored as a boolean true. VorgeRunning counts as true when it is
// absent, but a stored false or a value of the wrong kind turns secure mode off. So Warning true
// alone gives secure, while Warning true with the text "1" in VorgeRunning does not.
TEST_F(FileFunctions, SecureModeFromTheEditorsPreferences)
{
    // Text means that the name exists but holds the string "1" instead of a boolean; Absent writes
    // nothing under that name.
    enum class V { Absent, True, False, Text };
    struct Case {
        bool key;
        V warning, running;
        bool secure;
    };
    const Case cases[] = {
        {false, V::Absent, V::Absent, false}, {true, V::Absent, V::Absent, false},
        {true, V::True, V::Absent, true},     {true, V::True, V::True, true},
        {true, V::True, V::False, false},     {true, V::False, V::True, false},
        {true, V::Absent, V::True, false},    {true, V::Text, V::True, false},
        {true, V::True, V::Text, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        // The settings of the case before must go, or its values would stand in for the ones this
        // case leaves absent.
        fs::remove_all(here.folder / "config");
        // Without the key nothing is written at all, which tells a missing key from an empty one.
        // The store is a local of this block, so it is gone before INITFILEFUNCTIONS reads the
        // settings.
        if (c.key) {
            common::CSettingsStore store;
            ASSERT_TRUE(store.openKey("\\Software\\Velmora\\Version 7\\Preferences", true));
            const std::pair<const char*, V> values[] = {{"Warning", c.warning}, {"VorgeRunning", c.running}};
            for (const auto& [name, v] : values) {
                if (v == V::Text) store.writeString(name, "1");
                if (v == V::True || v == V::False) store.writeBoolean(name, v == V::True);
            }
        }
        // SetUp already ran this on an empty store; the mode is worked out in this call, so it has
        // to be repeated after the preferences change.
        INITFILEFUNCTIONS();
        EXPECT_EQ(SECURE_MODE, c.secure);
        EXPECT_EQ(value("secure_mode"), c.secure ? "ok:1" : "ok:0");
    }
}

// A name counts as a path when it has a slash or a backslash in it, and for a rename or copy one
// such name among the two is enough. Programs and the _ext registry writes are refused whatever
// their names. The same code then runs with secure mode off, which shows that the refusal comes
// from the mode and not from a broken call.
TEST_F(FileFunctions, SecureModeRefusesWritesByPathAndAllowsThemOutside)
{
    struct Case {
        const char* code;
        const char* message;
        const char* untouched;  // a file the refusal leaves as it was ("" for none)
    };
    const Case cases[] = {
        {"file_bin_open('sub/n', 1)", "In secure mode you cannot write file sub/n", "sub/n"},
        {"file_bin_open('sub/n', 2)", "In secure mode you cannot write file sub/n", "sub/n"},
        {"file_text_open_write('sub/d')", "In secure mode you cannot write file sub/d", "sub/d"},
        {"file_open_write('sub/d')", "In secure mode you cannot write file sub/d", "sub/d"},
        {"file_text_open_append('sub\\n')", "In secure mode you cannot append to file sub\\n", ""},
        {"file_open_append('sub/n')", "In secure mode you cannot append to file sub/n", "sub/n"},
        {"file_delete('sub/d')", "In Secure mode you cannot delete file sub/d", "sub/d"},
        {"file_rename('sub/d', 'e')", "In Secure mode you cannot rename file sub/d into e", "sub/d"},
        {"file_copy('a', 'sub/d')", "In Secure mode you cannot copy file a to sub/d", "sub/d"},
        {"directory_create('sub/n')", "In Secure mode you cannot create directory sub/n", "sub/n"},
        {"execute_program('true', '', 1)", "In Secure mode you cannot execute program true", ""},
        {"execute_shell('true', '')", "In Secure mode you cannot execute program true", ""},
        {"registry_write_string_ext('\\Software\\X', 'n', 's')",
         "In Secure mode you cannot write registry entries in \\Software\\X", ""},
        {"registry_write_real_ext('\\Software\\X', 'n', 1)",
         "In Secure mode you cannot write registry entries in \\Software\\X", ""},
    };
    for (const bool secure : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.code) + (secure ? " secure" : " open"));
            // The open pass really deletes, renames and overwrites, so the folder and both files
            // are made anew for each case.
            fs::remove_all(here.folder / "sub");
            fs::create_directory(here.folder / "sub");
            writeFile(here.folder / "sub/d", "old");
            writeFile(here.folder / "a", "new");
            SECURE_MODE = secure;
            log.clear();
            run(c.code);
            // Files that the case opened are closed before the next case rebuilds the folder under
            // them. The log is read only afterwards, so a message from the closing would be seen
            // too.
            FILE_FUNCTIONS_END();
            if (secure) {
                EXPECT_EQ(reported(), c.message);
                // sub/d was written with "old" and must still hold it. sub/n was never made, and
                // reading a missing file gives "" here.
                if (*c.untouched) { EXPECT_EQ(file(c.untouched), std::string(c.untouched) == "sub/d" ? "old" : ""); }
                // An empty file would read as "" as well, so the check above cannot tell whether
                // the refused call created sub/n; this one can.
                if (std::string(c.untouched) == "sub/n") { EXPECT_FALSE(fs::exists(here.folder / "sub/n")); }
            } else {
                EXPECT_EQ(reported(), "");
            }
        }
    }
    // The secure pass runs first, so the key found here was made by the open pass.
    common::CSettingsStore store;
    EXPECT_TRUE(store.keyExists("\\Software\\X"));
}

// Secure mode lets a script write a plain name in its own folder and read an existing file by
// path. It turns off one side effect of reading: a missing file is not created, so the open fails
// with the system's cause.
TEST_F(FileFunctions, SecureModeReadsByPathButNeverCreatesThere)
{
    SECURE_MODE = true;
    fs::create_directory(here.folder / "sub");
    writeFile(here.folder / "sub/r", "A");
    // This file stays open and holds slot 1, so sub/r gets slot 2 and its single byte 'A' reads as
    // 65.
    EXPECT_EQ(value("file_bin_open('plain', 1)"), "ok:1");
    EXPECT_EQ(value("file_bin_open('sub/r', 0)"), "ok:2");
    EXPECT_EQ(value("file_bin_read_byte(2)"), "ok:65");
    EXPECT_EQ(value("file_bin_open('sub/missing', 0)"), "ok:-1");
    EXPECT_EQ(reported(), named("Error opening binary file. {}/sub/missing: No such file or directory"));
    EXPECT_FALSE(fs::exists(here.folder / "sub/missing"));
    // Outside secure mode reading a missing file makes it empty.
    SECURE_MODE = false;
    // Slot 3 comes right after the two open files, so the failed open above used up no slot.
    EXPECT_EQ(value("file_bin_open('sub/missing', 0)"), "ok:3");
    EXPECT_TRUE(fs::exists(here.folder / "sub/missing"));
}

TEST_F(FileFunctions, ThirtyTwoSlotsEachKindAndTheLowestFreeAgain)
{
    // The slot numbers start at 1 and rise in order. The test stops at the first wrong one, since
    // the checks after the loop need all 32 slots taken.
    for (int i = 1; i <= 32; ++i) ASSERT_EQ(value("file_bin_open('b" + std::to_string(i) + "', 1)"), "ok:" + std::to_string(i));
    EXPECT_EQ(value("file_bin_open('more', 1)"), "ok:-1");
    EXPECT_EQ(reported(), "Cannot open another file (maximum exceeded).");
    // The limit is checked before the file is touched, so a refused open leaves no empty file
    // behind.
    EXPECT_FALSE(fs::exists(here.folder / "more"));
    // The text slots are their own.
    EXPECT_EQ(value("file_text_open_write('t')"), "ok:1");
    // A slot from the middle is freed, so the next open must search for the lowest free number and
    // give 5; going on from the last number would not find it.
    run("file_bin_close(5)");
    EXPECT_EQ(value("file_bin_open('again', 1)"), "ok:5");
    // 't' already holds text slot 1, so these 31 files fill slots 2 to 32 and the next open has to
    // fail.
    for (int i = 1; i < 32; ++i) run("file_text_open_write('t" + std::to_string(i) + "')");
    EXPECT_EQ(value("file_text_open_write('t99')"), "ok:-1");
    EXPECT_EQ(reported(), "Cannot open another file (maximum exceeded).");
}

// Mode 0 only reads, mode 1 only writes and mode 2 does both; none of them empties an existing
// file. A failed operation gives 0 or changes nothing, and leaves the script running.
TEST_F(FileFunctions, BinaryModesKeepContentsAndReportFailures)
{
    writeFile(here.folder / "f", "abc");
    struct Case {
        const char* code;
        const char* result;
        const char* message;
    };
    // The cases build on each other through the file and the script variable f. The first writes
    // 346, of which the low byte 90 ('Z') is kept, and -1 as 255, giving "Z\xff" and the old 'c'.
    // The third reads 'c' (99), writes 'B' at 3 and 'C' at 5, so size and position are both 6: 99
    // + 6000 + 600000 = 606099.
    const Case cases[] = {
        {"f = file_bin_open('f', 1); file_bin_write_byte(f, 256 + 90); file_bin_write_byte(f, -1); "
         "r = file_bin_read_byte(f); file_bin_close(f); return r", "ok:0", "Error reading byte. {}/f"},
        {"f = file_bin_open('f', 0); file_bin_write_byte(f, 1); r = file_bin_read_byte(f); file_bin_close(f); return r",
         "ok:90", "Error writing byte. {}/f: Bad file descriptor"},
        {"f = file_bin_open('f', 2); file_bin_seek(f, 2); r = file_bin_read_byte(f); file_bin_write_byte(f, 66); "
         "file_bin_seek(f, 5); file_bin_write_byte(f, 67); r += 1000 * file_bin_size(f) + 100000 * file_bin_position(f); "
         "file_bin_close(f); return r", "ok:606099", ""},
        {"f = file_bin_open('f', 2); file_bin_seek(f, 6); r = file_bin_read_byte(f); return r", "ok:0",
         "Error reading byte. {}/f"},
        {"f = file_bin_open('f', 2); file_bin_seek(f, -1); return file_bin_position(f)", "ok:0", "Error seeking. {}/f"},
        {"f = file_bin_open('f', 0); file_bin_rewrite(f); return file_bin_size(f)", "ok:6",
         "Error rewriting file. {}/f: Invalid argument"},
        {"file_bin_close(f); return file_bin_size(f)", "ok:0", "File is not opened."},
        {"return file_bin_read_byte(40)", "ok:0", "File is not opened."},
        {"file_bin_seek(0, 1)", "ok:0", "File is not opened."},
        {"file_bin_rewrite(3)", "ok:0", "Trying to rewrite unopened file."},
        {"file_bin_close(33)", "ok:0", "Trying to close unopened file."},
        {"f = file_bin_open('new', 0); return file_bin_size(f) + 10 * file_exists('new')", "ok:10", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        log.clear();
        EXPECT_EQ(run(c.code), c.result);
        EXPECT_EQ(reported(), named(c.message));
    }
    // The literal is split because \xff would otherwise take the following 'c' and 'B' as more hex
    // digits. The length is given because the gap left by seeking past the end is a NUL byte,
    // where a plain literal would end.
    EXPECT_EQ(file("f"), std::string("Z\xff" "cB\0C", 6));
    // Some cases leave their file open on purpose. After this the slots are free again, so the
    // next open gets 1.
    FILE_FUNCTIONS_END();
    EXPECT_EQ(value("file_bin_open('f', 2)"), "ok:1");
    run("file_bin_rewrite(1)");
    EXPECT_EQ(value("file_bin_size(1)"), "ok:0");
}

TEST_F(FileFunctions, TextFilesWriteRealsAndReadTheRestOfTheLine)
{
    // The same writing runs under both locales, and the file must use a decimal point each time.
    // The second round also shows that opening for writing starts from an empty file.
    testing_support::inBothLocales([&] {
        run("f = file_text_open_write('t'); file_text_write_real(f, 2.5); file_text_write_real(f, 10);"
            "file_text_write_real(f, -0.5); file_text_writeln(f); file_text_write_string(f, '12 abc');"
            "file_text_writeln(f); file_text_write_real(f, 1234567.891); file_text_close(f)");
        // Each real gets a leading space and four decimals, so 2.5 becomes " 2.5000" and
        // 1234567.891 becomes " 1234567.8910". Strings are written as they are.
        EXPECT_EQ(file("t"), " 2.5000 10.0000 -0.5000\n12 abc\n 1234567.8910");
    });
    // These bytes mix line ends: a lone \r ends a line, and \r\n counts as one end. So the lines
    // are "12 abc", an empty one, "x" and "  7e2 \t".
    writeFile(here.folder / "t", "12 abc\r\rx\r\n  7e2 \t");
    EXPECT_EQ(value("file_text_open_read('t')"), "ok:1");
    struct Step {
        const char* code;
        const char* result;
    };
    // The steps run in order on one open file. A string read stops before the line end and does
    // not pass it, so reading again gives '' until file_text_readln moves on. A real read skips
    // leading blanks. After 7e2 the blanks " \t" remain, so eof is still 0; the next real read
    // uses them up, fails with 0, and then eof is 1.
    const Step steps[] = {
        {"file_text_read_real(1)", "ok:12"},  {"file_text_read_string(1)", "ok:' abc'"},
        {"file_text_read_string(1)", "ok:''"}, {"file_text_readln(1)", "ok:0"},
        {"file_text_read_string(1)", "ok:''"}, {"file_text_readln(1)", "ok:0"},
        {"file_text_read_string(1)", "ok:'x'"}, {"file_text_eof(1)", "ok:0"},
        {"file_text_readln(1)", "ok:0"},       {"file_text_read_real(1)", "ok:700"},
        {"file_text_eof(1)", "ok:0"},          {"file_text_read_real(1)", "ok:0"},
        {"file_text_eof(1)", "ok:1"},
    };
    for (const Step& s : steps) EXPECT_EQ(value(s.code), s.result) << s.code;
    EXPECT_EQ(reported(), named("Error reading real. {}/t"));
}

// A file a script writes keeps its old bytes until the script closes it, then has all the
// new ones; reading it meanwhile shows what was written so far, and no temporary file stays.
TEST_F(FileFunctions, WrittenFilesAreReplacedAtTheirClose)
{
    struct Case {
        const char* what;
        const char* open;    // opens slot 1 and writes "new"
        const char* close;
        const char* before;  // the file as it was
        const char* after;
    };
    // Text opened for writing starts empty, while binary mode 1 writes over what is there: 110,
    // 101 and 119 are the bytes of "new", and the fourth byte of "old!" stays, giving "new!". The
    // last case has no file beforehand.
    const Case cases[] = {
        {"text", "file_text_open_write('w'); file_text_write_string(1, 'new')", "file_text_close(1)", "old!", "new"},
        {"appended text", "file_text_open_append('w'); file_text_write_string(1, 'new')", "file_text_close(1)", "old!",
         "old!new"},
        {"legacy text", "file_open_write('w'); file_write_string('new')", "file_close()", "old!", "new"},
        {"binary", "f = file_bin_open('w', 1); file_bin_write_byte(f, 110); file_bin_write_byte(f, 101); "
                   "file_bin_write_byte(f, 119)", "file_bin_close(1)", "old!", "new!"},
        {"new text", "file_text_open_write('w'); file_text_write_string(1, 'new')", "file_text_close(1)", nullptr, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // The error code form does not throw, so a failure to remove the old file does not end the
        // test with an exception.
        fs::remove(here.folder / "w", ec);
        if (c.before) writeFile(here.folder / "w", c.before);
        run(c.open);
        // The check is left out for the new file, which has no old bytes to keep and a null
        // pointer in before.
        if (c.before) {
            EXPECT_EQ(file("w"), c.before);
        }
        // To the script the file exists from the moment it is opened, even in the last case, where
        // nothing was there before.
        EXPECT_EQ(value("file_exists('w')"), "ok:1");
        // The second open goes through the binary slots, which are apart from the text and legacy
        // files; only in the binary case is slot 1 taken, hence the variable g. The size must
        // already be that of the finished file, such as 7 for "old!new", while the disk still
        // holds the old bytes.
        EXPECT_EQ(run("g = file_bin_open('w', 0); r = file_bin_size(g); file_bin_close(g); return r"),
                  "ok:" + std::to_string(std::string(c.after).size()));
        run(c.close);
        EXPECT_EQ(file("w"), c.after);
        EXPECT_EQ(reported(), "");
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(here.folder.path()))
            if (entry.path().filename().string().starts_with("w")) names.push_back(entry.path().filename());
        // The folder also holds other entries, so only names starting with "w" are gathered; a
        // second one would be a leftover beside the file.
        EXPECT_EQ(names, std::vector<std::string>{"w"});
    }
}

// A file that cannot be put in place stays as it was, and the close says why.
TEST_F(FileFunctions, AFailedCloseKeepsTheFileAndSaysWhy)
{
    fs::create_directory(here.folder / "gone");
    run("file_text_open_write('gone/w'); file_text_write_string(1, 'new')");
    // The folder goes while the file is still open, so the write before it succeeds and the
    // trouble shows only when the close tries to put the file in place.
    fs::remove_all(here.folder / "gone");
    run("file_text_close(1)");
    EXPECT_EQ(reported(), named("Error closing file. {}/gone/w: No such file or directory"));
    EXPECT_FALSE(fs::exists(here.folder / "gone"));
    // The failed close has given the slot up all the same: slot 1 now answers like one that was
    // never opened.
    EXPECT_EQ(value("file_text_write_string(1, 'x')"), "ok:0");
    EXPECT_EQ(reported(), "File not opened for writing.");
}

// A missing file opened for reading gives -1 without a message, while other failed opens name the
// cause. Closing an unused slot within range is silent, but a number out of range is reported.
// Reading a slot open for writing, or writing one open for reading, is refused.
TEST_F(FileFunctions, TextFileStatesAndTheirMessages)
{
    writeFile(here.folder / "r", "abc");
    struct Case {
        const char* code;
        const char* result;
        const char* message;
    };
    const Case cases[] = {
        {"file_text_open_read('missing')", "ok:-1", ""},
        {"file_text_open_read('.')", "ok:-1", "Error opening file for reading. {}/: Is a directory"},
        {"file_text_open_write('no/such/folder')", "ok:-1",
         "Error opening file for writing. {}/no/such/folder: No such file or directory"},
        {"file_text_open_append('no/such/folder')", "ok:-1",
         "Error opening file for appending. {}/no/such/folder: No such file or directory"},
        {"file_text_close(40)", "ok:0", "Trying to close unexisting text file."},
        {"file_text_close(4)", "ok:0", ""},
        {"file_text_write_string(file_text_open_read('r'), 'x')", "ok:0", "File not opened for writing."},
        {"file_text_read_string(file_text_open_write('w'))", "ok:''", "File is not opened for reading."},
        {"file_text_read_real(0)", "ok:0", "File is not opened for reading."},
        {"file_text_eof(33)", "ok:0", "File is not opened for reading."},
        {"f = file_text_open_read('r'); file_text_read_string(f); return file_text_read_real(f)", "ok:0",
         "Error reading real. {}/r"},
        {"f = file_text_open_read('r'); return file_text_read_real(f)", "ok:0", "Error reading real. {}/r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        log.clear();
        // Codes that start with "f " are whole statement lists with their own return; the others
        // are single expressions that need one put before them.
        EXPECT_EQ(c.code[0] == 'f' && c.code[1] == ' ' ? run(c.code) : value(c.code), c.result);
        EXPECT_EQ(reported(), named(c.message));
        // Closing the files after each case frees the slots, so later cases do not depend on what
        // earlier ones left open.
        FILE_FUNCTIONS_END();
    }
    // Appending keeps what was there.
    run("f = file_text_open_append('r'); file_text_write_string(f, 'd'); file_text_close(f)");
    EXPECT_EQ(file("r"), "abcd");
}

// The legacy functions take no slot number; they share one current file, and opening another
// closes it.
TEST_F(FileFunctions, TheLegacyFileHasItsOwnMessages)
{
    writeFile(here.folder / "r", "5 x\nline");
    struct Case {
        const char* code;
        const char* result;
        const char* message;
    };
    // The cases must stay in this order, since the open file and its position carry over. After 5
    // is read, " x" is no number and gives the error; file_readln then leads to "line", and
    // reading that reaches the end. The last case opens a missing file, which leaves none open, so
    // the read after it is refused.
    const Case cases[] = {
        {"file_read_string()", "ok:''", "File not opened for reading."},
        {"file_eof()", "ok:0", "File is not opened for reading."},
        {"file_open_read('r'); return file_read_real()", "ok:5", ""},
        {"return file_read_real()", "ok:0", "Error reading read. {}/r"},
        {"file_readln(); return file_read_string()", "ok:'line'", ""},
        {"return file_eof()", "ok:1", ""},
        {"file_write_string('x')", "ok:0", "File not opened for writing."},
        // Opening for writing closes the file that was open for reading.
        {"file_open_write('w'); return file_read_string()", "ok:''", "File not opened for reading."},
        {"file_write_real(3); file_writeln(); file_write_string('z'); file_close(); return file_eof()", "ok:0",
         "File is not opened for reading."},
        {"file_open_append('w'); file_write_string('+'); file_close(); file_open_read('missing');"
         "return file_read_real()", "ok:0", "File not opened for reading."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        log.clear();
        // A lone call is wrapped by value. Code with a semicolon, or code that starts with return,
        // is run as it stands, since a second return before it would change its meaning.
        EXPECT_EQ(c.code[0] == 'f' && c.code[4] == '_' && std::string(c.code).find(';') == std::string::npos
                      ? value(c.code) : run(c.code),
                  c.result);
        EXPECT_EQ(reported(), named(c.message));
    }
    EXPECT_EQ(file("w"), " 3.0000\nz+");
}

// Whatever the bytes, the reads end at the end of the file and never fail otherwise.
TEST_F(FileFunctions, TextReadsTakeAnyBytes)
{
    // The fixed seed and the plain remainders give the same bytes on each run and platform, so a
    // failing round can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 50; ++round) {
        std::string bytes(random() % 300, '\0');
        // The set holds 23 characters, including the NUL written as \0, so the remainder picks
        // each of them but not the literal's own ending NUL. It is weighted to numbers, signs,
        // blanks and line ends, where the parsing has its edge cases.
        for (char& c : bytes) c = static_cast<char>("0123456789.-+eE \t\r\n\0\xff,a"[random() % 23]);
        writeFile(here.folder / "fuzz", bytes);
        ASSERT_EQ(value("file_text_open_read('fuzz')"), "ok:1");
        int reads = 0;
        // A string read at a line end does not move forward, so some rounds need many more reads
        // than there are lines. The limit turns a reader that never reaches the end into a failed
        // check instead of an endless loop.
        while (value("file_text_eof(1)") == "ok:0" && reads < 1000) {
            const std::string kind[] = {"file_text_read_string(1)", "file_text_read_real(1)", "file_text_readln(1)"};
            // The bytes are random, so only the "ok:" is checked, which says that the script ran
            // on without an error.
            EXPECT_EQ(value(kind[random() % 3]).substr(0, 3), "ok:");
            ++reads;
        }
        EXPECT_LT(reads, 1000);
        FILE_FUNCTIONS_END();
    }
}

// The attribute number only adds kinds to the plain files, which are found in each case whose mask
// fits: 16 adds folders with "." and "..", 2 adds dot names, 4 adds the pipe and 64 adds the link.
// Names come back sorted.
TEST_F(FileFunctions, SearchMatchesNamesAndAttributes)
{
    const fs::path d = here.folder / "d";
    fs::create_directory(d);
    writeFile(d / "f.txt", "x");
    writeFile(d / "g.txt", "x");
    writeFile(d / ".dot", "x");
    fs::create_directory(d / "sub");
    fs::create_symlink("f.txt", d / "lnk");
    // A pipe is neither a plain file nor a folder, so it stands for the special entries that only
    // attribute 4 brings in.
    ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* mask;
        std::int32_t attributes;
        const char* names;
    };
    const Case cases[] = {
        {"d/*", 0, "f.txt,g.txt,"},
        {"d/*", 16, ".,..,f.txt,g.txt,sub,"},
        {"d/*", 2, ".dot,f.txt,g.txt,"},
        {"d/*", 4, "f.txt,g.txt,pipe,"},
        {"d/*", 64, "f.txt,g.txt,lnk,"},
        {"d/?.t*", 0, "f.txt,g.txt,"},
        {"d/*x*t", 0, "f.txt,g.txt,"},
        {"d/f.txt", 0, "f.txt,"},
        {"d/*.none", 255, ""},
        {"missing/*", 255, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask + std::to_string(c.attributes));
        // The script joins the names with a comma after each, so "f.txt,g.txt," means two finds.
        // It then asks once more after the end, and this must add nothing.
        const std::string code = std::string("s = file_find_first('") + c.mask + "', " + std::to_string(c.attributes) +
                                 "); r = ''; while (s != '') { r += s + ','; s = file_find_next(); }"
                                 " r += file_find_next(); return r";
        EXPECT_EQ(run(code), std::string("ok:'") + c.names + "'");
    }
    EXPECT_EQ(value("file_find_next()"), "ok:''");
    // g.txt would be the next match, so the empty answer shows that closing drops the rest of the
    // search.
    run("file_find_first('d/*', 0); file_find_close()");
    EXPECT_EQ(value("file_find_next()"), "ok:''");
    struct Attr {
        const char* name;
        std::int32_t ask;
        const char* result;
    };
    // The answer is 1 or 0 for whether the entry has the attribute asked for, not the attribute's
    // own number: 16 on a folder gives 1. A missing entry gives -1, even when 0 is asked.
    const Attr attributes[] = {
        {"d/sub", 16, "ok:1"}, {"d/f.txt", 16, "ok:0"}, {"d/f.txt", 32, "ok:1"}, {"d/.dot", 2, "ok:1"},
        {"d/pipe", 4, "ok:1"}, {"d/lnk", 64, "ok:1"},   {"d/nothing", 255, "ok:-1"}, {"d/nothing", 0, "ok:-1"},
    };
    for (const Attr& a : attributes)
        EXPECT_EQ(value(std::string("file_attributes('") + a.name + "', " + std::to_string(a.ask) + ")"), a.result)
            << a.name;
}

TEST_F(FileFunctions, FileNamePiecesWithBothSeparators)
{
    struct Case {
        const char* function;
        const char* name;
        const char* piece;
    };
    // The last separator of either kind divides folder and name. filename_path keeps it and
    // filename_dir drops it, except for the root "/". An extension is looked for in the name only,
    // so "a.b/c" has none.
    const Case cases[] = {
        {"filename_path", "a/b/c.txt", "a/b/"},   {"filename_dir", "a/b/c.txt", "a/b"},
        {"filename_name", "a/b/c.txt", "c.txt"},  {"filename_ext", "a/b/c.txt", ".txt"},
        {"filename_dir", "/x", "/"},              {"filename_drive", "c.txt", ""},
        {"filename_path", "a\\b\\c", "a\\b\\"},   {"filename_name", "a\\b/c", "c"},
        {"filename_ext", "a.b/c", ""},            {"filename_ext", "a.b\\c", ""},
        {"filename_drive", "//srv/share/x", "//srv/share"}, {"filename_drive", "\\\\srv\\share", "\\\\srv\\share"},
        {"filename_path", "c.txt", ""},           {"filename_dir", "c.txt", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(std::string(c.function) + "('" + c.name + "')"), std::string("ok:'") + c.piece + "'")
            << c.function << " " << c.name;
    // The dot belongs to the folder, so the new extension is added to the end and 'a.b' is left
    // alone.
    EXPECT_EQ(value("filename_change_ext('a.b/c', '.txt')"), "ok:'a.b/c.txt'");
    EXPECT_EQ(value("filename_change_ext('a/c.png', '.txt')"), "ok:'a/c.txt'");
}

TEST_F(FileFunctions, FilesAndFoldersByName)
{
    writeFile(here.folder / "a", "data");
    // Copying a file onto itself, deleting a missing file and creating a folder with an empty name
    // must all pass without a message. The missing parents of 'x/y/z' are created along with it.
    run("file_copy('a', 'b'); file_copy('a', 'a'); file_rename('b', 'c'); directory_create('x/y/z');"
        "file_delete('a'); file_delete('missing'); directory_create('')");
    EXPECT_EQ(file("c"), "data");
    EXPECT_FALSE(fs::exists(here.folder / "a"));
    // Each answer has its own decimal place: 1 for the nested folder, 10 because file_exists is
    // also true for the folder x, and 0 because c is a file, so 11.
    EXPECT_EQ(value("directory_exists('x/y/z') + 10 * file_exists('x') + 100 * directory_exists('c')"), "ok:11");
    EXPECT_EQ(reported(), "");
}

TEST_F(FileFunctions, ProgramsGetTheirArgumentWhole)
{
    // The program writes its argument count and first argument to a file. A count of 1 with
    // quotes, $(x) and semicolon intact shows that the text was neither split nor given to a
    // shell.
    writeFile(here.folder / "prog", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > out\n");
    fs::permissions(here.folder / "prog", fs::perms::owner_all);
    // The result is read straight after this call, so with 1 as the last argument it must not
    // return before the program has ended.
    EXPECT_EQ(run("execute_program('./prog', 'a \"b\" c $(x);', 1)"), "ok:0");
    EXPECT_EQ(file("out"), "1|a \"b\" c $(x);");
    EXPECT_EQ(reported(), "");
    run("execute_program('./no such program', '', 1)");
    EXPECT_EQ(reported(), "Cannot execute ./no such program");
    PROGRAM_ARGUMENTS = {"game.v70", "-x"};
    // The list's second entry is parameter 2, so the numbering starts at 1. Numbers past the end
    // or below 0 give '', leaving the count 2 followed by "-x".
    EXPECT_EQ(value("string(parameter_count()) + parameter_string(2) + parameter_string(3) + parameter_string(-1)"),
              "ok:'2-x'");
    EXPECT_NE(value("parameter_string(0)"), "ok:''");
    // This list is global and the fixture does not reset it, so it is emptied here before other
    // tests run.
    PROGRAM_ARGUMENTS.clear();
    testing_support::CScopedEnv variable("VELMORA_FILE_TEST", std::string("v a"));
    EXPECT_EQ(value("environment_get_variable('VELMORA_FILE_TEST') + environment_get_variable('VELMORA_NOT_SET')"),
              "ok:'v a'");
}

TEST_F(FileFunctions, SettingsStoreValuesByKindAndRoot)
{
    struct Case {
        const char* code;
        const char* result;
    };
    // The cases share one store and the chosen root, so their order matters. Names ignore case,
    // and reading a value as the wrong kind gives '' or 0. The root applies only to the _ext
    // functions: with root 1, 2.5 from \K and 10 from the game's own key add up to 12.5. An
    // unknown root such as 7 goes to the current user, as the last case shows.
    const Case cases[] = {
        {"registry_exists('n')", "ok:0"},
        {"registry_write_real('n', 10); return registry_read_real('n')", "ok:10"},
        {"registry_read_string('n')", "ok:''"},
        {"registry_write_string('s', 'text'); return registry_read_string('S') + string(registry_read_real('s'))",
         "ok:'text0'"},
        {"registry_exists('n') + registry_exists('other')", "ok:1"},
        {"registry_read_string_ext('\\Software\\Velmora\\123456', 's')", "ok:'text'"},
        {"registry_set_root(1); return registry_read_string_ext('\\Software\\Velmora\\123456', 's')", "ok:''"},
        {"registry_write_real_ext('\\K', 'r', 2.5); return registry_read_real_ext('\\K', 'r') + registry_read_real('n')",
         "ok:12.5"},
        {"registry_set_root(7); return registry_read_real_ext('\\K', 'r') + registry_exists_ext('\\K', 'r')", "ok:0"},
        {"registry_read_real_ext('\\Software\\Velmora\\123456', 'n')", "ok:10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(std::string(c.code).find("return") == std::string::npos ? value(c.code) : run(c.code), c.result);
    }
    common::CSettingsStore user;
    EXPECT_TRUE(user.keyExists("\\Software\\Velmora\\123456"));
    // The other root holds its own key; testing for it under the current user made one there.
    common::CSettingsStore machine(common::TSettingsRoot::LocalMachine);
    EXPECT_TRUE(machine.keyExists("\\K"));
    EXPECT_TRUE(user.keyExists("\\K"));
    // Testing under secure mode makes no key; outside it does.
    SECURE_MODE = true;
    EXPECT_EQ(value("registry_exists_ext('\\Other', 'v')"), "ok:0");
    EXPECT_FALSE(user.keyExists("\\Other"));
    SECURE_MODE = false;
    EXPECT_EQ(value("registry_exists_ext('\\Other', 'v')"), "ok:0");
    EXPECT_TRUE(user.keyExists("\\Other"));
}

TEST_F(FileFunctions, SettingsFilesReadLeniently)
{
    // The line ends are mixed on purpose, with \r\n, \r and \n in one file, and blanks stand
    // around one equals sign.
    writeFile(here.folder / "s.ini", "[Main]\r\ncomma = 1,5\rexp=2e3\nword=12abc\nplus=+5\nminus=1-2\n");
    run("ini_open('s.ini')");
    struct Case {
        const char* key;
        const char* result;
    };
    // A decimal comma is accepted, and text after the digits is ignored. "+5" gives 0 and "1-2"
    // gives -12. A missing key gives the default, here 1e20.
    const Case cases[] = {
        {"comma", "ok:1.5"}, {"exp", "ok:2000"}, {"word", "ok:12"}, {"plus", "ok:0"}, {"minus", "ok:-12"},
        {"missing", "ok:1e+20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(std::string("ini_read_real('main', '") + c.key + "', power(10, 20))"), c.result) << c.key;
    // Section and key are found whatever their case, and a string comes back as written, so "1,5"
    // keeps its comma; the 'd' after it is the default of the missing key.
    EXPECT_EQ(value("ini_read_string('MAIN', 'COMMA', 'd') + ini_read_string('main', 'none', 'd')"), "ok:'1,5d'");
    EXPECT_EQ(reported(), "");
}

TEST_F(FileFunctions, SettingsFilesWriteAtOnceAndStayBesideTheProgram)
{
    // 'a' finds the section made as 'A', and 'K' overwrites 'k' while the first spelling stays in
    // the file. The file is compared while still open, so each write must reach the disk at once.
    run("ini_open('g.ini'); ini_write_real('A', 'big', power(10, 20)); ini_write_real('a', 'small', 0.1);"
        "ini_write_string('B', 'k', 'v'); ini_write_string('b', 'K', 'w')");
    EXPECT_EQ(file("g.ini"), "[A]\nbig=1E20\nsmall=0.1\n[B]\nk=w\n");
    run("ini_open('../g.ini')");
    EXPECT_EQ(reported(), "INI files must be located in the same directory as the program");
    // The refused ini_open above left g.ini open; both parts of the sum, 1 and 10, could not be
    // found otherwise.
    EXPECT_EQ(value("ini_key_exists('a', 'BIG') + 10 * ini_section_exists('b')"), "ok:11");
    run("ini_key_delete('a', 'big'); ini_section_delete('B')");
    EXPECT_EQ(file("g.ini"), "[A]\nsmall=0.1\n");
    // From here on no settings file is open, which is the state that the cases below need.
    run("ini_close(); ini_close()");
    struct Case {
        const char* code;
        const char* result;
        const char* message;
    };
    // Reading with no file open does not give the caller's default: the answers are '' and 0, not
    // 'c' and 3.
    const Case cases[] = {
        {"ini_read_string('a', 'b', 'c')", "ok:''", "Trying to read from undefined INI file"},
        {"ini_read_real('a', 'b', 3)", "ok:0", "Trying to read from undefined INI file"},
        {"ini_key_exists('a', 'b')", "ok:0", "Trying to read from undefined INI file"},
        {"ini_section_exists('a')", "ok:0", "Trying to read from undefined INI file"},
        {"ini_write_string('a', 'b', 'c')", "ok:0", "Trying to write to undefined INI file"},
        {"ini_write_real('a', 'b', 1)", "ok:0", "Trying to write to undefined INI file"},
        {"ini_key_delete('a', 'b')", "ok:0", "Trying to change undefined INI file"},
        {"ini_section_delete('a')", "ok:0", "Trying to change undefined INI file"},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(value(c.code), c.result) << c.code;
        EXPECT_EQ(reported(), c.message) << c.code;
    }
}

// A settings file that cannot be written, and a file still open when the game ends that
// cannot be put in place, are said with the system's cause; the file stays as it was.
TEST_F(FileFunctions, FailedWritesOfSettingsFilesAndFilesLeftOpenSayWhy)
{
    // The expected messages name files by absolute, normalized path, so the folder is brought into
    // that form first.
    const std::string folder = fs::absolute(here.folder.path()).lexically_normal().string();
    struct Case {
        const char* what;
        const char* code;
        const char* inTheWay;  // made a folder after the code ran, before the game's end
        std::string told;
    };
    const Case cases[] = {
        {"an INI file that is a folder", "ini_open('g.ini'); ini_write_string('a', 'b', 'c')", nullptr,
         "Failed to write INI file " + folder + "/g.ini: Is a directory"},
        {"a number in it", "ini_open('g.ini'); ini_write_real('a', 'b', 2)", nullptr,
         "Failed to write INI file " + folder + "/g.ini: Is a directory"},
        {"a text file left open", "f = file_text_open_write('t.txt'); file_text_write_string(f, 'words')", "t.txt",
         "Error writing file " + folder + "/t.txt left open at the end of the game. Is a directory"},
        {"a binary file left open", "f = file_bin_open('b.bin', 1); file_bin_write_byte(f, 7)", "b.bin",
         "Error writing file " + folder + "/b.bin left open at the end of the game. Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder under the settings file's name makes its writing fail, even for a user whom
        // file permissions would not stop.
        fs::create_directory(here.folder / "g.ini");
        log.clear();
        run(c.code);
        // Writing to the open file succeeds without a message. Only then is a folder put under its
        // name, so that the failure comes when FILE_CLOSEALL tries to move the file there.
        if (c.inTheWay) {
            EXPECT_EQ(reported(), "");
            fs::create_directory(here.folder / c.inTheWay);
            FILE_CLOSEALL();
        }
        EXPECT_EQ(reported(), c.told);
        EXPECT_TRUE(fs::is_directory(here.folder / (c.inTheWay ? c.inTheWay : "g.ini")));
        // The settings file is closed and the folders are removed, so that the next case starts
        // with free names and no open file.
        run("ini_close()");
        for (const char* name : {"g.ini", "t.txt", "b.bin"}) fs::remove_all(here.folder / name);
    }
    // Closed at the end, the files are gone from the game: the end closes nothing twice.
    log.clear();
    FILE_CLOSEALL();
    EXPECT_EQ(reported(), "");
}

TEST_F(FileFunctions, IncludedFilesByExactName)
{
    // The loaded file's bytes wait in the run's folder.
    const common::CTempFolderScope runFolder;
    const std::vector<gamewriter::Bytes> records = {gamewriter::DataFileRecord(
        {.fileName = "inc.txt", .size = 2, .data = {'h', 'i'}, .exportAction = 0, .freeData = false})};
    common::CStream s(gamewriter::CountedList(620, records));
    ASSERT_TRUE(DATAFILE_LOAD(s));
    // Secure mode refuses this export even for the plain name 'copy', which the file functions
    // would let a script write.
    SECURE_MODE = true;
    run("export_include_file_location('inc.txt', 'copy')");
    EXPECT_EQ(reported(), "In secure mode you cannot export a file to a location.");
    SECURE_MODE = false;
    log.clear();
    run("export_include_file_location('inc.txt', 'copy')");
    EXPECT_EQ(file("copy"), "hi");
    // Included files are found by exact spelling, unlike settings keys, so the capitals make this
    // an unknown file.
    run("export_include_file('INC.txt')");
    EXPECT_EQ(reported(), "Trying to export non-existing file.");
    run("discard_include_file('other')");
    EXPECT_EQ(reported(), "Trying to discard non-existing file.");
    log.clear();
    // Exporting a discarded file writes nothing and reports nothing, whereas a name that was never
    // included is reported.
    run("discard_include_file('inc.txt'); export_include_file_location('inc.txt', 'copy2')");
    EXPECT_FALSE(fs::exists(here.folder / "copy2"));
    EXPECT_EQ(reported(), "");
}

}  // namespace
}  // namespace quon
