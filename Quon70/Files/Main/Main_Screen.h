// Main_Screen.h: the loading screen as loading and preparation see it. The runner installs
// the one drawn in the SDL window; without one, the calls do nothing (headless loads, tests).
#pragma once
#include <memory>
#include <string>

namespace quon {

class CLoadScreen {
public:
    virtual ~CLoadScreen() = default;
    // Starts SDL and opens the window; on failure fills error with SDL's own text.
    virtual bool INITSDL(std::string& error) = 0;
    // Turns the option images into the loading surfaces and shows (0, "Loading").
    virtual void SHOWFORM(bool debug) = 0;
    // Shows the start-up logo for its pause, when the bundle holds one.
    virtual void SHOWLOGO() = 0;
    // Draws the screen at value percent and sets the window caption.
    virtual void DISPLAYPROGRESS(int value, const std::string& caption) = 0;
    // Clears the window to black and presents it (the last preparation step).
    virtual void CLEARSCREEN() = 0;
};

// The loading screen in the runner's window: the loading image centred, the progress bar
// stretched along its bottom, each call drawn over the last and presented.
class CWindowLoadScreen final : public CLoadScreen {
public:
    CWindowLoadScreen();
    ~CWindowLoadScreen() override;
    bool INITSDL(std::string& error) override;
    void SHOWFORM(bool debug) override;
    void SHOWLOGO() override;
    void DISPLAYPROGRESS(int value, const std::string& caption) override;
    void CLEARSCREEN() override;

    // How long the start-up logo stays (tests shorten it).
    int logoMilliseconds = 2000;

private:
    struct RSurfaces;
    std::unique_ptr<RSurfaces> surfaces;
};

// Installs the screen used from now on (none: the silent one); returns the previous one.
CLoadScreen* LOAD_SETSCREEN(CLoadScreen* screen);
CLoadScreen& LOAD_SCREEN();

inline void LOAD_SHOWFORM(bool debug) { LOAD_SCREEN().SHOWFORM(debug); }
inline void LOAD_SHOWLOGO() { LOAD_SCREEN().SHOWLOGO(); }
inline void LOAD_DISPLAYPROGRESS(int value, const std::string& caption) { LOAD_SCREEN().DISPLAYPROGRESS(value, caption); }

}  // namespace quon
