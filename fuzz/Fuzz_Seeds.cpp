// Fuzz_Seeds.cpp: the seed folders of the fuzz targets.
#include "Fuzz_Seeds.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace fuzz {

// Writes seed inputs as numbered files, one subfolder per target under the root. seedsMain builds
// the object from the single command-line argument, lets the given function fill it, and prints
// the counts; the text and file forms of add both end in the byte form.
CSeeds::CSeeds(std::filesystem::path folder) : root(std::move(folder)) { std::filesystem::create_directories(root); }

void CSeeds::add(const std::string& target, const std::vector<std::uint8_t>& bytes)
{
    const std::filesystem::path folder = root / target;
    std::filesystem::create_directories(folder);
    // Both seed programs write some targets' seeds: neither replaces the other's.
    std::filesystem::path file;
    // A new target starts at 0 and taken names are passed over: with seed-0 and seed-1 present,
    // seed-2 is written and the count becomes 3.
    do file = folder / ("seed-" + std::to_string(counts[target]++));
    while (std::filesystem::exists(file));
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void CSeeds::add(const std::string& target, const std::string& text)
{
    add(target, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void CSeeds::addFile(const std::string& target, const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened adds no seed and gives no message.
    if (in) add(target, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

int seedsMain(int argc, char** argv, void (*write)(CSeeds&))
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s <folder>\n", argv[0]);
        return 2;
    }
    CSeeds seeds(argv[1]);
    write(seeds);
    for (const auto& [target, count] : seeds.counts) std::printf("%s: %d seeds\n", target.c_str(), count);
    return 0;
}

}  // namespace fuzz
