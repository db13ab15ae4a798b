// DataFile_Record.cpp: the included file record of game files.
#include "DataFile/DataFile_Record.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "Support/Support_File.h"

namespace common {

namespace {

// Clearing the name makes a second call do nothing, and the error_code form of remove keeps a
// failed deletion from throwing.
void removeHeld(RDataFileRecord& file)
{
    if (file.heldFile.empty()) return;
    std::error_code ec;
    std::filesystem::remove(file.heldFile, ec);
    file.heldFile.clear();
}

}  // namespace

bool readGameRecord(CStream& in, RDataFileRecord& out, TDataFileBytes bytes)
{
    out = {};
    if (in.READINTEGER() != DATAFILE_RECORD_VERSION) return false;
    out.fileName = in.READSTRING();
    out.origName = in.READSTRING();
    out.exists = in.READBOOLEAN();
    out.size = in.READINTEGER();
    out.store = in.READBOOLEAN();
    // The data block is present only when both flags are set, the same test the writer makes. If
    // the two tests differed, the export action would be read from the wrong place.
    if (out.exists && out.store) {
        if (bytes == TDataFileBytes::Memory) {
            const std::unique_ptr<CStream> data = in.READSTREAMC();
            // The stream is asked for failure before data is dereferenced.
            if (!in.failed()) out.data = data->bytes();
        } else {
            out.heldFile = FILE_TEMPFILE("");
            // A failure here does not end the read: heldFile becomes empty, and the stream's state
            // at the end decides whether the record is accepted.
            if (!in.readStreamCToFile(out.heldFile)) removeHeld(out);
        }
    }
    out.exportAction = in.READINTEGER();
    out.exportDir = in.READSTRING();
    out.overwrite = in.READBOOLEAN();
    out.freeData = in.READBOOLEAN();
    out.removeEnd = in.READBOOLEAN();
    // Damage found after the block was written out still has to delete the file, since a refused
    // record leaves none behind.
    if (in.failed()) removeHeld(out);
    return !in.failed();
}

void writeGameRecord(CStream& out, const RDataFileRecord& file)
{
    out.WRITEINTEGER(DATAFILE_RECORD_VERSION);
    out.WRITESTRING(file.fileName);
    out.WRITESTRING(file.origName);
    out.WRITEBOOLEAN(file.exists);
    out.WRITEINTEGER(file.size);
    out.WRITEBOOLEAN(file.store);
    if (file.exists && file.store) {
        // Only data is written, never heldFile, so a record read with TempFile needs its bytes
        // loaded into data first.
        CStream data(file.data);
        out.WRITESTREAMC(data);
    }
    out.WRITEINTEGER(file.exportAction);
    out.WRITESTRING(file.exportDir);
    out.WRITEBOOLEAN(file.overwrite);
    out.WRITEBOOLEAN(file.freeData);
    out.WRITEBOOLEAN(file.removeEnd);
}

}  // namespace common
