// Quon70_Player.cpp: a program as a child process, its output pipe and scripted X input.
#include "Quon70/Quon70_Player.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "GameWriter/GameRecords.h"
#include "support/FileText.h"

// Runs a program as a child process on an X display, plays it with faked keys and pointer input,
// and reads back its output, the files it writes and what its windows show. The waits block in
// poll on the output pipe and on whatever else they watch, and they empty the pipe as they go,
// ending at a match, at the end of the output or at a deadline of kLimit. A successful
// waitForTitle, lookAt or returnTo picks gameWindow, and the methods that act on the game's window
// do nothing or give an empty result until then. A run ends with finish, which collects the exit
// status; the destructor kills a program that was not finished and releases held keys and buttons.
// The free functions at the top build small games to play and load pictures.
extern char** environ;

namespace testing_support {

// A file without content and one that does not decode both give an empty bitmap, so a caller can
// test the picture alone; the decoder's error text is dropped.
common::CBitmap readPicture(const std::filesystem::path& file)
{
    const std::string bytes = readFileText(file);
    common::CBitmap picture;
    std::string error;
    if (bytes.empty() || !picture.loadBMP(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error))
        return {};
    return picture;
}

// Replaces the game's object and room sections, so a second call does not add a second object. The
// room is taken by value: the instance is added to a copy and the caller's room stays as it was.
void placeOneObject(gamewriter::RGame& game, const quon::records::RObject& object, quon::records::RRoom room)
{
    namespace rec = quon::records;
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(400, rec::slots("object", {rec::object(object)}));
    // 100001 is the instance's id, the number a fatal error in its creation code names; the 100002
    // below lies one past it.
    room.instances.push_back({0, 0, 0, 100001});
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(room)}, 100002);
}

// The controller sits in a 64x48 room at speed 30. The colour 0x603010 has red in its lowest byte,
// so the same room shows as 0x103060 in a picture read as RRGGBB.
gamewriter::RGame controllerGame(std::int32_t gameId, const std::string& create, const std::string& step,
                                 const std::string& draw)
{
    gamewriter::RGame game;
    game.gameId = gameId;
    quon::records::RObject controller;
    controller.events = {{0, 0, create}, {3, 0, step}};
    // Without draw code the object gets no draw event at all, rather than an empty one.
    if (!draw.empty()) controller.events.push_back({8, 0, draw});
    placeOneObject(game, controller, {.caption = "", .width = 64, .height = 48, .speed = 30, .color = 0x603010});
    return game;
}

namespace {

// A window may be gone by the time a request about it arrives; that is no failure here,
// and Xlib's default handler would end the test program.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Whether process CHILD is ANCESTOR or was started by it, directly or not.
bool descends(pid_t child, pid_t ancestor)
{
    // Climbs from parent to parent until it meets the ancestor. Process 1 ends the climb, and 32
    // steps bound it should the process table change underneath.
    for (int depth = 0; child > 1 && depth < 32; ++depth) {
        if (child == ancestor) return true;
        // "pid (name) state parent ...": the name may hold spaces and parentheses.
        std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
        std::string line;
        // A process that has ended meanwhile has no stat file, and then counts as no descendant.
        if (!std::getline(stat, line)) return false;
        // The last parenthesis ends the name, whatever the name holds. The parent starts four
        // characters on: in "812 (sh) S 640 ..." the parenthesis is at 7 and 640 starts at 11.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos || close + 4 >= line.size()) return false;
        child = static_cast<pid_t>(std::atol(line.c_str() + close + 4));
    }
    return false;
}

// A deadline already past gives 0, because poll takes a negative timeout as no limit. The rest is
// cut to whole milliseconds, so less than one left also gives 0.
int millisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

// Everything that could miss an early sign of the program is set up before it is spawned: the
// selection on the root window, the folder watch and the pipe. A step that fails returns early and
// leaves the object without a running program, so callers check started() first.
CProgramPlay::CProgramPlay(const std::string& program, const std::filesystem::path& folder,
                         const std::vector<std::string>& arguments)
{
    display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    int event = 0, error = 0, major = 0, minor = 0;
    // All input goes through XTest. Without it the display is dropped again, and the null pointer
    // makes the input methods return at once.
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        display = nullptr;
        return;
    }
    // Damage reports are optional: -1 marks them as absent, and waitForPicture and waitForScreen
    // then return false instead of waiting for events that cannot come.
    if (int damageErrors = 0; !XDamageQueryExtension(display, &damageEvents, &damageErrors)) damageEvents = -1;
    // Xlib keeps one error handler for the whole process, not one per display; this one stands
    // until the destructor puts the default back.
    XSetErrorHandler(ignoreXError);
    // The program makes its own connection; it must not share this one.
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    // SDL makes its windows as children of the root: their creation is the first sign.
    // Answers to a ping come back to the root as well.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask | StructureNotifyMask);
    // Makes the server act on the selection before the program starts, so that its first window is
    // reported.
    XSync(display, False);
    // So too for the files it writes.
    folderWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // A file counts once it is closed after writing or moved into the folder, not when it is
    // created, so a name in writtenFiles stands for a file whose writer was done with it.
    if (folderWatch >= 0) inotify_add_watch(folderWatch, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);

    int fds[2];
    // Both ends close on exec; the copies that dup2 makes in the child as its output streams do
    // not carry that flag and stay open.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    std::vector<std::string> args = {program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must neither change nor go away before
    // posix_spawn returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child changes folder before it runs the program, so a relative program path would be
    // looked up from that folder and not from the test's own.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // Both streams come back as a terminal shows them: the log's errors go to the second.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The write end is closed on this side by now. If it stayed open here, the pipe would never
    // report its end, and finish and the other waits would run to their limit.
    outFd = fds[0];
    // Reads take what is there and never wait: poll does the waiting.
    fcntl(outFd, F_SETFL, fcntl(outFd, F_GETFL) | O_NONBLOCK);
}

// The input is released while the display is still open, and the default error handler comes back
// only after the last request on it.
CProgramPlay::~CProgramPlay()
{
    if (display != nullptr) {
        // A key left down would stay down for every later test on this display.
        for (unsigned char code : heldKeys) XTestFakeKeyEvent(display, code, False, CurrentTime);
        for (unsigned int number : heldButtons) XTestFakeButtonEvent(display, number, False, CurrentTime);
        XSync(display, False);
        XCloseDisplay(display);
        XSetErrorHandler(nullptr);
    }
    // finish sets pid to -1 once it has collected the program, so this kills and collects only a
    // program that was left running, as after a failed assertion.
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (outFd >= 0) ::close(outFd);
    if (folderWatch >= 0) ::close(folderWatch);
}

// Takes everything the pipe holds at the moment. True means that the pipe is empty but open; false
// means that it ended or failed, which also sets outputClosed and so ends the waits.
bool CProgramPlay::readOutput()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(outFd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            // A read of zero bytes is the end of the pipe: no process holds its write end any
            // more.
            outputClosed = true;
            return false;
        } else if (errno == EAGAIN) {
            // Nothing left for now. An interrupted read matches none of the branches and goes
            // round the loop again.
            return true;
        } else if (errno != EINTR) {
            outputClosed = true;
            return false;
        }
    }
}

// Moves the pending reports into writtenFiles without waiting, since the watch was opened
// non-blocking. Names stay in the set for the whole run, and a file written twice is there once.
void CProgramPlay::readFolderEvents()
{
    // The records are read in place through a cast, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = read(folderWatch, buffer, sizeof buffer);
        if (n <= 0) return;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // A record without a name is about the folder itself. The name is padded with zero
            // bytes, and reading it as a C string drops them.
            if (e->len > 0) writtenFiles.insert(e->name);
            // Records vary in length: each is the fixed head plus len bytes of padded name, and
            // the next one starts right behind.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
}

// A file written at any time since the start counts, even before this call. The folder is read
// before outputClosed is looked at, so a file the program wrote just before it ended is still
// found.
bool CProgramPlay::waitForFile(std::string_view name)
{
    if (!started() || folderWatch < 0) return false;
    const auto deadline = TClock::now() + kLimit;
    for (;;) {
        readFolderEvents();
        if (writtenFiles.contains(std::string(name))) return true;
        if (outputClosed || TClock::now() >= deadline) return false;
        // Polls on its own rather than through waitForInput, which knows the pipe and the display
        // but not the folder watch.
        pollfd fds[2] = {{outFd, POLLIN, 0}, {folderWatch, POLLIN, 0}};
        const int n = poll(fds, 2, millisecondsUntil(deadline));
        if (n == 0) return false;
        if (n < 0 && errno != EINTR) return false;
        // The output is read here as well: a program that fills the pipe would otherwise block in
        // its write and never get to the file.
        if (fds[0].revents != 0) readOutput();
    }
}

// Searches all output since the start, so text printed before the call is found at once. The text
// is looked for before the end of the output is, so a program's last words count too.
bool CProgramPlay::waitForOutput(std::string_view text)
{
    if (!started()) return false;
    const auto deadline = TClock::now() + kLimit;
    for (;;) {
        if (out.find(text) != std::string::npos) return true;
        if (outputClosed || !waitForInput(deadline, false)) return false;
        readOutput();
    }
}

// True means that there is something to read on the pipe or the display, the end of the pipe
// included; it does not say which. Events that Xlib has already taken into its own queue do not
// wake it, so callers look through that queue first.
bool CProgramPlay::waitForInput(TClock::time_point deadline, bool watchDisplay)
{
    // poll passes over a negative descriptor, which is how the display is left out.
    pollfd fds[2] = {{outFd, POLLIN, 0}, {watchDisplay ? ConnectionNumber(display) : -1, POLLIN, 0}};
    for (;;) {
        // Past the limit there is no more waiting, however busy the program keeps the pipe
        // or the display: a poll without a timeout would find something there every time.
        if (TClock::now() >= deadline) return false;
        const int n = poll(fds, 2, millisecondsUntil(deadline));
        if (n > 0) return true;
        // A signal that interrupts the poll goes round again with the time that is left; any other
        // error ends the wait as the limit does.
        if (n == 0 || errno != EINTR) return false;
    }
}

// Goes by the process id that the window carries as a property. A window without one is not ours,
// and a window made by a child of the program is.
bool CProgramPlay::ours(unsigned long window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
            Success ||
        data == nullptr)
        return false;
    // Xlib stores a 32-bit item in an unsigned long, which has 64 bits on common 64-bit systems,
    // hence the cast to that type.
    const bool match =
        format == 32 && count == 1 && descends(static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)), pid);
    XFree(data);
    return match;
}

// TITLE needs to be only the beginning of the window's title: "W:64x48" is also met by "W:64x480".
// A test that needs the whole title ends it with a mark of its own, such as the '|' after a list
// of values.
bool CProgramPlay::titled(unsigned long window, std::string_view title)
{
    // Another client of the display may have a window of the same title.
    if (!ours(window)) return false;
    XTextProperty name{};
    if (!XGetWMName(display, window, &name) || name.value == nullptr) return false;
    // SDL stores plain text titles as they are, whatever encoding the property names.
    const std::string_view text(reinterpret_cast<const char*>(name.value), name.nitems);
    // Games add their score to the title.
    const bool match = text.starts_with(title);
    XFree(name.value);
    return match;
}

// Selecting comes before reading the title. A title set earlier is seen by the reading, and one
// set later arrives as a PropertyNotify, so none is missed in between.
bool CProgramPlay::watch(unsigned long window, std::string_view title)
{
    XSelectInput(display, window, PropertyChangeMask | StructureNotifyMask);
    XSync(display, False);
    // The title may have been set before the selection took effect.
    return titled(window, title);
}

// For waits of a single step; a caller that waits several times under one limit passes its own
// deadline to the other overload.
bool CProgramPlay::waitForEvent(const std::function<bool(const XEvent&)>& done)
{
    return waitForEvent(done, TClock::now() + kLimit);
}

// Takes events from the queue in order until DONE accepts one. The events it turns down are gone
// for later waits, while those behind the accepted one stay queued.
bool CProgramPlay::waitForEvent(const std::function<bool(const XEvent&)>& done, TClock::time_point deadline)
{
    if (!started()) return false;
    for (;;) {
        // The queue has to be empty before the wait below: an event that Xlib has already read
        // leaves nothing on the connection for poll to notice.
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            if (done(e)) return true;
        }
        if (outputClosed || !waitForInput(deadline, true)) return false;
        if (!readOutput() && outputClosed) return false;
    }
}

// Works from events alone: a new top-level window is watched and its title read, and a watched
// window is read again whenever its name changes. A title whose events an earlier wait has
// consumed is not found here; lookAt and returnTo find such a window by going through those that
// exist.
bool CProgramPlay::waitForTitle(std::string_view title)
{
    const Atom wmName = XA_WM_NAME;
    unsigned long candidate = 0;
    const bool found = waitForEvent([&](const XEvent& e) {
        if (e.type == CreateNotify && e.xcreatewindow.parent == DefaultRootWindow(display)) {
            if (watch(e.xcreatewindow.window, title)) candidate = e.xcreatewindow.window;
        } else if (e.type == PropertyNotify && e.xproperty.atom == wmName && e.xproperty.state == PropertyNewValue) {
            if (titled(e.xproperty.window, title)) candidate = e.xproperty.window;
        }
        return candidate != 0;
    });
    if (!found) return false;
    // Set only now, so a wait that fails leaves the earlier window chosen.
    gameWindow = candidate;
    // A window may get its title before it is shown; only a shown window takes the focus.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, gameWindow, &attributes);
    if (attributes.map_state != IsViewable && !waitForMapping(true)) return false;
    focusGameWindow();
    return true;
}

// Finds a window without making it gameWindow or giving it the focus, and returns its id, or 0 if
// it fails. It returns once the program has answered a ping, so the program has by then read the
// events sent to that window before.
unsigned long CProgramPlay::waitForShown(std::string_view title)
{
    if (!started()) return 0;
    unsigned long candidate = 0;
    // A window made while an earlier wait read the events may have its title already.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // Existing windows are watched as they are checked, so one that gets the title later is
    // reported to the wait below.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        for (unsigned int i = 0; i < count && candidate == 0; ++i)
            if (watch(children[i], title)) candidate = children[i];
    if (children != nullptr) XFree(children);
    const bool found = candidate != 0 || waitForEvent([&](const XEvent& e) {
        if (e.type == CreateNotify && e.xcreatewindow.parent == DefaultRootWindow(display)) {
            if (watch(e.xcreatewindow.window, title)) candidate = e.xcreatewindow.window;
        } else if (e.type == PropertyNotify && e.xproperty.atom == XA_WM_NAME &&
                   e.xproperty.state == PropertyNewValue) {
            if (titled(e.xproperty.window, title)) candidate = e.xproperty.window;
        }
        return candidate != 0;
    });
    if (!found) return 0;
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, candidate, &attributes);
    if (attributes.map_state != IsViewable &&
        !waitForEvent([&](const XEvent& e) { return e.type == MapNotify && e.xany.window == candidate; }))
        return 0;
    return catchUp(candidate) ? candidate : 0;
}

// Makes an existing window the game's window again and gives it the keyboard; like lookAt, it does
// not wait for one to appear.
bool CProgramPlay::returnTo(std::string_view title)
{
    if (!lookAt(title)) return false;
    focusGameWindow();
    return true;
}

// Looks once at the top-level windows there are now and takes the first that is shown and has the
// title. The focus stays where it is, and gameWindow keeps its value when none fits.
bool CProgramPlay::lookAt(std::string_view title)
{
    if (!started()) return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        if (titled(children[i], title) && XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            found = children[i];
    }
    if (children != nullptr) XFree(children);
    if (found == 0) return false;
    gameWindow = found;
    return true;
}

// Waits for the change and not for the state: a window that is already mapped gives no new event,
// so waitForTitle checks the map state before it calls this.
bool CProgramPlay::waitForMapping(bool mapped)
{
    if (gameWindow == 0) return false;
    const int wanted = mapped ? MapNotify : UnmapNotify;
    // xany.window holds the window the event was selected on. A mapping is reported on the root as
    // well, and only the report selected on the window itself by watch matches here.
    if (!waitForEvent([&](const XEvent& e) { return e.type == wanted && e.xany.window == gameWindow; })) return false;
    if (mapped) focusGameWindow();
    return true;
}

// Waits until the window has the keyboard without giving it the focus, which shows whether the
// program takes it by itself.
bool CProgramPlay::waitForOwnFocus()
{
    if (gameWindow == 0) return false;
    // A selection replaces this connection's earlier one on the window, so the title and structure
    // events are named again beside the focus.
    XSelectInput(display, gameWindow, PropertyChangeMask | StructureNotifyMask | FocusChangeMask);
    const auto focused = [&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        return focus == gameWindow;
    };
    if (focused()) return true;
    // The event may be an old one from the queue, with the focus gone elsewhere since, so the
    // server is asked again each time.
    return waitForEvent([&](const XEvent& e) { return e.type == FocusIn && e.xfocus.window == gameWindow && focused(); });
}

// Asks the window's program for a sign of life by the window manager's ping. X delivers events in
// order, so once the answer is back the program has read all that was sent to the window before.
bool CProgramPlay::catchUp(unsigned long window)
{
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    Atom* offered = nullptr;
    int count = 0;
    bool answers = false;
    if (XGetWMProtocols(display, window, &offered, &count) != 0) {
        answers = std::find(offered, offered + count, ping) != offered + count;
        XFree(offered);
    }
    // A window that does not offer the ping would never answer; it passes as caught up, without
    // any wait.
    if (!answers) return true;
    XEvent question{};
    question.xclient.type = ClientMessage;
    question.xclient.window = window;
    question.xclient.message_type = protocols;
    question.xclient.format = 32;
    question.xclient.data.l[0] = static_cast<long>(ping);
    // Each question carries a new number, which the program sends back unchanged, so a late answer
    // to an earlier ping is not taken for this one.
    question.xclient.data.l[1] = ++pings;
    question.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &question);
    XFlush(display);
    struct TAnswer {
        Atom protocols, ping;
        long token, window;
    } wanted{protocols, ping, pings, static_cast<long>(window)};
    // Xlib calls this as a plain C function, so it captures nothing and gets the wanted values
    // through the pointer argument.
    const auto isAnswer = [](Display*, XEvent* e, XPointer arg) -> Bool {
        const auto& a = *reinterpret_cast<const TAnswer*>(arg);
        return e->type == ClientMessage && e->xclient.message_type == a.protocols &&
               e->xclient.data.l[0] == static_cast<long>(a.ping) && e->xclient.data.l[1] == a.token &&
               e->xclient.data.l[2] == a.window;
    };
    // Only the answer is taken from the queue: the events before and after it stay for
    // the waits that follow.
    const auto deadline = TClock::now() + kLimit;
    for (;;) {
        XEvent answer;
        if (XCheckIfEvent(display, &answer, isAnswer, reinterpret_cast<XPointer>(&wanted))) return true;
        if (outputClosed || !waitForInput(deadline, true)) return false;
        if (!readOutput() && outputClosed) return false;
    }
}

// The window has to be shown by now, since X refuses the focus to one that is not and ignoreXError
// would hide that. The focus is given even when catchUp fails.
void CProgramPlay::focusGameWindow()
{
    // A program asks for the focus for a window it shows only once it reads that the window
    // is mapped, which may be after this process has read it: a window that answers pings
    // has its program catch up with its events first, so that no such request of the
    // program's comes after the focus given here.
    catchUp(gameWindow);
    // Without a window manager nobody gives the window the keyboard. The focus change
    // reaches SDL with the key map of that moment, so later presses count as changes.
    XSetInputFocus(display, gameWindow, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

// Takes the first child, or the game window itself when it has none.
unsigned long CProgramPlay::drawingArea()
{
    // SDL draws into a child of its top-level window; pointer positions are the child's.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window target = gameWindow;
    if (XQueryTree(display, gameWindow, &root, &parent, &children, &count) && count > 0) target = children[0];
    if (children != nullptr) XFree(children);
    return target;
}

// Positions count from the drawing area, which is translated to the screen on each call, so a
// window that has moved is still hit.
void CProgramPlay::movePointer(int x, int y)
{
    if (display == nullptr || gameWindow == 0) return;
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, drawingArea(), DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    XSync(display, False);
}

// Buttons held down are remembered for the destructor, which releases those a test leaves pressed.
// It acts wherever the pointer is.
void CProgramPlay::button(unsigned int number, bool down)
{
    if (display == nullptr) return;
    XTestFakeButtonEvent(display, number, down ? True : False, CurrentTime);
    XSync(display, False);
    if (down)
        heldButtons.insert(number);
    else
        heldButtons.erase(number);
}

// Positions count from the top-level window here, not from its drawing child as in movePointer.
// The clicks follow each other without a pause, and each press is released at once, so heldButtons
// is not involved.
void CProgramPlay::click(int x, int y, int count)
{
    if (display == nullptr || gameWindow == 0) return;
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, gameWindow, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    for (int i = 0; i < count; ++i) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }
    XSync(display, False);
}

// Reads the window's pixels from the server. A window that is not shown, or whose picture the
// server refuses, gives an empty bitmap.
common::CBitmap CProgramPlay::picture()
{
    if (display == nullptr || gameWindow == 0) return {};
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, gameWindow, &attributes) || attributes.map_state != IsViewable) return {};
    XImage* image = XGetImage(display, gameWindow, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    common::CBitmap out(attributes.width, attributes.height, 24);
    // The pixel is taken as 0xRRGGBB as it stands, without the image's channel masks, which suits
    // a screen that keeps red in bits 16 to 23.
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            out.setArgb(x, y, std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return out;
}

// SHOWN is tried on the picture as it is and again after each reported drawing, all under one
// deadline. It may be handed an empty bitmap when the window cannot be read, and has to cope with
// that.
bool CProgramPlay::waitForPicture(const std::function<bool(const common::CBitmap&)>& shown)
{
    if (!started() || gameWindow == 0 || damageEvents < 0) return false;
    const auto deadline = TClock::now() + kLimit;
    // Every drawing into the window from now on is reported once the report before it was
    // taken back, and the window is read only after that: no drawing falls between a
    // reading and the wait for the next.
    const Damage damage = XDamageCreate(display, gameWindow, XDamageReportNonEmpty);
    XSync(display, False);
    bool found = shown(picture());
    while (!found &&
           waitForEvent([&](const XEvent& e) { return e.type == damageEvents + XDamageNotify; }, deadline)) {
        // Empties the collected damage. Until that is done further drawing adds to it without a
        // new report, and the loop would sleep through it.
        XDamageSubtract(display, damage, None, None);
        found = shown(picture());
    }
    XDamageDestroy(display, damage);
    XSync(display, False);
    return found;
}

// Presses or releases the key that carries the symbol, without any shift: XK_A and XK_a share a
// key and have the same effect. A symbol that no key carries is ignored.
void CProgramPlay::key(unsigned long keysym, bool down)
{
    if (display == nullptr) return;
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0) return;
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XSync(display, False);
    if (down)
        heldKeys.insert(code);
    else
        heldKeys.erase(code);
}

// Types each character as a press and a release, and skips one that no key of the current layout
// carries.
void CProgramPlay::type(std::string_view text)
{
    if (display == nullptr) return;
    for (const char c : text) {
        // Printable ASCII characters are their own key symbols.
        const KeySym symbol = static_cast<unsigned char>(c);
        const KeyCode code = XKeysymToKeycode(display, symbol);
        if (code == 0) continue;
        // The key's plain symbol tells whether shift is needed: 'A' sits on a key whose plain
        // symbol is 'a', so it differs and is shifted, while 'a' is equal and is not.
        const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != symbol;
        if (shifted) key(XK_Shift_L, true);
        key(symbol, true);
        key(symbol, false);
        if (shifted) key(XK_Shift_L, false);
    }
}

// Takes screen coordinates and needs no game window, so it also reaches windows that are not the
// chosen one.
void CProgramPlay::pointAt(int x, int y)
{
    if (display == nullptr) return;
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
}

void CProgramPlay::clickOnScreen(int x, int y, int number)
{
    pointAt(x, y);
    button(number, true);
    button(number, false);
}

// Waits for a shown top-level window under the point (x, y) that has exactly the given place and
// size; its title and its program do not matter.
bool CProgramPlay::waitForTopLevelAt(int x, int y, int left, int top, int width, int height)
{
    if (!started()) return false;
    const auto there = [&] {
        const Window root = DefaultRootWindow(display);
        Window child = 0;
        int atX = 0, atY = 0;
        // Translating from the root to the root leaves the point as it is, but yields the child of
        // the root that contains it, or none.
        if (!XTranslateCoordinates(display, root, root, x, y, &atX, &atY, &child) || child == 0) return false;
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display, child, &attributes) && attributes.map_state == IsViewable &&
               attributes.x == left && attributes.y == top && attributes.width == width &&
               attributes.height == height;
    };
    // The root's substructure reports every map and move of a top-level window.
    return there() || waitForEvent([&](const XEvent&) { return there(); });
}

// Without a display this is -1, which poll passes over.
int CProgramPlay::displayConnection() const { return display == nullptr ? -1 : ConnectionNumber(display); }


// The property may hold several icons one after another; the first is the one returned. A missing
// or malformed property gives an empty bitmap.
common::CBitmap CProgramPlay::desktopIcon()
{
    if (!display || !gameWindow) return {};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom iconAtom = XInternAtom(display, "_NET_WM_ICON", False);
    common::CBitmap icon;
    if (XGetWindowProperty(display, gameWindow, iconAtom, 0, 1 << 22, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 32 && count >= 2) {
        // Xlib hands 32-bit items over as longs: width, height, then the ARGB pixels.
        const auto* words = reinterpret_cast<const unsigned long*>(data);
        const unsigned long w = words[0], h = words[1];
        // The sides are bounded before they are multiplied, so the product cannot overflow, and
        // the count has to cover all the pixels: a 16x16 icon needs 2 + 256 = 258 items.
        if (w > 0 && h > 0 && w <= 1024 && h <= 1024 && count >= 2 + w * h) {
            icon = common::CBitmap(int(w), int(h), 32);
            for (unsigned long y = 0; y < h; ++y)
                for (unsigned long x = 0; x < w; ++x) icon.setArgb(int(x), int(y), std::uint32_t(words[2 + y * w + x]));
        }
    }
    if (data) XFree(data);
    return icon;
}

// Reads properties made of bytes, whatever their type. The length is asked for in units of four
// bytes, so at most 262144 bytes come back. A property that is missing and one that is empty give
// the same empty string.
std::string CProgramPlay::windowText(const char* property)
{
    if (!display || !gameWindow) return {};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, gameWindow, XInternAtom(display, property, False), 0, 1 << 16, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return text;
}

// The counterpart of windowText for properties of 32-bit items; one stored in another width gives
// an empty list.
std::vector<long> CProgramPlay::windowItems(const char* property)
{
    std::vector<long> items;
    if (!display || !gameWindow) return items;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, gameWindow, XInternAtom(display, property, False), 0, 1 << 16, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32)
        // Xlib hands 32-bit items over in longs.
        items.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + count);
    if (data) XFree(data);
    return items;
}

// Keeps the property's order but leaves out atoms the server cannot name, so the list may be
// shorter than the property.
std::vector<std::string> CProgramPlay::windowAtoms(const char* property)
{
    std::vector<std::string> names;
    for (const long atom : windowItems(property)) {
        char* name = XGetAtomName(display, static_cast<Atom>(atom));
        if (!name) continue;
        names.emplace_back(name);
        XFree(name);
    }
    return names;
}

// A limit the window does not set stays 0. The result tells whether there were hints at all, so
// true with four zeros is a window that sets neither a least nor a greatest size.
bool CProgramPlay::sizeHints(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight)
{
    minWidth = minHeight = maxWidth = maxHeight = 0;
    if (!display || !gameWindow) return false;
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(display, gameWindow, &hints, &supplied)) return false;
    if (hints.flags & PMinSize) {
        minWidth = hints.min_width;
        minHeight = hints.min_height;
    }
    if (hints.flags & PMaxSize) {
        maxWidth = hints.max_width;
        maxHeight = hints.max_height;
    }
    return true;
}

// Gives the screen position of the window's own upper left corner, wherever the window sits among
// its parents.
bool CProgramPlay::placeOnScreen(int& x, int& y)
{
    Window child = 0;
    return display && gameWindow &&
           XTranslateCoordinates(display, gameWindow, DefaultRootWindow(display), 0, 0, &x, &y, &child);
}

// On failure the arguments keep the values they had.
bool CProgramPlay::windowSize(int& width, int& height)
{
    XWindowAttributes attributes{};
    if (!display || !gameWindow || !XGetWindowAttributes(display, gameWindow, &attributes)) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

// On return the server has handled the request, but the program may not have reacted to it yet; a
// test still has to wait for the effect.
void CProgramPlay::resizeWindow(int width, int height)
{
    if (!display || !gameWindow) return;
    XResizeWindow(display, gameWindow, unsigned(width), unsigned(height));
    XSync(display, False);
}

// The whole screen is read anew for each try, so other programs' windows are in the picture as
// well. As with waitForPicture, SHOWN may get an empty bitmap.
bool CProgramPlay::waitForScreen(const std::function<bool(const common::CBitmap&)>& shown)
{
    if (!started() || damageEvents < 0) return false;
    const Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    auto screen = [&] {
        common::CBitmap out;
        XImage* image = XGetImage(display, root, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (image == nullptr) return out;
        out = common::CBitmap(width, height, 24);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) out.setArgb(x, y, std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu);
        XDestroyImage(image);
        return out;
    };
    const auto deadline = TClock::now() + kLimit;
    // As waitForPicture, over the root window, which every drawing on the screen damages.
    const Damage damage = XDamageCreate(display, root, XDamageReportNonEmpty);
    XSync(display, False);
    bool found = shown(screen());
    while (!found &&
           waitForEvent([&](const XEvent& e) { return e.type == damageEvents + XDamageNotify; }, deadline)) {
        XDamageSubtract(display, damage, None, None);
        XSync(display, False);
        found = shown(screen());
    }
    XDamageDestroy(display, damage);
    XSync(display, False);
    return found;
}

void CProgramPlay::takeFocus()
{
    if (!display) return;
    // Nobody's: keys go nowhere until the focus is given again.
    XSetInputFocus(display, None, RevertToNone, CurrentTime);
    XSync(display, False);
}

// Gives the window that the game's window belongs to, as a dialog does to its main window, or 0
// when it names none.
unsigned long CProgramPlay::transientFor()
{
    if (!display || !gameWindow) return 0;
    Window over = 0;
    return XGetTransientForHint(display, gameWindow, &over) ? over : 0;
}

// Prefers the icon with its own alpha from desktopIcon and falls back on the older hints, a pixmap
// with an optional one-bit mask.
common::CBitmap CProgramPlay::windowIcon()
{
    if (!display || !gameWindow) return {};
    if (common::CBitmap icon = desktopIcon(); !icon.empty()) return icon;
    XWMHints* hints = XGetWMHints(display, gameWindow);
    if (!hints) return {};
    const Pixmap pixmap = (hints->flags & IconPixmapHint) ? hints->icon_pixmap : None;
    const Pixmap mask = (hints->flags & IconMaskHint) ? hints->icon_mask : None;
    // The ids are copied out first, as the hints are gone after this; the pixmaps themselves stay
    // the program's and are not freed here.
    XFree(hints);
    if (pixmap == None) return {};
    Window root = 0;
    int x0 = 0, y0 = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, pixmap, &root, &x0, &y0, &w, &h, &border, &depth) || w == 0 || h == 0) return {};
    XImage* image = XGetImage(display, pixmap, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!image) return {};
    XImage* shape = mask != None ? XGetImage(display, mask, 0, 0, w, h, 1, XYPixmap) : nullptr;
    // Brings a channel of any width to 0..255. With the mask 0xF800 the shift is 11 and the top
    // value 31, so 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131. An empty mask has to return
    // early, since the search for its lowest bit would not end.
    const auto channel = [](unsigned long pixel, unsigned long bits) -> std::uint32_t {
        if (!bits) return 0;
        int shift = 0;
        while (!((bits >> shift) & 1)) ++shift;
        const unsigned long top = bits >> shift;
        return std::uint32_t(((pixel & bits) >> shift) * 255 / top);
    };
    // A pixmap has no visual of its own; it holds pixels of the screen's.
    const Visual* visual = DefaultVisual(display, DefaultScreen(display));
    const unsigned long red = image->red_mask ? image->red_mask : visual->red_mask;
    const unsigned long green = image->green_mask ? image->green_mask : visual->green_mask;
    const unsigned long blue = image->blue_mask ? image->blue_mask : visual->blue_mask;
    common::CBitmap icon(int(w), int(h), 32);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(image, int(x), int(y));
            // Without a mask the whole icon is opaque. Pixels outside the mask keep their colour
            // and get an alpha of 0.
            const bool opaque = !shape || XGetPixel(shape, int(x), int(y)) != 0;
            icon.setArgb(int(x), int(y),
                         (opaque ? 0xFF000000u : 0u) | channel(p, red) << 16 | channel(p, green) << 8 | channel(p, blue));
        }
    XDestroyImage(image);
    if (shape) XDestroyImage(shape);
    return icon;
}

// Reads what the screen shows at the window's place after making the program paint the window
// anew. Anything lying over the window is therefore in the picture, which covers only the part of
// the window on the screen and may be smaller than the window.
common::CBitmap CProgramPlay::screenOfWindow()
{
    if (!started() || gameWindow == 0) return {};
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) return {};
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, gameWindow, &attributes) || attributes.map_state != IsViewable) return {};
    const int width = attributes.width, height = attributes.height;
    // Every rectangle drawn into the window from now on is reported. A new damage reports
    // the whole window at once, whatever the screen holds there: that report is dropped.
    const Damage damage = XDamageCreate(display, gameWindow, XDamageReportRawRectangles);
    XSync(display, False);
    XEvent dropped;
    // The XSync before has brought the first report into the queue. Only damage events are taken
    // out, and other events stay for later waits.
    while (XCheckTypedEvent(display, damageEvent + XDamageNotify, &dropped)) {
    }
    // The background stays as it is; the program gets an exposure and puts its picture back.
    XClearArea(display, gameWindow, 0, 0, 0, 0, True);
    XSync(display, False);
    Region drawn = XCreateRegion();
    // The program may repaint in pieces, so the rectangles are joined until they cover the window:
    // for 64x48, an upper half of 64x24 is not enough, and the lower half then completes it.
    const bool complete = waitForEvent([&](const XEvent& e) {
        if (e.type != damageEvent + XDamageNotify) return false;
        const auto& notice = reinterpret_cast<const XDamageNotifyEvent&>(e);
        if (notice.damage != damage) return false;
        XRectangle area = notice.area;
        XUnionRectWithRegion(&area, drawn, drawn);
        return XRectInRegion(drawn, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height)) ==
               RectangleIn;
    });
    XDestroyRegion(drawn);
    XDamageDestroy(display, damage);
    if (!complete) return {};

    // The root window holds what the screen shows; only the part of the window on it is read.
    const Window root = DefaultRootWindow(display);
    int left = 0, top = 0;
    Window child = 0;
    XTranslateCoordinates(display, gameWindow, root, 0, 0, &left, &top, &child);
    // The right and bottom edges come from the corner before it is clipped below. A window 64 wide
    // at left = -10 ends at 54, and clipping left to 0 then leaves 54 columns; in the other order
    // it would be 64.
    const int right = std::min(left + width, DisplayWidth(display, DefaultScreen(display)));
    const int bottom = std::min(top + height, DisplayHeight(display, DefaultScreen(display)));
    left = std::max(left, 0);
    top = std::max(top, 0);
    // Nothing of the window lies on the screen, so there is nothing to read.
    if (right <= left || bottom <= top) return {};
    XImage* image = XGetImage(display, root, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    common::CBitmap picture(right - left, bottom - top, 24);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Dividing by the mask's lowest bit shifts the channel down: for the pixel 0x123456
            // and the mask 0xFF00 that is 0x3400 / 0x100 = 0x34.
            const auto channel = [&](unsigned long mask) {
                // The mask's lowest bit gives the shift; the test display has 8 bits a channel.
                return mask == 0 ? 0u : static_cast<unsigned>((pixel & mask) / (mask & ~(mask - 1)));
            };
            picture.setArgb(x, y,
                            channel(image->red_mask) << 16 | channel(image->green_mask) << 8 |
                                channel(image->blue_mask));
        }
    XDestroyImage(image);
    return picture;
}

// Asks the program to close and does not wait for it: the program may still react in its own way,
// and finish waits for the end.
void CProgramPlay::close()
{
    if (display == nullptr || gameWindow == 0) return;
    // What a window manager sends when the close button is clicked.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = gameWindow;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, gameWindow, False, NoEventMask, &e);
    XSync(display, False);
}

// Returns the program's own exit status, or -1 if it never started, was ended by a signal or had
// to be killed at the limit. It collects the process, so a second call also returns -1.
int CProgramPlay::finish()
{
    if (pid <= 0) return -1;
    const auto deadline = TClock::now() + kLimit;
    // The pipe closes when the program exits: its end is an event to block on.
    while (!outputClosed) {
        // The display is left out, since window events that nobody takes from the queue here would
        // wake the wait again and again.
        if (!waitForInput(deadline, false)) break;
        readOutput();
    }
    // The output a failure prints says why the end was no exit of the program's own.
    if (!outputClosed) {
        out += "\n[still running at the limit: killed]\n";
        kill(pid, SIGKILL);
    }
    int status = 0;
    const pid_t ended = waitpid(pid, &status, 0);
    // The process id is free for reuse once collected; clearing it keeps the destructor from
    // killing a stranger.
    pid = -1;
    // A signal is noted only if the output had ended by itself; otherwise it was the SIGKILL
    // above, which has its own note.
    if (ended > 0 && WIFSIGNALED(status) && outputClosed)
        out += "\n[ended by signal " + std::to_string(WTERMSIG(status)) + "]\n";
    if (ended <= 0 || !outputClosed || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace testing_support
