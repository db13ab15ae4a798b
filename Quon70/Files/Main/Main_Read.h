// Main_Read.h: the count check every reader of the game data file shares.
#pragma once
#include <cstdint>

#include "Support/Support_Stream.h"

namespace quon {

// Reads an int32 count of elements that take at least minBytes each. A count the bytes
// left cannot hold (or a negative one) is damaged data and raises the stream's read error,
// as reading the elements would; there is no other limit, so large games load.
std::int32_t readCount(common::CStream& stream, std::int64_t minBytes);

}  // namespace quon
