// Extension_Form_Qt.h: the packages window, in which the user chooses the extension
// packages the game uses; closing it reloads the packages' actions into the palettes.
#pragma once
#include <QDialog>

#include "Forms/Extension/Extension_Form.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace vorge {

class TExtensionForm final : public QDialog {
public:
    explicit TExtensionForm(QWidget* parent = nullptr);

    CExtensionWindow& rules() { return window; }
    void FILLLISTS();
    // What the timer keeps: the information and which buttons work.
    void UPDATETIMERTIMER();

    // The parts, for the tests.
    QListWidget *EXTUSEDLIST, *EXTAVAILABLELIST;
    QPushButton *EXTREMOVEBTN, *EXTADDBTN, *INSTALLBTN, *HELPBTN, *OKBTN;
    QLabel *DESCRIPTIONLABEL, *AUTHORLABEL, *VERSIONLABEL, *DATELABEL, *LICENSELABEL;
    QTimer* UPDATETIMER;

private:
    CExtensionWindow window;
};

// Shows the packages window, then the game uses what its used list holds, the packages'
// actions are read again and the open object and time-line editors rebuild their palettes.
void EXTENSION_SHOWFORM();
// The resource tree's entry and the main window's command.
void EXTENSION_EDITPROPERTIES();

}  // namespace vorge
