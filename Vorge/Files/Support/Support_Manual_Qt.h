// Support_Manual_Qt.h: the help window, which shows the editor's manual.
#pragma once
#include "Support/Support_Manual.h"

class QTextBrowser;

namespace vorge {

// Shows the page in the help window, opening the window when it is not open, and brings it
// to the front; when the page cannot be opened it says so and returns false.
bool MANUAL_SHOW(TManualPage page);
// The browser of the open help window, or none.
QTextBrowser* MANUAL_BROWSER();

}  // namespace vorge
