// Vorge_Main_Qt.cpp: the editor's one wiring routine and its shut-down.
#include "Main/Vorge_Main_Qt.h"

#include <QCoreApplication>
#include <cstdio>

#include "Forms/Background/Background_Form_Qt.h"
#include "Forms/Extension/Extension_Form_Qt.h"
#include "Forms/Font/Font_Form_Qt.h"
#include "Forms/Help/Help_Form_Qt.h"
#include "Forms/Object/Object_Form_Qt.h"
#include "Forms/Object/Object_Info_Qt.h"
#include "Forms/Option/Option_Form_Qt.h"
#include "Forms/Path/Path_Form_Qt.h"
#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Tree.h"
#include "Forms/Room/Room_Form_Qt.h"
#include "Forms/Script/Script_Form_Qt.h"
#include "Forms/Script/Script_Info_Qt.h"
#include "Sound/Sound_Class.h"
#include "Forms/Sound/Sound_Form_Qt.h"
#include "Forms/Sprite/Sprite_Form_Qt.h"
#include "Support/Support_Keys_Qt.h"
#include "Support/Support_Shell_Qt.h"
#include "Support/Support_Style_Qt.h"
#include "Support/Support_Wheel_Qt.h"
#include "Forms/TimeLine/TimeLine_Form_Qt.h"
#include "Vorge/Vorge_Preferences.h"
#include "Forms/Vorge/Vorge_PreferencesForm_Qt.h"
#include "Main/Resource_Main.h"
#include "Main/Vorge_Recovery.h"
#include "Main/Vorge_RunErrors_Qt.h"
#include "Main/Vorge_StandAlone.h"
#include "Support/Support_Signal.h"

namespace vorge {

namespace {

// A test run that is waited for hides the editor's windows and shows the main window after.
void hideForTestRun()
{
    if (HELPFORM) HELPFORM->hideForTestRun();
    SHELL_HIDEMAINFORM();
}

void showAfterTestRun()
{
    SHELL_SHOWMAINFORM();
    // The game's window had the keyboard; when it goes, nothing gives it back to the editor
    // (a desktop without a window manager never does), and the user's next keys would be lost.
    if (QWidget* form = MAINFORM()) {
        form->raise();
        form->activateWindow();
    }
}

}  // namespace

CEditor::RAudio::~RAudio()
{
    common::SOUND_END();
}

// Read at start; "VorgeRunning" is true in the store until the preferences go.
CEditor::RPreferences::RPreferences()
{
    PREFERENCES_START();
}

CEditor::RPreferences::~RPreferences()
{
    PREFERENCES_END();
}

CEditor::CEditor(std::vector<std::string> arguments)
{
    // The run's temporary folder and the preferences have started as members, in that
    // order (the audio device waits for the first sound played, the function help for the
    // first code window that asks for it).
    STYLE_START();

    // The windows, the main window first; each editor window sets the maker of its list.
    form = std::make_unique<TMainForm>(std::move(arguments));
    // Alt with a caption's marked letter reaches the focused window's control before a menu.
    KEYS_START(form.get());
    // The wheel changes only the spin box, combo box or slider with the focus; elsewhere it
    // scrolls the panel under the pointer.
    WHEEL_START(form.get());
    SPRITES.setFormMaker(SPRITE_SHOWFORM);
    BACKGROUNDS.setFormMaker(BACKGROUND_SHOWFORM);
    OBJECTS.setFormMaker(OBJECT_SHOWFORM);
    TIMELINES.setFormMaker(TIMELINE_SHOWFORM);
    SOUNDS.setFormMaker(SOUND_SHOWFORM);
    FONTS.setFormMaker(FONT_SHOWFORM);
    PATHS.setFormMaker(PATH_SHOWFORM);
    // The game information window is made when first opened, in the main window's area,
    // which owns it.
    RESOURCETREE_SETEDITOR(KIND_HELP, HELP_EDITPROPERTIES);
    // The settings and preferences dialogs are made once, when first shown, and belong to
    // the main window.
    RESOURCETREE_SETEDITOR(KIND_OPTIONS, OPTION_EDITPROPERTIES);
    RESOURCETREE_SETEDITOR(KIND_EXTENSIONS, EXTENSION_EDITPROPERTIES);
    form->commands.preferences = PREFERENCES_SHOWFORM;
    STANDALONE_SETTESTRUNWINDOWS(
        {hideForTestRun, showAfterTestRun, [](const std::vector<RRunError>& errors) { RUNERRORS_SHOW(errors); }});
    SCRIPTS.setFormMaker(SCRIPT_FORMMAKER);
    // The Scripts menu's information lists.
    form->commands.showResourceNames = [] { SCRIPTINFO_SHOWNAMESSORTED(); };
    form->commands.checkResourceNames = [] { SCRIPTINFO_SHOWNAMESERRORS(); };
    form->commands.checkAllScripts = [] { SCRIPTINFO_SHOWSCRIPTSERRORS(); };
    form->commands.searchInScripts = [](const std::string& text) { SCRIPTINFO_SHOWSCRIPTSFIND(text); };
    form->commands.showVariables = [] { SCRIPTINFO_SHOWALLVARIABLES(); };
    form->commands.showFunctions = [] { SCRIPTINFO_SHOWALLFUNCTIONS(); };
    form->commands.showConstants = [] { SCRIPTINFO_SHOWALLCONSTANTS(); };
    form->commands.showExtensionFunctions = [] { SCRIPTINFO_SHOWEXTENSIONFUNCTIONS(); };
    form->commands.objectInformation = [] { OBJECT_SHOWALLINFORMATION(); };
    ROOMS.setFormMaker(ROOM_SHOWFORM);

    // The application menu once every window exists.
    form->TWEAKMAINMENU();
}

CEditor::~CEditor()
{
    STANDALONE_SETTESTRUNWINDOWS({});
    ROOMS.setFormMaker(nullptr);
    // The room windows sit in the main window and go with it; the list lets them go first.
    for (std::int32_t id = 0; id < ROOMS.NUMBER(); ++id)
        if (ROOM_FORM(id)) ROOMS.PROPERTIES_CLOSED(id);
    SCRIPTS.setFormMaker(nullptr);
    // The script windows sit in the main window and go with it; the list lets them go first.
    for (std::int32_t id = 0; id < SCRIPTS.NUMBER(); ++id)
        if (SCRIPT_FORM(id)) SCRIPTS.PROPERTIES_CLOSED(id);
    SPRITES.setFormMaker(nullptr);
    BACKGROUNDS.setFormMaker(nullptr);
    OBJECTS.setFormMaker(nullptr);
    TIMELINES.setFormMaker(nullptr);
    SOUNDS.setFormMaker(nullptr);
    FONTS.setFormMaker(nullptr);
    PATHS.setFormMaker(nullptr);
    RESOURCETREE_SETEDITOR(KIND_HELP, nullptr);
    RESOURCETREE_SETEDITOR(KIND_OPTIONS, nullptr);
    RESOURCETREE_SETEDITOR(KIND_EXTENSIONS, nullptr);
    // The main window goes first: its bounds reach the preferences before they are saved.
    form.reset();
}

bool CEditor::start()
{
    form->show();
    if (form->ending() || signalStatus != 0) return false;
    RECOVERY_NAME();
    return signalStatus == 0;
}

void CEditor::endBySignal(int signal)
{
    RECOVERY_KEEPANDSAY(&keepRoom);
    signalStatus = common::SIGNAL_EXITSTATUS(signal);
    // Every loop running ends now, the boxes' included, and no later one runs; a main loop
    // not yet started is not started (start() says so).
    QCoreApplication::exit(signalStatus);
}

}  // namespace vorge
