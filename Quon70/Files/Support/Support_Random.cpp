// Support_Random.cpp: MT19937 with its reference seeding and the seed-complement rule.
#include "Support/Support_Random.h"

#include <array>
#include <cstddef>

#include "Support/Support_Date.h"

namespace quon {

namespace {

constexpr std::size_t N = 624;
constexpr std::size_t M = 397;
constexpr std::uint32_t MATRIX_A = 0x9908b0dfu;
constexpr std::uint32_t UPPER_MASK = 0x80000000u;
constexpr std::uint32_t LOWER_MASK = 0x7fffffffu;

struct RGenerator {
    std::uint32_t seed = 0;
    // No state until the first draw builds it; then the seed it was built for.
    bool built = false;
    std::uint32_t usedSeed = 0;
    std::array<std::uint32_t, N> mt{};
    std::size_t index = N;
};

RGenerator& generator()
{
    static RGenerator g;
    return g;
}

void initGenrand(RGenerator& g, std::uint32_t s)
{
    g.mt[0] = s;
    for (std::size_t i = 1; i < N; ++i)
        g.mt[i] = 1812433253u * (g.mt[i - 1] ^ (g.mt[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    g.index = N;
}

std::uint32_t mixed(std::uint32_t upper, std::uint32_t lower, std::uint32_t far)
{
    const std::uint32_t y = (upper & UPPER_MASK) | (lower & LOWER_MASK);
    return far ^ (y >> 1) ^ ((y & 1u) ? MATRIX_A : 0u);
}

// In three stretches, so that no index wraps inside a loop.
void twist(RGenerator& g)
{
    std::uint32_t* mt = g.mt.data();
    std::size_t k = 0;
    for (; k < N - M; ++k) mt[k] = mixed(mt[k], mt[k + 1], mt[k + M]);
    for (; k < N - 1; ++k) mt[k] = mixed(mt[k], mt[k + 1], mt[k + M - N]);
    mt[N - 1] = mixed(mt[N - 1], mt[0], mt[M - 1]);
    g.index = 0;
}

// A changed seed rebuilds the state; the seed then reads as its complement, which is
// also what the next draw compares with, so the sequence goes on undisturbed.
void followSeed(RGenerator& g)
{
    if (g.built && g.seed == g.usedSeed) return;
    initGenrand(g, g.seed);
    g.seed = ~g.seed;
    g.usedSeed = g.seed;
    g.built = true;
}

// The next output of a state that follows its seed.
[[gnu::always_inline]] inline std::uint32_t output(RGenerator& g)
{
    if (g.index >= N) twist(g);
    std::uint32_t y = g.mt[g.index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

std::uint32_t below(std::uint32_t output, std::uint32_t n)
{
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(output) * n) >> 32);
}

}  // namespace

void RANDOM_SET_SEED(std::uint32_t seed) { generator().seed = seed; }

std::uint32_t RANDOM_GET_SEED() { return generator().seed; }

void RANDOM_RANDOMIZE()
{
    RANDOM_SET_SEED(static_cast<std::uint32_t>(DATE_CLOCK().unixMilliseconds() / 1000));
}

void RANDOM_RESET() { generator() = RGenerator(); }

std::uint32_t RANDOM_NEXT()
{
    RGenerator& g = generator();
    followSeed(g);
    return output(g);
}

double RANDOM_REAL() { return static_cast<double>(RANDOM_NEXT()) / 4294967296.0; }

std::uint32_t RANDOM_BELOW(std::uint32_t n)
{
    return n == 0 ? 0 : below(RANDOM_NEXT(), n);
}

std::uint32_t RANDOM_BELOW_AMONG(std::uint32_t n, std::uint32_t allowed)
{
    if (n == 0 || n > 32) return n;
    if ((n < 32 ? allowed & ((1u << n) - 1) : allowed) == 0) return n;
    RGenerator& g = generator();
    followSeed(g);
    for (;;) {
        const std::uint32_t k = below(output(g), n);
        if (allowed >> k & 1u) return k;
    }
}

std::int64_t RANDOM_BELOW64(std::int64_t n)
{
    if (n <= 0) return 0;
    const std::uint64_t low = RANDOM_NEXT();
    const std::uint64_t high = RANDOM_NEXT() & 0x7fffffffu;
    return static_cast<std::int64_t>((high << 32 | low) % static_cast<std::uint64_t>(n));
}

}  // namespace quon
