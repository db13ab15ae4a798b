// ScriptedEditorDialogs.h: the editor's dialogs and machine for tests: every dialog is
// recorded with its kind, caption, text and buttons and answered from a script (as
// cancelled once the script runs out); the screen, chance and program folder are fixed.
// Header only: only the editor's test programs link the editor's core.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/Support_EditorDialog.h"

namespace testing_support {

struct REditorDialogCall {
    enum class TWhat { Input, Values, Buttons, Colour, Font, Menu } what;
    std::string caption;
    std::string text;                  // the prompt or the text; a menu's items, one a line
    std::vector<std::string> buttons;  // captions of buttons or labels of values
    std::vector<std::int32_t> starts;  // the values a values dialog started with
};

class CScriptedEditorDialogs final : public vorge::IEditorDialogs {
public:
    using TWhat = REditorDialogCall::TWhat;
    std::optional<std::string> input(std::string_view caption, std::string_view prompt, std::string_view text) override
    {
        calls.push_back({TWhat::Input, std::string(caption), std::string(prompt), {std::string(text)}, {}});
        return next(texts);
    }
    bool values(std::string_view caption, const std::vector<std::string>& labels,
                std::vector<std::int32_t>& values) override
    {
        calls.push_back({TWhat::Values, std::string(caption), {}, labels, values});
        const std::optional<std::vector<std::int32_t>> answer = next(numbers);
        if (answer) values = *answer;
        return answer.has_value();
    }
    int buttons(std::string_view caption, std::string_view text, const std::vector<std::string>& captions,
                int defaultButton) override
    {
        calls.push_back({TWhat::Buttons, std::string(caption), std::string(text), captions, {}});
        return next(choices).value_or(defaultButton);
    }
    std::optional<std::int32_t> colour(std::int32_t) override
    {
        calls.push_back({TWhat::Colour, {}, {}, {}, {}});
        return next(choices);
    }
    std::optional<std::string> font(std::string_view start) override
    {
        calls.push_back({TWhat::Font, {}, std::string(start), {}, {}});
        return next(texts);
    }
    std::int32_t popupMenu(const std::vector<vorge::RMenuItem>& items) override
    {
        menus.push_back(items);
        calls.push_back({TWhat::Menu, {}, {}, {}, {}});
        return next(choices).value_or(vorge::MENU_NOCHOICE);
    }
    void busy(bool on) override { busyDepth += on ? 1 : -1; }
    void progressShow(std::string_view caption, bool window) override
    {
        progress = 0;
        progressCaption = std::string(caption);
        progressWindow = window;
    }
    void progressSet(int percent) override
    {
        progress = percent;
        progressSeen.push_back(percent);
    }
    void progressHide() override { progress = -1; }

    std::deque<std::optional<std::string>> texts;                 // input and font answers
    std::deque<std::optional<std::vector<std::int32_t>>> numbers;  // values answers
    std::deque<std::optional<std::int32_t>> choices;              // button, colour and menu answers
    std::vector<REditorDialogCall> calls;
    std::vector<std::vector<vorge::RMenuItem>> menus;
    int busyDepth = 0;
    int progress = -1;
    // Every percentage set, in order.
    std::vector<int> progressSeen;
    std::string progressCaption;
    bool progressWindow = false;

private:
    template <class T> static std::optional<T> next(std::deque<std::optional<T>>& script)
    {
        if (script.empty()) return {};
        std::optional<T> answer;
        answer.swap(script.front());
        script.pop_front();
        return answer;
    }
};

class CFixedEditorSystem final : public vorge::IEditorSystem {
public:
    int screenWidth() override { return width; }
    int screenHeight() override { return height; }
    int random(int n) override { return n > 0 ? chance % n : 0; }
    std::string programFolder() override { return folder; }
    std::string defaultProgram(const std::string& mimeType) override
    {
        const auto found = programs.find(mimeType);
        return found == programs.end() ? std::string() : found->second;
    }
    // The clock, when a test sets it; days since the end of 1899.
    double now() override { return fixedNow ? *fixedNow : vorge::IEditorSystem::now(); }
    std::optional<double> fixedNow;
    int width = 1440, height = 900, chance = 0;
    std::string folder = "/Applications/Velmora.app/Contents/MacOS/";
    // The desktop's default programs by MIME type; none unless a test names one.
    std::map<std::string, std::string> programs;
};

// Installs both fakes for one test and puts back what was there before.
class CScopedEditorDialogs {
public:
    CScopedEditorDialogs()
    {
        auto dialogs = std::make_unique<CScriptedEditorDialogs>();
        auto system = std::make_unique<CFixedEditorSystem>();
        fake = dialogs.get();
        machine = system.get();
        previousDialogs = vorge::EDITORDIALOGS_SET(std::move(dialogs));
        previousSystem = vorge::EDITORSYSTEM_SET(std::move(system));
    }
    ~CScopedEditorDialogs()
    {
        vorge::EDITORDIALOGS_SET(std::move(previousDialogs));
        vorge::EDITORSYSTEM_SET(std::move(previousSystem));
    }
    CScopedEditorDialogs(const CScopedEditorDialogs&) = delete;
    CScopedEditorDialogs& operator=(const CScopedEditorDialogs&) = delete;
    CScriptedEditorDialogs* operator->() { return fake; }
    CFixedEditorSystem& system() { return *machine; }

private:
    CScriptedEditorDialogs* fake;
    CFixedEditorSystem* machine;
    std::unique_ptr<vorge::IEditorDialogs> previousDialogs;
    std::unique_ptr<vorge::IEditorSystem> previousSystem;
};

}  // namespace testing_support
