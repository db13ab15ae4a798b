// Background_Record.h: a background as game files hold it, with its reader and writer.
#pragma once
#include <cstdint>
#include <optional>

#include "Graphics/Graphics_Bitmap32.h"
#include "Support/Support_Stream.h"

namespace common {

inline constexpr std::int32_t BACKGROUND_SECTION_VERSION = 400;
inline constexpr std::int32_t BACKGROUND_RECORD_VERSION = 543;

struct RBackgroundRecord {
    std::int32_t width = 0, height = 0;
    bool transparent = false, smooth = false, preload = false;
    // Created and width x height when there is one.
    std::optional<CBitmap32> image;

    bool operator==(const RBackgroundRecord&) const = default;
};

// False for another version, damaged data, or an image that is not created or not of the
// background's size (its texture relies on it).
bool readGameRecord(CStream& in, RBackgroundRecord& out);
void writeGameRecord(CStream& out, const RBackgroundRecord& background);

}  // namespace common
