// Debug_Form.cpp: the debug window's rules: figures, watches, pause and step, errors.
#include "Debug/Debug_Form.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "Code/Face/Code_Error.h"
#include "Code/Face/Code_Exec.h"
#include "Code/Face/Code_Main.h"
#include "Global/Run_Global.h"
#include "Instance/Instance_Class.h"
#include "Instance/Instance_World.h"
#include "Object/Object_Main.h"
#include "Room/Room_Main.h"
#include "Support/Support_IniFile.h"
#include "Support/Support_Various.h"

namespace quon {

namespace {

constexpr std::int32_t kFirstInstanceId = 100000;

TDebugViewMaker& viewMaker()
{
    static TDebugViewMaker maker;
    return maker;
}

std::string_view trimmed(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// An error text on one line, as a watch's value shows it.
std::string oneLine(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A break and the indent around it become one space.
            while (!out.empty() && out.back() == ' ') out.pop_back();
            if (!out.empty()) out += ' ';
            while (i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '\r' || text[i + 1] == '\n')) ++i;
        } else {
            out += c;
        }
    }
    return std::string(trimmed(out));
}

// The instance a watch is evaluated in; none when its scope has none now.
CInstance* instanceOf(const RWatchScope& scope)
{
    const IWorld* world = RUN_WORLD;
    if (!world) return nullptr;
    switch (scope.kind) {
    case RWatchScope::EKind::Instance:
        return world->findById(scope.number);
    case RWatchScope::EKind::Object:
        for (std::int32_t i = 0, n = world->objectCount(scope.number); i < n; ++i)
            if (CInstance* inst = world->objectInstance(scope.number, i); inst && !inst->MARKED()) return inst;
        return nullptr;
    case RWatchScope::EKind::Game:
    case RWatchScope::EKind::UnknownObject:
        break;
    }
    return nullptr;
}

}  // namespace

RDebugFigures DEBUG_FIGURES()
{
    RDebugFigures figures;
    figures.fps = FPS;
    if (RUN_ROOM) figures.room = ROOM_NAME(CURRENT_ROOM);
    if (const IWorld* world = RUN_WORLD) {
        for (std::int32_t p = 0, n = world->instanceCount(); p < n; ++p)
            if (const CInstance* inst = world->instanceAt(p); inst && !inst->MARKED()) ++figures.instances;
    }
    return figures;
}

std::string DEBUG_FPSTEXT(const RDebugFigures& figures) { return "Frames per second: " + std::to_string(figures.fps); }

std::string DEBUG_ROOMTEXT(const RDebugFigures& figures) { return "Room: " + figures.room; }

std::string DEBUG_INSTANCESTEXT(const RDebugFigures& figures)
{
    return "Instances: " + std::to_string(figures.instances);
}

RWatchScope DEBUG_READSCOPE(std::string_view text)
{
    text = trimmed(text);
    if (text.empty() || text == DEBUG_GAMESCOPE) return {};
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size() && number >= 0) {
        if (number >= kFirstInstanceId) return {RWatchScope::EKind::Instance, number};
        return {RWatchScope::EKind::Object, number};
    }
    const std::int32_t object = OBJECT_FIND(text);
    if (object < 0) return {RWatchScope::EKind::UnknownObject, 0};
    return {RWatchScope::EKind::Object, object};
}

std::vector<std::string> DEBUG_SCOPECHOICES()
{
    std::vector<std::string> choices{DEBUG_GAMESCOPE};
    for (std::int32_t i = 0, n = OBJECT_NUMBER(); i < n; ++i)
        if (OBJECT_EXISTS(i)) choices.push_back(OBJECT_NAME(i));
    return choices;
}

std::string DEBUG_VALUETEXT(bool isString, double real, std::string_view text)
{
    if (isString) return "\"" + std::string(text) + "\"";
    return FLOATTOSTR(real);
}

RDebugPlaces DEBUG_PLACES(const RScreenRect& screen, const RScreenRect& game, int width, int height, int gap)
{
    const int screenRight = screen.x + screen.width;
    const int gameRight = game.x + game.width;
    RDebugPlaces places{.debug = {0, 0, width, height}, .game = game};
    // How far the game's window would have to move for the debug window to fit on each
    // side: to the left for the right side, to the right for the left side.
    const int shortOnRight = std::max(0, gameRight + gap + width - screenRight);
    const int shortOnLeft = std::max(0, screen.x + width + gap - game.x);
    if (shortOnRight == 0) {
        places.debug.x = gameRight + gap;
    } else if (shortOnLeft == 0) {
        places.debug.x = game.x - gap - width;
    } else if (game.width + gap + width <= screen.width) {
        if (shortOnRight <= shortOnLeft) {
            places.game.x -= shortOnRight;
            places.debug.x = screenRight - width;
        } else {
            places.game.x += shortOnLeft;
            places.debug.x = screen.x;
        }
    } else {
        places.debug.x = game.x - screen.x > screenRight - gameRight ? screen.x : screenRight - width;
    }
    places.debug.y = std::clamp(game.y, screen.y, std::max(screen.y, screen.y + screen.height - height));
    return places;
}

CDebugSession::CDebugSession() : gameSelf(std::make_unique<CInstance>(0, 0)) {}

CDebugSession::~CDebugSession() = default;

bool CDebugSession::addWatch(std::string_view expression, std::string_view scope)
{
    expression = trimmed(expression);
    if (expression.empty() || watchList.size() >= DEBUG_MAXWATCHES) return false;
    RWatch watch;
    watch.expression = expression;
    watch.scope = trimmed(scope);
    if (watch.scope.empty()) watch.scope = DEBUG_GAMESCOPE;
    // The game's own error, if one is pending, stays as it was.
    const bool pending = G_CODE_ERROR_OCCURED;
    const std::string pendingText = CODE_ERROR_STRING;
    {
        CQuietErrors quiet;
        auto code = std::shared_ptr<CCode>(CCode::CREATE(watch.expression, true));
        if (code->COMPILE())
            watch.code = std::move(code);
        else
            watch.value = oneLine(CODE_ERROR_STRING);
    }
    G_CODE_ERROR_OCCURED = pending;
    CODE_ERROR_STRING = pendingText;
    watchList.push_back(std::move(watch));
    evaluate(watchList.back());
    return true;
}

void CDebugSession::removeWatch(std::size_t index)
{
    if (index < watchList.size()) watchList.erase(watchList.begin() + static_cast<std::ptrdiff_t>(index));
}

void CDebugSession::evaluateWatches()
{
    for (RWatch& watch : watchList) evaluate(watch);
}

void CDebugSession::evaluate(RWatch& watch)
{
    if (!watch.code) return;
    const RWatchScope scope = DEBUG_READSCOPE(watch.scope);
    if (scope.kind == RWatchScope::EKind::UnknownObject) {
        watch.value = DEBUG_NOOBJECT;
        return;
    }
    CInstance* self = scope.kind == RWatchScope::EKind::Game ? gameSelf.get() : instanceOf(scope);
    if (!self) {
        watch.value = DEBUG_NOINSTANCE;
        return;
    }
    const bool pending = G_CODE_ERROR_OCCURED;
    const std::string pendingText = CODE_ERROR_STRING;
    RValue result;
    CQuietErrors quiet;
    if (!EXECUTEIT(self, self, *watch.code, result))
        watch.value = oneLine(CODE_ERROR_STRING);
    else if (!quiet.shown.empty())
        watch.value = oneLine(quiet.shown);
    else
        watch.value = DEBUG_VALUETEXT(result.isString(), result.VAL, result.STR.view());
    G_CODE_ERROR_OCCURED = pending;
    CODE_ERROR_STRING = pendingText;
}

void CDebugSession::pause()
{
    isPaused = true;
    stepsAsked = 0;
}

void CDebugSession::step()
{
    if (isPaused) ++stepsAsked;
}

void CDebugSession::goOn()
{
    isPaused = false;
    stepsAsked = 0;
}

bool CDebugSession::takeStep()
{
    if (!isPaused) return true;
    if (stepsAsked == 0) return false;
    --stepsAsked;
    return true;
}

void CDebugSession::addError(std::string_view text)
{
    errorList.emplace_back(text);
    ++errorCount;
    if (errorList.size() > DEBUG_MAXERRORS) errorList.pop_front();
}

void CDebugSession::setView(std::unique_ptr<IDebugView> view) { shownIn = std::move(view); }

void CDebugSession::frameDone(bool stepped)
{
    if (stepped) evaluateWatches();
    if (shownIn) shownIn->refresh();
}

void CDebugSession::waitFrame(std::int64_t microseconds)
{
    if (shownIn)
        shownIn->waitFrame(microseconds);
    else
        TIMING_SLEEP(microseconds);
}

void IDebugView::waitFrame(std::int64_t microseconds) { TIMING_SLEEP(microseconds); }

TDebugViewMaker DEBUG_SETVIEWMAKER(TDebugViewMaker maker) { return std::exchange(viewMaker(), std::move(maker)); }

std::unique_ptr<CDebugSession> DEBUG_OPEN(bool debug)
{
    if (!debug) return nullptr;
    auto session = std::make_unique<CDebugSession>();
    if (const TDebugViewMaker& maker = viewMaker()) session->setView(maker(*session));
    return session;
}

}  // namespace quon
