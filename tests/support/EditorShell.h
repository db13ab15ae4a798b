// EditorShell.h: the editor shell's globals (the open project's name, the start-up flags
// and the preferences the shell's commands change) kept for one test and put back after.
#pragma once
#include "Main/Resource_Main.h"
#include "Main/Vorge_Form.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/Kept.h"

namespace testing_support {

struct CKeptShell {
    Kept<std::string> gameFile{vorge::GAMEFILENAME};
    Kept<std::string> dropped{vorge::WANTTOLOADFILE};
    Kept<bool> firstShow{vorge::FIRSTSHOW};
    Kept<bool> launched{vorge::VELMORALAUNCHED};
    Kept<bool> advanced{vorge::PREF_ADVANCED};
    Kept<bool> loadLast{vorge::PREF_LOADLAST};
    Kept<bool> showRecent{vorge::PREF_SHOWRECENT};
    Kept<bool> hideWait{vorge::PREF_HIDEWAIT};
    Kept<bool> backup{vorge::PREF_BACKUP};
    Kept<bool> showProgress{vorge::PREF_SHOWPROGRESS};
    Kept<bool> noWebsite{vorge::PREF_NOWEBSITE};
    Kept<std::array<std::string, vorge::PREF_RECENTCOUNT>> recent{vorge::PREF_RECENTFILES};
    Kept<std::string> gameDir{vorge::PREF_GAMEDIR};
    Kept<std::string> scriptDir{vorge::PREF_SCRIPTDIR};
};

}  // namespace testing_support
