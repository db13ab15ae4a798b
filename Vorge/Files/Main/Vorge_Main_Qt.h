// Vorge_Main_Qt.h: everything the editor is made of, set up in one place in the order the
// editor needs it: the run's folders, audio and preferences, then the windows with the
// main window first and what each window serves. The program's main and the tests make
// one; shut-down runs, in the reverse order, when it goes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Support/Support_File.h"
#include "Support/Support_Signal_Qt.h"
#include "Main/Vorge_Form_Qt.h"
#include "Main/Vorge_Recovery.h"

namespace vorge {

class CEditor {
public:
    // A QApplication exists and the dialogs are installed. ARGUMENTS are the command line's
    // without the program.
    explicit CEditor(std::vector<std::string> arguments);
    ~CEditor();
    CEditor(const CEditor&) = delete;
    CEditor& operator=(const CEditor&) = delete;

    TMainForm& mainForm() { return *form; }
    // Shows the main window, then names a game an earlier run kept; false when its first
    // show ended the program, or a signal came meanwhile (while a box of the start showed,
    // say): the main loop is then not to run.
    bool start();
    // The program's exit status: that of the signal that ended the editor, else STATUS, the
    // main loop's.
    int exitStatus(int status) const { return signalStatus != 0 ? signalStatus : status; }

private:
    // A signal ends the editor as closing it does, the questions left out: the game is
    // kept when it has unsaved changes, and every loop running ends (a box's too), the main
    // loop with the signal's status.
    void endBySignal(int signal);

    // Each part starts when made and ends when it goes, but the audio: the sound window
    // opens it on the first sound played, so that the editor's start loads no audio
    // library; it closes with the editor.
    struct RAudio {
        RAudio() = default;
        ~RAudio();
    };
    struct RPreferences {
        RPreferences();
        ~RPreferences();
    };

    // The exit status of the signal that ended the editor, 0 while none did; made before the
    // watch, which may set it while the rest starts.
    int signalStatus = 0;
    // First: a signal that comes while the rest starts (the mode question of a first start,
    // say) is heard too.
    common::CSignalNotifier signalWatch{[this](int signal) { endBySignal(signal); }};
    common::CTempFolderScope temp;
    RAudio audio;
    RPreferences preferences;
    // What the game kept on a signal passes through: taken now, so that it is there when
    // the signal comes with memory short.
    common::CStream keepRoom = RECOVERY_ROOM();
    // An abort keeps the game through the same room.
    CRecoveryOnAbort abortWatch{keepRoom};
    std::unique_ptr<TMainForm> form;
};

}  // namespace vorge
