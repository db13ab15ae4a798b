// Fuzz_Seeds.h: what the seed programs share: the seed folder of each target, and the
// program's start that takes the folder and says what it wrote.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fuzz {

class CSeeds {
public:
    explicit CSeeds(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return root; }
    void add(const std::string& target, const std::vector<std::uint8_t>& bytes);
    void add(const std::string& target, const std::string& text);
    // A file's bytes; nothing when it cannot be read.
    void addFile(const std::string& target, const std::filesystem::path& file);

private:
    std::filesystem::path root;
    std::map<std::string, int> counts;
    friend int seedsMain(int argc, char** argv, void (*write)(CSeeds&));
};

// The seed program: WRITE fills the folder named by the one argument.
int seedsMain(int argc, char** argv, void (*write)(CSeeds&));

}  // namespace fuzz
