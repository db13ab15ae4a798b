// library_writer_main.cpp: the build step that turns the standard library table into the
// ".lib" files of the editor's "lib" folder, each action with its picture; given a third
// folder, it also puts each action's picture there as a PNG file for the manual's pages.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Graphics/Graphics_Picture.h"
#include "LibraryWriter.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_File.h"
#include "Support/Support_Stream.h"
#include "action_pictures.h"

namespace {

// The action's picture as the palette shows it, its clear colour (the bottom-left pixel's)
// see-through, written as FOLDER/<library>-<id>.png.
bool writePicture(const std::string& folder, const libwriter::RLibrary& library, const libwriter::RLibAction& action)
{
    const std::vector<std::uint8_t> bmp = action.image.empty() ? libwriter::ACTION_PICTURE(action.id) : action.image;
    common::CBitmap read;
    std::string error;
    if (!read.loadBMP(bmp.data(), bmp.size(), error)) return false;
    common::CBitmap shown(read.width(), read.height(), 32);
    const std::uint32_t clear = read.rgbAt(0, read.height() - 1);
    for (int y = 0; y < read.height(); ++y)
        for (int x = 0; x < read.width(); ++x) {
            const std::uint32_t rgb = read.rgbAt(x, y);
            shown.setArgb(x, y, rgb == clear ? 0u : 0xFF000000u | rgb);
        }
    std::vector<std::uint8_t> png;
    if (!common::PICTURE_SAVEPNG(shown, png)) return false;
    const std::string path = folder + "/" + library.file + "-" + std::to_string(action.id) + ".png";
    return common::FILE_WRITEATOMIC(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: library_writer <table> <lib folder> [<picture folder>]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<libwriter::RLibrary> libraries;
    std::string error;
    if (!in || !libwriter::LIBRARY_TABLE(text.str(), libraries, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::filesystem::create_directories(argv[2]);
    if (argc == 4) std::filesystem::create_directories(argv[3]);
    for (libwriter::RLibrary& l : libraries) {
        for (libwriter::RLibAction& a : l.actions) a.image = pictures::ACTION_PICTOGRAM(l.file, a.id);
        common::CStream out(libwriter::LIBRARY_RECORD(l));
        const std::string path = std::string(argv[2]) + "/" + l.file + ".lib";
        if (!out.saveToFile(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        // Separators show as lines, not pictures.
        for (const libwriter::RLibAction& a : l.actions)
            if (argc == 4 && a.kind != 10 && !writePicture(argv[3], l, a)) {
                std::fprintf(stderr, "cannot write the picture of %s action %d\n", l.file.c_str(), a.id);
                return 1;
            }
    }
    return 0;
}
