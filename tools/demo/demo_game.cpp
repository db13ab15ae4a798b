// demo_game: writes the demo game to the path given (Demo.v70 by default).
#include <cstdio>
#include <string>

#include "DemoGame.h"

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : "Demo.v70";
    if (!gamewriter::WriteGameFile(quon::demo::demoGame(), path)) {
        std::fprintf(stderr, "Cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
