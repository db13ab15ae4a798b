// Event_Form_Qt.cpp: the event selector window.
#include "Forms/Event/Event_Form_Qt.h"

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
    setFixedSize(235, 151);
    const auto place = [](QPushButton* button, int row, int column) {
        button->setGeometry(4 + column * 120, 4 + row * 24, 112, 21);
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
