// The waiting input built-ins over a real window's event queue (under xvfb), and the
// high-score table drawn into a real frame.
#include "Function/Function_Interaction.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <deque>
#include <memory>
#include <vector>

#include "Font/Font_Main.h"
#include "Font/Graphics_Text.h"
#include "IO/IO_Main.h"
#include "Modal/Run_Score.h"
#include "Support/Support_Various.h"
#include "support/BlockFont.h"
#include "support/GLFrame.h"
#include "support/RunState.h"
#include "support/SDLEvents.h"
#include "support/ScratchFolder.h"

namespace quon {
namespace {

// Puts built-ins that block for input through real SDL queue traffic, with a scripted clock
// standing in for time. Each test looks a built-in up by name and calls its routine directly,
// without script code or instances. When a wait pauses, the installed clock records the pause and
// pushes one more event, so the recorded delays count the passes that found nothing. The queue,
// the timing source, the input state, the fonts and the score store are shared by the whole
// process, so they are emptied or reset around their use.
SDL_Event button(Uint8 type, Uint8 which) { return testing_support::mouseEvent(type, 10, 10, which); }
SDL_Event keyDown(SDLKey sym) { return testing_support::keyEvent(SDL_KEYDOWN, sym); }
constexpr auto closeRequest = testing_support::closeEvent;


// A clock whose every pause lets the next scripted event arrive in the window's queue,
// so a wait is seen pass by pass without really waiting.
class CArrivingTicks final : public ITickSource {
public:
    explicit CArrivingTicks(std::deque<SDL_Event> arriving) : arriving(std::move(arriving)) {}
    std::vector<std::uint32_t> delays;

    // Time stands still here, so only an arriving event can make a difference to a wait.
    std::uint32_t ticks() override { return 0; }
    void delay(std::uint32_t milliseconds) override
    {
        // Recorded before the empty check, so pauses after the script has run out are still
        // counted.
        delays.push_back(milliseconds);
        if (arriving.empty()) return;
        // SDL copies the event into its queue, so the front element may be dropped right after.
        SDL_PushEvent(&arriving.front());
        arriving.pop_front();
    }

private:
    std::deque<SDL_Event> arriving;
};

// Runs a built-in with null instance pointers. The arguments are taken by value so that the
// routine gets a writable array. A missing name fails the test without ending it, hence the early
// return before the null call.
RValue call(const char* name, std::vector<RValue> args = {})
{
    const TROUTINE routine = BUILTIN_ROUTINE(INTERACTION_FUNCTIONS(), name);
    EXPECT_NE(routine, nullptr) << name;
    if (routine == nullptr) return RValue();
    return routine(nullptr, nullptr, static_cast<std::int32_t>(args.size()), args.data());
}

class InteractionWindow : public testing_support::CGLFrameTest {
protected:
    void SetUp() override
    {
        testing_support::CGLFrameTest::SetUp();
        drain();
    }
    void TearDown() override
    {
        drain();
        TIMING_SET_SOURCE(nullptr);
        testing_support::CGLFrameTest::TearDown();
    }
    // Empties the queue and returns the event types in arrival order, so it serves both as cleanup
    // and as a check of what a wait left behind.
    static std::vector<Uint8> drain()
    {
        std::vector<Uint8> types;
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) types.push_back(e.type);
        return types;
    }
    // Ownership of the clock moves to the timing code. The returned reference is good only while
    // that source stays installed.
    CArrivingTicks& clockWith(std::deque<SDL_Event> arriving)
    {
        auto ticks = std::make_unique<CArrivingTicks>(std::move(arriving));
        CArrivingTicks& kept = *ticks;
        TIMING_SET_SOURCE(std::move(ticks));
        return kept;
    }

    testing_support::RunStateScope runState;
};

TEST_F(InteractionWindow, MouseWaitWaitsForANewPress)
{
    // The left button was pressed earlier and is still held: that press does not count.
    MOUSEBUTTONDOWN(SDL_BUTTON_LEFT);
    SDL_Event typed = keyDown(SDLK_a);
    ASSERT_EQ(SDL_PushEvent(&typed), 0);
    // The first pass meets the typed key and pauses, letting in the left release; the second
    // pauses again, letting in the right press, which ends the wait. The right release is never
    // pushed, because no third pause comes.
    CArrivingTicks& clock = clockWith({button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT),
                                       button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT),
                                       button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT)});
    call("mouse_wait");
    EXPECT_EQ(clock.delays, (std::vector<std::uint32_t>{50, 50})) << "two passes without a new press";
    EXPECT_EQ(IO_BUTTON_LAST_GET(), 2) << "the right button";
    EXPECT_EQ(IO_KEY_LAST_GET(), 'A') << "keys met on the way reach the input state";
    EXPECT_TRUE(drain().empty());
}

TEST_F(InteractionWindow, KeyboardWaitEndsOnAKeyOrACloseRequestThatStaysQueued)
{
    // A key left from before must not end the wait: the single pause below shows that it took the
    // new one.
    IO_KEY_LAST_SET('B');
    CArrivingTicks& clock = clockWith({keyDown(SDLK_c)});
    call("keyboard_wait");
    EXPECT_EQ(clock.delays, (std::vector<std::uint32_t>{50}));
    EXPECT_EQ(IO_KEY_LAST_GET(), 'C');

    SDL_Event request = closeRequest();
    ASSERT_EQ(SDL_PushEvent(&request), 0);
    call("keyboard_wait");
    // The earlier 'C' is gone, so a caller can tell a close request from a key.
    EXPECT_EQ(IO_KEY_LAST_GET(), 0);
    EXPECT_EQ(clock.delays.size(), 1u) << "no pause: the wait ended at once";
    EXPECT_EQ(drain(), (std::vector<Uint8>{SDL_QUIT})) << "left for the main loop";
}


TEST_F(InteractionWindow, DrawHighscoreRowsTenApart)
{
    // Declared before the variable's guard, so the folder object outlives it: locals are destroyed
    // in reverse order.
    testing_support::CScratchFolder folder;
    testing_support::CScopedEnv config("VELMORA_CONFIG_DIR", folder.path());
    HIGHSCORE_STORE_RESET();
    FONT_INIT();
    FONTS().put(0, "block", testing_support::blockFont(6, 10, 8));
    GR_TEXT_SET_FONT(0);
    GR_DRAW_SET_COLOR(0xFFFFFF);
    call("highscore_clear");
    // "<nobody>" on the left, "0" ending at x 200; 95 / 10 = 9.5 rounds to a row of 10.
    call("draw_highscore", {RValue::real(0), RValue::real(0), RValue::real(200), RValue::real(95)});
    for (int place = 0; place < 10; ++place) {
        SCOPED_TRACE(place + 1);
        // Place 9 starts at y 90 and is probed at y 92; a row height of 9 would have started it at
        // 81.
        const int top = place * 10;
        EXPECT_EQ(GR_D3D_GETPIXEL(2, top + 2), 0xFFFFFFu) << "the name";
        EXPECT_EQ(GR_D3D_GETPIXEL(195, top + 2), 0xFFFFFFu) << "the score";
        EXPECT_EQ(GR_D3D_GETPIXEL(201, top + 2), 0u) << "nothing past the right edge";
    }
    EXPECT_EQ(GR_D3D_GETPIXEL(2, 101), 0u) << "no eleventh row";
    // Fonts and scores are global, so both are put back while the scratch folder is still in
    // place.
    FONT_INIT();
    HIGHSCORE_STORE_RESET();
}

}  // namespace
}  // namespace quon
