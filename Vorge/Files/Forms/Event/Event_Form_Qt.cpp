// Event_Form_Qt.cpp: the event selector window.
#include "Forms/Event/Event_Form_Qt.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "Forms/Image/Image_Kept_Qt.h"

namespace vorge {

TEventForm::TEventForm()
{
    setWindowTitle("Event Selector");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    // Two columns of buttons 8 pixels apart, 3 pixels between rows; each button at least
    // 112 x 21 and as large as its caption needs, the window at least 235 x 151 and fixed at
    // the size its buttons take.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    const auto place = [grid](QPushButton* button, int row, int column) {
        button->setMinimumSize(112, 21);
        grid->addWidget(button, row, column);
    };
    for (std::size_t i = 0; i < EVENTFORM_BUTTONS.size(); ++i) {
        const REventButton& b = EVENTFORM_BUTTONS[i];
        buttons[i] = new QPushButton(b.caption, this);
        buttons[i]->setAutoDefault(false);
        place(buttons[i], b.row, b.column);
        connect(buttons[i], &QPushButton::clicked, this, [this, type = b.type] { EVENTBTNCLICK(type); });
    }
    cancel = new QPushButton("&Cancel", this);
    cancel->setAutoDefault(false);
    place(cancel, 5, 1);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint().expandedTo(QSize(235, 151)));
}

QPushButton* TEventForm::typeButton(std::int32_t type) const
{
    for (std::size_t i = 0; i < EVENTFORM_BUTTONS.size(); ++i)
        if (EVENTFORM_BUTTONS[i].type == type) return buttons[i];
    return nullptr;
}

void TEventForm::EVENTBTNCLICK(std::int32_t type)
{
    // A dismissed menu leaves the window open with nothing chosen.
    if (choice.EVENTBTNCLICK(type)) accept();
}

void TEventForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    buttons[0]->setFocus();
}

TEventForm& EVENTFORM()
{
    return IMAGE_KEPTWINDOW<TEventForm>();
}

bool GET_EVENT(std::int32_t& type, std::int32_t& number)
{
    TEventForm& form = EVENTFORM();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    if (form.exec() == QDialog::Accepted) {
        type = form.choice.THETYPE;
        number = form.choice.THEKIND;
        return true;
    }
    type = -1;
    number = -1;
    return false;
}

}  // namespace vorge
