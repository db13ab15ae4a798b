// Demo_Sounds.h: the demo's sound effects, computed: short tones, sweeps and noise as the
// bytes of PCM wave files (22050 Hz, 16 bits, one channel).
#pragma once
#include <cstdint>
#include <vector>

namespace demo {

using TWave = std::vector<std::uint8_t>;

TWave coinSound();   // two bright notes
TWave jumpSound();   // a quick rising sweep
TWave hitSound();    // a falling buzz with noise
TWave stompSound();  // a short drop
TWave winSound();    // a rising chord, note by note

}  // namespace demo
