// Extension_Form.h: the rules of the two package windows without their widgets. The
// packages window moves the installed packages between the game's used list and the
// available one and shows the selected package's information; the install window lists
// every installed package, installs from an install file and uninstalls what the game does
// not use. The windows (Extension_Form_Qt, Extension_Install_Qt) show these lists.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vorge {

// The open dialog of a package to install.
inline constexpr const char* EXTENSION_PACKAGEFILTER = "Extension Packages (*.vex)|*.vex";

inline constexpr const char* EXTENSION_USEDREFUSAL = "Cannot uninstall a package that is used by the current game.";

// The names in the two lists of the packages window; hidden packages are in neither.
struct RExtensionLists {
    std::vector<std::string> USED;
    std::vector<std::string> AVAILABLE;
};
// Used and available packages that are not hidden, each in index order.
RExtensionLists FILLLISTS();
// The game uses exactly the packages the list names (a hidden one it used drops out).
void READLISTS(const std::vector<std::string>& used);

// Opens a package's help file with the system's "open" command, without waiting; only a
// plain name inside the extensions folder opens.
void EXTENSION_OPENHELPFILE(const std::string& helpFile);

// What the information group shows of a package.
struct RExtensionInfo {
    std::string DESCRIPTION, AUTHOR, VERSION, DATE, LICENSE;
    bool operator==(const RExtensionInfo&) const = default;
};

class CExtensionWindow {
public:
    // The lists filled from the registry.
    CExtensionWindow();

    RExtensionLists LISTS;
    // The selected line of each list, -1 for none; selecting in one list clears the other.
    std::int32_t USEDSELECTED = -1, AVAILABLESELECTED = -1;
    // The package whose information shows, and that information.
    std::string SELNAME;
    RExtensionInfo INFO;
    bool ADDENABLED = false, REMOVEENABLED = false, HELPENABLED = false;

    void FILLLISTS();
    void READLISTS() { vorge::READLISTS(LISTS.USED); }
    void SELECTUSED(std::int32_t line);
    void SELECTAVAILABLE(std::int32_t line);
    // Move the selected package to the end of the other list; true when one moved.
    bool ADD();
    bool REMOVE();
    void HELP() const;
    // The selected name, the information and which buttons work, as the timer keeps them.
    void UPDATE();
};

class CExtInstallWindow {
public:
    // Every installed package, hidden ones too, sorted.
    CExtInstallWindow();

    std::vector<std::string> EXTLIST;
    std::int32_t SELECTED = -1;
    // Something was installed or uninstalled while the window was open.
    bool ISCHANGED = false;

    void FILL();
    bool UNINSTALLENABLED() const;
    bool HELPENABLED() const;
    // The open dialog and the install of the chosen file; true when a file was chosen.
    bool INSTALL();
    // The selected package, unless the game uses it and after a confirmation; true when
    // it was uninstalled.
    bool UNINSTALL();
    void HELP() const;
    void FINDMORE() const;

private:
    std::int32_t selectedPackage() const;
};

}  // namespace vorge
