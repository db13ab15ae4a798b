// SoundFiles.cpp: the WAV writer and temporary folder of the tests.
#include "support/SoundFiles.h"

#include <fstream>

namespace testing_support {

namespace {

// Writes v as `bytes` little-endian bytes at p and moves p past them.
void put(std::uint8_t*& p, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) *p++ = static_cast<std::uint8_t>(v >> (8 * i));
}

void tag(std::uint8_t*& p, const char* four)
{
    for (int i = 0; i < 4; ++i) *p++ = static_cast<std::uint8_t>(four[i]);
}

}  // namespace

std::vector<std::uint8_t> makeWav(int rate, int channels, int bits, int frames, int value)
{
    const int sampleBytes = bits / 8;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * sampleBytes);
    std::vector<std::uint8_t> out(44 + dataBytes);
    std::uint8_t* p = out.data();
    tag(p, "RIFF");
    put(p, 36 + dataBytes, 4);
    tag(p, "WAVE");
    tag(p, "fmt ");
    put(p, 16, 4);
    put(p, 1, 2);  // PCM
    put(p, static_cast<std::uint32_t>(channels), 2);
    put(p, static_cast<std::uint32_t>(rate), 4);
    put(p, static_cast<std::uint32_t>(rate * channels * sampleBytes), 4);
    put(p, static_cast<std::uint32_t>(channels * sampleBytes), 2);
    put(p, static_cast<std::uint32_t>(bits), 2);
    tag(p, "data");
    put(p, dataBytes, 4);
    const std::uint32_t sample = bits == 8 ? static_cast<std::uint32_t>(128 + value / 256) : static_cast<std::uint32_t>(value);
    for (int i = 0; i < frames * channels; ++i) put(p, sample, sampleBytes);
    return out;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

}  // namespace testing_support

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace testing_support {

namespace {

// Peaks of each mixed buffer, by buffer number modulo the ring size.
constexpr int kRing = 64;
struct Heard {
    std::atomic<int> mixes{0};
    std::atomic<int> left[kRing];
    std::atomic<int> right[kRing];
};

Heard heard;

// Runs on the mixer's thread; the stream is signed 16-bit stereo.
void onMix(void*, Uint8* stream, int len)
{
    const auto* s = reinterpret_cast<const std::int16_t*>(stream);
    int l = 0, r = 0;
    for (int i = 0; i + 1 < len / 2; i += 2) {
        l = std::max(l, std::abs(int(s[i])));
        r = std::max(r, std::abs(int(s[i + 1])));
    }
    const int n = heard.mixes.load() + 1;
    heard.left[n % kRing] = l;
    heard.right[n % kRing] = r;
    heard.mixes.store(n);
}

int peakLeft = 0;
int peakRight = 0;

}  // namespace

MixCapture::MixCapture() { Mix_SetPostMix(onMix, nullptr); }

MixCapture::~MixCapture() { Mix_SetPostMix(nullptr, nullptr); }

bool MixCapture::listen(int buffers)
{
    // The buffer being mixed now may hold the sound from before; skip it.
    const int from = heard.mixes.load() + 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (heard.mixes.load() < from + buffers) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    peakLeft = peakRight = 0;
    for (int n = from + 1; n <= from + buffers; ++n) {
        peakLeft = std::max(peakLeft, heard.left[n % kRing].load());
        peakRight = std::max(peakRight, heard.right[n % kRing].load());
    }
    return true;
}

int MixCapture::leftPeak() const { return peakLeft; }
int MixCapture::rightPeak() const { return peakRight; }

}  // namespace testing_support
