// LoadedGame.h: what loading a game fills, emptied or put back when the scope goes, so
// one test's game does not reach the next (runner tests only). The room order and the id
// counters are the run's: a RunStateScope puts those back.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Background/Background_Main.h"
#include "DataNew/DataNew_Main.h"
#include "Event/Event_Action.h"
#include "Extension/Extension_Main.h"
#include "Font/Font_Main.h"
#include "Help/Help_Main.h"
#include "Object/Object_Main.h"
#include "Option/Option_Main.h"
#include "Path/Path_Main.h"
#include "Room/Room_Main.h"
#include "Run/Run_Global.h"
#include "Script/Script_Main.h"
#include "Sound/Sound_Main.h"
#include "Sprite/Sprite_Main.h"
#include "TimeLine/TimeLine_Main.h"

namespace testing_support {

class LoadedGameScope {
public:
    LoadedGameScope() = default;
    ~LoadedGameScope() { forget(); }
    LoadedGameScope(const LoadedGameScope&) = delete;
    LoadedGameScope& operator=(const LoadedGameScope&) = delete;

    // Empties what the games loaded since the scope began filled, as its end does.
    void forget() const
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
        quon::OPTION_INIT();
        saved.restore();
    }

private:
    // The values loading sets outside the registries and the options.
    struct Values {
        bool debug = quon::DEBUGMODE;
        std::int32_t gameId = quon::GAME_ID;
        std::array<std::uint8_t, 16> guid = quon::GAME_GUID;
        std::vector<std::string> initCode = quon::LIBCODE;
        std::int32_t initCount = quon::LIBNUMB;
        bool helpMimic = quon::HELPOPT_MIMIC;
        std::string helpCaption = quon::HELPOPT_CAPTION;
        std::int32_t helpLeft = quon::HELPOPT_LEFT, helpTop = quon::HELPOPT_TOP;
        std::int32_t helpWidth = quon::HELPOPT_WIDTH, helpHeight = quon::HELPOPT_HEIGHT;
        bool helpBorder = quon::HELPOPT_BORDER, helpSizeable = quon::HELPOPT_SIZEABLE;
        bool helpOnTop = quon::HELPOPT_ONTOP, helpModal = quon::HELPOPT_MODAL;

        void restore() const
        {
            quon::DEBUGMODE = debug;
            quon::GAME_ID = gameId;
            quon::GAME_GUID = guid;
            quon::LIBCODE = initCode;
            quon::LIBNUMB = initCount;
            quon::HELPOPT_MIMIC = helpMimic;
            quon::HELPOPT_CAPTION = helpCaption;
            quon::HELPOPT_LEFT = helpLeft;
            quon::HELPOPT_TOP = helpTop;
            quon::HELPOPT_WIDTH = helpWidth;
            quon::HELPOPT_HEIGHT = helpHeight;
            quon::HELPOPT_BORDER = helpBorder;
            quon::HELPOPT_SIZEABLE = helpSizeable;
            quon::HELPOPT_ONTOP = helpOnTop;
            quon::HELPOPT_MODAL = helpModal;
        }
    };
    const Values saved;
};

}  // namespace testing_support
