// DataNew_Class.h: one included file of a game: its bytes, held in a file of the run's
// temporary folder, where preparation exports them, and whether the exported copy is
// deleted when the game ends.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DataFile/DataFile_Record.h"
#include "Support/Support_Stream.h"

namespace quon {

inline constexpr std::int32_t EXP_NOTHING = common::DATAFILE_EXPORT_NONE;
inline constexpr std::int32_t EXP_TEMP = common::DATAFILE_EXPORT_TEMP;
inline constexpr std::int32_t EXP_WORKING = common::DATAFILE_EXPORT_GAME;
inline constexpr std::int32_t EXP_DIR = common::DATAFILE_EXPORT_FOLDER;

class CDataFile {
public:
    CDataFile();
    ~CDataFile() { removeHeld(); }
    CDataFile(const CDataFile&) = delete;
    CDataFile& operator=(const CDataFile&) = delete;

    std::string S_FILENAME;
    std::string S_ORIGNAME;
    bool S_EXISTS = false;
    std::int32_t S_SIZE = 0;
    bool S_STORE = false;
    std::int32_t S_EXPORTACTION = EXP_WORKING;
    std::string S_EXPORTDIR;
    bool S_OVERWRITE = false;
    bool S_FREEDATA = true;
    bool S_REMOVEEND = true;

    void CLEAR();
    // Takes the file of a game record read with its bytes into a file, and that file.
    void TAKE(common::RDataFileRecord&& record);
    // Writes the bytes to fileName (none: an empty file); false for a discarded file, for a
    // kept existing file, or on error.
    bool EXPORTIT(const std::string& fileName);
    // Exports as the export action says, then releases the bytes when asked to.
    bool PREPARE();
    // Deletes the held bytes.
    void DISCARD();
    // The file in the run's folder holding the bytes, or empty for none.
    const std::string& heldFile() const { return held; }
    // Deletes the exported copy at the end of the game; only a copy this run wrote is deleted.
    bool REMOVE();

private:
    // The path the export action points at, or empty for none.
    std::string targetPath() const;
    void removeHeld();
    // Absolute paths this run wrote; a file the user already had is never deleted.
    std::vector<std::string> written;
    std::string held;
};

}  // namespace quon
