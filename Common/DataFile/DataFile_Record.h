// DataFile_Record.h: an included file as game files hold it (its names, its bytes in a
// compressed block, where and how it is exported), with its reader and writer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Support/Support_Stream.h"

namespace common {

inline constexpr std::int32_t DATAFILE_SECTION_VERSION = 620;
inline constexpr std::int32_t DATAFILE_RECORD_VERSION = 620;
// The smallest record: version, two empty strings, exists flag, size, store flag, no data
// block, export action, empty folder and three flags.
inline constexpr std::int64_t DATAFILE_RECORD_MINBYTES = 44;

inline constexpr std::int32_t DATAFILE_EXPORT_NONE = 0;
inline constexpr std::int32_t DATAFILE_EXPORT_TEMP = 1;
inline constexpr std::int32_t DATAFILE_EXPORT_GAME = 2;
inline constexpr std::int32_t DATAFILE_EXPORT_FOLDER = 3;

struct RDataFileRecord {
    std::string fileName, origName;
    bool exists = false;
    std::int32_t size = 0;
    bool store = false;
    // Held only by a file that exists and is stored: its bytes, or, read into a file, the
    // file in the run's temporary folder that holds them. The writer writes data.
    std::vector<std::uint8_t> data;
    std::string heldFile;
    std::int32_t exportAction = DATAFILE_EXPORT_GAME;
    std::string exportDir;
    bool overwrite = false, freeData = true, removeEnd = true;

    bool operator==(const RDataFileRecord&) const = default;
};

// Where a stored file's bytes go as they are read: into data, or into a new file of the
// run's temporary folder (heldFile) a chunk at a time, so that a file of hundreds of
// megabytes is never held; a file that cannot be written leaves none.
enum class TDataFileBytes { Memory, TempFile };

// False for another version or damaged data; a file written for it is then removed.
bool readGameRecord(CStream& in, RDataFileRecord& out, TDataFileBytes bytes = TDataFileBytes::Memory);
void writeGameRecord(CStream& out, const RDataFileRecord& file);

}  // namespace common
