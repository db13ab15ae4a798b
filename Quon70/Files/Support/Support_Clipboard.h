// Support_Clipboard.h: the text clipboard scripts read and write. The program installs
// the system's; without it the run keeps its own text, which is what tests use.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace quon {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual bool hasText() = 0;
    virtual std::string getText() = 0;
    virtual void setText(std::string_view text) = 0;
};

// A clipboard inside the run.
class CMemoryClipboard final : public IClipboard {
public:
    bool hasText() override { return held; }
    std::string getText() override { return text; }
    void setText(std::string_view t) override
    {
        text = t;
        held = true;
    }

private:
    bool held = false;
    std::string text;
};

// Installs a clipboard (nullptr: a new one inside the run) and gives back the previous one.
std::unique_ptr<IClipboard> CLIPBOARD_SET(std::unique_ptr<IClipboard> clipboard);
IClipboard& CLIPBOARD();

}  // namespace quon
