// Quon70_Player.h: drives a built program, the runner playing a game or the editor: the
// program runs as a child in a folder under the test display, its standard output and
// error come back through a pipe, keys, clicks and pointer moves reach its window through the X test
// extension, and what the window shows is read back as the program draws it.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "GameWriter/GameWriter.h"
#include "Support/Support_Bitmap.h"

// Xlib's connection and events; its headers stay in the .cpp (their macros clash with
// gtest's).
struct _XDisplay;
union _XEvent;

// The records of a game's objects and rooms, declared only: their header stays out of the
// editor's Qt tests, where the toolkit defines "slots", one of its names, as a macro.
namespace quon::records {
struct RObject;
struct RRoom;
}  // namespace quon::records

namespace testing_support {

// A picture the runner saved (a screenshot), or an empty one when it cannot be read.
common::CBitmap readPicture(const std::filesystem::path& file);

// GAME's objects and rooms: OBJECT alone, standing at (0, 0) in ROOM.
void placeOneObject(gamewriter::RGame& game, const quon::records::RObject& object, quon::records::RRoom room);

// A game whose one object runs CREATE once, STEP every step and DRAW (when given) in its
// draw event, alone in a 64 x 48 room of colour 0x603010.
gamewriter::RGame controllerGame(std::int32_t gameId, const std::string& create, const std::string& step,
                                 const std::string& draw = "");

class CProgramPlay {
public:
    // How long any one wait may last before the program counts as hung.
    static constexpr std::chrono::seconds kLimit{20};

    // Starts PROGRAM with ARGUMENTS in FOLDER. The display is watched for new windows
    // before the program starts, so none of its windows can be missed.
    CProgramPlay(const std::string& program, const std::filesystem::path& folder,
                const std::vector<std::string>& arguments);
    ~CProgramPlay();
    CProgramPlay(const CProgramPlay&) = delete;
    CProgramPlay& operator=(const CProgramPlay&) = delete;

    // Whether the display opened and the program started.
    bool started() const { return pid > 0 && display != nullptr; }
    // Blocks until a window of the program, or of a program it started (the runner of the
    // editor's test run), has a title starting with TITLE and is shown; false when the
    // program ends first or the limit passes. The window gets the keyboard focus.
    bool waitForTitle(std::string_view title);
    // As waitForTitle, but the focus stays where it is and so does the window the other
    // calls act on: blocks until the window is shown and its program has caught up with
    // that (a focus it takes for the window is taken by then). The window, or 0.
    unsigned long waitForShown(std::string_view title);
    // The window keys go to, and a return to one found before.
    unsigned long window() const { return gameWindow; }
    void useWindow(unsigned long window) { gameWindow = window; }
    // Makes the shown window of the program whose title starts with TITLE the one the
    // other calls act on, and gives it the focus again, as the editor's main window after
    // one of its dialogs closed; false when there is none.
    bool returnTo(std::string_view title);
    // As returnTo, but the focus stays where it is: the window is only the one read.
    bool lookAt(std::string_view title);
    // Blocks until that window is hidden (MAPPED false) or shown again, as the editor hides
    // its main window during a test run; a window shown again gets the focus back.
    bool waitForMapping(bool mapped);
    // Blocks until the window has the keyboard focus, given by its own program, as the
    // editor's main window takes it back after a test run: nothing here gives it. False when
    // the program ends first or the limit passes.
    bool waitForOwnFocus();
    // Blocks until the program has written and closed (or moved into place) a file of that
    // name in its folder, since it started; false when it ends first or the limit passes.
    bool waitForFile(std::string_view name);
    // Blocks until the program has written TEXT to its standard output or error; false when
    // it ends first or the limit passes.
    bool waitForOutput(std::string_view text);
    // Moves the pointer to (x, y) of the game window's drawing area.
    void movePointer(int x, int y);
    // Presses or releases a pointer button (1 left, 2 middle, 3 right) where the pointer is.
    void button(unsigned int number, bool down);
    // Clicks the first mouse button COUNT times (2: a double click) at (x, y) of the window
    // as picture() shows it.
    void click(int x, int y, int count = 1);
    // What the window shows now, 24 bits a pixel; empty when it is not shown.
    common::CBitmap picture();
    // Blocks until the window shows a picture for which SHOWN is true: tried at once and
    // again after each time the program draws into the window (the display's damage
    // reports say when), so a test never reads a window before it is drawn; false when the
    // program ends first or the limit passes.
    bool waitForPicture(const std::function<bool(const common::CBitmap&)>& shown);
    // Presses or releases the key of the X key symbol in the game window.
    void key(unsigned long keysym, bool down);
    // Types TEXT (printable ASCII) key by key, with Shift where a character needs it.
    void type(std::string_view text);
    // Moves the pointer to (x, y) of the screen.
    void pointAt(int x, int y);
    // A click of button NUMBER at (x, y) of the screen: pointed at, pressed and released.
    void clickOnScreen(int x, int y, int number = 1);
    // Blocks until the top-level window under (x, y) of the screen is shown exactly at
    // (left, top) with that size: a window the program has just shown takes clicks only once
    // the display has mapped it there.
    bool waitForTopLevelAt(int x, int y, int left, int top, int width, int height);
    // Asks the game window to close, as its close button does.
    void close();
    // The window's icon as the window manager reads it: the _NET_WM_ICON property, else the
    // WM hints' icon pixmap with its mask; an empty picture without either.
    common::CBitmap windowIcon();
    // The first picture of the window's _NET_WM_ICON property alone, as desktops read it now;
    // empty without one.
    common::CBitmap desktopIcon();
    // A text property of the window ("WM_CLASS": the instance and the class, each ended by
    // a zero byte), as it is stored; "" without it.
    std::string windowText(const char* property);
    // The 32-bit items of a window property (atoms, cardinals, Motif hints), as stored;
    // empty without it.
    std::vector<long> windowItems(const char* property);
    // The names of the atoms a window property holds (_NET_WM_STATE).
    std::vector<std::string> windowAtoms(const char* property);
    // The window's size hints: the smallest and the largest size the window manager may give
    // it; 0 where the program set no such limit. False without hints.
    bool sizeHints(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight);
    // Where the window's top left stands on the screen.
    bool placeOnScreen(int& x, int& y);
    // The size of the window as the window manager sees it.
    bool windowSize(int& width, int& height);
    // Resizes the window as a window manager does when the player drags its edge.
    void resizeWindow(int width, int height);
    // Blocks until the whole screen shows a picture for which SHOWN is true: tried at once
    // and again after each drawing anywhere on it; false when the program ends first or
    // the limit passes.
    bool waitForScreen(const std::function<bool(const common::CBitmap&)>& shown);
    // Takes the keyboard focus from the program's windows, or gives it back to the game's.
    void takeFocus();
    void giveFocus() { focusGameWindow(); }
    // The window the window is transient for (WM_TRANSIENT_FOR): the one it stands over;
    // 0 without one.
    unsigned long transientFor();
    // Blocks until the program ends: its exit status, or -1 when a signal ended it or
    // it was still running at the limit (then it is killed).
    int finish();
    // What the screen shows where the shown window stands, windows over it included, as a
    // user sees it: read from the root window once the window has put its picture on all of
    // its area. The window is exposed again first, as an uncovered window is, so a picture
    // it put there before the call counts too. Empty when the window is not shown or has
    // not drawn all of itself within the limit.
    common::CBitmap screenOfWindow();
    // Everything the program wrote to its standard output and error so far.
    const std::string& output() const { return out; }
    // The program's process, and what another waiter needs to wake on the program: its
    // output pipe and the X connection (both -1 before it started). Whoever wakes on the
    // pipe calls takeOutput, which is false once the program closed it (it is ending).
    pid_t processId() const { return pid; }
    int outputPipe() const { return outFd; }
    int displayConnection() const;
    bool takeOutput() { return !outputClosed && readOutput(); }

private:
    using TClock = std::chrono::steady_clock;
    // The window the game draws in: the only child of its top-level window, if it has one.
    unsigned long drawingArea();
    // Reads what the program wrote; false once it closed its output (it is ending).
    bool readOutput();
    // Takes the file events that are there into writtenFiles.
    void readFolderEvents();
    // Blocks until the X connection or the output pipe has something, or the deadline.
    bool waitForInput(TClock::time_point deadline, bool watchDisplay);
    // Watches a new top-level window for title changes; true when it already has TITLE.
    bool watch(unsigned long window, std::string_view title);
    bool titled(unsigned long window, std::string_view title);
    // Whether WINDOW belongs to the program or a program it started (SDL and Qt mark their
    // windows with the process id).
    bool ours(unsigned long window);
    void focusGameWindow();
    // Pings WINDOW's program, as a window manager does, and blocks until it answers: it
    // has then handled every event it had before. True at once for a window that does not
    // take pings; false when the program ends or the limit passes first.
    bool catchUp(unsigned long window);
    // Blocks until an event of the display makes DONE true; false when the program ends
    // first or the limit (or DEADLINE) passes.
    bool waitForEvent(const std::function<bool(const _XEvent&)>& done);
    bool waitForEvent(const std::function<bool(const _XEvent&)>& done, TClock::time_point deadline);

    _XDisplay* display = nullptr;
    // The first event number of the damage extension, -1 without it.
    int damageEvents = -1;
    pid_t pid = -1;
    int outFd = -1;
    // Notes the files written in the runner's folder, from before the runner starts.
    int folderWatch = -1;
    std::set<std::string> writtenFiles;
    bool outputClosed = false;
    std::string out;
    unsigned long gameWindow = 0;
    std::set<unsigned char> heldKeys;
    std::set<unsigned int> heldButtons;
    long pings = 0;
};

}  // namespace testing_support
