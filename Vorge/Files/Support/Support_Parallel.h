// Support_Parallel.h: long passes of the editor (packing the pictures of a save or a game
// build) spread over every core. Each job writes only its own result, so the results are
// the same, in the same places, as one thread would make them.
#pragma once
#include <cstddef>
#include <functional>

namespace vorge {

// How many threads PARALLEL_FOR runs on at most: one per core, the caller's among them.
// Where the system makes fewer, the jobs run on those it made.
unsigned PARALLEL_THREADS();

// Runs JOB(i, worker) for every i below N and returns once all have ended. WORKER (below
// PARALLEL_THREADS()) names the thread, so that a job may reuse what that thread made for
// the one before. The first exception a job throws is thrown again here; the jobs not yet
// started then do not start.
void PARALLEL_FOR(std::size_t n, const std::function<void(std::size_t i, unsigned worker)>& job);

}  // namespace vorge
