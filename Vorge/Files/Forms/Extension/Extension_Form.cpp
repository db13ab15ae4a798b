// Extension_Form.cpp: the package windows' lists and commands.
#include "Forms/Extension/Extension_Form.h"

#include <algorithm>

#include "Extension/Extension_Main.h"
#include "Support/Support_Change.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_File.h"
#include "Support/Support_Various.h"

namespace vorge {

// Sorts the installed packages into the game's used ones and the available ones, and installs,
// uninstalls and describes them, all without widgets. The registry behind the EXTENSION_ calls
// holds the real state. Both windows keep only copies of the names and get back to a package's
// index through EXTENSION_FIND. A move changes the two copied lists first and then writes the used
// one to the registry through READLISTS. A selected line means something only until the next fill,
// which sets the selection to -1.
RExtensionLists FILLLISTS()
{
    RExtensionLists lists;
    for (std::int32_t i = 0; i < EXTENSION_NUMBER(); ++i) {
        if (!EXTENSION_EXISTS(i) || EXTENSION_HIDDEN(i)) continue;
        (EXTENSION_USED(i) ? lists.USED : lists.AVAILABLE).push_back(EXTENSION_NAME(i));
    }
    return lists;
}

// Takes every package out of use before adding the named ones, so a name left out of the list ends
// up unused. A name that EXTENSION_FIND does not know is skipped without a message.
void READLISTS(const std::vector<std::string>& used)
{
    for (std::int32_t i = 0; i < EXTENSION_NUMBER(); ++i) EXTENSION_DELETE(i);
    for (const std::string& name : used) {
        const std::int32_t index = EXTENSION_FIND(name);
        if (index >= 0) EXTENSION_ADD(index);
    }
}

void EXTENSION_OPENHELPFILE(const std::string& helpFile)
{
    const std::string path = common::FILE_INFOLDER(EXTENSION_FOLDER(), helpFile);
    if (!path.empty()) common::FILE_SHELLEXECUTE("open", path, "", false);
}

CExtensionWindow::CExtensionWindow()
{
    FILLLISTS();
}

void CExtensionWindow::FILLLISTS()
{
    // The qualifier reaches the free function, which the member of the same name hides here.
    LISTS = vorge::FILLLISTS();
    USEDSELECTED = -1;
    AVAILABLESELECTED = -1;
}

void CExtensionWindow::SELECTUSED(std::int32_t line)
{
    USEDSELECTED = line;
    // A line of -1 leaves the other list's selection alone. After a choice the window clears the
    // other list's row, which reports -1 back here, and clearing without this test would undo the
    // choice just made.
    if (line >= 0) AVAILABLESELECTED = -1;
}

void CExtensionWindow::SELECTAVAILABLE(std::int32_t line)
{
    AVAILABLESELECTED = line;
    if (line >= 0) USEDSELECTED = -1;
}

namespace {

// Moves line LINE of FROM to the end of TO.
bool moveLine(std::vector<std::string>& from, std::vector<std::string>& to, std::int32_t& line)
{
    if (line < 0 || line >= std::int32_t(from.size())) return false;
    to.push_back(from[std::size_t(line)]);
    from.erase(from.begin() + line);
    line = -1;
    return true;
}

}  // namespace

bool CExtensionWindow::ADD()
{
    if (!moveLine(LISTS.AVAILABLE, LISTS.USED, AVAILABLESELECTED)) return false;
    // The registry is written before the change is told, so whoever reads it on being told finds
    // the move already made.
    READLISTS();
    EXTENSION_CHANGED = true;
    CHANGES().TELL(0, -1, TChange::Contents);
    return true;
}

bool CExtensionWindow::REMOVE()
{
    if (!moveLine(LISTS.USED, LISTS.AVAILABLE, USEDSELECTED)) return false;
    READLISTS();
    EXTENSION_CHANGED = true;
    CHANGES().TELL(0, -1, TChange::Contents);
    return true;
}

void CExtensionWindow::HELP() const
{
    const std::int32_t index = EXTENSION_FIND(SELNAME);
    if (index >= 0) EXTENSION_OPENHELPFILE(EXTENSION_HELPFILE(index));
}

void CExtensionWindow::UPDATE()
{
    const auto lineOf = [](const std::vector<std::string>& list, std::int32_t line) {
        return line >= 0 && line < std::int32_t(list.size()) ? list[std::size_t(line)] : std::string();
    };
    std::string name = lineOf(LISTS.USED, USEDSELECTED);
    if (name.empty()) name = lineOf(LISTS.AVAILABLE, AVAILABLESELECTED);
    // The timer calls this over and over, so the five texts are fetched again only when the
    // selected name differs from the last one.
    if (name != SELNAME) {
        SELNAME = name;
        const std::int32_t index = EXTENSION_FIND(SELNAME);
        INFO = index < 0 ? RExtensionInfo{}
                         : RExtensionInfo{EXTENSION_DESCRIPTION(index), EXTENSION_AUTHOR(index),
                                          EXTENSION_VERSION(index), EXTENSION_DATE(index), EXTENSION_LICENSE(index)};
    }
    REMOVEENABLED = USEDSELECTED >= 0 && USEDSELECTED < std::int32_t(LISTS.USED.size());
    ADDENABLED = AVAILABLESELECTED >= 0 && AVAILABLESELECTED < std::int32_t(LISTS.AVAILABLE.size());
    const std::int32_t index = EXTENSION_FIND(SELNAME);
    HELPENABLED = index >= 0 && !EXTENSION_HELPFILE(index).empty();
}

CExtInstallWindow::CExtInstallWindow()
{
    FILL();
}

void CExtInstallWindow::FILL()
{
    EXTLIST.clear();
    for (std::int32_t i = 0; i < EXTENSION_NUMBER(); ++i)
        if (EXTENSION_EXISTS(i)) EXTLIST.push_back(EXTENSION_NAME(i));
    std::sort(EXTLIST.begin(), EXTLIST.end(), EXTENSION_NAMEBEFORE);
    SELECTED = -1;
}

std::int32_t CExtInstallWindow::selectedPackage() const
{
    if (SELECTED < 0 || SELECTED >= std::int32_t(EXTLIST.size())) return -1;
    // The list is sorted by name, so a line number is not a package index and the name has to be
    // looked up.
    return EXTENSION_FIND(EXTLIST[std::size_t(SELECTED)]);
}

bool CExtInstallWindow::UNINSTALLENABLED() const
{
    return SELECTED >= 0 && SELECTED < std::int32_t(EXTLIST.size());
}

bool CExtInstallWindow::HELPENABLED() const
{
    const std::int32_t index = selectedPackage();
    return index >= 0 && !EXTENSION_HELPFILE(index).empty();
}

bool CExtInstallWindow::INSTALL()
{
    const std::string file = common::DIALOGS().openFile(
        {"Installing an Extension Package", "", "package.vex", EXTENSION_PACKAGEFILTER, ".vex"});
    if (file.empty()) return false;
    EXTENSION_INSTALL_PACKAGE(file);
    ISCHANGED = true;
    FILL();
    return true;
}

bool CExtInstallWindow::UNINSTALL()
{
    const std::int32_t index = selectedPackage();
    if (index < 0) return false;
    // Use by the game is checked before the question, so the user is not asked to confirm
    // something that is then refused.
    if (EXTENSION_USED(index)) {
        common::SHOWMESSAGE(EXTENSION_USEDREFUSAL, common::TDialogKind::Error);
        return false;
    }
    const std::string name = EXTENSION_NAME(index);
    if (common::SHOWMESSAGE("Uninstalling extension package " + name + ". This cannot be undone. Do you want to continue?",
                            common::TDialogKind::Confirmation,
                            common::DB_YES | common::DB_NO) == common::TDialogButton::No)
        return false;
    EXTENSION_UNINSTALL_PACKAGE(index);
    ISCHANGED = true;
    FILL();
    return true;
}

void CExtInstallWindow::HELP() const
{
    const std::int32_t index = selectedPackage();
    if (index >= 0) EXTENSION_OPENHELPFILE(EXTENSION_HELPFILE(index));
}

void CExtInstallWindow::FINDMORE() const
{
    WEBPAGE_OPEN(TWebPage::MorePackages);
}

}  // namespace vorge
