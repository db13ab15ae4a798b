// DataFile_Form.cpp: the included file's properties rules.
#include "Forms/DataFile/DataFile_Form.h"

#include <filesystem>

#include "Support/Support_Dialog.h"

namespace vorge {

// The copy is taken here, before a control can write into the file, so CANCEL has the state from
// before the dialog.
CDataFileEdit::CDataFileEdit(CDataFile& file) : edited(file)
{
    kept.ASSIGN(file);
}

bool CDataFileEdit::LOAD(const std::string& path)
{
    // The current store setting goes along unchanged. S_FILENAME is set only after this succeeds,
    // so a failed load leaves the name alone.
    if (!edited.CHANGEFILE(path, edited.S_STORE)) {
        common::SHOWMESSAGE("File " + path + " does not exist.", common::TDialogKind::Error);
        return false;
    }
    edited.S_FILENAME = std::filesystem::path(path).filename().string();
    return true;
}

bool CDataFileEdit::SETSTORE(bool store)
{
    // An unchanged setting returns before the source is touched, so a missing original matters
    // only for a real change.
    if (store == edited.S_STORE) return true;
    if (!edited.CHANGEFILE(edited.S_ORIGNAME, store)) {
        common::SHOWMESSAGE("Cannot change setting because original file could not be found.",
                            common::TDialogKind::Error);
        return false;
    }
    return true;
}

void CDataFileEdit::CANCEL()
{
    edited.ASSIGN(kept);
}

std::string DATAFILE_SIZETEXT(const CDataFile& file)
{
    return "Size: " + std::to_string(file.S_SIZE);
}

std::string DATAFILE_SOURCETEXT(const CDataFile& file)
{
    return "Original File: " + file.S_ORIGNAME;
}

}  // namespace vorge
