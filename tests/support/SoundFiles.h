// SoundFiles.h: small sound files made in memory for tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A PCM WAV file of `frames` frames where every sample holds `value` (scaled to the
// sample size: 8-bit samples are unsigned, 16-bit signed).
std::vector<std::uint8_t> makeWav(int rate, int channels, int bits, int frames, int value = 8000);

// Writes bytes to a file; false when it cannot.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace testing_support

namespace testing_support {

// Listens to what the mixer sends to the device: the loudest left and right sample since
// the last reset. Installed for its lifetime (the mixer must be open).
class MixCapture {
public:
    MixCapture();
    ~MixCapture();
    MixCapture(const MixCapture&) = delete;
    MixCapture& operator=(const MixCapture&) = delete;

    // Forgets what was heard, waits until the mixer has mixed `buffers` more buffers
    // (false after two seconds without them), then the peaks describe those buffers.
    bool listen(int buffers = 3);
    int leftPeak() const;
    int rightPeak() const;
};

}  // namespace testing_support
