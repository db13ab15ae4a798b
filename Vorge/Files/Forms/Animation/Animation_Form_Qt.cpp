// Animation_Form_Qt.cpp: the sprite editor's widgets, menus, tool bar and timers.
#include "Forms/Animation/Animation_Form_Qt.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Forms/Animation/Animation_Placement_Qt.h"
#include "Forms/Animation/Animation_Strip_Qt.h"
#include "Forms/Image/Image_EditForm_Qt.h"
#include "Forms/Image/Image_HueDialog_Qt.h"
#include "Forms/Image/Image_Kept_Qt.h"
#include "Forms/Image/Image_Painter_Qt.h"
#include "Forms/Image/Image_ResizeDialog_Qt.h"
#include "Forms/Image/Image_ValueDialog_Qt.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_Shell_Qt.h"

namespace vorge {

namespace {

// Milliseconds between two runs of DRAWBUTTONS by INTERFACETIMER. The clipboard can change while
// no command runs here, so whether Paste is offered has to be polled; a change shows after at most
// about 0.3 seconds.
constexpr int kInterfaceInterval = 300;

// The dialogs of the image editor, lent to the rules.
RSpriteEditorDialogs widgetDialogs()
{
    RSpriteEditorDialogs d;
    // These four are assigned as plain functions, so their signatures have to stay compatible with
    // the std::function types in RSpriteEditorDialogs. The other three need a lambda that turns a
    // dialog's getters into an answer struct.
    d.placement = ANIMATION_GETPLACEMENT;
    d.stripCreate = CREATEANIMATIONFROMSTRIP;
    d.stripAdd = ADDANIMATIONFROMSTRIP;
    d.editImage = IMAGE_EDIT;
    d.resize = [](const std::string& caption, bool showQuality, bool showAnchor, std::int32_t w,
                  std::int32_t h) -> std::optional<RResizeAnswer> {
        TResizeDialog& dialog = RESIZEDIALOG();
        // ASK takes the anchor flag before the quality flag, the reverse of this lambda's
        // parameters. Both are bool, so a mix-up would compile and show the wrong choices.
        if (!dialog.ASK(QString::fromStdString(caption), showAnchor, showQuality, w, h)) return std::nullopt;
        // The values are matched to RResizeAnswer by position: width, height, corner, quality.
        // Reordering the struct's fields means reordering this line too.
        return RResizeAnswer{dialog.GETIMAGEWIDTH(), dialog.GETIMAGEHEIGHT(), dialog.GETCORNER(), dialog.GETQUALITY()};
    };
    d.hue = [](std::int32_t mode, const CBitmap* preview, bool transparent) -> std::optional<RHueAnswer> {
        THueDialog& dialog = HUEDIALOG();
        dialog.values.TRANSP = transparent;
        dialog.SETTESTBITMAP(preview);
        const bool ok = dialog.EXECUTE(mode);
        // The preview bitmap belongs to the caller, while the dialog object lives on after this
        // call. It is therefore taken back before the result is looked at, on OK and on cancel
        // alike.
        dialog.SETTESTBITMAP(nullptr);
        if (!ok) return std::nullopt;
        return RHueAnswer{dialog.GETHUE(), dialog.GETOLDHUE(), dialog.GETPRECISION()};
    };
    d.value = [](const CBitmap* preview, bool transparent) -> std::optional<RValueAnswer> {
        TValueDialog& dialog = VALUEDIALOG();
        dialog.values.TRANSP = transparent;
        dialog.SETTESTBITMAP(preview);
        const bool ok = dialog.EXECUTE();
        // As with the hue dialog, the borrowed preview is taken back on both outcomes before the
        // answer is read.
        dialog.SETTESTBITMAP(nullptr);
        if (!ok) return std::nullopt;
        return RValueAnswer{dialog.GETVALUE(), dialog.GETSATURATION()};
    };
    return d;
}

}  // namespace

// Builds the whole window once and lends the rules their dialogs. Nothing is drawn from a sprite
// here and neither timer is started; both wait for edit and showEvent.
TEditSpriteForm::TEditSpriteForm()
{
    setWindowTitle("Sprite Editor");
    setModal(true);
    state.dialogs = widgetDialogs();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QMenuBar(this);
    column->setMenuBar(bar);
    // The menus have to be built before the tool bar, because buildToolBar reuses the action
    // pointers that buildMenus stores in the members.
    buildMenus(bar);
    auto* tools = new QToolBar;
    buildToolBar(tools);
    column->addWidget(tools);

    auto* row = new QHBoxLayout;
    row->addWidget(buildLeftPanel());
    IMAGELIST = new QTreeWidget;
    IMAGELIST->setColumnCount(1);
    IMAGELIST->setHeaderLabels({"Sprite Name"});
    IMAGELIST->setRootIsDecorated(false);
    row->addWidget(IMAGELIST, 1);
    column->addLayout(row, 1);

    auto* statusBar = new QStatusBar;
    // DRAWSTATUS writes text i of the three-element array from STATUS into panel i, so the number
    // of labels made here has to match that array.
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel;
        panel->setMinimumWidth(110);
        statusBar->addWidget(panel);
        status.push_back(panel);
    }
    column->addWidget(statusBar);

    connect(IMAGELIST, &QTreeWidget::itemSelectionChanged, this, &TEditSpriteForm::frameClicked);
    // The list's selection is passed to the rules first, so that the frame edited is the one
    // double-clicked. Without a selected frame nothing opens.
    connect(IMAGELIST, &QTreeWidget::itemDoubleClicked, this, [this] {
        frameClicked();
        if (state.hasSelection()) editFrame();
    });

    INTERFACETIMER = new QTimer(this);
    INTERFACETIMER->setInterval(kInterfaceInterval);
    connect(INTERFACETIMER, &QTimer::timeout, this, &TEditSpriteForm::DRAWBUTTONS);
    // No interval is given here: showEvent starts the timer with previewInterval, and speedChanged
    // replaces the interval later.
    PREVIEWTIMER = new QTimer(this);
    connect(PREVIEWTIMER, &QTimer::timeout, this, &TEditSpriteForm::previewTick);
    resize(640, 480);
    SHELL_KEEPOVERAREA(this);
}

TEditSpriteForm::~TEditSpriteForm() = default;

// Builds the preview side: a check box that shows or hides two parts, the scrolled picture and the
// panel with the speed and colour controls. It returns the panel for the caller to place in its
// layout.
QWidget* TEditSpriteForm::buildLeftPanel()
{
    auto* panel = new QWidget;
    panel->setFixedWidth(200);
    auto* column = new QVBoxLayout(panel);
    PREVIEWCHECK = new QCheckBox("Show Preview");
    column->addWidget(PREVIEWCHECK);
    PREVIEWAREA = new QScrollArea;
    PREVIEWIMAGE = new QLabel;
    // The scroll area takes ownership of the label but does not resize it by default, which is why
    // previewTick sets the label's size itself after each picture.
    PREVIEWAREA->setWidget(PREVIEWIMAGE);
    PREVIEWAREA->setAutoFillBackground(true);
    column->addWidget(PREVIEWAREA, 1);
    PREVIEWPANEL = new QWidget;
    auto* bottom = new QVBoxLayout(PREVIEWPANEL);
    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(new QLabel("Speed:"));
    SPEEDEDIT = new QSpinBox;
    // Zero is allowed on purpose: it gives an interval of 0, which speedChanged treats as a
    // stopped preview.
    SPEEDEDIT->setRange(0, 9999);
    speedRow->addWidget(SPEEDEDIT);
    bottom->addLayout(speedRow);
    auto* note = new QLabel("This is not the speed in the game! Use only for preview. Best set to room speed.");
    note->setWordWrap(true);
    bottom->addWidget(note);
    auto* colourButton = new QPushButton("Background Color");
    bottom->addWidget(colourButton);
    column->addWidget(PREVIEWPANEL);
    column->addStretch();
    // The check box starts unchecked and toggled fires only on a change, so the two parts have to
    // be hidden by hand to agree with it.
    PREVIEWAREA->setVisible(false);
    PREVIEWPANEL->setVisible(false);

    // Only visibility changes here. The preview timer keeps its state, and previewTick looks at
    // the check box itself before drawing.
    connect(PREVIEWCHECK, &QCheckBox::toggled, this, [this](bool on) {
        PREVIEWAREA->setVisible(on);
        PREVIEWPANEL->setVisible(on);
    });
    connect(SPEEDEDIT, &QSpinBox::valueChanged, this, &TEditSpriteForm::speedChanged);
    connect(colourButton, &QPushButton::clicked, this, &TEditSpriteForm::chooseBackground);
    return panel;
}

// Adds one menu item handled by the form. A null shortcut leaves it without a key; a null handler
// leaves it unconnected, so that command can attach its own slot.
QAction* TEditSpriteForm::item(QMenu* menu, const char* caption, const char* shortcut, void (TEditSpriteForm::*handler)())
{
    QAction* action = menu->addAction(caption);
    if (shortcut) action->setShortcut(QKeySequence(shortcut));
    if (handler) connect(action, &QAction::triggered, this, handler);
    return action;
}

// Adds one menu item handled by the rules. The rule may be a lambda or a pointer to a
// CSpriteEditor method without parameters, which std::function then calls on state.
QAction* TEditSpriteForm::command(QMenu* menu, const char* caption, const char* shortcut,
                                  std::function<void(CSpriteEditor&)> rule)
{
    QAction* action = item(menu, caption, shortcut, nullptr);
    // The rule is moved into the slot, which keeps it as long as the connection lasts. The inner
    // lambda may capture by reference because run calls it before returning.
    connect(action, &QAction::triggered, this, [this, rule = std::move(rule)] { run([&] { rule(state); }); });
    return action;
}

// Carries out a command and then brings the window up to date. TAKEFRAMESCHANGED has to be asked
// after the command, so that the frame list is rebuilt just for commands that changed the frames.
template <class Command> void TEditSpriteForm::run(Command command)
{
    command();
    ADAPTINTERFACE(state.TAKEFRAMESCHANGED());
}

// Creates the menus and sorts their actions into withFrames, withSelection and withPicture, which
// DRAWBUTTONS enables as groups. An action put in no group stays enabled unless DRAWBUTTONS names
// it, as it does the two Move items.
void TEditSpriteForm::buildMenus(QMenuBar* bar)
{
    QMenu* file = bar->addMenu("&File");
    newAction = command(file, "&New...", "Ctrl+N", &CSpriteEditor::NEWSPRITE);
    createAction = command(file, "&Create from File...", "Ctrl+O", &CSpriteEditor::CREATEFROMFILE);
    addAction = command(file, "&Add from File...", "Ctrl+A", &CSpriteEditor::ADDFROMFILE);
    gifAction = command(file, "Save as &Gif...", "Ctrl+S", &CSpriteEditor::SAVEASGIF);
    withFrames.push_back(gifAction);
    withFrames.push_back(command(file, "Save as S&trip...", "Ctrl+T", &CSpriteEditor::SAVEASSTRIP));
    file->addSeparator();
    // The two strip items join no group, so they are also offered while there are no frames, as
    // New, Create and Add are.
    command(file, "Create from Str&ip...", "Ctrl+I", &CSpriteEditor::CREATEFROMSTRIP);
    command(file, "Add from Stri&p...", "Ctrl+P", &CSpriteEditor::ADDFROMSTRIP);
    file->addSeparator();
    // Closing goes through a form handler instead of command, since it has to end the dialog and
    // not merely change the frames.
    closeAction = item(file, "C&lose saving changes", nullptr, &TEditSpriteForm::closeSaving);

    QMenu* edit = bar->addMenu("&Edit");
    undoAction = command(edit, "&Undo", "Ctrl+Z", &CSpriteEditor::UNDO);
    edit->addSeparator();
    // Cut, Copy and Paste are form handlers because they need the system clipboard, which the
    // rules do not touch.
    cutAction = item(edit, "Cu&t", "Ctrl+X", &TEditSpriteForm::cutFrame);
    copyAction = item(edit, "&Copy", "Ctrl+C", &TEditSpriteForm::copyFrame);
    pasteAction = item(edit, "&Paste", "Ctrl+V", &TEditSpriteForm::pasteFrame);
    withSelection.insert(withSelection.end(), {cutAction, copyAction});
    withPicture.push_back(pasteAction);
    edit->addSeparator();
    withSelection.push_back(command(edit, "Cl&ear", "Shift+Del", &CSpriteEditor::CLEARFRAME));
    withSelection.push_back(command(edit, "&Delete", "Del", &CSpriteEditor::DELETEFRAME));
    edit->addSeparator();
    leftAction = command(edit, "Move &Left", "Ctrl+L", &CSpriteEditor::MOVELEFT);
    rightAction = command(edit, "Move &Right", "Ctrl+R", &CSpriteEditor::MOVERIGHT);
    edit->addSeparator();
    command(edit, "&Add empty", "Shift+A", &CSpriteEditor::ADDEMPTY);
    command(edit, "&Insert empty", "Shift+I", &CSpriteEditor::INSERTEMPTY);
    edit->addSeparator();
    // Every letter of "Edit" marks another item of the menu.
    editAction = item(edit, "Edit...", "Ctrl+E", &TEditSpriteForm::editFrame);
    withSelection.push_back(editAction);

    QMenu* transform = bar->addMenu("&Transform");
    const struct {
        const char* caption;
        const char* shortcut;
        void (CSpriteEditor::*rule)();
    } transforms[] = {{"&Mirror Horizontal", "Alt+Ctrl+M", &CSpriteEditor::MIRROR},
                      {"&Flip Vertical", "Alt+Ctrl+F", &CSpriteEditor::FLIP},
                      {"S&hift...", "Alt+Ctrl+H", &CSpriteEditor::SHIFT}};
    for (const auto& t : transforms) withFrames.push_back(command(transform, t.caption, t.shortcut, t.rule));
    transform->addSeparator();
    // The rule parameter is a plain function pointer, so the lambdas passed to turn may not
    // capture anything; the direction is written into each body instead.
    const auto turn = [&](const char* caption, const char* shortcut, void (*rule)(CSpriteEditor&)) {
        withFrames.push_back(command(transform, caption, shortcut, rule));
    };
    turn("Rotate 90 c&lockwise", "Alt+Ctrl+L", [](CSpriteEditor& s) { s.ROTATE90(true); });
    turn("Rotate 90 c&ounter", "Alt+Ctrl+O", [](CSpriteEditor& s) { s.ROTATE90(false); });
    turn("Ro&tate 180", "Alt+Ctrl+T", [](CSpriteEditor& s) { s.ROTATE180(); });
    turn("&Rotate...", "Alt+Ctrl+R", [](CSpriteEditor& s) { s.ROTATE(); });
    transform->addSeparator();
    // Left out of withFrames, unlike its neighbours Stretch and Scale, so it stays enabled with no
    // frames.
    command(transform, "Resize &Canvas...", "Alt+Ctrl+C", &CSpriteEditor::RESIZECANVAS);
    withFrames.push_back(command(transform, "Str&etch...", "Alt+Ctrl+E", &CSpriteEditor::STRETCH));
    withFrames.push_back(command(transform, "&Scale...", "Alt+Ctrl+S", &CSpriteEditor::SCALE));

    QMenu* images = bar->addMenu("&Images");
    // One row for each item in menu order. A row with a null caption stands for a separator, and
    // needsFrames decides whether the item is greyed while there are no frames.
    const struct {
        const char* caption;
        const char* shortcut;
        void (CSpriteEditor::*rule)();
        bool needsFrames;
    } effects[] = {{"Cycle &Left", "Ctrl+Shift+L", &CSpriteEditor::CYCLELEFT, true},
                   {"Cycle &Right", "Ctrl+Shift+R", &CSpriteEditor::CYCLERIGHT, true},
                   {nullptr, nullptr, nullptr, false},
                   {"Black and &White", "Ctrl+Shift+W", &CSpriteEditor::BLACKWHITE, true},
                   {"&Colorize...", "Ctrl+Shift+C", &CSpriteEditor::COLORIZE, true},
                   {"C&olorize Partial...", "Ctrl+Shift+O", &CSpriteEditor::COLORIZEPARTIAL, false},
                   {"Shift &Hue...", "Ctrl+Shift+H", &CSpriteEditor::SHIFTHUE, false},
                   {"&Intensity...", "Ctrl+Shift+I", &CSpriteEditor::INTENSITY, true},
                   {"In&vert", "Ctrl+Shift+V", &CSpriteEditor::INVERT, false},
                   {"&Fade...", "Ctrl+Shift+F", &CSpriteEditor::FADE, true},
                   {"&Transparency...", "Ctrl+Shift+T", &CSpriteEditor::TRANSPARENCY, true},
                   {nullptr, nullptr, nullptr, false},
                   {"&Blur...", "Ctrl+Shift+B", &CSpriteEditor::BLUR, true}};
    for (const auto& e : effects) {
        if (!e.caption) {
            images->addSeparator();
            continue;
        }
        QAction* action = command(images, e.caption, e.shortcut, e.rule);
        if (e.needsFrames) withFrames.push_back(action);
    }
    // Outline and Boundary share one rule and differ only in its inside flag: false here, true for
    // Boundary.
    command(images, "O&utline...", "Ctrl+Shift+U", [](CSpriteEditor& s) { s.OUTLINE(false); });
    command(images, "Bou&ndary...", "Ctrl+Shift+N", [](CSpriteEditor& s) { s.OUTLINE(true); });
    images->addSeparator();
    withFrames.push_back(command(images, "Cro&p...", "Ctrl+Shift+P", &CSpriteEditor::CROP));

    buildAnimationMenu(bar->addMenu("&Animation"));
}

// Fills the Animation menu. Each item goes through add, so it has no shortcut and is greyed while
// there are no frames.
void TEditSpriteForm::buildAnimationMenu(QMenu* menu)
{
    const auto add = [&](QMenu* into, const char* caption, std::function<void(CSpriteEditor&)> rule) {
        withFrames.push_back(command(into, caption, nullptr, std::move(rule)));
    };
    add(menu, "Set &Length...", [](CSpriteEditor& s) { s.SETLENGTH(); });
    add(menu, "&Stretch...", [](CSpriteEditor& s) { s.STRETCHSEQUENCE(); });
    add(menu, "&Reverse", [](CSpriteEditor& s) { s.REVERSE(); });
    add(menu, "&Add Reverse", [](CSpriteEditor& s) { s.ADDREVERSE(); });
    menu->addSeparator();
    add(menu, "&Translation Sequence...", [](CSpriteEditor& s) { s.TRANSLATESEQUENCE(); });
    QMenu* rotation = menu->addMenu("R&otation Sequence");
    add(rotation, "&Clockwise", [](CSpriteEditor& s) { s.ROTATESEQUENCE(true); });
    add(rotation, "C&ounter-Clockwise", [](CSpriteEditor& s) { s.ROTATESEQUENCE(false); });
    add(menu, "&Colorize...", [](CSpriteEditor& s) { s.COLORIZESEQUENCE(); });
    add(menu, "&Fade to Color...", [](CSpriteEditor& s) { s.FADESEQUENCE(); });
    add(menu, "&Disappear", [](CSpriteEditor& s) { s.DISAPPEAR(); });
    menu->addSeparator();
    const struct {
        const char* caption;
        std::int32_t corner;
    } five[] = {{"&Center", 5}, {"&Left", 4}, {"&Right", 6}, {"&Top", 8}, {"&Bottom", 2}};
    QMenu* shrink = menu->addMenu("S&hrink");
    QMenu* grow = menu->addMenu("&Grow");
    QMenu* flatten = menu->addMenu("Flatte&n...");
    QMenu* raise = menu->addMenu("Ra&ise...");
    for (const auto& c : five) {
        // Copied into a local so that each lambda can capture the number by value; the table
        // itself is gone once this function returns.
        const std::int32_t corner = c.corner;
        add(shrink, c.caption, [corner](CSpriteEditor& s) { s.SHRINK(corner); });
        add(grow, c.caption, [corner](CSpriteEditor& s) { s.GROW(corner); });
        // Flatten and Raise have no centre variant, so corner 5 stops after Shrink and Grow. The
        // first two submenus get five items, the last two get four.
        if (corner == 5) continue;
        add(flatten, c.caption, [corner](CSpriteEditor& s) { s.FLATTEN(corner); });
        add(raise, c.caption, [corner](CSpriteEditor& s) { s.RAISE(corner); });
    }
    menu->addSeparator();
    add(menu, "O&verlay...", [](CSpriteEditor& s) { s.OVERLAY(); });
    add(menu, "&Morph...", [](CSpriteEditor& s) { s.MORPH(); });
}

void TEditSpriteForm::buildToolBar(QToolBar* bar)
{
    // The menu's actions, so that each shortcut is set once.
    const auto add = [bar](QAction* action, int picture, const char* hint) {
        // The icon is set on the shared action itself, and enabling or disabling that action in
        // DRAWBUTTONS reaches the menu item and the tool button together.
        action->setIcon(TOOLBARICON(picture));
        action->setToolTip(hint);
        bar->addAction(action);
    };
    add(closeAction, TOOLBAR_OK, "OK, save changes");
    bar->addSeparator();
    add(newAction, TOOLBAR_NEW, "Create a new sprite");
    add(createAction, TOOLBAR_OPEN, "Create a sprite from a file");
    add(addAction, TOOLBAR_IMPORT, "Add a sprite from a file");
    add(gifAction, TOOLBAR_SAVE, "Save the sprite as a GIF file");
    bar->addSeparator();
    add(undoAction, TOOLBAR_UNDO, "Undo the last action");
    add(cutAction, TOOLBAR_CUT, "Cut the image to the clipboard");
    add(copyAction, TOOLBAR_COPY, "Copy the image to the clipboard");
    add(pasteAction, TOOLBAR_PASTE, "Paste the image from the clipboard");
    bar->addSeparator();
    add(leftAction, TOOLBAR_LEFT, "Move the image to the left");
    add(rightAction, TOOLBAR_RIGHT, "Move the image to the right");
    bar->addSeparator();
    add(editAction, TOOLBAR_EDIT, "Edit the image");
}

// Edits one sprite and returns only when the window has closed. The frames are loaded before show,
// because showEvent already selects and draws them; FINISH comes last because it gives up the
// frames. The result is FINISH's: true when the sprite's images were replaced.
bool TEditSpriteForm::edit(CSprite& sprite)
{
    state.OPEN(sprite);
    // A modal session of its own rather than the dialog's: the window hides while the
    // image editor edits a frame, which would end the dialog's.
    setWindowModality(Qt::ApplicationModal);
    QEventLoop session;
    // Only QDialog::done emits finished. Hiding the window does not, so the session goes on while
    // editFrame has the window hidden.
    const QMetaObject::Connection ended = connect(this, &QDialog::finished, &session, &QEventLoop::quit);
    show();
    session.exec(QEventLoop::DialogExec);
    disconnect(ended);
    // Both timers read state, so they are stopped before the undo copy and the frames go.
    INTERFACETIMER->stop();
    PREVIEWTIMER->stop();
    state.CLOSED();
    IMAGELIST->clear();
    return state.FINISH(sprite);
}

// Prepares the window each time a sprite is opened: selection and undo copy first, then the
// drawing, then the timers.
void TEditSpriteForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // editFrame hides and shows the window within one session. Without this return, coming back
    // from the image editor would select the first frame again and replace the undo copy.
    if (editingFrame) return;
    state.SHOWN();
    ADAPTINTERFACE(state.TAKEFRAMESCHANGED());
    paintPreviewBack();
    INTERFACETIMER->start();
    // An interval of 0 means a stopped preview. Started with 0, a QTimer would instead fire
    // whenever the event loop is idle.
    if (previewInterval > 0) PREVIEWTIMER->start(previewInterval);
}

// Accepting, Escape and the window's close button all end in done, so this one check covers them.
// Returning early leaves the window open and finished unsent, and the loop in edit keeps running.
void TEditSpriteForm::done(int result)
{
    if (!state.CLOSEQUERY()) return;
    QDialog::done(result);
}

void TEditSpriteForm::closeSaving()
{
    // Has to be set before done, which asks CLOSEQUERY at once; FINISH needs it later to know that
    // the window closed with saving.
    state.SAVECHANGES = true;
    done(QDialog::Accepted);
}

// Redraws what depends on the state. ADAPTINDICES comes first because the buttons and the list's
// current row both rely on an IMAGEINDEX that fits the frames. The list is rebuilt only on
// request, since that converts every frame to an icon.
void TEditSpriteForm::ADAPTINTERFACE(bool framesChanged)
{
    state.ADAPTINDICES();
    DRAWBUTTONS();
    DRAWSTATUS();
    if (framesChanged) DRAWIMAGES();
}

// Converts the frames in order, so icon i belongs to frame i. Without an animation the result is
// empty, and DRAWIMAGES then leaves an empty list.
std::vector<QIcon> TEditSpriteForm::MAKEIMAGES() const
{
    std::vector<QIcon> icons;
    const TAnimation* a = state.THEANIMATION.get();
    if (!a) return icons;
    for (std::int32_t i = 0; i < a->I_COUNT; ++i)
        icons.emplace_back(QPixmap::fromImage(IMAGE_TOQIMAGE(*a->GETBITMAP(i))));
    return icons;
}

void TEditSpriteForm::DRAWIMAGES()
{
    // Clearing and refilling the list would otherwise signal a changed selection. frameClicked
    // would then pass -1 to SELECT while the list is empty, and the IMAGEINDEX restored below
    // would be lost.
    const QSignalBlocker quiet(IMAGELIST);
    IMAGELIST->clear();
    if (const TAnimation* a = state.THEANIMATION.get()) IMAGELIST->setIconSize(QSize(a->I_WIDTH, a->I_HEIGHT));
    const std::vector<QIcon> icons = MAKEIMAGES();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // Constructing the item with the list as parent appends it, so its row equals the frame's
        // index. Both frameClicked and the selection below depend on that. The captions count from
        // 0 as well.
        auto* entry = new QTreeWidgetItem(IMAGELIST, {"Image " + QString::number(i)});
        entry->setIcon(0, icons[i]);
    }
    if (state.hasSelection()) IMAGELIST->setCurrentItem(IMAGELIST->topLevelItem(state.IMAGEINDEX));
}

void TEditSpriteForm::DRAWSTATUS()
{
    const std::array<std::string, 3> texts = state.STATUS();
    for (std::size_t i = 0; i < texts.size(); ++i) status[i]->setText(QString::fromStdString(texts[i]));
}

bool TEditSpriteForm::clipboardHasImage() const
{
    // mimeData can be null, so it is tested before it is asked for an image.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

// Runs after each command and on every tick of INTERFACETIMER, so it should stay cheap and change
// nothing but the enabled states.
void TEditSpriteForm::DRAWBUTTONS()
{
    const bool frames = state.frameCount() > 0;
    for (QAction* a : withFrames) a->setEnabled(frames);
    for (QAction* a : withSelection) a->setEnabled(state.hasSelection());
    for (QAction* a : withPicture) a->setEnabled(clipboardHasImage());
    leftAction->setEnabled(state.canMoveLeft());
    rightAction->setEnabled(state.canMoveRight());
}

void TEditSpriteForm::paintPreviewBack()
{
    QPalette palette = PREVIEWAREA->palette();
    // The Window colour shows because buildLeftPanel turned on autoFillBackground for this area.
    palette.setColor(QPalette::Window, IMAGE_QCOLOR(state.PREVIEWCOLOR));
    PREVIEWAREA->setPalette(palette);
}

void TEditSpriteForm::frameClicked()
{
    const QList<QTreeWidgetItem*> chosen = IMAGELIST->selectedItems();
    // An empty selection becomes -1, the rules' value for no frame. Otherwise the row number is
    // the frame number.
    state.SELECT(chosen.isEmpty() ? -1 : IMAGELIST->indexOfTopLevelItem(chosen.front()));
    // False, because a click changes no frames; rebuilding would also delete the list's items
    // while it is still reporting the selection.
    ADAPTINTERFACE(false);
}

void TEditSpriteForm::copyFrame()
{
    const TBitmap24 copied = state.COPY();
    // With no bitmap from COPY the clipboard keeps what it had.
    if (copied) QGuiApplication::clipboard()->setImage(IMAGE_TOQIMAGE(*copied));
    // Offers Paste at once instead of at the next timer tick.
    DRAWBUTTONS();
}

void TEditSpriteForm::cutFrame()
{
    // The copy has to come first, since DELETEFRAME removes the selected frame that COPY reads.
    copyFrame();
    run([this] { state.DELETEFRAME(); });
}

void TEditSpriteForm::pasteFrame()
{
    // Checked again here because the enabled state of Paste can be one timer interval old, and the
    // clipboard may have changed since.
    if (!clipboardHasImage()) return;
    const TBitmap24 picture = IMAGE_FROMQIMAGE(QGuiApplication::clipboard()->image());
    // A clipboard image that could not be converted ends the command before the frames are
    // touched.
    if (!picture) return;
    run([this, &picture] { state.PASTE(*picture); });
}

// Hides the window while the image editor works on the selected frame, then shows it again. The
// list and buttons are refreshed by run while the window is still hidden.
void TEditSpriteForm::editFrame()
{
    if (!state.hasSelection()) return;
    editingFrame = true;
    hide();
    run([this] { state.EDITFRAME(); });
    show();
    // Cleared only after show, because show delivers showEvent before it returns and showEvent has
    // to find the flag still set.
    editingFrame = false;
}

void TEditSpriteForm::previewTick()
{
    // Returning before PREVIEWFRAME means the preview does not advance while it is switched off;
    // it goes on from the same frame later.
    if (!PREVIEWCHECK->isChecked()) return;
    const TBitmap24 frame = state.PREVIEWFRAME();
    if (!frame) return;
    // Repainted on each tick, which is how a colour picked in chooseBackground reaches the area
    // around the picture.
    paintPreviewBack();
    PREVIEWIMAGE->setPixmap(QPixmap::fromImage(IMAGE_TOQIMAGE(*frame)));
    PREVIEWIMAGE->resize(frame->width(), frame->height());
}

// Turns the speed into a timer interval: 30 gives 1000 div 30 = 33 milliseconds. The interval is
// kept in previewInterval, so showEvent uses it again the next time the window opens.
void TEditSpriteForm::speedChanged(int speed)
{
    previewInterval = ANIMATION_PREVIEWINTERVAL(speed);
    if (previewInterval == 0) {
        PREVIEWTIMER->stop();
        return;
    }
    PREVIEWTIMER->setInterval(previewInterval);
    // Starting, and not just setting the interval, brings back a timer that a speed of 0 had
    // stopped. While the window is not visible, this is left to showEvent.
    if (isVisible()) PREVIEWTIMER->start();
}

void TEditSpriteForm::chooseBackground()
{
    const std::optional<std::int32_t> chosen = EDITORDIALOGS().colour(std::int32_t(state.PREVIEWCOLOR));
    // A cancelled colour dialog gives no value and leaves the preview colour as it was.
    if (chosen) state.PREVIEWCOLOR = TGraphicsColor(*chosen);
}

TEditSpriteForm& EDITSPRITEFORM()
{
    return IMAGE_KEPTWINDOW<TEditSpriteForm>();
}

// The entry point for callers: it blocks until the editor closes and returns true when the sprite
// got new images.
bool SPRITE_EDIT(CSprite& sprite)
{
    return EDITSPRITEFORM().edit(sprite);
}

}  // namespace vorge
