// Support_Aside_test.cpp: work run aside for a command: a runner that cannot start it (the
// system refused its thread), or work that runs out of memory, is said in one box naming the
// command and the cause and gives false; anything else the work throws comes back as it was.
#include "Support/Support_Aside.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <string>

#include "support/ScriptedDialogs.h"

using namespace vorge;

namespace {

// Installs a runner for one test and puts back the one before.
class CRunnerScope {
public:
    explicit CRunnerScope(TAsideRunner runner) : before(RUNASIDE_SET(std::move(runner))) {}
    ~CRunnerScope() { RUNASIDE_SET(std::move(before)); }

private:
    TAsideRunner before;
};

}  // namespace

TEST(Aside, WorkThatCannotRunIsSaidByItsCommandAndItsCause)
{
    const std::string noMemory = "Not enough memory to save the game. It was stopped; the game is still open.";
    struct Row {
        const char* what;
        TAsideRunner runner;
        bool workThrows;
        bool ran;
        // The box; none when the work was done.
        std::string said;
    };
    const Row rows[] = {
        {"no thread for it", [](const std::function<void()>&) { throw CThreadRefused(EAGAIN); }, false, false,
         "Could not start a thread to save the game (Resource temporarily unavailable). It was stopped; the game is "
         "still open."},
        {"out of memory in it", nullptr, true, true, noMemory},
        {"out of memory on its thread", [](const std::function<void()>& work) { work(); }, true, true, noMemory},
        {"memory enough", nullptr, false, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testing_support::CScopedDialogs boxes;
        const CRunnerScope runner(row.runner);
        bool ran = false;
        EXPECT_EQ(RUNASIDE("save the game",
                           [&] {
                               ran = true;
                               if (row.workThrows) throw std::bad_alloc();
                           }),
                  row.said.empty());
        EXPECT_EQ(ran, row.ran);
        EXPECT_EQ(boxes->messageTexts(),
                  row.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.said});
    }
}

TEST(Aside, WhatElseTheWorkThrowsComesBack)
{
    testing_support::CScopedDialogs boxes;
    EXPECT_THROW(RUNASIDE("save the game", [] { throw std::runtime_error("Compression error"); }), std::runtime_error);
    EXPECT_TRUE(boxes->messageTexts().empty());
}
