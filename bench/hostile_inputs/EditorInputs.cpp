// EditorInputs.cpp: the editor's side of hostile_inputs.
#include "EditorInputs.h"

#include <cstdint>

#include "Resource/Resource_Kinds.h"
#include "Main/Resource_Main.h"
#include "Room/Room_Class.h"
#include "Sprite/Sprite_Class.h"
#include "Vorge/Vorge_Preferences.h"

namespace hostile {

// Runs the editor's own sprite loading, project saving and merging on a given path and passes its
// verdict back as a bool; the project itself lives in globals of vorge.
bool editorImportsSprite(const std::string& path)
{
    vorge::CSprite sprite;
    return sprite.LOADFROMFILE(path);
}

bool editorWritesProject(const std::string& path, int instances)
{
    vorge::PREF_BACKUP = false;
    vorge::RESOURCE_INIT();
    const std::int32_t object = vorge::OBJECT_ADD();
    vorge::CRoom& room = *vorge::ROOM_DATA(vorge::ROOM_ADD());
    // Fills rows of 1000 positions one unit apart, so instance 2500 goes to (500, 2).
    for (int i = 0; i < instances; ++i) room.ADD(i % 1000, i / 1000, object);
    return vorge::RESOURCE_SAVE(path);
}

bool editorMergesAtIdLimit(const std::string& path)
{
    vorge::RESOURCE_INIT();
    vorge::ROOM_MAXID = INT32_MAX;
    return vorge::RESOURCE_MERGE(path);
}

}  // namespace hostile
