// Support_Random.h: the run's one pseudo-random generator; every random choice of the
// runner draws from it, so a game that sets the seed replays the same choices.
#pragma once
#include <cstdint>

namespace quon {

// The seed scripts set and read (0 at the start of a run); the state is rebuilt from it
// at the next draw.
void RANDOM_SET_SEED(std::uint32_t seed);
std::uint32_t RANDOM_GET_SEED();
// The seed becomes the wall clock's whole seconds since 1970.
void RANDOM_RANDOMIZE();
// Back to the start of a run: seed 0 and no state yet.
void RANDOM_RESET();

// The next 32-bit output.
std::uint32_t RANDOM_NEXT();
// A real in [0, 1).
double RANDOM_REAL();
// An integer from 0 to n - 1 (0 when n is 0).
std::uint32_t RANDOM_BELOW(std::uint32_t n);
// RANDOM_BELOW(n) drawn again and again until the result's bit is set in ALLOWED; that
// result. N when no bit below n is allowed (nothing is drawn then), or n is 0 or above 32.
std::uint32_t RANDOM_BELOW_AMONG(std::uint32_t n, std::uint32_t allowed);
// An integer from 0 to n - 1 from two outputs (0 when n is not positive).
std::int64_t RANDOM_BELOW64(std::int64_t n);

}  // namespace quon
