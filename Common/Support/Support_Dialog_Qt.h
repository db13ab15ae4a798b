// Support_Dialog_Qt.h: the dialog implementation of the programs, modal Qt boxes and file
// dialogs. It needs the QApplication the program created; without one, or when
// VELMORA_NONINTERACTIVE is set, it answers like the non-interactive implementation.
#pragma once
#include <QString>

#include "Support/Support_Dialog.h"

namespace common {

class CQtDialogs final : public IDialogs {
public:
    TDialogButton messageBox(std::string_view text, TDialogKind kind, TDialogButtons buttons) override;
    TDialogButton messageBoxWithDefault(std::string_view text, TDialogKind kind, TDialogButtons buttons,
                                        TDialogButton defaultButton) override;
    std::string openFile(const RFileDialog& options) override;
    std::string saveFile(const RFileDialog& options) override;
    std::vector<std::string> openFiles(const RFileDialog& options) override;
    int popupMenu(const std::vector<std::string>& captions, int x, int y, bool atMouse) override;
    std::int64_t chooseColor(std::uint32_t initial) override;
    std::string chooseFolder(std::string_view title, std::string_view folder) override;
    bool showText(const RTextWindow& window) override;

private:
    CNonInteractiveDialogs headless;
};

// A file dialog's filter in the toolkit's form. Filters of the "Text|*.a;*.b|Other|*.c"
// form, description and patterns in turn, become "Text (*.a *.b);;Other (*.c)", with "*.*"
// standing for every file; a description that already ends in its patterns keeps them
// once. A filter without "|" is in the toolkit's form already and stays as it is.
QString DIALOG_QTFILTER(std::string_view filter);

// Installs CQtDialogs as the current implementation; called by the programs' mains.
void DIALOGS_USEQT();

}  // namespace common
