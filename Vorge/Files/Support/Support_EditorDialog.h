// Support_EditorDialog.h: the editor's dialogs beyond the shared boxes and file dialogs
// (input, values, button choices, colour, font, popup menus, busy cursor, progress), and
// what the editor asks of the machine it runs on (screen size, chance, program folder).
// The editor installs the Qt forms; without them every dialog answers as if cancelled.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorge {

// One entry of a popup menu. A group opens its children; a separator is "-".
struct RMenuItem {
    std::string caption;
    int icon = -1;          // index in the resource icons, -1 for none
    std::int32_t tag = -1;  // what choosing the item gives
    bool clickable = true;  // false: choosing it gives nothing (groups, empty groups)
    std::vector<RMenuItem> children;
};

// What a popup menu returns when it was dismissed without a choice.
inline constexpr std::int32_t MENU_NOCHOICE = -100;

class IEditorDialogs {
public:
    virtual ~IEditorDialogs() = default;
    // A line of text; none when cancelled.
    virtual std::optional<std::string> input(std::string_view caption, std::string_view prompt,
                                             std::string_view text) = 0;
    // One to three labelled whole numbers from 0 to 9999; false (values untouched) on Cancel.
    virtual bool values(std::string_view caption, const std::vector<std::string>& labels,
                        std::vector<std::int32_t>& values) = 0;
    // A text with buttons of the given captions; the position of the pressed one, or
    // defaultButton when the box is closed otherwise.
    virtual int buttons(std::string_view caption, std::string_view text, const std::vector<std::string>& captions,
                        int defaultButton) = 0;
    // A colour as 0x00BBGGRR; none when cancelled.
    virtual std::optional<std::int32_t> colour(std::int32_t start) = 0;
    // A font in the comma-separated form of name, size, colour and four style flags.
    virtual std::optional<std::string> font(std::string_view start) = 0;
    // Pops a menu up at the mouse and returns the chosen item's tag, or MENU_NOCHOICE.
    virtual std::int32_t popupMenu(const std::vector<RMenuItem>& items) = 0;
    // The hourglass cursor while long work runs; calls nest.
    virtual void busy(bool on) = 0;
    // A progress window for one long operation: while it lasts the main window takes no
    // input; the window itself shows only when asked to. Moved on, then hidden.
    virtual void progressShow(std::string_view caption, bool window) = 0;
    virtual void progressSet(int percent) = 0;
    virtual void progressHide() = 0;
};

// Answers every dialog as if the user had cancelled it; used with no display.
class CSilentEditorDialogs final : public IEditorDialogs {
public:
    std::optional<std::string> input(std::string_view, std::string_view, std::string_view) override { return {}; }
    bool values(std::string_view, const std::vector<std::string>&, std::vector<std::int32_t>&) override { return false; }
    int buttons(std::string_view, std::string_view, const std::vector<std::string>&, int defaultButton) override
    {
        return defaultButton;
    }
    std::optional<std::int32_t> colour(std::int32_t) override { return {}; }
    std::optional<std::string> font(std::string_view) override { return {}; }
    std::int32_t popupMenu(const std::vector<RMenuItem>&) override { return MENU_NOCHOICE; }
    void busy(bool) override {}
    void progressShow(std::string_view, bool) override {}
    void progressSet(int) override {}
    void progressHide() override {}
};

// The current implementation and its replacement, as with the shared dialogs: the setter
// returns the one it replaces so that a caller can put it back.
IEditorDialogs& EDITORDIALOGS();
std::unique_ptr<IEditorDialogs> EDITORDIALOGS_SET(std::unique_ptr<IEditorDialogs> dialogs);

// The hourglass cursor for the life of the scope.
class CBusyCursor {
public:
    CBusyCursor() { EDITORDIALOGS().busy(true); }
    ~CBusyCursor() { EDITORDIALOGS().busy(false); }
    CBusyCursor(const CBusyCursor&) = delete;
    CBusyCursor& operator=(const CBusyCursor&) = delete;
};

// The progress of one long operation for the life of the scope: however it ends, the
// main window takes input again afterwards.
class CProgressScope {
public:
    CProgressScope(std::string_view caption, bool window) { EDITORDIALOGS().progressShow(caption, window); }
    ~CProgressScope() { EDITORDIALOGS().progressHide(); }
    CProgressScope(const CProgressScope&) = delete;
    CProgressScope& operator=(const CProgressScope&) = delete;
};

// The machine: tests give a screen of a chosen size, a fixed chance, a program folder and
// a clock that stands still.
class IEditorSystem {
public:
    virtual ~IEditorSystem() = default;
    virtual int screenWidth() = 0;
    virtual int screenHeight() = 0;
    // A whole number from 0 to n - 1 (0 for n below 1).
    virtual int random(int n) = 0;
    // The folder of the editor program, with its trailing separator.
    virtual std::string programFolder() = 0;
    // Now, as days since the end of 1899 with the time of day as the fraction; the
    // system's clock unless a machine has its own.
    virtual double now();
    // The program the desktop names as the default for files of a MIME type, or "": the
    // desktop's MIME database unless a machine has its own answers.
    virtual std::string defaultProgram(const std::string& mimeType);
};

// Without a display the screen counts as 1024 x 768.
class CPlainEditorSystem : public IEditorSystem {
public:
    int screenWidth() override { return 1024; }
    int screenHeight() override { return 768; }
    int random(int n) override;
    std::string programFolder() override;
};

IEditorSystem& EDITORSYSTEM();
std::unique_ptr<IEditorSystem> EDITORSYSTEM_SET(std::unique_ptr<IEditorSystem> system);

// Where the runner's bundle lies for an editor in its own bundle beside it.
std::string RUNNER_BUNDLE(std::string_view programFolder);

}  // namespace vorge
