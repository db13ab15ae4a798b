// Support_Dialog_Qt.cpp: message boxes and file dialogs shown with Qt widgets.
#include "Support/Support_Dialog_Qt.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QString>
#include <QTextBrowser>
#include <QThread>
#include <QVBoxLayout>

namespace common {

namespace {

// Shows the dialogs as modal Qt widgets, translating texts, buttons, filters and colours on the
// way in and the user's choice on the way out. Each kind of dialog first asks canShow, which wants
// a real QApplication since widgets cannot exist under a plain QCoreApplication, and otherwise
// hands the call to the headless member. Message boxes also move themselves to the application's
// thread before that check. Open and save dialogs share runFileDialog, whose list of paths is cut
// to one by firstOf where a single path is wanted.
bool canShow()
{
    return !DIALOG_NONINTERACTIVE() && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// The length is passed along because a string_view need not end in a null character.
QString toQt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon iconOf(TDialogKind kind)
{
    switch (kind) {
    case TDialogKind::Information: return QMessageBox::Information;
    case TDialogKind::Warning: return QMessageBox::Warning;
    case TDialogKind::Error: return QMessageBox::Critical;
    case TDialogKind::Confirmation: return QMessageBox::Question;
    }
    // Reached just for a value outside the enumeration, which the switch does not catch.
    return QMessageBox::NoIcon;
}

// One table serves both directions: adding the requested buttons and turning the clicked one back
// into ours. A new button has to be entered here, or it is neither shown nor recognised.
struct ButtonPair {
    TDialogButton ours;
    QMessageBox::StandardButton qt;
};
constexpr ButtonPair buttonPairs[] = {
    {TDialogButton::Yes, QMessageBox::Yes},
    {TDialogButton::No, QMessageBox::No},
    {TDialogButton::OK, QMessageBox::Ok},
    {TDialogButton::Cancel, QMessageBox::Cancel},
};

// The folder and file name the dialog opens on.
QString startPath(const RFileDialog& options)
{
    // Folder "/a" and name "b.vlk" give "/a/b.vlk"; with either one empty, the other stands alone
    // without a slash.
    QString start = toQt(options.folder);
    if (options.fileName.empty()) return start;
    return start.isEmpty() ? toQt(options.fileName) : start + "/" + toQt(options.fileName);
}

}  // namespace

QString DIALOG_QTFILTER(std::string_view filter)
{
    // Without a "|" there is nothing to convert, and an empty filter stays empty.
    if (filter.find('|') == std::string_view::npos) return toQt(filter);
    QStringList parts = toQt(filter).split('|');
    // A description without patterns lists every file.
    if (parts.size() % 2 != 0) parts.append("*");
    // Parts are taken two at a time, which the padding above makes possible: "A|*.a;*.b|B" has
    // three parts, gains a "*", and comes out as "A (*.a *.b);;B (*)".
    QStringList entries;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QStringList patterns;
        for (QString pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            pattern = pattern.trimmed();
            // For Qt "*.*" would demand a dot in the name, so files without an extension would be
            // hidden; "*" matches them too.
            if (pattern == "*.*") pattern = "*";
            if (!pattern.isEmpty()) patterns.append(pattern);
        }
        // A pattern part holding nothing but blanks or semicolons ends up here and lists every
        // file as well.
        if (patterns.isEmpty()) patterns.append("*");
        const QString description = parts[i].trimmed();
        const QString shown = "(" + patterns.join(' ') + ")";
        // "Text (*.a)|*.a" already ends in "(*.a)" and is kept, while "Text|*.a" has it appended.
        // The comparison is made with the normalised patterns, joined by single spaces.
        entries.append(description.endsWith(shown) ? description : description + " " + shown);
    }
    return entries.join(";;");
}

TDialogButton CQtDialogs::messageBox(std::string_view text, TDialogKind kind, TDialogButtons buttons)
{
    // None matches no entry of the button table, so the choice of default button is left to Qt.
    return messageBoxWithDefault(text, kind, buttons, TDialogButton::None);
}

TDialogButton CQtDialogs::messageBoxWithDefault(std::string_view text, TDialogKind kind, TDialogButtons buttons,
                                                TDialogButton defaultButton)
{
    QCoreApplication* application = QCoreApplication::instance();
    // A blocking queued call to one's own thread would deadlock, hence the comparison first. The
    // second call runs on the application's thread and so passes this branch.
    if (application && QThread::currentThread() != application->thread()) {
        // From work running aside: the box is the window thread's to show, and the work
        // waits for its answer.
        TDialogButton answer = TDialogButton::None;
        const std::string copy(text);
        // Capturing by reference works because this thread stays blocked, with its locals alive,
        // until the lambda has finished.
        QMetaObject::invokeMethod(
            application, [&] { answer = messageBoxWithDefault(copy, kind, buttons, defaultButton); },
            Qt::BlockingQueuedConnection);
        return answer;
    }
    if (!canShow()) return headless.messageBox(text, kind, buttons);
    // Must come before the buttons are added and the fallback is worked out, so that a box asked
    // for without buttons has an OK to press and to answer with.
    if (buttons == 0) buttons = DB_OK;
    // Created with no buttons of its own; the loop below adds the ones asked for. The active
    // window becomes the parent, which keeps the box in front of it.
    QMessageBox box(iconOf(kind), QApplication::applicationName(), toQt(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    for (const ButtonPair& b : buttonPairs)
        if (buttons & static_cast<unsigned>(b.ours)) box.addButton(b.qt);
    // Closing the box (Escape, the window's close button) answers the default button.
    const TDialogButton fallback = DIALOG_DEFAULTBUTTON(buttons);
    for (const ButtonPair& b : buttonPairs)
        if (b.ours == fallback) box.setEscapeButton(b.qt);
    // Without one given, the toolkit makes the first accepting button (Yes, OK) the default.
    for (const ButtonPair& b : buttonPairs)
        if (b.ours == defaultButton && (buttons & static_cast<unsigned>(b.ours))) box.setDefaultButton(b.qt);
    // Blocks in a nested event loop until the box closes, so timers and other events of the
    // program can still run meanwhile.
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const ButtonPair& b : buttonPairs)
        if (clicked && box.standardButton(clicked) == b.qt) return b.ours;
    return fallback;
}

namespace {

// The file dialog; given the extension of bundles, a save dialog in which a folder named
// like the files it saves ("Game.app") is the file to replace, after the same question a
// file gets, rather than a folder to open.
class CFileDialog final : public QFileDialog {
public:
    CFileDialog(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                      const QString& extension)
        : QFileDialog(parent, title, folder, filter), extension(extension)
    {
    }
    // The bundle chosen, or "" when a plain file name was.
    QString chosenBundle;

    void accept() override
    {
        // Replaces the acceptance step of QFileDialog, which would enter a chosen folder instead
        // of returning it.
        const QStringList files = selectedFiles();
        // The empty case is tested because front() must not be called on an empty list.
        const QFileInfo chosen(files.isEmpty() ? QString() : files.front());
        // Anything but a single existing folder with the bundle extension takes the normal route.
        // Case is ignored, so "Game.APP" matches ".app"; an empty extension, as given for dialogs
        // without bundles, turns the special handling off.
        if (files.size() != 1 || extension.isEmpty() || !chosen.isDir() ||
            !chosen.fileName().endsWith(extension, Qt::CaseInsensitive)) {
            QFileDialog::accept();
            return;
        }
        const QString question = QString("%1 already exists.\nDo you want to replace it?").arg(chosen.fileName());
        // No is the default, and answering it returns without accepting, so the file dialog stays
        // open for another choice.
        if (QMessageBox::warning(this, "Replace", question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) !=
            QMessageBox::Yes)
            return;
        chosenBundle = chosen.absoluteFilePath();
        // Calls the grandparent's accept on purpose: QFileDialog::accept would open the folder.
        // The path travels in chosenBundle, which runFileDialog reads before it looks at the
        // selected files.
        QDialog::accept();
    }

private:
    QString extension;
};

// The toolkit's own dialog on every platform, so that the same dialog answers everywhere.
// The chosen files, none when it was cancelled.
std::vector<std::string> runFileDialog(const RFileDialog& options, QFileDialog::AcceptMode mode,
                                       QFileDialog::FileMode files)
{
    // A bundle given as a path would be opened as a folder: a dialog for bundles opens on
    // their folder with the name typed in.
    const bool bundles = options.bundles && mode == QFileDialog::AcceptSave;
    // The extension is passed just for saving bundles; in other cases the empty string makes
    // accept behave as in any file dialog.
    CFileDialog dialog(QApplication::activeWindow(), toQt(options.title),
                             bundles ? toQt(options.folder) : startPath(options), DIALOG_QTFILTER(options.filter),
                             bundles ? toQt(options.defaultExtension) : QString());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(files);
    // The extension is stored with its dot, while the suffix is given to Qt without it: ".vlk"
    // becomes "vlk".
    std::string_view suffix = options.defaultExtension;
    if (!suffix.empty() && suffix.front() == '.') suffix.remove_prefix(1);
    dialog.setDefaultSuffix(toQt(suffix));
    // Comes after the modes are set, so the name is entered into a dialog already set up for
    // saving.
    if (bundles && !options.fileName.empty()) dialog.selectFile(toQt(options.fileName));
    std::vector<std::string> chosen;
    if (dialog.exec() != QDialog::Accepted) return chosen;
    // Set only after the replace question was answered with Yes, and then it is the whole result.
    if (!dialog.chosenBundle.isEmpty()) return {dialog.chosenBundle.toStdString()};
    for (const QString& file : dialog.selectedFiles()) chosen.push_back(file.toStdString());
    return chosen;
}

std::string firstOf(std::vector<std::string> files)
{
    // Taking the list by value lets the first path be moved out; a cancelled dialog becomes the
    // empty string callers test for.
    return files.empty() ? std::string() : std::move(files.front());
}

}  // namespace

std::string CQtDialogs::openFile(const RFileDialog& options)
{
    if (!canShow()) return headless.openFile(options);
    return firstOf(runFileDialog(options, QFileDialog::AcceptOpen, QFileDialog::ExistingFile));
}

std::vector<std::string> CQtDialogs::openFiles(const RFileDialog& options)
{
    if (!canShow()) return headless.openFiles(options);
    return runFileDialog(options, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
}

std::string CQtDialogs::saveFile(const RFileDialog& options)
{
    if (!canShow()) return headless.saveFile(options);
    return firstOf(runFileDialog(options, QFileDialog::AcceptSave, QFileDialog::AnyFile));
}

int CQtDialogs::popupMenu(const std::vector<std::string>& captions, int x, int y, bool atMouse)
{
    if (!canShow()) return headless.popupMenu(captions, x, y, atMouse);
    QMenu menu;
    // Counts real entries, skipping separators: "Open", "-", "Quit" give Open 0 and Quit 1. The
    // number is stored in the action, so no caption has to be compared afterwards.
    int next = 0;
    for (const std::string& caption : captions) {
        if (caption == "-") {
            menu.addSeparator();
            continue;
        }
        menu.addAction(toQt(caption))->setData(next++);
    }
    const QAction* chosen = menu.exec(atMouse ? QCursor::pos() : QPoint(x, y));
    // A menu closed without a choice yields a null action, which becomes -1.
    return chosen ? chosen->data().toInt() : -1;
}

std::int64_t CQtDialogs::chooseColor(std::uint32_t initial)
{
    if (!canShow()) return headless.chooseColor(initial);
    // Red sits in the low byte: 0x0000FF is pure red and 0xFF0000 pure blue. Bits above the lowest
    // 24 are ignored.
    const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow());
    // An invalid colour means the dialog was cancelled. A real colour lies between 0 and 0xFFFFFF,
    // so -1 cannot be mistaken for one.
    if (!chosen.isValid()) return -1;
    return chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
}

std::string CQtDialogs::chooseFolder(std::string_view title, std::string_view folder)
{
    if (!canShow()) return headless.chooseFolder(title, folder);
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), toQt(title), toQt(folder),
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog)
        .toStdString();
}

bool CQtDialogs::showText(const RTextWindow& window)
{
    if (!canShow()) return headless.showText(window);
    // The hints are named one by one because giving any of them replaces the default set of title
    // bar and buttons.
    Qt::WindowFlags flags = Qt::Dialog;
    flags |= window.border ? Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                           : Qt::FramelessWindowHint;
    if (window.onTop) flags |= Qt::WindowStaysOnTopHint;
    // A window without a border closes with Escape, as every dialog does.
    QDialog dialog(QApplication::activeWindow(), flags);
    dialog.setWindowTitle(toQt(window.caption));
    // The layout and the text view belong to the dialog as their parent and are deleted with it
    // when this function returns.
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QTextBrowser(&dialog);
    text->setFrameShape(QFrame::NoFrame);
    QPalette palette = text->palette();
    // The colour is 0xBBGGRR, so the low byte is passed as red. Base is the palette role a text
    // view paints behind its text.
    palette.setColor(QPalette::Base, QColor(window.background & 0xFF, (window.background >> 8) & 0xFF,
                                            (window.background >> 16) & 0xFF));
    text->setPalette(palette);
    text->setHtml(toQt(window.html));
    layout->addWidget(text);
    // A width or height of zero or less is raised to 1.
    const QSize size(std::max(window.width, 1), std::max(window.height, 1));
    dialog.resize(size);
    if (!window.sizeable) dialog.setFixedSize(size);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The available area leaves out panels and docks. Without a screen the area equals the
    // window's size, so centring yields 0, 0.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, size.width(), size.height());
    // Each axis is decided separately, and any negative value centres: 600 wide on an area 1920
    // wide starting at 0 gives left 660.
    dialog.move(window.left >= 0 ? window.left : area.x() + (area.width() - size.width()) / 2,
                window.top >= 0 ? window.top : area.y() + (area.height() - size.height()) / 2);
    dialog.exec();
    return true;
}

void DIALOGS_USEQT()
{
    // The returned previous implementation is dropped and thereby destroyed, so references to it
    // obtained from DIALOGS() end here.
    DIALOGS_SET(std::make_unique<CQtDialogs>());
}

}  // namespace common
