// Vorge_ActionDefaults_GL_test.cpp: standard actions dropped from the palette and confirmed
// as their dialogs offer them, in a game built as the editor builds it and played by the
// real runner: what their defaults show on the screen and in the window's caption.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Event/Event_Class.h"
#include "Forms/Action/Action_Form.h"
#include "Library/Library_Main.h"
#include "Main/Resource_Main.h"
#include "Main/Vorge_StandAlone.h"
#include "Object/Object_Class.h"
#include "Quon70/Quon70_Player.h"
#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Tree.h"
#include "Room/Room_Class.h"
#include "support/EditorTree.h"
#include "support/ScratchFolder.h"
#include "support/TestRun.h"

using namespace vorge;
namespace fs = std::filesystem;

namespace {

// The action of the palette named NAME dropped at the end of EVENT; its dialog shows the
// action's values and OK is pressed with the first of them typed as VALUES says and the
// rest as offered.
void drop(CEvent& event, const std::string& name, const std::vector<std::string>& values = {})
{
    SCOPED_TRACE(name);
    const CActionDefinition* definition = nullptr;
    std::int32_t library = -1;
    for (std::int32_t i = 0; i < LIBRARY_COUNT() && !definition; ++i)
        for (const auto& d : LIBRARY_FIND(i)->S_ACTIONS)
            if (d->S_NAME == name) {
                definition = d.get();
                library = LIBRARY_FIND(i)->S_ID;
                break;
            }
    ASSERT_NE(definition, nullptr);
    CAction& action = *event.ADD(library, definition->S_ID);
    ASSERT_EQ(ACTION_EDITORKIND(action), TActionEditor::Normal);
    CActionForm dialog;
    dialog.SETWHO(action.ACT_WHO, definition->S_APPLYTO);
    dialog.SHOWVALUES(action, *definition);
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_TRUE(dialog.rows[i].visible && dialog.rows[i].VAL_KIND == 0);
        dialog.rows[i].text = values[i];
    }
    action.ACT_WHO = dialog.GETWHO();
    dialog.GETVALUES(action, *definition);
}

using ActionDefaults = testing_support::CStandardGameRun;

constexpr std::uint32_t kRoomColour = 0xFFFFFF;
// Where each text is drawn and the band of rows it is looked for in.
constexpr int kLeft = 8, kWidth = 160, kBand = 24;

// The rows from TOP of the picture's band, as they read.
std::vector<std::uint32_t> band(const common::CBitmap& picture, int top)
{
    std::vector<std::uint32_t> out;
    for (int y = top; y < top + kBand; ++y)
        for (int x = kLeft; x < kLeft + kWidth; ++x) out.push_back(picture.rgbAt(x, y));
    return out;
}

// Some text on the room's colour, which fills most of the band.
bool hasText(const std::vector<std::uint32_t>& pixels)
{
    int inked = 0;
    for (std::uint32_t p : pixels) inked += p != kRoomColour;
    return inked > 20 && 2 * inked < int(pixels.size());
}

// Draw score and Draw life as dropped, with only their places given, draw their captions
// before the numbers: the same pixels as the texts "Score: 0" and "Lives: 3" drawn by Draw
// text. Set life and Set caption as dropped give three lives and the score in the caption.
TEST_F(ActionDefaults, ScoreAndLivesAreShownWithTheirCaptions)
{
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(OBJECTROOT, RTYPE_ITEM, KIND_OBJECT), "obj_panel");
    CObject& panel = *OBJECT_DATA(OBJECT_FIND("obj_panel"));
    CEvent& create = *panel.GETEVENTDIRECT(common::EV_CREATE, 0);
    drop(create, "Set life");
    drop(create, "Set caption");
    CEvent& draw = *panel.GETEVENTDIRECT(common::EV_DRAW, 0);
    drop(draw, "Draw score", {std::to_string(kLeft), "8"});
    drop(draw, "Draw life", {std::to_string(kLeft), "40"});
    drop(draw, "Draw text", {"Score: 0", std::to_string(kLeft), "72"});
    drop(draw, "Draw text", {"Lives: 3", std::to_string(kLeft), "104"});
    if (HasFatalFailure()) return;
    RESOURCETREE_CHANGENAME(RESOURCETREE_ADD(ROOMROOT, RTYPE_ITEM, KIND_ROOM), "rm_panel");
    CRoom& room = *ROOM_DATA(ROOM_FIND("rm_panel"));
    room.R_CAPTION = "Defaults";
    room.R_COLOR = std::int32_t(kRoomColour);
    room.ADD(320, 240, OBJECT_FIND("obj_panel"));

    const std::string bundle = games + "/Defaults.app";
    ASSERT_EQ(SAVESTANDALONE(bundle, "", false), STANDALONE_OK);
    testing_support::CProgramPlay game(bundle + "/Contents/MacOS/Quon70", games, {});
    ASSERT_TRUE(game.started());
    // The caption shows the score, 0 as it is, after the room's own caption.
    ASSERT_TRUE(game.waitForTitle("Defaults Score: 0")) << game.output();
    common::CBitmap shown;
    const bool drawn = game.waitForPicture([&](const common::CBitmap& p) {
        shown = p;
        return p.width() >= kLeft + kWidth && p.height() >= 104 + kBand && hasText(band(p, 72)) &&
               hasText(band(p, 104));
    });
    ASSERT_TRUE(drawn) << game.output();
    // Where VELMORA_SHOTS names a folder, the picture is kept there.
    if (const char* shots = std::getenv("VELMORA_SHOTS")) {
        const std::vector<std::uint8_t> bmp = shown.saveBMP();
        std::ofstream(fs::path(shots) / "action-defaults.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    }
    EXPECT_TRUE(band(shown, 8) == band(shown, 72)) << "Draw score does not draw \"Score: 0\"";
    EXPECT_TRUE(band(shown, 40) == band(shown, 104)) << "Draw life does not draw \"Lives: 3\"";
    game.close();
    EXPECT_EQ(game.finish(), 0) << game.output();
}

}  // namespace
