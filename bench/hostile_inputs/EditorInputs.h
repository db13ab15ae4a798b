// EditorInputs.h: the editor's side of hostile_inputs, apart from the runner's headers (the
// two programs name units alike): its sprite import and a merge into a game whose ids are
// used up.
#pragma once
#include <string>

namespace hostile {

// The editor's sprite import of a picture file, as the sprite window loads one; true when
// the sprite took it.
bool editorImportsSprite(const std::string& path);
// Saves a project of one object and a room of INSTANCES instances of it to PATH.
bool editorWritesProject(const std::string& path, int instances);
// Merges the project at PATH into a new game whose last instance id is the last there is;
// true when the merge was taken.
bool editorMergesAtIdLimit(const std::string& path);

}  // namespace hostile
