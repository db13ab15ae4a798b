// Option_Identity.cpp: the game's number and GUID, and new GUIDs.
#include "Option/Option_Identity.h"

#include <cstddef>
#include <random>

namespace vorge {

std::int32_t GAME_ID = 0;
TGameGuid GAME_GUID{};

TGameGuid RESOURCE_NEWGUID()
{
    std::random_device device;
    TGameGuid guid;
    for (std::size_t i = 0; i < guid.size(); i += 4) {
        const std::uint32_t word = device();
        for (std::size_t k = 0; k < 4; ++k) guid[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    // Stored as its 32-, 16- and 16-bit fields in little-endian order, then 8 bytes.
    guid[7] = static_cast<std::uint8_t>((guid[7] & 0x0F) | 0x40);
    guid[8] = static_cast<std::uint8_t>((guid[8] & 0x3F) | 0x80);
    return guid;
}

}  // namespace vorge
