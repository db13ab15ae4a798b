// Vorge_RunErrors_Qt.h: the window that lists the errors a test run met, each once with its
// place and the times it came; opening one opens the code it names at its line.
#pragma once
#include <QDialog>
#include <vector>

#include "Main/Vorge_StandAlone.h"

class QPushButton;
class QTreeWidget;

namespace vorge {

class TRunErrorsForm final : public QDialog {
public:
    TRunErrorsForm(QWidget* parent = nullptr);
    // Shows ERRORS in place of those of the run before.
    void showErrors(const std::vector<RRunError>& errors);
    QTreeWidget* list() const { return table; }
    QPushButton* openButton() const { return open; }
    // Opens the code of row ROW at its line: the object's window with the event and the
    // action chosen and the action's code window; false where the place names no code of
    // the game (a script's own line, an object or event no longer there).
    bool openRow(int row);

private:
    QTreeWidget* table;
    QPushButton* open;
    std::vector<RRunError> shown;
};

inline constexpr const char* RUNERRORS_CAPTION = "Errors of the Run";

// The one window, made when first shown and kept for the run; shows ERRORS in it.
TRunErrorsForm& RUNERRORS_SHOW(const std::vector<RRunError>& errors);

}  // namespace vorge
