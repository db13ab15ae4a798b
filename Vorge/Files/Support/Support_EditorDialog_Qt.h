// Support_EditorDialog_Qt.h: the editor's dialogs as Qt widgets, and the screen as Qt sees
// it. Without a QApplication, or when VELMORA_NONINTERACTIVE is set, dialogs answer as
// cancelled.
#pragma once
#include <QIcon>
#include <QPointer>
#include <functional>
#include <memory>
#include <span>

#include "Support/Support_EditorDialog.h"

class QBoxLayout;
class QDialog;
class QProgressDialog;
class QRadioButton;
class QStatusBar;

namespace vorge {

// The icon of a resource icon index, for popup menus; the editor's front gives it, as the
// icons live above this layer.
using TMenuIcons = std::function<QIcon(std::int32_t index)>;

class CQtEditorDialogs final : public IEditorDialogs {
public:
    explicit CQtEditorDialogs(TMenuIcons icons = {});
    ~CQtEditorDialogs() override;
    std::optional<std::string> input(std::string_view caption, std::string_view prompt, std::string_view text) override;
    bool values(std::string_view caption, const std::vector<std::string>& labels,
                std::vector<std::int32_t>& values) override;
    int buttons(std::string_view caption, std::string_view text, const std::vector<std::string>& captions,
                int defaultButton) override;
    std::optional<std::int32_t> colour(std::int32_t start) override;
    std::optional<std::string> font(std::string_view start) override;
    std::int32_t popupMenu(const std::vector<RMenuItem>& items) override;
    void busy(bool on) override;
    void progressShow(std::string_view caption, bool window) override;
    void progressSet(int percent) override;
    void progressHide() override;

private:
    CSilentEditorDialogs headless;
    TMenuIcons icons;
    std::unique_ptr<QProgressDialog> progress;
    // What the progress is of, which the main window's status line shows with it.
    std::string caption;
    QPointer<QStatusBar> statusLine;
};

// Work run aside (RUNASIDE) on a thread of its own, while the window's thread turns its event
// loop without taking input; the input, and a signal's ending of the editor, wait until the
// work has ended. A thread the system refuses throws CThreadRefused with its reason.
void EDITORDIALOGS_RUNASIDE(const std::function<void()>& work);

// The primary screen's size, when there is one.
class CQtEditorSystem final : public CPlainEditorSystem {
public:
    int screenWidth() override;
    int screenHeight() override;
};

// "&OK" (the default button) and "&Cancel" at the end of a dialog's layout.
void EDITORDIALOG_ADDOKCANCEL(QDialog& dialog, QBoxLayout& layout);
// Checks the button at INDEX of a group and clears the others; an index the group has no
// button for leaves none checked.
void EDITORDIALOG_CHECKRADIO(std::span<QRadioButton* const> buttons, std::int32_t index);

// Installs both, and EDITORDIALOGS_RUNASIDE for work run aside; called by the editor's wiring.
void EDITORDIALOGS_USEQT(TMenuIcons icons);

}  // namespace vorge
