// LoadedGame.h: empties what loading a game fills, so one test's game does not reach the
// next (runner tests only).
#pragma once
#include "Background/Background_Main.h"
#include "DataNew/DataNew_Main.h"
#include "Event/Event_Action.h"
#include "Extension/Extension_Main.h"
#include "Font/Font_Main.h"
#include "Help/Help_Main.h"
#include "Object/Object_Main.h"
#include "Option/Option_Main.h"
#include "Path/Path_Main.h"
#include "Room/Room_Class.h"
#include "Room/Room_Main.h"
#include "Run/Run_Global.h"
#include "Script/Script_Main.h"
#include "Sound/Sound_Main.h"
#include "Sprite/Sprite_Main.h"
#include "TimeLine/TimeLine_Main.h"

namespace testing_support {

inline void forgetLoadedGame()
{
    quon::EXTENSION_INIT();
    quon::SOUND_INIT();
    quon::SPRITE_INIT();
    quon::BACKGROUND_INIT();
    quon::PATH_INIT();
    quon::SCRIPT_INIT();
    quon::FONT_INIT();
    quon::TIMELINE_INIT();
    quon::OBJECT_INIT();
    quon::ROOM_INIT();
    quon::DATAFILE_INIT();
    quon::HELP_INIT();
    quon::LIBCODE.clear();
    quon::LIBNUMB = 0;
    quon::ROOMLIST.clear();
    quon::ROOM_MAXID = 100000;
    quon::ROOM_MAXTILEID = 10000000;
    quon::OPTION_INIT();
    quon::DEBUGMODE = false;
    quon::GAME_ID = 0;
    quon::GAME_GUID = {};
}

}  // namespace testing_support
