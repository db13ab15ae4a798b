// Support_Limits.h: how much memory a hostile file may make the programs spend, in one place.
#pragma once
#include <cstdint>

namespace common {

// A compressed block whose record does not imply its size: larger than any sound, text
// or file a game carries, small enough that one damaged block cannot exhaust memory.
inline constexpr std::int64_t INFLATE_BLOCK_MAX_BYTES = std::int64_t(256) << 20;
// Everything one game load inflates, nested blocks included: bounds the ratios of
// blocks inside blocks, which multiply.
inline constexpr std::int64_t INFLATE_LOAD_MAX_BYTES = std::int64_t(1) << 30;
// A decoded image of any format: an 8192 x 8192 picture of 32-bit pixels.
inline constexpr std::int64_t IMAGE_MAX_BYTES = std::int64_t(256) << 20;
// The empty commands a 3D model file's count asks for beyond the commands the file holds:
// a cut file keeps its place in the count, a huge count is damage.
inline constexpr std::int64_t MODEL_PADDING_MAX_BYTES = std::int64_t(32) << 20;
// A string the compiler folds from constants; a longer one is built at run time, when
// (and if) the code runs.
inline constexpr std::int64_t FOLD_STRING_MAX_BYTES = std::int64_t(64) << 10;
// A sound's extension kept on its temporary file: a dot and up to this many letters or digits.
inline constexpr int TEMPFILE_EXTENSION_MAX_CHARS = 15;

}  // namespace common
