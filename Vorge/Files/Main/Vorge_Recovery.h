// Vorge_Recovery.h: the open game kept when the editor is ended from outside (a signal) or
// by an abort with unsaved changes, and named to the user at the next start.
#pragma once
#include <cstdint>
#include <string>

#include "Support/Support_Stream.h"

namespace vorge {

// Where the kept games go: "recovered" in the programs' state folder; "" without one.
std::string RECOVERY_FOLDER();
// Keeps the open game, when it has unsaved changes, as a project file in that folder,
// named after its own project file (or "game") under a name no file there has, and notes
// it for the next start. Where that folder cannot take it, the game goes beside its
// project as "Name (recovered).vlk", else into the temporary folder, else home. The open game, its file name, its changed state and its backups
// stay as they are. The file written, or "" when nothing was changed or it could not be
// written. The game passes through THROUGH when given (see RECOVERY_ROOM).
std::string RECOVERY_KEEP(common::CStream* through = nullptr);
// A stream with room for the pieces of a kept game, taken while memory is there: a game
// kept when memory has run short then needs no large new allocation for any resource of
// up to about RECOVERY_ROOMBYTES. The room is address space, not memory, until it is used;
// with too little address space left for it, the room is smaller, or none.
common::CStream RECOVERY_ROOM();
inline constexpr std::int64_t RECOVERY_ROOMBYTES = std::int64_t(64) << 20;
// Names the game an earlier run kept to the user, once; nothing when none was kept.
void RECOVERY_NAME();

// RECOVERY_KEEP through THROUGH, said in one line on standard error when the game had
// unsaved changes: where it was kept, or that it could not be kept anywhere.
void RECOVERY_KEEPANDSAY(common::CStream* through);

// While one lives, an end by abort (an exception that escapes, std::terminate, abort(), a
// SIGABRT sent from outside) first keeps the game as an end by a signal does, through ROOM
// (see RECOVERY_ROOM), with the same line on standard error; the program then ends by
// SIGABRT all the same. A keep that hangs (the abort came while a lock it needs was held)
// ends by SIGALRM after RECOVERY_ABORTSECONDS. One at a time; the second is refused.
class CRecoveryOnAbort {
public:
    explicit CRecoveryOnAbort(common::CStream& room);
    ~CRecoveryOnAbort();
    CRecoveryOnAbort(const CRecoveryOnAbort&) = delete;
    CRecoveryOnAbort& operator=(const CRecoveryOnAbort&) = delete;

private:
    bool installed = false;
};
inline constexpr unsigned RECOVERY_ABORTSECONDS = 30;

// The note in the preferences' store.
inline constexpr const char* RECOVERY_NOTE = "Recovered";

}  // namespace vorge
