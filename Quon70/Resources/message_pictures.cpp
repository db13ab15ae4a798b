// message_pictures.cpp: writes the in-game message box's default pictures (background,
// the three button states and the input line) as BMP files into the given folder.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "Support/Support_Bitmap.h"

namespace {

struct RPicture {
    const char* file;
    int width, height;
    std::uint32_t fill, edge;  // 0xRRGGBB
};

// The sizes are the ones the box lays itself out with when a picture is missing, so a
// game looks the same whether or not the bundle carries them.
constexpr RPicture kPictures[] = {
    {"message_background.bmp", 320, 140, 0xD4D0C8, 0x404040},
    {"grey_button.bmp", 80, 30, 0xA0A0A0, 0x202020},
    {"crimson_button.bmp", 80, 30, 0xDC143C, 0x202020},
    {"red_button.bmp", 80, 30, 0xFF0000, 0x202020},
    {"text_edit.bmp", 272, 21, 0xFFFFFF, 0x808080},
};

common::CBitmap framed(const RPicture& p)
{
    common::CBitmap b(p.width, p.height, 24);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const bool edge = x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1;
            b.setArgb(x, y, 0xFF000000u | (edge ? p.edge : p.fill));
        }
    return b;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (const RPicture& p : kPictures) {
        const std::string path = std::string(argv[1]) + "/" + p.file;
        const std::vector<std::uint8_t> bytes = framed(p).saveBMP();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
