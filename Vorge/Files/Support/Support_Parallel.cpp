// Support_Parallel.cpp: the threads of PARALLEL_FOR, made for each pass: a pass packs
// thousands of pictures, next to which starting a few threads costs nothing.
#include "Support/Support_Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace vorge {

unsigned PARALLEL_THREADS()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

void PARALLEL_FOR(std::size_t n, const std::function<void(std::size_t i, unsigned worker)>& job)
{
    if (n == 0) return;
    const unsigned threads = static_cast<unsigned>(std::min<std::size_t>(PARALLEL_THREADS(), n));
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::exception_ptr first;
    std::mutex firstLock;
    const auto work = [&](unsigned worker) {
        for (std::size_t i = next++; i < n && !stop; i = next++) {
            try {
                job(i, worker);
            } catch (...) {
                // Handed to the caller's thread, which throws it again.
                const std::lock_guard lock(firstLock);
                if (!first) first = std::current_exception();
                stop = true;
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(threads - 1);
        try {
            for (unsigned worker = 1; worker < threads; ++worker) helpers.emplace_back(work, worker);
        } catch (const std::system_error&) {
            // A thread the system cannot make now (no memory for its stack, no more threads
            // allowed): the threads there are do every job, the caller's at least.
        }
        work(0);
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace vorge
