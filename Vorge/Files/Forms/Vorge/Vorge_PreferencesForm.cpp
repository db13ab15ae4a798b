// Vorge_PreferencesForm.cpp: the preferences dialog's rules.
#include "Forms/Vorge/Vorge_PreferencesForm.h"


#include "Vorge/Vorge_Preferences.h"

namespace vorge {

// Carries the preferences between the PREF_ globals and a plain RPreferenceValues, so that the
// dialog can edit a copy and Cancel can simply drop it. PREFERENCESFORM_FILL takes the copy;
// PREFERENCESFORM_APPLY writes one back and saves. Both go through the same fields in the same
// order, so a new preference needs a line in each: left out of the first, it would show its struct
// default and OK would store that. The colours pass through neither.
RPreferenceValues PREFERENCESFORM_FILL()
{
    RPreferenceValues v;
    v.showRecent = PREF_SHOWRECENT;
    v.hideWait = PREF_HIDEWAIT;
    v.backup = PREF_BACKUP;
    v.warning = PREF_WARNING;
    v.loadLast = PREF_LOADLAST;
    v.showProgress = PREF_SHOWPROGRESS;
    v.removeTemp = PREF_REMOVETEMP;
    v.noWebsite = PREF_NOWEBSITE;
    v.maxBackup = PREF_MAXBACKUP;
    v.removeOutside = PREF_REMOVEOUTSIDE;
    v.rememberRoomSettings = PREF_REMEMBERROOMSETTINGS;
    v.spriteOrigin = PREF_SPRITEORIGIN;
    v.actionHints = PREF_ACTIONHINTS;
    v.undoValue = PREF_UNDOVALUE;
    v.indentValue = PREF_INDENTVALUE;
    v.groupUndo = PREF_GROUPUNDO;
    v.automaticIndent = PREF_AUTOMATICINDENT;
    v.smartTabs = PREF_SMARTTABS;
    v.functionHelp = PREF_FUNCTIONHELP;
    v.codeEditorInternal = PREF_CODEEDITORINTERNAL;
    // The five editor paths are read through PREF_PROGRAM, while PREFERENCESFORM_APPLY assigns the
    // fields directly. What PREF_PROGRAM returns here is therefore what OK stores when the user
    // leaves the path alone.
    v.codeEditor = PREF_PROGRAM(PREF_CODEEDITOR);
    v.colorCode = PREF_COLORCODE;
    v.fontName = PREF_FONTNAME;
    v.fontSize = PREF_FONTSIZE;
    v.imageEditorInternal = PREF_IMAGEEDITORINTERNAL;
    v.imageEditor = PREF_PROGRAM(PREF_IMAGEEDITOR);
    v.waveEditor = PREF_PROGRAM(PREF_WAVEEDITOR);
    v.midiEditor = PREF_PROGRAM(PREF_MIDIEDITOR);
    v.mp3Editor = PREF_PROGRAM(PREF_MP3EDITOR);
    return v;
}

void PREFERENCESFORM_APPLY(const RPreferenceValues& v)
{
    PREF_SHOWRECENT = v.showRecent;
    PREF_HIDEWAIT = v.hideWait;
    PREF_BACKUP = v.backup;
    PREF_WARNING = v.warning;
    PREF_LOADLAST = v.loadLast;
    PREF_SHOWPROGRESS = v.showProgress;
    PREF_REMOVETEMP = v.removeTemp;
    PREF_NOWEBSITE = v.noWebsite;
    PREF_MAXBACKUP = v.maxBackup;
    PREF_REMOVEOUTSIDE = v.removeOutside;
    PREF_REMEMBERROOMSETTINGS = v.rememberRoomSettings;
    PREF_SPRITEORIGIN = v.spriteOrigin;
    PREF_ACTIONHINTS = v.actionHints;
    PREF_UNDOVALUE = v.undoValue;
    PREF_INDENTVALUE = v.indentValue;
    PREF_GROUPUNDO = v.groupUndo;
    PREF_AUTOMATICINDENT = v.automaticIndent;
    PREF_SMARTTABS = v.smartTabs;
    PREF_FUNCTIONHELP = v.functionHelp;
    PREF_CODEEDITORINTERNAL = v.codeEditorInternal;
    PREF_CODEEDITOR = v.codeEditor;
    PREF_COLORCODE = v.colorCode;
    PREF_FONTNAME = v.fontName;
    PREF_FONTSIZE = v.fontSize;
    PREF_IMAGEEDITORINTERNAL = v.imageEditorInternal;
    PREF_IMAGEEDITOR = v.imageEditor;
    PREF_WAVEEDITOR = v.waveEditor;
    PREF_MIDIEDITOR = v.midiEditor;
    PREF_MP3EDITOR = v.mp3Editor;
    // Comes after the last assignment: the call is handed no values, so it can only work from the
    // globals set above.
    PREFERENCES_SAVE();
}

std::string PREFERENCES_PROGRAMFOLDER()
{
    return "/usr/bin";
}

}  // namespace vorge
