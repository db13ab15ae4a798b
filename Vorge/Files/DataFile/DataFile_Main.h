// DataFile_Main.h: the included files of the game being edited: CDataFile, the ordered
// list, its section in project and game files, and the old section older projects hold.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DataFile/DataFile_Record.h"
#include "Support/Support_Stream.h"

namespace vorge {

using common::DATAFILE_EXPORT_FOLDER;
using common::DATAFILE_EXPORT_GAME;
using common::DATAFILE_EXPORT_NONE;
using common::DATAFILE_EXPORT_TEMP;

class CDataFile {
public:
    CDataFile() { CLEAR(); }

    std::string S_FILENAME;
    std::string S_ORIGNAME;
    bool S_EXISTS = false;
    std::int32_t S_SIZE = 0;
    bool S_STORE = false;
    common::CStream S_DATA;
    std::int32_t S_EXPORTACTION = DATAFILE_EXPORT_GAME;
    std::string S_EXPORTDIR;
    bool S_OVERWRITE = false;
    bool S_FREEDATA = true;
    bool S_REMOVEEND = true;

    void CLEAR();
    void ASSIGN(const CDataFile& other);
    // False, changing nothing, when the file cannot be read; the name in the game stays.
    bool CHANGEFILE(const std::string& path, bool store);
    // The record, which projects and games share; for the game every existing file's
    // bytes, read now when they are not stored.
    common::RDataFileRecord record(bool forGame) const;
    // The record written; always true.
    bool SAVETOSTREAM(common::CStream& str, bool forGame) const;
    // Version 620 only; false for another version or damaged data.
    bool LOADFROMSTREAM(common::CStream& str);
};

extern bool DATAFILE_CHANGED;

void DATAFILE_INIT();
bool DATAFILE_LOAD(common::CStream& str);
// Appends the section's files after the present ones, only once all were read.
bool DATAFILE_MERGE(common::CStream& str);
bool DATAFILE_SAVE(common::CStream& str, bool forGame);
std::int32_t DATAFILE_ADD();
std::int32_t DATAFILE_DUPLICATE(std::int32_t index);
bool DATAFILE_DELETE(std::int32_t index);
std::int32_t DATAFILE_NUMBER();
bool DATAFILE_EXISTS(std::int32_t index);
std::string DATAFILE_NAME(std::int32_t index);
CDataFile* DATAFILE_DATA(std::int32_t index);
// Adds a file named by PATH's last component, its bytes not stored, as the old settings'
// list of included files did; a file that cannot be read is added without a source.
std::int32_t DATAFILE_ADDOLD(const std::string& path);

// Reads past the included-files section of old projects (version 440); their files are
// dropped. False for another version or damaged data.
bool DATAFILE_SKIP(common::CStream& str);

}  // namespace vorge
