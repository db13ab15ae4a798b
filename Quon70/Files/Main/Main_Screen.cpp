// Main_Screen.cpp: the installed loading screen and the silent one used without a window.
#include "Main/Main_Screen.h"

namespace quon {
namespace {

class CSilentScreen final : public CLoadScreen {
public:
    bool INITSDL(std::string&) override { return true; }
    void SHOWFORM(bool) override {}
    void SHOWLOGO() override {}
    void DISPLAYPROGRESS(int, const std::string&) override {}
    void CLEARSCREEN() override {}
};

CSilentScreen silentScreen;
CLoadScreen* currentScreen = nullptr;

}  // namespace

CLoadScreen* LOAD_SETSCREEN(CLoadScreen* screen)
{
    CLoadScreen* previous = currentScreen;
    currentScreen = screen;
    return previous;
}

CLoadScreen& LOAD_SCREEN() { return currentScreen ? *currentScreen : silentScreen; }

}  // namespace quon
