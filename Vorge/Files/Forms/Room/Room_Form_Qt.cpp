// Room_Form_Qt.cpp: the room editor window and the opening of rooms.
#include "Forms/Room/Room_Form_Qt.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <climits>

#include "Forms/Action/Action_Code_Qt.h"
#include "Resource/Resource_Tree.h"
#include "Support/Support_File.h"
#include "Support/Support_Shell_Qt.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

// The kinds of mouse event that CRoomImage hands to TRoomForm::imageMouse.
enum { kPress, kMove, kRelease };

// Wraps the bitmap's pixels in a QImage without copying them, so the bitmap must outlive the
// result. Callers draw it at once or turn it into a QPixmap, which takes its own copy.
QImage imageOf(const CBitmap& bitmap)
{
    if (bitmap.empty()) return {};
    // The line length is given because the rows are packed: 5 pixels take 15 bytes, where QImage
    // would otherwise expect rows padded to 16.
    return QImage(bitmap.row(0), bitmap.width(), bitmap.height(), qsizetype(bitmap.width()) * 3, QImage::Format_BGR888);
}

// Translates Qt's modifiers into the editor's own bits, so that the core needs no Qt types. On
// macOS Qt reports the Command key as ControlModifier.
std::uint32_t modsOf(Qt::KeyboardModifiers mods)
{
    std::uint32_t out = 0;
    if (mods & Qt::ShiftModifier) out |= ROOM_SHIFT;
    if (mods & Qt::AltModifier) out |= ROOM_ALT;
    if (mods & Qt::ControlModifier) out |= ROOM_CMD;
    return out;
}

// The string is read as UTF-8, which is also what toStdString gives on the way back.
QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

// The range is set before the caller connects a handler, so a value adjusted by the range does not
// reach the room.
QSpinBox* spin(int low, int high)
{
    auto* box = new QSpinBox;
    box->setRange(low, high);
    return box;
}

}  // namespace

// The room image: the core's bitmap at its natural size; the mouse goes to the window.
class CRoomImage final : public QWidget {
public:
    explicit CRoomImage(TRoomForm& form) : form(form)
    {
        setAccessibleName("Room");
        // Moves are wanted without a button held too, since the status line follows the mouse.
        setMouseTracking(true);
        // Tells Qt not to clear the widget before painting, which would flicker under an image
        // that is drawn over it anyway.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Painting copies the finished bitmap and renders nothing. The room is drawn by DRAWROOM,
        // and the imageChanged callback then asks for this repaint.
        painter.drawImage(0, 0, imageOf(form.editor().IMAGE));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        form.imageMouse(kPress, e->button(), e->buttons(), e->modifiers(), e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // A move has no button of its own in Qt, so imageMouse works out the dragging button from
        // those held.
        form.imageMouse(kMove, Qt::NoButton, e->buttons(), e->modifiers(), e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        form.imageMouse(kRelease, e->button(), e->buttons(), e->modifiers(), e->position().toPoint());
    }

private:
    TRoomForm& form;
};

// The panel around the image: it sizes the image and the bars, and takes the wheel.
class CRoomPanel final : public QWidget {
public:
    explicit CRoomPanel(TRoomForm& form) : form(form) {}
    // The whole room with its bars, as far as the window has room for it.
    QSize sizeHint() const override
    {
        // Adds space for a scroll bar and 4 pixels on each side of the sum: a room 800 wide with a
        // 16 pixel bar asks for 820. The clamp keeps a negative or huge room size from giving a
        // useless hint.
        const CRoom& room = *form.editor().THEROOM;
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 4;
        return QSize(std::clamp(room.R_WIDTH, 0, 4096) + bar, std::clamp(room.R_HEIGHT, 0, 4096) + bar);
    }
    QSize minimumSizeHint() const override { return {64, 64}; }

protected:
    // A new size may make a new image, which the room is drawn on.
    void resizeEvent(QResizeEvent*) override { form.REDRAW(); }
    void wheelEvent(QWheelEvent* e) override
    {
        // Wheel events over the image arrive here as well, because a plain widget passes them on
        // to its parent with the position mapped. Accepting the event stops it from scrolling
        // anything further out.
        form.imageWheel(e->position().toPoint(), e->angleDelta().y());
        e->accept();
    }

private:
    TRoomForm& form;
};

// The tabs' pages, one shown at a time. Each page scrolls where the window is too small
// for it; the pages ask for the least width that shows every page's controls whole, and
// leave the rest to the room.
class CRoomPages final : public QStackedWidget {
public:
    // Wraps a page in its own scroll area, which takes ownership of it. The page must already have
    // its layout, because the margins are set on that layout.
    void addPage(QWidget* page)
    {
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        // The page follows the area's width, and scroll bars appear once it falls below the page's
        // minimum size.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The keys go on from the tabs to the page's controls.
        scroll->setFocusPolicy(Qt::NoFocus);
        // Buttons need no more than their captions, and the margins are narrow: the width
        // goes to the room.
        SHELL_COMPACTBUTTONS(page);
        page->layout()->setContentsMargins(4, 4, 4, 4);
        scroll->setWidget(page);
        addWidget(scroll);
    }
    // The preferred width equals the minimum, so the pages do not ask for width that the room
    // could use.
    QSize sizeHint() const override { return {minimumSizeHint().width(), QStackedWidget::sizeHint().height()}; }
    QSize minimumSizeHint() const override
    {
        // Takes the widest minimum among all pages, not just the one shown, so the splitter does
        // not jump when another tab is chosen.
        int width = 0;
        for (int i = 0; i < count(); ++i)
            if (const auto* scroll = qobject_cast<const QScrollArea*>(widget(i)))
                width = std::max(width, scroll->widget()->minimumSizeHint().width());
        // Room for the bar of a page taller than the window.
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return {width, 64};
    }
};

// The tile set with the selection; the left button selects on it.
class CTileSetView final : public QLabel {
public:
    // The picture sits at the top left, so a mouse position on the label is also a position in the
    // tile set, with no conversion.
    explicit CTileSetView(TRoomForm& form) : form(form) { setAlignment(Qt::AlignLeft | Qt::AlignTop); }
    // Draws the tile set anew with its selection frame. The pixmap holds its own copy, so the
    // picture may go when this returns.
    void redraw()
    {
        const TBitmap24 picture = form.editor().DRAWTILESET();
        if (!picture) {
            clear();
            return;
        }
        setPixmap(QPixmap::fromImage(imageOf(*picture)));
        // The scroll area around the label does not resize it, so the label must take the
        // picture's size itself for the bars to fit.
        adjustSize();
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton) return;
        const QPoint p = e->position().toPoint();
        // Press starts a selection and the moves below extend it; the first argument tells
        // TILESETMOUSE which of the two it is.
        form.editor().TILESETMOUSE(true, modsOf(e->modifiers()), p.x(), p.y());
        redraw();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!(e->buttons() & Qt::LeftButton)) return;
        const QPoint p = e->position().toPoint();
        form.editor().TILESETMOUSE(false, modsOf(e->modifiers()), p.x(), p.y());
        redraw();
    }

private:
    TRoomForm& form;
};

// Builds the window around its editor core: tool bars, tabs, pages beside the room, and the status
// line. The controls are filled later by FILLALL, so nothing here reads values from the room into
// them.
TRoomForm::TRoomForm(std::int32_t index) : core(std::make_unique<CRoomEditor>(index))
{
    setWindowTitle("Room Properties");
    // The form is owned by the CFormHandle that ROOM_SHOWFORM makes, so closing must not delete it
    // behind the handle's back.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The room is the work: the window takes the whole area where it opens in one.
    const QSize room = SHELL_AREAROOM();
    resize(room.isEmpty() ? QSize(800, 560) : room);
    setMinimumSize(420, 300);
    // The core may report a new image before the image widget exists, hence the test.
    core->imageChanged = [this] {
        if (imageWidget) imageWidget->update();
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar;
    layout->addWidget(bar);
    // The bar must be in the window's layout before this call, since buildToolBar inserts a second
    // row just below it.
    buildToolBar(bar);

    // The tabs run across the window, for what a tab chooses goes for the room too (the
    // tiles tab places tiles, the views tab shows the views). Under them the chosen tab's
    // page and the room share the width; the line between them is the user's to move.
    tabBar = new QTabBar;
    tabBar->setDrawBase(true);
    tabBar->setExpanding(false);
    tabBar->setElideMode(Qt::ElideNone);
    tabBar->setUsesScrollButtons(true);
    pages = new CRoomPages;
    // Adds the tab and its page together, so that a tab's index is also its page's index. The
    // order of the calls below must match core->tabsShown(), which tabChanged uses to turn an
    // index into a tab.
    const auto addPage = [this](QWidget* page, const char* caption) {
        tabBar->addTab(caption);
        pages->addPage(page);
    };
    addPage(buildObjectsTab(), "&objects");
    addPage(buildSettingsTab(), "&settings");
    // Both pages are built even when they are not shown, and get a parent when addPage takes them.
    QWidget* tilesTab = buildTilesTab();
    QWidget* viewsTab = buildViewsTab();
    if (core->ADVANCED) addPage(tilesTab, "&tiles");
    addPage(buildBackgroundsTab(), "&backgrounds");
    if (core->ADVANCED) addPage(viewsTab, "&views");
    // Without ADVANCED the two pages were not added and so have no parent to delete them. Members
    // such as layers and viewList then point at deleted controls, so each filler that uses them
    // must return first when ADVANCED is off.
    if (!core->ADVANCED) {
        delete tilesTab;
        delete viewsTab;
        tileSetView = nullptr;
        persistent->hide();
        codeButton->hide();
    }
    layout->addWidget(tabBar);

    panel = new CRoomPanel(*this);
    imageWidget = new CRoomImage(*this);
    // Image and bars are children of the panel without a layout; ADAPTIMAGE places them by hand.
    imageWidget->setParent(panel);
    horizontal = new QScrollBar(Qt::Horizontal, panel);
    vertical = new QScrollBar(Qt::Vertical, panel);
    // Both bars share one handler, which reads the two positions together.
    connect(horizontal, &QScrollBar::valueChanged, this, &TRoomForm::scrolled);
    connect(vertical, &QScrollBar::valueChanged, this, &TRoomForm::scrolled);
    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName("pagesAndRoom");
    split->setChildrenCollapsible(false);
    split->setHandleWidth(4);
    split->addWidget(pages);
    split->addWidget(panel);
    // The page keeps the width its controls need; the room takes the rest and every gain.
    split->setStretchFactor(0, 0);
    // Extra width on a resize goes to the room, while the pages keep theirs.
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    auto* statusBar = new QWidget;
    auto* statusLayout = new QHBoxLayout(statusBar);
    statusLayout->setContentsMargins(2, 1, 2, 1);
    const char* initial[] = {" x: ", " y:", " object: ", " id: "};
    // A width of 0 marks the last field, which stretches over whatever the three fixed ones leave.
    const int widths[] = {80, 80, 200, 0};
    for (int i = 0; i < 4; ++i) {
        status[std::size_t(i)] = new QLabel(initial[i]);
        status[std::size_t(i)]->setFrameShape(QFrame::Panel);
        status[std::size_t(i)]->setFrameShadow(QFrame::Sunken);
        if (widths[i] > 0) status[std::size_t(i)]->setFixedWidth(widths[i]);
        statusLayout->addWidget(status[std::size_t(i)], widths[i] > 0 ? 0 : 1);
    }
    layout->addWidget(statusBar);

    // The keys reach the window wherever its focus is.
    auto* grid = new QAction("Grid", this);
    // This name differs from the tool bar's "grid", so that action("grid") finds the button and
    // not this shortcut.
    grid->setObjectName("gridKey");
    grid->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    // The shortcut works with the focus in any child control, but not from another room's window.
    grid->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(grid, &QAction::triggered, this, [this] {
        // setChecked does not emit triggered, and the grid's work hangs on that signal. So the
        // button is switched first and the signal sent by hand with the new state.
        QAction* button = action("grid");
        button->setChecked(!button->isChecked());
        button->triggered(button->isChecked());
    });
    addAction(grid);
    auto* undo = new QAction("Undo", this);
    undo->setObjectName("undoKey");
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(undo, &QAction::triggered, this, &TRoomForm::UNDO);
    addAction(undo);

    // Connected last: adding the first tab already makes it current, and tabChanged would
    // otherwise run before the controls it uses exist.
    connect(tabBar, &QTabBar::currentChanged, this, [this](int page) {
        pages->setCurrentIndex(page);
        tabChanged();
    });
}

TRoomForm::~TRoomForm() = default;

// Hands the image out as a plain QWidget, since CRoomImage is defined in this source file.
QWidget* TRoomForm::image() const
{
    return imageWidget;
}

QAction* TRoomForm::action(const char* name) const
{
    // Finds an action by the object name that buildToolBar gave it. An unknown name gives nullptr,
    // and INITTOOLBAR uses the result unchecked, so the names must agree.
    return findChild<QAction*>(QString::fromLatin1(name));
}

// Fills the first row, then makes a second row for snap, grid and show controls. The argument must
// really be a QToolBar, as the cast does not check it.
void TRoomForm::buildToolBar(QWidget* barWidget)
{
    auto* bar = static_cast<QToolBar*>(barWidget);
    // Captures bar by reference. After bar is pointed at the second row below, the same helper
    // adds its buttons there.
    auto add = [&](const char* name, int icon, const char* hint, auto slot) {
        QAction* a = bar->addAction(TOOLBARICON(icon), hint);
        a->setObjectName(name);
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add("ok", TOOLBAR_OK, "Close the form, saving the changes", [this] { OKBTNCLICK(); });
    add("undo", TOOLBAR_UNDO, "Undo the last change in the room", [this] { UNDO(); });
    bar->addSeparator();
    // CLEARBUTTON and SHIFTBUTTON report whether they did something; a cancelled action causes no
    // redraw.
    add("clear", TOOLBAR_CLEAR, "Clear all instances from the room", [this] {
        if (core->CLEARBUTTON()) REDRAW();
    });
    add("shift", TOOLBAR_SHIFT, "Shift all instances by a given amount", [this] {
        if (core->SHIFTBUTTON()) REDRAW();
    });
    // The argument tells the two sorts apart: 1 for x and 2 for y, as the hints say.
    QAction* sx = add("sortx", TOOLBAR_RIGHT, "Sort all instances by x-coordinate", [this] { core->SORTBUTTON(1); });
    QAction* sy = add("sorty", TOOLBAR_DOWN, "Sort all instances by y-coordinate", [this] { core->SORTBUTTON(2); });
    QAction* lock = add("lock", TOOLBAR_CLOSE, "Lock all instances", [this] { core->LOCKBUTTON(true); });
    QAction* unlock = add("unlock", TOOLBAR_OPEN, "Unlock all instances", [this] { core->LOCKBUTTON(false); });
    // These four stay in place but hidden without ADVANCED, so INITTOOLBAR can still look them up
    // by name.
    for (QAction* a : {sx, sy, lock, unlock}) a->setVisible(core->ADVANCED);
    // The snap and view controls go on a second row, so that a narrow window hides none.
    bar = new QToolBar;
    bar->setObjectName("view tools");
    // Index 0 is the first tool bar, so index 1 puts this row below it; the tabs and the rest are
    // added afterwards.
    static_cast<QBoxLayout*>(layout())->insertWidget(1, bar);

    auto addSnap = [&](const char* label, const char* hint, bool horizontal) {
        auto* caption = new QLabel(label);
        // The smallest snap offered is 1, since positions are divided by it.
        QSpinBox* box = spin(1, 999);
        box->setToolTip(hint);
        caption->setBuddy(box);
        bar->addWidget(caption);
        bar->addWidget(box);
        connect(box, &QSpinBox::valueChanged, this, [this, horizontal](int v) {
            // INITTOOLBAR sets these boxes under UPDATING; without the test, showing the room's
            // snap would store it again as an edit.
            if (!UPDATING) core->SETSNAP(horizontal, v);
        });
        return box;
    };
    snapX = addSnap("  Snap &X: ", "The horizontal snap distance", true);
    snapY = addSnap("  Snap &Y: ", "The vertical snap distance", false);
    // Works on triggered, which a setChecked from INITTOOLBAR does not emit, so syncing the button
    // causes no redraw.
    QAction* grid = add("grid", TOOLBAR_GRID, "Toggle the showing of the grid", [this](bool on) {
        core->SHOW_GRID = on;
        core->DRAWROOM();
    });
    grid->setCheckable(true);
    QAction* iso = add("isometric", TOOLBAR_ROTATE, "Turn the grid into an isometric grid", [this](bool on) {
        if (!UPDATING) core->SETISOMETRIC(on);
    });
    iso->setCheckable(true);
    iso->setVisible(core->ADVANCED);

    show = new QMenu(this);
    // Pairs each caption with the editor flag it switches. INITTOOLBAR ticks these entries by
    // position, so its flags array must keep the same order.
    const std::pair<const char*, bool CRoomEditor::*> items[] = {
        {"Show Objects", &CRoomEditor::SHOW_OBJECTS},         {"Show Tiles", &CRoomEditor::SHOW_TILES},
        {"Show Backgrounds", &CRoomEditor::SHOW_BACKGROUNDS}, {"Show Foregrounds", &CRoomEditor::SHOW_FOREGROUNDS},
        {"Show Views", &CRoomEditor::SHOW_VIEWS}};
    for (const auto& [caption, flag] : items) {
        QAction* item = show->addAction(caption);
        item->setCheckable(true);
        // The member pointer is copied into the handler, which outlives the loop and its
        // variables.
        connect(item, &QAction::triggered, this, [this, flag = flag](bool on) {
            (*core).*flag = on;
            core->DRAWROOM();
        });
    }
    auto* showButton = new QToolButton;
    showButton->setObjectName("show");
    showButton->setIcon(TOOLBARICON(TOOLBAR_INFORMATION));
    showButton->setToolTip("Click to indicate which aspects of the room you want to see");
    showButton->setMenu(show);
    showButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(showButton);
}

QWidget* TRoomForm::buildObjectsTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel("Object to add with left mouse:"));
    auto* row = new QHBoxLayout;
    objectName = new QLineEdit;
    objectName->setReadOnly(true);
    objectName->setToolTip("Current object to be added to the room");
    auto* menuButton = new QToolButton;
    menuButton->setObjectName("objectMenu");
    menuButton->setArrowType(Qt::DownArrow);
    row->addWidget(objectName, 1);
    row->addWidget(menuButton);
    layout->addLayout(row);
    // DONTCLOSE is held for the time the popup is open and cleared before the choice is used. A
    // dismissed menu is harmless, because CHOOSEOBJECT ignores MENU_NOCHOICE.
    connect(menuButton, &QToolButton::clicked, this, [this] {
        core->DONTCLOSE = true;
        const std::int32_t chosen = RESOURCETREE_SHOWPOPUPMENU(KIND_OBJECT, "");
        core->DONTCLOSE = false;
        core->CHOOSEOBJECT(chosen);
        fillObjects();
    });
    preview = new QLabel;
    preview->setMinimumHeight(64);
    preview->setAlignment(Qt::AlignCenter);
    layout->addWidget(preview);
    deleteUnderlyingObj = new QCheckBox("Delete underlying");
    deleteUnderlyingObj->setToolTip("When adding an instance, delete the current instance at the same position");
    // No UPDATING test is needed: when fillObjects ticks the box, the handler writes back the
    // value it was just given.
    connect(deleteUnderlyingObj, &QCheckBox::toggled, this, [this](bool on) { core->DELETE_UNDERLYING_OBJ = on; });
    layout->addWidget(deleteUnderlyingObj);
    help = new QLabel(ROOM_OBJECTHELP);
    layout->addWidget(help);
    layout->addStretch(1);
    return page;
}

QWidget* TRoomForm::buildSettingsTab()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    // Each label stands over its field: the page is as narrow as its fields, and no row
    // wraps by a width the layout guessed before the page was shown (a wrapped row could
    // end with no height, its field gone).
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    roomName = new QLineEdit;
    roomName->setObjectName("roomName");
    roomName->setToolTip("The name of the room");
    caption = new QLineEdit;
    caption->setToolTip("Caption of the room");
    width = spin(0, 2048);
    height = spin(0, 1080);
    // The full int range, so whatever speed the room holds can be shown unaltered.
    speed = spin(INT_MIN, INT_MAX);
    persistent = new QCheckBox("P&ersistent");
    persistent->setToolTip("Whether the instances will be persistent when returning to the room");
    codeButton = new QPushButton("C&reation code");
    codeButton->setToolTip("Specify code to be executed when the room is created");
    form->addRow("&Name:", roomName);
    form->addRow("&Caption for the room :", caption);
    form->addRow("&Width:", width);
    form->addRow("&Height:", height);
    form->addRow("S&peed:", speed);
    form->addRow(persistent);
    form->addRow(codeButton);
    // textChanged fires for typing and for setText alike, so each keystroke is an edit, while
    // fillSettings must hold UPDATING to avoid making one.
    connect(roomName, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!UPDATING) core->SETNAME(t.toStdString());
    });
    connect(caption, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!UPDATING) core->SETCAPTION(t.toStdString());
    });
    // The redraw goes through REDRAW and not just DRAWROOM, because a new room size also changes
    // the scroll ranges and the image.
    connect(width, &QSpinBox::valueChanged, this, [this](int v) {
        if (!UPDATING && core->SETWIDTH(v)) REDRAW();
    });
    connect(height, &QSpinBox::valueChanged, this, [this](int v) {
        if (!UPDATING && core->SETHEIGHT(v)) REDRAW();
    });
    connect(speed, &QSpinBox::valueChanged, this, [this](int v) {
        if (!UPDATING) core->SETSPEED(v);
    });
    connect(persistent, &QCheckBox::toggled, this, [this](bool on) {
        if (!UPDATING) core->SETPERSISTENT(on);
    });
    // The core gets the code window as a callback and stores the text only if it was accepted and
    // differs.
    connect(codeButton, &QPushButton::clicked, this, [this] { core->EDITROOMCODE(codeEditor()); });
    return page;
}

QWidget* TRoomForm::buildTilesTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    tileSetName = new QLineEdit;
    tileSetName->setReadOnly(true);
    tileSetName->setToolTip("Currently chosen tile set");
    auto* menuButton = new QToolButton;
    menuButton->setObjectName("tileSetMenu");
    menuButton->setArrowType(Qt::DownArrow);
    row->addWidget(tileSetName, 1);
    row->addWidget(menuButton);
    layout->addLayout(row);
    connect(menuButton, &QToolButton::clicked, this, [this] {
        // CHOOSETILESET leaves things alone on a dismissed menu; the controls are then filled
        // again with what was already chosen.
        core->CHOOSETILESET(RESOURCETREE_SHOWPOPUPMENU(KIND_BACKGROUND, ""));
        fillTiles();
    });
    tileSetScroll = new QScrollArea;
    tileSetView = new CTileSetView(*this);
    // The view is left non-resizable in its scroll area, so that a large tile set scrolls instead
    // of being cut off.
    tileSetScroll->setWidget(tileSetView);
    layout->addWidget(tileSetScroll, 1);
    layout->addWidget(new QLabel("Current Tile Layer:"));
    layers = new QComboBox;
    layers->setObjectName("layers");
    layout->addWidget(layers);
    // The box's index is the place in TILELAYERLIST, because fillLayers adds the depths in list
    // order. Clearing the box reports -1, which is not a layer.
    connect(layers, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (UPDATING || i < 0) return;
        core->SELECTLAYER(std::size_t(i));
        core->DRAWROOM();
    });
    auto* buttons = new QHBoxLayout;
    // Makes a button for one of the editor's layer commands. Each returns true when it did
    // something, and the box is then rebuilt because depths may have come, gone or moved.
    auto addButton = [&](const char* name, const char* hint, auto run) {
        auto* b = new QPushButton(name);
        b->setToolTip(hint);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, run] {
            if (((*core).*run)()) fillLayers();
        });
    };
    addButton("Add", "Add a tile layer at a particular depth", &CRoomEditor::ADDLAYER);
    addButton("Delete", "Delete the currently selected layer", &CRoomEditor::DELETELAYER);
    addButton("Change", "Change the depth of the currently selected layer", &CRoomEditor::CHANGELAYER);
    layout->addLayout(buttons);
    deleteUnderlyingTiles = new QCheckBox("Delete &underlying");
    connect(deleteUnderlyingTiles, &QCheckBox::toggled, this, [this](bool on) { core->DELETE_UNDERLYING_TILES = on; });
    layout->addWidget(deleteUnderlyingTiles);
    return page;
}

QWidget* TRoomForm::buildBackgroundsTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Color:"));
    colour = new QPushButton;
    colour->setObjectName("colour");
    colour->setFixedSize(40, 20);
    colour->setToolTip("Click to change the background color used");
    top->addWidget(colour);
    layout->addLayout(top);
    // CHOOSECOLOR returns true when a colour was taken, and the button must then be repainted in
    // it.
    connect(colour, &QPushButton::clicked, this, [this] {
        if (core->CHOOSECOLOR()) fillBackgrounds();
    });
    drawColour = new QCheckBox("&Draw background color");
    drawColour->setToolTip("Indicates whether in each step the window should be cleared with the background color");
    connect(drawColour, &QCheckBox::toggled, this, [this](bool on) {
        if (!UPDATING) core->SETSHOWCOLOR(on);
    });
    layout->addWidget(drawColour);
    backgroundList = new QListWidget;
    // A row's number is the layer's index in R_BACKGROUND, which markLists and FILLINBACKGROUND
    // rely on.
    for (int i = 0; i < ROOM_LAYERS; ++i) backgroundList->addItem("Background " + QString::number(i));
    backgroundList->setMaximumHeight(120);
    // Selecting a row makes that layer current in the core first; fillBackground then reads the
    // core's current layer into the controls.
    connect(backgroundList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (UPDATING || row < 0) return;
        core->FILLINBACKGROUND(row);
        fillBackground();
        core->DRAWROOM();
    });
    layout->addWidget(backgroundList);
    auto* row = new QHBoxLayout;
    backgroundName = new QLineEdit;
    backgroundName->setReadOnly(true);
    backgroundName->setToolTip("Background image used");
    auto* menuButton = new QToolButton;
    menuButton->setObjectName("backgroundMenu");
    menuButton->setArrowType(Qt::DownArrow);
    menuButton->setToolTip("Background image used");
    row->addWidget(backgroundName, 1);
    row->addWidget(menuButton);
    layout->addLayout(row);
    connect(menuButton, &QToolButton::clicked, this, [this] {
        // A changed image refreshes both the layer's controls and the bold marks.
        if (core->CHOOSEBACKGROUND(RESOURCETREE_SHOWPOPUPMENU(KIND_BACKGROUND, "No background"))) {
            fillBackground();
            markLists();
        }
    });
    // Builds one checkbox tied to one bool of RBackground by a member pointer. The handler keeps
    // its own copy of the pointer, and the core applies it to the current layer.
    auto flag = [&](const char* label, const char* hint, bool RBackground::*field) {
        auto* box = new QCheckBox(label);
        box->setToolTip(hint);
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
            if (UPDATING) return;
            core->SETBACKGROUNDFLAG(field, on);
            markLists();
        });
        return box;
    };
    bgVisible = flag("V&isible when room starts", "Indicates whether the background is visible when the room starts",
                     &RBackground::VISIBLE);
    bgForeground = flag("&Foreground image", "Indicates whether the background is actually a foreground",
                        &RBackground::FOREGROUND);
    bgHTiled = flag("Tile &Hor.", "Tile the image horizontally", &RBackground::HTILED);
    bgVTiled = flag("Tile Ve&rt.", "Tile the image vertically", &RBackground::VTILED);
    bgStretch = flag("Stretch", "Stretch the background to fill the whole room", &RBackground::STRETCH);
    auto* numbers = new QFormLayout;
    const std::pair<const char*, std::int32_t RBackground::*> fields[] = {
        // X and Y are the editor's snap fields' letters.
        {"X:", &RBackground::X}, {"Y:", &RBackground::Y}, {"Hor. S&peed:", &RBackground::HSPEED},
        {"Vert. Sp&eed:", &RBackground::VSPEED}};
    for (std::size_t i = 0; i < 4; ++i) {
        // A layer's numbers may hold anything a file gave them.
        QSpinBox* box = spin(INT_MIN, INT_MAX);
        // The boxes are kept in the order of fields, and fillBackground sets its values in the
        // same order; a new field must go into both.
        bgValues[i] = box;
        numbers->addRow(fields[i].first, box);
        const auto field = fields[i].second;
        connect(box, &QSpinBox::valueChanged, this, [this, field](int v) {
            if (!UPDATING) core->SETBACKGROUNDVALUE(field, v);
        });
    }
    layout->addLayout(numbers);
    layout->addStretch(1);
    return page;
}

QWidget* TRoomForm::buildViewsTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    enableViews = new QCheckBox("Enable the use of Views");
    enableViews->setToolTip("Whether to enable different views in the game");
    connect(enableViews, &QCheckBox::toggled, this, [this](bool on) {
        if (!UPDATING) core->SETENABLEVIEWS(on);
    });
    layout->addWidget(enableViews);
    viewList = new QListWidget;
    // As with the backgrounds, the row is the index into R_VIEW.
    for (int i = 0; i < ROOM_VIEWS; ++i) viewList->addItem("View " + QString::number(i));
    viewList->setMaximumHeight(120);
    connect(viewList, &QListWidget::currentRowChanged, this, [this](int row) {
        // Rows chosen by fillViews are ignored, since it fills the view's controls itself
        // afterwards.
        if (UPDATING || row < 0) return;
        core->FILLINVIEW(row);
        fillView();
    });
    layout->addWidget(viewList);
    viewVisible = new QCheckBox("Visible when room starts");
    viewVisible->setToolTip("Indicates whether the view is visible when the room starts");
    connect(viewVisible, &QCheckBox::toggled, this, [this](bool on) {
        if (UPDATING) return;
        core->SETVIEWVISIBLE(on);
        // The row's bold mark follows the visible flag, so it is set again after each change of
        // it.
        markLists();
    });
    layout->addWidget(viewVisible);
    struct RField {
        const char* label;
        std::int32_t RView::*field;
        int low, high;
    };
    // The order must match the values array in fillView, which sets the boxes by position. Entries
    // 0 to 3 are the area in the room, 4 to 7 the port on the screen, and 8 to 11 the borders and
    // speeds. Widths and heights start at 1, as SETVIEWVALUE demands.
    const RField fields[] = {{"X:", &RView::XVIEW, 0, 999999},     {"Y:", &RView::YVIEW, 0, 999999},
                             {"W:", &RView::WVIEW, 1, 999999},     {"H:", &RView::HVIEW, 1, 999999},
                             {"X:", &RView::XPORT, 0, 999999},     {"Y:", &RView::YPORT, 0, 999999},
                             {"W:", &RView::WPORT, 1, 999999},     {"H:", &RView::HPORT, 1, 999999},
                             {"Hbor:", &RView::HBORDER, 0, 32000}, {"Vbor:", &RView::VBORDER, 0, 32000},
                             {"Hsp:", &RView::HSPEED, -1, 32000},  {"Vsp:", &RView::VSPEED, -1, 32000}};
    QGridLayout* group = nullptr;
    // A new group box begins at entries 0, 4 and 8, and the four values after each go into the box
    // that group then points to.
    for (std::size_t i = 0; i < 12; ++i) {
        if (i == 0 || i == 4) {
            auto* box = new QGroupBox(i == 0 ? " View in Room " : " Port on Screen ");
            group = new QGridLayout(box);
            group->setHorizontalSpacing(4);
            group->setContentsMargins(4, 4, 4, 4);
            layout->addWidget(box);
        }
        if (i == 8) {
            auto* box = new QGroupBox(" Object Following ");
            group = new QGridLayout(box);
            group->setHorizontalSpacing(4);
            group->setContentsMargins(4, 4, 4, 4);
            viewObjectName = new QLineEdit;
            viewObjectName->setReadOnly(true);
            viewObjectName->setToolTip("The object that must remain visible in the view");
            auto* menuButton = new QToolButton;
            menuButton->setObjectName("viewObjectMenu");
            menuButton->setArrowType(Qt::DownArrow);
            // The object's name and menu button take row 0 of this box; the numbers below start at
            // row 1 in all three boxes.
            group->addWidget(viewObjectName, 0, 0, 1, 3);
            group->addWidget(menuButton, 0, 3);
            connect(menuButton, &QToolButton::clicked, this, [this] {
                if (core->CHOOSEVIEWOBJECT(RESOURCETREE_SHOWPOPUPMENU(KIND_OBJECT, "<no object>"))) fillView();
            });
            layout->addWidget(box);
        }
        QSpinBox* value = spin(fields[i].low, fields[i].high);
        viewValues[i] = value;
        // Lays four values out as two rows of two label and box pairs. Entry 5 has place 1 and
        // goes to row 1, columns 2 and 3; entry 6 has place 2 and goes to row 2, columns 0 and 1.
        const int place = int(i % 4);
        group->addWidget(new QLabel(fields[i].label), 1 + place / 2, (place % 2) * 2);
        group->addWidget(value, 1 + place / 2, (place % 2) * 2 + 1);
        const auto field = fields[i].field;
        connect(value, &QSpinBox::valueChanged, this, [this, field](int v) {
            if (!UPDATING) core->SETVIEWVALUE(field, v);
        });
    }
    layout->addStretch(1);
    return page;
}

// Copies the whole state of the core into the controls. APPLYSETTINGS must come first when the
// form is opened, or the choices it restores would not be shown.
void TRoomForm::FILLALL()
{
    fillSettings();
    fillObjects();
    fillTiles();
    fillBackgrounds();
    fillViews();
}

void TRoomForm::fillObjects()
{
    // While UPDATING is set, the handlers that test it take a change as filling and not as an
    // edit. It is a plain flag and not a counter, so a filler must clear it before calling another
    // filler.
    UPDATING = true;
    objectName->setText(text(core->OBJECTNAME()));
    deleteUnderlyingObj->setChecked(core->DELETE_UNDERLYING_OBJ);
    const TBitmap24 picture = core->OBJECTPREVIEW();
    // Without an image the label is hidden, so a stale preview of the former object does not stay
    // visible.
    preview->setVisible(picture != nullptr);
    if (picture) preview->setPixmap(QPixmap::fromImage(imageOf(*picture)));
    UPDATING = false;
}

void TRoomForm::fillSettings()
{
    UPDATING = true;
    const CRoom& room = *core->THEROOM;
    // The name comes from the resource list, the other settings from the room itself.
    roomName->setText(text(ROOM_NAME(core->INDEX)));
    caption->setText(text(room.R_CAPTION));
    width->setValue(room.R_WIDTH);
    height->setValue(room.R_HEIGHT);
    speed->setValue(room.R_SPEED);
    persistent->setChecked(room.R_PERSISTENT);
    UPDATING = false;
}

void TRoomForm::fillTiles()
{
    // Needed for more than speed: without ADVANCED the tile controls have been deleted and must
    // not be touched.
    if (!core->ADVANCED) return;
    UPDATING = true;
    tileSetName->setText(text(core->TILESETNAME()));
    deleteUnderlyingTiles->setChecked(core->DELETE_UNDERLYING_TILES);
    // An empty scroll area is hidden when there is no tile set to choose from.
    tileSetScroll->setVisible(core->TILESET != nullptr);
    tileSetView->redraw();
    UPDATING = false;
    // Called after UPDATING is cleared, because fillLayers sets and clears the same flag.
    fillLayers();
}

void TRoomForm::fillLayers()
{
    if (!core->ADVANCED) return;
    UPDATING = true;
    // Clearing the box and adding its first item both change the current index. Under UPDATING
    // that does not reach SELECTLAYER, so the core keeps its layer until layerPlace is read below.
    layers->clear();
    for (std::int32_t depth : core->TILELAYERLIST) layers->addItem("Layer " + QString::number(depth));
    layers->setCurrentIndex(int(core->layerPlace()));
    UPDATING = false;
}

void TRoomForm::fillBackgrounds()
{
    UPDATING = true;
    drawColour->setChecked(core->THEROOM->R_SHOWCOLOR);
    const TRGB rgb = common::COLOR_COLORTORGB(TGraphicsColor(core->THEROOM->R_COLOR));
    // The button shows the colour as its own background, set through a style sheet from the red,
    // green and blue parts.
    colour->setStyleSheet(QString("background-color: rgb(%1, %2, %3)").arg(rgb.R).arg(rgb.G).arg(rgb.B));
    backgroundList->setCurrentRow(core->CURRENTBACKGROUND);
    UPDATING = false;
    // setCurrentRow was ignored by the list's handler under UPDATING, so the layer's controls are
    // filled here.
    fillBackground();
    markLists();
}

// Shows the current background layer. Each control here has a handler that writes to the room, so
// without UPDATING filling one would store values belonging to the former layer.
void TRoomForm::fillBackground()
{
    UPDATING = true;
    const RBackground& layer = core->THEROOM->R_BACKGROUND[std::size_t(core->CURRENTBACKGROUND)];
    backgroundName->setText(text(core->BACKGROUNDNAME()));
    bgVisible->setChecked(layer.VISIBLE);
    bgForeground->setChecked(layer.FOREGROUND);
    bgHTiled->setChecked(layer.HTILED);
    bgVTiled->setChecked(layer.VTILED);
    bgStretch->setChecked(layer.STRETCH);
    const std::int32_t values[] = {layer.X, layer.Y, layer.HSPEED, layer.VSPEED};
    // The values array follows the order in which buildBackgroundsTab made the boxes.
    for (std::size_t i = 0; i < 4; ++i) bgValues[i]->setValue(values[i]);
    UPDATING = false;
}

void TRoomForm::fillViews()
{
    if (!core->ADVANCED) return;
    UPDATING = true;
    enableViews->setChecked(core->THEROOM->R_ENABLEVIEWS);
    viewList->setCurrentRow(core->CURRENTVIEW);
    UPDATING = false;
    // Filled by hand for the same reason as the backgrounds: the list's handler stayed silent.
    fillView();
    markLists();
}

void TRoomForm::fillView()
{
    // Without ADVANCED the view controls no longer exist, so this must come before any use of
    // them.
    if (!core->ADVANCED) return;
    UPDATING = true;
    const RView& v = core->THEROOM->R_VIEW[std::size_t(core->CURRENTVIEW)];
    viewVisible->setChecked(v.VISIBLE);
    const std::int32_t values[] = {v.XVIEW,  v.YVIEW,  v.WVIEW,   v.HVIEW,   v.XPORT,  v.YPORT,
                                   v.WPORT,  v.HPORT,  v.HBORDER, v.VBORDER, v.HSPEED, v.VSPEED};
    // Twelve values in the order of the fields table in buildViewsTab; changing one list without
    // the other would show numbers in the wrong boxes.
    for (std::size_t i = 0; i < 12; ++i) viewValues[i]->setValue(values[i]);
    viewObjectName->setText(text(core->VIEWOBJECTNAME()));
    UPDATING = false;
}

// Visible layers and views are listed in bold.
void TRoomForm::markLists()
{
    for (int i = 0; i < ROOM_LAYERS; ++i) {
        // font() returns a copy, so the changed font has to be set back on the item.
        QFont font = backgroundList->item(i)->font();
        font.setBold(core->THEROOM->R_BACKGROUND[std::size_t(i)].VISIBLE);
        backgroundList->item(i)->setFont(font);
    }
    // The backgrounds exist in both modes, but the view list has been deleted without ADVANCED.
    if (!core->ADVANCED) return;
    for (int i = 0; i < ROOM_VIEWS; ++i) {
        QFont font = viewList->item(i)->font();
        font.setBold(core->THEROOM->R_VIEW[std::size_t(i)].VISIBLE);
        viewList->item(i)->setFont(font);
    }
}

// Brings the tool bars in line with the current tab and the room. Clear, shift, sort and lock act
// on instances or on the current layer's tiles, so their hints change with the tab and they are
// disabled where the core offers no editing.
void TRoomForm::INITTOOLBAR()
{
    const bool objects = core->TAB == TRoomTab::Objects;
    const bool editing = core->editingButtons();
    const std::pair<const char*, const char*> hints[] = {
        {"clear", objects ? "Clear all instances from the room" : "Clear all tiles in the current layer"},
        {"shift", objects ? "Shift all instances by a given amount"
                          : "Shift all tiles in the current layer by a given amount"},
        {"sortx", objects ? "Sort all instances by x-coordinate" : "Sort all tiles in the current layer by x-coordinate"},
        {"sorty", objects ? "Sort all instances by y-coordinate" : "Sort all tiles in the current layer by y-coordinate"},
        {"lock", objects ? "Lock all instances" : "Lock all tiles in the current layer"},
        {"unlock", objects ? "Unlock all instances" : "Unlock all tiles in the current layer"}};
    for (const auto& [name, hint] : hints) {
        QAction* a = action(name);
        a->setEnabled(editing);
        if (editing) a->setToolTip(hint);
    }
    // The snap boxes and the isometric button share their handlers with real edits, so the room's
    // own values go in under UPDATING.
    UPDATING = true;
    snapX->setValue(core->THEROOM->R_HSNAP);
    snapY->setValue(core->THEROOM->R_VSNAP);
    action("grid")->setChecked(core->SHOW_GRID);
    action("isometric")->setChecked(core->THEROOM->R_ISOMETRIC);
    const bool flags[] = {core->SHOW_OBJECTS, core->SHOW_TILES, core->SHOW_BACKGROUNDS, core->SHOW_FOREGROUNDS,
                          core->SHOW_VIEWS};
    // Ticks the show menu by position, in the order in which buildToolBar added the entries.
    for (int i = 0; i < 5; ++i) show->actions()[i]->setChecked(flags[i]);
    UPDATING = false;
}

// Turns the tab bar's index into the editor's tab. The index depends on which tabs are shown, so
// it is looked up in tabsShown() and not converted directly.
void TRoomForm::tabChanged()
{
    const std::vector<TRoomTab> shown = core->tabsShown();
    const int page = tabBar->currentIndex();
    // currentIndex is -1 when there is no tab; the editor then keeps its former tab.
    if (page >= 0 && std::size_t(page) < shown.size()) core->TAB = shown[std::size_t(page)];
    INITTOOLBAR();
    core->DRAWROOM();
}

// Fits the image and bars to the panel. The core decides the image size, which bars are needed and
// the offsets; this applies them and reads the offsets back. It draws nothing, so callers that
// need a fresh picture go through REDRAW.
void TRoomForm::ADAPTIMAGE()
{
    // A resize or redraw may come before the constructor has made the panel.
    if (!panel) return;
    // The preferred sizes are used, since a bar that is hidden or not yet placed has no useful
    // actual size.
    const int barW = vertical->sizeHint().width(), barH = horizontal->sizeHint().height();
    const RRoomImageLayout layout = core->ADAPTIMAGE(panel->width(), panel->height(), barW, barH);
    imageWidget->setGeometry(0, 0, layout.width, layout.height);
    // Negative room sizes count as 0, so the ranges below cannot turn upside down.
    const std::int64_t roomW = std::max(core->THEROOM->R_WIDTH, 0), roomH = std::max(core->THEROOM->R_HEIGHT, 0);
    auto setBar = [&](QScrollBar* bar, bool shown, std::int64_t extent, int visible, int position) {
        // The former state is kept and restored instead of cleared, so that this may also run
        // while a caller holds UPDATING.
        const bool wasUpdating = UPDATING;
        UPDATING = true;
        bar->setVisible(shown);
        // The range is what does not fit: a room 1000 wide with 600 visible scrolls from 0 to 400,
        // and a room that fits gives 0 to 0.
        bar->setRange(0, int(std::max<std::int64_t>(0, extent - visible)));
        bar->setPageStep(std::max(visible, 1));
        bar->setSingleStep(std::max(std::min(visible, 16), 1));
        // Comes after setRange, because the bar clamps a value to its current range. UPDATING
        // keeps scrolled from drawing while the other bar is still out of date.
        bar->setValue(position);
        UPDATING = wasUpdating;
    };
    setBar(horizontal, layout.hBar, roomW, layout.width, layout.xoffset);
    setBar(vertical, layout.vBar, roomH, layout.height, layout.yoffset);
    // Each bar stops short of the other when both are shown, leaving the corner free.
    horizontal->setGeometry(0, panel->height() - barH, panel->width() - (layout.vBar ? barW : 0), barH);
    vertical->setGeometry(panel->width() - barW, 0, barW, panel->height() - (layout.hBar ? barH : 0));
    // Read back because the bars may have clamped the positions, for example after the room became
    // smaller.
    core->XOFFSET = horizontal->value();
    core->YOFFSET = vertical->value();
}

void TRoomForm::REDRAW()
{
    // Must precede the drawing, as fitting may change the image's size and the offsets the drawing
    // uses.
    ADAPTIMAGE();
    core->DRAWROOM();
}

void TRoomForm::scrolled()
{
    // Changes made by ADAPTIMAGE are not the user's scrolling; it stores the offsets itself once
    // both bars are set.
    if (UPDATING) return;
    core->XOFFSET = horizontal->value();
    core->YOFFSET = vertical->value();
    core->DRAWROOM();
}

void TRoomForm::UNDO()
{
    // With nothing to restore the controls are left alone. Otherwise an undo may change nearly
    // anything in the room, so the controls that show it are filled again.
    if (!core->UNDO_RESTORE()) return;
    fillSettings();
    fillBackgrounds();
    fillViews();
    fillLayers();
    INITTOOLBAR();
    // The size boxes were filled under UPDATING and caused no redraw, so a restored room size
    // takes effect here.
    REDRAW();
}

// Carries each mouse event on the image to the core, then updates the status line and the picture.
// A press may ask for a popup menu, which runs to its end before the rest continues.
void TRoomForm::imageMouse(int kind, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers mods,
                           QPoint at)
{
    // Turns a point on the image into one in the room: x = 10 with the room scrolled by 200 is
    // room position 210.
    const std::int32_t x = at.x() + core->XOFFSET, y = at.y() + core->YOFFSET;
    const std::uint32_t m = modsOf(mods);
    auto which = [](Qt::MouseButton b) {
        return b == Qt::LeftButton ? TRoomButton::Left : b == Qt::RightButton ? TRoomButton::Right : TRoomButton::Middle;
    };
    if (kind == kMove) {
        // With both buttons held the left one decides, so one move does not both drag and delete.
        if (held & Qt::LeftButton)
            core->MOUSEMOVE(TRoomButton::Left, m, x, y);
        else if (held & Qt::RightButton)
            core->MOUSEMOVE(TRoomButton::Right, m, x, y);
    } else if (button == Qt::LeftButton || button == Qt::RightButton) {
        if (kind == kPress) {
            const TRoomMouseResult result = core->MOUSEDOWN(which(button), m, x, y);
            if (result != TRoomMouseResult::Nothing) runMenu(result);
        } else {
            core->MOUSEUP(which(button), m, x, y);
        }
        ADAPTIMAGE();
    } else {
        // Other buttons change nothing, not even the status line.
        return;
    }
    const RRoomInfo info = core->SETINFO(m, x, y);
    // Asked for after the event was handled, so it describes what lies under the mouse now.
    const std::string texts[] = {info.x, info.y, info.what, info.id};
    for (std::size_t i = 0; i < 4; ++i) status[i]->setText(text(texts[i]));
    // A move without a button changes the status line alone, which spares a full drawing for each
    // mouse step.
    if (kind != kMove || (held & (Qt::LeftButton | Qt::RightButton))) core->DRAWROOM();
}

void TRoomForm::imageWheel(QPoint at, int delta)
{
    if (delta == 0) return;
    // At least 1, so that a panel without size does not divide by zero.
    const double w = std::max(panel->width(), 1), h = std::max(panel->height(), 1);
    const bool inside = at.x() >= 0 && at.y() >= 0 && at.x() <= panel->width() && at.y() <= panel->height();
    const bool down = delta < 0;
    // The panel's diagonal from top left to bottom right decides which bar moves. In a panel of
    // 800 by 600, the point (100, 500) gives 0.83 against 0.125 and takes the horizontal bar; a
    // point above the diagonal or outside the panel takes the vertical one.
    if (inside && at.y() / h >= at.x() / w) {
        horizontal->setValue(horizontal->value() + (down ? -1 : 1) * horizontal->singleStep());
    } else {
        vertical->setValue(vertical->value() + (down ? 1 : -1) * vertical->singleStep());
    }
}

// Builds the popup from the core's items, runs it and passes the choice back. Asking for the items
// already saves the undo state, even if the menu is then dismissed.
void TRoomForm::runMenu(TRoomMouseResult which)
{
    const bool objects = which == TRoomMouseResult::ObjectMenu;
    if (objects) core->DONTCLOSE = true;
    const std::vector<RRoomMenuItem> items = objects ? core->OBJECTMENU() : core->TILEMENU();
    QMenu menu(this);
    for (const RRoomMenuItem& item : items) {
        if (item.caption == "-") {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(text(item.caption));
        // The command travels with the action as an int and is turned back after the choice, so
        // captions may change freely.
        a->setData(int(item.command));
        if (item.command == TRoomMenuCommand::Locked) {
            a->setCheckable(true);
            a->setChecked(item.checked);
        }
    }
    // Blocks until an entry is chosen or the menu is dismissed, which gives nullptr.
    QAction* chosen = menu.exec(QCursor::pos());
    // Cleared before the early return, so that a dismissed menu does not leave it set.
    core->DONTCLOSE = false;
    if (!chosen) return;
    const auto command = TRoomMenuCommand(chosen->data().toInt());
    if (objects)
        core->OBJECTMENUCOMMAND(command, codeEditor());
    else
        core->TILEMENUCOMMAND(command);
}

// Gives the core a way to edit code without knowing about windows: the text is changed in place
// and the result tells whether to take it. The function captures nothing, so it does not depend on
// this form staying alive.
TRoomCodeEditor TRoomForm::codeEditor()
{
    return [](std::string& code, const std::string& capt) {
        if (PREF_OUTSIDECODEEDITOR()) {
            // Lives for the length of the external edit and is destroyed when the block is left,
            // even by an exception.
            CMainFormHidden hidden;
            code = common::FILE_EDITEXTERNAL(code, PREF_CODEEDITOR);
            // An external editor has no cancel to report, so the text counts as accepted; the
            // callers compare it with the old one before they mark a change.
            return true;
        }
        std::int32_t who = -1;
        return ACTION_SHOWCODEFORM(code, who, capt, false, true);
    };
}

void TRoomForm::followChange(const RChange& change)
{
    // The room's picture and the names on its tabs come from these three kinds; changes to other
    // resources are ignored.
    if (change.kind == KIND_OBJECT || change.kind == KIND_SPRITE || change.kind == KIND_BACKGROUND) showOthers();
}

void TRoomForm::showOthers()
{
    // The core is brought up to date first, because the fillers and the drawing read their names
    // and images from it.
    core->ACTIVATED();
    fillObjects();
    fillTiles();
    REDRAW();
}

bool TRoomForm::CLOSEQUERY(bool closedWithOk)
{
    return core->CLOSEQUERY(closedWithOk);
}

// Stores the window's size with the room, then reports the closing. The order matters, since the
// form may be gone after the report.
void TRoomForm::CLOSED()
{
    const auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Inside an MDI area the surrounding subwindow is measured, frame included, because that is
    // the window ROOM_SHOWFORM resizes when the size is restored.
    const QWidget* window = sub ? static_cast<const QWidget*>(sub) : this;
    core->STORESETTINGS(window->width(), window->height());
    // The list forgets the window, which lets it go.
    ROOM_PROPERTIES_CLOSED(core->INDEX);
}

// Opens a room's window and returns the handle that owns it, or nullptr when the index holds no
// room. The order is fixed: settings into the core, controls filled, window made, and the scroll
// position last.
std::unique_ptr<IResourceForm> ROOM_SHOWFORM(std::int32_t INDEX)
{
    if (!ROOMS.DATA(INDEX)) return nullptr;
    // Owned here until its handle takes it, so that a window whose making runs out of memory
    // goes again whole.
    auto owned = std::make_unique<TRoomForm>(INDEX);
    // Kept as a plain pointer because owned gives the form up below, while it is still needed.
    TRoomForm* form = owned.get();
    CRoomEditor& core = form->editor();
    core.APPLYSETTINGS();
    form->FILLALL();
    const RVorgeSettings& kept = core.THEROOM->R_VORGESETTINGS;
    // Sizes of 100 or less are not taken, so a window stored far too small opens at its normal
    // size.
    if (PREF_REMEMBERROOMSETTINGS && kept.ISSET && kept.W > 100 && kept.H > 100) form->resize(kept.W, kept.H);
    // Choosing the tab and sizing the window may run ADAPTIMAGE, which overwrites the offsets with
    // bar positions that are not ready yet, so the restored ones are put aside.
    const std::int32_t xoffset = core.XOFFSET, yoffset = core.YOFFSET;
    // This runs tabChanged when the page differs from the first. For the first page no signal
    // comes, so INITTOOLBAR is also called directly below.
    form->tabs()->setCurrentIndex(core.pageOf(core.TAB));
    auto handle = std::make_unique<CFormHandle>(owned.release(), form->findChild<QLineEdit*>("roomName"));
    // The guarded pointer turns null when the form is destroyed, so a change reported later does
    // not reach a dead window.
    handle->follow([form = QPointer<TRoomForm>(form)](const RChange& change) {
        if (form) form->followChange(change);
    });
    // There may be no subwindow, in which case the size set on the form above stands.
    if (QMdiSubWindow* sub = handle->window()) {
        if (PREF_REMEMBERROOMSETTINGS && kept.ISSET && kept.W > 100 && kept.H > 100) sub->resize(kept.W, kept.H);
    }
    // The scroll position goes through the bars, once they know the room and the panel.
    core.XOFFSET = xoffset;
    core.YOFFSET = yoffset;
    // Sets the bars from the restored offsets; a position past the end of the room is clamped by
    // them.
    form->ADAPTIMAGE();
    form->INITTOOLBAR();
    // Ends in REDRAW, which gives the first full picture with size, tab and scroll position all
    // settled.
    form->showOthers();
    return handle;
}

TRoomForm* ROOM_FORM(std::int32_t id)
{
    // Both casts accept nullptr and give it back for another type, so a room without an open form,
    // or one with another kind of form, ends as nullptr.
    const auto* handle = dynamic_cast<const CFormHandle*>(ROOMS.FORM(id));
    return handle ? dynamic_cast<TRoomForm*>(handle->widget()) : nullptr;
}

}  // namespace vorge
