// Support_Clipboard.cpp: the installed clipboard.
#include "Support/Support_Clipboard.h"

namespace quon {

namespace {

std::unique_ptr<IClipboard>& installed()
{
    static std::unique_ptr<IClipboard> clipboard = std::make_unique<CMemoryClipboard>();
    return clipboard;
}

}  // namespace

std::unique_ptr<IClipboard> CLIPBOARD_SET(std::unique_ptr<IClipboard> clipboard)
{
    // Moving out leaves the slot null until the next line fills it. It must be filled before
    // returning, because CLIPBOARD dereferences it without a test.
    std::unique_ptr<IClipboard> previous = std::move(installed());
    installed() = clipboard ? std::move(clipboard) : std::make_unique<CMemoryClipboard>();
    return previous;
}

IClipboard& CLIPBOARD() { return *installed(); }

}  // namespace quon
