// Path_Form_Qt.cpp: the path editor's widgets.
#include "Forms/Path/Path_Form_Qt.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "Support/Support_Shell_Qt.h"

namespace vorge {

namespace {

// The design size of the window and of its drawing area.
constexpr int kFormWidth = 726, kFormHeight = 492;
// Size of the first canvas, drawn before the widget has been laid out; the resize handler later
// replaces it with the real size.
constexpr int kAreaWidth = 480, kAreaHeight = 400;
// The point boxes and snaps set no range of their own; these hold any coordinate.
constexpr int kMostValue = 1000000000;

// A spin box starts with the range 0 to 99 and would silently cut negative or large coordinates,
// so the range is set before any value.
QSpinBox* valueBox(int low, int high)
{
    auto* box = new QSpinBox;
    box->setRange(low, high);
    return box;
}

}  // namespace

void CPathArea::paintEvent(QPaintEvent*)
{
    // Only copies the finished canvas to the screen. A change to the path shows up only once
    // DRAWPATH has run and the widget has been updated.
    QPainter painter(this);
    if (!canvas.empty()) painter.drawImage(0, 0, IMAGE_TOQIMAGE(canvas));
}

void CPathArea::mousePressEvent(QMouseEvent* event)
{
    // The handlers are assigned by the form after the widget is made, so each event first checks
    // that there is one to call.
    if (pressed) pressed(event);
}

void CPathArea::mouseMoveEvent(QMouseEvent* event)
{
    if (moved) moved(event);
}

void CPathArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (released) released(event);
}

void CPathArea::resizeEvent(QResizeEvent*)
{
    // Passes the new size on, so that the editor can make a canvas to match.
    if (resized) resized(width(), height());
}

// The name, the connection kind, the points with their fields and buttons, the precision and OK.
void TPathForm::buildPointColumn(QVBoxLayout* left)
{
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel("&Name:");
    NAMEEDIT = new QLineEdit;
    NAMEEDIT->setToolTip("The name of the path");
    nameLabel->setBuddy(NAMEEDIT);
    // Focus given to the form lands in the name field.
    setFocusProxy(NAMEEDIT);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(NAMEEDIT);
    left->addLayout(nameRow);
    auto* kinds = new QGroupBox(" Connection Kind ");
    kinds->setToolTip("Indicate the type of connections between the points");
    auto* kindColumn = new QVBoxLayout(kinds);
    KINDBUTTONS = new QButtonGroup(this);
    // The button ids 0 and 1 are handed to KIND as the path's kind and looked up again by
    // FILLINFORM, so the order of the captions must follow the kind numbers.
    int kind = 0;
    for (const char* caption : {"&Straight lines", "S&mooth curve"}) {
        auto* radio = new QRadioButton(caption);
        kindColumn->addWidget(radio);
        KINDBUTTONS->addButton(radio, kind++);
    }
    left->addWidget(kinds);
    CLOSEDCHECK = new QCheckBox("Closed");
    left->addWidget(CLOSEDCHECK);
    POINTLIST = new QListWidget;
    POINTLIST->setToolTip("The list of points");
    // PATH_LISTLINE lines up the speeds by padding with spaces, which works only when all
    // characters are equally wide.
    POINTLIST->setFont(QFont("Monospace"));
    // The stretch gives the list the column's spare height.
    left->addWidget(POINTLIST, 1);
    auto* values = new QFormLayout;
    XVALUE = valueBox(-kMostValue, kMostValue);
    YVALUE = valueBox(-kMostValue, kMostValue);
    SPEEDVALUE = valueBox(-kMostValue, kMostValue);
    values->addRow("X:", XVALUE);
    values->addRow("Y:", YVALUE);
    values->addRow("s&p:", SPEEDVALUE);
    left->addLayout(values);
    auto* pointButtons = new QHBoxLayout;
    ADDBTN = new QPushButton("&Add");
    ADDBTN->setToolTip("Add the point to the path");
    INSERTBTN = new QPushButton("&Insert");
    INSERTBTN->setToolTip("Insert the point before the current one");
    DELETEBTN = new QPushButton("&Delete");
    DELETEBTN->setToolTip("Delete the point from the path");
    for (QPushButton* b : {ADDBTN, INSERTBTN, DELETEBTN}) pointButtons->addWidget(b);
    left->addLayout(pointButtons);
    auto* precision = new QFormLayout;
    PRECISIONVALUE = valueBox(-kMostValue, kMostValue);
    precision->addRow("P&recision:", PRECISIONVALUE);
    left->addLayout(precision);
    BTNOK = new QPushButton("&OK");
    BTNOK->setDefault(true);
    left->addWidget(BTNOK);
}

// The two tool bars: the commands on the path, then the view, the grid, the room and the snap distances.
void TPathForm::buildToolBars(QVBoxLayout* toolRows)
{
    auto* tools = new QToolBar;
    // The pictures at their own size, as on the main window's tool bar: the rows keep to a
    // narrow window.
    tools->setIconSize(QSize(16, 16));
    // Captures the tools pointer by reference, so once it is set to the second bar the same helper
    // adds its actions there.
    const auto tool = [&](int image, const char* hint) {
        QAction* action = tools->addAction(TOOLBARICON(image), hint);
        action->setToolTip(hint);
        return action;
    };
    OKBTN = tool(TOOLBAR_OK, "Close the form, saving the changes");
    UNDOBTN = tool(TOOLBAR_UNDO, "Undo the last changes in the path");
    UNDOBTN->setShortcut(QKeySequence::Undo);
    tools->addSeparator();
    CLEARBTN = tool(TOOLBAR_CLEAR, "Clear the path");
    REVERSEBTN = tool(TOOLBAR_REVERSE, "Reverse the path");
    SHIFTBTN = tool(TOOLBAR_SHIFT, "Shift the path");
    MIRRORBTN = tool(TOOLBAR_MIRROR, "Mirror the path horizontally");
    FLIPBTN = tool(TOOLBAR_FLIP, "Flip the path vertically");
    ROTATEBTN = tool(TOOLBAR_ROTATE, "Rotate the path");
    SCALEBTN = tool(TOOLBAR_SCALE, "Scale the path");
    // Limits the shortcuts to when the focus is inside this form, so that two open path windows
    // don't both claim the same keys.
    for (QAction* action : tools->actions()) action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut context counts from the widgets an action belongs to. Without adding the
    // actions to the form itself, undo would answer only with the focus in the tool bar.
    addActions(tools->actions());
    toolRows->addWidget(tools);
    tools = new QToolBar;
    tools->setIconSize(QSize(16, 16));
    VIEWLEFTBTN = tool(TOOLBAR_LEFT, "Shift the view to the left");
    VIEWRIGHTBTN = tool(TOOLBAR_RIGHT, "Shift the view to the right");
    VIEWTOPBTN = tool(TOOLBAR_UP, "Shift the view to the top");
    VIEWBOTTOMBTN = tool(TOOLBAR_DOWN, "Shift the view to the bottom");
    CENTERBTN = tool(TOOLBAR_CENTER, "Center the view around the path");
    tools->addSeparator();
    GRIDBTN = tool(TOOLBAR_GRID, "Toggle the showing of the grid");
    GRIDBTN->setCheckable(true);
    // Matches the editor's starting SHOWGRID, and is set before the toggle is connected, so
    // nothing is redrawn for it.
    GRIDBTN->setChecked(true);
    GRIDBTN->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    ROOMBTN = tool(TOOLBAR_ROOM, "Indicate the room to show as background");
    for (QAction* action : tools->actions()) action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Done before the snap labels and boxes join the bar, so only the command actions are handed
    // to the form.
    addActions(tools->actions());
    HSNAPVALUE = valueBox(-kMostValue, kMostValue);
    VSNAPVALUE = valueBox(-kMostValue, kMostValue);
    // Snap distances are short numbers: narrow fields keep the row inside a narrow window.
    for (QSpinBox* snap : {HSNAPVALUE, VSNAPVALUE}) snap->setMaximumWidth(64);
    auto* hsnapLabel = new QLabel("  Snap &X: ");
    auto* vsnapLabel = new QLabel("  Snap &Y: ");
    // The buddies make the letters marked in the labels move the focus to the boxes.
    hsnapLabel->setBuddy(HSNAPVALUE);
    vsnapLabel->setBuddy(VSNAPVALUE);
    tools->addWidget(hsnapLabel);
    tools->addWidget(HSNAPVALUE);
    tools->addWidget(vsnapLabel);
    tools->addWidget(VSNAPVALUE);
    toolRows->addWidget(tools);
}

// The fields, lists and buttons edit the path; the tool bars' commands change it or the view.
void TPathForm::connectControls()
{
    connect(NAMEEDIT, &QLineEdit::textChanged, this, [this](const QString& t) {
        // busy is set while FILLINFORM writes the controls; without the test, showing a value
        // would come back here as if the user had typed it.
        if (!busy) props.NAMECHANGED(t.toStdString());
    });
    connect(KINDBUTTONS, &QButtonGroup::idClicked, this, [this](int id) {
        // KIND has already redrawn the canvas when it answers true, so only the widget needs
        // updating. The check box, precision and snap handlers work the same way.
        if (!busy && props.KIND(id)) REDRAW();
    });
    connect(CLOSEDCHECK, &QCheckBox::toggled, this, [this](bool on) {
        if (!busy && props.CLOSED(on)) REDRAW();
    });
    connect(PRECISIONVALUE, &QSpinBox::valueChanged, this, [this](int v) {
        if (!busy && props.PRECISION(v)) REDRAW();
    });
    connect(HSNAPVALUE, &QSpinBox::valueChanged, this, [this](int v) {
        if (!busy && props.HSNAP(v)) REDRAW();
    });
    connect(VSNAPVALUE, &QSpinBox::valueChanged, this, [this](int v) {
        if (!busy && props.VSNAP(v)) REDRAW();
    });
    connect(POINTLIST, &QListWidget::currentRowChanged, this, [this](int row) {
        // Refilling the list changes the current row. Without this test, clearing it would report
        // row -1 and lose the selection that FILLINLIST is about to restore.
        if (busy) return;
        props.SELECTED = row;
        SHOWPOINT();
        // The red mark is part of the canvas, so it must be drawn again before REDRAW shows it.
        props.DRAWPATH();
        REDRAW();
    });
    connect(ADDBTN, &QPushButton::clicked, this, [this] {
        // The new point comes from the three boxes, which SHOWPOINT also fills from the selected
        // point; selecting a point and pressing Add therefore repeats it at the end, at whole
        // numbers.
        if (props.ADD(XVALUE->value(), YVALUE->value(), SPEEDVALUE->value())) pointsChanged();
    });
    connect(INSERTBTN, &QPushButton::clicked, this, [this] {
        if (props.INSERT(XVALUE->value(), YVALUE->value(), SPEEDVALUE->value())) pointsChanged();
    });
    connect(DELETEBTN, &QPushButton::clicked, this, [this] {
        if (props.DELETE()) pointsChanged();
    });
    // Commands that answer whether they changed the path. A cancelled question or query answers
    // false, and the form is then left alone.
    const std::pair<QAction*, bool (CPathProperties::*)()> commands[] = {
        {CLEARBTN, &CPathProperties::CLEAR},   {REVERSEBTN, &CPathProperties::REVERSE},
        {SHIFTBTN, &CPathProperties::SHIFT},   {MIRRORBTN, &CPathProperties::MIRROR},
        {FLIPBTN, &CPathProperties::FLIP},     {ROTATEBTN, &CPathProperties::ROTATE},
        {SCALEBTN, &CPathProperties::SCALE},   {UNDOBTN, &CPathProperties::UNDO_RESTORE}};
    for (auto [action, command] : commands)
        connect(action, &QAction::triggered, this, [this, command = command] {
            // Everything is filled again, not just the list, because an undo can also bring back
            // the connection kind, the closed state or the precision.
            if ((props.*command)()) FILLINFORM();
        });
    // These answer nothing and draw the canvas themselves, so the window is simply updated after
    // each one. ROOM is among them because it changes only what lies behind the path.
    const std::pair<QAction*, void (CPathProperties::*)()> views[] = {
        {VIEWLEFTBTN, &CPathProperties::VIEWLEFT},     {VIEWRIGHTBTN, &CPathProperties::VIEWRIGHT},
        {VIEWTOPBTN, &CPathProperties::VIEWTOP},       {VIEWBOTTOMBTN, &CPathProperties::VIEWBOTTOM},
        {CENTERBTN, &CPathProperties::CENTER},         {ROOMBTN, &CPathProperties::ROOM}};
    for (auto [action, view] : views)
        connect(action, &QAction::triggered, this, [this, view = view] {
            (props.*view)();
            REDRAW();
        });
    connect(GRIDBTN, &QAction::toggled, this, [this](bool on) {
        props.GRID(on);
        REDRAW();
    });
    // The tool bar's OK and the button under the points end in the same inherited handler.
    connect(OKBTN, &QAction::triggered, this, &TPropertiesForm::OKBTNCLICK);
    connect(BTNOK, &QPushButton::clicked, this, &TPropertiesForm::OKBTNCLICK);
}

// The editor is built first, as the drawing area is given its canvas. The widgets come next, then
// the mouse handlers and connections, and FILLINFORM runs last because it writes to controls that
// both build methods create.
TPathForm::TPathForm(std::int32_t index) : props(index, painter, kAreaWidth, kAreaHeight)
{
    setWindowTitle("Path Properties");
    setMinimumSize(SHELL_LEASTSIZE({kFormWidth, kFormHeight}));
    // The tool bars span the window's top in two rows, the view and the snap distances on
    // the second, so that a narrow window hides none of their controls.
    auto* page = new QVBoxLayout(this);
    auto* toolRows = new QVBoxLayout;
    toolRows->setSpacing(0);
    page->addLayout(toolRows);
    auto* row = new QHBoxLayout;
    page->addLayout(row, 1);
    auto* left = new QVBoxLayout;
    row->addLayout(left);

    // Must run before connectControls, which connects the fields made here; the same holds for
    // buildToolBars.
    buildPointColumn(left);

    auto* right = new QVBoxLayout;
    row->addLayout(right, 1);
    buildToolBars(toolRows);
    PATHIMAGE = new CPathArea(props.CANVAS);
    // Without tracking, moves arrive only while a button is held, and the status bar could not
    // follow the mouse.
    PATHIMAGE->setMouseTracking(true);
    PATHIMAGE->setMinimumSize(100, 100);
    right->addWidget(PATHIMAGE, 1);
    auto* status = new QStatusBar;
    status->setSizeGripEnabled(false);
    // Each panel keeps the width of what it usually says, in the window's font.
    const int widths[4] = {50, 50, 180, 50};
    const char* usual[4] = {"x: 9999", "y: 9999", "Area: (0,0)->(9999,9999)", ""};
    for (int i = 0; i < 4; ++i) {
        STATUS[i] = new QLabel;
        // The larger of the two widths wins, so a wide font does not cut the text and a narrow one
        // does not shrink the panel.
        STATUS[i]->setMinimumWidth(std::max(widths[i], STATUS[i]->fontMetrics().horizontalAdvance(usual[i])));
        // Only the last panel, the room's name, stretches over the remaining width.
        status->addWidget(STATUS[i], i == 3 ? 1 : 0);
    }
    right->addWidget(status);

    PATHIMAGE->pressed = [this](QMouseEvent* e) {
        // Buttons other than left and right count as the middle one; MOUSEDOWN treats whatever is
        // not the left button as a delete.
        const TMouseButton button = e->button() == Qt::LeftButton    ? TMouseButton::Left
                                    : e->button() == Qt::RightButton ? TMouseButton::Right
                                                                     : TMouseButton::Middle;
        const Qt::KeyboardModifiers keys = e->modifiers();
        const bool changed = props.MOUSEDOWN(button, keys & Qt::ShiftModifier, keys & Qt::AltModifier,
                                             int(e->position().x()), int(e->position().y()));
        if (changed) pointsChanged();
    };
    PATHIMAGE->moved = [this](QMouseEvent* e) {
        const bool dragged = props.MOUSEMOVE(e->modifiers() & Qt::AltModifier, int(e->position().x()),
                                             int(e->position().y()));
        // Set on each move, dragged or not, from the snapped position that MOUSEMOVE has just
        // stored.
        STATUS[0]->setText("x: " + QString::number(props.MOUSEX));
        STATUS[1]->setText("y: " + QString::number(props.MOUSEY));
        // During a drag only the boxes and the picture follow. The list would have to be rebuilt
        // for each step, so it waits for the release.
        if (dragged) {
            SHOWPOINT();
            REDRAW();
        }
    };
    PATHIMAGE->released = [this](QMouseEvent*) {
        props.MOUSEUP();
        // Brings the dragged point's line up to date with its final position.
        FILLINLIST();
    };
    PATHIMAGE->resized = [this](int w, int h) {
        // RESIZE replaces the canvas and redraws it before the widget is updated; the area text in
        // the status bar changes with it.
        props.RESIZE(w, h);
        REDRAW();
    };

    connectControls();

    FILLINFORM();
}

void TPathForm::FILLINFORM()
{
    const CPath* path = props.THEPATH;
    if (!path) return;
    busy = true;
    const QString name = QString::fromStdString(PATH_NAME(props.INDEX));
    // Writing the same text again would move the cursor to the end of the field, so it is set only
    // when it differs.
    if (NAMEEDIT->text() != name) NAMEEDIT->setText(name);
    // A kind with no button of its own leaves the choice as it was.
    if (QAbstractButton* button = KINDBUTTONS->button(path->I_KIND())) button->setChecked(true);
    CLOSEDCHECK->setChecked(path->I_CLOSED());
    PRECISIONVALUE->setValue(path->I_PRECISION());
    HSNAPVALUE->setValue(path->I_HSNAP);
    VSNAPVALUE->setValue(path->I_VSNAP);
    // busy is a plain flag, not a count: FILLINLIST sets and clears it for itself, so the controls
    // that need it here must be done before that call.
    busy = false;
    FILLINLIST();
    REDRAW();
}

void TPathForm::FILLINLIST()
{
    // Comes first because it also brings SELECTED into range, which setCurrentRow relies on below.
    const std::vector<std::string> lines = props.FILLINLIST();
    busy = true;
    // With updates off, emptying and refilling a long list is painted once instead of in steps.
    POINTLIST->setUpdatesEnabled(false);
    POINTLIST->clear();
    QStringList items;
    items.reserve(qsizetype(lines.size()));
    for (const std::string& line : lines) items.push_back(QString::fromStdString(line));
    POINTLIST->addItems(items);
    // Row -1, for no selected point, leaves the list without a current line.
    POINTLIST->setCurrentRow(props.SELECTED);
    POINTLIST->setUpdatesEnabled(true);
    busy = false;
    SHOWPOINT();
}

void TPathForm::SHOWPOINT()
{
    const CPath* path = props.THEPATH;
    // With nothing selected the boxes keep their last numbers, which the next Add will use.
    if (!path || props.SELECTED < 0 || props.SELECTED >= path->I_COUNT()) return;
    const RWayPoint point = path->GETPOINT(props.SELECTED);
    busy = true;
    // The limits are applied before the cast, since converting a double too large for an int is
    // undefined. Only the shown number is rounded: 12.6 appears as 13 while the point keeps its
    // fraction.
    const auto shown = [](double v) { return int(std::clamp(std::round(v), double(-kMostValue), double(kMostValue))); };
    XVALUE->setValue(shown(point.X));
    YVALUE->setValue(shown(point.Y));
    SPEEDVALUE->setValue(shown(point.SPEED));
    busy = false;
}

// For changes to the points alone. The editor has already drawn the canvas, so the list, the boxes
// and the screen are what remain.
void TPathForm::pointsChanged()
{
    FILLINLIST();
    REDRAW();
}

// Does not draw the path. Callers must have run a method of the editor that redraws the canvas, or
// the old picture is shown again.
void TPathForm::REDRAW()
{
    STATUS[2]->setText(QString::fromStdString(props.AREATEXT()));
    STATUS[3]->setText(QString::fromStdString(props.ROOMTEXT()));
    PATHIMAGE->update();
}

void TPathForm::followChange(const RChange& change)
{
    // The background is a drawn room, whose look can depend on objects, sprites and backgrounds as
    // well as on the room itself; changes of other kinds are ignored.
    if (change.kind != KIND_ROOM && change.kind != KIND_OBJECT && change.kind != KIND_SPRITE &&
        change.kind != KIND_BACKGROUND)
        return;
    // The room is drawn anew before the path, as DRAWPATH only lays the stored room image
    // underneath. The status bar then picks up a changed room name too.
    props.CREATEROOMIMAGE();
    props.DRAWPATH();
    REDRAW();
}

void TPathForm::CLOSED()
{
    // Reports by slot number, which is how the form was asked for in PATH_SHOWFORM.
    PATH_PROPERTIES_CLOSED(props.INDEX);
}

std::unique_ptr<IResourceForm> PATH_SHOWFORM(std::int32_t index)
{
    // A slot without a path gives no form, so the caller must be ready for null.
    if (!PATH_EXISTS(index)) return nullptr;
    return FORM_SHOW<TPathForm>(index);
}

}  // namespace vorge
