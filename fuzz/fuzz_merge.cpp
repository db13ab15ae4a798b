// fuzz_merge: a project file merged into an open game; a merge that fails leaves the open
// game as it was.
#include "Fuzz_Editor.h"
#include "Fuzz_Main.h"
#include "Resource/Resource_Kinds.h"
#include "Main/Resource_Main.h"
#include "Resource/Resource_Tree.h"
#include "Room/Room_Class.h"
#include "Script/Script_Class.h"

namespace {

common::CStream openGame;

}  // namespace

// A small open game: a resource of each kind the merge renumbers, with an instance and a
// tile in its room.
void fuzz::setUp()
{
    buildEditor();
    using namespace vorge;
    for (RTreeNode* root : {SPRITEROOT, BACKGROUNDROOT, SCRIPTROOT, PATHROOT, ROOMROOT, OBJECTROOT, TIMELINEROOT})
        RESOURCETREE_ADD(root, RTYPE_ITEM, root->data.RKIND);
    SCRIPT_DATA(0)->S_TEXT = "x = 1;";
    ROOM_DATA(0)->ADD(5, 6, 0);
    RTile tile;
    tile.INDEX = 0;
    ROOM_DATA(0)->ADDTILE(tile);
    openGame = savedGame();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::run([&] {
        fuzz::newGame();
        // Loading unscrambles the stream it reads: each input loads a copy.
        common::CStream game(openGame.bytes());
        fuzz::require(vorge::LOADIT(game), "the open game does not load");
        const common::CStream before = fuzz::savedGame();
        if (!vorge::RESOURCE_MERGE(fuzz::fileOf("merged.vlk", data, size)))
            fuzz::require(fuzz::savedGame().bytes() == before.bytes(), "a failed merge changed the open game");
        fuzz::newGame();
    });
    return 0;
}
