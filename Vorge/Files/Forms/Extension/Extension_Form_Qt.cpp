// Extension_Form_Qt.cpp: the packages window's widgets and its closing step.
#include "Forms/Extension/Extension_Form_Qt.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Forms/Extension/Extension_Install_Qt.h"
#include "Library/Library_Main.h"
#include "Support/Support_Change.h"
#include "Support/Support_Shell_Qt.h"

namespace vorge {

namespace {

// Shows the two package lists in a modal dialog and passes clicks on to CExtensionWindow, which
// holds the lists, the selection and the button states. Control runs from a widget's signal to the
// rules object, and then back to the widgets through FILLLISTS for the lists or UPDATETIMERTIMER
// for the labels and buttons. The same refresh also runs from a timer every 50 milliseconds. The
// game's used packages are written once more after the dialog closes, and only then are the
// packages' actions reloaded.
constexpr int kTimerMs = 50;

QPushButton* button(const QString& caption, const char* hint)
{
    auto* b = new QPushButton(caption);
    b->setToolTip(hint);
    // Dialog buttons are auto-default unless told otherwise, and Enter would then press whichever
    // had the focus instead of the default one.
    b->setAutoDefault(false);
    return b;
}

void fill(QListWidget* list, const std::vector<std::string>& names)
{
    // Clearing and refilling would otherwise send row changes to the selection handlers halfway
    // through. Because the rules object hears nothing of it, the caller must reset the selected
    // lines itself.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const std::string& name : names) list->addItem(QString::fromStdString(name));
    list->setCurrentRow(-1);
}

}  // namespace

TExtensionForm::TExtensionForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Extension Packages");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Used packages:"), 0, 0);
    grid->addWidget(new QLabel("Available packages:"), 0, 2);
    EXTUSEDLIST = new QListWidget;
    EXTAVAILABLELIST = new QListWidget;
    grid->addWidget(EXTUSEDLIST, 1, 0, 2, 1);
    grid->addWidget(EXTAVAILABLELIST, 1, 2, 2, 1);
    // The remove button has no caption of its own: an arrow towards the available list.
    EXTREMOVEBTN = button(QStringLiteral("\u2192"), "Remove the selected package from the Used list");
    EXTADDBTN = button("Add", "Add the selected package to the Used list");
    grid->addWidget(EXTADDBTN, 1, 1);
    grid->addWidget(EXTREMOVEBTN, 2, 1);

    auto* information = new QGroupBox(" Information ");
    auto* labels = new QFormLayout(information);
    // Each row pairs a caption with the address of a label member, so the loop below both creates
    // the label and stores it in the form.
    const std::pair<const char*, QLabel**> rows[] = {{"Description:", &DESCRIPTIONLABEL},
                                                     {"Author:", &AUTHORLABEL},
                                                     {"Version:", &VERSIONLABEL},
                                                     {"Date:", &DATELABEL},
                                                     {"License:", &LICENSELABEL}};
    for (auto [caption, value] : rows) {
        *value = new QLabel;
        (*value)->setWordWrap(true);
        labels->addRow(caption, *value);
    }
    grid->addWidget(information, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    INSTALLBTN = button("Install", "Install or uninstall extension packages");
    HELPBTN = button("Help", "Display the help file for the selected package");
    OKBTN = button("OK", "Close the form");
    OKBTN->setDefault(true);
    buttons->addWidget(INSTALLBTN);
    buttons->addWidget(HELPBTN);
    buttons->addStretch();
    buttons->addWidget(OKBTN);
    grid->addLayout(buttons, 4, 0, 1, 3);
    UPDATETIMER = new QTimer(this);
    UPDATETIMER->setInterval(kTimerMs);

    connect(EXTUSEDLIST, &QListWidget::currentRowChanged, this, [this](int row) {
        window.SELECTUSED(row);
        // Clearing the other list's row calls its handler with -1, which leaves this selection as
        // it is and does not come back here, since the row is not 0 or more.
        if (row >= 0) EXTAVAILABLELIST->setCurrentRow(-1);
        UPDATETIMERTIMER();
    });
    connect(EXTAVAILABLELIST, &QListWidget::currentRowChanged, this, [this](int row) {
        window.SELECTAVAILABLE(row);
        if (row >= 0) EXTUSEDLIST->setCurrentRow(-1);
        UPDATETIMERTIMER();
    });
    connect(EXTADDBTN, &QPushButton::clicked, this, [this] {
        if (window.ADD()) FILLLISTS();
    });
    connect(EXTREMOVEBTN, &QPushButton::clicked, this, [this] {
        if (window.REMOVE()) FILLLISTS();
    });
    connect(INSTALLBTN, &QPushButton::clicked, this, [this] {
        // The used list goes to the registry first, because the install window refuses to
        // uninstall by what the registry says is in use. Afterwards the lists are read anew, as
        // packages may have come or gone.
        window.READLISTS();
        SHOWEXTINSTALLFORM();
        window.FILLLISTS();
        FILLLISTS();
    });
    connect(HELPBTN, &QPushButton::clicked, this, [this] { window.HELP(); });
    connect(OKBTN, &QPushButton::clicked, this, &QDialog::accept);
    connect(UPDATETIMER, &QTimer::timeout, this, &TExtensionForm::UPDATETIMERTIMER);
    UPDATETIMER->start();
    // Must come after all the labels and buttons exist, since it ends by writing to them.
    FILLLISTS();
    // The minimum is applied last and so wins over the room. A hint 900 wide with room for 800 and
    // a minimum of 850 gives 800, then 850.
    setFixedSize(sizeHint().boundedTo(SHELL_DEFAULTROOM).expandedTo(minimumSizeHint()));
    SHELL_KEEPOVERAREA(this);
}

void TExtensionForm::FILLLISTS()
{
    fill(EXTUSEDLIST, window.LISTS.USED);
    fill(EXTAVAILABLELIST, window.LISTS.AVAILABLE);
    window.USEDSELECTED = -1;
    window.AVAILABLESELECTED = -1;
    UPDATETIMERTIMER();
}

void TExtensionForm::UPDATETIMERTIMER()
{
    window.UPDATE();
    const RExtensionInfo& info = window.INFO;
    DESCRIPTIONLABEL->setText(QString::fromStdString(info.DESCRIPTION));
    AUTHORLABEL->setText(QString::fromStdString(info.AUTHOR));
    VERSIONLABEL->setText(QString::fromStdString(info.VERSION));
    DATELABEL->setText(QString::fromStdString(info.DATE));
    LICENSELABEL->setText(QString::fromStdString(info.LICENSE));
    EXTREMOVEBTN->setEnabled(window.REMOVEENABLED);
    EXTADDBTN->setEnabled(window.ADDENABLED);
    HELPBTN->setEnabled(window.HELPENABLED);
}

void EXTENSION_SHOWFORM()
{
    TExtensionForm form(MAINFORM());
    form.exec();
    // The result of exec is not looked at, so the used list applies however the dialog was closed.
    // The library is reloaded before the change is told, so that listeners find the new actions.
    form.rules().READLISTS();
    LIBRARY_INIT_EXTENSION();
    CHANGES().TELL(0, -1, TChange::Libraries);
}

void EXTENSION_EDITPROPERTIES()
{
    EXTENSION_SHOWFORM();
}

}  // namespace vorge
