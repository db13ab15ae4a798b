// Support_CommandLine.cpp: the options both programs know and their answers.
#include "Support/Support_CommandLine.h"

namespace common {

// The first argument that is neither "--" nor a name settles the answer and ends the reading,
// leaving arguments empty. After a name nothing more is taken as an option: "file --help" is Go
// with both words.
RCommandLine COMMANDLINE_READ(const std::vector<std::string>& arguments)
{
    RCommandLine line;
    std::size_t next = 0;
    for (; next < arguments.size(); ++next) {
        const std::string& argument = arguments[next];
        // A lone dash is a name, as programs take it for standard input.
        if (argument.size() < 2 || argument[0] != '-') break;
        // Steps over the dashes, so "-- -level" hands on "-level" as a name. With nothing behind
        // them the list is empty.
        if (argument == "--") {
            ++next;
            break;
        }
        if (argument == "--help" || argument == "-h") line.what = TCommandLine::Help;
        else if (argument == "--version") line.what = TCommandLine::Version;
        else {
            line.what = TCommandLine::Wrong;
            line.wrong = argument;
        }
        return line;
    }
    // Here next is at the first name, or at the end when there is none.
    line.arguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());
    return line;
}

std::string COMMANDLINE_USAGE(const RProgramText& program)
{
    return std::string("Usage: ") + program.command + " [OPTION]... " + program.synopsis + "\n" + program.description +
           "\n\nOptions:\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n";
}

// Go prints nothing and returns 0 just as an answered Help or Version does, so the caller must
// look at line.what to know whether to go on.
int COMMANDLINE_ANSWER(const RCommandLine& line, const RProgramText& program, std::FILE* out, std::FILE* err)
{
    switch (line.what) {
    case TCommandLine::Help: std::fputs(COMMANDLINE_USAGE(program).c_str(), out); return 0;
    case TCommandLine::Version: std::fprintf(out, "%s %s\n", program.name, program.version); return 0;
    case TCommandLine::Wrong:
        std::fprintf(err, "%s: unknown option '%s'\nTry '%s --help' for more information.\n", program.command,
                     line.wrong.c_str(), program.command);
        return 2;
    case TCommandLine::Go: break;
    }
    return 0;
}

}  // namespace common
