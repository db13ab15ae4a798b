// Run_World.cpp: room start and end, and the phases of a step over the running room.
#include "Run/Run_World.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "Background/Background_Main.h"
#include "Code/Face/Code_Error.h"
#include "Code/Face/Code_Exec.h"
#include "Code/Face/Code_Main.h"
#include "Event/Event_Action.h"
#include "Event/Event_Main.h"
#include "Instance/Instance_Class.h"
#include "Instance/Instance_World.h"
#include "IO/IO_Main.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Main.h"
#include "Run/Particle_Effect.h"
#include "Particle/Particle_Main.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Run/Graphics_TransitionPlay.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "Room/Room_Main.h"
#include "Run/Run_Command.h"
#include "Run/Run_DrawRoom.h"
#include "Run/Run_SaveGame.h"
#include "Global/Run_Global.h"
#include "Run/Run_Handle.h"
#include "SDL/SDL_Logger.h"
#include "Sprite/Sprite_Main.h"
#include "TimeLine/TimeLine_Main.h"

namespace quon {

namespace {

// Compiles a piece of creation code as a program and runs it, its errors named by PLACE
// (an event type of creation code, its object or room and number); false when it does not
// compile. Running out of memory in it ends the game with a fatal error naming it, as an
// event's action does.
bool runCode(const std::string& text, CInstance* self, std::int32_t place, std::int32_t owner, std::int32_t number)
{
    struct CNamed {
        RErrorContext& context = ERROR_CONTEXT();
        const RErrorContext saved = context;
        ~CNamed() { context = saved; }
    } named;
    named.context = {place, number, owner, 0};
    bool compiled = true;
    try {
        CCode code(text, false);
        compiled = code.COMPILE();
        RValue result;
        if (compiled) CODE_EXECUTE(self, self, code, result);
    } catch (const std::bad_alloc&) {
        ERROR_SHOW_ACTION(OUT_OF_MEMORY, true);
    }
    return compiled;
}

void setRunRoom(CRoom* room)
{
    RUN_ROOM = room;
    RUN_WORLD = room;
}

// Walks over every instance read a line or two of each (three when moving one whose shape
// is not plain or whose speed adapts), and instances lie far apart: the lines the walk
// reads of the instance a few places on are fetched ahead, and only those, since a line
// fetched and not read still takes its turn on the way from memory.
constexpr std::int32_t kFetchAhead = 8;

enum class TLines { Positions, Speeds, Both };

template <TLines lines>
void fetchAhead(const CRoom& room, std::int32_t i)
{
    if (const CInstance* ahead = room.GETINSTANCE(i + kFetchAhead)) {
        if constexpr (lines != TLines::Speeds) __builtin_prefetch(&ahead->I_X);
        if constexpr (lines != TLines::Positions) __builtin_prefetch(&ahead->I_HSPEED);
    }
}

// The position and the path position become the previous ones.
void keepPrevious(CInstance& inst)
{
    inst.I_XPREVIOUS = inst.I_X;
    inst.I_YPREVIOUS = inst.I_Y;
    inst.SET_PATHPOSITIONPREVIOUS(inst.I_PATHPOSITION);
}

// Keeps the previous positions of the instances from FIRST on.
void savePrevious(const CRoom& room, std::int32_t first)
{
    const std::int32_t count = room.R_NUMB();
    for (std::int32_t i = first; i < count; ++i) {
        fetchAhead<TLines::Positions>(room, i);
        if (CInstance* inst = room.GETINSTANCE(i)) keepPrevious(*inst);
    }
}

// Advances the image of one instance; true when it passed the last one.
bool animate(CInstance& inst)
{
    inst.I_IMAGEINDEX += inst.I_IMAGESPEED;
    const std::int32_t images = inst.GET_IMAGENUMBER();
    if (std::floor(inst.I_IMAGEINDEX) < images) return false;
    inst.I_IMAGEINDEX -= images;
    return true;
}

void animateAll(const CRoom& room, std::int32_t first = 0)
{
    const std::int32_t count = room.R_NUMB();
    for (std::int32_t i = first; i < count; ++i) {
        fetchAhead<TLines::Speeds>(room, i);
        CInstance* inst = room.GETINSTANCE(i);
        if (inst && animate(*inst) && OBJECT_HAS_ANIMATION_END(inst->I_OBJECTINDEX))
            PERFORM_EVENT(inst, inst, common::EV_OTHER, common::EV_ANIMATION_END);
    }
}

// Both walks above in one, for when no object has an animation end event: advancing an
// image runs nothing then, so each instance's is advanced just before its position is
// kept, as the two walks one after the other would leave them.
void animateAndSavePrevious(const CRoom& room)
{
    const std::int32_t count = room.R_NUMB();
    for (std::int32_t i = 0; i < count; ++i) {
        fetchAhead<TLines::Both>(room, i);
        if (CInstance* inst = room.GETINSTANCE(i)) {
            animate(*inst);
            keepPrevious(*inst);
        }
    }
}

// With SAVING, the previous positions are still to be saved, and with ANIMATING, the last
// step's images still to be advanced (no object then has an animation end event): each
// instance's just before it moves, and, before an end-of-path event runs, those of all the
// instances after it, so that the event sees them as after walks of their own.
void moveAll(CRoom& room, bool saving, bool animating)
{
    const std::int32_t count = room.R_NUMB();
    for (std::int32_t i = 0; i < count; ++i) {
        fetchAhead<TLines::Both>(room, i);
        CInstance* inst = room.GETINSTANCE(i);
        if (!inst) continue;
        if (animating) animate(*inst);
        if (saving) keepPrevious(*inst);
        inst->ADAPT_SPEED();
        if (inst->ADAPT_PATH()) {
            if (animating) animateAll(room, i + 1);
            if (saving) savePrevious(room, i + 1);
            saving = animating = false;
            PERFORM_EVENT(inst, inst, common::EV_OTHER, common::EV_END_OF_PATH);
        }
        // The end-of-path event may change the room's list: look the instance up again.
        inst = room.GETINSTANCE(i);
        if (inst) inst->SETPOSITION(inst->I_X + inst->I_HSPEED, inst->I_Y + inst->I_VSPEED);
    }
}

// Whether no object has an event of TYPE numbered from FIRST to LAST: then a walk over
// that event's instances runs nothing.
bool noEvents(std::int32_t type, std::int32_t first, std::int32_t last)
{
    const auto& counts = OBJ_NUMB_EVENT[static_cast<std::size_t>(type)];
    return std::all_of(counts.begin() + first, counts.begin() + last + 1, [](std::int32_t n) { return n == 0; });
}

// Whether the phase, one of those from saving the previous positions to motion, runs no
// event and so changes no instance, nor the room's list.
bool runsNoEvent(TStepPhase phase)
{
    switch (phase) {
    case TStepPhase::SavePrevious: return true;
    case TStepPhase::BeginStep: return noEvents(common::EV_STEP, common::EV_STEP_BEGIN, common::EV_STEP_BEGIN);
    case TStepPhase::TimeLines: return TIMELINE_NUMBER() == 0;
    case TStepPhase::Alarms: return noEvents(common::EV_ALARM, 0, 11);
    case TStepPhase::Keyboard:
        return noEvents(common::EV_KEYBOARD, 0, OBJL_MAXITEM) && noEvents(common::EV_KEYPRESS, 0, OBJL_MAXITEM) &&
               noEvents(common::EV_KEYRELEASE, 0, OBJL_MAXITEM);
    // Joystick events are numbered among the mouse's.
    case TStepPhase::Joystick:
    case TStepPhase::Mouse: return noEvents(common::EV_MOUSE, 0, OBJL_MAXITEM);
    case TStepPhase::Step: return noEvents(common::EV_STEP, common::EV_STEP_NORMAL, common::EV_STEP_NORMAL);
    default: return false;
    }
}

}  // namespace

void CRunWorld::settleDue()
{
    // The images were advanced in the step before the positions were saved.
    CRoom* animating = std::exchange(animationDue, nullptr);
    CRoom* saving = std::exchange(previousDue, nullptr);
    CRoom* room = RUN_ROOM;
    if (!room) return;
    if (animating == room && saving == room &&
        noEvents(common::EV_OTHER, common::EV_ANIMATION_END, common::EV_ANIMATION_END)) {
        animateAndSavePrevious(*room);
        return;
    }
    if (animating == room) animateAll(*room);
    if (saving == room) savePrevious(*room, 0);
}

void CRunWorld::prepareGame()
{
    CREATE_OBJECT_LISTS();
    LIBRARY_EXECUTE_INITCODE();
}

void CRunWorld::resetRooms()
{
    RUN_ROOM_LIST.clear();
    RUN_ROOM_LIST.resize(static_cast<std::size_t>(std::max(ROOM_NUMBER(), 0)));
    PERSINST.clear();
}

std::int32_t CRunWorld::firstRoom() { return ROOM_FIRST(); }

void CRunWorld::STARTROOM(std::int32_t index, bool starting)
{
    settleDue();
    NEW_ROOM = NEW_ROOM_NONE;
    IO_CLEAR();
    EFFECT_CLEAR();
    // A room that exists neither kept nor in the game cannot be played: stop.
    if (index < 0 || (static_cast<std::size_t>(index) >= RUN_ROOM_LIST.size() && !ROOM_DATA(index))) {
        NEW_ROOM = NEW_ROOM_ERROR;
        return;
    }
    if (static_cast<std::size_t>(index) >= RUN_ROOM_LIST.size()) RUN_ROOM_LIST.resize(index + 1);
    if (!RUN_ROOM_LIST[index] && !ROOM_DATA(index)) {
        NEW_ROOM = NEW_ROOM_ERROR;
        return;
    }
    CURRENT_ROOM = index;
    bool fresh = false;
    if (!RUN_ROOM_LIST[index]) {
        auto room = std::make_unique<CRoom>();
        room->ASSIGN(ROOM_DATA(index));
        // Scripts may place instances of objects that do not exist, or delete an object
        // a room places: such instances are never made.
        for (const auto& inst : room->R_INSTANCE)
            if (!OBJECT_EXISTS(inst->I_OBJECTINDEX)) inst->SET_MARKED(true);
        room->REMOVEMARKED();
        RUN_ROOM_LIST[index] = std::move(room);
        fresh = true;
    }
    CRoom& room = *RUN_ROOM_LIST[index];
    setRunRoom(&room);
    DRAW_ROOM_SETSIZE();

    // Carried instances replace the room's own instance of the same id.
    const auto carried = static_cast<std::int32_t>(PERSINST.size());
    for (auto& p : PERSINST) {
        for (std::int32_t i = 0; i < room.R_NUMB(); ++i)
            if (CInstance* own = room.GETINSTANCE(i); own && own->I_ID == p->I_ID) own->SET_MARKED(true);
        CInstance* added = room.ADDINSTANCE(p->I_X, p->I_Y, p->I_OBJECTINDEX);
        const std::int32_t provisional = added->I_ID;
        added->ASSIGN(*p);
        room.IDCHANGED(added, provisional);
    }
    PERSINST.clear();

    if (fresh) {
        const std::int32_t own = room.R_NUMB() - carried;
        for (std::int32_t i = 0; i < own; ++i) {
            CInstance* inst = room.GETINSTANCE(i);
            if (!inst || inst->MARKED()) continue;
            if (!inst->I_INITCODE.empty() &&
                !runCode(inst->I_INITCODE, inst, INSTANCE_CODE_EVENT_TYPE, inst->I_OBJECTINDEX, inst->I_ID))
                common::LOGERROR("COMPILATION ERROR in initialization code for instance", "StartRoom");
            inst = room.GETINSTANCE(i);
            if (inst) PERFORM_EVENT_OBJECT(inst, inst, inst->I_OBJECTINDEX, common::EV_CREATE, 0);
        }
    }
    if (starting) PERFORM_EVENT_ALL(common::EV_OTHER, common::EV_GAME_START);
    if (fresh && !room.R_CODE.empty()) {
        CInstance temporary(0, 0);
        if (!runCode(room.R_CODE, &temporary, ROOM_CODE_EVENT_TYPE, index, 0))
            common::LOGERROR("COMPILATION ERROR in in room script", "StartRoom");
    }
    PERFORM_EVENT_ALL(common::EV_OTHER, common::EV_ROOM_START);
    if (NEW_ROOM == NEW_ROOM_NONE && DRAW_AUTOMATIC) {
        DRAW_ROOM();
        GR_TRANSITION_FINISH();
        GR_D3D_START_FRAME();
        TRANSITION_KIND = 0;
    }
}

void CRunWorld::ENDROOM(bool ending)
{
    settleDue();
    CRoom* room = RUN_ROOM;
    GR_TRANSITION_START(TRANSITION_KIND);
    if (!room) return;
    room->REMOVEMARKED();
    const std::int32_t request = NEW_ROOM;
    NEW_ROOM = NEW_ROOM_NONE;
    PERFORM_EVENT_ALL(common::EV_OTHER, common::EV_ROOM_END);
    if (ending) PERFORM_EVENT_ALL(common::EV_OTHER, common::EV_GAME_END);
    NEW_ROOM = request;

    PERSINST.clear();
    const std::int32_t count = room->R_NUMB();
    for (std::int32_t i = 0; i < count; ++i) {
        CInstance* inst = room->GETINSTANCE(i);
        if (!inst || inst->MARKED() || !inst->I_PERSISTENT) continue;
        auto copy = std::make_unique<CInstance>();
        copy->CREATE(inst->I_X, inst->I_Y, inst->I_ID, inst->I_OBJECTINDEX);
        copy->ASSIGN(*inst);
        PERSINST.push_back(std::move(copy));
        inst->SET_MARKED(true);
    }
    if (!room->R_PERSISTENT) {
        for (auto& kept : RUN_ROOM_LIST)
            if (kept.get() == room) kept.reset();
        setRunRoom(nullptr);
    }
}

void CRunWorld::freeRooms()
{
    settleDue();
    setRunRoom(nullptr);
    RUN_ROOM_LIST.clear();
    // Carried instances do not survive the end of the game.
    PERSINST.clear();
}

void CRunWorld::SAVEGAME(const std::string& fileName)
{
    settleDue();
    COMMAND_SAVEGAME(fileName);
}

void CRunWorld::LOADGAME(const std::string& fileName)
{
    settleDue();
    COMMAND_LOADGAME(fileName);
}

void CRunWorld::SCREENSHOT() { COMMAND_SCREENSHOTKEY(); }

void CRunWorld::performAll(std::int32_t type, std::int32_t number)
{
    settleDue();
    PERFORM_EVENT_ALL(type, number);
}

std::int32_t* CRunWorld::roomSpeed() { return RUN_ROOM ? &RUN_ROOM->R_SPEED : nullptr; }

void CRunWorld::PHASE(TStepPhase phase)
{
    // Previous positions and images left to the motion walk are saved and advanced before
    // anything that may run an event, read them or change the instances; the event tables
    // are looked at only while some are due.
    if ((previousDue || animationDue) && phase != TStepPhase::Motion && !runsNoEvent(phase)) settleDue();
    CRoom* room = RUN_ROOM;
    if (!room) return;
    switch (phase) {
    case TStepPhase::SavePrevious:
        // With a request pending the step ends before motion: saved at once.
        if (NEW_ROOM == NEW_ROOM_NONE)
            previousDue = room;
        else
            savePrevious(*room, 0);
        break;
    case TStepPhase::BeginStep: HANDLESTEP(common::EV_STEP_BEGIN); break;
    case TStepPhase::TimeLines: HANDLETIMELINE(); break;
    case TStepPhase::Alarms: HANDLEALARM(); break;
    case TStepPhase::Keyboard: HANDLEKEYBOARD(); break;
    case TStepPhase::Joystick: HANDLEJOYSTICK(); break;
    case TStepPhase::Mouse: HANDLEMOUSE(); break;
    case TStepPhase::Step: HANDLESTEP(common::EV_STEP_NORMAL); break;
    case TStepPhase::Motion:
        moveAll(*room, std::exchange(previousDue, nullptr) == room, std::exchange(animationDue, nullptr) == room);
        break;
    case TStepPhase::Other: HANDLEOTHER(); break;
    case TStepPhase::Collision: HANDLECOLLISION(); break;
    case TStepPhase::EndStep: HANDLESTEP(common::EV_STEP_END); break;
    case TStepPhase::Particles: PARTICLESYSTEM_UPDATEALL(); break;
    case TStepPhase::RemoveMarked: room->REMOVEMARKED(); break;
    case TStepPhase::Draw: DRAW_ROOM(); break;
    case TStepPhase::ScrollBackground: room->SCROLLBACKGROUND(); break;
    case TStepPhase::Animation:
        // Without animation end events, and with no request pending, the next step's
        // motion walk advances the images, unless something that may look at them runs
        // first.
        if (NEW_ROOM == NEW_ROOM_NONE && noEvents(common::EV_OTHER, common::EV_ANIMATION_END, common::EV_ANIMATION_END))
            animationDue = room;
        else
            animateAll(*room);
        break;
    }
}

}  // namespace quon
