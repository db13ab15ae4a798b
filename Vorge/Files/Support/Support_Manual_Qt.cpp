// Support_Manual_Qt.cpp: the help window: the manual's pages in a browser with the usual
// back, forward and contents commands; its title names the page shown.
#include "Support/Support_Manual_Qt.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "Support/Support_Dialog.h"
#include "Support/Support_Shell_Qt.h"

namespace vorge {

namespace {

constexpr const char* kWindowName = "HelpWindow";

class THelpWindow final : public QWidget {
public:
    explicit THelpWindow(QWidget* owner) : QWidget(owner, Qt::Window)
    {
        setObjectName(kWindowName);
        setAttribute(Qt::WA_DeleteOnClose);
        resize(760, 560);
        setMinimumSize(320, 240);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* tools = new QToolBar(this);
        browser = new QTextBrowser(this);
        browser->setOpenLinks(true);
        browser->setOpenExternalLinks(false);
        QAction* back = tools->addAction("&Back", browser, &QTextBrowser::backward);
        back->setShortcut(QKeySequence::Back);
        QAction* forward = tools->addAction("&Forward", browser, &QTextBrowser::forward);
        forward->setShortcut(QKeySequence::Forward);
        tools->addAction("&Contents", this, [this] { show(TManualPage::Contents); });
        back->setEnabled(false);
        forward->setEnabled(false);
        connect(browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
        connect(browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
        connect(browser, &QTextBrowser::sourceChanged, this, [this] { showTitle(); });
        layout->addWidget(tools);
        layout->addWidget(browser, 1);
    }

    void show(TManualPage page) { browser->setSource(QUrl::fromLocalFile(QString::fromStdString(MANUAL_PATH(page)))); }
    QTextBrowser* browser;

    // A modal window takes the input of every window but its own: opened over one (the code
    // window of an action), the help window becomes that window's, so that it stands over it
    // and answers while the modal window waits; it goes back to OWNER when that one closes.
    void belongTo(QWidget* modal, QWidget* owner)
    {
        home = owner;
        QWidget* wanted = modal ? modal : owner;
        if (parentWidget() == wanted) return;
        if (parentWidget() && parentWidget() != home) parentWidget()->removeEventFilter(this);
        moveTo(wanted);
        if (modal) modal->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Before the modal window hides what it holds: the help window stays open.
        if (watched == parentWidget() && watched != home && event->type() == QEvent::Hide) {
            watched->removeEventFilter(this);
            moveTo(home);
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // A new parent hides the window; it comes back where it stood.
    void moveTo(QWidget* parent)
    {
        const bool shown = isVisible();
        const QRect place = geometry();
        setParent(parent, windowFlags());
        if (!shown) return;
        setGeometry(place);
        QWidget::show();
    }

    QPointer<QWidget> home;
    void showTitle()
    {
        const QString page = browser->documentTitle();
        setWindowTitle(page.isEmpty() ? QString("Velmora Help") : "Velmora Help: " + page);
    }
};

THelpWindow* openWindow()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == kWindowName) return static_cast<THelpWindow*>(widget);
    return nullptr;
}

}  // namespace

bool MANUAL_SHOW(TManualPage page)
{
    const std::string problem = MANUAL_CHECK(page);
    if (!problem.empty()) {
        common::SHOWMESSAGE(problem, common::TDialogKind::Error);
        return false;
    }
    THelpWindow* window = openWindow();
    if (!window) window = new THelpWindow(MAINFORM());
    window->belongTo(QApplication::activeModalWidget(), MAINFORM());
    window->show(page);
    window->QWidget::show();
    window->raise();
    window->activateWindow();
    return true;
}

QTextBrowser* MANUAL_BROWSER()
{
    THelpWindow* window = openWindow();
    return window ? window->browser : nullptr;
}

}  // namespace vorge
