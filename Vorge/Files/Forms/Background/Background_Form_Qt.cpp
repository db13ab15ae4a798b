// Background_Form_Qt.cpp: the background window's widgets.
#include "Forms/Background/Background_Form_Qt.h"

#include <algorithm>

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "Forms/Image/Image_EditForm_Qt.h"
#include "Forms/Resource/Resource_Form_Qt.h"
#include "Resource/Resource_Kinds.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

// The tile values' largest.
constexpr int kTileMost = 10000;

}  // namespace

// The widgets are built first and filled last. For a slot without a background FILLINFORM returns
// at once, and the controls stay as they were made.
TBackgroundForm::TBackgroundForm(std::int32_t index) : props(index)
{
    setWindowTitle("Background Properties");
    auto* left = new QVBoxLayout;
    NAMEEDIT = addNameRow(left, "The name of the background");
    FILEBTN = new QPushButton("&Load Background");
    EDITBTN = new QPushButton("&Edit Background");
    left->addWidget(FILEBTN);
    left->addWidget(EDITBTN);
    WIDTHLABEL = new QLabel;
    HEIGHTLABEL = new QLabel;
    left->addWidget(WIDTHLABEL);
    left->addWidget(HEIGHTLABEL);
    TRANSPARENTCHECK = new QCheckBox("&Transparent");
    SMOOTHCHECK = new QCheckBox("&Smooth edges");
    PRELOADCHECK = new QCheckBox("&Preload texture");
    TILESETCHECK = new QCheckBox("&Use as tile set");
    for (QCheckBox* check : {TRANSPARENTCHECK, SMOOTHCHECK, PRELOADCHECK, TILESETCHECK}) left->addWidget(check);

    TILEPROPERTYGROUP = new QGroupBox(" Tile Properties ");
    auto* tiles = new QFormLayout(TILEPROPERTYGROUP);
    // Each row ties a label to the member that will hold the spin box and to the background field
    // it edits; the loop creates the box and stores it through the pointer.
    const struct {
        const char* label;
        QSpinBox** value;
        std::int32_t CBackground::*field;
    } tileFields[] = {{"Tile Width:", &TILEWIDTHVALUE, &CBackground::I_TILEWIDTH},
                      {"Tile Height:", &TILEHEIGHTVALUE, &CBackground::I_TILEHEIGHT},
                      {"Horizontal Offset:", &TILEXOFFVALUE, &CBackground::I_TILEXOFF},
                      {"Vertical Offset:", &TILEYOFFVALUE, &CBackground::I_TILEYOFF},
                      {"Horizontal Sep:", &TILEHSEPVALUE, &CBackground::I_TILEHSEP},
                      {"Vertical Sep:", &TILEVSEPVALUE, &CBackground::I_TILEVSEP}};
    for (const auto& f : tileFields) {
        auto* spin = new QSpinBox;
        spin->setRange(0, kTileMost);
        *f.value = spin;
        tiles->addRow(f.label, spin);
        // The table is gone when the constructor ends, so the handler keeps its own copy of the
        // member pointer.
        const auto field = f.field;
        connect(spin, &QSpinBox::valueChanged, this, [this, field](int v) {
            // A stored value refills the form, which also redraws the tile grid in the picture.
            if (!filling && props.TILEVALUE(field, v)) FILLINFORM();
        });
    }
    left->addWidget(TILEPROPERTYGROUP);
    left->addStretch();
    OKBTN = addOkButton(left);

    BACKGROUNDIMAGE = new CPictureLabel;
    auto* row = new QHBoxLayout(this);
    row->addLayout(left);
    row->addWidget(pictureArea(BACKGROUNDIMAGE), 1);

    connect(NAMEEDIT, &QLineEdit::textChanged, this, [this](const QString& t) {
        // No refill follows a rename: the new text is already in the field, and no other control
        // here shows the name.
        if (!filling) props.NAMECHANGED(t.toStdString());
    });
    connect(FILEBTN, &QPushButton::clicked, this, [this] {
        if (props.LOADBACKGROUND()) FILLINFORM();
    });
    connect(EDITBTN, &QPushButton::clicked, this, [this] {
        const auto edit = [](CBitmap& image, bool allowResize, bool transparent) {
            // IMAGE_EDIT needs a variable for its last argument; what it leaves there is not used.
            std::int32_t next = 0;
            return IMAGE_EDIT(image, allowResize, transparent, true, false, false, next);
        };
        if (props.EDITBACKGROUND(edit)) FILLINFORM();
    });
    const std::pair<QCheckBox*, bool (CBackgroundProperties::*)(bool)> checks[] = {
        {TRANSPARENTCHECK, &CBackgroundProperties::TRANSPARENT},
        {SMOOTHCHECK, &CBackgroundProperties::SMOOTH},
        {PRELOADCHECK, &CBackgroundProperties::PRELOAD},
        {TILESETCHECK, &CBackgroundProperties::TILESET}};
    // The handler is copied in the capture because it is a structured binding, which C++17 does
    // not let a lambda capture by name.
    for (auto [check, handler] : checks)
        connect(check, &QCheckBox::toggled, this, [this, handler = handler](bool on) {
            if (!filling && (props.*handler)(on)) FILLINFORM();
        });

    // This comes last because it touches every control made above.
    FILLINFORM();
}

void TBackgroundForm::FILLINFORM()
{
    const CBackground* background = props.THEBACKGROUND;
    if (!background) return;
    // setChecked, setText and setValue emit the same signals as the user's edits. A tile width of
    // 20000 shows as 10000, the box's limit, and without this flag that 10000 would be stored in
    // the background.
    filling = true;
    // Setting the text moves the cursor to the end and clears the field's undo history, so a name
    // that already matches is left alone while the user types.
    if (NAMEEDIT->text().toStdString() != BACKGROUND_NAME(props.INDEX))
        NAMEEDIT->setText(QString::fromStdString(BACKGROUND_NAME(props.INDEX)));
    WIDTHLABEL->setText("Width: " + QString::number(background->W));
    HEIGHTLABEL->setText("Height: " + QString::number(background->H));
    TRANSPARENTCHECK->setChecked(background->TRANSP);
    SMOOTHCHECK->setChecked(background->I_SMOOTH);
    PRELOADCHECK->setChecked(background->I_PRELOAD);
    TILESETCHECK->setChecked(background->I_ISTILESET);
    SMOOTHCHECK->setVisible(PREF_ADVANCED);
    PRELOADCHECK->setVisible(PREF_ADVANCED);
    TILESETCHECK->setVisible(PREF_ADVANCED);
    // A value no field holds (read from a file) stays in the background until its field
    // is edited.
    TILEWIDTHVALUE->setValue(background->I_TILEWIDTH);
    TILEHEIGHTVALUE->setValue(background->I_TILEHEIGHT);
    TILEXOFFVALUE->setValue(background->I_TILEXOFF);
    TILEYOFFVALUE->setValue(background->I_TILEYOFF);
    TILEHSEPVALUE->setValue(background->I_TILEHSEP);
    TILEVSEPVALUE->setValue(background->I_TILEVSEP);
    // Read before the visibility changes, to notice the moment the group appears. isVisibleTo
    // answers even while the window itself is not shown yet.
    const bool tilesWereShown = TILEPROPERTYGROUP->isVisibleTo(this);
    TILEPROPERTYGROUP->setVisible(props.tilesShown());
    filling = false;
    // Growing only at that moment leaves a height the user chose later as it is during further
    // edits.
    if (props.tilesShown() && !tilesWereShown) growToFit();
    FILLINPICTURE();
}

void TBackgroundForm::growToFit()
{
    // The sub-window of the main window's area, which does not grow with what it holds by
    // itself; a window of its own does.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub) return;
    // The layout is worked out now; otherwise the size hint could still be the one without the
    // tile fields.
    layout()->activate();
    const int wanted = sub->minimumSizeHint().height();
    // The window only ever grows here, it is never made smaller.
    if (sub->height() >= wanted) return;
    // Within the area where it can: the window moves up rather than reach below it.
    if (const QMdiArea* area = sub->mdiArea()) {
        // In an area 600 high, a window at y 200 that wants 500 would end at 700, so it moves up
        // to 100. One that wants 700 goes to 0 and reaches below the area.
        const int room = area->viewport()->height();
        if (sub->y() + wanted > room) sub->move(sub->x(), std::max(0, room - wanted));
    }
    sub->resize(sub->width(), wanted);
}

void TBackgroundForm::FILLINPICTURE()
{
    // The temporary bitmap lives until the end of this statement, so the pointer holds for the
    // whole call.
    BACKGROUNDIMAGE->showImage(props.PICTURE().get());
}

void TBackgroundForm::CLOSED()
{
    BACKGROUND_PROPERTIES_CLOSED(props.INDEX);
}

std::unique_ptr<IResourceForm> BACKGROUND_SHOWFORM(std::int32_t index)
{
    // An index without a background gets no window.
    if (!BACKGROUND_EXISTS(index)) return nullptr;
    return FORM_SHOW<TBackgroundForm>(index);
}

}  // namespace vorge
