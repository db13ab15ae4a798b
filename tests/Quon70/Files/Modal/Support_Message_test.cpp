// The message box's layout, input-line editing and answers to window events.
#include "Modal/Support_Message.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/SDLEvents.h"

namespace quon {
namespace {

using testing_support::closeEvent;
using testing_support::keyEvent;
using testing_support::mouseEvent;



// The expected numbers are worked from the 320 x 140 box: (640 - 320) / 2 = 160 and (480 - 140) /
// 2 = 170. The slots start 24 to the right of the box and lie 80 + 10 apart, so they span x 184,
// 274 and 364, each 80 wide. The event tests below pick their mouse points from these spans, so a
// changed layout moves their targets too.
TEST(MessageLayout, CentredBoxWithThreeSlotsAndTheInputLine)
{
    const RMessageLayout l = MESSAGE_LAYOUT(640, 480, {320, 140}, {{{80, 30}, {80, 30}, {80, 30}}});
    EXPECT_EQ(l.box.x, 160);
    EXPECT_EQ(l.box.y, 170);
    EXPECT_EQ(l.caption.x, 184);
    EXPECT_EQ(l.caption.y, 186);
    const int xs[3] = {184, 274, 364};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l.slot[i].x, xs[i]);
        EXPECT_EQ(l.slot[i].y, 264);
        EXPECT_EQ(l.slot[i].w, 80);
    }
    EXPECT_EQ(l.input.x, 184);
    EXPECT_EQ(l.input.y, 227);
    // The input line keeps the caption's 24 pixel margin on both sides: 320 - 2 * 24 = 272.
    EXPECT_EQ(l.input.w, 272);
    EXPECT_EQ(l.input.h, 21);
}

TEST(MessageLine, EditingKeys)
{
    struct Case {
        const char* start;
        // Key symbol and typed character are separate. The cases that give SDLK_a different
        // characters show that the character decides what is inserted, while Left, Backspace and
        // the like act by symbol.
        std::vector<std::pair<SDLKey, Uint16>> keys;
        const char* text;
        std::size_t caret;
    };
    // start() leaves the caret behind the last character: on "abc" one Left moves it from 3 to 2
    // and Backspace takes the b, giving "ac" with the caret at 1. At either end the keys do
    // nothing. Characters 0x7F and 0xE9 go in as one byte each, but 9, 13, 27, 0 and the too wide
    // 0x100 are dropped.
    const Case cases[] = {
        {"abc", {{SDLK_LEFT, 0}, {SDLK_BACKSPACE, 0}}, "ac", 1},
        {"abc", {{SDLK_LEFT, 0}, {SDLK_BACKSPACE, 0}, {SDLK_DELETE, 0}}, "a", 1},
        {"abc", {{SDLK_LEFT, 0}, {SDLK_LEFT, 0}, {SDLK_BACKSPACE, 0}}, "bc", 0},
        {"ab", {{SDLK_LEFT, 0}, {SDLK_LEFT, 0}, {SDLK_LEFT, 0}, {SDLK_BACKSPACE, 0}}, "ab", 0},
        {"ab", {{SDLK_DELETE, 0}, {SDLK_RIGHT, 0}}, "ab", 2},
        {"", {{SDLK_a, '|'}, {SDLK_a, '#'}, {SDLK_a, 0x7F}, {SDLK_a, 0xE9}}, "|#\x7F\xE9", 4},
        {"x", {{SDLK_RETURN, 13}, {SDLK_ESCAPE, 27}, {SDLK_TAB, 9}, {SDLK_LSHIFT, 0}, {SDLK_a, 0x100}}, "x", 1},
        {"", {{SDLK_SPACE, ' '}}, " ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        CMessageLine line;
        line.start(c.start);
        for (auto [sym, ch] : c.keys) line.key(sym, ch);
        EXPECT_EQ(line.text(), c.text);
        EXPECT_EQ(line.caret(), c.caret);
    }
}

TEST(MessageLine, ShowsTheCaretWithoutHoldingIt)
{
    CMessageLine line;
    line.start("a|b");
    line.key(SDLK_LEFT, 0);
    // The caret stands at 2, so the bar drawn for it lands between the typed bar and the b. It
    // must not reach text(), or the answer would contain it.
    EXPECT_EQ(line.displayed(), "a||b");
    EXPECT_EQ(line.text(), "a|b");
    CMessageLine longLine;
    longLine.start(std::string(100000, 'q'));
    longLine.key(SDLK_a, 'z');
    EXPECT_EQ(longLine.text().size(), 100001u);
}

TEST(MessageBox, AnswersToEvents)
{
    const RMessageLayout l = MESSAGE_LAYOUT(640, 480, {320, 140}, {{{80, 30}, {80, 30}, {80, 30}}});
    struct Case {
        const char* what;
        std::array<std::string, 3> labels;
        bool input;
        std::vector<SDL_Event> events;
        // A result of 0 is ambiguous, since it stands both for a box still open and for one ended
        // by Escape or a close request. Only done tells them apart.
        bool done;
        int result;
    };
    // Return gives 1 even when the first label is empty, whereas a click on the middle OK gives 2.
    // A release alone is enough to choose a slot, without a press before it. The point x = 184
    // lies on the first slot's left edge and does not count as inside.
    const Case cases[] = {
        {"Return acts on release", {"", "OK", ""}, false, {keyEvent(SDL_KEYDOWN, SDLK_RETURN)}, false, 0},
        {"Return released", {"", "OK", ""}, false, {keyEvent(SDL_KEYUP, SDLK_RETURN)}, true, 1},
        {"Escape released", {"", "OK", ""}, false, {keyEvent(SDL_KEYUP, SDLK_ESCAPE)}, true, 0},
        {"Space in a message", {"", "OK", ""}, false, {keyEvent(SDL_KEYUP, SDLK_SPACE)}, true, 1},
        {"Space in an input box", {"", "OK", ""}, true, {keyEvent(SDL_KEYUP, SDLK_SPACE)}, false, 0},
        {"close request", {"Yes", "", "No"}, false, {closeEvent()}, true, 0},
        {"release on a slot border", {"A", "B", "C"}, false, {mouseEvent(SDL_MOUSEBUTTONUP, 184, 270)}, false, 0},
        {"press in 1, release outside, then in 3",
         {"A", "B", "C"},
         false,
         {mouseEvent(SDL_MOUSEBUTTONDOWN, 200, 270), mouseEvent(SDL_MOUSEBUTTONUP, 10, 10), mouseEvent(SDL_MOUSEBUTTONDOWN, 400, 270),
          mouseEvent(SDL_MOUSEBUTTONUP, 400, 270)},
         true,
         3},
        {"the empty first slot", {"", "OK", ""}, false, {mouseEvent(SDL_MOUSEBUTTONUP, 200, 270)}, false, 0},
        {"the middle button", {"", "OK", ""}, false, {mouseEvent(SDL_MOUSEBUTTONUP, 300, 270)}, true, 2},
        {"three empty labels", {"", "", ""}, false, {mouseEvent(SDL_MOUSEBUTTONUP, 300, 270)}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMessageLine line;
        CMessageBox box(c.labels, l.slot, c.input, line);
        for (const SDL_Event& e : c.events) box.handle(e);
        EXPECT_EQ(box.done(), c.done);
        EXPECT_EQ(box.result(), c.result);
        EXPECT_EQ(line.text(), "") << "Return and Space presses insert nothing here";
    }
}

TEST(MessageBox, HoverAndPressFollowTheMouse)
{
    const RMessageLayout l = MESSAGE_LAYOUT(640, 480, {320, 140}, {{{80, 30}, {80, 30}, {80, 30}}});
    const std::array<std::string, 3> labels{"A", "", "C"};
    CMessageLine line;
    CMessageBox box(labels, l.slot, false, line);
    box.handle(mouseEvent(SDL_MOUSEMOTION, 200, 270));
    EXPECT_EQ(box.hovered(), 1);
    box.handle(mouseEvent(SDL_MOUSEMOTION, 300, 270));
    // Slots are numbered from 1, and 0 means none. The pointer is inside the second slot here, so
    // only its empty label keeps it from being hovered.
    EXPECT_EQ(box.hovered(), 0) << "an unlabelled slot takes no part";
    box.handle(mouseEvent(SDL_MOUSEBUTTONDOWN, 400, 270));
    EXPECT_EQ(box.pressed(), 3);
}

TEST(MessageBox, WithoutAWindowAnswersAtOnce)
{
    EXPECT_EQ(MESSAGE_SHOWMESSAGE("hello", "", "OK", "", 30), 0);
    // The input box hands back its starting text when it cannot be shown, so a caller gets the
    // default and not an empty string.
    EXPECT_EQ(MESSAGE_SHOWINPUT("name?", "player", 30), "player");
    EXPECT_FALSE(MESSAGEBOX_INPUT_VISIBLE);
    MESSAGE_RESET();
}

}  // namespace
}  // namespace quon
