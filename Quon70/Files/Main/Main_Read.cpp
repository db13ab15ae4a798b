// Main_Read.cpp: the count check of the game data readers.
#include "Main/Main_Read.h"

namespace quon {

std::int32_t readCount(common::CStream& stream, std::int64_t minBytes)
{
    const std::int32_t count = stream.READINTEGER();
    if (count < 0 || (minBytes > 0 && count > stream.remaining() / minBytes))
        throw common::EStreamError("Stream read error");
    return count;
}

}  // namespace quon
