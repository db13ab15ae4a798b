// Quon70: the runner's process entry. Hands the command line to the main program.
#include <cstdio>

int main(int argc, char** argv)
{
    std::fprintf(stderr, "Quon70: no game can be played yet.\n");
    return 1;
}
