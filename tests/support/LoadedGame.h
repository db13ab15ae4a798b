// LoadedGame.h: empties what loading a game fills, so one test's game does not reach the
// next (runner tests only).
#pragma once
#include "DataNew/DataNew_Main.h"
#include "Extension/Extension_Main.h"
#include "Option/Option_Main.h"
#include "Room/Room_Main.h"
#include "Script/Script_Main.h"
#include "Sound/Sound_Main.h"
#include "Sprite/Sprite_Main.h"

namespace testing_support {

inline void forgetLoadedGame()
{
    quon::EXTENSION_INIT();
    quon::SOUND_INIT();
    quon::SPRITE_INIT();
    quon::SCRIPT_INIT();
    quon::ROOM_INIT();
    quon::ROOMLIST.clear();
    quon::DATAFILE_INIT();
    quon::OPTION_INIT();
}

}  // namespace testing_support
