// Vorge_Main_Qt.h: everything the editor is made of, set up in one place in the order the
// editor needs it: the run's folders, audio and preferences, then the windows with the
// main window first and what each window serves. The program's main and the tests make
// one; shut-down runs, in the reverse order, when it goes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Support/Support_File.h"
#include "Main/Vorge_Form_Qt.h"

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
    // Shows the main window; false when its first show ended the program.
    bool start();

private:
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

    common::CTempFolderScope temp;
    RAudio audio;
    RPreferences preferences;
    std::unique_ptr<TMainForm> form;
};

}  // namespace vorge
