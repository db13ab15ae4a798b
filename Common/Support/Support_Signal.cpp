// Support_Signal.cpp: the handler, its flag and its pipe.
#include "Support/Support_Signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cerrno>

namespace common {

namespace {

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

// What the handler may touch: a flag and a descriptor, both written without a lock.
volatile std::sig_atomic_t caught = 0;
int pipeEnds[2] = {-1, -1};
std::array<struct sigaction, kSignals.size()> previous{};
// The signals ignored when the program started (SIGHUP under nohup, SIGINT in a background
// job), which it leaves ignored, as whoever started it asked; the handler only reads these.
std::array<bool, kSignals.size()> ignoredAtStart{};
bool started = false;

void onSignal(int signal)
{
    const int savedErrno = errno;
    if (caught == 0) caught = signal;
    // Only async-signal-safe calls: the next signal of any of the three takes its default.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (!ignoredAtStart[i]) sigaction(kSignals[i], &fallback, nullptr);
    const char byte = 1;
    // A full pipe already wakes its reader.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

void SIGNAL_START()
{
    if (started) return;
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) pipeEnds[0] = pipeEnds[1] = -1;
    caught = 0;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaddset(&action.sa_mask, s);
    // Calls the signal interrupts go on, so no read or wait anywhere needs to expect EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], nullptr, &previous[i]);
        ignoredAtStart[i] = previous[i].sa_handler == SIG_IGN;
        if (!ignoredAtStart[i]) sigaction(kSignals[i], &action, nullptr);
    }
    started = true;
}

void SIGNAL_END()
{
    if (!started) return;
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous[i], nullptr);
    for (int& end : pipeEnds) {
        if (end >= 0) ::close(end);
        end = -1;
    }
    caught = 0;
    started = false;
}

int SIGNAL_CAUGHT() { return caught; }

int SIGNAL_DESCRIPTOR() { return pipeEnds[0]; }

int SIGNAL_EXITSTATUS(int signal) { return 128 + signal; }

}  // namespace common
