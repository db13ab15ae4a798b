// RunState.h (header only: only the runner's tests include it): the run-wide values that
// scripts, events, room requests, text drawing and the main loop write, put back as they
// were when the scope goes, with the input back to nothing held, the mouse at the
// window's corner and no error ending the game. A fixture that plays, scripts or draws text holds one, so the next test
// starts clean.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Code/Face/Code_Error.h"
#include "Code/Face/Code_Main.h"
#include "Event/Event_Main.h"
#include "Font/Graphics_Text.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_Transition.h"
#include "IO/IO_Main.h"
#include "Instance/Instance_World.h"
#include "Room/Room_Class.h"
#include "Room/Room_Main.h"
#include "Run/Run_Handle.h"
#include "Run/Run_Main.h"
#include "Script/Script_Main.h"
#include "Variable/Variable_Main.h"
#include "support/Kept.h"

namespace testing_support {

class RunStateScope {
public:
    RunStateScope() = default;
    // The input has no snapshot; no test expects keys still held from another.
    ~RunStateScope()
    {
        quon::ERROR_RUN_RESET();
        quon::GR_TRANSITION_SETSTEPS(transitionSteps);
        quon::IO_INIT();
    }
    RunStateScope(const RunStateScope&) = delete;
    RunStateScope& operator=(const RunStateScope&) = delete;

private:
    Kept<std::int32_t> currentRoom{quon::CURRENT_ROOM};
    Kept<quon::CRoom*> runRoom{quon::RUN_ROOM};
    Kept<quon::IWorld*> world{quon::RUN_WORLD};
    Kept<std::int32_t> newRoom{quon::NEW_ROOM};
    Kept<std::vector<std::int32_t>> roomOrder{quon::ROOMLIST};
    Kept<std::int32_t> maxId{quon::ROOM_MAXID}, maxTileId{quon::ROOM_MAXTILEID};
    Kept<std::int32_t> transitionKind{quon::TRANSITION_KIND};
    const std::int32_t transitionSteps = quon::GR_TRANSITION_GETSTEPS();
    Kept<std::int32_t> score{quon::SCORE}, lives{quon::LIVES};
    Kept<double> health{quon::HEALTH};
    Kept<bool> showScore{quon::SCORE_SHOWCAPTION}, showScoreSet{quon::SCORE_SHOWCAPTIONSET};
    Kept<bool> showLives{quon::LIVES_SHOWCAPTION}, showHealth{quon::HEALTH_SHOWCAPTION};
    Kept<std::string> scoreCaption{quon::SCORE_CAPTION}, livesCaption{quon::LIVES_CAPTION};
    Kept<std::string> healthCaption{quon::HEALTH_CAPTION};
    Kept<std::int32_t> cursorSprite{quon::CURSOR_SPRITE}, cursorImage{quon::CURSOR_SUBIMAGE};
    Kept<std::int32_t> currentView{quon::CURRENT_VIEW}, fps{quon::FPS};
    Kept<bool> running{quon::RUN_RUNNING}, paused{quon::RUN_PAUSED}, drawAutomatic{quon::DRAW_AUTOMATIC};
    Kept<std::string> loadName{quon::LOAD_GAMENAME};
    Kept<std::int32_t> mouseX{quon::MOUSEX}, mouseY{quon::MOUSEY};
    Kept<std::int32_t> mouseXPrevious{quon::MOUSEXPREVIOUS}, mouseYPrevious{quon::MOUSEYPREVIOUS};
    Kept<std::array<quon::RValue, quon::MAX_ARGUMENTS>> arguments{quon::ARGUMENT};
    Kept<bool> argumentRelative{quon::ARGUMENT_RELATIVE};
    Kept<std::int32_t> argumentHigh{quon::ARGUMENT_HIGH};
    Kept<bool> errorOccurred{quon::G_CODE_ERROR_OCCURED};
    Kept<std::string> errorText{quon::CODE_ERROR_STRING};
    Kept<quon::RErrorContext> errorContext{quon::ERROR_CONTEXT()};
    Kept<std::int32_t> font{quon::FONTID}, halign{quon::HALIGN}, valign{quon::VALIGN};
};

}  // namespace testing_support
