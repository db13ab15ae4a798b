// Support_Manual_Qt.h: the help window, which shows the editor's manual beside an index of
// every built-in name with a Find field.
#pragma once
#include <string_view>

#include "Support/Support_Manual.h"

class QLineEdit;
class QTextBrowser;
class QTreeWidget;

namespace vorge {

// Shows the page in the help window, opening the window when it is not open, and brings it
// to the front; when the page cannot be opened it says so and returns false.
bool MANUAL_SHOW(TManualPage page);
// Opens the help window on the entry of the built-in name WORD; for any other word the index
// goes to the names that start with it, as if it were typed into the Find field. False when
// the manual cannot be opened.
bool MANUAL_SHOW_NAME(std::string_view word);
// The browser, the Find field and the index of the open help window, or none.
QTextBrowser* MANUAL_BROWSER();
QLineEdit* MANUAL_FIND();
QTreeWidget* MANUAL_INDEX();

}  // namespace vorge
