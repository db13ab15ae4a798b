// Support_Parallel_test.cpp: a pass spread over the cores does every job once, and where the
// system makes no thread for it, the caller's thread does them all.
#include "Support/Support_Parallel.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "support/ChildRun.h"
#include "support/OtherUser.h"

using namespace vorge;

namespace {

// The jobs done, each counted once, and the workers that did them: "jobs=N workers=W".
std::string pass(std::size_t n)
{
    std::vector<std::atomic<int>> done(n);
    std::vector<std::atomic<int>> byWorker(PARALLEL_THREADS());
    PARALLEL_FOR(n, [&](std::size_t i, unsigned worker) {
        ++done[i];
        ++byWorker[worker];
    });
    int jobs = 0, workers = 0;
    for (const auto& count : done) jobs += count == 1;
    for (const auto& count : byWorker) workers += count > 0;
    return "jobs=" + std::to_string(jobs) + " workers=" + std::to_string(workers);
}

}  // namespace

// Where no thread may be made (no more allowed: the limit does not hold for root, whom the
// child leaves for nobody), the caller's thread does every job once.
TEST(Parallel, WithoutThreadsTheCallerDoesEveryJob)
{
    const testing_support::RChildRun run = testing_support::RUNINCHILD(
        [] {
            if (testing_support::OTHERUSER_NEEDED() && !testing_support::OTHERUSER_BECOME()) ::_exit(99);
            const rlimit none{0, 0};
            if (::setrlimit(RLIMIT_NPROC, &none) != 0) ::_exit(98);
        },
        [](std::string& told) {
            told = pass(1000);
            return 0;
        });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.told, "jobs=1000 workers=1");
    // With threads, every job is still done once.
    EXPECT_EQ(pass(1000).substr(0, 9), "jobs=1000");
}
