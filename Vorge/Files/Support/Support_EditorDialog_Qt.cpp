// Support_EditorDialog_Qt.cpp: input, values, button, colour and font dialogs, popup menus,
// the busy cursor and the progress window with Qt widgets.
#include "Support/Support_EditorDialog_Qt.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDialog>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QFont>
#include <QFontDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QEventLoop>
#include <QInputDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QThread>

#include <atomic>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

#include "Support/Support_Aside.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_Shell_Qt.h"
#include "Support/Support_Various.h"

namespace vorge {

namespace {

bool canShow()
{
    return !common::DIALOG_NONINTERACTIVE() && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QString toQt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Each chosen action carries the tag of its item; groups become submenus.
void fillMenu(QMenu& menu, const std::vector<RMenuItem>& items, const TMenuIcons& icons)
{
    for (const RMenuItem& item : items) {
        const QIcon icon = icons && item.icon >= 0 ? icons(item.icon) : QIcon();
        if (item.caption == "-") {
            menu.addSeparator();
        } else if (!item.children.empty()) {
            QMenu* sub = menu.addMenu(icon, toQt(item.caption));
            fillMenu(*sub, item.children, icons);
        } else {
            QAction* action = menu.addAction(icon, toQt(item.caption));
            action->setData(item.clickable ? QVariant(item.tag) : QVariant());
        }
    }
}

}  // namespace

CQtEditorDialogs::CQtEditorDialogs(TMenuIcons icons) : icons(std::move(icons)) {}
CQtEditorDialogs::~CQtEditorDialogs() = default;

std::optional<std::string> CQtEditorDialogs::input(std::string_view caption, std::string_view prompt,
                                                   std::string_view text)
{
    if (!canShow()) return headless.input(caption, prompt, text);
    bool ok = false;
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), toQt(caption), toQt(prompt),
                                                 QLineEdit::Normal, toQt(text), &ok);
    if (!ok) return {};
    return answer.toStdString();
}

bool CQtEditorDialogs::values(std::string_view caption, const std::vector<std::string>& labels,
                              std::vector<std::int32_t>& values)
{
    if (!canShow()) return headless.values(caption, labels, values);
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(toQt(caption));
    auto* form = new QFormLayout(&dialog);
    std::vector<QSpinBox*> boxes;
    values.resize(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        auto* box = new QSpinBox(&dialog);
        box->setRange(0, 9999);
        box->setValue(values[i]);
        form->addRow(toQt(labels[i]), box);
        boxes.push_back(box);
    }
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttonBox);
    form->setSizeConstraint(QLayout::SetFixedSize);
    if (!boxes.empty()) boxes.front()->setFocus();
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return false;
    for (std::size_t i = 0; i < boxes.size(); ++i) values[i] = boxes[i]->value();
    return true;
}

int CQtEditorDialogs::buttons(std::string_view caption, std::string_view text, const std::vector<std::string>& captions,
                              int defaultButton)
{
    if (!canShow()) return headless.buttons(caption, text, captions, defaultButton);
    QMessageBox box(QMessageBox::NoIcon, toQt(caption), toQt(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    std::vector<QPushButton*> pushed;
    for (const std::string& c : captions) pushed.push_back(box.addButton(toQt(c), QMessageBox::ActionRole));
    if (defaultButton >= 0 && defaultButton < static_cast<int>(pushed.size())) box.setDefaultButton(pushed[defaultButton]);
    box.exec();
    for (std::size_t i = 0; i < pushed.size(); ++i)
        if (box.clickedButton() == pushed[i]) return static_cast<int>(i);
    return defaultButton;
}

std::optional<std::int32_t> CQtEditorDialogs::colour(std::int32_t start)
{
    if (!canShow()) return headless.colour(start);
    const QColor chosen = QColorDialog::getColor(QColor(start & 0xFF, (start >> 8) & 0xFF, (start >> 16) & 0xFF),
                                                 QApplication::activeWindow());
    if (!chosen.isValid()) return {};
    return chosen.red() + 256 * chosen.green() + 65536 * chosen.blue();
}

std::optional<std::string> CQtEditorDialogs::font(std::string_view start)
{
    if (!canShow()) return headless.font(start);
    RTextFont font = STRINGTOFONT(start);
    QFont initial(toQt(font.name), font.size > 0 ? font.size : 12);
    initial.setBold(font.bold);
    initial.setItalic(font.italic);
    initial.setStrikeOut(font.strikeOut);
    initial.setUnderline(font.underline);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
    if (!ok) return {};
    // The toolkit's dialog has no colour: the colour stays as given.
    font.name = chosen.family().toStdString();
    font.size = chosen.pointSize();
    font.bold = chosen.bold();
    font.italic = chosen.italic();
    font.strikeOut = chosen.strikeOut();
    font.underline = chosen.underline();
    return FONTTOSTRING(font);
}

std::int32_t CQtEditorDialogs::popupMenu(const std::vector<RMenuItem>& items)
{
    if (!canShow()) return headless.popupMenu(items);
    QMenu menu;
    fillMenu(menu, items, icons);
    // Submenus report their choice through the top menu's signal as well.
    QAction* chosen = nullptr;
    QObject::connect(&menu, &QMenu::triggered, [&chosen](QAction* action) { chosen = action; });
    QAction* returned = menu.exec(QCursor::pos());
    if (!chosen) chosen = returned;
    if (!chosen || !chosen->data().isValid()) return MENU_NOCHOICE;
    return chosen->data().toInt();
}

void CQtEditorDialogs::busy(bool on)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void CQtEditorDialogs::progressShow(std::string_view caption, bool window)
{
    this->caption = caption;
    // The main window takes no input while the operation runs, shown progress or not; its
    // status line says what runs.
    if (QWidget* form = MAINFORM()) form->setEnabled(false);
    if (auto* form = qobject_cast<QMainWindow*>(MAINFORM())) {
        statusLine = form->statusBar();
        statusLine->showMessage(toQt(caption));
    }
    if (!canShow() || !window) return;
    if (!progress) {
        progress = std::make_unique<QProgressDialog>(toQt(caption), QString(), 0, 100, nullptr,
                                                     Qt::Tool | Qt::WindowStaysOnTopHint);
        progress->setMinimumDuration(0);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
    }
    progress->setWindowTitle(toQt(caption));
    progress->setLabelText(toQt(caption));
    progress->setValue(0);
    progress->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CQtEditorDialogs::progressSet(int percent)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread()) {
        // From work running aside: the windows are the window thread's to change.
        QMetaObject::invokeMethod(application, [this, percent] { progressSet(percent); }, Qt::QueuedConnection);
        return;
    }
    // The line of this operation: one an earlier operation left stays a child of the main
    // window until its deferred deletion, hidden.
    if (statusLine) statusLine->showMessage(QString("%1 %2%").arg(toQt(caption)).arg(percent));
    if (!progress || !progress->isVisible()) return;
    progress->setValue(percent);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CQtEditorDialogs::progressHide()
{
    if (QWidget* form = MAINFORM()) form->setEnabled(true);
    // The status line is there only while an operation runs.
    if (auto* form = qobject_cast<QMainWindow*>(MAINFORM())) form->setStatusBar(nullptr);
    statusLine = nullptr;
    if (progress) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        progress->hide();
    }
}

int CQtEditorSystem::screenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : CPlainEditorSystem::screenWidth();
}

int CQtEditorSystem::screenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : CPlainEditorSystem::screenHeight();
}

void EDITORDIALOGS_RUNASIDE(const std::function<void()>& work)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!qobject_cast<QApplication*>(application) || QThread::currentThread() != application->thread()) {
        work();
        return;
    }
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QEventLoop loop;
    std::exception_ptr failure;
    std::atomic<bool> ended{false};
    {
        std::jthread worker;
        try {
            worker = std::jthread([&] {
                try {
                    work();
                } catch (...) {
                    // Thrown again on the window's thread, whose caller handles it.
                    failure = std::current_exception();
                }
                // Nothing is allocated to say that the work has ended: it may have ended for
                // want of memory.
                ended.store(true, std::memory_order_release);
                dispatcher->wakeUp();
            });
        } catch (const std::system_error& refused) {
            // No stack could be mapped for the thread, or the process may have no more.
            throw CThreadRefused(refused.code().value());
        }
        // Input stays with the window system until a loop that takes it turns again; so does
        // a signal, whose keeping of the game would read it while the work does.
        while (!ended.load(std::memory_order_acquire))
            loop.processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers |
                               QEventLoop::WaitForMoreEvents);
    }
    // The progress the work set last may still be on its way.
    QCoreApplication::sendPostedEvents(application, QEvent::MetaCall);
    if (failure) std::rethrow_exception(failure);
}

void EDITORDIALOGS_USEQT(TMenuIcons icons)
{
    EDITORDIALOGS_SET(std::make_unique<CQtEditorDialogs>(std::move(icons)));
    EDITORSYSTEM_SET(std::make_unique<CQtEditorSystem>());
    RUNASIDE_SET(EDITORDIALOGS_RUNASIDE);
}

void EDITORDIALOG_ADDOKCANCEL(QDialog& dialog, QBoxLayout& layout)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton("&OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout.addWidget(buttons);
}

void EDITORDIALOG_CHECKRADIO(std::span<QRadioButton* const> buttons, std::int32_t index)
{
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Without exclusivity for a moment, so that the group can be left with none checked.
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(static_cast<std::int32_t>(i) == index);
        buttons[i]->setAutoExclusive(true);
    }
}

}  // namespace vorge
