// ManagedDisplay.h: an X server of its own with a window manager on it (openbox), for the
// tests of a window as a window manager places it; the display every other test shares stays
// without one. Header only: the program tests that use it link X11.
#pragma once
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

class CManagedDisplay {
public:
    // How long the server and the window manager may take to start.
    static constexpr std::chrono::seconds kLimit{20};

    CManagedDisplay()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        // The server picks a free display and writes its number to descriptor 3.
        server = spawn({"Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0", "1024x768x24"},
                       environ, fds[1]);
        ::close(fds[1]);
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        std::string number;
        while (server > 0 && (number.empty() || number.back() != '\n')) {
            pollfd fd{fds[0], POLLIN, 0};
            if (poll(&fd, 1, millisecondsUntil(deadline)) <= 0) break;
            char c = 0;
            if (read(fds[0], &c, 1) != 1) break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty() || number.back() != '\n') return;
        number.pop_back();
        displayName = ":" + number;

        std::vector<std::string> variables;
        for (char** v = environ; *v; ++v)
            if (std::strncmp(*v, "DISPLAY=", 8) != 0) variables.emplace_back(*v);
        variables.push_back("DISPLAY=" + displayName);
        std::vector<char*> env;
        for (std::string& v : variables) env.push_back(v.data());
        env.push_back(nullptr);
        manager = spawn({"openbox", "--sm-disable"}, env.data(), -1);
        if (manager > 0) managed = waitForManager(deadline);
    }
    ~CManagedDisplay()
    {
        // The window manager first, so that it lets the server's windows go while both live.
        for (pid_t* child : {&manager, &server}) {
            if (*child <= 0) continue;
            kill(*child, SIGTERM);
            waitpid(*child, nullptr, 0);
        }
    }
    CManagedDisplay(const CManagedDisplay&) = delete;
    CManagedDisplay& operator=(const CManagedDisplay&) = delete;

    // Whether the server runs with the window manager ready on it.
    bool started() const { return managed; }
    // The display's name, ":N", for DISPLAY.
    const std::string& name() const { return displayName; }

private:
    static int millisecondsUntil(std::chrono::steady_clock::time_point deadline)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return left.count() < 0 ? 0 : int(left.count());
    }

    // Starts ARGS with ENV, its output thrown away; with a descriptor PASSED it has it as 3.
    static pid_t spawn(std::vector<std::string> args, char** env, int passed)
    {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (passed >= 0) posix_spawn_file_actions_adddup2(&actions, passed, 3);
        pid_t pid = -1;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // A window manager that is ready names its check window on the root.
    bool waitForManager(std::chrono::steady_clock::time_point deadline)
    {
        Display* display = XOpenDisplay(displayName.c_str());
        if (!display) return false;
        const Window root = DefaultRootWindow(display);
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        XSelectInput(display, root, PropertyChangeMask);
        XSync(display, False);
        const auto ready = [&] {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            const bool named = XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                                  &after, &data) == Success &&
                               data != nullptr && count == 1;
            if (data) XFree(data);
            return named;
        };
        bool found = ready();
        while (!found) {
            // An event read along with a reply waits in the queue, not on the connection.
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            if (XPending(display) == 0 && poll(&fd, 1, millisecondsUntil(deadline)) <= 0) break;
            while (XPending(display) > 0) {
                XEvent e;
                XNextEvent(display, &e);
            }
            found = ready();
        }
        XCloseDisplay(display);
        return found;
    }

    pid_t server = -1;
    pid_t manager = -1;
    std::string displayName;
    bool managed = false;
};

}  // namespace testing_support
