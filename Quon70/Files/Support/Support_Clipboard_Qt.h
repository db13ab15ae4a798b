// Support_Clipboard_Qt.h: the system clipboard through the widget toolkit.
#pragma once
#include <functional>

#include "Support/Support_Clipboard.h"

namespace quon {

// Text on the system clipboard. ENSUREAPP is called before each use so that the program
// can start the toolkit only when a game first touches the clipboard.
class CQtClipboard final : public IClipboard {
public:
    explicit CQtClipboard(std::function<void()> ensureApp = {}) : ensureApp(std::move(ensureApp)) {}
    bool hasText() override;
    std::string getText() override;
    void setText(std::string_view text) override;

private:
    std::function<void()> ensureApp;
};

}  // namespace quon
