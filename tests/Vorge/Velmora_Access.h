// Velmora_Access.h: what a user sees of the editor, read as assistive technology reads it.
// The editor runs with its accessibility on, over a session bus of the test program's own;
// the controls of its windows (their kind, caption and place on the screen) come from the
// accessibility bus, and the user's clicks and keys go to those places through the X test
// extension (CProgramPlay). Nothing here calls into the editor's code.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quon70/Quon70_Player.h"

// GLib's and the accessibility library's types stay in the .cpp.
struct _AtspiAccessible;
struct _AtspiEventListener;

namespace testing_support {

// Starts, once for the test program, a session bus with the accessibility bus behind it,
// and gives programs started afterwards the environment that turns their accessibility
// on. False when the bus could not be started.
bool startAccessBus();

// One control as the screen shows it.
struct RControl {
    // The accessibility role's name ("push button", "page tab", "list item", "frame",
    // "dialog", "check box", "text", "menu item", ...) and the control's caption.
    std::string role;
    std::string name;
    // Its place on the screen.
    int x = 0, y = 0, width = 0, height = 0;
    bool enabled = false;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
    bool inside(const RControl& other) const
    {
        return x >= other.x && y >= other.y && x + width <= other.x + other.width &&
               y + height <= other.y + other.height;
    }
};

class CScreenReader {
public:
    // Reads the controls of PROGRAM (and of the programs it starts).
    explicit CScreenReader(CProgramPlay& program);
    ~CScreenReader();
    CScreenReader(const CScreenReader&) = delete;
    CScreenReader& operator=(const CScreenReader&) = delete;

    // Every control on the screen inside the window (a main window, an inner window of the
    // main window or a dialog) whose caption starts with WINDOW, the window itself first; an
    // empty list when there is no such window showing. An empty WINDOW stands for all the
    // program's windows.
    std::vector<RControl> controls(std::string_view window);
    // The program's top-level windows that show (its main window, dialogs, popup menus),
    // without what they hold.
    std::vector<RControl> topWindows();
    // The first control of that window with that role and caption (the caption compared
    // whole), when one is showing.
    std::optional<RControl> find(std::string_view window, std::string_view role, std::string_view name);
    // Every control below the first control of that role and caption in the window, hidden
    // ones too when HIDDENTOO (a page of a tab widget, scrolled out of view).
    std::vector<RControl> below(std::string_view window, std::string_view role, std::string_view name, bool hiddenToo);
    // The range of a control that has a value (a scroll bar, a slider), and its value set
    // as assistive technology sets it; false when the control is not showing or has none.
    std::optional<std::pair<double, double>> range(std::string_view window, const RControl& control);
    bool setValue(std::string_view window, const RControl& control, double value);
    // The value such a control (a spin box too) has now, asked of the program; none when the
    // control is not showing or has none.
    std::optional<double> valueNow(std::string_view window, const RControl& control);
    // The caption CONTROL shows now, asked of the program rather than taken from what the
    // bus remembers: a status line's message changes without the program telling the bus.
    // "" when the control is not showing.
    std::string captionNow(std::string_view window, const RControl& control);
    // The innermost control at (x, y) of the screen in that window, the one a click there
    // reaches, when there is one.
    std::optional<RControl> at(std::string_view window, int x, int y);
    // Blocks until DONE holds, looking again whenever the program tells the bus or the X
    // server of a change; false when the program ends first or the limit passes.
    bool waitUntil(const std::function<bool()>& done);
    // Blocks until the control shows, and gives it.
    std::optional<RControl> waitFor(std::string_view window, std::string_view role, std::string_view name);
    // Everything showing of the program, one line a control, for a failure's message.
    std::string describe(std::string_view window = {});
    // Called for every change the program tells the bus of.
    void changed() { ++changes; }

private:
    _AtspiAccessible* application();
    // The program's top-level windows and popup menus that show, each with a reference the
    // caller drops.
    std::vector<_AtspiAccessible*> topLevels();
    // The showing windows of the program whose captions start with WINDOW.
    std::vector<_AtspiAccessible*> windows(std::string_view window);
    // The first of them, with a reference the caller drops; none when there is none.
    _AtspiAccessible* window(std::string_view caption);
    // The showing node of that window that is CONTROL, with a reference the caller drops.
    _AtspiAccessible* node(std::string_view caption, const RControl& control);

    CProgramPlay& program;
    _AtspiEventListener* listener = nullptr;
    _AtspiAccessible* found = nullptr;
    // Popup menus are nobody's children; they are known from what they tell the bus.
    std::vector<_AtspiAccessible*> popups;
    friend void notePopup(CScreenReader&, _AtspiAccessible*);
    // The window of the last look, and the caption it was looked for by.
    _AtspiAccessible* lastWindow = nullptr;
    std::string lastCaption;
    int changes = 0;
};

}  // namespace testing_support
