// Support_Manual.h: the editor's manual, HTML pages in the "help" folder beside the program:
// which page each help command opens, and whether it can be opened.
#pragma once
#include <string>

namespace vorge {

enum class TManualPage { Contents, Website };

// The manual's folder, ending in a slash.
std::string MANUAL_FOLDER();
// The file of a page in that folder.
std::string MANUAL_PATH(TManualPage page);
// "" when the page's file is there to show, else the message that says it is not.
std::string MANUAL_CHECK(TManualPage page);

}  // namespace vorge
