// Debug_Form.h: the rules of the debug window that a game built for a debug run shows beside
// its own: the figures it shows, the watch expressions with their values, pausing and single
// steps, and the run's errors as they come. The window itself (Debug_Form_Qt) only shows a
// session and passes the user's commands to it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quon {

class CCode;
class CInstance;

inline constexpr const char* DEBUG_CAPTION = "Debug";
// The scope of a watch evaluated in the game rather than in an instance.
inline constexpr const char* DEBUG_GAMESCOPE = "game";
// What a watch shows when its scope has no instance to evaluate it in.
inline constexpr const char* DEBUG_NOINSTANCE = "(no such instance)";
inline constexpr const char* DEBUG_NOOBJECT = "(no object of that name)";
// The oldest errors go once this many have come, so that a game failing every step
// cannot fill the memory.
inline constexpr std::size_t DEBUG_MAXERRORS = 1000;
inline constexpr std::size_t DEBUG_MAXWATCHES = 100;

// What the window shows of the running game.
struct RDebugFigures {
    std::int32_t fps = 0;
    // The running room's name; empty before the first room started.
    std::string room;
    // The instances in the room, those destroyed in this step not counted.
    std::int32_t instances = 0;
    bool operator==(const RDebugFigures&) const = default;
};
// The figures as the game stands now.
RDebugFigures DEBUG_FIGURES();
// The lines the window shows them in.
std::string DEBUG_FPSTEXT(const RDebugFigures& figures);
std::string DEBUG_ROOMTEXT(const RDebugFigures& figures);
std::string DEBUG_INSTANCESTEXT(const RDebugFigures& figures);

// Where a watch is evaluated, read from what the user typed: empty or "game" for the game
// itself, a number from 100000 for the instance of that id, a smaller number or a name for
// the first instance of that object (its children's counted).
struct RWatchScope {
    enum class EKind { Game, Instance, Object, UnknownObject };
    EKind kind = EKind::Game;
    std::int32_t number = 0;  // the instance id or the object index
};
RWatchScope DEBUG_READSCOPE(std::string_view text);
// What the window offers to choose as a scope: the game, then every object's name.
std::vector<std::string> DEBUG_SCOPECHOICES();

// One watch: the expression and scope as typed, and the value at the last evaluation.
struct RWatch {
    std::string expression;
    std::string scope;
    std::string value;
    // Compiled once when added; none when it does not compile (the value says why).
    std::shared_ptr<CCode> code;
};

// A value as the window shows it: text in double quotes, a number as settings files write it.
std::string DEBUG_VALUETEXT(bool isString, double real, std::string_view text);

// A rectangle of the screen, in pixels.
struct RScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const RScreenRect&) const = default;
};
// Where the debug window and the game's window stand once the debug window opens.
struct RDebugPlaces {
    RScreenRect debug, game;
    bool operator==(const RDebugPlaces&) const = default;
};
// The places of a debug window of WIDTH x HEIGHT (its frame included) opened beside the
// game's window, with GAP between them, both on the SCREEN's free area: right of the game,
// else left of it. Where neither side has room but the screen is wide enough for both, the
// game's window moves over as little as makes room on one side (the right where both need
// as much). On a screen too narrow for both, the debug window stands at the screen's edge on
// the side of the game with more room (the right where they have as much), over the game,
// which stays. The debug window stands as high as the game's top, as far as the screen lets
// it.
RDebugPlaces DEBUG_PLACES(const RScreenRect& screen, const RScreenRect& game, int width, int height, int gap);

// The window of a session, shown beside the game.
class IDebugView {
public:
    virtual ~IDebugView() = default;
    // Shows the session as it stands now and takes what the user did in the window since
    // the last call; called once every frame of the game, paused or not.
    virtual void refresh() = 0;
    // The frame's wait for the room speed, in microseconds: a window answers the user (and
    // assistive technology) meanwhile rather than once a frame.
    virtual void waitFrame(std::int64_t microseconds);
};

// One debug run: its watches, whether it is paused, the errors so far and its window.
class CDebugSession {
public:
    CDebugSession();
    ~CDebugSession();
    CDebugSession(const CDebugSession&) = delete;
    CDebugSession& operator=(const CDebugSession&) = delete;

    // Watches. A watch is compiled with the game's own compiler and evaluated at once, then
    // after every step. False (nothing added) for an empty expression or a full list.
    bool addWatch(std::string_view expression, std::string_view scope);
    void removeWatch(std::size_t index);
    const std::vector<RWatch>& watches() const { return watchList; }
    void evaluateWatches();

    // Pause stops the steps, Step runs one more (each press one), Go on runs them again.
    bool paused() const { return isPaused; }
    void pause();
    void step();
    void goOn();
    // Whether the main loop runs a step in this frame; a single step asked for is used up.
    bool takeStep();

    // The run's errors as they were reported, oldest first; ADDED counts them all, those
    // dropped over the limit too, so that a window sees what is new.
    void addError(std::string_view text);
    const std::deque<std::string>& errors() const { return errorList; }
    std::size_t errorsAdded() const { return errorCount; }

    // The window; none in tests of the rules alone.
    void setView(std::unique_ptr<IDebugView> view);
    IDebugView* view() const { return shownIn.get(); }
    // After each frame of the game: a frame that stepped evaluates the watches again; then
    // the window shows the session and takes the user's commands.
    void frameDone(bool stepped);
    // The frame's wait, spent in the window when there is one.
    void waitFrame(std::int64_t microseconds);

private:
    void evaluate(RWatch& watch);

    std::vector<RWatch> watchList;
    bool isPaused = false;
    std::int32_t stepsAsked = 0;
    std::deque<std::string> errorList;
    std::size_t errorCount = 0;
    // The instance that game-wide watches run in, as the library start code runs.
    std::unique_ptr<CInstance> gameSelf;
    std::unique_ptr<IDebugView> shownIn;
};

// What makes the window of a debug run (the program's, over the widget toolkit); without
// one a debug run plays with its session alone. Returns the previous maker.
using TDebugViewMaker = std::function<std::unique_ptr<IDebugView>(CDebugSession&)>;
TDebugViewMaker DEBUG_SETVIEWMAKER(TDebugViewMaker maker);
// The session of the debug run being played, with its window made; none unless the game
// was built for a debug run.
std::unique_ptr<CDebugSession> DEBUG_OPEN(bool debug);

}  // namespace quon
