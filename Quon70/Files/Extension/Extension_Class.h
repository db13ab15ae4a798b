// Extension_Class.h: an extension package as the game data file carries it: its files
// (libraries, script files, action libraries, other files) with their functions and constants.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Support/Support_Stream.h"

namespace common {
struct RExtensionFunctionRecord;
struct RExtensionFileRecord;
}  // namespace common

namespace quon {

inline constexpr std::int32_t EXT_KIND_ERROR = -1;
inline constexpr std::int32_t EXT_KIND_UNDEFINED = 0;
inline constexpr std::int32_t EXT_KIND_DLL = 1;
inline constexpr std::int32_t EXT_KIND_VLL = 2;
inline constexpr std::int32_t EXT_KIND_LIB = 3;
inline constexpr std::int32_t EXT_KIND_OTHER = 4;

inline constexpr std::int32_t EXT_KIND_STDCALL = 11;
inline constexpr std::int32_t EXT_KIND_CDECL = 12;

inline constexpr std::int32_t EXT_ARG_STRING = 1;
inline constexpr std::int32_t EXT_ARG_REAL = 2;
inline constexpr int EXT_ARG_MAX = 16;
// Function ids run from 0 to this; a game's record beyond it is damaged.
inline constexpr std::int32_t EXT_MAX_ID = 1000000;

class CExtensionConstant {
public:
    std::string S_NAME;
    std::string S_VALUE;

    void CLEAR();
};

class CExtensionFunction {
public:
    CExtensionFunction() { CLEAR(); }

    std::string S_NAME;
    std::string S_EXTNAME;
    std::int32_t S_KIND = 0;
    std::int32_t S_ID = 0;
    std::int32_t S_ARGCOUNT = -1;
    std::array<std::int32_t, EXT_ARG_MAX + 1> S_ARGTYPE{};
    std::int32_t S_RETURNTYPE = EXT_ARG_REAL;
    std::string S_SCRIPT;

    void CLEAR();
    // False for an id outside 0 .. EXT_MAX_ID.
    bool fromRecord(const common::RExtensionFunctionRecord& record);
    std::int32_t GETARGTYPE(int i) const { return i >= 0 && i < EXT_ARG_MAX ? S_ARGTYPE[std::size_t(i)] : EXT_ARG_REAL; }
};

class CExtensionFile {
public:
    std::string S_FILENAME;
    std::int32_t S_KIND = EXT_KIND_UNDEFINED;
    std::string S_INIT;
    std::string S_FINAL;
    std::vector<std::unique_ptr<CExtensionFunction>> S_FUNCTIONS;
    std::vector<std::unique_ptr<CExtensionConstant>> S_CONSTANTS;

    void CLEAR();
    // False for a function it refuses.
    bool fromRecord(const common::RExtensionFileRecord& record);
    std::int32_t S_CFUNCTIONS() const { return static_cast<std::int32_t>(S_FUNCTIONS.size()); }
    std::int32_t S_CCONSTANTS() const { return static_cast<std::int32_t>(S_CONSTANTS.size()); }
    CExtensionFunction* FUNCTIONFINDNAME(const std::string& name) const;
    CExtensionFunction* FUNCTIONFINDID(std::int32_t id) const;
    // Gives each function the text of the "#define" section named after it.
    void CREATESCRIPTS(const common::CStream& bytes);
};

class CExtensionPackage {
public:
    CExtensionPackage() { CLEAR(); }

    std::string S_NAME;
    std::string S_FOLDER;
    std::vector<std::unique_ptr<CExtensionFile>> S_INCLUDES;

    void CLEAR();
    // Reads the record and writes the package's files to its folder in the temporary folder.
    bool LOADFROMEXESTREAM(common::CStream& stream);
    std::int32_t S_CINCLUDES() const { return static_cast<std::int32_t>(S_INCLUDES.size()); }
    CExtensionFunction* FUNCTIONFINDNAME(const std::string& name) const;
    CExtensionFunction* FUNCTIONFINDID(std::int32_t id) const;
    // The package's folder: the temporary folder + "/" + S_FOLDER.
    std::string FOLDER() const;
};

}  // namespace quon
