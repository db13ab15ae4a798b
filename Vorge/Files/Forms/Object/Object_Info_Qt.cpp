// Object_Info_Qt.cpp: the object information window.
#include "Forms/Object/Object_Info_Qt.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>

#include "Support/Support_Dialog.h"
#include "Support/Support_Pictures.h"
#include "Support/Support_Shell_Qt.h"
#include "Support/Support_Various.h"

namespace vorge {

namespace {

// Shows the object report in one window, found again through this pointer. A request for one
// object or for all of them makes or reuses the window, has its report object build the lines,
// then copies them to the text area and brings the window to the front. Activation and game
// changes do not rebuild at once: they start a short timer whose end repeats the last request.
// Saving writes the report's lines, while printing takes what the text area shows.
QPointer<TObjectInformationForm> theForm;

// The window, made and placed by the main window when there is none.
TObjectInformationForm* formMade()
{
    if (theForm) return theForm;
    theForm = new TObjectInformationForm;
    QWidget* shown = theForm;
    // Without a sub-window the form itself is shown, and its activation then arrives through
    // event().
    if (QMdiSubWindow* sub = SHELL_ADDWINDOW(theForm)) {
        shown = sub;
        // Inside the main window a sub-window becomes active without the window hearing.
        QObject::connect(sub, &QMdiSubWindow::windowStateChanged, theForm,
                         [form = theForm.data()](Qt::WindowStates before, Qt::WindowStates now) {
                             // Only the step from inactive to active counts; another state change
                             // of a window already active starts nothing.
                             if ((now & Qt::WindowActive) && !(before & Qt::WindowActive)) form->REFRESHTIMER().start();
                         });
    }
    shown->show();
    CORRECTMDIPOSITION(theForm);
    return theForm;
}

// The common end of both requests; the caller has filled the form's report before, as only the
// existing lines are shown here.
TObjectInformationForm* shown(TObjectInformationForm* form)
{
    form->showReport();
    SHELL_TOFRONT(form);
    // No control keeps the focus: the keys go to the window.
    if (QWidget* focused = form->focusWidget()) focused->clearFocus();
    return form;
}

}  // namespace

TObjectInformationForm::TObjectInformationForm()
{
    // Closing deletes the form, so a later request builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(476, 547);

    auto* bar = new QToolBar;
    bar->setIconSize(QSize(24, 24));
    const auto add = [&](TButton which, int picture, const char* hint) {
        QAction* act = bar->addAction(TOOLBARICON(picture), hint);
        act->setToolTip(hint);
        // The enumerator's value is the slot, so a new button needs a larger array too.
        buttons[static_cast<int>(which)] = act;
        return act;
    };
    connect(add(TButton::Close, TOOLBAR_CLOSE, "Close the form"), &QAction::triggered, this,
            [this] { SHELL_FRAME(this)->close(); });
    bar->addSeparator();
    connect(add(TButton::Save, TOOLBAR_SAVE, "Save the object information to a file"), &QAction::triggered, this,
            &TObjectInformationForm::saveToFile);
    connect(add(TButton::Print, TOOLBAR_PRINT, "Print the object information"), &QAction::triggered, this,
            &TObjectInformationForm::print);

    text = new QPlainTextEdit;
    text->setReadOnly(true);
    // Keeps each report line on one row, so the indents stay readable; long lines scroll sideways.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(text, 1);

    // Each start begins the 50 ms again, so a burst of changes costs one rebuild: changes at 0, 20
    // and 40 ms give one at about 90 ms.
    refreshTimer.setInterval(50);
    refreshTimer.setSingleShot(true);
    connect(&refreshTimer, &QTimer::timeout, this, &TObjectInformationForm::REFRESHTIMERTIMER);
    listening = CHANGES().LISTEN([this](const RChange& change) {
        if (change.what != TChange::Libraries) refreshTimer.start();
    });
}

QAction* TObjectInformationForm::button(TButton which) const
{
    return buttons[static_cast<int>(which)];
}

void TObjectInformationForm::showReport()
{
    std::string report = info.TEXT();
    // TEXT ends the last line with a break too, which the text area would show as an extra empty
    // line. A report without lines is empty, and pop_back must not run on it.
    if (!report.empty()) report.pop_back();
    text->setPlainText(QString::fromStdString(report));
    setWindowTitle(QString::fromStdString(info.CAPTION()));
}

void TObjectInformationForm::REFRESHTIMERTIMER()
{
    // Matters when this is called directly: a rebuild still pending would only repeat the work.
    refreshTimer.stop();
    info.REFRESH();
    showReport();
}

void TObjectInformationForm::saveToFile()
{
    const common::RFileDialog options{"Save the object information", "", "", REPORT_FILTER,
                                      ".rtf"};
    std::string path = common::DIALOGS().saveFile(options);
    // An empty path means that no file was chosen, so nothing is written.
    if (path.empty()) return;
    // A name without an extension gets one: "report" becomes "report.rtf", while "report.txt"
    // stays as it is.
    if (std::filesystem::path(path).extension().empty()) path += ".rtf";
    if (const common::RFileWrite written = info.SAVE(path); !written)
        common::SHOWMESSAGE(common::FILE_WRITEFAILURE("Failed to save the object information", written),
                            common::TDialogKind::Error);
}

void TObjectInformationForm::print()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) text->print(&printer);
}

bool TObjectInformationForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) refreshTimer.start();
    // The base class still gets the event, as the timer start only adds to the normal handling.
    return QWidget::event(event);
}

void TObjectInformationForm::closeEvent(QCloseEvent* event)
{
    refreshTimer.stop();
    listening.stop();
    // The deletion that follows a close is deferred, so the pointer would still lead to the
    // closing form for a while. Clearing it now makes a request in that time build a new window.
    if (theForm == this) theForm = nullptr;
    event->accept();
}

TObjectInformationForm* OBJECT_SHOWINFORMATION(std::int32_t index)
{
    TObjectInformationForm* form = formMade();
    form->info.SHOWINFORMATION(index);
    return shown(form);
}

TObjectInformationForm* OBJECT_SHOWALLINFORMATION()
{
    TObjectInformationForm* form = formMade();
    form->info.SHOWALLINFORMATION();
    return shown(form);
}

TObjectInformationForm* OBJECTINFORMATIONFORM()
{
    // Null before the first request and again once the window has closed; unlike the two requests,
    // it makes no window.
    return theForm;
}

}  // namespace vorge
