// Variable_Services.h: the state built-in variables reach in units that own it elsewhere:
// the input state, the mouse through the views, transitions, the view being drawn and
// the clock. The default keeps the values so scripts read back what they wrote; the
// owning units install their own services to make them act.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace quon {

class IGameServices {
public:
    virtual ~IGameServices() = default;

    virtual std::int32_t IO_BUTTON_CURRENT_GET() { return button; }
    virtual void IO_BUTTON_CURRENT_SET(std::int32_t v) { button = v; }
    virtual std::int32_t IO_BUTTON_LAST_GET() { return lastButton; }
    virtual void IO_BUTTON_LAST_SET(std::int32_t v) { lastButton = v; }
    virtual std::int32_t IO_KEY_CURRENT_GET() { return key; }
    virtual void IO_KEY_CURRENT_SET(std::int32_t v) { key = v; }
    virtual std::int32_t IO_KEY_LAST_GET() { return lastKey; }
    virtual void IO_KEY_LAST_SET(std::int32_t v) { lastKey = v; }
    virtual char IO_CHAR_LAST_GET() { return lastChar; }
    virtual void IO_CHAR_LAST_SET(char c) { lastChar = c; }
    virtual std::string IO_STRING_GET() { return text; }
    virtual void IO_STRING_SET(const std::string& s) { text = s; }

    virtual double GR_WINDOW_VIEWS_MOUSE_GET_X() { return 0; }
    virtual double GR_WINDOW_VIEWS_MOUSE_GET_Y() { return 0; }
    virtual std::int32_t GR_TRANSITION_GETSTEPS() { return transitionSteps; }
    virtual void GR_TRANSITION_SETSTEPS(std::int32_t v) { transitionSteps = v < 1 ? 1 : v; }
    // The view being drawn, 0 outside drawing.
    virtual std::int32_t CURRENT_VIEW() { return 0; }
    // Milliseconds since the runner's clock started (32-bit, wrapping).
    virtual std::uint32_t TICKS()
    {
        using namespace std::chrono;
        return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
    }

private:
    std::int32_t button = 0, lastButton = 0, key = 0, lastKey = 0;
    char lastChar = 0;
    std::string text;
    std::int32_t transitionSteps = 80;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// The installed services; never null.
IGameServices& GAME_SERVICES();
// Installs SERVICES (not owned; null puts the default back).
void SET_GAME_SERVICES(IGameServices* services);

}  // namespace quon
