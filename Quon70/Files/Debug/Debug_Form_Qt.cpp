// Debug_Form_Qt.cpp: the debug window's widgets over its session.
#include "Debug/Debug_Form_Qt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <string>

#include "Debug/Debug_Beside_Window.h"
#include "Graphics/Graphics_WindowSettings.h"

namespace quon {

namespace {

// Builds the debug window and keeps it in step with the session it was given. The constructor
// makes the widgets and connects them; the handlers pass the user's commands to the session, and
// showSession reads the outcome back from the session and DEBUG_FIGURES. refresh is the entry for
// each frame: it places and shows the window the first time, then updates it and handles pending
// events. waitFrame spends the time between frames in an event loop, so clicks are handled there
// too.
constexpr int kGap = 8;

QString toQt(const std::string& text) { return QString::fromStdString(text); }

// Sets a label's text only when it changed: a screen reader hears of every change.
void setText(QLabel* label, const std::string& text)
{
    const QString shown = toQt(text);
    if (label->text() != shown) label->setText(shown);
}

// An error text with the line ends the runner's texts carry (CR LF, or CR alone) made plain.
QString errorLines(const std::string& text)
{
    QString lines = toQt(text);
    // The pair goes first. With CR replaced first, "a\r\nb" would become "a\n\nb" and show an
    // empty line.
    lines.replace("\r\n", "\n");
    lines.replace('\r', '\n');
    return lines;
}

}  // namespace

TDebugForm::TDebugForm(CDebugSession& session) : session(session)
{
    setWindowTitle(DEBUG_CAPTION);
    // Closing this window must not end the QApplication, even when it is the last Qt window open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The keys stay with the game when the window first shows; a click takes them here.
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* body = new QWidget(this);
    setCentralWidget(body);
    auto* figures = new QGroupBox("Game", body);
    auto* figureLines = new QVBoxLayout(figures);
    fps = new QLabel(figures);
    room = new QLabel(figures);
    instances = new QLabel(figures);
    for (QLabel* label : {fps, room, instances}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        figureLines->addWidget(label);
    }
    auto* runKeys = new QHBoxLayout;
    pauseKey = new QPushButton("&Pause", figures);
    stepKey = new QPushButton("&Step", figures);
    goOnKey = new QPushButton("&Go on", figures);
    for (QPushButton* key : {pauseKey, stepKey, goOnKey}) runKeys->addWidget(key);
    runKeys->addStretch();
    figureLines->addLayout(runKeys);

    auto* watchBox = new QGroupBox("Watches", body);
    auto* watchLines = new QVBoxLayout(watchBox);
    // Two lines, so that the window stays narrow enough to stand beside a game of 640
    // pixels on a screen of 1024.
    auto* entry = new QGridLayout;
    auto* expressionLabel = new QLabel("&Expression:", watchBox);
    expression = new QLineEdit(watchBox);
    expression->setAccessibleName("Expression");
    // The buddy takes the focus when the label's shortcut, Alt+E, is pressed.
    expressionLabel->setBuddy(expression);
    auto* scopeLabel = new QLabel("&In:", watchBox);
    scope = new QComboBox(watchBox);
    scope->setEditable(true);
    // Without this, Enter in the editable box would add the typed text to its choices.
    scope->setInsertPolicy(QComboBox::NoInsert);
    scope->setAccessibleName("In");
    scope->setToolTip("The game, an object's name or index (its first instance), or an instance's id");
    for (const std::string& choice : DEBUG_SCOPECHOICES()) scope->addItem(toQt(choice));
    // The width follows the minimum length set next, not the longest choice, which keeps the
    // window narrow.
    scope->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    scope->setMinimumContentsLength(8);
    scopeLabel->setBuddy(scope);
    addKey = new QPushButton("&Add", watchBox);
    entry->addWidget(expressionLabel, 0, 0);
    entry->addWidget(expression, 0, 1, 1, 2);
    entry->addWidget(scopeLabel, 1, 0);
    entry->addWidget(scope, 1, 1);
    entry->addWidget(addKey, 1, 2);
    entry->setColumnStretch(1, 1);
    watchLines->addLayout(entry);
    watches = new QTreeWidget(watchBox);
    watches->setColumnCount(3);
    watches->setHeaderLabels({"Expression", "In", "Value"});
    watches->setRootIsDecorated(false);
    watches->setUniformRowHeights(true);
    watches->setMinimumHeight(100);
    watches->header()->setStretchLastSection(true);
    watches->setColumnWidth(0, 120);
    watches->setColumnWidth(1, 80);
    watchLines->addWidget(watches, 1);
    auto* watchKeys = new QHBoxLayout;
    removeKey = new QPushButton("&Remove", watchBox);
    watchKeys->addWidget(removeKey);
    watchKeys->addStretch();
    watchLines->addLayout(watchKeys);

    auto* errorBox = new QGroupBox("Errors", body);
    auto* errorLinesLayout = new QVBoxLayout(errorBox);
    errors = new QPlainTextEdit(errorBox);
    errors->setReadOnly(true);
    errors->setAccessibleName("Errors");
    errors->setMinimumHeight(80);
    // The oldest lines go, as the session drops its oldest errors.
    errors->setMaximumBlockCount(20000);
    errorLinesLayout->addWidget(errors);

    auto* layout = new QVBoxLayout(body);
    layout->addWidget(figures);
    // Spare height is shared 3 to 2 between the watches and the errors; the figures have no
    // stretch and take none of it.
    layout->addWidget(watchBox, 3);
    layout->addWidget(errorBox, 2);

    connect(pauseKey, &QPushButton::clicked, this, [this] {
        this->session.pause();
        showSession();
    });
    connect(stepKey, &QPushButton::clicked, this, [this] {
        this->session.step();
        // Shown at once, so that the keys change state with the click and not at the next refresh.
        showSession();
    });
    connect(goOnKey, &QPushButton::clicked, this, [this] {
        this->session.goOn();
        showSession();
    });
    connect(addKey, &QPushButton::clicked, this, [this] { addWatch(); });
    connect(expression, &QLineEdit::returnPressed, this, [this] { addWatch(); });
    connect(removeKey, &QPushButton::clicked, this, [this] { removeWatch(); });
    connect(watches, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { removeKey->setEnabled(current != nullptr); });

    resize(360, 520);
    // Comes last because it uses the labels, keys, list and error text made above. With
    // errorsShown at 0, it also shows the errors the session already holds.
    showSession();
}

// The widgets go with their Qt parents. The session is only referenced, so it must outlive the
// window.
TDebugForm::~TDebugForm() = default;

void TDebugForm::refresh()
{
    if (!placed) {
        // Set once and not reset here, so a window the user has closed is not opened again by the
        // next frame.
        placed = true;
        placeBesideGame();
        show();
    }
    showSession();
    QApplication::processEvents();
}

void TDebugForm::waitFrame(std::int64_t microseconds)
{
    QEventLoop loop;
    // Whole milliseconds only: 16667 microseconds wait 16 ms, and anything under 1000 gives a
    // timer of 0. Naming the loop as receiver drops the timer if the loop ends earlier.
    QTimer::singleShot(std::chrono::milliseconds(microseconds / 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void TDebugForm::closeEvent(QCloseEvent* event)
{
    // Nothing else could let a paused game go on.
    session.goOn();
    event->accept();
}

void TDebugForm::showSession()
{
    const RDebugFigures now = DEBUG_FIGURES();
    setText(fps, DEBUG_FPSTEXT(now));
    setText(room, DEBUG_ROOMTEXT(now));
    setText(instances, DEBUG_INSTANCESTEXT(now));
    const bool paused = session.paused();
    pauseKey->setEnabled(!paused);
    stepKey->setEnabled(paused);
    goOnKey->setEnabled(paused);

    const std::vector<RWatch>& list = session.watches();
    // Rows match watches by index and are reused, so the current row and the scroll position
    // survive the refreshes. A row taken from the tree belongs to the caller, hence the delete.
    while (watches->topLevelItemCount() > static_cast<int>(list.size()))
        delete watches->takeTopLevelItem(watches->topLevelItemCount() - 1);
    while (watches->topLevelItemCount() < static_cast<int>(list.size())) watches->addTopLevelItem(new QTreeWidgetItem);
    for (std::size_t i = 0; i < list.size(); ++i) {
        QTreeWidgetItem* item = watches->topLevelItem(static_cast<int>(i));
        // The order must match the header: Expression, In, Value.
        const std::string* texts[] = {&list[i].expression, &list[i].scope, &list[i].value};
        for (int column = 0; column < 3; ++column) {
            const QString text = toQt(*texts[column]);
            if (item->text(column) != text) item->setText(column, text);
        }
    }
    removeKey->setEnabled(watches->currentItem() != nullptr);
    // This stops only the key. Enter in the expression field still reaches addWatch, where the
    // session's answer decides.
    addKey->setEnabled(list.size() < DEBUG_MAXWATCHES);

    const std::size_t added = session.errorsAdded();
    if (added != errorsShown) {
        const std::deque<std::string>& held = session.errors();
        // Limited to what the session still holds. With 10 shown and 15 added, 5 are fresh; if 100
        // are held, entries 95 to 99 are appended, but if only 3 are held, those 3 are all there
        // is.
        const std::size_t fresh = std::min(added - errorsShown, held.size());
        // appendPlainText already starts a new paragraph; the extra line end leaves an empty line
        // between errors.
        for (std::size_t i = held.size() - fresh; i < held.size(); ++i) errors->appendPlainText(errorLines(held[i]) + "\n");
        errorsShown = added;
    }
}

void TDebugForm::placeBesideGame()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    RScreenRect game;
    RFrameMargins frame;
    // Where the game's place is not known: the screen's top right corner.
    if (!DEBUG_GAMEWINDOWRECT(game, frame)) {
        // QRect::right() is the last column inside the area, hence the 1. On an area from 0 with
        // width 1024, a window 360 wide goes to 1023 + 1 - 360 = 664.
        move(area.right() + 1 - frameGeometry().width(), area.top());
        return;
    }
    // The two windows with their frames. This one has none yet: the window manager gives
    // it once shown, the same as the game's, as both are plain windows of the desktop.
    const RScreenRect framed{game.x - frame.left, game.y - frame.top, game.width + frame.left + frame.right,
                             game.height + frame.top + frame.bottom};
    const RDebugPlaces places =
        DEBUG_PLACES({area.x(), area.y(), area.width(), area.height()}, framed,
                     width() + frame.left + frame.right, height() + frame.top + frame.bottom, kGap);
    // The game is moved only when the layout needs it. Its position is given without the frame, so
    // the margins taken off above are added back: a framed x of 0 with a left margin of 4 gives 4.
    if (places.game != framed) GR_WINDOW_SET_POSITION(places.game.x + frame.left, places.game.y + frame.top);
    // A window's place is its frame's.
    move(places.debug.x, places.debug.y);
}

void TDebugForm::addWatch()
{
    // A refused watch leaves the text in the field to be corrected; the focus returns there either
    // way.
    if (session.addWatch(expression->text().toStdString(), scope->currentText().toStdString())) {
        expression->clear();
        showSession();
        watches->scrollToBottom();
    }
    expression->setFocus();
}

void TDebugForm::removeWatch()
{
    const int index = watches->indexOfTopLevelItem(watches->currentItem());
    // With no current row the index is -1.
    if (index < 0) return;
    session.removeWatch(static_cast<std::size_t>(index));
    // Removing this very row keeps the others in place. Left to showSession, the last row would go
    // instead and the texts would move up under the current row.
    delete watches->takeTopLevelItem(index);
    showSession();
}

}  // namespace quon
