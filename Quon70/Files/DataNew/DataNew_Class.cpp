// DataNew_Class.cpp: reading, exporting and removing one included file.
#include "DataNew/DataNew_Class.h"

#include <algorithm>
#include <filesystem>

#include "Code/Face/Code_Error.h"
#include "Global/Run_Global.h"
#include "Support/Support_File.h"

namespace quon {
namespace {

namespace fs = std::filesystem;

std::string absolutePath(const std::string& path)
{
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

}  // namespace

CDataFile::CDataFile() { CLEAR(); }

void CDataFile::CLEAR()
{
    S_FILENAME.clear();
    S_ORIGNAME.clear();
    S_EXISTS = false;
    S_SIZE = 0;
    S_STORE = false;
    removeHeld();
    S_EXPORTACTION = EXP_WORKING;
    S_EXPORTDIR.clear();
    S_OVERWRITE = false;
    S_FREEDATA = true;
    S_REMOVEEND = true;
}

void CDataFile::TAKE(common::RDataFileRecord&& r)
{
    CLEAR();
    S_FILENAME = std::move(r.fileName);
    S_ORIGNAME = std::move(r.origName);
    S_EXISTS = r.exists;
    S_SIZE = r.size;
    S_STORE = r.store;
    held = std::move(r.heldFile);
    S_EXPORTACTION = r.exportAction;
    S_EXPORTDIR = std::move(r.exportDir);
    S_OVERWRITE = r.overwrite;
    S_FREEDATA = r.freeData;
    S_REMOVEEND = r.removeEnd;
}

bool CDataFile::EXPORTIT(const std::string& fileName)
{
    if (!S_EXISTS) return false;
    std::error_code ec;
    if (fs::exists(fileName, ec) && !S_OVERWRITE) return false;
    if (held.empty()) {
        if (!common::CStream().saveToFile(fileName)) return false;
    } else if (!common::FILE_COPYREPLACE(held, fileName)) {
        return false;
    }
    const std::string full = absolutePath(fileName);
    if (std::find(written.begin(), written.end(), full) == written.end()) written.push_back(full);
    return true;
}

std::string CDataFile::targetPath() const
{
    switch (S_EXPORTACTION) {
    case EXP_TEMP: return common::FILE_INFOLDER(common::FILE_TEMPDIR(), S_FILENAME);
    case EXP_WORKING: return S_FILENAME;
    case EXP_DIR: return S_EXPORTDIR + "/" + S_FILENAME;
    default: return {};
    }
}

bool CDataFile::PREPARE()
{
    if (!S_EXISTS || S_EXPORTACTION == EXP_NOTHING) return false;
    if (SECURE_MODE_REFUSES(S_FILENAME)) {
        ERROR_SHOW_ACTION("In secure mode you cannot export a data file to " + S_FILENAME, false);
        return false;
    }
    bool result = false;
    if (S_EXPORTACTION == EXP_DIR) {
        if (SECURE_MODE) {
            ERROR_SHOW_ACTION("In secure mode you cannot export a data file to an indicated directory.", false);
        } else {
            std::error_code ec;
            fs::create_directories(S_EXPORTDIR, ec);
            result = EXPORTIT(targetPath());
        }
    } else if (S_EXPORTACTION == EXP_TEMP || S_EXPORTACTION == EXP_WORKING) {
        result = EXPORTIT(targetPath());
    }
    if (S_FREEDATA) DISCARD();
    return result;
}

void CDataFile::DISCARD()
{
    if (!S_EXISTS) return;
    S_EXISTS = false;
    removeHeld();
}

void CDataFile::removeHeld()
{
    if (held.empty()) return;
    std::error_code ec;
    fs::remove(held, ec);
    held.clear();
}

bool CDataFile::REMOVE()
{
    if (!S_REMOVEEND) return true;
    if (SECURE_MODE_REFUSES(S_FILENAME) || (SECURE_MODE && S_EXPORTACTION == EXP_DIR)) return false;
    const std::string path = targetPath();
    if (path.empty()) return false;
    const std::string full = absolutePath(path);
    auto it = std::find(written.begin(), written.end(), full);
    if (it == written.end()) return false;
    written.erase(it);
    std::error_code ec;
    return fs::remove(full, ec);
}

}  // namespace quon
