// fuzz_picture: any bytes as a picture (JPEG, GIF, BMP, PNG and the image reader's other
// formats) and as an animated GIF.
#include "Fuzz_Main.h"
#include "Graphics/Graphics_Picture.h"

void fuzz::setUp() {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::run([&] {
        common::RPicture picture;
        if (common::PICTURE_LOAD(data, size, picture))
            fuzz::require(std::int64_t(picture.bitmap.width()) * picture.bitmap.height() * 4 <=
                              std::int64_t(common::PICTURE_MAX_BYTES),
                          "a picture past the limit");
        std::size_t frames = 0;
        common::GIF_DECODE(data, size, 0, [&frames](int w, int h, const std::vector<std::uint32_t>& canvas) {
            fuzz::require(canvas.size() == std::size_t(w) * std::size_t(h), "a canvas of another size");
            fuzz::require(++frames * canvas.size() * 4 <= common::PICTURE_MAX_BYTES, "frames past the limit");
            return true;
        });
    });
    return 0;
}
