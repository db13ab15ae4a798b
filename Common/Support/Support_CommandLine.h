// Support_CommandLine.h: the command-line conventions both programs keep: "--help" (or
// "-h") and "--version" answered on standard output without a window, a wrong option said
// on standard error, and "--" before a name that begins with a dash.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace common {

enum class TCommandLine { Go, Help, Version, Wrong };

struct RCommandLine {
    TCommandLine what = TCommandLine::Go;
    // What the program works with: the arguments from the first one that is no option on,
    // the "--" before them taken out.
    std::vector<std::string> arguments;
    // The option not known, for Wrong.
    std::string wrong;
};

// Reads the options in front of the program's arguments; the first option that asks for
// an answer or is not known decides.
RCommandLine COMMANDLINE_READ(const std::vector<std::string>& arguments);

// What a program says about itself: its command, the name and version it shows, the line
// of what it takes and the text that follows the options in its usage.
struct RProgramText {
    const char* command;
    const char* name;
    const char* version;
    const char* synopsis;
    const char* description;
};

// The usage text of "--help".
std::string COMMANDLINE_USAGE(const RProgramText& program);
// Answers what LINE asks that is not the program's work: the usage or the version on OUT
// (status 0), a wrong option on ERR (status 2).
int COMMANDLINE_ANSWER(const RCommandLine& line, const RProgramText& program, std::FILE* out = stdout,
                       std::FILE* err = stderr);

}  // namespace common
