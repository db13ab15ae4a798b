// Clipboard.h (header only: only the runner's tests include it): a clipboard installed for
// one test, the previous one back when the scope goes.
#pragma once
#include <memory>
#include <utility>

#include "Support/Support_Clipboard.h"

namespace testing_support {

class ClipboardScope {
public:
    explicit ClipboardScope(std::unique_ptr<quon::IClipboard> clipboard)
        : previous(quon::CLIPBOARD_SET(std::move(clipboard)))
    {
    }
    ~ClipboardScope() { quon::CLIPBOARD_SET(std::move(previous)); }
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;

private:
    std::unique_ptr<quon::IClipboard> previous;
};

}  // namespace testing_support
