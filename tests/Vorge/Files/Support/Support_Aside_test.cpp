// Support_Aside_test.cpp: work run aside for a command: a runner that cannot start it, or
// work that runs out of memory, is said in one box naming the command and gives false;
// anything else the work throws comes back as it was.
#include "Support/Support_Aside.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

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

TEST(Aside, WorkThatFindsNoMemoryIsSaidByItsCommand)
{
    struct Row {
        const char* what;
        TAsideRunner runner;
        bool workThrows;
        bool ran, done;
    };
    const Row rows[] = {
        {"no thread for it", [](const std::function<void()>&) { throw std::bad_alloc(); }, false, false, false},
        {"out of memory in it", nullptr, true, true, false},
        {"out of memory on its thread", [](const std::function<void()>& work) { work(); }, true, true, false},
        {"memory enough", nullptr, false, true, true},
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
                  row.done);
        EXPECT_EQ(ran, row.ran);
        EXPECT_EQ(boxes->messageTexts(),
                  row.done ? std::vector<std::string>{}
                           : std::vector<std::string>{"Not enough memory to save the game. It was stopped; the game "
                                                      "is still open."});
    }
}

TEST(Aside, WhatElseTheWorkThrowsComesBack)
{
    testing_support::CScopedDialogs boxes;
    EXPECT_THROW(RUNASIDE("save the game", [] { throw std::runtime_error("Compression error"); }), std::runtime_error);
    EXPECT_TRUE(boxes->messageTexts().empty());
}
