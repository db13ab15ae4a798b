// LoadScreenRecorder.h: a loading screen that records what loading and preparation show,
// installed for its lifetime (runner tests only).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Main/Main_Screen.h"

namespace testing_support {

class LoadScreenRecorder final : public quon::CLoadScreen {
public:
    LoadScreenRecorder() { previous = quon::LOAD_SETSCREEN(this); }
    ~LoadScreenRecorder() override { quon::LOAD_SETSCREEN(previous); }
    LoadScreenRecorder(const LoadScreenRecorder&) = delete;
    LoadScreenRecorder& operator=(const LoadScreenRecorder&) = delete;

    bool INITSDL(std::string& error) override
    {
        calls.push_back("initsdl");
        error = sdlError;
        return sdlError.empty();
    }
    void SHOWFORM(bool debug) override { calls.push_back(debug ? "form debug" : "form"); }
    void SHOWLOGO() override { calls.push_back("logo"); }
    void DISPLAYPROGRESS(int value, const std::string& caption) override
    {
        calls.push_back(std::to_string(value) + " " + caption);
    }
    void CLEARSCREEN() override { calls.push_back("clear"); }

    std::string sdlError;  // non-empty: starting SDL fails with this text
    std::vector<std::string> calls;

private:
    quon::CLoadScreen* previous;
};

}  // namespace testing_support
