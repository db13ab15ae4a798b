// Support_Manual_Qt.cpp: the help window: the manual's pages in a browser with the usual
// back, forward and contents commands; its title names the page shown. Beside the pages
// stands the index of every built-in name, alphabetical with its group, and above it the
// Find field, which goes to a name as it is typed. Escape and the desktop's Close keys
// close it; Escape in a Find field that holds text empties the field first, as search fields do.
#include "Support/Support_Manual_Qt.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "Support/Support_Dialog.h"
#include "Support/Support_Shell_Qt.h"

namespace vorge {

namespace {

constexpr const char* kWindowName = "HelpWindow";

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A main window of its own, so that the desktop and assistive technology take it for one.
class THelpWindow final : public QMainWindow {
public:
    explicit THelpWindow(QWidget* owner) : QMainWindow(owner, Qt::Window)
    {
        setObjectName(kWindowName);
        setAttribute(Qt::WA_DeleteOnClose);
        resize(920, 600);
        setMinimumSize(480, 300);
        auto* tools = new QToolBar("Help", this);
        tools->setMovable(false);
        browser = new QTextBrowser(this);
        browser->setOpenLinks(true);
        browser->setOpenExternalLinks(false);
        QAction* back = tools->addAction("&Back", browser, &QTextBrowser::backward);
        back->setShortcut(QKeySequence::Back);
        QAction* forward = tools->addAction("&Forward", browser, &QTextBrowser::forward);
        forward->setShortcut(QKeySequence::Forward);
        tools->addAction("&Contents", this, [this] { show(TManualPage::Contents); });
        auto* closeKey = new QAction("Close", this);
        closeKey->setShortcuts(closeKeys());
        closeKey->setShortcutContext(Qt::WindowShortcut);
        connect(closeKey, &QAction::triggered, this, &QWidget::close);
        addAction(closeKey);
        back->setEnabled(false);
        forward->setEnabled(false);
        connect(browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
        connect(browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
        connect(browser, &QTextBrowser::sourceChanged, this, [this] { showTitle(); });

        auto* names = new QWidget(this);
        auto* side = new QVBoxLayout(names);
        side->setContentsMargins(4, 4, 0, 4);
        find = new QLineEdit(names);
        find->setObjectName("HelpFind");
        find->setPlaceholderText("Name of a function, constant or variable");
        find->setClearButtonEnabled(true);
        auto* label = new QLabel("&Find:", names);
        label->setBuddy(find);
        index = new QTreeWidget(names);
        index->setObjectName("HelpIndex");
        index->setColumnCount(2);
        index->setHeaderLabels({"Name", "Group"});
        index->setRootIsDecorated(false);
        index->setUniformRowHeights(true);
        index->setAllColumnsShowFocus(true);
        fillIndex();
        side->addWidget(label);
        side->addWidget(find);
        side->addWidget(index, 1);

        auto* split = new QSplitter(Qt::Horizontal, this);
        split->addWidget(names);
        split->addWidget(browser);
        split->setStretchFactor(1, 1);
        split->setCollapsible(1, false);
        split->setSizes({280, 640});
        addToolBar(tools);
        setCentralWidget(split);

        connect(find, &QLineEdit::textEdited, this, [this](const QString& typed) { goTo(typed); });
        connect(find, &QLineEdit::returnPressed, this, [this] { showCurrent(); });
        connect(index, &QTreeWidget::itemClicked, this, [this] { showCurrent(); });
        connect(index, &QTreeWidget::itemActivated, this, [this] { showCurrent(); });
        // The arrow and page keys move through the index while the Find field has the focus.
        find->installEventFilter(this);
    }

    void show(TManualPage page) { browser->setSource(QUrl::fromLocalFile(QString::fromStdString(MANUAL_PATH(page)))); }

    // Selects the index's row for TYPED and shows its entry; false when no name fits.
    bool goTo(const QString& typed)
    {
        const std::string wanted = typed.trimmed().toStdString();
        const std::int32_t row = MANUAL_NAME_FIND(wanted);
        if (row < 0) return false;
        QTreeWidgetItem* item = index->topLevelItem(row);
        index->setCurrentItem(item);
        index->scrollToItem(item, QAbstractItemView::PositionAtTop);
        showCurrent();
        return true;
    }

    void showCurrent()
    {
        QTreeWidgetItem* item = index->currentItem();
        if (!item) return;
        const RManualName& name = MANUAL_NAMES()[static_cast<std::size_t>(index->indexOfTopLevelItem(item))];
        const std::string_view entry = name.entry;
        const std::size_t hash = entry.find('#');
        QUrl url = QUrl::fromLocalFile(QString::fromStdString(MANUAL_FOLDER()) + text(entry.substr(0, hash)));
        if (hash != std::string_view::npos) url.setFragment(text(entry.substr(hash + 1)));
        browser->setSource(url);
    }

    QTextBrowser* browser;
    QLineEdit* find;
    QTreeWidget* index;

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
        // Escape empties a Find field that holds text rather than closing the window.
        if (watched == find && event->type() == QEvent::ShortcutOverride && clearsFind(event)) {
            event->accept();
            return true;
        }
        if (watched == find && event->type() == QEvent::KeyPress && clearsFind(event)) {
            find->clear();
            return true;
        }
        if (watched == find && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
                QKeyEvent copy(QEvent::KeyPress, key, static_cast<QKeyEvent*>(event)->modifiers());
                QApplication::sendEvent(index, &copy);
                showCurrent();
                return true;
            }
        }
        return QMainWindow::eventFilter(watched, event);
    }

private:
    bool clearsFind(QEvent* event) const
    {
        const auto* key = static_cast<QKeyEvent*>(event);
        return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !find->text().isEmpty();
    }

    // The desktop's Close keys (Ctrl+W among them, whatever the platform lists) and Escape.
    static QList<QKeySequence> closeKeys()
    {
        QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
        for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)})
            if (!keys.contains(key)) keys.append(key);
        return keys;
    }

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

    void fillIndex()
    {
        QList<QTreeWidgetItem*> rows;
        for (const RManualName& name : MANUAL_NAMES())
            rows.append(new QTreeWidgetItem(QStringList{text(name.name), text(name.group)}));
        index->addTopLevelItems(rows);
        index->resizeColumnToContents(1);
        index->header()->setStretchLastSection(false);
        index->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        index->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    }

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

// The open help window, or a new one once the manual is there; none when it is not.
THelpWindow* usableWindow(TManualPage page)
{
    const std::string problem = MANUAL_CHECK(page);
    if (!problem.empty()) {
        common::SHOWMESSAGE(problem, common::TDialogKind::Error);
        return nullptr;
    }
    THelpWindow* window = openWindow();
    if (!window) {
        window = new THelpWindow(MAINFORM());
        window->show(page);
    }
    return window;
}

void bringForward(THelpWindow* window)
{
    window->belongTo(QApplication::activeModalWidget(), MAINFORM());
    window->QWidget::show();
    window->raise();
    window->activateWindow();
}

}  // namespace

bool MANUAL_SHOW(TManualPage page)
{
    THelpWindow* window = usableWindow(page);
    if (!window) return false;
    window->show(page);
    bringForward(window);
    return true;
}

bool MANUAL_SHOW_NAME(std::string_view word)
{
    THelpWindow* window = usableWindow(TManualPage::Contents);
    if (!window) return false;
    const QString typed = text(word);
    window->find->setText(typed);
    window->goTo(typed);
    bringForward(window);
    return true;
}

QTextBrowser* MANUAL_BROWSER()
{
    THelpWindow* window = openWindow();
    return window ? window->browser : nullptr;
}

QLineEdit* MANUAL_FIND()
{
    THelpWindow* window = openWindow();
    return window ? window->find : nullptr;
}

QTreeWidget* MANUAL_INDEX()
{
    THelpWindow* window = openWindow();
    return window ? window->index : nullptr;
}

}  // namespace vorge
