// Resource_Main.h: the open game as one document: its identity and file name, starting an
// empty game, and loading, merging and saving project files with numbered backups.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "Option/Option_Identity.h"
#include "Support/Support_Stream.h"

namespace common {
class CFileReplace;
}

namespace vorge {

inline constexpr std::int32_t PROJECT_MAGIC = 1234321;
inline constexpr std::int32_t PROJECT_VERSION = 701;
inline constexpr std::int32_t PROJECT_OLDEST = 500;
inline constexpr std::int32_t PROJECT_OLDEST_MERGED = 600;
// Project and game data files hide their seed among filler values: SPREAD random values
// plus BASE1 before it, plus BASE2 after it.
inline constexpr std::int32_t FILLER_BASE1 = 123;
inline constexpr std::int32_t FILLER_BASE2 = 231;
inline constexpr std::int32_t FILLER_SPREAD = 3000;
inline constexpr std::int32_t SEED_SPREAD = 1000000;
// About how many bytes a project or game file is written in at a time.
inline constexpr std::int64_t FILE_PIECEBYTES = std::int64_t(1) << 20;

// The project file of the open game; empty for a game that has none (yet).
extern std::string GAMEFILENAME;

void RESOURCE_INIT();
bool RESOURCE_LOAD(const std::string& fileName);
bool RESOURCE_MERGE(const std::string& fileName);
// What the user wants done with a project file that changed on disk since the editor read
// or wrote it: overwrite it, save the game under another name, or neither.
enum class TChangedOnDisk { Overwrite, SaveAs, Cancel };
// Whether FILENAME, the file the open game was loaded from or last saved to, has changed on
// disk since (its size, modification time or inode); false for another file or none.
bool RESOURCE_CHANGEDONDISK(const std::string& fileName);
// Saves the open game to FILENAME, keeping backups. When CHANGEDONDISK is given and the
// file changed on disk, it is asked, on the window's thread, once the new project is ready;
// any answer but Overwrite leaves the file and the game as they were and returns false.
bool RESOURCE_SAVE(const std::string& fileName, const std::function<TChangedOnDisk()>& changedOnDisk = {});
// Writes the open game as a project file to FILENAME, and nothing else: no backup, no
// message, its file name and changed state as they were. False when it was not written,
// for want of memory too. THROUGH, when given, is the stream the pieces pass through (see
// SAVEPROJECT).
bool RESOURCE_SAVECOPY(const std::string& fileName, common::CStream* through = nullptr);
// Whether the open game has changes to save: the change notice's one changed state.
bool RESOURCE_CHANGED();

// False for damaged data, as the section readers.
bool LOADIT(common::CStream& stream);
bool MERGEIT(const std::string& fileName, common::CStream& stream);
bool SAVEIT(common::CStream& stream);
// The bytes SAVEIT makes, written to OUT as they are made, about PIECE at a time, so that
// the file is never held whole. False when a section could not be written; OUT tells
// whether the file took every byte. OUT is not committed. The pieces pass through THROUGH
// when given (emptied first), else through a stream of its own: one with room reserved
// beforehand writes the game without a new allocation for any piece that fits in it.
bool SAVEPROJECT(common::CFileReplace& out, std::int64_t piece = FILE_PIECEBYTES, common::CStream* through = nullptr);

}  // namespace vorge
