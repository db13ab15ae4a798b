// Support_Various.h: the small dialogs every editor window shares, over the editor's
// dialogs: one to three whole numbers, a choice of up to three buttons, popup menus
// made from a text, a font as one line of text and back, and the web pages the editor
// opens.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorge {

// The save dialogs of the information windows' reports.
inline constexpr const char* REPORT_FILTER = "Documents (*.rtf);;Text Files (*.txt)";

// Asks for one to three whole numbers from 0 to 9999 in the "Provide Values" dialog, each
// with its label. On OK the values are written back and the result is true; on Cancel
// they keep what they held.
bool QUERY1VALUE(std::string_view caption, std::string_view label1, std::int32_t& value1);
bool QUERY2VALUES(std::string_view caption, std::string_view label1, std::int32_t& value1, std::string_view label2,
                  std::int32_t& value2);
bool QUERY3VALUES(std::string_view caption, std::string_view label1, std::int32_t& value1, std::string_view label2,
                  std::int32_t& value2, std::string_view label3, std::int32_t& value3);

// A message with one to three buttons: one shows name 1 in the middle, two show name 1
// left and name 2 right, three show all from left to right. The number of the pressed
// button counted from 1, or 0 when the dialog was closed otherwise or asked for another
// number of buttons (then nothing shows).
std::int32_t SHOWBUTTONDIALOG(std::string_view caption, std::string_view message, std::int32_t buttons,
                              std::string_view name1, std::string_view name2, std::string_view name3);

// A menu at the mouse made of the pieces of ITEMS between "|" (a last "|" adds nothing); a
// piece "-" is a separator and takes no number, the others count from 0. The number of
// the chosen item, or -100 when the menu was dismissed.
std::int32_t SUPPORT_POPUPMENU(std::string_view items);
// The first N texts joined by "|", shown as above (N below 1 counts as 1).
std::int32_t SUPPORT_POPUPMENU2(std::int32_t n, const std::vector<std::string>& items);

// A font as the editor keeps it in texts: colour as 0x00BBGGRR.
struct RTextFont {
    std::string name = "Arial";
    std::int32_t size = 12;
    std::int32_t color = 0;
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    bool underline = false;
    bool operator==(const RTextFont&) const = default;
};

// The comma text of name, size, colour, then 1 or 0 for bold, italic, strike-out and
// underline; an item holding a blank, a comma or a double quote goes in double quotes,
// with the quotes inside doubled.
std::string FONTTOSTRING(const RTextFont& font);
// The font such a text describes; items missing or not numbers keep the defaults above.
RTextFont STRINGTOFONT(std::string_view text);
// The items of a comma text, quoted items unquoted.
std::vector<std::string> commaTextItems(std::string_view text);

// The folder an open or save dialog starts in: the one the preferences keep when it
// exists, else none (the dialog's own choice).
std::string DIALOG_STARTFOLDER(const std::string& preferred);
// The folder of a chosen file, which the preferences keep for the next dialog.
std::string DIALOG_FOLDEROF(const std::string& file);
// The open dialog for one picture file, starting in FOLDER, a folder the preferences keep,
// which then takes the chosen file's folder. The file, or empty when it was cancelled.
std::string DIALOG_OPENPICTURE(std::string& folder);

// A path made whole from the current folder, so that it names the same file from wherever
// the editor starts next; a path that cannot be made whole stays as it is.
std::string absolutePath(const std::string& file);
// A message about a file followed, on a line of its own, by the file it is about.
std::string messageWithFile(std::string_view message, std::string_view file);

// The web pages the editor opens, and their addresses, kept in this one place.
enum class TWebPage { Website, Publish, OnlineHelp, Book, Forums, MorePackages };
std::string WEBPAGE_ADDRESS(TWebPage page);
// Opens the page with the system's "open" command, without waiting.
void WEBPAGE_OPEN(TWebPage page);

}  // namespace vorge
