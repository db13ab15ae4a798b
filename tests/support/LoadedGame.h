// LoadedGame.h: what loading a game fills, emptied or put back when the scope goes, so
// one test's game does not reach the next (runner tests only). The room order and the id
// counters are the run's: a RunStateScope puts those back.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Background/Background_Main.h"
#include "DataNew/DataNew_Main.h"
#include "Event/Event_Action.h"
#include "Extension/Extension_Main.h"
#include "Font/Font_Main.h"
#include "Global/Run_Global.h"
#include "Help/Help_Main.h"
#include "Object/Object_Main.h"
#include "Option/Option_Main.h"
#include "Path/Path_Main.h"
#include "Room/Room_Main.h"
#include "Script/Script_Main.h"
#include "Sound/Sound_Main.h"
#include "Sprite/Sprite_Main.h"
#include "TimeLine/TimeLine_Main.h"
#include "support/Kept.h"

namespace testing_support {

// The values loading sets outside the registries and the options.
struct RLoadedValues {
    Kept<bool> debug{quon::DEBUGMODE};
    Kept<std::int32_t> gameId{quon::GAME_ID};
    Kept<std::array<std::uint8_t, 16>> guid{quon::GAME_GUID};
    Kept<std::vector<std::string>> initCode{quon::LIBCODE};
    Kept<std::int32_t> initCount{quon::LIBNUMB};
    Kept<common::RHelpRecord> help{quon::HELP_SETTINGS};
};

class LoadedGameScope {
public:
    LoadedGameScope() = default;
    ~LoadedGameScope() { emptyRegistries(); }
    LoadedGameScope(const LoadedGameScope&) = delete;
    LoadedGameScope& operator=(const LoadedGameScope&) = delete;

    // Empties what the games loaded since the scope began filled, as its end does.
    void forget()
    {
        emptyRegistries();
        values.reset();
        values.emplace();
    }

private:
    static void emptyRegistries()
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
    }

    std::optional<RLoadedValues> values{std::in_place};
};

}  // namespace testing_support
