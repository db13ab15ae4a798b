// Animation_Placement_Qt.cpp: the placement dialog's widgets.
#include "Forms/Animation/Animation_Placement_Qt.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "Forms/Image/Image_Kept_Qt.h"

namespace vorge {

namespace {

// A titled group of radio buttons numbered from 0, the first one chosen.
QGroupBox* choiceGroup(const char* title, std::initializer_list<const char*> captions, QButtonGroup* group)
{
    // The box and its layout get no parent here; the dialog's layouts take them over when the
    // returned box is added to them.
    auto* box = new QGroupBox(title);
    auto* column = new QVBoxLayout(box);
    int id = 0;
    for (const char* caption : captions) {
        auto* button = new QRadioButton(caption);
        // The explicit ids run 0, 1, 2 in caption order, and the answer is computed from them, so
        // reordering the captions changes what a PLACE value means.
        group->addButton(button, id++);
        column->addWidget(button);
    }
    // Needs at least one caption, since button(0) is null in an empty group.
    group->button(0)->setChecked(true);
    return box;
}

}  // namespace

TPlacementForm::TPlacementForm()
{
    setWindowTitle("Inserting Image(s)");
    setModal(true);
    auto* text = new QLabel("The size of the image(s) is not equal to the current image. What should happen?");
    text->setWordWrap(true);
    sizeChoice = new QButtonGroup(this);
    placementChoice = new QButtonGroup(this);
    auto* choices = new QHBoxLayout;
    choices->addWidget(choiceGroup(" Size ", {"Keep original size", "Use new size", "Use maximal size"}, sizeChoice));
    choices->addWidget(
        choiceGroup(" Placement ", {"Place at left-top", "Place in center", "Stretch"}, placementChoice));

    auto* okButton = new QPushButton("&OK");
    okButton->setDefault(true);
    cancelButton = new QPushButton("&Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto* column = new QVBoxLayout(this);
    column->addWidget(text);
    column->addLayout(choices);
    column->addLayout(buttons);
    // Holds the dialog at its size hint, so the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(okButton, &QPushButton::clicked, this, [this] {
        // One number carries both choices: "Use maximal size" (2) with "Place in center" (1) gives
        // 2 * 3 + 1 = 7. Answers run from 0 to 8; dividing by 3 gives the size choice and the
        // remainder the placement. The factor 3 is the number of placement buttons and must change
        // with it.
        PLACE = sizeChoice->checkedId() * 3 + placementChoice->checkedId();
        accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        // ANIMATION_GETPLACEMENT ignores the result of exec, so this value alone tells the caller
        // of a cancel.
        PLACE = -1;
        reject();
    });
}

void TPlacementForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TPlacementForm::keyPressEvent(QKeyEvent* event)
{
    // Escape answers as the Cancel button does.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handling of Escape would reject without running the Cancel handler,
        // leaving PLACE at 0, which reads as the first choice in both groups.
        cancelButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

TPlacementForm& PLACEMENTFORM()
{
    return IMAGE_KEPTWINDOW<TPlacementForm>();
}

std::int32_t ANIMATION_GETPLACEMENT()
{
    TPlacementForm& form = PLACEMENTFORM();
    // The window outlives the call, so PLACE still holds the previous answer. The radio buttons
    // are left as they were.
    form.PLACE = 0;
    form.exec();
    return form.PLACE;
}

}  // namespace vorge
