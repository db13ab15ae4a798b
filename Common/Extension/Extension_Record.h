// Extension_Record.h: an extension package as game files hold it (its files with their
// functions and constants, then the data block with the files' bytes), with its reader
// and writer.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Support/Support_Stream.h"

namespace common {

inline constexpr std::int32_t EXTENSION_SECTION_VERSION = 700;
inline constexpr std::int32_t EXTENSION_RECORD_VERSION = 700;
// The smallest package record: version, two empty strings, no files, an empty data block.
inline constexpr std::int64_t EXTENSION_RECORD_MINBYTES = 20;
// The kind of a file whose functions are actions: its bytes are not in the data block.
inline constexpr std::int32_t EXTENSION_FILE_ACTIONS = 3;
inline constexpr int EXTENSION_ARGTYPES = 17;

struct RExtensionFunctionRecord {
    std::string name, extName;
    std::int32_t kind = 0, id = 0, argCount = -1;
    std::array<std::int32_t, EXTENSION_ARGTYPES> argTypes{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    std::int32_t returnType = 2;

    bool operator==(const RExtensionFunctionRecord&) const = default;
};

struct RExtensionConstantRecord {
    std::string name, value;

    bool operator==(const RExtensionConstantRecord&) const = default;
};

struct RExtensionFileRecord {
    std::string fileName;
    std::int32_t kind = 0;
    std::string init, final;
    std::vector<RExtensionFunctionRecord> functions;
    std::vector<RExtensionConstantRecord> constants;

    bool operator==(const RExtensionFileRecord&) const = default;
};

struct RExtensionRecord {
    std::string name, folder;
    std::vector<RExtensionFileRecord> files;
    // The data block as stored: a seed, then the bytes of each file but the action
    // libraries, each a compressed block, scrambled with the seed.
    std::vector<std::uint8_t> data;

    bool operator==(const RExtensionRecord&) const = default;
};

// False for another version (of the package or of a record inside it) or damaged data.
bool readGameRecord(CStream& in, RExtensionRecord& out);
// The same, but the data block is left in DATA (whose compressed blocks draw on IN's
// inflate budget, as those of every block read from IN do), not copied to out.data.
bool readGameRecord(CStream& in, RExtensionRecord& out, std::unique_ptr<CStream>& data);
void writeGameRecord(CStream& out, const RExtensionRecord& package);

// The data block of FILES' bytes (one per file; the action libraries' are not used),
// scrambled with SEED.
std::vector<std::uint8_t> extensionDataBlock(const std::vector<RExtensionFileRecord>& files, std::int32_t seed,
                                             const std::vector<std::unique_ptr<CStream>>& bytes);
// Gives TAKE(index, bytes) the bytes of each of FILES from the data block DATA (read from
// its start), in file order, but for the action libraries', which it does not hold; TAKE
// says whether it could use them. False when TAKE refused or the block is damaged, which
// fails DATA.
bool extensionFileBytes(CStream& data, const std::vector<RExtensionFileRecord>& files,
                        const std::function<bool(std::size_t, CStream&)>& take);

}  // namespace common
