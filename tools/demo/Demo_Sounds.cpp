// Demo_Sounds.cpp: the sound effects as samples, then as wave files. Only integer noise and
// the standard maths functions are used, so the bytes are the same on every run.
#include "Demo_Sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace demo {

namespace {

constexpr int kRate = 22050;

struct RTone {
    double from, to;   // frequency at the start and the end, in Hz
    double seconds;
    double square;     // 0 a pure tone, 1 a square wave
    double noise;      // share of noise
    double volume;
};

void appendLE(TWave& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void appendTag(TWave& out, const char* tag)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The tones one after another, each fading out, as 16-bit samples.
std::vector<std::int16_t> render(std::initializer_list<RTone> tones)
{
    std::vector<std::int16_t> samples;
    std::uint32_t noise = 0x2545F491u;
    for (const RTone& t : tones) {
        const int count = static_cast<int>(t.seconds * kRate);
        double phase = 0;
        for (int i = 0; i < count; ++i) {
            const double at = static_cast<double>(i) / count;
            phase += (t.from + (t.to - t.from) * at) / kRate;
            const double sine = std::sin(2 * std::numbers::pi * phase);
            const double wave = (1 - t.square) * sine + t.square * (sine >= 0 ? 0.6 : -0.6);
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            const double hiss = static_cast<double>(noise & 0xFFFF) / 32768.0 - 1.0;
            // A click-free start, then a fall to silence.
            const double envelope = std::min(1.0, i / 60.0) * (1 - at) * (1 - at);
            const double value = ((1 - t.noise) * wave + t.noise * hiss) * envelope * t.volume;
            samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767)));
        }
    }
    return samples;
}

TWave waveFile(const std::vector<std::int16_t>& samples)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    TWave out;
    appendTag(out, "RIFF");
    appendLE(out, 36 + dataBytes, 4);
    appendTag(out, "WAVE");
    appendTag(out, "fmt ");
    appendLE(out, 16, 4);
    appendLE(out, 1, 2);  // PCM
    appendLE(out, 1, 2);  // one channel
    appendLE(out, kRate, 4);
    appendLE(out, kRate * 2, 4);
    appendLE(out, 2, 2);
    appendLE(out, 16, 2);
    appendTag(out, "data");
    appendLE(out, dataBytes, 4);
    for (std::int16_t s : samples) appendLE(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

}  // namespace

TWave coinSound()
{
    return waveFile(render({{988, 988, 0.07, 0.5, 0, 0.35}, {1319, 1319, 0.25, 0.5, 0, 0.35}}));
}

TWave jumpSound() { return waveFile(render({{260, 640, 0.16, 0.7, 0, 0.25}})); }

TWave hitSound() { return waveFile(render({{220, 70, 0.32, 0.8, 0.45, 0.4}})); }

TWave stompSound() { return waveFile(render({{620, 160, 0.13, 0.6, 0.1, 0.35}})); }

TWave winSound()
{
    return waveFile(render({{523, 523, 0.11, 0.4, 0, 0.3},
                            {659, 659, 0.11, 0.4, 0, 0.3},
                            {784, 784, 0.11, 0.4, 0, 0.3},
                            {1047, 1047, 0.45, 0.4, 0, 0.3}}));
}

}  // namespace demo
