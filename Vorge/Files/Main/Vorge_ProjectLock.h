// Vorge_ProjectLock.h: the mark a running editor keeps in the user's state folder for the
// project it has open, so that a second editor opening the same project can say so. Each
// editor has a mark of its own, named after the project and its process; a mark whose
// process has ended counts for nothing and is removed when found.
#pragma once
#include <optional>
#include <string>

namespace vorge {

// The process number of another running editor that has FILE open; none when no other has.
std::optional<long> PROJECTLOCK_OTHER(const std::string& file);
// Marks FILE as open in this editor, in place of the project it had open; an empty FILE
// marks none. The mark goes when the editor ends.
void PROJECTLOCK_TAKE(const std::string& file);
// The mark of this editor's open project, "" when there is none.
std::string PROJECTLOCK_PATH();

}  // namespace vorge
