// Action_Form_Qt.cpp: the argument and motion dialogs and the road to each action editor.
#include "Forms/Action/Action_Form_Qt.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>

#include "Forms/Action/Action_Code_Qt.h"
#include "Forms/Action/Action_Main.h"
#include "Forms/Graphics/Graphics_SimpleImage_Qt.h"
#include "Forms/Image/Image_Kept_Qt.h"
#include "Library/Library_Main.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_File.h"
#include "Support/Support_Pictures.h"
#include "Support/Support_Shell_Qt.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

// The directions of the motion buttons, in the order of a numeric keypad's keys 1 to 9, as
// assistive technology names them.
constexpr const char* kDirectionNames[9] = {"down left", "down", "down right", "left", "no motion",
                                            "right",     "up left", "up", "up right"};

// Builds the argument and motion dialogs as one shared window and routes an action to the editor
// its kind asks for. SHOWNORMAL and SHOWMOTION fill the widgets, block in exec and write to the
// action only after OK, so a cancelled dialog leaves it unchanged. Argument values live in rules:
// paintRow and showWho copy them to the widgets, and readTyped brings typed text back before rules
// checks or stores it. ACTION_EDITPROPERTIES chooses between these dialogs, the code window and an
// external editor.
constexpr int kRowHeight = 28;
// The dialog's size, and the width of its argument names, where the names leave it so.
constexpr int kFormWidth = 420, kFormHeight = 330, kNameWidth = 130;

QToolButton* menuButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(Qt::DownArrow);
    return button;
}

// Red is in the lowest byte: 0x0000FF gives pure red and 0xFF0000 pure blue. A value of -1, which
// a row holds when its argument is no number, has all bits set and gives white.
QColor colourOf(std::int32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QFont fontOf(const RTextFont& f)
{
    QFont font(QString::fromStdString(f.name));
    // QFont accepts only point sizes above 0; for others the default size stays.
    if (f.size > 0) font.setPointSize(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setStrikeOut(f.strikeOut);
    font.setUnderline(f.underline);
    return font;
}

}  // namespace

TActionForm::TActionForm()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(kFormWidth, kFormHeight);

    picture = new TSimpleImage(this);
    picture->move(10, 24);

    values = new QWidget(this);
    values->setGeometry(50, 8, 360, ACTIONFORM_ROWS * kRowHeight);
    for (int i = 0; i < ACTIONFORM_ROWS; ++i) {
        const std::size_t r = std::size_t(i);
        labels[r] = new QLabel(values);
        labels[r]->setObjectName(QString("ValueText%1").arg(i));
        fields[r] = new QLineEdit(values);
        labels[r]->setBuddy(fields[r]);
        fields[r]->setObjectName(QString("ValueVal%1").arg(i));
        fields[r]->setAutoFillBackground(true);
        fields[r]->installEventFilter(this);
        menus[r] = menuButton(values);
        menus[r]->setObjectName(QString("MenuBtn%1").arg(i));
        // The row number is captured by value, because the click comes long after the loop
        // variable is gone.
        connect(menus[r], &QToolButton::clicked, this, [this, i] { SHOWVALMENU(i); });
    }

    motion = new QWidget(this);
    motion->setGeometry(values->geometry());
    directionsLabel = new QLabel("Directions:", motion);
    for (int k = 1; k <= 9; ++k) {
        // Laid out as a numeric keypad: 7 8 9 on top, 1 2 3 at the bottom. Each shows its
        // direction, and a pressed one its picture in white on blue.
        auto* button = new QToolButton(motion);
        button->setObjectName(QString("Motion%1").arg(k));
        button->setCheckable(true);
        QIcon arrow;
        arrow.addPixmap(SHELL_PICTURE(PICTURES_MOTION[k - 1]), QIcon::Normal, QIcon::Off);
        arrow.addPixmap(SHELL_PICTURE(PICTURES_MOTIONPRESSED[k - 1]), QIcon::Normal, QIcon::On);
        button->setIcon(arrow);
        button->setIconSize(QSize(PICTURES_MOTION[k - 1].width, PICTURES_MOTION[k - 1].height));
        // Columns run left to right and rows are flipped so that low keys lie at the bottom: k = 7
        // lands at (0, 20), k = 6 at (60, 50) and k = 1 at (0, 80).
        button->setGeometry(((k - 1) % 3) * 30, 20 + (2 - (k - 1) / 3) * 30, 28, 28);
        button->setAccessibleName(kDirectionNames[k - 1]);
        directions[std::size_t(k - 1)] = button;
    }
    speedLabel = new QLabel("Speed:", motion);
    speedLabel->move(120, 20);
    speed = new QLineEdit(motion);
    speed->setObjectName("SpeedEdit");
    speed->setGeometry(120, 40, 120, 22);
    speedLabel->setBuddy(speed);
    relative2 = new QCheckBox("Relative", motion);
    relative2->setObjectName("Relative2Btn");
    relative2->move(120, 72);

    who = new QGroupBox(" Applies to ", this);
    who->setObjectName("WhoBox");
    who->setGeometry(10, 190, 240, 95);
    self = new QRadioButton("Self", who);
    self->setToolTip("Apply action to object itself");
    self->move(10, 20);
    other = new QRadioButton("Other", who);
    other->setToolTip("Apply action to other object");
    other->move(10, 43);
    object = new QRadioButton("Object:", who);
    object->setToolTip("Apply action to particular object");
    object->move(10, 66);
    name = new QLineEdit(who);
    name->setObjectName("WhoName");
    name->setReadOnly(true);
    name->setGeometry(90, 64, 115, 22);
    name->installEventFilter(this);
    nameMenu = menuButton(who);
    nameMenu->setGeometry(208, 64, 22, 22);
    // The clicked signal comes from the user and not from setChecked, so showWho can set the
    // buttons without whoClicked writing back into rules.
    for (QRadioButton* button : {self, other, object}) connect(button, &QRadioButton::clicked, this, &TActionForm::whoClicked);
    connect(nameMenu, &QToolButton::clicked, this, &TActionForm::SHOWWHOMENU);

    relative = new QCheckBox("Relative", this);
    relative->setObjectName("RelativeBtn");
    relative->setToolTip("Values are relative to current values");
    relative->move(265, 200);
    notBox = new QCheckBox("NOT", this);
    notBox->setObjectName("NotBtn");
    notBox->setToolTip("Reverse the result of the question");
    notBox->move(265, 225);

    ok = new QPushButton("&OK", this);
    ok->setDefault(true);
    ok->setGeometry(220, 295, 90, 28);
    cancel = new QPushButton("&Cancel", this);
    cancel->setGeometry(320, 295, 90, 28);
    connect(ok, &QPushButton::clicked, this, &TActionForm::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The labels, fields and menu buttons of the rows have had no geometry until this call.
    placeRows(kNameWidth);
}

void TActionForm::placeRows(int nameWidth)
{
    // The captions placed by hand take the width they need in the font of the moment.
    for (QWidget* caption : std::initializer_list<QWidget*>{directionsLabel, speedLabel, relative2, self, other, object,
                                                            relative, notBox})
        caption->adjustSize();
    // What the names need past the usual width. A nameWidth of 170 gives 40: the fields start at
    // 175, the dialog becomes 460 wide and OK moves to 260.
    const int wider = nameWidth - kNameWidth;
    for (int i = 0; i < ACTIONFORM_ROWS; ++i) {
        const int y = i * kRowHeight;
        const std::size_t r = std::size_t(i);
        labels[r]->setGeometry(0, y + 3, nameWidth, 20);
        fields[r]->setGeometry(nameWidth + 5, y, 190, 22);
        menus[r]->setGeometry(nameWidth + 197, y, 22, 22);
    }
    values->resize(360 + wider, values->height());
    // The dialog grows by what the names need past their usual width; its buttons keep to
    // its right edge.
    setFixedSize(kFormWidth + wider, kFormHeight);
    // Counted from the fixed starting positions and not from where the buttons are now, so
    // repeated calls do not add up and a narrower use moves them back.
    ok->move(220 + wider, ok->y());
    cancel->move(320 + wider, cancel->y());
}

void TActionForm::showImage(const CAction& action)
{
    const CActionDefinition* d = action.GETDEFINITION();
    // An action without a definition clears the picture: no image list and index -1.
    picture->SETIMGLIST(d ? d->S_IMAGELIST : nullptr);
    picture->SETIMGINDEX(d ? d->S_IMAGEINDEX : -1);
}

void TActionForm::paintRow(int i)
{
    const std::size_t r = std::size_t(i);
    const RValueRow& row = rules.rows[r];
    labels[r]->setVisible(row.visible);
    fields[r]->setVisible(row.visible);
    menus[r]->setVisible(row.visible && row.hasMenuButton());
    // The widgets of a hidden row keep their old contents; they are filled again when the row is
    // next shown.
    if (!row.visible) return;
    labels[r]->setText(QString::fromStdString(row.name));
    QLineEdit* field = fields[r];
    field->setReadOnly(row.readOnly());
    // The fields are reused between actions, so both colours and the font are set on each paint.
    // White, black and the label's font undo what a colour or font argument left there earlier.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, row.VAL_KIND == 13 ? colourOf(row.VAL_VAL) : QColor(Qt::white));
    palette.setColor(QPalette::Text, row.VAL_KIND == 15 ? colourOf(row.font.color) : QColor(Qt::black));
    field->setPalette(palette);
    field->setFont(row.VAL_KIND == 15 ? fontOf(row.font) : labels[r]->font());
    field->setText(QString::fromStdString(row.shownText()));
}

void TActionForm::SHOWVALMENU(int i)
{
    if (rules.rows[std::size_t(i)].VAL_KIND == 0) return;
    if (rules.SHOWVALMENU(i)) paintRow(i);
}

void TActionForm::showWho()
{
    who->setVisible(rules.whoShown);
    name->setText(QString::fromStdString(rules.whoName));
    self->setChecked(rules.whoChoice == CActionForm::TWho::Self);
    other->setChecked(rules.whoChoice == CActionForm::TWho::Other);
    object->setChecked(rules.whoChoice == CActionForm::TWho::Object);
    // Read after all three buttons are set, since checking one radio button unchecks its siblings.
    name->setVisible(object->isChecked());
    nameMenu->setVisible(object->isChecked());
}

void TActionForm::whoClicked()
{
    // Only the choice changes. rules.whoTag keeps the object, so switching to Self and back to
    // Object finds the same one.
    rules.whoChoice = self->isChecked() ? CActionForm::TWho::Self
                      : other->isChecked() ? CActionForm::TWho::Other
                                           : CActionForm::TWho::Object;
    name->setVisible(object->isChecked());
    nameMenu->setVisible(object->isChecked());
}

void TActionForm::SHOWWHOMENU()
{
    // whoChoice needs no update here, because the name field and its menu button show only while
    // Object is checked.
    if (rules.SHOWWHOMENU()) name->setText(QString::fromStdString(rules.whoName));
}

bool TActionForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == name) {
            SHOWWHOMENU();
            return true;
        }
        // A press on a picked field opens its menu or dialog and is consumed. A typed field is not
        // read-only, so its press passes on and places the cursor.
        for (int i = 0; i < ACTIONFORM_ROWS; ++i)
            if (watched == fields[std::size_t(i)] && rules.rows[std::size_t(i)].readOnly()) {
                SHOWVALMENU(i);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void TActionForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Skipped in the motion dialog, where values is hidden, and for an action without arguments.
    // Text is selected only in a typed field, so that typing replaces it.
    if (values->isVisible() && fields[0]->isVisible()) {
        fields[0]->setFocus();
        if (!fields[0]->isReadOnly()) fields[0]->selectAll();
    }
}

// Only kind 0 needs this, since picked values enter rules at the moment they are chosen. Hidden
// rows of kind 0 are read too, without effect: REFUSAL tests for visibility and GETVALUES stops at
// the argument count.
void TActionForm::readTyped()
{
    for (int i = 0; i < ACTIONFORM_ROWS; ++i)
        if (RValueRow& row = rules.rows[std::size_t(i)]; row.VAL_KIND == 0)
            row.text = fields[std::size_t(i)]->text().toStdString();
}

void TActionForm::okClicked()
{
    // shown is null for the motion dialog, which has no rows to check and is accepted at once.
    if (shown != nullptr) {
        // Must come before REFUSAL, which looks at the rows and not at the fields.
        readTyped();
        // The dialog stays open on values the action cannot take, and says why.
        if (const std::string why = rules.REFUSAL(*shown); !why.empty()) {
            common::SHOWMESSAGE(why, common::TDialogKind::Warning);
            fields[0]->setFocus();
            return;
        }
    }
    accept();
}

bool TActionForm::SHOWNORMAL(CAction& action)
{
    const CActionDefinition* d = action.GETDEFINITION();
    if (d == nullptr) return false;
    // Kept for okClicked, which checks the rows against this definition while exec is running.
    shown = d;
    showImage(action);
    values->setVisible(true);
    motion->setVisible(false);
    rules.SETWHO(action.ACT_WHO, d->S_APPLYTO);
    showWho();
    setWindowTitle(QString::fromStdString(d->S_SHORTDESC));
    rules.SHOWVALUES(action, *d);
    // Has to precede the width measurement below, which relies on the texts and visibility that
    // paintRow gives the labels.
    for (int i = 0; i < ACTIONFORM_ROWS; ++i) paintRow(i);
    // The names take the width their longest needs, and at least their usual width.
    int nameWidth = kNameWidth;
    // isHidden looks at the label's own state. The dialog is not on screen yet, so isVisible would
    // be false for every label here.
    for (const QLabel* label : labels)
        if (!label->isHidden()) nameWidth = std::max(nameWidth, label->sizeHint().width());
    placeRows(nameWidth);
    // Both boxes are loaded even when hidden, because their states are written back after OK; a
    // hidden one thus returns the value the action already had.
    relative->setVisible(d->S_RELATIVE);
    relative->setChecked(action.ACT_RELATIVE);
    notBox->setVisible(d->S_QUESTION);
    notBox->setChecked(action.ACT_ISNOT);
    if (exec() != QDialog::Accepted) return false;
    readTyped();
    // With the panel hidden the choice is still the one SETWHO derived from ACT_WHO, so the same
    // value comes back.
    action.ACT_WHO = rules.GETWHO();
    rules.GETVALUES(action, *d);
    action.ACT_RELATIVE = relative->isChecked();
    action.ACT_ISNOT = notBox->isChecked();
    return true;
}

bool TActionForm::SHOWMOTION(CAction& action)
{
    const CActionDefinition* d = action.GETDEFINITION();
    if (d == nullptr) return false;
    // Tells okClicked that there are no argument rows to check. A definition left from an earlier
    // argument dialog would otherwise be tested against stale rows.
    shown = nullptr;
    showImage(action);
    // The window is shared, so an argument dialog with long names may have left it wider; this
    // restores the usual size.
    placeRows(kNameWidth);
    values->setVisible(false);
    motion->setVisible(true);
    relative->setVisible(false);
    notBox->setVisible(false);
    rules.SETWHO(action.ACT_WHO, true);
    showWho();
    setWindowTitle(QString::fromStdString(ACTION_DESCRIPTION(action)));
    const std::array<bool, 9> pressed = MOTION_DIRECTIONS(action.ACT_ARGSTRING[0]);
    for (std::size_t k = 0; k < pressed.size(); ++k) directions[k]->setChecked(pressed[k]);
    speed->setText(QString::fromStdString(action.ACT_ARGSTRING[1]));
    relative2->setVisible(true);
    relative2->setChecked(action.ACT_RELATIVE);
    if (exec() != QDialog::Accepted) return false;
    std::array<bool, 9> chosen{};
    for (std::size_t k = 0; k < chosen.size(); ++k) chosen[k] = directions[k]->isChecked();
    // The first argument is rewritten as nine characters of 0 and 1, so after OK a shorter or
    // differently written value is normalised even if no button was touched.
    action.ACT_ARGSTRING[0] = MOTION_VALUE(chosen);
    action.ACT_ARGSTRING[1] = speed->text().toStdString();
    action.ACT_WHO = rules.GETWHO();
    action.ACT_RELATIVE = relative2->isChecked();
    return true;
}

TActionForm& ACTIONFORM()
{
    return IMAGE_KEPTWINDOW<TActionForm>();
}

bool ACTION_SHOWNORMAL(CAction& action)
{
    return ACTIONFORM().SHOWNORMAL(action);
}

bool ACTION_SHOWMOTION(CAction& action)
{
    return ACTIONFORM().SHOWMOTION(action);
}

bool ACTION_SHOWEDITOR(CAction& action, bool isCode)
{
    // A reference into the action, so assigning to text below changes the argument directly.
    std::string& text = action.ACT_ARGSTRING[0];
    // The external editor handles only the text. ACT_WHO stays as it is, isCode plays no part, and
    // text that comes back the same counts as no edit.
    if (PREF_OUTSIDECODEEDITOR()) {
        std::string edited;
        {
            // The inner block ends this object's lifetime as soon as the external editor call
            // returns, before the result is compared.
            CMainFormHidden hidden;
            edited = common::FILE_EDITEXTERNAL(text, PREF_CODEEDITOR);
        }
        if (edited == text) return false;
        text = edited;
        return true;
    }
    // The window works on copies, and the action takes both values only when it reports a kept
    // change.
    std::string code = text;
    std::int32_t who = action.ACT_WHO;
    if (!ACTION_SHOWCODEFORM(code, who, ACTION_DESCRIPTION(action), true, isCode)) return false;
    action.ACT_WHO = who;
    text = code;
    return true;
}

// The result says whether the action is accepted, not whether it changed: an action with nothing
// to edit gives true without a window. An unknown action is stopped here with a message, while the
// dialogs themselves return false silently when the definition is missing.
bool ACTION_EDITPROPERTIES(CAction* action)
{
    if (action == nullptr) return false;
    switch (ACTION_EDITORKIND(*action)) {
    case TActionEditor::Unknown:
        common::SHOWMESSAGE("Cannot edit unknown action.");
        return false;
    case TActionEditor::Normal: return ACTION_SHOWNORMAL(*action);
    case TActionEditor::Nothing: return true;
    case TActionEditor::Motion: return ACTION_SHOWMOTION(*action);
    case TActionEditor::Code: return ACTION_SHOWEDITOR(*action, true);
    case TActionEditor::Text: return ACTION_SHOWEDITOR(*action, false);
    case TActionEditor::None: return false;
    }
    // Each named kind returns inside the switch, so only a value outside the enumeration would get
    // here.
    return false;
}

}  // namespace vorge
