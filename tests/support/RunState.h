// RunState.h (header only: only the runner's tests include it): the run-wide values that
// scripts, events, room requests, text drawing and the main loop write, put back as they
// were when the scope goes, with the input back to nothing held and the mouse at the
// window's corner. A fixture that plays, scripts or draws text holds one, so the next test
// starts clean.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Code/Code_Error.h"
#include "Code/Code_Main.h"
#include "Event/Event_Main.h"
#include "Graphics/Graphics_Text.h"
#include "Graphics/Graphics_Transition.h"
#include "IO/IO_Main.h"
#include "Instance/Instance_World.h"
#include "Room/Room_Class.h"
#include "Room/Room_Main.h"
#include "Run/Run_Global.h"
#include "Run/Run_Handle.h"
#include "Run/Run_Main.h"
#include "Script/Script_Main.h"
#include "Variable/Variable_Main.h"

namespace testing_support {

class RunStateScope {
public:
    RunStateScope() = default;
    ~RunStateScope() { saved.restore(); }
    RunStateScope(const RunStateScope&) = delete;
    RunStateScope& operator=(const RunStateScope&) = delete;

private:
    struct Values {
        std::int32_t currentRoom = quon::CURRENT_ROOM;
        quon::CRoom* runRoom = quon::RUN_ROOM;
        quon::IWorld* world = quon::RUN_WORLD;
        std::int32_t newRoom = quon::NEW_ROOM;
        std::vector<std::int32_t> roomOrder = quon::ROOMLIST;
        std::int32_t maxId = quon::ROOM_MAXID, maxTileId = quon::ROOM_MAXTILEID;
        std::int32_t transitionKind = quon::TRANSITION_KIND;
        std::int32_t transitionSteps = quon::GR_TRANSITION_GETSTEPS();
        std::int32_t score = quon::SCORE, lives = quon::LIVES;
        double health = quon::HEALTH;
        bool showScore = quon::SCORE_SHOWCAPTION, showScoreSet = quon::SCORE_SHOWCAPTIONSET;
        bool showLives = quon::LIVES_SHOWCAPTION, showHealth = quon::HEALTH_SHOWCAPTION;
        std::string scoreCaption = quon::SCORE_CAPTION, livesCaption = quon::LIVES_CAPTION;
        std::string healthCaption = quon::HEALTH_CAPTION;
        std::int32_t cursorSprite = quon::CURSOR_SPRITE, cursorImage = quon::CURSOR_SUBIMAGE;
        std::int32_t currentView = quon::CURRENT_VIEW, fps = quon::FPS;
        bool running = quon::RUN_RUNNING, paused = quon::RUN_PAUSED, drawAutomatic = quon::DRAW_AUTOMATIC;
        std::string loadName = quon::LOAD_GAMENAME;
        std::int32_t mouseX = quon::MOUSEX, mouseY = quon::MOUSEY;
        std::int32_t mouseXPrevious = quon::MOUSEXPREVIOUS, mouseYPrevious = quon::MOUSEYPREVIOUS;
        std::array<quon::RValue, quon::MAX_ARGUMENTS> arguments = quon::ARGUMENT;
        bool argumentRelative = quon::ARGUMENT_RELATIVE;
        std::int32_t argumentHigh = quon::ARGUMENT_HIGH;
        bool errorOccurred = quon::G_CODE_ERROR_OCCURED;
        std::string errorText = quon::CODE_ERROR_STRING;
        quon::RErrorContext errorContext = quon::ERROR_CONTEXT();
        std::int32_t lastFound1 = quon::LASTIND1, lastFound2 = quon::LASTIND2;
        std::int32_t font = quon::FONTID, halign = quon::HALIGN, valign = quon::VALIGN;

        void restore() const
        {
            quon::CURRENT_ROOM = currentRoom;
            quon::RUN_ROOM = runRoom;
            quon::RUN_WORLD = world;
            quon::NEW_ROOM = newRoom;
            quon::ROOMLIST = roomOrder;
            quon::ROOM_MAXID = maxId;
            quon::ROOM_MAXTILEID = maxTileId;
            quon::TRANSITION_KIND = transitionKind;
            quon::GR_TRANSITION_SETSTEPS(transitionSteps);
            quon::SCORE = score;
            quon::LIVES = lives;
            quon::HEALTH = health;
            quon::SCORE_SHOWCAPTION = showScore;
            quon::SCORE_SHOWCAPTIONSET = showScoreSet;
            quon::LIVES_SHOWCAPTION = showLives;
            quon::HEALTH_SHOWCAPTION = showHealth;
            quon::SCORE_CAPTION = scoreCaption;
            quon::LIVES_CAPTION = livesCaption;
            quon::HEALTH_CAPTION = healthCaption;
            quon::CURSOR_SPRITE = cursorSprite;
            quon::CURSOR_SUBIMAGE = cursorImage;
            quon::CURRENT_VIEW = currentView;
            quon::FPS = fps;
            quon::RUN_RUNNING = running;
            quon::RUN_PAUSED = paused;
            quon::DRAW_AUTOMATIC = drawAutomatic;
            quon::LOAD_GAMENAME = loadName;
            quon::MOUSEX = mouseX;
            quon::MOUSEY = mouseY;
            quon::MOUSEXPREVIOUS = mouseXPrevious;
            quon::MOUSEYPREVIOUS = mouseYPrevious;
            quon::ARGUMENT = arguments;
            quon::ARGUMENT_RELATIVE = argumentRelative;
            quon::ARGUMENT_HIGH = argumentHigh;
            quon::G_CODE_ERROR_OCCURED = errorOccurred;
            quon::CODE_ERROR_STRING = errorText;
            quon::ERROR_CONTEXT() = errorContext;
            quon::LASTIND1 = lastFound1;
            quon::LASTIND2 = lastFound2;
            quon::FONTID = font;
            quon::HALIGN = halign;
            quon::VALIGN = valign;
            // The input has no snapshot; no test expects keys still held from another.
            quon::IO_INIT();
        }
    };
    const Values saved;
};

}  // namespace testing_support
