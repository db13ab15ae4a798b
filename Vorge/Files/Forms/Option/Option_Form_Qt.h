// Option_Form_Qt.h: the global game settings dialog: a fixed-size window of tabs over a
// copy of the game's settings, made on each showing and made the game's on OK.
#pragma once
#include <QDialog>

#include <array>

#include "Forms/Option/Option_Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;

namespace vorge {

class TOptionForm final : public QDialog {
public:
    explicit TOptionForm(QWidget* parent = nullptr);
    ~TOptionForm() override;

    // Fills the controls with a copy of the settings, shows the dialog and on OK makes the
    // edited copy the game's; true on OK.
    bool showForm();
    void fill(const ROptionEdit& edit);
    // The copy as the controls have edited it.
    ROptionEdit values() const;
    // OK closes the dialog only with constants the game can start with; else it says why
    // and shows the constants.
    void accept() override;

    QTabWidget* tabs = nullptr;
    // Graphics
    QCheckBox *fullScreen, *interpolate, *sizeable, *stayOnTop, *noBorder, *noButtons, *showCursor, *freeze;
    QRadioButton *scaleFixed, *scaleAspect, *scaleFull;
    QSpinBox* scaleNumber;
    QPushButton* windowColor;
    // Resolution
    QCheckBox* changeResolution;
    QWidget* resolutionPanel;
    std::array<QRadioButton*, 3> colorDepth;
    std::array<QRadioButton*, 7> resolution;
    std::array<QRadioButton*, 6> frequency;
    QCheckBox* sync;
    // Other
    QGroupBox *priorityGroup, *versionGroup;
    std::array<QRadioButton*, 3> priority;
    QCheckBox *quitKey, *saveKey, *helpKey, *screenKey, *closeEsc, *screenshotKey;
    QSpinBox *versionMajor, *versionMinor, *versionRelease, *versionBuild;
    QLineEdit *company, *product, *copyright, *description;
    // Loading
    QCheckBox *hasLoadImage, *loadTransparent, *scaleProgress;
    QPushButton *changeImage, *backImage, *frontImage, *changeIcon;
    QSpinBox *loadAlpha, *gameId;
    std::array<QRadioButton*, 3> progress;
    QLabel* icon;
    // Constants
    QTableWidget* constants;
    QPushButton *appendConstant, *insertConstant, *deleteConstant, *clearConstants, *sortConstants, *upConstant,
        *downConstant;
    // Include
    QListWidget* includes;
    QPushButton *includeAdd, *includeChange, *includeDelete, *includeClear;
    // Errors
    QCheckBox *displayErrors, *writeErrors, *abortErrors, *variableErrors;
    // Info
    QLineEdit *author, *version, *lastChanged;
    QPlainTextEdit* information;

private:
    QWidget* buildGraphicsTab();
    QWidget* buildResolutionTab();
    QWidget* buildOtherTab();
    QWidget* buildLoadingTab();
    QWidget* buildConstantsTab();
    QWidget* buildIncludeTab();
    QWidget* buildErrorsTab();
    QWidget* buildInfoTab();
    void showAdvanced();
    void showColor();
    void showIcon();
    void pickPicture(std::string& file);
    void pickIcon();
    void fillIncludes();
    void includeAddClick();
    void includeChangeClick();
    // What the last fill showed, which the controls edit; a group of buttons with none
    // checked gives its value back.
    ROptionEdit filled;
    std::int32_t windowColorValue = 0;
    std::string loadImageFile, backImageFile, frontImageFile, iconFile;
};

// The one dialog, or none before it is first shown.
extern TOptionForm* OPTIONFORM;
// Shows the dialog, made the first time; true on OK.
bool OPTION_SHOWFORM();
// The tree's and menu's command.
void OPTION_EDITPROPERTIES();

}  // namespace vorge
