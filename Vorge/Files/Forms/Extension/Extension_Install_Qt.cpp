// Extension_Install_Qt.cpp: the install dialog's widgets.
#include "Forms/Extension/Extension_Install_Qt.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Support/Support_Shell_Qt.h"

namespace vorge {

namespace {

// Lists the installed packages in a modal dialog and hands installing, uninstalling and help to
// CExtInstallWindow. The rules object fills its own name list; FILLLIST copies that into the
// widget and clears the selection on both sides. TIMER1TIMER then sets the buttons to match, on
// each row change and every 50 milliseconds.
constexpr int kTimerMs = 50;

QPushButton* button(const char* caption, const char* hint)
{
    auto* b = new QPushButton(caption);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TExtInstallForm::TExtInstallForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Installing Extension Packages");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Installed packages:"), 0, 0);
    EXTLIST = new QListWidget;
    grid->addWidget(EXTLIST, 1, 0, 5, 1);
    OKBTN = button("OK", "Close the form");
    OKBTN->setDefault(true);
    FINDMOREBTN = button("Find More", "Find other extension packages on the website.");
    HELPBTN = button("Help", "Display the help file for the selected package");
    INSTALLBTN = button("Install", "Install an extension package");
    UNINSTALLBTN = button("Uninstall", "UniInstall the selected extension package");
    // The list spans grid rows 1 to 5, and the five buttons take the same rows beside it, starting
    // from 1 below the heading.
    int row = 1;
    for (QPushButton* b : {INSTALLBTN, UNINSTALLBTN, HELPBTN, FINDMOREBTN, OKBTN}) grid->addWidget(b, row++, 1);
    // There is no web site of packages to find more on.
    FINDMOREBTN->hide();
    TIMER1 = new QTimer(this);
    TIMER1->setInterval(kTimerMs);

    connect(EXTLIST, &QListWidget::currentRowChanged, this, [this](int row) {
        window.SELECTED = row;
        TIMER1TIMER();
    });
    connect(OKBTN, &QPushButton::clicked, this, &QDialog::accept);
    connect(FINDMOREBTN, &QPushButton::clicked, this, [this] { window.FINDMORE(); });
    connect(HELPBTN, &QPushButton::clicked, this, [this] { window.HELP(); });
    connect(INSTALLBTN, &QPushButton::clicked, this, [this] {
        // A cancelled dialog returns false and leaves the list and its selection untouched.
        if (window.INSTALL()) FILLLIST();
    });
    connect(UNINSTALLBTN, &QPushButton::clicked, this, [this] {
        if (window.UNINSTALL()) FILLLIST();
    });
    connect(TIMER1, &QTimer::timeout, this, &TExtInstallForm::TIMER1TIMER);
    TIMER1->start();
    FILLLIST();
    setFixedSize(sizeHint());
}

void TExtInstallForm::FILLLIST()
{
    const QSignalBlocker quiet(EXTLIST);
    EXTLIST->clear();
    for (const std::string& name : window.EXTLIST) EXTLIST->addItem(QString::fromStdString(name));
    EXTLIST->setCurrentRow(-1);
    // The blocked signals kept the row change from reaching the rules object, so its selected line
    // is cleared by hand before the buttons are set.
    window.SELECTED = -1;
    TIMER1TIMER();
}

void TExtInstallForm::TIMER1TIMER()
{
    UNINSTALLBTN->setEnabled(window.UNINSTALLENABLED());
    HELPBTN->setEnabled(window.HELPENABLED());
}

bool SHOWEXTINSTALLFORM()
{
    TExtInstallForm form(MAINFORM());
    form.exec();
    // Runs whether or not anything changed, and before the result is read from the form, which
    // lives until the function returns.
    CREATEEXTENSIONMENUITEMS();
    return form.rules().ISCHANGED;
}

}  // namespace vorge
