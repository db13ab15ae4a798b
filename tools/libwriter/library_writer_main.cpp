// library_writer_main.cpp: the build step that turns the standard library table into the
// ".lib" files of the editor's "lib" folder, each action with its picture.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LibraryWriter.h"
#include "Support/Support_Stream.h"
#include "action_pictures.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: library_writer <table> <lib folder>\n");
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
    for (libwriter::RLibrary& l : libraries) {
        for (libwriter::RLibAction& a : l.actions) a.image = pictures::ACTION_PICTOGRAM(l.file, a.id);
        common::CStream out(libwriter::LIBRARY_RECORD(l));
        const std::string path = std::string(argv[2]) + "/" + l.file + ".lib";
        if (!out.saveToFile(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
