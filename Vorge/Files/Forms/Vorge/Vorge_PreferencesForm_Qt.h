// Vorge_PreferencesForm_Qt.h: the preferences dialog: a fixed-size window of tabs over the
// editor's preferences, made once and shown modally.
#pragma once
#include <QDialog>

#include <array>
#include <string>

#include "Forms/Vorge/Vorge_PreferencesForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace vorge {

class TPreferencesForm final : public QDialog {
public:
    explicit TPreferencesForm(QWidget* parent = nullptr);
    ~TPreferencesForm() override;

    // Fills, shows and on OK stores; Cancel puts the colours back.
    void showForm();
    void fill(const RPreferenceValues& values);
    RPreferenceValues values() const;

    QTabWidget* tabs;
    QCheckBox *showRecent, *hideWait, *backup, *warning, *loadLast, *showProgress, *removeTemp, *noWebsite;
    QSpinBox *maxBackup, *undoValue, *indentValue;
    QCheckBox *removeOutside, *rememberRoomSettings, *spriteOrigin, *actionHints;
    QCheckBox *groupUndo, *automaticIndent, *smartTabs, *functionHelp;
    QRadioButton *codeInternal, *codeExternal, *imageInternal, *imageExternal;
    QLineEdit *codeEditor, *imageEditor, *waveEditor, *midiEditor, *mp3Editor;
    QPushButton *codeBrowse, *imageBrowse, *waveBrowse, *midiBrowse, *mp3Browse;
    QCheckBox* colorCode;
    QListWidget* colorList;
    QLabel* colorSample;
    QPushButton *colorChange, *fontButton;

private:
    QWidget* buildGeneralTab();
    QWidget* buildFormsTab();
    QWidget* buildScriptsTab();
    QWidget* buildColorsTab();
    QWidget* buildImageTab();
    QWidget* buildSoundTab();
    void showSample();
    // The program chooser; an empty path when cancelled.
    std::string chooseProgram();
    std::string fontName;
    std::int32_t fontSize = 0;
};

// The one dialog, or none before it is first shown.
extern TPreferencesForm* PREFERENCESFORM;
// Shows the dialog, made the first time.
void PREFERENCES_SHOWFORM();

}  // namespace vorge
