// Sound_Form_Qt.cpp: the sound window's widgets.
#include "Forms/Sound/Sound_Form_Qt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "Support/Support_Shell_Qt.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

// The tick interval only spaces the marks: a range of 30 to 100 with 7 gives ten equal gaps, as
// does -50 to 50 with 10. A page step moves the bar by 10 in either case.
QSlider* trackBar(int low, int high, int tick, const char* hint)
{
    auto* bar = new QSlider(Qt::Horizontal);
    bar->setRange(low, high);
    bar->setTickInterval(tick);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setPageStep(10);
    bar->setToolTip(hint);
    return bar;
}

// The outside editor runs while the main window is hidden.
bool runHidden(const std::string& program, const std::string& file)
{
    // The object lives until the return, so it spans the whole run of the editor, which
    // SOUND_RUNEDITOR waits for.
    CMainFormHidden hidden;
    return SOUND_RUNEDITOR(program, file);
}

}  // namespace

TSoundForm::TSoundForm(std::int32_t index) : props(index)
{
    setWindowTitle("Sound Properties");
    auto* column = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel("&Name:");
    NAMEEDIT = new QLineEdit;
    NAMEEDIT->setToolTip("The name of the sound");
    nameLabel->setBuddy(NAMEEDIT);
    // Focus given to the window goes to the name field.
    setFocusProxy(NAMEEDIT);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(NAMEEDIT);
    column->addLayout(nameRow);
    FILENAMELABEL = new QLabel;
    column->addWidget(FILENAMELABEL);
    auto* fileRow = new QHBoxLayout;
    FILEBTN = new QPushButton("&Load Sound");
    FILEBTN->setToolTip("Load the sound from a file");
    PLAYBTN = new QToolButton;
    PLAYBTN->setIcon(TOOLBARICON(TOOLBAR_PLAY));
    PLAYBTN->setToolTip("Play the sound");
    STOPBTN = new QToolButton;
    STOPBTN->setIcon(TOOLBARICON(TOOLBAR_STOP));
    STOPBTN->setToolTip("Stop the sound");
    SAVEBTN = new QPushButton("Sa&ve Sound");
    SAVEBTN->setToolTip("Save the sound to a file");
    fileRow->addWidget(FILEBTN);
    fileRow->addWidget(PLAYBTN);
    fileRow->addWidget(STOPBTN);
    column->addLayout(fileRow);
    column->addWidget(SAVEBTN);

    ADVANCEDPANEL = new QWidget;
    auto* advanced = new QVBoxLayout(ADVANCEDPANEL);
    advanced->setContentsMargins(0, 0, 0, 0);
    auto* groups = new QHBoxLayout;
    KINDGROUP = new QGroupBox(" Kind ");
    KINDGROUP->setToolTip("Set the kind of sound");
    auto* kinds = new QVBoxLayout(KINDGROUP);
    KINDBUTTONS = new QButtonGroup(this);
    int kind = 0;
    for (const char* caption : {"Normal sound", "Background music", "3D sound", "Use multimedia player"}) {
        auto* radio = new QRadioButton(caption);
        kinds->addWidget(radio);
        // The button's id is the kind itself, 0 to 3 in the order of the captions: a click passes
        // it to KIND, and FILLINFORM finds the button by S_KIND. Reordering the captions would
        // change what the stored kinds mean.
        KINDBUTTONS->addButton(radio, kind++);
    }
    // The effects are not applied on this platform: the boxes change nothing.
    EFFECTSGROUP = new QGroupBox(" Effects ");
    EFFECTSGROUP->setToolTip("Set the effects to apply to the sound");
    auto* effects = new QVBoxLayout(EFFECTSGROUP);
    for (const char* caption : {"Chorus", "Echo", "Gargle", "Flanger", "Reverb"}) effects->addWidget(new QCheckBox(caption));
    groups->addWidget(KINDGROUP);
    groups->addWidget(EFFECTSGROUP);
    advanced->addLayout(groups);
    auto* bars = new QFormLayout;
    // Positions are hundredths of the volume, so the bar covers 0.3 to 1.0.
    VOLUMEBAR = trackBar(30, 100, 7, "Indicates the default volume for the sound");
    // Positions are fiftieths of the pan, so -50 to 50 covers -1.0 to 1.0.
    PANBAR = trackBar(-50, 50, 10, "Indicates the default pan for the sound");
    bars->addRow("Volume:", VOLUMEBAR);
    bars->addRow("Pan:", PANBAR);
    advanced->addLayout(bars);
    PRELOADCHECK = new QCheckBox("&Preload");
    PRELOADCHECK->setToolTip("Indicates whether to preload the sound when the game starts");
    advanced->addWidget(PRELOADCHECK);
    EDITSOUNDBTN = new QPushButton("&Edit Sound");
    EDITSOUNDBTN->setToolTip("Edit the sound using an external sound editor");
    advanced->addWidget(EDITSOUNDBTN);
    column->addWidget(ADVANCEDPANEL);
    // Without advanced mode the window holds the plain controls and is shorter.
    ADVANCEDPANEL->setVisible(PREF_ADVANCED);
    column->addStretch();
    OKBTN = addOkButton(column);

    // textChanged also fires when the program sets the text, so busy keeps a refill from being
    // taken for the user's typing. The same holds for the check box and the two bars below.
    connect(NAMEEDIT, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!busy) props.NAMECHANGED(t.toStdString());
    });
    connect(FILEBTN, &QPushButton::clicked, this, [this] {
        // A cancelled dialog returns false and leaves the controls as they are.
        if (props.LOADSOUND()) FILLINFORM();
    });
    connect(SAVEBTN, &QPushButton::clicked, this, [this] { props.SAVESOUND(); });
    connect(PLAYBTN, &QToolButton::clicked, this, [this] { props.PLAY(); });
    connect(STOPBTN, &QToolButton::clicked, this, [this] { props.STOP(); });
    connect(KINDBUTTONS, &QButtonGroup::idClicked, this, [this](int id) {
        // KIND refuses the kind the sound already has, so clicking the checked button neither
        // marks a change nor refills the window.
        if (!busy && props.KIND(id)) FILLINFORM();
    });
    connect(PRELOADCHECK, &QCheckBox::toggled, this, [this](bool on) {
        if (!busy) props.PRELOAD(on);
    });
    connect(VOLUMEBAR, &QSlider::valueChanged, this, [this](int p) {
        if (!busy) props.VOLUME(p);
    });
    connect(PANBAR, &QSlider::valueChanged, this, [this](int p) {
        if (!busy) props.PAN(p);
    });
    connect(EDITSOUNDBTN, &QPushButton::clicked, this, [this] {
        // runHidden takes the place of the default runner. The controls are refilled only when the
        // editor gave back different bytes.
        if (props.EDITSOUND(runHidden)) FILLINFORM();
    });

    // The first fill comes after the connections, so it too relies on busy to keep the handlers
    // quiet.
    FILLINFORM();
}

void TSoundForm::FILLINFORM()
{
    const CSound* sound = props.THESOUND;
    if (!sound) return;
    // Setting a control emits its change signal, and the handlers would write the shown value
    // back. A volume of 0.333, for example, is shown at position 33 and would be stored again as
    // 0.33, marking the sound changed merely by opening its window.
    busy = true;
    const QString name = QString::fromStdString(SOUND_NAME(props.INDEX));
    // setText moves the cursor to the end and clears the undo history, so a field that already
    // shows the name is left alone.
    if (NAMEEDIT->text() != name) NAMEEDIT->setText(name);
    FILENAMELABEL->setText("Filename: " + QString::fromStdString(sound->S_ORIGNAME));
    if (QAbstractButton* button = KINDBUTTONS->button(sound->S_KIND)) {
        button->setChecked(true);
    } else {
        // A kind no button stands for leaves them all off.
        KINDBUTTONS->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, so exclusivity is off
        // just for this loop.
        for (QAbstractButton* b : KINDBUTTONS->buttons()) b->setChecked(false);
        KINDBUTTONS->setExclusive(true);
    }
    // A volume outside the bar's range is shown at its nearest end, while the sound keeps its own
    // value until the user moves the bar.
    VOLUMEBAR->setValue(SOUND_VOLUMEPOSITION(sound->S_VOLUME));
    PANBAR->setValue(SOUND_PANPOSITION(sound->S_PAN));
    PRELOADCHECK->setChecked(sound->S_PRELOAD);
    // Each path that sets busy must reach this line, or the window would ignore later edits.
    busy = false;
}

bool TSoundForm::event(QEvent* event)
{
    // A sound stops when the user turns to another window. The event still goes on to the base
    // class, which must see it as usual.
    if (event->type() == QEvent::WindowDeactivate) props.STOP();
    return TPropertiesForm::event(event);
}

void TSoundForm::CLOSED()
{
    SOUND_PROPERTIES_CLOSED(props.INDEX);
}

std::unique_ptr<IResourceForm> SOUND_SHOWFORM(std::int32_t index)
{
    // An index without a sound gives no window, so the caller must be ready for null.
    if (!SOUND_EXISTS(index)) return nullptr;
    return FORM_SHOW<TSoundForm>(index);
}

}  // namespace vorge
