// ProjectRound.h: one round of saving a project and opening it again in the editor, each
// timed in processor time beside the work it cannot avoid: zlib over the same image blocks,
// and the same bytes written or read raw. project_io and editor_scale share it.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "Main/Resource_Main.h"
#include "Support/Support_File.h"
#include "Support/Support_Stream.h"

namespace benchproject {

inline double seconds(std::clock_t from) { return double(std::clock() - from) / CLOCKS_PER_SEC; }

struct RBest {
    double value = 1e30;
    void take(double v) { value = v < value ? v : value; }
};

struct RFileTimes {
    RBest save, open, rawSave, rawOpen;
    std::int64_t projectBytes = 0;
};

// Saves the open game as FILE and opens it again; BLOCKS are its image blocks, which PACKED
// gets deflated. False when the save or the open failed.
inline bool timeSaveAndOpen(const std::string& file, const std::vector<std::vector<std::uint8_t>>& blocks,
                            std::vector<std::vector<std::uint8_t>>& packed, RFileTimes& times)
{
    std::clock_t t = std::clock();
    if (!vorge::RESOURCE_SAVE(file)) return false;
    times.save.take(seconds(t));

    common::CStream project;
    project.loadFromFile(file);
    times.projectBytes = project.size();
    const std::vector<std::uint8_t>& bytes = project.bytes();
    packed.resize(blocks.size());
    t = std::clock();
    for (std::size_t i = 0; i < blocks.size(); ++i) packed[i] = common::ZLIB_DEFLATE(blocks[i].data(), blocks[i].size());
    common::FILE_WRITEATOMIC(file + ".raw", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    times.rawSave.take(seconds(t));

    t = std::clock();
    if (!vorge::RESOURCE_LOAD(file)) return false;
    times.open.take(seconds(t));

    t = std::clock();
    common::CStream raw;
    raw.loadFromFile(file + ".raw");
    for (const auto& block : packed) common::ZLIB_INFLATE(block.data(), block.size());
    times.rawOpen.take(seconds(t));
    return true;
}

}  // namespace benchproject
