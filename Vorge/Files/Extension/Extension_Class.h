// Extension_Class.h: the editor's extension packages: the package, its files, their
// functions and constants; the installed description record and the game record.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Extension/Extension_Record.h"
#include "Support/Support_Stream.h"

namespace vorge {

inline constexpr std::int32_t EXTENSION_RECORD_VERSION = 700;
// The kind of an included file that is an action library.
inline constexpr std::int32_t EXT_KIND_LIB = 3;
inline constexpr int EXT_ARG_MAX = 16;
inline constexpr std::int32_t EXT_ARG_STRING = 1;
inline constexpr std::int32_t EXT_ARG_REAL = 2;

// A name that a package gives a file of the extensions folder or of the runner's folders:
// not empty, no "/", "\" or NUL, not "." or "..", and no leading "." (no hidden files).
bool EXTENSION_PLAINNAME(std::string_view name);

class CExtensionConstant {
public:
    std::string S_NAME;
    std::string S_VALUE;
    bool S_HIDDEN = false;

    void CLEAR();
    void ASSIGN(const CExtensionConstant& other) { *this = other; }
    bool LOADFROMSTREAM(common::CStream& stream);
    bool SAVETOSTREAM(common::CStream& stream) const;
};

class CExtensionFunction {
public:
    CExtensionFunction() { CLEAR(); }

    std::string S_NAME;
    std::string S_EXTNAME;
    std::int32_t S_KIND = 0;
    std::int32_t S_ID = -1;
    std::string S_HELPLINE;
    bool S_HIDDEN = false;
    std::int32_t S_ARGCOUNT = -1;
    std::array<std::int32_t, EXT_ARG_MAX + 1> S_ARGTYPE{};
    std::int32_t S_RETURNTYPE = EXT_ARG_REAL;

    void CLEAR();
    void ASSIGN(const CExtensionFunction& other) { *this = other; }
    bool LOADFROMSTREAM(common::CStream& stream);
    bool SAVETOSTREAM(common::CStream& stream) const;
    // Indices 0 to 15; 2 outside them, where the setter does nothing.
    std::int32_t GETARGTYPE(int i) const;
    void SETARGTYPE(int i, std::int32_t type);
};

class CExtensionFile {
public:
    CExtensionFile() = default;
    CExtensionFile(const CExtensionFile& other) { ASSIGN(other); }
    CExtensionFile& operator=(const CExtensionFile& other)
    {
        ASSIGN(other);
        return *this;
    }

    std::string S_FILENAME;
    std::string S_ORIGNAME;
    std::int32_t S_KIND = 0;
    std::string S_INIT;
    std::string S_FINAL;
    std::vector<std::unique_ptr<CExtensionFunction>> S_FUNCTIONS;
    std::vector<std::unique_ptr<CExtensionConstant>> S_CONSTANTS;

    std::int32_t S_CFUNCTIONS() const { return static_cast<std::int32_t>(S_FUNCTIONS.size()); }
    std::int32_t S_CCONSTANTS() const { return static_cast<std::int32_t>(S_CONSTANTS.size()); }
    void CLEAR();
    void ASSIGN(const CExtensionFile& other);
    // Gives each function read the id nextId and counts it on.
    bool LOADFROMSTREAM(common::CStream& stream, std::int32_t& nextId);
    // The description record.
    bool SAVETOSTREAM(common::CStream& stream) const;

    CExtensionFunction* GETFUNCTION(std::int32_t i) const;
    void SETFUNCTION(std::int32_t i, const CExtensionFunction& f);
    void SETCFUNCTIONS(std::int32_t n);
    CExtensionConstant* GETCONSTANT(std::int32_t i) const;
    void SETCONSTANT(std::int32_t i, const CExtensionConstant& c);
    void SETCCONSTANTS(std::int32_t n);

    CExtensionFunction* FUNCTIONFINDNAME(std::string_view name, bool includeHidden) const;
    CExtensionFunction* FUNCTIONFINDID(std::int32_t id, bool includeHidden) const;
    CExtensionConstant* CONSTANTFINDNAME(std::string_view name, bool includeHidden) const;
    void FUNCTIONNAMES(bool includeHidden, std::vector<std::string>& list) const;
    void CONSTANTNAMES(bool includeHidden, std::vector<std::string>& list) const;
    void HELPLINES(std::string_view prefix, bool includeHidden, std::vector<std::string>& list) const;
};

class CExtensionPackage {
public:
    CExtensionPackage() { CLEAR(); }
    CExtensionPackage(const CExtensionPackage& other) { ASSIGN(other); }
    CExtensionPackage& operator=(const CExtensionPackage& other)
    {
        ASSIGN(other);
        return *this;
    }

    std::string S_NAME;
    std::string S_FOLDER;
    std::string S_VERSION;
    std::string S_AUTHOR;
    std::string S_DATE;
    std::string S_LICENSE;
    std::string S_DESCRIPTION;
    std::string S_HELPFILE;
    bool S_HIDDEN = false;
    std::vector<std::string> S_USES;
    std::vector<std::unique_ptr<CExtensionFile>> S_INCLUDES;

    std::int32_t S_CUSES() const { return static_cast<std::int32_t>(S_USES.size()); }
    std::int32_t S_CINCLUDES() const { return static_cast<std::int32_t>(S_INCLUDES.size()); }
    void CLEAR();
    void ASSIGN(const CExtensionPackage& other);
    // False for another version, a damaged record, or a name of a file (the package's
    // name, its folder, its files, its help file) that is not plain.
    bool LOADFROMSTREAM(common::CStream& stream, std::int32_t& nextId);
    bool SAVETOSTREAM(common::CStream& stream) const;
    // The game record, closed by the data file of the extensions folder; false, with a
    // message, when that file is missing or unreadable.
    bool SAVETOEXESTREAM(common::CStream& stream) const;
    // The game record without its data file.
    common::RExtensionRecord gameRecord() const;
    // False for a missing, unreadable or damaged file.
    bool LOADFROMFILE(const std::string& fileName, std::int32_t& nextId);
    bool SAVETOFILE(const std::string& fileName) const;

    CExtensionFile* GETINCLUDES(std::int32_t i) const;
    void SETINCLUDES(std::int32_t i, const CExtensionFile& f);
    void SETCINCLUDES(std::int32_t n);
    std::string GETUSES(std::int32_t i) const;
    void SETUSES(std::int32_t i, std::string_view name);
    void SETCUSES(std::int32_t n);

    CExtensionFunction* FUNCTIONFINDNAME(std::string_view name, bool includeHidden) const;
    CExtensionFunction* FUNCTIONFINDID(std::int32_t id, bool includeHidden) const;
    CExtensionConstant* CONSTANTFINDNAME(std::string_view name, bool includeHidden) const;
    void FUNCTIONNAMES(bool includeHidden, std::vector<std::string>& list) const;
    void CONSTANTNAMES(bool includeHidden, std::vector<std::string>& list) const;
    void HELPLINES(std::string_view prefix, bool includeHidden, std::vector<std::string>& list) const;
    void LIBFILES(std::vector<std::string>& list) const;
};

}  // namespace vorge
