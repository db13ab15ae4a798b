// Extension_Main.h: the extension packages installed beside the editor, which of them the
// game uses, their sections in project and game files, the lookups scripts need, and the
// installing and uninstalling of packages.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Extension/Extension_Class.h"
#include "Support/Support_Stream.h"

namespace vorge {

inline constexpr std::int32_t EXTENSION_SECTION_VERSION = 700;
inline constexpr std::int32_t EXTENSION_INSTALL_MAGIC = 1234321;
inline constexpr std::int32_t EXTENSION_INSTALL_VERSION = 701;
inline constexpr std::int32_t EXTENSION_USEDMAX = 10001;

extern std::vector<std::unique_ptr<CExtensionPackage>> ITEMS;
extern std::int32_t NUMBER;
extern std::vector<bool> USED;
extern bool EXTENSION_CHANGED;
extern std::vector<std::string> USEDNAME;
extern std::int32_t USEDCOUNT;

// A package's data file: the plain seed, then the block of each file that is not an action
// library (BLOCKS holds one per file, in file order), scrambled with the seed.
common::CStream extensionDataFile(const CExtensionPackage& p, std::int32_t seed,
                                  const std::vector<std::unique_ptr<common::CStream>>& blocks);
// The folder "extensions" beside the program, with its trailing separator.
std::string EXTENSION_FOLDER();
// Names of a folder's files with the extension (compared without regard to case), in the
// order of EXTENSION_NAMEBEFORE.
std::vector<std::string> EXTENSION_LISTFILES(const std::string& folder, std::string_view extension);
// Byte order with ASCII letters folded to lower case: the same at every scan, since the
// function ids follow it.
bool EXTENSION_NAMEBEFORE(const std::string& a, const std::string& b);

void EXTENSION_READ();
void EXTENSION_INIT();
// Empties the table, as before the first read.
void EXTENSION_CLEAR();
// False for another version or damaged data.
bool EXTENSION_LOAD(common::CStream& stream);
bool EXTENSION_MERGE(common::CStream& stream);
bool EXTENSION_SAVE(common::CStream& stream, bool forGame);

void EXTENSION_ADD(std::int32_t index);
void EXTENSION_DELETE(std::int32_t index);
bool EXTENSION_USED(std::int32_t index);
bool EXTENSION_HIDDEN(std::int32_t index);
std::int32_t EXTENSION_NUMBER();
bool EXTENSION_EXISTS(std::int32_t index);
std::string EXTENSION_NAME(std::int32_t index);
std::string EXTENSION_HELPFILE(std::int32_t index);
std::string EXTENSION_DESCRIPTION(std::int32_t index);
std::string EXTENSION_AUTHOR(std::int32_t index);
std::string EXTENSION_VERSION(std::int32_t index);
std::string EXTENSION_DATE(std::int32_t index);
std::string EXTENSION_LICENSE(std::int32_t index);
std::int32_t EXTENSION_FIND(std::string_view name);

bool EXTENSION_FUNCTION_EXISTS(std::string_view name);
bool EXTENSION_CONSTANT_EXISTS(std::string_view name);
std::int32_t EXTENSION_FUNCTION_GETID(std::string_view name);
std::int32_t EXTENSION_FUNCTION_GETARGUMENTS(std::int32_t id);
void EXTENSION_FUNCTION_NAMES(std::vector<std::string>& list);
void EXTENSION_CONSTANT_NAMES(std::vector<std::string>& list);
void EXTENSION_HELPLINES(std::string_view prefix, std::vector<std::string>& list);
// The indices of the packages with a help file.
std::int32_t EXTENSION_HELPFILES(std::vector<std::int32_t>& ids);
void EXTENSION_LIBFILES(std::vector<std::string>& list);

void SAVEUSED();
void RESTOREUSED();

// Installs the package of an install file into the extensions folder; every failure is
// told to the user, and leaves the folder as it was.
void EXTENSION_INSTALL_PACKAGE(const std::string& fileName);
void EXTENSION_UNINSTALL_PACKAGE(std::int32_t index);

}  // namespace vorge
