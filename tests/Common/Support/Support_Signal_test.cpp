// Support_Signal_test.cpp: a signal caught is noted, wakes the descriptor, leaves the next
// one to its default, and the handlers before come back at the end.
#include "Support/Support_Signal.h"

#include <poll.h>

#include <gtest/gtest.h>

#include <csignal>

using namespace common;

namespace {

volatile std::sig_atomic_t earlier = 0;
void earlierHandler(int signal) { earlier = signal; }

sighandler_t handlerOf(int signal)
{
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

bool readable(int descriptor)
{
    pollfd watched{descriptor, POLLIN, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN);
}

}  // namespace

TEST(Signals, TheFirstIsNotedAndWakesTheDescriptorTheNextTakesItsDefault)
{
    struct Case {
        int signal;
        int status;
    };
    const Case cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, earlierHandler);
        EXPECT_EQ(SIGNAL_DESCRIPTOR(), -1);
        SIGNAL_START();
        ASSERT_GE(SIGNAL_DESCRIPTOR(), 0);
        EXPECT_EQ(SIGNAL_CAUGHT(), 0);
        EXPECT_FALSE(readable(SIGNAL_DESCRIPTOR()));
        std::raise(c.signal);
        EXPECT_EQ(SIGNAL_CAUGHT(), c.signal);
        EXPECT_TRUE(readable(SIGNAL_DESCRIPTOR()));
        EXPECT_EQ(SIGNAL_EXITSTATUS(SIGNAL_CAUGHT()), c.status);
        // A second signal of any of the three would end the program at once.
        for (int s : {SIGINT, SIGTERM, SIGHUP}) EXPECT_EQ(handlerOf(s), SIG_DFL) << s;
        SIGNAL_END();
        EXPECT_EQ(SIGNAL_CAUGHT(), 0);
        EXPECT_EQ(SIGNAL_DESCRIPTOR(), -1);
        for (int s : {SIGINT, SIGTERM, SIGHUP}) EXPECT_EQ(handlerOf(s), earlierHandler) << s;
        EXPECT_EQ(earlier, 0);
    }
    for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
}

// A signal ignored when the program starts stays ignored, even once another was caught,
// and is still ignored at the end; the others are caught as ever.
TEST(Signals, OnesIgnoredAtTheStartStayIgnored)
{
    for (int ignored : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(ignored);
        for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, s == ignored ? SIG_IGN : SIG_DFL);
        SIGNAL_START();
        EXPECT_EQ(handlerOf(ignored), SIG_IGN);
        std::raise(ignored);
        EXPECT_EQ(SIGNAL_CAUGHT(), 0);
        EXPECT_FALSE(readable(SIGNAL_DESCRIPTOR()));
        std::raise(SIGTERM);
        EXPECT_EQ(SIGNAL_CAUGHT(), SIGTERM);
        EXPECT_EQ(handlerOf(ignored), SIG_IGN);
        EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL);
        SIGNAL_END();
        EXPECT_EQ(handlerOf(ignored), SIG_IGN);
    }
    for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
}
