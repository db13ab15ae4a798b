// PrivateDisk.h: a small file system of a test's own, for what a full disk does and for a
// program stopped at a chosen step of its work. The disk (a tmpfs of the size the test
// chooses) is mounted in a mount namespace of the test's thread, which the programs it
// starts share and nothing else on the machine sees. COpenGate holds every opening of a
// file or folder on it until the test lets it go, so that a test can stop a program at the
// very file it opens, kill it there or look at it meanwhile, without waiting on a clock.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/fanotify.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace testing_support {

class CPrivateDisk {
public:
    // Mounts a disk of BYTES at AT, made when missing. Where the machine does not let the
    // test mount one (it is not the system's administrator), mounted() is false.
    CPrivateDisk(const std::filesystem::path& at, std::int64_t bytes)
    {
        std::error_code error;
        std::filesystem::create_directories(at, error);
        if (error || ::unshare(CLONE_NEWNS) != 0) return;
        // Nothing mounted from here on reaches the system's own view.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=755";
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0) point = at;
    }
    ~CPrivateDisk()
    {
        if (!point.empty()) ::umount2(point.c_str(), MNT_DETACH);
    }
    CPrivateDisk(const CPrivateDisk&) = delete;
    CPrivateDisk& operator=(const CPrivateDisk&) = delete;

    bool mounted() const { return !point.empty(); }
    const std::filesystem::path& path() const { return point; }
    std::string operator/(const std::string& name) const { return (point / name).string(); }

private:
    std::filesystem::path point;
};

class COpenGate {
public:
    // Watches every opening on the disk mounted at MOUNTPOINT; ready() is false where the
    // machine does not let the test watch so.
    explicit COpenGate(const std::filesystem::path& mountPoint)
    {
        gate = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE);
        if (gate >= 0 && ::fanotify_mark(gate, FAN_MARK_ADD | FAN_MARK_MOUNT, FAN_OPEN_PERM | FAN_ONDIR, AT_FDCWD,
                                         mountPoint.c_str()) != 0)
            open();
    }
    ~COpenGate() { open(); }
    COpenGate(const COpenGate&) = delete;
    COpenGate& operator=(const COpenGate&) = delete;

    bool ready() const { return gate >= 0; }

    // Lets every opening on the disk go until PROCESS opens a path for which STOP holds, and
    // holds that one: the program waits in it until open() is called. The path held; ""
    // when the program ended or LIMIT passed first. Nothing else may open a file on the disk
    // while one is held, the test itself included: it would wait as well.
    std::string holdAt(pid_t process, const std::function<bool(const std::string& path)>& stop,
                       std::chrono::seconds limit = std::chrono::seconds(20))
    {
        if (gate < 0 || held >= 0) return {};
        const int ended = static_cast<int>(::syscall(SYS_pidfd_open, process, 0));
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::string found;
        while (found.empty()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd watched[2] = {{gate, POLLIN, 0}, {ended, POLLIN, 0}};
            if (left.count() <= 0 || ::poll(watched, ended >= 0 ? 2 : 1, static_cast<int>(left.count())) <= 0) break;
            if (watched[0].revents & POLLIN) found = take(process, stop);
            else if (watched[1].revents) break;
        }
        if (ended >= 0) ::close(ended);
        return found;
    }

    // Lets the opening held go; later ones wait again until the next holdAt.
    void release()
    {
        if (held >= 0) answer(held, FAN_ALLOW);
        held = -1;
    }

    // Lets the opening held go, and every later one: the gate stands open from now on.
    void open()
    {
        release();
        if (gate >= 0) ::close(gate);
        gate = -1;
    }

private:
    // Reads the openings waiting; holds the first of PROCESS that STOP picks, lets the rest go.
    std::string take(pid_t process, const std::function<bool(const std::string&)>& stop)
    {
        alignas(fanotify_event_metadata) char buffer[8192];
        const ssize_t length = ::read(gate, buffer, sizeof buffer);
        std::string found;
        if (length <= 0) return found;
        ssize_t left = length;
        for (auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer); FAN_EVENT_OK(event, left);
             event = FAN_EVENT_NEXT(event, left)) {
            if (event->fd < 0) continue;
            char path[4096] = {};
            const std::string link = "/proc/self/fd/" + std::to_string(event->fd);
            const ssize_t size = ::readlink(link.c_str(), path, sizeof path - 1);
            const std::string opened(path, size > 0 ? static_cast<std::size_t>(size) : 0);
            if (held < 0 && event->pid == process && stop(opened)) {
                held = event->fd;
                found = opened;
                continue;
            }
            answer(event->fd, FAN_ALLOW);
        }
        return found;
    }

    void answer(int fd, std::uint32_t response)
    {
        const fanotify_response reply{fd, response};
        (void)!::write(gate, &reply, sizeof reply);
        ::close(fd);
    }

    int gate = -1;
    int held = -1;
};

}  // namespace testing_support
