// Extension_Install_Qt.h: the dialog in which the user installs extension packages from
// install files and uninstalls them.
#pragma once
#include <QDialog>

#include "Forms/Extension/Extension_Form.h"

class QListWidget;
class QPushButton;
class QTimer;

namespace vorge {

class TExtInstallForm final : public QDialog {
public:
    explicit TExtInstallForm(QWidget* parent = nullptr);

    CExtInstallWindow& rules() { return window; }
    void FILLLIST();
    // What the timer keeps: which buttons work for the selection.
    void TIMER1TIMER();

    // The parts, for the tests.
    QListWidget* EXTLIST;
    QPushButton *OKBTN, *FINDMOREBTN, *HELPBTN, *INSTALLBTN, *UNINSTALLBTN;
    QTimer* TIMER1;

private:
    CExtInstallWindow window;
};

// Runs the dialog; true when a package was installed or uninstalled meanwhile. The main
// window's Help menu follows the installed packages afterwards.
bool SHOWEXTINSTALLFORM();

}  // namespace vorge
