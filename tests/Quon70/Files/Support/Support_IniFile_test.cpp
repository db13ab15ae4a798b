// Settings files: damaged and odd text, names in any case, the lenient number reading and
// the general number text.
#include "Support/Support_IniFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <random>

#include "support/CommaLocale.h"
#include "support/ScratchFolder.h"

namespace quon {
namespace {

TEST(IniFile, OddTextReadsAndIsKept)
{
    struct Case {
        std::string text;
        const char* section;
        const char* key;
        bool found;
        std::string value;
    };
    // The rules behind the rows: a lone CR ends a line, blanks around the key and value go, and
    // keys ahead of the first section are dropped. A section that comes again, in any case,
    // continues the first, so j is found in [a]. Of two equal keys the first wins. A header
    // without its bracket still counts. The row with a zero byte gives its length, 10, because a
    // plain literal would end at that byte.
    const Case cases[] = {
        {"[a]\nk=1\n", "A", "K", true, "1"},
        {"[a]\rk = 2 \r", "a", "k", true, "2"},
        {"[a]\r\nno equals here\r\nk=3", "a", "k", true, "3"},
        {"k=0\n[a]\nx=1", "a", "k", false, ""},
        {"[a]\nk=1\n[b]\n[A]\nk=2\nj=4", "a", "j", true, "4"},
        {"[a]\nk=1\nK=2", "a", "k", true, "1"},
        {std::string("[a]\nk=x\0y\n", 10), "a", "k", true, std::string("x\0y", 3)},
        {"[a\nk=5", "a", "k", true, "5"},
        {"[a]\n;k=6\n=7", "a", "k", false, ""},
        {"[a]\nk=" + std::string(100000, 'v'), "a", "k", true, std::string(100000, 'v')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        CIniFile ini;
        ini.parse(c.text);
        std::string out;
        EXPECT_EQ(ini.readString(c.section, c.key, out), c.found);
        EXPECT_EQ(out, c.value);
        // The text it would write reads back the same.
        CIniFile again;
        again.parse(ini.format());
        // Formatting tidies the text, so the comparison is between two formatted results and not
        // with the input.
        EXPECT_EQ(again.format(), ini.format());
    }
}

// A file that is missing or cannot be read (a folder of that name) reads as empty, and a
// write that cannot replace it says why, leaving it as it was.
TEST(IniFile, AFileThatCannotBeReadOrWrittenIsEmptyAndSaysWhy)
{
    testing_support::CScratchFolder folder;
    std::filesystem::create_directory(folder / "dir.ini");
    struct Case {
        std::string path;
        int error;
    };
    // Each path fails in its own way: a folder in the file's place, a parent folder that does not
    // exist, and no path at all.
    const Case cases[] = {
        {folder / "dir.ini", EISDIR},
        {folder / "missing/x.ini", ENOENT},
        {"", EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CIniFile ini(c.path);
        EXPECT_EQ(ini.format(), "");
        const common::RFileWrite written = ini.writeString("a", "b", "c");
        EXPECT_EQ(written.error, c.error) << written.cause();
        std::string value;
        // The value stays in memory although the write failed.
        EXPECT_TRUE(ini.readString("a", "b", value));
        // Deleting what is not there writes nothing.
        EXPECT_TRUE(ini.deleteKey("none", "b"));
        EXPECT_TRUE(ini.deleteSection("none"));
        // Section a is in memory from the failed write, so deleting it has to write and meets the
        // same error.
        EXPECT_EQ(ini.deleteSection("a").error, c.error);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.ini"));
}

TEST(IniFile, AnyBytesParseAndFormatBackTheSame)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        std::string text(random() % 200, '\0');
        // The literal lists 13 characters and index 13 is its closing zero, so zero bytes come up
        // twice as often as the others.
        for (char& c : text) c = "[]=;ab \t\r\n\0\xffK"[random() % 14];
        CIniFile ini;
        ini.parse(text);
        CIniFile again;
        again.parse(ini.format());
        ASSERT_EQ(again.format(), ini.format()) << round;
    }
}

TEST(IniFile, LenientNumbers)
{
    struct Case {
        const char* text;
        double value;
    };
    // A comma serves as the decimal point. A minus flips the sign wherever it stands, so "1-2" is
    // -12 and the two in "1e--2" cancel out to give 100. Reading stops at a plus, a blank, a
    // second point or a second e, keeping what came before. A zero mantissa stays 0 under a huge
    // exponent, while 1 goes to infinity.
    const Case cases[] = {
        {"1,5", 1.5},   {"2e3", 2000},     {"12abc", 12},   {"+5", 0},     {"1-2", -12},    {"", 0},
        {"1.5.5", 1.5}, {"1e2e3", 100},    {"1e-2", 0.01},  {"-1e-2", -0.01}, {"1e--2", 100}, {" 5", 0},
        {"1E20", 1e20}, {"0e99999999999999", 0},            {"1e99999999999999", INFINITY},
        {"1e-99999999999999", 0},          {"9999999999999999999999e-20", 99.99999999999999},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(MYSTRTOFLOAT(c.text), c.value) << c.text;
}

TEST(IniFile, GeneralNumberText)
{
    struct Case {
        double value;
        const char* text;
    };
    // At most 15 significant digits are kept. 123456789012345 just fits as plain digits, while
    // 999999999999999.9 rounds up to 1E15 and takes the exponent form. On the small side 0.0001 is
    // still plain and 1.5E-5 is not. Negative zero loses its sign.
    const Case cases[] = {
        {0, "0"},           {-0.0, "0"},        {1e20, "1E20"},       {1.5e-5, "1.5E-5"}, {0.0001, "0.0001"},
        {0.1, "0.1"},       {-2.5, "-2.5"},     {1.0 / 3, "0.333333333333333"},      {123456789012345, "123456789012345"},
        {1e15, "1E15"},     {999999999999999.9, "1E15"}, {10, "10"},   {-1e-300, "-1E-300"}, {INFINITY, "INF"},
    };
    // The text must keep its point even where the locale writes a decimal comma.
    testing_support::inBothLocales([&] {
        for (const Case& c : cases) EXPECT_EQ(FLOATTOSTR(c.value), c.text) << c.value;
    });
}

}  // namespace
}  // namespace quon
