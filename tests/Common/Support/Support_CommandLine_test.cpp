// Support_CommandLine_test.cpp: the options both programs know, what is left for them, and
// the answers on the standard streams.
#include "Support/Support_CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/FileText.h"
#include "support/ScratchFolder.h"

using namespace common;

namespace {

// The first text starts error lines and the usage line, the second goes before the version number;
// they differ in case so that a mix-up shows.
constexpr RProgramText kProgram = {"tool", "Tool", "9.8.7", "[FILE]", "Does the tool's work."};

}  // namespace

TEST(CommandLine, OptionsComeBeforeWhatTheProgramTakes)
{
    using V = std::vector<std::string>;
    struct Case {
        V arguments;
        TCommandLine what;
        V rest;
        const char* wrong;
    };
    // Reading stops at the first word that settles the matter. A plain word or a lone "-" ends the
    // options and is kept with all after it; "--" ends them too but is dropped. So "--version"
    // wins over a later "--help", and "--verbose" is wrong before "--help" is seen.
    const Case cases[] = {
        {{}, TCommandLine::Go, {}, ""},
        {{"game.v70", "--help", "-x"}, TCommandLine::Go, {"game.v70", "--help", "-x"}, ""},
        {{"--help"}, TCommandLine::Help, {}, ""},
        {{"-h", "game.v70"}, TCommandLine::Help, {}, ""},
        {{"--version", "--help"}, TCommandLine::Version, {}, ""},
        {{"--", "--help"}, TCommandLine::Go, {"--help"}, ""},
        {{"-", "a"}, TCommandLine::Go, {"-", "a"}, ""},
        {{"--verbose", "--help"}, TCommandLine::Wrong, {}, "--verbose"},
        {{"-x"}, TCommandLine::Wrong, {}, "-x"},
    };
    for (const Case& c : cases) {
        // front() on an empty vector is undefined, and the first case has no arguments.
        SCOPED_TRACE(c.arguments.empty() ? std::string("none") : c.arguments.front());
        const RCommandLine line = COMMANDLINE_READ(c.arguments);
        EXPECT_EQ(line.what, c.what);
        EXPECT_EQ(line.arguments, c.rest);
        EXPECT_EQ(line.wrong, c.wrong);
    }
}

TEST(CommandLine, AnswersGoToTheirStreamsWithTheirStatus)
{
    testing_support::CScratchFolder scratch;
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out, err;
    };
    const Case cases[] = {
        {{"--version"}, 0, "Tool 9.8.7\n", ""},
        {{"-h"}, 0, COMMANDLINE_USAGE(kProgram), ""},
        {{"--nope"}, 2, "", "tool: unknown option '--nope'\nTry 'tool --help' for more information.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        // Mode "w" empties the file, so no text from the previous case is left to be compared.
        std::FILE* out = std::fopen((scratch / "out").c_str(), "w");
        std::FILE* err = std::fopen((scratch / "err").c_str(), "w");
        ASSERT_TRUE(out && err);
        EXPECT_EQ(COMMANDLINE_ANSWER(COMMANDLINE_READ(c.arguments), kProgram, out, err), c.status);
        // Closing flushes the buffered text; reading the files before that could find them empty.
        std::fclose(out);
        std::fclose(err);
        EXPECT_EQ(testing_support::readFileText(scratch / "out"), c.out);
        EXPECT_EQ(testing_support::readFileText(scratch / "err"), c.err);
    }
    // The "-h" case compares the output with COMMANDLINE_USAGE itself and would pass with any
    // wording, so the text is spelled out once here.
    EXPECT_EQ(COMMANDLINE_USAGE(kProgram),
              "Usage: tool [OPTION]... [FILE]\nDoes the tool's work.\n\nOptions:\n"
              "  -h, --help     show this help and exit\n"
              "      --version  show the version and exit\n");
}
