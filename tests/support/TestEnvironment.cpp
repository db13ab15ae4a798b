// TestEnvironment.cpp: every test program runs headless, whoever starts it: dummy audio,
// offscreen Qt, and message boxes answered by their default instead of waiting.
#include <cstdlib>

namespace {

struct HeadlessEnvironment {
    HeadlessEnvironment()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("VELMORA_NONINTERACTIVE", "1", 0);
    }
};

const HeadlessEnvironment headless;

}  // namespace
