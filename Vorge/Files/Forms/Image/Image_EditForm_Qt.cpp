// Image_EditForm_Qt.cpp: the image editor's window and its entries.
#include "Forms/Image/Image_EditForm_Qt.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "Forms/Image/Image_GradientDialog_Qt.h"
#include "Forms/Image/Image_HueDialog_Qt.h"
#include "Forms/Image/Image_Kept_Qt.h"
#include "Forms/Image/Image_ResizeDialog_Qt.h"
#include "Forms/Image/Image_ValueDialog_Qt.h"
#include "Support/Support_Bitmap24Geometry.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_File.h"
#include "Support/Support_Shell_Qt.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

// Two timers run while the window is shown: this one polls the clipboard and the undo image for
// the buttons' state, the faster one below drives DRAW_TIMER about 20 times a second.
constexpr int kInterfaceMs = 300;
constexpr int kImageMs = 50;
constexpr int kCursorSide = 32;
constexpr int kPaletteWidth = 96;

// Only left and right are told apart; the wheel button and extra side buttons alike count as
// Middle.
TMouseButton buttonOf(Qt::MouseButton button)
{
    if (button == Qt::LeftButton) return TMouseButton::Left;
    if (button == Qt::RightButton) return TMouseButton::Right;
    return TMouseButton::Middle;
}

// Qt's buttons() gives the state after the event: on a press it already holds the button going
// down, on a release it no longer holds the one let go. That button itself comes from button(),
// through buttonOf.
RShiftState shiftOf(const QMouseEvent* event)
{
    RShiftState s;
    s.shift = event->modifiers() & Qt::ShiftModifier;
    s.ctrl = event->modifiers() & Qt::ControlModifier;
    s.left = event->buttons() & Qt::LeftButton;
    s.right = event->buttons() & Qt::RightButton;
    s.middle = event->buttons() & Qt::MiddleButton;
    return s;
}

// The cursors of the tools: a cross at the hot spot and the tool's sign beside it, black
// edged with white so that they show on any picture.
QCursor drawnCursor(std::int32_t which)
{
    QPixmap picture(kCursorSide, kCursorSide);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    // The hot spot: 32 / 2 - 1 = 15, so the cross arms run from 9 to 21 and leave a gap around the
    // pixel pointed at.
    const int c = kCursorSide / 2 - 1;
    // The same figure is drawn twice, first 3 wide in white and then 1 wide in black on top, which
    // leaves a white edge of one pixel. The other order would cover the black.
    for (const auto& [pen, width] : {std::pair{Qt::white, 3}, std::pair{Qt::black, 1}}) {
        p.setPen(QPen(pen, width));
        p.setBrush(Qt::NoBrush);
        // The text cursor is an I-beam centred on the hot spot, drawn in the switch below, so it
        // gets no cross.
        if (which != CURS_TEXT) {
            p.drawLine(c - 6, c, c - 2, c);
            p.drawLine(c + 2, c, c + 6, c);
            p.drawLine(c, c - 6, c, c - 2);
            p.drawLine(c, c + 2, c, c + 6);
        }
        // The sign lies below and to the right of the cross, over pixels 20 to 28 of the 32, clear
        // of the hot spot.
        const QRect sign(c + 5, c + 5, 9, 9);
        switch (which) {
        case CURS_TEXT:
            p.drawLine(c - 3, c - 7, c + 3, c - 7);
            p.drawLine(c, c - 7, c, c + 7);
            p.drawLine(c - 3, c + 7, c + 3, c + 7);
            break;
        case CURS_SELECT: p.drawRect(sign); break;
        case CURS_PICK: p.drawLine(sign.bottomLeft(), sign.topRight()); break;
        case CURS_SPRAY:
            // Four scattered dots: the x offsets are 0, 2, 4, 6 and the y offsets, i * 5 modulo 9,
            // are 0, 5, 1, 6, so they stay inside the 9 x 9 sign.
            for (int i = 0; i < 4; ++i) p.drawPoint(sign.left() + 2 * i, sign.top() + (i * 5) % 9);
            break;
        case CURS_RECT: p.drawRect(sign); break;
        case CURS_RRECT: p.drawRoundedRect(sign, 3, 3); break;
        case CURS_CIRC: p.drawEllipse(sign); break;
        case CURS_LINE: p.drawLine(sign.topLeft(), sign.bottomRight()); break;
        case CURS_FILL: p.drawPolygon(QPolygon({sign.topLeft(), sign.bottomLeft(), sign.bottomRight()})); break;
        case CURS_MOVE:
            p.drawLine(sign.left(), sign.center().y(), sign.right(), sign.center().y());
            p.drawLine(sign.center().x(), sign.top(), sign.center().x(), sign.bottom());
            break;
        // CURS_PAINT comes here, as a small circle of radius 2; any cursor without a case of its
        // own would look the same.
        default: p.drawEllipse(sign.center(), 2, 2); break;
        }
    }
    return QCursor(picture, c, c);
}

// The length is passed along because a string_view need not end in a zero byte.
QString toQt(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

// The zoomed view: paints the rules' view image, hands the mouse to the window.
class CImageView final : public QWidget {
public:
    // Without mouse tracking Qt sends moves only while a button is held; the position label and
    // DRAW_MOVE need them at other times too.
    CImageView(TImgEditForm* form) : form(form) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const CBitmap& image = form->rules().view();
        // The view image is empty before the first session and after CLOSED has dropped it; there
        // is no row 0 to point at then.
        if (image.empty()) return;
        // This QImage only wraps the view's memory and copies nothing, so it must not outlive this
        // call. The row length is given because the rows are packed: 5 pixels take 15 bytes, where
        // QImage would otherwise expect rows padded to a multiple of 4, here 16.
        const QImage shown(image.row(0), image.width(), image.height(), qsizetype(image.width()) * 3,
                           QImage::Format_BGR888);
        QPainter p(this);
        // Only the exposed part is copied, which keeps small changes cheap when the zoomed view is
        // very large. The cut with the image's own rectangle covers a widget larger than the
        // image.
        const QRect part = event->rect() & shown.rect();
        p.drawImage(part.topLeft(), shown, part);
    }
    void mousePressEvent(QMouseEvent* event) override { form->viewPress(event); }
    void mouseMoveEvent(QMouseEvent* event) override { form->viewMove(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { form->viewRelease(event); }

private:
    TImgEditForm* form;
};

// A colour shape: its colour, and a press handled by the window.
class CColourShape final : public QWidget {
public:
    // The callback gets the button, but what it means is up to the owner: the left and right
    // shapes ignore it, the background shape chooses between the two colours by it.
    CColourShape(std::function<void(Qt::MouseButton)> pressed) : pressed(std::move(pressed))
    {
        setFixedSize(32, 24);
    }
    void setColour(TGraphicsColor col)
    {
        colour = col;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), IMAGE_QCOLOR(colour));
        p.setPen(Qt::black);
        // A one-pixel pen draws the right and bottom edges one pixel past the rectangle's size, so
        // it is made one smaller; otherwise those edges would fall outside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent* event) override { pressed(event->button()); }

private:
    TGraphicsColor colour = 0;
    std::function<void(Qt::MouseButton)> pressed;
};

// A palette the two colours are picked from while a button is held over it.
class CPaletteView final : public QWidget {
public:
    // The picture is made from this->palette since the parameter of that name has been moved from
    // by then. This relies on the member order: palette must stay declared before shown.
    CPaletteView(TBitmap24 palette, std::function<void(bool right, TGraphicsColor)> picked)
        : palette(std::move(palette)), picked(std::move(picked)), shown(IMAGE_TOQIMAGE(*this->palette))
    {
        // The widget is exactly as large as the palette, so a mouse position is a palette pixel
        // without any conversion.
        setFixedSize(shown.size());
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, shown); }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Any button but the right one picks the left colour.
        MBUTTON = event->button() == Qt::RightButton ? 1 : 0;
        pick(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The colour follows the mouse while it is dragged; each move over the palette calls
        // picked again.
        if (MBUTTON >= 0) pick(event->position().toPoint());
    }
    // Letting go of any button ends the picking, even when another is still down.
    void mouseReleaseEvent(QMouseEvent*) override { MBUTTON = -1; }

private:
    void pick(QPoint at)
    {
        // During a drag Qt keeps sending moves from outside the widget, with positions below 0 or
        // past the edge; these must not reach the pixel lookup.
        if (!QRect(0, 0, palette->width(), palette->height()).contains(at)) return;
        picked(MBUTTON == 1, common::COLOR_RGBTOCOLOR(BITMAP24_PIXEL(*palette, at.x(), at.y())));
    }

    TBitmap24 palette;
    std::function<void(bool, TGraphicsColor)> picked;
    QImage shown;
    // -1 while no button is held, 0 while picking the left colour, 1 while picking the right one.
    int MBUTTON = -1;
};

// Builds the widgets once; what depends on the image is set in edit and refresh. The order
// matters: the cursors come before the right panel, which looks one up, the layout before
// buildMenus, which hangs the menu bar on it, and the menus before the tool bar, whose New and
// Undo buttons trigger menu actions.
TImgEditForm::TImgEditForm()
{
    setWindowTitle("Image Editor");
    setModal(true);
    for (std::int32_t c = CURS_PAINT; c <= CURS_MOVE; ++c) cursors.emplace(c, drawnCursor(c));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildMenus();
    auto* bar = new QWidget;
    buildToolBar(bar);
    column->addWidget(bar);

    view = new CImageView(this);
    scroller = new QScrollArea;
    scroller->setBackgroundRole(QPalette::Dark);
    // The scroll area does not resize its widget by default, so the view keeps the size refresh
    // gives it and scroll bars appear when it is too large.
    scroller->setWidget(view);
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildLeftPanel());
    middle->addWidget(scroller, 1);
    middle->addWidget(buildRightPanel());
    column->addLayout(middle, 1);

    auto* status = new QStatusBar;
    position = new QLabel;
    // A fixed width keeps the help text from shifting sideways as the coordinates gain or lose
    // digits.
    position->setFixedWidth(80);
    help = new QLabel;
    help->setMinimumWidth(120);
    status->addWidget(position);
    status->addWidget(help, 1);
    column->addWidget(status);

    interfaceTimer = new QTimer(this);
    interfaceTimer->setInterval(kInterfaceMs);
    connect(interfaceTimer, &QTimer::timeout, this, &TImgEditForm::interfaceTick);
    imageTimer = new QTimer(this);
    imageTimer->setInterval(kImageMs);
    // The tick goes through run, so whatever DRAW_TIMER draws is shown at once rather than at the
    // next mouse move.
    connect(imageTimer, &QTimer::timeout, this, [this] { run([this] { state.DRAW_TIMER(); }); });

    leftShape->setColour(state.LEFTCOLOR);
    rightShape->setColour(state.RIGHTCOLOR);
    resize(760, 560);
    SHELL_KEEPOVERAREA(this);
}

TImgEditForm::~TImgEditForm() = default;

// Adds a menu entry. The shortcut and the handler may both be null; callers whose action needs an
// argument pass no handler and connect the returned action themselves. A handler is called
// directly, not through run, so it has to refresh the window itself.
QAction* TImgEditForm::item(QMenu* menu, const char* caption, const char* shortcut, void (TImgEditForm::*handler)())
{
    QAction* action = menu->addAction(caption);
    if (shortcut) action->setShortcut(QKeySequence(shortcut));
    if (handler) connect(action, &QAction::triggered, this, handler);
    return action;
}

// Adds an entry that calls a method of the rules without arguments. No handler is given to item,
// so the action has just this one connection, and it goes through run.
QAction* TImgEditForm::command(QMenu* menu, const char* caption, const char* shortcut, void (CImageEditor::*rule)())
{
    QAction* action = item(menu, caption, shortcut, nullptr);
    connect(action, &QAction::triggered, this, [this, rule] { run([this, rule] { (state.*rule)(); }); });
    return action;
}

// The way from the window to the rules: the command changes the state and refresh then brings the
// widgets in line with it. The command is finished when run returns, so callers may capture their
// locals by reference.
template <class Command> void TImgEditForm::run(Command command)
{
    command();
    refresh();
}

void TImgEditForm::buildMenus()
{
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    // Opening these menus finishes a text or selection in progress.
    auto ending = [this](QMenu* menu) {
        // A shortcut triggers its action without opening the menu, so a command cannot count on
        // this DRAW_END having run before it.
        connect(menu, &QMenu::aboutToShow, this, [this] { run([this] { state.DRAW_END(); }); });
        return menu;
    };
    QMenu* file = ending(bar->addMenu("&File"));
    // The action is kept because the tool bar's New button triggers it and edit hides it when the
    // image may not change size.
    newAction = command(file, "&New...", "Ctrl+N", &CImageEditor::NEWIMAGE);
    command(file, "&Save As...", "Ctrl+S", &CImageEditor::SAVEAS);
    file->addSeparator();
    previousAction = item(file, "&Previous Image", nullptr, nullptr);
    connect(previousAction, &QAction::triggered, this, [this] { moveTo(-1); });
    nextAction = item(file, "N&ext Image", nullptr, nullptr);
    connect(nextAction, &QAction::triggered, this, [this] { moveTo(1); });
    file->addSeparator();
    connect(item(file, "&Close saving changes", nullptr, nullptr), &QAction::triggered, this, [this] {
        // This comes before accept because accept leads to done, which asks CLOSEQUERY, and edit
        // reads SAVECHANGES once the window has closed.
        state.CLOSESAVING();
        accept();
    });

    // This menu does not end the tool's action when it opens: Copy takes the floating selection if
    // there is one, and ending the action first would take that away.
    QMenu* edit = bar->addMenu("&Edit");
    undoAction = command(edit, "&Undo", "Ctrl+Z", &CImageEditor::UNDO);
    edit->addSeparator();
    copyAction = item(edit, "&Copy", "Ctrl+C", &TImgEditForm::copyImage);
    pasteAction = item(edit, "&Paste", "Ctrl+V", &TImgEditForm::pasteImage);
    command(edit, "Select &All", "Ctrl+A", &CImageEditor::SELECTALL);
    edit->addSeparator();
    const struct {
        const char* caption;
        const char* shortcut;
        int dx, dy;
    } moves[] = {{"Move &Left", "Ctrl+L", -1, 0}, {"Move &Right", "Ctrl+R", 1, 0},
                 {"M&ove Up", "Ctrl+U", 0, -1},   {"Move &Down", "Ctrl+D", 0, 1}};
    // The steps are copied into the connection, as m is gone by the time the action is triggered.
    for (const auto& m : moves)
        connect(item(edit, m.caption, m.shortcut, nullptr), &QAction::triggered, this,
                [this, dx = m.dx, dy = m.dy] { run([this, dx, dy] { state.MOVEPIXELS(dx, dy); }); });
    connect(edit, &QMenu::aboutToShow, this, [this] {
        undoAction->setEnabled(state.UNDOIMG != nullptr);
        pasteAction->setEnabled(clipboardHasImage());
    });

    // Opening this menu does not end the action either, so alignment and font can be chosen while
    // a text is still in progress.
    QMenu* text = bar->addMenu("Te&xt");
    auto* aligns = new QActionGroup(this);
    const char* alignCaptions[] = {"&Left Align", "&Center Align", "&Right Align"};
    // The tag is the value SETTEXTALIGN takes, so the order of the captions matters: 0 left, 1
    // centre, 2 right.
    for (int tag = 0; tag < 3; ++tag) {
        alignActions[tag] = text->addAction(alignCaptions[tag]);
        alignActions[tag]->setCheckable(true);
        aligns->addAction(alignActions[tag]);
        connect(alignActions[tag], &QAction::triggered, this, [this, tag] { run([this, tag] { state.SETTEXTALIGN(tag); }); });
    }
    // Matches the initial TEXTALIGN of 0. The group is exclusive, so a later choice unchecks this
    // one.
    alignActions[0]->setChecked(true);
    text->addSeparator();
    connect(text->addAction("&Font..."), &QAction::triggered, this, [this] {
        // The dialog runs before the command, outside run; when it gives no font, the current one
        // stays and nothing is redrawn.
        const std::optional<std::string> font = EDITORDIALOGS().font(state.TEXTFONT);
        if (font) run([this, &font] { state.SETTEXTFONT(*font); });
    });

    // As with File and Image, opening this menu first settles a text or selection, so the picture
    // seen behind the menu is the one to be transformed.
    QMenu* transform = ending(bar->addMenu("&Transform"));
    command(transform, "&Mirror horizontal", "Alt+Ctrl+M", &CImageEditor::MIRROR);
    command(transform, "&Flip vertical", "Alt+Ctrl+F", &CImageEditor::FLIP);
    command(transform, "S&hift...", "Alt+Ctrl+H", &CImageEditor::SHIFT);
    transform->addSeparator();
    connect(item(transform, "Rotate 90 c&lockwise", "Alt+Ctrl+L", nullptr), &QAction::triggered, this,
            [this] { run([this] { state.ROTATE90(true); }); });
    connect(item(transform, "Rotate 90 c&ounter", "Alt+Ctrl+O", nullptr), &QAction::triggered, this,
            [this] { run([this] { state.ROTATE90(false); }); });
    command(transform, "Ro&tate 180", "Alt+Ctrl+T", &CImageEditor::ROTATE180);
    command(transform, "&Rotate...", "Alt+Ctrl+R", &CImageEditor::ROTATE);
    transform->addSeparator();
    resizeAction = item(transform, "Resize &Canvas...", "Alt+Ctrl+C", &TImgEditForm::resizeCanvas);
    stretchAction = item(transform, "Str&etch...", "Alt+Ctrl+E", &TImgEditForm::stretchImage);
    scaleAction = item(transform, "&Scale...", "Alt+Ctrl+S", &TImgEditForm::scaleImage);

    QMenu* image = ending(bar->addMenu("&Image"));
    command(image, "C&lear", "Ctrl+Shift+L", &CImageEditor::CLEAR);
    item(image, "&Gradient Fill...", "Ctrl+Shift+G", &TImgEditForm::gradientFill);
    image->addSeparator();
    command(image, "Black and &White", "Ctrl+Shift+W", &CImageEditor::BLACKWHITE);
    // The number is the mode handed to the hue dialog, and it also decides which command follows:
    // 0 colorizes everything, 2 only a range of hues, 1 shifts the hue.
    connect(item(image, "&Colorize...", "Ctrl+Shift+C", nullptr), &QAction::triggered, this, [this] { colorize(0); });
    connect(item(image, "C&olorize Partial...", "Ctrl+Shift+O", nullptr), &QAction::triggered, this,
            [this] { colorize(2); });
    connect(item(image, "Shift &Hue...", "Ctrl+Shift+H", nullptr), &QAction::triggered, this, [this] { colorize(1); });
    item(image, "&Intensity...", "Ctrl+Shift+I", &TImgEditForm::intensity);
    command(image, "In&vert", "Ctrl+Shift+V", &CImageEditor::INVERT);
    command(image, "&Fade...", "Ctrl+Shift+F", &CImageEditor::FADE);
    command(image, "&Transparency...", "Ctrl+Shift+T", &CImageEditor::TRANSPARENCY);
    command(image, "&Blur...", "Ctrl+Shift+B", &CImageEditor::BLUR);
    image->addSeparator();
    // Outline and Boundary are one command; its argument tells whether the line is drawn inside,
    // which is the case for Boundary.
    connect(item(image, "O&utline...", "Ctrl+Shift+U", nullptr), &QAction::triggered, this,
            [this] { run([this] { state.OUTLINE(false); }); });
    connect(item(image, "Bou&ndary...", "Ctrl+Shift+N", nullptr), &QAction::triggered, this,
            [this] { run([this] { state.OUTLINE(true); }); });
}

void TImgEditForm::buildToolBar(QWidget* holder)
{
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QToolBar;
    row->addWidget(bar);
    // Returns the action so that callers can connect it; the ones whose state or visibility
    // changes later are kept in members.
    auto add = [&](const char* text, const char* hint) {
        QAction* action = bar->addAction(text);
        action->setToolTip(hint);
        return action;
    };
    connect(add("OK", "Close, saving the changes"), &QAction::triggered, this, [this] {
        state.CLOSESAVING();
        accept();
    });
    bar->addSeparator();
    newButton = add("New", "Create a new empty image");
    // Triggers the menu action rather than calling NEWIMAGE, so button and menu share one path.
    // The menus must therefore have been built already.
    connect(newButton, &QAction::triggered, newAction, &QAction::trigger);
    undoButton = add("Undo", "Undo the last change");
    connect(undoButton, &QAction::triggered, undoAction, &QAction::trigger);
    copyButton = add("Copy", "Copy the image to the clipboard");
    connect(copyButton, &QAction::triggered, this, &TImgEditForm::copyImage);
    pasteButton = add("Paste", "Load the image from the clipboard");
    connect(pasteButton, &QAction::triggered, this, &TImgEditForm::pasteImage);
    bar->addSeparator();
    const struct {
        const char* text;
        const char* hint;
        int dx, dy;
    } moves[] = {{"<", "Move all pixels to the left", -1, 0},
                 {">", "Move all pixels to the right", 1, 0},
                 {"^", "Move all pixels up", 0, -1},
                 {"v", "Move all pixels down", 0, 1}};
    for (const auto& m : moves)
        connect(add(m.text, m.hint), &QAction::triggered, this,
                [this, dx = m.dx, dy = m.dy] { run([this, dx, dy] { state.MOVEPIXELS(dx, dy); }); });
    bar->addSeparator();
    gridButton = add("Grid", "Toggle the showing of grid lines");
    gridButton->setCheckable(true);
    // The toggled signal also comes when edit sets the button from SHOWGRID, but only if the
    // checked state really changes, so the button and the rules end up agreeing.
    connect(gridButton, &QAction::toggled, this, [this](bool on) { run([this, on] { state.SETGRID(on); }); });
    bar->addSeparator();
    previousButton = add("Previous", "Move to the previous image");
    connect(previousButton, &QAction::triggered, this, [this] { moveTo(-1); });
    nextButton = add("Next", "Move to the next image");
    connect(nextButton, &QAction::triggered, this, [this] { moveTo(1); });
}

QWidget* TImgEditForm::buildLeftPanel()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    auto button = [](const QString& text, const char* hint) {
        auto* b = new QToolButton;
        b->setText(text);
        b->setToolTip(hint);
        b->setMinimumWidth(64);
        return b;
    };
    auto* zooms = new QHBoxLayout;
    zoomIn = button("+", "Zoom in");
    zoomOut = button("-", "Zoom out");
    zoomIn->setMinimumWidth(30);
    zoomOut->setMinimumWidth(30);
    connect(zoomIn, &QToolButton::clicked, this, [this] { run([this] { state.ZOOMIN(); }); });
    connect(zoomOut, &QToolButton::clicked, this, [this] { run([this] { state.ZOOMOUT(); }); });
    zooms->addWidget(zoomIn);
    zooms->addWidget(zoomOut);
    column->addLayout(zooms);

    // The group is exclusive, and each button's id is its MODE_ value. That lets chooseTool take
    // the id as the mode and refresh find the button from DRAWMODE.
    tools = new QButtonGroup(this);
    const struct {
        std::int32_t mode;
        const char* text;
        const char* hint;
    } toolRows[] = {{MODE_PAINT, "Paint", "Draw on the image"},
                    {MODE_GETCOLOR, "Pick", "Pick a color from the image"},
                    {MODE_FILL, "Fill", "Fill an area"},
                    {MODE_LINE, "Line", "Draw a line"},
                    {MODE_RECTANGLE, "Rectangle", "Draw a rectangle"},
                    {MODE_ELLIPSE, "Ellipse", "Draw an ellipse"},
                    {MODE_ROUNDRECT, "Rounded", "Draw a rounded rectangle"},
                    {MODE_SPRAY, "Spray", "Spray paint on the image"},
                    {MODE_TEXT, "Text", "Draw text"},
                    {MODE_SELECT, "Select", "Select a region"}};
    auto* grid = new QGridLayout;
    int place = 0;
    for (const auto& t : toolRows) {
        QToolButton* b = button(t.text, t.hint);
        b->setCheckable(true);
        tools->addButton(b, t.mode);
        // Two columns, filled row by row: Rectangle is the fifth tool, place 4, and lands in row
        // 2, column 0.
        grid->addWidget(b, place / 2, place % 2);
        ++place;
    }
    // The idClicked signal comes from a click, not from setChecked, so refresh can check the
    // current tool's button without starting that tool again.
    connect(tools, &QButtonGroup::idClicked, this, &TImgEditForm::chooseTool);
    column->addLayout(grid);
    QToolButton* change = button("Left > Right", "Change all pixels with the left color into the right color");
    connect(change, &QToolButton::clicked, this, [this] { run([this] { state.CHANGECOLOR(); }); });
    column->addWidget(change);

    // The option panels: a row of buttons each storing its number.
    auto options = [&](const std::vector<int>& numbers, std::int32_t CImageEditor::*field) {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        auto* group = new QButtonGroup(box);
        for (int n : numbers) {
            auto* b = new QToolButton;
            b->setText(QString::number(n));
            b->setCheckable(true);
            // The button matching the field's initial value starts checked, such as 12 for the
            // spray size. A default missing from the numbers would leave the row with none
            // checked.
            b->setChecked(state.*field == n);
            group->addButton(b, n);
            row->addWidget(b);
        }
        // The number goes straight into the field without run: nothing on the window depends on
        // it, and the tools find it there when they draw.
        connect(group, &QButtonGroup::idClicked, this, [this, field](int n) { state.*field = n; });
        column->addWidget(box);
        return box;
    };
    // All three panels sit in the same column; refresh shows the one IMAGE_OPTIONPANEL names for
    // the current tool and hides the others.
    widthPanel = options({1, 2, 3, 4, 5}, &CImageEditor::LINEWIDTH);
    shapePanel = options({0, 1, 2}, &CImageEditor::SHAPESTYLE);
    sprayPanel = options({12, 24, 36}, &CImageEditor::SPRAYSIZE);
    column->addStretch();
    return panel;
}

QWidget* TImgEditForm::buildRightPanel()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    auto* shapes = new QGridLayout;
    shapes->addWidget(new QLabel("left"), 0, 0);
    shapes->addWidget(new QLabel("right"), 0, 1);
    leftShape = new CColourShape([this](Qt::MouseButton) { pickColour(false); });
    leftShape->setToolTip("Click to change the left drawing color");
    rightShape = new CColourShape([this](Qt::MouseButton) { pickColour(true); });
    rightShape->setToolTip("Click to change the right drawing color");
    backgroundShape = new CColourShape([this](Qt::MouseButton button) {
        // The colour is taken from the image at the moment of the press, not from the shape, which
        // is only updated by the interface tick and may lag behind.
        const TGraphicsColor col = BITMAP24_TRANSPARENTCOLOR(state.THEBITMAP.get());
        run([this, button, col] {
            if (button == Qt::RightButton)
                state.SETRIGHTCOLOR(col);
            else
                state.SETLEFTCOLOR(col);
        });
    });
    backgroundShape->setToolTip("Use the background color for drawing");
    shapes->addWidget(leftShape, 1, 0);
    shapes->addWidget(rightShape, 1, 1);
    shapes->addWidget(backgroundShape, 2, 0, 1, 2, Qt::AlignHCenter);
    column->addLayout(shapes);
    // Both palettes get their own copy of this callback. They call it again and again during a
    // drag, and each call refreshes the window, so the colour shapes follow the mouse.
    auto picked = [this](bool right, TGraphicsColor col) {
        run([this, right, col] {
            if (right)
                state.SETRIGHTCOLOR(col);
            else
                state.SETLEFTCOLOR(col);
        });
    };
    const char* hint = "Click with the left button to set the left color\nand with the right button to set the right color.";
    palette1 = new CPaletteView(BITMAP24_CREATECOLORSELECTOR2(kPaletteWidth, 108), picked);
    palette2 = new CPaletteView(BITMAP24_CREATECOLORSELECTOR(kPaletteWidth, 96), picked);
    // The casts give the list one element type; without them the different widget classes would
    // not form a list to loop over.
    for (QWidget* w : {static_cast<QWidget*>(leftShape), static_cast<QWidget*>(rightShape),
                       static_cast<QWidget*>(backgroundShape), static_cast<QWidget*>(palette1),
                       static_cast<QWidget*>(palette2)})
        w->setCursor(cursors.at(CURS_PICK));
    palette1->setToolTip(hint);
    palette2->setToolTip(hint);
    column->addWidget(palette1);
    column->addWidget(palette2);
    column->addStretch();
    return panel;
}

// Brings the widgets in line with the rules' state. It only reads that state, apart from taking
// the dirty rectangle, so it can be called at any time, also when nothing has changed.
void TImgEditForm::refresh()
{
    const CBitmap& image = state.view();
    // The widget has one pixel for each view pixel: a 100 x 80 image at zoom 4 needs 400 x 320.
    // When the size differs, after a zoom or a new image size, the whole view is repainted.
    if (view->size() != QSize(image.width(), image.height())) {
        view->resize(image.width(), image.height());
        view->update();
    }
    // Asking also starts a new record of changes, so the rectangle must be used here; a second
    // caller would take changes away from this one and leave them unpainted.
    const RImageRect dirty = state.TAKEDIRTY();
    if (!dirty.empty()) view->update(dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top);
    // The map holds CURS_PAINT to CURS_MOVE. A new cursor number outside that range must be added
    // in the constructor too, or at() throws.
    view->setCursor(cursors.at(state.cursor()));
    help->setText(toQt(state.helpStatus()));
    leftShape->setColour(state.LEFTCOLOR);
    rightShape->setColour(state.RIGHTCOLOR);
    const int panel = IMAGE_OPTIONPANEL(state.DRAWMODE);
    widthPanel->setVisible(panel == 1);
    shapePanel->setVisible(panel == 2);
    sprayPanel->setVisible(panel == 3);
    // Not every mode has a button, MODE_NOTHING for one; the lookup gives null then and the
    // buttons stay as they are.
    if (QAbstractButton* tool = tools->button(state.DRAWMODE)) tool->setChecked(true);
    // Each zoom button disappears at its end of the range: zooming in at 16, zooming out at 1.
    zoomIn->setVisible(state.SCALEFACTOR < IMAGE_MAXZOOM);
    zoomOut->setVisible(state.SCALEFACTOR > 1);
}

void TImgEditForm::chooseTool(int mode)
{
    run([this, mode] {
        // The old tool must end before the new one starts, so that a text or selection in progress
        // is finished by the tool it belongs to.
        state.DRAW_END();
        state.DRAW_START(mode);
    });
}

bool TImgEditForm::clipboardHasImage() const
{
    // The clipboard may hand out no data object at all, hence the null test before asking for an
    // image.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

// Updates what can change without a command of this window, above all the clipboard, which other
// programs fill. It is also called directly where waiting for the next tick would show.
void TImgEditForm::interfaceTick()
{
    undoButton->setEnabled(state.UNDOIMG != nullptr);
    const bool paste = clipboardHasImage();
    pasteButton->setEnabled(paste);
    pasteAction->setEnabled(paste);
    // The image is absent between sessions. The background colour is asked for again at each tick
    // because editing the picture may change it.
    if (state.THEBITMAP) backgroundShape->setColour(BITMAP24_TRANSPARENTCOLOR(state.THEBITMAP.get()));
}

void TImgEditForm::copyImage()
{
    // The copy is the selection or the whole image, and it may be null; the clipboard then keeps
    // what it has.
    const TBitmap24 copied = state.COPY();
    if (copied) QGuiApplication::clipboard()->setImage(IMAGE_TOQIMAGE(*copied));
    // Pasting is offered at once, not only at the next tick.
    interfaceTick();
}

void TImgEditForm::pasteImage()
{
    // Asked again here because the clipboard may have changed since the last tick enabled the
    // button.
    if (!clipboardHasImage()) return;
    TBitmap24 picture = IMAGE_FROMQIMAGE(QGuiApplication::clipboard()->image());
    // The picture is handed over to the rules and is not used here afterwards; capturing it by
    // reference works since run calls the command right away.
    run([this, &picture] { state.PASTE(std::move(picture)); });
}

void TImgEditForm::resizeCanvas()
{
    TResizeDialog& dialog = RESIZEDIALOG();
    // The first flag goes with the corner read back below and the second, used by the two methods
    // that follow, with the quality. The dialog starts from the current size, and cancelling
    // returns before the rules are touched, so no undo copy is taken.
    if (!dialog.ASK("Resize", true, false, state.THEBITMAP->width(), state.THEBITMAP->height())) return;
    run([&] { state.RESIZECANVAS(dialog.GETIMAGEWIDTH(), dialog.GETIMAGEHEIGHT(), dialog.GETCORNER()); });
}

void TImgEditForm::stretchImage()
{
    TResizeDialog& dialog = RESIZEDIALOG();
    // Stretching has no corner to choose, only a quality, so the flags are the other way round
    // from resizeCanvas.
    if (!dialog.ASK("Stretch Image", false, true, state.THEBITMAP->width(), state.THEBITMAP->height())) return;
    run([&] { state.STRETCH(dialog.GETIMAGEWIDTH(), dialog.GETIMAGEHEIGHT(), dialog.GETQUALITY()); });
}

void TImgEditForm::scaleImage()
{
    TResizeDialog& dialog = RESIZEDIALOG();
    // Scaling takes both a quality and a corner, so both flags are set.
    if (!dialog.ASK("Scale Image", true, true, state.THEBITMAP->width(), state.THEBITMAP->height())) return;
    run([&] {
        state.SCALE(dialog.GETIMAGEWIDTH(), dialog.GETIMAGEHEIGHT(), dialog.GETQUALITY(), dialog.GETCORNER());
    });
}

void TImgEditForm::gradientFill()
{
    TGradientDialog& dialog = GRADIENTDIALOG();
    // Nothing is drawn on the image until the dialog is confirmed; its values are then read from
    // the dialog itself.
    if (!dialog.EXECUTE()) return;
    run([&] { state.GRADIENTFILL(dialog.values.COLOR1, dialog.values.COLOR2, dialog.values.KIND); });
}

// One dialog serves three commands, told apart by mode. It gets the image and its transparency
// setting anew on each call, as the dialog is shared between calls.
void TImgEditForm::colorize(std::int32_t mode)
{
    THueDialog& dialog = HUEDIALOG();
    dialog.SETTESTBITMAP(state.THEBITMAP.get());
    dialog.values.TRANSP = state.ISTRANSPARENT;
    if (!dialog.EXECUTE(mode)) return;
    run([&] {
        // The partial command takes a range around the old hue: old 120 with precision 10
        // recolours hues 110 to 130. The other two modes use only the new hue.
        const std::int32_t hue = dialog.GETHUE(), old = dialog.GETOLDHUE(), precision = dialog.GETPRECISION();
        if (mode == 0) state.COLORIZE(hue);
        if (mode == 1) state.SHIFTHUE(hue);
        if (mode == 2) state.COLORIZEPARTIAL(old - precision, old + precision, hue);
    });
}

void TImgEditForm::intensity()
{
    TValueDialog& dialog = VALUEDIALOG();
    // The dialog is given the present image on each call, since the one it had before may have
    // been replaced or freed.
    dialog.SETTESTBITMAP(state.THEBITMAP.get());
    dialog.values.TRANSP = state.ISTRANSPARENT;
    if (!dialog.EXECUTE()) return;
    run([&] { state.INTENSITY(dialog.GETVALUE(), dialog.GETSATURATION()); });
}

void TImgEditForm::pickColour(bool right)
{
    // The present colour is offered as the starting point; when no colour is chosen, both drawing
    // colours stay as they were.
    const std::optional<std::int32_t> chosen = EDITORDIALOGS().colour(right ? state.RIGHTCOLOR : state.LEFTCOLOR);
    if (!chosen) return;
    run([this, right, &chosen] {
        if (right)
            state.SETRIGHTCOLOR(*chosen);
        else
            state.SETLEFTCOLOR(*chosen);
    });
}

// Does not use run because the answer of GOTONEXT is needed. The refresh comes in either case, so
// that the window is right if it stays open; closing goes through accept and so through done, and
// edit then passes NEXTACTION to the caller.
void TImgEditForm::moveTo(std::int32_t direction)
{
    const bool closing = state.GOTONEXT(direction);
    refresh();
    if (closing) accept();
}

// View pixels to image pixels by whole-number division (QPoint's own division rounds).
QPoint TImgEditForm::imagePoint(const QMouseEvent* event) const
{
    // At zoom 4 image pixel 2 covers view columns 8 to 11. A mouse at 11.7 gives 11, and 11 / 4 is
    // 2; rounding 2.75 would give 3, the neighbouring pixel.
    const QPointF at = event->position();
    return {int(std::floor(at.x())) / state.SCALEFACTOR, int(std::floor(at.y())) / state.SCALEFACTOR};
}

void TImgEditForm::viewPress(QMouseEvent* event)
{
    const QPoint at = imagePoint(event);
    run([&] { state.DRAW_DOWN(buttonOf(event->button()), shiftOf(event), at.x(), at.y()); });
}

void TImgEditForm::viewMove(QMouseEvent* event)
{
    const QPoint at = imagePoint(event);
    // The label shows image pixels, so the numbers do not depend on the zoom.
    position->setText(QString(" (%1,%2)").arg(at.x()).arg(at.y()));
    // Sent with or without a button held; the rules tell a drag from plain movement by the buttons
    // in the shift state.
    run([&] { state.DRAW_MOVE(shiftOf(event), at.x(), at.y()); });
}

void TImgEditForm::viewRelease(QMouseEvent* event)
{
    const QPoint at = imagePoint(event);
    run([&] { state.DRAW_UP(buttonOf(event->button()), shiftOf(event), at.x(), at.y()); });
}

void TImgEditForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Makes and draws the view image, so it must come before the refresh below, which sizes the
    // widget from it.
    state.SHOWN();
    // With the widget at size 0, refresh finds a different size and repaints everything, even if
    // the new image is as large as the last one.
    view->resize(0, 0);
    // Sets the buttons at once; the first timer tick is 300 ms away.
    interfaceTick();
    refresh();
    interfaceTimer->start();
    imageTimer->start();
}

void TImgEditForm::keyPressEvent(QKeyEvent* event)
{
    // Escape ends the tool's action; it does not close the window.
    if (event->key() == Qt::Key_Escape) {
        run([this] { state.DRAW_END(); });
        // Returns before QDialog sees the key, because its own handling of Escape is to reject the
        // dialog.
        return;
    }
    QDialog::keyPressEvent(event);
}

// Accepting, rejecting and closing from the title bar all end up here, so this one place can keep
// the window open and tidies up when it does close.
void TImgEditForm::done(int result)
{
    const bool closes = state.CLOSEQUERY();
    // Refreshed before the answer is looked at: if the window stays open, it has to show whatever
    // the question changed in the state.
    refresh();
    if (!closes) return;
    // The timers stop before CLOSED drops the images, so no tick draws into a session that has
    // ended.
    interfaceTimer->stop();
    imageTimer->stop();
    // THEBITMAP is not among the images dropped here: edit still has to copy it to the caller
    // after exec returns.
    state.CLOSED();
    view->resize(0, 0);
    QDialog::done(result);
}

// Runs one session. The rules work on a copy, so the caller's bitmap changes only when the result
// is true. If OPEN refuses the image, the window is not shown and nextActionOut keeps its value.
bool TImgEditForm::edit(CBitmap& bitmap, bool allowResize, bool transparent, bool resetZoom, bool showPrevious,
                        bool showNext, std::int32_t& nextActionOut)
{
    if (!state.OPEN(bitmap, allowResize, transparent, resetZoom)) return false;
    // These commands would change the image's size, so they are hidden when the caller needs it
    // kept. The list holds menu entries and tool bar buttons alike, both being actions.
    for (QAction* a : {newAction, newButton, resizeAction, stretchAction}) a->setVisible(allowResize);
    for (QAction* a : {previousAction, previousButton}) {
        // The two directions appear and disappear together: with only a next image, Previous is
        // shown but greyed; with neither, both are hidden.
        a->setEnabled(showPrevious);
        a->setVisible(showPrevious || showNext);
    }
    for (QAction* a : {nextAction, nextButton}) {
        a->setEnabled(showNext);
        a->setVisible(showPrevious || showNext);
    }
    gridButton->setChecked(state.SHOWGRID);
    // Blocks until done lets the window close; the results are read from the state after that.
    exec();
    // Set whether or not the changes are kept, so a caller can move on to the neighbouring image
    // in both cases.
    nextActionOut = state.NEXTACTION;
    const bool saved = state.SAVECHANGES && state.THEBITMAP;
    if (saved) bitmap = *state.THEBITMAP;
    // The window outlives the session, so the image is released here rather than held until the
    // next one. The copy to the caller must come first.
    state.THEBITMAP.reset();
    return saved;
}

TImgEditForm& IMGEDITFORM() { return IMAGE_KEPTWINDOW<TImgEditForm>(); }

// With the outside editor chosen, the zoom and the previous and next flags play no part and
// nextAction is left as the caller set it.
bool IMAGE_EDIT(CBitmap& bitmap, bool allowResize, bool transparent, bool resetZoom, bool showPrevious,
                bool showNext, std::int32_t& nextAction)
{
    if (PREF_OUTSIDEIMAGEEDITOR())
        return IMAGE_EDIT_EXTERNAL(bitmap, allowResize, transparent);
    return IMGEDITFORM().edit(bitmap, allowResize, transparent, resetZoom, showPrevious, showNext, nextAction);
}

// Passes the image through a temporary BMP file: write it, run the program on it, read it back,
// delete it. The result is false if the file cannot be written or read back, and the bitmap is
// then unchanged.
bool IMAGE_EDIT_EXTERNAL(CBitmap& bitmap, bool allowResize, bool)
{
    const std::string path = common::FILE_TEMPFILE(".bmp");
    // The file is written from a copy, so the caller's bitmap is not touched until an edited
    // picture has been read back.
    const TBitmap24 copy = BITMAP24_CREATECOPY(&bitmap);
    if (path.empty() || !copy) return false;
    const std::vector<std::uint8_t> bytes = copy->saveBMP();
    if (!common::FILE_WRITEATOMIC(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return false;
    bool started = false;
    {
        // Lives only in this block, for as long as the program runs; it is gone before a message
        // about a failed read can appear.
        CMainFormHidden hidden;
        const std::string folder = std::filesystem::path(PREF_IMAGEEDITOR).parent_path().string();
        // The file is read back straight afterwards, so this call has to last until the user has
        // finished with the program.
        started = common::FILE_SHELLEXECUTE(PREF_IMAGEEDITOR, path, folder, true);
    }
    std::error_code error;
    // The forms taking an error code do not throw. A file that has gone missing gives null, the
    // same as one that cannot be loaded.
    const TBitmap24 edited = std::filesystem::exists(path, error) ? BITMAP24_LOADFROMFILE(path) : nullptr;
    // Deleted before the result is tested, so that the failure path leaves no temporary file
    // behind either.
    std::filesystem::remove(path, error);
    if (!edited) {
        common::SHOWMESSAGE("Failed to read back the image file.");
        return false;
    }
    // A caller that allows resizing gets the edited picture with its new size. Otherwise it is
    // drawn onto the old bitmap from the top-left corner, so the size stays: a 40 x 40 result for
    // a 32 x 32 image still leaves 32 x 32.
    if (allowResize)
        bitmap = *edited;
    else
        BITMAP24_DRAW(bitmap, 0, 0, *edited, false);
    // Tells whether the program was started, not whether the picture was changed in it.
    return started;
}

}  // namespace vorge
