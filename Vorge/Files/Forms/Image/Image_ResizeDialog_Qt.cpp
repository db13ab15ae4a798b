// Image_ResizeDialog_Qt.cpp: the resize dialog's widgets.
#include "Forms/Image/Image_ResizeDialog_Qt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "Forms/Image/Image_Kept_Qt.h"

namespace vorge {

namespace {

// Runs a modal dialog whose four number fields show one image size as percentages and as pixels.
// An edit in a field goes to the matching method of values, and then all four fields are refilled
// from values, so the widgets do no arithmetic of their own. FILLIN marks such a refill, because
// the signals it sets off must not count as edits. EXECUTE brackets exec() with values.begin() and
// values.end(), and showEvent brings the widgets in line with values in between.
QSpinBox* spinBox(int most)
{
    auto* box = new QSpinBox;
    // The range also limits setValue, so a larger number coming from values shows as the field's
    // maximum.
    box->setRange(0, most);
    return box;
}

}  // namespace

TResizeDialog::TResizeDialog()
{
    auto* sizes = new QGroupBox(" New Size ");
    auto* grid = new QGridLayout(sizes);
    widthPercent = spinBox(100000);
    widthPixels = spinBox(10000);
    heightPercent = spinBox(100000);
    heightPixels = spinBox(10000);
    auto* widthLabel = new QLabel("&Width:");
    widthLabel->setBuddy(widthPercent);
    auto* heightLabel = new QLabel("&Height:");
    heightLabel->setBuddy(heightPercent);
    grid->addWidget(widthLabel, 0, 0);
    grid->addWidget(widthPercent, 0, 1);
    grid->addWidget(new QLabel("%"), 0, 2);
    grid->addWidget(widthPixels, 0, 3);
    grid->addWidget(new QLabel("pixels"), 0, 4);
    grid->addWidget(heightLabel, 1, 0);
    grid->addWidget(heightPercent, 1, 1);
    grid->addWidget(new QLabel("%"), 1, 2);
    grid->addWidget(heightPixels, 1, 3);
    grid->addWidget(new QLabel("pixels"), 1, 4);
    keepAspect = new QCheckBox("Keep &aspect ratio");
    // Checked before the toggled signal is connected, so this does not reach values.
    keepAspect->setChecked(true);
    grid->addWidget(keepAspect, 2, 0, 1, 5);

    // The anchor buttons in keypad order: 7 8 9 on the top row.
    PositionPanel = new QGroupBox(" Position ");
    auto* keypad = new QGridLayout(PositionPanel);
    corners = new QButtonGroup(this);
    for (int tag = 1; tag <= 9; ++tag) {
        auto* button = new QToolButton;
        button->setObjectName(QString("Corner%1").arg(tag));
        button->setCheckable(true);
        button->setFixedSize(24, 24);
        corners->addButton(button, tag);
        // Tag 7 gives row 2 - 6 / 3 = 0 and column 0, the top left; tag 3 gives row 2 - 2 / 3 = 2
        // and column 2, the bottom right.
        keypad->addWidget(button, 2 - (tag - 1) / 3, (tag - 1) % 3);
    }
    QualityPanel = new QGroupBox(" Quality ");
    auto* qualityColumn = new QVBoxLayout(QualityPanel);
    qualities = new QButtonGroup(this);
    const char* names[] = {"&Poor", "&Normal", "&Good", "&Very Good", "&Excellent"};
    for (int tag = 1; tag <= 5; ++tag) {
        auto* button = new QRadioButton(names[tag - 1]);
        button->setObjectName(QString("Quality%1").arg(tag));
        qualities->addButton(button, tag);
        qualityColumn->addWidget(button);
    }
    auto* buttons = new QDialogButtonBox;
    buttons->addButton("&OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);

    auto* options = new QHBoxLayout;
    options->addWidget(PositionPanel);
    options->addWidget(QualityPanel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(sizes);
    column->addLayout(options);
    column->addWidget(buttons);
    // Keeps the window at its layout's size hint, so it shrinks when a panel is hidden and the
    // user can't resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // valueChanged also fires when setValue is called from code, which is why these four
    // connections go through fieldChanged and its FILLIN check.
    connect(widthPercent, &QSpinBox::valueChanged, this,
            [this](int v) { fieldChanged(&CResizeDialog::widthPercentChanged, v); });
    connect(heightPercent, &QSpinBox::valueChanged, this,
            [this](int v) { fieldChanged(&CResizeDialog::heightPercentChanged, v); });
    connect(widthPixels, &QSpinBox::valueChanged, this,
            [this](int v) { fieldChanged(&CResizeDialog::widthPixelsChanged, v); });
    connect(heightPixels, &QSpinBox::valueChanged, this,
            [this](int v) { fieldChanged(&CResizeDialog::heightPixelsChanged, v); });
    // Needs no FILLIN check, since a refill never touches the check box.
    connect(keepAspect, &QCheckBox::toggled, this, [this](bool on) {
        values.keepAspectChanged(on);
        FILLINDATA();
    });
    // idClicked comes from a click, not from setChecked, so the checking done in showEvent does
    // not write back to values.
    connect(corners, &QButtonGroup::idClicked, this, [this](int tag) { values.NEWCORNER = tag; });
    connect(qualities, &QButtonGroup::idClicked, this, [this](int tag) { values.NEWQUALITY = tag; });
}

void TResizeDialog::SETSHOWPOSITION(bool show) { PositionPanel->setVisible(show); }

void TResizeDialog::SETSHOWQUALITY(bool show) { QualityPanel->setVisible(show); }

bool TResizeDialog::EXECUTE()
{
    values.begin();
    const bool ok = exec() == QDialog::Accepted;
    values.end(ok);
    return ok;
}

bool TResizeDialog::ASK(const QString& caption, bool showPosition, bool showQuality, std::int32_t w, std::int32_t h)
{
    setWindowTitle(caption);
    SETSHOWPOSITION(showPosition);
    SETSHOWQUALITY(showQuality);
    SETIMAGEWIDTH(w);
    SETIMAGEHEIGHT(h);
    return EXECUTE();
}

// Runs inside exec(), after values.begin(). button() returns null for a number without a button,
// and the group then stays as it is.
void TResizeDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QAbstractButton* corner = corners->button(values.NEWCORNER)) corner->setChecked(true);
    if (QAbstractButton* quality = qualities->button(values.NEWQUALITY)) quality->setChecked(true);
    FILLINDATA();
    widthPercent->setFocus();
    widthPercent->selectAll();
}

// Takes all four numbers from values before the first widget changes. Without FILLIN, setting the
// first field would start another refill from within this one.
void TResizeDialog::FILLINDATA()
{
    FILLIN = true;
    const RResizeFields fields = values.FILLINDATA();
    widthPercent->setValue(fields.widthPercent);
    widthPixels->setValue(fields.widthPixels);
    heightPercent->setValue(fields.heightPercent);
    heightPixels->setValue(fields.heightPixels);
    FILLIN = false;
}

// CHANGE names the method of values that belongs to the edited field. The edited field is
// rewritten along with the others, so it shows what values made of the number.
void TResizeDialog::fieldChanged(void (CResizeDialog::*change)(std::int32_t), int value)
{
    if (FILLIN) return;
    (values.*change)(value);
    FILLINDATA();
}

TResizeDialog& RESIZEDIALOG() { return IMAGE_KEPTWINDOW<TResizeDialog>(); }

}  // namespace vorge
