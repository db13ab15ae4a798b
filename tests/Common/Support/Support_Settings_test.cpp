// Tests of the settings store: typed values, keys, roots, its file and sharing it between
// processes.
#include "Support/Support_Settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "support/CommaLocale.h"
#include "support/ScratchFolder.h"

using namespace common;
using testing_support::CScopedEnv;
using testing_support::CScratchFolder;

namespace {

// prefix followed by n in decimal
std::string numbered(const char* prefix, long n)
{
    std::string name(prefix);
    name += std::to_string(n);
    return name;
}

// The leading separator makes this path start at the root, whatever key is current.
constexpr std::string_view kPrefs = "\\Software\\Velmora\\Version 7\\Preferences";

// Points the store at a scratch folder, so each test begins without a settings file and leaves the
// user's own settings alone.
class SettingsStore : public ::testing::Test {
protected:
    // Has to come before config, which is built from its path.
    CScratchFolder folder;
    CScopedEnv config{"VELMORA_CONFIG_DIR", folder.path()};

    // Reads the file itself, past any store, to show what is really on the disk. A file that does
    // not exist gives an empty text.
    std::string fileText(TSettingsRoot root = TSettingsRoot::CurrentUser)
    {
        std::ifstream in(folder / SETTINGS_FILENAME(root), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// Which reads succeed on a value written with one type.
struct TypeRow {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*write)(CSettingsStore&);
    int type;  // 0 string, 1 integer, 2 real, 3 Boolean
};

TEST_F(SettingsStore, EachValueReadsOnlyAsItsOwnType)
{
    // The string "10" and the real 10.0 both look like integers, yet neither may be read as one.
    const TypeRow rows[] = {
        {"string", [](CSettingsStore& s) { ASSERT_TRUE(s.writeString("V", "10")); }, 0},
        {"integer", [](CSettingsStore& s) { ASSERT_TRUE(s.writeInteger("V", -7)); }, 1},
        {"real", [](CSettingsStore& s) { ASSERT_TRUE(s.writeReal("V", 10.0)); }, 2},
        {"Boolean", [](CSettingsStore& s) { ASSERT_TRUE(s.writeBoolean("V", true)); }, 3},
    };
    for (const TypeRow& row : rows) {
        SCOPED_TRACE(row.what);
        CSettingsStore writer;
        // Every row writes to the same name, so from the second row on a value of another type is
        // replaced.
        ASSERT_TRUE(writer.openKey(kPrefs, true));
        row.write(writer);

        // A second store, so the value has to come through the file and not from the writer's
        // memory.
        CSettingsStore reader;
        ASSERT_TRUE(reader.openKey(kPrefs, false));
        // These starting values must survive each failed read: a read of the wrong type leaves its
        // output as it was.
        std::string s = "unchanged";
        std::int32_t i = 99;
        double r = 99;
        bool b = false;
        EXPECT_EQ(reader.readString("V", s), row.type == 0);
        EXPECT_EQ(reader.readInteger("V", i), row.type == 1);
        EXPECT_EQ(reader.readReal("V", r), row.type == 2);
        EXPECT_EQ(reader.readBoolean("V", b), row.type == 3);
        EXPECT_EQ(s, row.type == 0 ? "10" : "unchanged");
        EXPECT_EQ(i, row.type == 1 ? -7 : 99);
        EXPECT_EQ(r, row.type == 2 ? 10.0 : 99.0);
        EXPECT_EQ(b, row.type == 3);
    }
}

TEST_F(SettingsStore, MissingKeysAndValuesFailWithoutCreatingAnything)
{
    CSettingsStore store;
    EXPECT_FALSE(store.keyExists(kPrefs));
    EXPECT_FALSE(store.openKey(kPrefs, false));
    // Asking for a key, or opening it without create, must not leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(folder / SETTINGS_FILENAME(TSettingsRoot::CurrentUser)));
    std::string s;
    // No key could be opened, so these three run on a store without a current key.
    EXPECT_FALSE(store.valueExists("V"));
    EXPECT_FALSE(store.readString("V", s));
    EXPECT_FALSE(store.deleteValue("V"));
}

TEST_F(SettingsStore, OpeningWithCreateMakesTheKeysAbove)
{
    CSettingsStore store;
    ASSERT_TRUE(store.openKey(kPrefs, true));
    EXPECT_EQ(store.currentKey(), kPrefs);
    // Letter case does not matter for keys either. The single separator and the empty path are
    // valid as well and always exist.
    for (const char* key : {"\\Software", "\\SOFTWARE\\velmora", "\\Software\\Velmora\\Version 7", "\\", ""})
        EXPECT_TRUE(store.keyExists(key)) << key;
    // Relative paths start at the current key; empty parts are ignored.
    EXPECT_FALSE(store.keyExists("Recent"));
    // The doubled separator and the one at the end both vanish, which leaves the two keys Recent
    // and Games.
    ASSERT_TRUE(store.openKey("Recent\\\\Games\\", true));
    EXPECT_EQ(store.currentKey(), std::string(kPrefs) + "\\Recent\\Games");
    // Back at the root, where the relative path below starts from the top.
    store.closeKey();
    EXPECT_EQ(store.currentKey(), "");
    EXPECT_TRUE(store.keyExists("software\\velmora\\version 7\\preferences\\recent"));
}

TEST_F(SettingsStore, NamesMatchWithoutRegardToCase)
{
    CSettingsStore store;
    ASSERT_TRUE(store.openKey(kPrefs, true));
    ASSERT_TRUE(store.writeInteger("MaxBackup", 1));
    ASSERT_TRUE(store.writeInteger("MAXBACKUP", 5));  // replaces, keeps one value
    ASSERT_TRUE(store.openKey("\\software\\VELMORA\\version 7\\PREFERENCES", false));
    std::int32_t v = 0;
    EXPECT_TRUE(store.readInteger("maxbackup", v));
    EXPECT_EQ(v, 5);
    // A write of another type replaces the value and its type.
    ASSERT_TRUE(store.writeString("maxBackup", "x"));
    // The same name now holds a string, so the integer read fails although the value exists.
    EXPECT_FALSE(store.readInteger("MaxBackup", v));
    ASSERT_TRUE(store.deleteValue("MAXBACKUP"));
    EXPECT_FALSE(store.valueExists("MaxBackup"));
}

TEST_F(SettingsStore, TextAndRealsSurviveTheFileExactly)
{
    // Holds the characters the file format itself uses (equals sign, percent sign, brackets, line
    // breaks) as well as control characters, the empty text and text beyond ASCII.
    const std::string texts[] = {"", "a=b", "100%", "[x]", "line\nnext\r\n", "tab\tend", "\x7f\x01", "ünï"};
    // The extremes show a loss of digits or range at once: a value with no exact binary form, a
    // tiny one, the largest double, infinity and negative zero.
    const double reals[] = {0.1, -2.5, 1e-300, 1.7976931348623157e308, std::numeric_limits<double>::infinity(), -0.0};
    // The file is the same whatever the language of the program that writes or reads it.
    testing_support::inBothLocales([&] {
    {
        CSettingsStore store;
        // The key's name is made of the same special characters, so that its own line has to be
        // escaped too.
        ASSERT_TRUE(store.openKey("\\Odd=Key [1]%", true));
        // Each text also serves as the name of its value; the added "#" keeps the first one from
        // being empty.
        for (std::size_t i = 0; i < std::size(texts); ++i) ASSERT_TRUE(store.writeString(texts[i] + "#", texts[i]));
        for (std::size_t i = 0; i < std::size(reals); ++i) ASSERT_TRUE(store.writeReal(numbered("r", i), reals[i]));
        ASSERT_TRUE(store.writeReal("nan", std::nan("")));
        ASSERT_TRUE(store.writeInteger("min", std::numeric_limits<std::int32_t>::min()));
    }
    // The writing store is gone by now, so all that follows comes from the file.
    CSettingsStore store;
    ASSERT_TRUE(store.openKey("\\odd=key [1]%", false));
    for (const std::string& t : texts) {
        std::string out;
        EXPECT_TRUE(store.readString(t + "#", out)) << t;
        EXPECT_EQ(out, t);
    }
    for (std::size_t i = 0; i < std::size(reals); ++i) {
        double out = 0;
        EXPECT_TRUE(store.readReal(numbered("r", i), out));
        EXPECT_EQ(out, reals[i]);
        // Negative zero equals zero in a comparison, so its sign needs a check of its own.
        EXPECT_EQ(std::signbit(out), std::signbit(reals[i]));
    }
    double nan = 0;
    EXPECT_TRUE(store.readReal("nan", nan));
    // NaN is not equal even to itself and has to be tested this way.
    EXPECT_TRUE(std::isnan(nan));
    std::int32_t min = 0;
    EXPECT_TRUE(store.readInteger("min", min));
    // The lowest integer, -2147483648, has no positive counterpart, so a reader that takes the
    // digits first and the sign later would overflow.
    EXPECT_EQ(min, std::numeric_limits<std::int32_t>::min());
    });
}

TEST_F(SettingsStore, EachRootHasItsOwnFile)
{
    const TSettingsRoot roots[] = {TSettingsRoot::CurrentUser, TSettingsRoot::LocalMachine, TSettingsRoot::ClassesRoot,
                                   TSettingsRoot::Users};
    for (TSettingsRoot root : roots) {
        CSettingsStore store(root);
        ASSERT_TRUE(store.openKey("\\.vlk", true));
        // The empty name is a valid value name. What is stored is the root's own number, so
        // reading another root's file would show a wrong number.
        ASSERT_TRUE(store.writeInteger("", static_cast<int>(root)));
    }
    for (TSettingsRoot root : roots) {
        CSettingsStore store;
        // The first loop gave the root to the constructor; setting it afterwards must lead to the
        // same file.
        store.setRoot(root);
        EXPECT_EQ(store.root(), root);
        ASSERT_TRUE(store.openKey("\\.vlk", false));
        std::int32_t v = -1;
        EXPECT_TRUE(store.readInteger("", v));
        EXPECT_EQ(v, static_cast<int>(root));
        // The key's full path stands in brackets on a line of its own.
        EXPECT_NE(fileText(root).find("[\\.vlk]"), std::string::npos);
    }
}

TEST(SettingsFolder, FollowsTheEnvironment)
{
    struct Row {
        std::optional<std::string> configDir, xdg, home;
        const char* folder;
    };
    // The first variable is used as it is, the other two with "Velmora" below them. An empty value
    // counts as not set, and a relative XDG_CONFIG_HOME is passed over for HOME.
    const Row rows[] = {
        {"/cfg", "/xdg", "/home/u", "/cfg"},
        {std::nullopt, "/xdg", "/home/u", "/xdg/Velmora"},
        {"", "/xdg", "/home/u", "/xdg/Velmora"},
        {std::nullopt, std::nullopt, "/home/u", "/home/u/.config/Velmora"},
        {std::nullopt, "relative", "/home/u", "/home/u/.config/Velmora"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        CScopedEnv config("VELMORA_CONFIG_DIR", row.configDir);
        CScopedEnv xdg("XDG_CONFIG_HOME", row.xdg);
        CScopedEnv home("HOME", row.home);
        EXPECT_EQ(SETTINGS_FOLDER(), row.folder);
    }
}

TEST_F(SettingsStore, SeesWhatAnotherStoreWroteMeanwhile)
{
    CSettingsStore a;
    CSettingsStore b;
    ASSERT_TRUE(a.openKey(kPrefs, true));
    // Opened before the write below, so a store that kept what it read at opening would miss the
    // value.
    ASSERT_TRUE(b.openKey(kPrefs, false));
    ASSERT_TRUE(a.writeBoolean("VorgeRunning", true));
    bool running = false;
    EXPECT_TRUE(b.readBoolean("VorgeRunning", running));
    EXPECT_TRUE(running);
    ASSERT_TRUE(b.writeString("Directory", "/opt/velmora/"));
    // a last saw the file before b wrote its string. Writing back that older state would lose it,
    // so a write must start from the file as it is now.
    ASSERT_TRUE(a.writeBoolean("VorgeRunning", false));  // must not drop b's value
    std::string dir;
    EXPECT_TRUE(a.readString("Directory", dir));
    EXPECT_EQ(dir, "/opt/velmora/");
}

// Two processes write interleaved; every value of both is kept, with its type.
TEST_F(SettingsStore, TwoProcessesKeepEachOthersValues)
{
    constexpr int kWrites = 100;
    // The pipe holds the child back until the parent is ready, so that the two really write at the
    // same time.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit and never returns from this block; otherwise it would go on
    // as a second test run and destroy the fixture that the parent still uses.
    if (child == 0) {
        char go = 0;
        bool ok = ::read(start[0], &go, 1) == 1;
        CSettingsStore store;
        // The call stands before "&& ok" so that it is made even after an earlier step failed; the
        // loop below does the same.
        ok = store.openKey(kPrefs, true) && ok;
        for (int i = 0; i < kWrites; ++i) ok = store.writeInteger(numbered("child", i), i) && ok;
        ::_exit(ok ? 0 : 1);
    }
    CSettingsStore store;
    ASSERT_TRUE(store.openKey(kPrefs, true));
    // One byte releases the child from its read.
    ASSERT_EQ(::write(start[1], "g", 1), 1);
    ::close(start[0]);
    ::close(start[1]);
    // Reals here and integers in the child, so a value taken over with the wrong type is noticed.
    // A half is exact in binary, which allows plain equality later.
    for (int i = 0; i < kWrites; ++i) ASSERT_TRUE(store.writeReal(numbered("parent", i), i + 0.5));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child can only report through its exit status: 0 means that each of its steps worked.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    CSettingsStore fresh;
    ASSERT_TRUE(fresh.openKey(kPrefs, false));
    for (int i = 0; i < kWrites; ++i) {
        std::int32_t n = -1;
        double r = -1;
        EXPECT_TRUE(fresh.readInteger(numbered("child", i), n));
        EXPECT_EQ(n, i);
        EXPECT_TRUE(fresh.readReal(numbered("parent", i), r));
        EXPECT_EQ(r, i + 0.5);
    }
}

// A writer killed at any moment leaves a whole file and no lock behind.
TEST_F(SettingsStore, SurvivesAWriterKilledMidWrite)
{
    {
        CSettingsStore store;
        ASSERT_TRUE(store.openKey(kPrefs, true));
        ASSERT_TRUE(store.writeString("Keep", "me"));
    }
    const std::string file = folder / SETTINGS_FILENAME(TSettingsRoot::CurrentUser);
    // The pause before the kill grows from 10 ms to 43 ms over the 12 rounds, to catch the writer
    // at different moments.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CSettingsStore store;
            store.openKey(kPrefs, true);
            // Runs until it is killed. The names repeat after 300, so the file stops growing while
            // the writes go on.
            for (int i = 0;; ++i) store.writeInteger(numbered("n", i % 300), i);
        }
        ::usleep(10000 + 3000 * round);
        ::kill(child, SIGKILL);
        // Waits until the process is really gone; only then are its locks surely released.
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);

        RSettingsFile parsed;
        // A file cut off in the middle of a write would fail to parse as a whole.
        EXPECT_TRUE(SETTINGS_PARSE(fileText(), parsed));
        CSettingsStore store;
        ASSERT_TRUE(store.openKey(kPrefs, false));
        std::string keep;
        EXPECT_TRUE(store.readString("Keep", keep));
        EXPECT_EQ(keep, "me");
        ASSERT_TRUE(store.writeInteger("after", round));  // the lock died with the writer
    }
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(SettingsStore, AFailedWriteReportsFalseAndChangesNothing)
{
    {
        // The new file cannot be made where it should go, with or without an old file.
        const std::string temporary =
        folder / (SETTINGS_FILENAME(TSettingsRoot::CurrentUser) + ".tmp" + std::to_string(::getpid()));
        // A folder at the very path of the new file, which carries the process id, makes opening
        // it for writing fail with EISDIR.
        std::filesystem::create_directory(temporary);
        CSettingsStore store;
        // No key has been opened, so the value goes to the root key.
        EXPECT_FALSE(store.writeInteger("New", 2));
        // The system's reason stays with the view until its next write.
        EXPECT_EQ(store.lastWrite().error, EISDIR);
        EXPECT_FALSE(store.valueExists("New"));
        std::filesystem::remove(temporary);
        ASSERT_TRUE(store.writeInteger("Old", 1));
        // The good write has cleared the error of the failed one.
        EXPECT_EQ(store.lastWrite().error, 0);
        std::filesystem::create_directory(temporary);
        // The same block again, now with an old file whose value must survive.
        EXPECT_FALSE(store.writeInteger("Old", 3));
        EXPECT_EQ(store.lastWrite().error, EISDIR);
        std::int32_t v = 0;
        EXPECT_TRUE(store.readInteger("Old", v));
        EXPECT_EQ(v, 1);
    }
    // The folder itself cannot be made.
    std::ofstream(folder / "plain") << "x";
    // The path leads through a plain file, so the folder cannot be made and the system says
    // ENOTDIR.
    CScopedEnv blocked("VELMORA_CONFIG_DIR", folder / "plain/sub");
    CSettingsStore store;
    EXPECT_FALSE(store.openKey(kPrefs, true));
    EXPECT_EQ(store.lastWrite().error, ENOTDIR);
    EXPECT_FALSE(store.writeString("x", "y"));
    EXPECT_EQ(store.lastWrite().error, ENOTDIR);
    EXPECT_FALSE(store.valueExists("x"));
}

// A write that fails keeps the system's reason for the caller to say; the next good one
// clears it.
TEST_F(SettingsStore, AFailedWriteKeepsItsCause)
{
    // The name the store uses for its new file. The process id is part of it, so it only fits a
    // store in this process.
    const std::string temporary =
        folder / (SETTINGS_FILENAME(TSettingsRoot::CurrentUser) + ".tmp" + std::to_string(::getpid()));
    CSettingsStore store;
    // A store that has not written yet counts as having no failure.
    EXPECT_TRUE(store.lastWrite());
    ASSERT_TRUE(store.writeInteger("Old", 1));
    EXPECT_TRUE(store.lastWrite());
    std::filesystem::create_directory(temporary);
    EXPECT_FALSE(store.writeInteger("Old", 2));
    EXPECT_FALSE(store.lastWrite());
    EXPECT_EQ(store.lastWrite().cause(), std::strerror(store.lastWrite().error));
    // An update fails in the same way as a single write, and lastWrite covers both.
    EXPECT_FALSE(store.updateKey([](RSettingsKey& key) { key.values.push_back({"New", 3}); }));
    EXPECT_FALSE(store.lastWrite());
    std::filesystem::remove(temporary);
    // The same value that failed before now goes through, as the folder in its way is gone.
    EXPECT_TRUE(store.writeInteger("Old", 2));
    EXPECT_TRUE(store.lastWrite());

    std::ofstream(folder / "plain") << "x";
    CScopedEnv blocked("VELMORA_CONFIG_DIR", folder / "plain/sub");
    CSettingsStore elsewhere;
    EXPECT_FALSE(elsewhere.writeString("x", "y"));
    EXPECT_EQ(elsewhere.lastWrite().cause(), "Not a directory");
}

// An update changes several values of the current key in one replace: it sees what another
// store wrote meanwhile, keeps the key's other values, and a writer killed at any moment
// leaves all of one update or none of it.
TEST_F(SettingsStore, AnUpdateWritesSeveralValuesAtOnce)
{
    CSettingsStore a;
    CSettingsStore b;
    ASSERT_TRUE(a.openKey(kPrefs, true));
    ASSERT_TRUE(b.openKey(kPrefs, false));
    ASSERT_TRUE(a.writeString("Other", "kept"));
    // Written through b after a opened the key, so a's update has to read the file again to find
    // it.
    ASSERT_TRUE(b.writeInteger("Count", 41));
    ASSERT_TRUE(a.updateKey([](RSettingsKey& key) {
        // The lookup ignores case, so "count" finds "Count".
        RSettingsValue* count = key.find("count");
        // An ASSERT here only leaves the lambda, not the test; it keeps a null pointer from being
        // used on the next line.
        ASSERT_NE(count, nullptr);
        count->data = std::get<std::int32_t>(count->data) + 1;
        key.values.push_back({"Added", std::string("yes")});
    }));
    std::int32_t n = 0;
    std::string text;
    EXPECT_TRUE(b.readInteger("Count", n));
    // 41 from b plus 1 from a.
    EXPECT_EQ(n, 42);
    EXPECT_TRUE(b.readString("Added", text));
    EXPECT_EQ(text, "yes");
    EXPECT_TRUE(b.readString("Other", text));
    EXPECT_EQ(text, "kept");

    // A key that is not there yet is made by the update.
    CSettingsStore fresh;
    fresh.closeKey();
    ASSERT_TRUE(fresh.openKey("\\Software\\Fresh", true));
    ASSERT_TRUE(fresh.updateKey([](RSettingsKey& key) { key.values.push_back({"V", true}); }));
    bool v = false;
    EXPECT_TRUE(b.openKey("\\Software\\Fresh", false) && b.readBoolean("V", v) && v);

    // A child updates three values to the same number, over and over, and says each time it
    // has; it is killed after a few of them, at whatever point of the next it has reached.
    for (int round = 1; round <= 12; ++round) {
        SCOPED_TRACE(round);
        // The child sends one byte through this pipe after each finished update.
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            CSettingsStore store;
            store.openKey(kPrefs, true);
            for (std::int32_t i = 0;; ++i) {
                // Sets the values that exist and adds the others; from the second round on all
                // three are there already.
                store.updateKey([i](RSettingsKey& key) {
                    for (const char* name : {"A", "B", "C"})
                        if (RSettingsValue* value = key.find(name))
                            value->data = i;
                        else
                            key.values.push_back({name, i});
                });
                if (::write(done[1], "u", 1) != 1) ::_exit(1);
            }
        }
        ::close(done[1]);
        char seen[16];
        // Waits for as many updates as the number of the round. Each read asks for no more than is
        // still wanted, 12 at most, so it fits the buffer and the count comes out exact.
        for (int got = 0; got < round;) {
            const ssize_t n = ::read(done[0], seen, std::min<std::size_t>(sizeof seen, round - got));
            // A read of 0 would mean that the child has ended. That shows only because the parent
            // closed its own writing end above.
            ASSERT_GT(n, 0);
            got += static_cast<int>(n);
        }
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        ::close(done[0]);

        CSettingsStore store;
        ASSERT_TRUE(store.openKey(kPrefs, false));
        // Three different starting values, so reads that fail cannot pass as equal.
        std::int32_t x = -1, y = -2, z = -3;
        EXPECT_TRUE(store.readInteger("A", x) && store.readInteger("B", y) && store.readInteger("C", z));
        EXPECT_EQ(x, y);
        EXPECT_EQ(y, z);
    }
}

// Writing what the file holds already writes no new file: the same value is taken even
// where no new file could be made, a different one is not, and a change another store
// makes afterwards is still seen.
TEST_F(SettingsStore, WritingTheSameValueLeavesTheFileAlone)
{
    CSettingsStore store;
    ASSERT_TRUE(store.openKey(kPrefs, true));
    ASSERT_TRUE(store.writeString("Name", "same"));
    ASSERT_TRUE(store.writeInteger("Count", 4));
    const std::string text = fileText();
    const std::string temporary =
        folder / (SETTINGS_FILENAME(TSettingsRoot::CurrentUser) + ".tmp" + std::to_string(::getpid()));
    // From here on no new file can be made, so a write that succeeds shows that it never tried.
    std::filesystem::create_directory(temporary);
    EXPECT_TRUE(store.writeString("Name", "same"));
    EXPECT_TRUE(store.writeInteger("Count", 4));
    EXPECT_FALSE(store.writeString("Name", "other"));
    EXPECT_FALSE(store.writeInteger("Count", 5));
    std::filesystem::remove(temporary);
    // Neither the accepted writes nor the refused ones changed a byte.
    EXPECT_EQ(fileText(), text);

    CSettingsStore other;
    ASSERT_TRUE(other.openKey(kPrefs, false));
    ASSERT_TRUE(other.writeString("Name", "theirs"));
    std::string name;
    // The skipped writes must not make the store believe that its own copy is still the current
    // one.
    EXPECT_TRUE(store.readString("Name", name));
    EXPECT_EQ(name, "theirs");
}

TEST(SettingsParse, RejectsDamagedText)
{
    // Each text breaks one rule, the one its reason names, and fails as a whole. The integer out
    // of range is 2147483648, one more than the largest 32-bit value.
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "empty"},
        {"Velmora settings 2\n", "other version"},
        {"Velmora settings 1\nS a=b\n", "value before any key"},
        {"Velmora settings 1\n[\\a]\nX a=b\n", "unknown type"},
        {"Velmora settings 1\n[\\a]\nSa=b\n", "no blank after the type"},
        {"Velmora settings 1\n[\\a]\nS ab\n", "no equals sign"},
        {"Velmora settings 1\n[\\a]\nS a=%G0\n", "bad escape"},
        {"Velmora settings 1\n[\\a]\nS a=%4\n", "short escape"},
        {"Velmora settings 1\n[\\a]\nS a=x]\n", "unescaped bracket"},
        {"Velmora settings 1\n[\\a]\nS a=x\ty\n", "unescaped control character"},
        {"Velmora settings 1\n[\\a]\nI a=2147483648\n", "integer out of range"},
        {"Velmora settings 1\n[\\a]\nI a=1.5\n", "integer with a fraction"},
        {"Velmora settings 1\n[\\a]\nI a=\n", "empty integer"},
        {"Velmora settings 1\n[\\a]\nR a=1e\n", "bad real"},
        {"Velmora settings 1\n[\\a]\nB a=2\n", "bad Boolean"},
        {"Velmora settings 1\n[\\a\\\\b]\n", "key not in normal form"},
        {"Velmora settings 1\n[a]\n", "key without its separator"},
        {"Velmora settings 1\n[\\a\n", "unclosed key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        RSettingsFile file;
        EXPECT_FALSE(SETTINGS_PARSE(c.text, file));
    }
}

// Each damaged line costs only itself (and the values of a damaged key, which belong to no
// key that can be told): every other line is read, whatever damage came before it.
TEST(SettingsParse, ADamagedTextKeepsEveryLineThatReadsWell)
{
    // Under \a only the count line is lost. The unclosed key ends \a, so the value after it must
    // not slip into that key, and \c starts cleanly again. The line of garbage costs nothing else.
    const std::string text = "Velmora settings 1\n"
                             "[\\a]\n"
                             "S name=kept\n"
                             "I count=oops\n"
                             "B on=1\n"
                             "[\\b\n"
                             "S lost=value of a damaged key\n"
                             "[\\c]\n"
                             "\x01\xff garbage\n"
                             "R ratio=0.5\n";
    RSettingsFile file;
    // False says that something was damaged, yet the file is filled with the rest, so a caller has
    // to look at both.
    EXPECT_FALSE(SETTINGS_PARSE(text, file));
    const RSettingsFile expected = [] {
        RSettingsFile e;
        e.make("\\a").values = {{"name", std::string("kept")}, {"on", true}};
        e.make("\\c").values = {{"ratio", 0.5}};
        return e;
    }();
    // Comparing the written form covers keys, names, types and values at once.
    EXPECT_EQ(SETTINGS_FORMAT(file), SETTINGS_FORMAT(expected));
    // A file whose first line is gone still has its values read.
    RSettingsFile headless;
    // The same good lines without the first line of the format: still reported as damaged, still
    // read.
    EXPECT_FALSE(SETTINGS_PARSE("[\\a]\nS name=kept\nB on=1\n[\\c]\nR ratio=0.5\n", headless));
    EXPECT_EQ(SETTINGS_FORMAT(headless), SETTINGS_FORMAT(expected));
}

// A damaged file reads as the lines of it that read well; the first write keeps it aside as
// it was, says so, and writes those lines with the new value.
TEST_F(SettingsStore, ADamagedFileKeepsItsGoodLinesAndIsKeptAsideOnWrite)
{
    const std::string file = folder / SETTINGS_FILENAME(TSettingsRoot::CurrentUser);
    // Here v has no readable integer, while the string below it is fine.
    const std::string damaged = "Velmora settings 1\n[\\a]\nI v=oops\nS kept=yes\n";
    std::ofstream(file, std::ios::binary) << damaged;
    CSettingsStore store;
    ASSERT_TRUE(store.openKey("\\a", false));
    std::string kept;
    EXPECT_TRUE(store.readString("kept", kept));
    EXPECT_EQ(kept, "yes");
    EXPECT_FALSE(store.valueExists("v"));
    // Reading alone sets nothing aside; that waits for the first write.
    EXPECT_EQ(store.damagedFile(), "");
    ASSERT_TRUE(store.writeInteger("v", 3));
    EXPECT_EQ(store.damagedFile(), file + ".bad");
    std::ifstream aside(file + ".bad", std::ios::binary);
    std::stringstream text;
    text << aside.rdbuf();
    // Byte for byte the damaged text, including the line the store could not read.
    EXPECT_EQ(text.str(), damaged);
    // The file is whole again: another view reads both values and sets nothing aside.
    CSettingsStore other;
    ASSERT_TRUE(other.openKey("\\a", false));
    std::int32_t v = 0;
    EXPECT_TRUE(other.readInteger("v", v));
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(other.readString("kept", kept));
    EXPECT_EQ(kept, "yes");
    ASSERT_TRUE(other.writeBoolean("w", true));
    // The earlier write left a file that parses, so this one finds no damage.
    EXPECT_EQ(other.damagedFile(), "");
}

// Random and mutated texts never crash the reader; what it reads writes back the same.
TEST(SettingsParse, FuzzRandomAndMutatedText)
{
    // One value of each type, the string with the characters that need escaping.
    RSettingsFile sample;
    RSettingsKey& key = sample.make("\\Software\\Velmora");
    key.values.push_back({"S", std::string("a=%[b]\n")});
    key.values.push_back({"I", std::int32_t{-12}});
    key.values.push_back({"R", 0.25});
    key.values.push_back({"B", true});
    const std::string valid = SETTINGS_FORMAT(sample);
    // Mostly characters with a meaning in the format, so an edit is likely to hit its structure.
    const std::string alphabet = "[]\\=% \nSIRBabc019.-eE%GF\t\x7f";

    // A fixed seed gives the same texts in each run, so a failure can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round) {
        std::string text = valid;
        // Every third round uses up to 63 random bytes; the others make one to four small edits to
        // the valid text.
        if (round % 3 == 0) {
            text.resize(random() % 64);
            for (char& c : text) c = static_cast<char>(random());
        } else {
            const int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits && !text.empty(); ++e) {
                // An earlier edit may have emptied the text; the loop's condition stops before
                // this remainder would divide by zero.
                const std::size_t at = random() % text.size();
                switch (random() % 3) {
                case 0: text[at] = alphabet[random() % alphabet.size()]; break;
                // An erase that reaches past the end just stops there.
                case 1: text.erase(at, 1 + random() % 3); break;
                default: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
                }
            }
        }
        // What is read of a damaged text writes a text that reads whole.
        RSettingsFile parsed;
        const bool whole = SETTINGS_PARSE(text, parsed);
        // Nothing was read from the damaged text, so there is nothing to write back.
        if (!whole && parsed.keys.empty()) continue;
        const std::string again = SETTINGS_FORMAT(parsed);
        RSettingsFile reparsed;
        // Even what was saved from a damaged text must be written as one that reads without any
        // complaint.
        ASSERT_TRUE(SETTINGS_PARSE(again, reparsed)) << text;
        // A second round trip changes nothing more.
        EXPECT_EQ(SETTINGS_FORMAT(reparsed), again);
    }
}

}  // namespace
