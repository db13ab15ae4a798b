// Sprite_Form_Qt.cpp: the sprite window's widgets.
#include "Forms/Sprite/Sprite_Form_Qt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Forms/Animation/Animation_Form_Qt.h"
#include "Forms/Resource/Resource_Form_Qt.h"
#include "Resource/Resource_Kinds.h"
#include "Support/Support_Shell_Qt.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

// The least width the picture gives way to.
constexpr int kLeastPicture = 32;

// The range clamps what setValue is given: -5 shows as 0 and 2000 as 1920. The clamped number goes
// out through valueChanged, so code that fills a field must have the filling flag set, or the
// sprite would take the clamped value.
QSpinBox* field()
{
    auto* box = new QSpinBox;
    box->setRange(0, SPRITE_FIELDMOST);
    return box;
}

// A string_view need not end in a zero byte, so its length goes along with the pointer.
QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

}  // namespace

// The name, the file and subimage controls, the transparency and OK.
QVBoxLayout* TSpriteForm::buildLeftPanel()
{
    // The layout and its widgets have no parent yet. They get one when the constructor adds this
    // layout to the window's row, and from then on the window deletes them.
    auto* left = new QVBoxLayout;
    NAMEEDIT = addNameRow(left, "The name of the sprite");
    LOADBTN = new QPushButton("&Load Sprite");
    LOADBTN->setToolTip("Load the sprite from a file");
    EDITBTN = new QPushButton("&Edit Sprite");
    EDITBTN->setToolTip("Edit the sprite");
    left->addWidget(LOADBTN);
    left->addWidget(EDITBTN);
    WIDTHLABEL = new QLabel;
    HEIGHTLABEL = new QLabel;
    NUMBLABEL = new QLabel;
    left->addWidget(WIDTHLABEL);
    left->addWidget(HEIGHTLABEL);
    left->addWidget(NUMBLABEL);
    auto* stepRow = new QHBoxLayout;
    SHOWLABEL = new QLabel("Show:");
    NUMBERLABEL = new QLabel;
    // The arrow is set through a QToolButton pointer because the members PREVBTN and NEXTBTN are
    // plain QAbstractButton, which has no setArrowType.
    auto* previous = new QToolButton;
    previous->setArrowType(Qt::LeftArrow);
    previous->setToolTip("Show the previous subimage");
    auto* next = new QToolButton;
    next->setArrowType(Qt::RightArrow);
    next->setToolTip("Show the next subimage");
    PREVBTN = previous;
    NEXTBTN = next;
    stepRow->addWidget(SHOWLABEL);
    stepRow->addWidget(NUMBERLABEL);
    stepRow->addWidget(PREVBTN);
    stepRow->addWidget(NEXTBTN);
    stepRow->addStretch();
    left->addLayout(stepRow);
    TRANSPARENTCHECK = new QCheckBox("&Transparent");
    TRANSPARENTCHECK->setToolTip("Indicate whether the sprite has a transparent background");
    left->addWidget(TRANSPARENTCHECK);
    left->addStretch();
    OKBTN = addOkButton(left);
    return left;
}

// The origin, the bounding box and the collision and texture flags, shown in advanced mode.
void TSpriteForm::buildAdvancedPanel()
{
    // The panel is built in basic mode too and merely hidden, so the fill methods can set its
    // controls without asking for the mode.
    ADVANCEDPANEL = new QWidget;
    auto* advanced = new QVBoxLayout(ADVANCEDPANEL);
    auto* originBox = new QGroupBox(" Origin ");
    auto* origin = new QGridLayout(originBox);
    XEDIT = field();
    YEDIT = field();
    auto* xLabel = new QLabel("&X");
    auto* yLabel = new QLabel("&Y");
    xLabel->setBuddy(XEDIT);
    yLabel->setBuddy(YEDIT);
    CENTERBTN = new QPushButton("Center");
    CENTERBTN->setToolTip("Put the origin in the center of the image");
    origin->addWidget(xLabel, 0, 0);
    origin->addWidget(XEDIT, 0, 1);
    origin->addWidget(yLabel, 0, 2);
    origin->addWidget(YEDIT, 0, 3);
    origin->addWidget(CENTERBTN, 1, 0, 1, 4);
    advanced->addWidget(originBox);
    auto* boxBox = new QGroupBox(" Bounding Box ");
    auto* box = new QGridLayout(boxBox);
    // The group is no widget and no layout takes it over, so it needs the window as its parent to
    // be deleted with it. Its buttons exclude each other by default.
    BBOXGROUP = new QButtonGroup(this);
    const struct {
        const char* caption;
        const char* hint;
    } modes[] = {{"A&utomatic", "Compute the bounding box automatically based on the sprite images"},
                 {"&Full image", "Use the full image as bounding box"},
                 {"&Manual", "Specify the bounding box yourself"}};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(modes[i].caption);
        radio->setToolTip(modes[i].hint);
        // The button's id is the sprite's BBOXMODE value: a click passes it to the rules, and
        // FILLINBOX finds the button by it. The order of modes must therefore follow the mode
        // numbers.
        BBOXGROUP->addButton(radio, i);
        box->addWidget(radio, i, 0, 1, 4);
    }
    LEFTEDIT = field();
    RIGHTEDIT = field();
    TOPEDIT = field();
    BOTTOMEDIT = field();
    const struct {
        const char* caption;
        QSpinBox* edit;
    // Left and Top leave their letters to "&Load Sprite" and "&Transparent".
    } edges[] = {{"Left", LEFTEDIT}, {"&Right", RIGHTEDIT}, {"Top", TOPEDIT}, {"&Bottom", BOTTOMEDIT}};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(edges[i].caption);
        label->setBuddy(edges[i].edit);
        // Rows 0 to 2 hold the radio buttons, so the edges start at row 3, two to a row, each a
        // label and its field. Right (i = 1) gets row 3, columns 2 and 3; Top (i = 2) gets row 4,
        // columns 0 and 1.
        box->addWidget(label, 3 + i / 2, (i % 2) * 2);
        box->addWidget(edges[i].edit, 3 + i / 2, (i % 2) * 2 + 1);
    }
    advanced->addWidget(boxBox);
    PRECISECHECK = new QCheckBox("Precise &collision checking");
    SMOOTHCHECK = new QCheckBox("&Smooth edges");
    SMOOTHCHECK->setToolTip("Indicate whether the edges of the sprite must be smooth (only when transparent)");
    PRELOADCHECK = new QCheckBox("&Preload texture");
    PRELOADCHECK->setToolTip("Indicate whether to preload the images into texture memory when the game starts");
    advanced->addWidget(PRECISECHECK);
    advanced->addWidget(SMOOTHCHECK);
    advanced->addWidget(PRELOADCHECK);
    advanced->addStretch();
}

TSpriteForm::TSpriteForm(std::int32_t index) : props(index)
{
    setWindowTitle("Sprite Properties");
    // A unique_ptr owns the window, so Qt must not delete it on closing as well.
    setAttribute(Qt::WA_DeleteOnClose, false);

    QVBoxLayout* left = buildLeftPanel();
    buildAdvancedPanel();

    // The picture.
    PICTURE = new CPictureLabel;

    auto* row = new QHBoxLayout(this);
    row->addLayout(left);
    row->addWidget(ADVANCEDPANEL);
    QScrollArea* pictureScroll = pictureArea(PICTURE);
    row->addWidget(pictureScroll, 1);
    SHELL_COMPACTBUTTONS(this);
    // This waits until the row has given the panel a parent. Shown without one, it would open as a
    // window of its own.
    ADVANCEDPANEL->setVisible(PREF_ADVANCED);

    // The name is not part of the picture, so this handler skips edit and its redraw and has to
    // test filling itself.
    connect(NAMEEDIT, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!filling) props.NAMECHANGED(t.toStdString());
    });
    connect(LOADBTN, &QPushButton::clicked, this, [this] {
        if (props.LOADSPRITE()) FILLINFORM();
    });
    // SPRITE_EDIT takes a reference, hence the null test before it. Only when it reports a change
    // do the rules hear of it, and they do so before the form is filled, so that the controls show
    // the state EDITED leaves.
    connect(EDITBTN, &QPushButton::clicked, this, [this] {
        if (props.THESPRITE && SPRITE_EDIT(*props.THESPRITE)) {
            props.EDITED();
            FILLINFORM();
        }
    });
    // Stepping alters only which sub-image is shown, so the picture and its row are refreshed and
    // the other controls stay.
    connect(PREVBTN, &QAbstractButton::clicked, this, [this] {
        props.PREVIOUS();
        FILLINPICTURE();
    });
    connect(NEXTBTN, &QAbstractButton::clicked, this, [this] {
        props.NEXT();
        FILLINPICTURE();
    });
    connect(TRANSPARENTCHECK, &QCheckBox::toggled, this, [this](bool on) { edit([&] { return props.TRANSPARENT(on); }); });
    connect(SMOOTHCHECK, &QCheckBox::toggled, this, [this](bool on) { edit([&] { return props.SMOOTH(on); }); });
    connect(PRELOADCHECK, &QCheckBox::toggled, this, [this](bool on) { edit([&] { return props.PRELOAD(on); }); });
    connect(PRECISECHECK, &QCheckBox::toggled, this, [this](bool on) { edit([&] { return props.PRECISE(on); }); });
    connect(XEDIT, &QSpinBox::valueChanged, this, [this](int v) { edit([&] { return props.ORIGINX(v); }); });
    connect(YEDIT, &QSpinBox::valueChanged, this, [this](int v) { edit([&] { return props.ORIGINY(v); }); });
    connect(CENTERBTN, &QPushButton::clicked, this, [this] {
        props.CENTER();
        FILLINFORM();
    });
    // idClicked comes from the user's clicks only, not from setChecked in FILLINBOX. The refill
    // afterwards shows the box as the new mode left it and enables or disables the edge fields.
    connect(BBOXGROUP, &QButtonGroup::idClicked, this, [this](int mode) {
        edit([&] { return props.BBOXMODE(mode); });
        FILLINBOX();
    });
    const std::pair<QSpinBox*, TBoxEdge> edgeEdits[] = {
        {LEFTEDIT, TBoxEdge::Left}, {RIGHTEDIT, TBoxEdge::Right}, {TOPEDIT, TBoxEdge::Top}, {BOTTOMEDIT, TBoxEdge::Bottom}};
    // The init capture gives each lambda its own copy of the edge. It must not refer to the loop's
    // variable, which is gone when the signal arrives.
    for (auto [spin, which] : edgeEdits)
        connect(spin, &QSpinBox::valueChanged, this,
                [this, which = which](int v) { edit([&] { return props.BBOXEDGE(which, v); }); });
    // A drag calls this repeatedly. Positions that leave the origin as it was return early;
    // otherwise the whole form is filled, so that the X and Y fields follow the mouse.
    PICTURE->leftMouse = [this](int x, int y) {
        if (!props.PICTUREMOUSE(x, y)) return;
        FILLINFORM();
    };

    // The fill must precede the width measurement below, because the label texts and the hidden
    // stepping buttons count in the size hint. If the window is 60 pixels too wide, a picture
    // minimum of 200 becomes 140; if 190 too wide, it stops at 32.
    FILLINFORM();
    // Where the controls, showing what they say, leave the picture less than its usual least
    // width in the room a window has at the main window's default size (a wide font), the
    // picture gives way: it scrolls.
    if (const int over = minimumSizeHint().width() - SHELL_DEFAULTROOM.width(); over > 0)
        pictureScroll->setMinimumWidth(std::max(kLeastPicture, pictureScroll->minimumWidth() - over));
}

// Filling a control emits the same signals as a user's edit. The flag is tested before the handler
// runs, so a fill neither stores anything nor redraws the picture once per control.
template <class Edit> void TSpriteForm::edit(Edit change)
{
    if (filling) return;
    if (change()) FILLINPICTURE();
}

// The flag is simply cleared at the end, not put back to its former value. A caller that is itself
// filling must therefore finish first, as FILLINFORM does, or its remaining controls would count
// as edits.
void TSpriteForm::FILLINBOX()
{
    const CSprite* sprite = props.THESPRITE;
    if (!sprite) return;
    filling = true;
    // A value no field holds (read from a file) stays in the sprite until its field is edited.
    LEFTEDIT->setValue(sprite->BBOX.left);
    RIGHTEDIT->setValue(sprite->BBOX.right);
    TOPEDIT->setValue(sprite->BBOX.top);
    BOTTOMEDIT->setValue(sprite->BBOX.bottom);
    // button returns null for a mode without a radio button; the radio buttons then stay as they
    // were.
    if (QAbstractButton* radio = BBOXGROUP->button(sprite->BBOXMODE)) radio->setChecked(true);
    const bool manual = sprite->BBOXMODE == BBOX_MANUAL;
    for (QSpinBox* edge : {LEFTEDIT, RIGHTEDIT, TOPEDIT, BOTTOMEDIT}) edge->setEnabled(manual);
    filling = false;
}

// Without a sprite the controls keep what they show. The picture comes last and is drawn once,
// after all the fields are set.
void TSpriteForm::FILLINFORM()
{
    const CSprite* sprite = props.THESPRITE;
    if (!sprite) return;
    filling = true;
    NAMEEDIT->setText(text(SPRITE_NAME(props.INDEX)));
    WIDTHLABEL->setText("Width: " + QString::number(sprite->W));
    HEIGHTLABEL->setText("Height: " + QString::number(sprite->H));
    NUMBLABEL->setText("Number of subimages: " + QString::number(sprite->NUMB));
    TRANSPARENTCHECK->setChecked(sprite->TRANSP);
    SMOOTHCHECK->setChecked(sprite->I_SMOOTH);
    PRELOADCHECK->setChecked(sprite->I_PRELOAD);
    PRECISECHECK->setChecked(sprite->COLCHECK);
    XEDIT->setValue(sprite->XORIG);
    YEDIT->setValue(sprite->YORIG);
    filling = false;
    FILLINBOX();
    FILLINPICTURE();
}

void TSpriteForm::FILLINPICTURE()
{
    const CSprite* sprite = props.THESPRITE;
    const bool any = sprite && sprite->NUMB > 0;
    PICTURE->setVisible(any);
    // The bitmap handle is a temporary that lasts until this statement ends, so showImage can
    // count on the pointer only during the call.
    PICTURE->showImage(any ? props.PICTURE().get() : nullptr);
    NUMBERLABEL->setText(QString::number(props.IMGNUMB));
    // With three sub-images, index 0 shows only the next button, index 1 both and index 2 only the
    // previous one. With one image or none the whole row disappears.
    SHOWLABEL->setVisible(props.steppingShown());
    NUMBERLABEL->setVisible(props.steppingShown());
    PREVBTN->setVisible(props.previousShown());
    NEXTBTN->setVisible(props.nextShown());
}

void TSpriteForm::CLOSED()
{
    SPRITE_PROPERTIES_CLOSED(props.INDEX);
}

std::unique_ptr<IResourceForm> SPRITE_SHOWFORM(std::int32_t index)
{
    // An empty slot gives no window, and callers must expect null.
    if (!SPRITE_EXISTS(index)) return nullptr;
    return FORM_SHOW<TSpriteForm>(index);
}

}  // namespace vorge
