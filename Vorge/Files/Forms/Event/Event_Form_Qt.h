// Event_Form_Qt.h: the event selector: a small modal window with a button per event type
// that asks, for the types that need one, for the event's number from a popup menu.
#pragma once
#include <QDialog>
#include <array>
#include <cstdint>

#include "Forms/Event/Event_Form.h"

class QPushButton;

namespace vorge {

class TEventForm final : public QDialog {
public:
    TEventForm();

    // The button of event TYPE, and "&Cancel".
    QPushButton* typeButton(std::int32_t type) const;
    QPushButton* cancelButton() const { return cancel; }

    CEventChoice choice;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EVENTBTNCLICK(std::int32_t type);

    std::array<QPushButton*, EVENTFORM_BUTTONS.size()> buttons{};
    QPushButton* cancel;
};

// The one selector, made at first use and kept for the run.
TEventForm& EVENTFORM();

// Shows the selector; true with the chosen event's type and number, else false with both -1.
bool GET_EVENT(std::int32_t& type, std::int32_t& number);

}  // namespace vorge
