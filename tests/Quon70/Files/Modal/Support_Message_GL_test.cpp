// The message box's own loop in a real window (under xvfb), answering events queued in
// the window's event queue.
#include "Modal/Support_Message.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Graphics/Graphics_OpenGL.h"
#include "Support/Support_Bitmap.h"
#include "support/GLFrame.h"
#include "support/LogCapture.h"
#include "support/RunState.h"
#include "support/SDLEvents.h"

namespace quon {
namespace {

using testing_support::closeEvent;
using testing_support::keyEvent;
using testing_support::mouseEvent;



// The box's pictures are missing beside the test program, so it lays itself out with the
// default sizes in the 640 x 480 window: slots at x 184, 274, 364, y 264, 80 x 30.
class MessageBoxWindow : public testing_support::CGLFrameTest {
protected:
    void SetUp() override
    {
        testing_support::CGLFrameTest::SetUp();
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
        }
    }
    void TearDown() override
    {
        MESSAGE_RESET();
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
        }
        testing_support::CGLFrameTest::TearDown();
    }
    static void queue(const std::vector<SDL_Event>& events)
    {
        for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 0);
    }
    // The events still queued after the box, by type.
    static std::vector<Uint8> left()
    {
        std::vector<Uint8> types;
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) types.push_back(e.type);
        return types;
    }

    testing_support::RunStateScope runState;
    testing_support::LogCapture log;
};

TEST_F(MessageBoxWindow, AnswersQueuedEvents)
{
    struct Case {
        const char* what;
        std::array<const char*, 3> labels;
        std::vector<SDL_Event> events;
        int result;
        std::vector<Uint8> left;
    };
    const Case cases[] = {
        {"Return acts on release", {"", "OK", ""},
         {keyEvent(SDL_KEYDOWN, SDLK_RETURN), keyEvent(SDL_KEYUP, SDLK_ESCAPE)}, 0, {}},
        {"Escape acts on release", {"", "OK", ""},
         {keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), keyEvent(SDL_KEYUP, SDLK_RETURN)}, 1, {}},
        {"Space ends a message", {"", "OK", ""},
         {keyEvent(SDL_KEYDOWN, SDLK_SPACE, ' '), keyEvent(SDL_KEYUP, SDLK_SPACE)}, 1, {}},
        {"a close request is the box's", {"Yes", "", "No"}, {closeEvent()}, 0, {}},
        {"what follows the end stays queued", {"Yes", "", "No"},
         {keyEvent(SDL_KEYUP, SDLK_RETURN), closeEvent()}, 1, {SDL_QUIT}},
        {"a release on a slot border", {"A", "B", "C"},
         {mouseEvent(SDL_MOUSEBUTTONUP, 184, 270), mouseEvent(SDL_MOUSEBUTTONUP, 274, 270), keyEvent(SDL_KEYUP, SDLK_ESCAPE)}, 0, {}},
        {"press in 1, release outside, then in 3", {"A", "B", "C"},
         {mouseEvent(SDL_MOUSEBUTTONDOWN, 200, 270), mouseEvent(SDL_MOUSEBUTTONUP, 10, 10),
          mouseEvent(SDL_MOUSEBUTTONDOWN, 400, 270), mouseEvent(SDL_MOUSEBUTTONUP, 400, 270)}, 3, {}},
        {"the empty first slot", {"", "OK", ""},
         {mouseEvent(SDL_MOUSEBUTTONUP, 200, 270), mouseEvent(SDL_MOUSEBUTTONUP, 300, 270)}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        queue(c.events);
        EXPECT_EQ(MESSAGE_SHOWMESSAGE("Go on?", c.labels[0], c.labels[1], c.labels[2], 30), c.result);
        EXPECT_EQ(left(), c.left);
        EXPECT_EQ(MESSAGEBOX_CAPTION, "Go on?");
    }
}

TEST_F(MessageBoxWindow, InputLineEditsWithTypedKeysAndKeepsItsText)
{
    // Left, Left, Backspace on "abc" leaves "bc" with the caret at the start; Delete takes
    // the b; a typed bar and a space are text; Return's press inserts nothing.
    queue({keyEvent(SDL_KEYDOWN, SDLK_LEFT), keyEvent(SDL_KEYDOWN, SDLK_LEFT), keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE),
           keyEvent(SDL_KEYDOWN, SDLK_DELETE), keyEvent(SDL_KEYDOWN, SDLK_BACKSLASH, '|'), keyEvent(SDL_KEYDOWN, SDLK_SPACE, ' '),
           keyEvent(SDL_KEYUP, SDLK_SPACE), keyEvent(SDL_KEYDOWN, SDLK_RETURN, 13), keyEvent(SDL_KEYUP, SDLK_RETURN)});
    EXPECT_EQ(MESSAGE_SHOWINPUT("Name?", "abc", 30), "| c");
    EXPECT_FALSE(MESSAGEBOX_INPUT_VISIBLE);
    EXPECT_TRUE(left().empty());
    // Without the bundle's pictures the box still shows, in plain rectangles, and says
    // which picture it missed.
    const std::vector<std::string> said = log.messages();
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& m) {
        return m.ends_with("/Resources/text_edit.bmp\" does NOT Exist!");
    }));

    // A close request ends an input box with the text as it is.
    queue({keyEvent(SDL_KEYDOWN, SDLK_x, 'x'), closeEvent()});
    EXPECT_EQ(MESSAGE_SHOWINPUT("Name?", "ab", 30), "abx");
    EXPECT_TRUE(left().empty());
}

common::CBitmap solid(int w, int h, std::uint32_t argb)
{
    common::CBitmap b(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setArgb(x, y, argb);
    return b;
}

TEST_F(MessageBoxWindow, DrawsItsPicturesWithThePressedButton)
{
    const common::CBitmap background = solid(320, 140, 0xFF0000FF);
    const common::CBitmap normal = solid(80, 30, 0xFF00FF00), hover = solid(80, 30, 0xFFFF0000),
                          pressed = solid(80, 30, 0xFFFFFF00);
    MESSAGE_BACKGROUND(&background, false);
    MESSAGE_BUTTONS(&normal, &hover, &pressed, false);
    queue({mouseEvent(SDL_MOUSEBUTTONDOWN, 300, 270), mouseEvent(SDL_MOUSEBUTTONUP, 10, 10), keyEvent(SDL_KEYUP, SDLK_ESCAPE)});
    EXPECT_EQ(MESSAGE_SHOWMESSAGE("", "", "OK", "", 30), 0);
    // The last frame shown: colours as 0xBBGGRR.
    EXPECT_EQ(GR_D3D_GETPIXEL(170, 180), 0xFF0000u) << "the background";
    EXPECT_EQ(GR_D3D_GETPIXEL(200, 270), 0xFF0000u) << "the empty first slot shows no button";
    EXPECT_EQ(GR_D3D_GETPIXEL(277, 267), 0x00FFFFu) << "the middle button, pressed";
    EXPECT_EQ(GR_D3D_GETPIXEL(370, 267), 0xFF0000u) << "the empty third slot";
}

TEST_F(MessageBoxWindow, DrawsTheBundlePictures)
{
    const std::string resources = QUON_BUNDLE_RESOURCES;
    MESSAGEBOX_BACKGROUND.reset(SDL_LoadBMP((resources + "/message_background.bmp").c_str()));
    MESSAGEBOX_BUTTON[0].reset(SDL_LoadBMP((resources + "/grey_button.bmp").c_str()));
    ASSERT_TRUE(MESSAGEBOX_BACKGROUND && MESSAGEBOX_BUTTON[0]) << SDL_GetError();
    queue({keyEvent(SDL_KEYUP, SDLK_ESCAPE)});
    EXPECT_EQ(MESSAGE_SHOWMESSAGE("", "", "OK", "", 30), 0);
    EXPECT_EQ(GR_D3D_GETPIXEL(160, 170), 0x404040u) << "the background's frame";
    EXPECT_EQ(GR_D3D_GETPIXEL(170, 180), 0xC8D0D4u) << "the background";
    EXPECT_EQ(GR_D3D_GETPIXEL(274, 264), 0x202020u) << "the button's frame";
    EXPECT_EQ(GR_D3D_GETPIXEL(277, 267), 0xA0A0A0u) << "the button";
}

}  // namespace
}  // namespace quon
