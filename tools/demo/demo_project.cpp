// demo_project: makes the demo project and builds its game, as the editor does, into a
// folder: demo_project <editor's program folder> <folder>. The editor's program folder
// holds its "lib" folder, and its bundle lies beside the runner's.
#include <cstdio>
#include <string>

#include "Demo_Project.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: demo_project <editor's program folder> <folder>\n");
        return 2;
    }
    std::string programFolder = argv[1];
    if (programFolder.empty() || programFolder.back() != '/') programFolder += '/';
    const std::string failure = demo::writeDemo(programFolder, argv[2]);
    if (!failure.empty()) {
        std::fprintf(stderr, "demo_project: %s\n", failure.c_str());
        return 1;
    }
    std::printf("Wrote %s and %s\n", demo::projectPath(argv[2]).c_str(), demo::bundlePath(argv[2]).c_str());
    return 0;
}
