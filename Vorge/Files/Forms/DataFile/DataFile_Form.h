// DataFile_Form.h: the rules of the included file's properties dialog: it edits the file
// itself, keeping a copy that Cancel puts back; loading a source and storing its bytes
// say what went wrong.
#pragma once
#include <string>

#include "DataFile/DataFile_Main.h"

namespace vorge {

// The open dialog of a file to include.
inline constexpr const char* DATAFILE_FILTER = "All Files (*)";

class CDataFileEdit {
public:
    // Keeps a copy of FILE, which the dialog then edits directly.
    explicit CDataFileEdit(CDataFile& file);
    CDataFile& file() { return edited; }

    // A new source file; its name without the folder becomes the file's name. False, with
    // "File <path> does not exist." shown, when it cannot be read.
    bool LOAD(const std::string& path);
    // Reads the source's bytes in or drops them. False, with a message, when the source is
    // gone; the file then keeps its setting.
    bool SETSTORE(bool store);
    // Puts the kept copy back.
    void CANCEL();

private:
    CDataFile& edited;
    CDataFile kept;
};

// "Size: " and "Original File: " with the file's values.
std::string DATAFILE_SIZETEXT(const CDataFile& file);
std::string DATAFILE_SOURCETEXT(const CDataFile& file);

}  // namespace vorge
