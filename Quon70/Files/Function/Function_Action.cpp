// Function_Action.cpp: what the drag-and-drop actions do. Applies-to and the relative flag
// are settled by the action interpreter; each handler acts on self and answers 0, or 1/0
// for a question.
#include "Function/Function_Action.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Action/Action_Colours.h"
#include "Background/Background_Main.h"
#include "Code/Face/Code_Error.h"
#include "Event/Event_Main.h"
#include "Font/Graphics_Text.h"
#include "Function/Function_Game.h"
#include "Function/Function_Main.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "Help/Help_Main.h"
#include "IO/IO_Main.h"
#include "Instance/Instance_Class.h"
#include "Modal/Run_Score.h"
#include "Modal/Support_Message.h"
#include "Motion/Motion_Potential.h"
#include "Object/Object_Main.h"
#include "Option/Option_Main.h"
#include "Particle/Particle_Main.h"
#include "Room/Room_Class.h"
#include "Room/Room_Main.h"
#include "Run/Particle_Effect.h"
#include "Run/Run_Command.h"
#include "Run/Run_DrawRoom.h"
#include "Run/Run_Main.h"
#include "Run/Run_SaveGame.h"
#include "Sound/Sound_Class.h"
#include "Sound/Sound_Main.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_CD.h"
#include "Support/Support_File.h"
#include "Support/Support_Random.h"
#include "Support/Support_Various.h"

namespace quon {

// Carries out the drag-and-drop actions: each handler reads its arguments with the small readers
// below, takes ARGUMENT_RELATIVE into account where the action allows it, and passes the work to
// the instance, command, drawing or particle operations. A handler that needs self does nothing,
// or answers no, when self is null. The particle actions share one system, PART_SYST, and two
// tables that turn the numbers used in actions into real ids; -1 means not made yet. kFunctions at
// the end ties the script names to the handlers.
std::int32_t PART_SYST = -1;
// Indexed by the type number used in the actions. All the entries are spelled out because an entry
// left out would start at 0, which the code below takes for an id already made.
std::int32_t PART_TYPE[ACTION_PART_NUMBERS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// Works like PART_TYPE, but for emitters, whose ids are passed on together with PART_SYST.
std::int32_t PART_EMIT[ACTION_PART_NUMBERS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

// Gives the handlers one signature, so that they all fit the same table, and silences warnings
// about the parameters that a handler leaves alone. It is undefined again after the last handler.
#define ACTION_ARGS [[maybe_unused]] CInstance* self, [[maybe_unused]] CInstance* other, \
                    [[maybe_unused]] std::int32_t n, [[maybe_unused]] RValue* a

// Event numbers raised when the lives or the health run out; F_ACTIONSETLIFE and F_ACTIONSETHEALTH
// pass them on.
constexpr std::int32_t kEventOther = 7, kNoMoreLives = 6, kNoMoreHealth = 9;
constexpr common::TGraphicsColor kWhite = 0xFFFFFF, kBlack = 0x000000;

RValue none() { return RValue(); }
double real(const RValue& v) { return v.VAL; }
std::int32_t whole(const RValue& v) { return ARG_INT(v.VAL); }
bool yes(const RValue& v) { return ARG_YES(v.VAL); }
common::TGraphicsColor colour(const RValue& v) { return static_cast<common::TGraphicsColor>(whole(v)); }
// For use after a window has been shown: the input state is cleared so that the key or click that
// closed the window does not count in the game as well. The result is worked out before the call,
// so clearing cannot change it.
RValue cleared(RValue result)
{
    IO_CLEAR();
    return result;
}

// Coordinates of relative actions are counted from self.
double relX(const CInstance* self, double x) { return ARGUMENT_RELATIVE && self != nullptr ? x + self->I_X : x; }
// Without a self, a relative coordinate is taken as absolute, so callers need no null check of
// their own.
double relY(const CInstance* self, double y) { return ARGUMENT_RELATIVE && self != nullptr ? y + self->I_Y : y; }

// The three-way questions: 1 smaller, 2 larger, anything else equal.
bool compared(double current, double value, std::int32_t operation)
{
    // Equality is exact, with no tolerance, so computed fractions that differ in the last bit are
    // not equal.
    if (operation == 1) return current < value;
    if (operation == 2) return current > value;
    return current == value;
}

// --- motion and paths ---

// The keypad's directions, bottom row first; the middle key stops.
constexpr double kKeypadDirection[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};

// The first argument is a string of nine characters, one for each key, in the order of the table
// above; one of the keys marked '1' is picked at random.
RValue F_ACTIONMOVE(ACTION_ARGS)
{
    const std::string_view keys = a[0].STR.view();
    // Checked before any key is read, since the loop below indexes all nine characters.
    if (!a[0].isString() || keys.size() != 9) {
        ERROR_SHOW_ACTION("Wrong argument to action_move().", false);
        return none();
    }
    if (self == nullptr) return none();
    // One bit for each marked key: "000000101" sets bits 6 and 8, so the direction becomes 135 or
    // 45.
    std::uint32_t marked = 0;
    for (std::uint32_t k = 0; k < 9; ++k)
        if (keys[k] == '1') marked |= 1u << k;
    // With no key marked the instance keeps both its speed and its direction; there would also be
    // nothing to draw from below.
    if (marked == 0) return none();
    self->SET_SPEED(ARGUMENT_RELATIVE ? self->I_SPEED + real(a[1]) : real(a[1]));
    const std::uint32_t k = RANDOM_BELOW_AMONG(9, marked);
    self->SET_DIRECTION(kKeypadDirection[k]);
    // The middle key's table entry of 0 is no real direction. Its speed is set last so that it
    // overrides the speed given above, relative or not.
    if (k == 4) self->SET_SPEED(0);
    return none();
}
RValue F_ACTIONSETMOTION(ACTION_ARGS)
{
    if (self == nullptr) return none();
    if (ARGUMENT_RELATIVE) {
        // A relative action adds the given direction and speed to the motion as one vector; it
        // does not add to the two values separately.
        self->ADDTO_SPEED(real(a[0]), real(a[1]));
    } else {
        self->SET_DIRECTION(real(a[0]));
        self->SET_SPEED(real(a[1]));
    }
    return none();
}
RValue F_ACTIONSETHSPEED(ACTION_ARGS)
{
    if (self != nullptr) self->SET_HSPEED(ARGUMENT_RELATIVE ? self->I_HSPEED + real(a[0]) : real(a[0]));
    return none();
}
RValue F_ACTIONSETVSPEED(ACTION_ARGS)
{
    if (self != nullptr) self->SET_VSPEED(ARGUMENT_RELATIVE ? self->I_VSPEED + real(a[0]) : real(a[0]));
    return none();
}
RValue F_ACTIONSETGRAVITY(ACTION_ARGS)
{
    if (self == nullptr) return none();
    // The sum is stored as it is and not brought back into one turn: 270 plus 180 is kept as 450.
    self->I_GRAVITYDIR = ARGUMENT_RELATIVE ? self->I_GRAVITYDIR + real(a[0]) : real(a[0]);
    self->SET_GRAVITY(ARGUMENT_RELATIVE ? self->GRAVITY() + real(a[1]) : real(a[1]));
    return none();
}
RValue F_ACTIONSETFRICTION(ACTION_ARGS)
{
    if (self != nullptr) self->SET_FRICTION(ARGUMENT_RELATIVE ? self->FRICTION() + real(a[0]) : real(a[0]));
    return none();
}
RValue F_ACTIONMOVEPOINT(ACTION_ARGS)
{
    if (self == nullptr) return none();
    // The distance to the point is first set as the speed in x and y, which fixes the direction;
    // SET_SPEED then gives it the wanted length. From (100, 100) to (400, 500) the parts are 300
    // and 400, and a speed of 5 makes them 3 and 4. The speed must therefore come last.
    self->SET_HSPEED(relX(self, real(a[0])) - self->I_X);
    self->SET_VSPEED(relY(self, real(a[1])) - self->I_Y);
    self->SET_SPEED(real(a[2]));
    return none();
}
RValue F_ACTIONMOVETO(ACTION_ARGS)
{
    if (self != nullptr) self->SETPOSITION(relX(self, real(a[0])), relY(self, real(a[1])));
    return none();
}
RValue F_ACTIONMOVESTART(ACTION_ARGS)
{
    if (self != nullptr) self->SETPOSITION(self->I_XSTART, self->I_YSTART);
    return none();
}
RValue F_ACTIONMOVERANDOM(ACTION_ARGS)
{
    // The script built-in of the same job is the one algorithm for both.
    static const TROUTINE moveRandom = BUILTIN_ROUTINE(GAME_FUNCTIONS(), "move_random");
    // The routine is looked up once and kept. The arguments go on unchanged, so the action and the
    // built-in must agree on their order.
    moveRandom(self, other, n, a);
    return none();
}
RValue F_ACTIONSNAP(ACTION_ARGS)
{
    if (self != nullptr) COMMAND_SNAP(*self, real(a[0]), real(a[1]));
    return none();
}
RValue F_ACTIONWRAP(ACTION_ARGS)
{
    const std::int32_t how = whole(a[0]);
    // Turns one choice into two flags: 0 sets only the first, 1 only the second and 2 both. Any
    // other value does nothing.
    if (self != nullptr && how >= 0 && how <= 2) COMMAND_WRAP(*self, how != 1, how != 0);
    return none();
}
RValue F_ACTIONREVERSEXDIR(ACTION_ARGS)
{
    if (self != nullptr) self->SET_HSPEED(-self->I_HSPEED);
    return none();
}
RValue F_ACTIONREVERSEYDIR(ACTION_ARGS)
{
    if (self != nullptr) self->SET_VSPEED(-self->I_VSPEED);
    return none();
}
RValue F_ACTIONMOVECONTACT(ACTION_ARGS)
{
    // The command counts 1000 steps for a distance of 0 or less.
    if (self != nullptr) COMMAND_MOVECONTACT(*self, real(a[0]), roundEven(real(a[1])), yes(a[2]));
    return none();
}
RValue F_ACTIONBOUNCE(ACTION_ARGS)
{
    // Only exactly 1 means all instances: the menu has no other value for it.
    if (self != nullptr) COMMAND_BOUNCE(*self, yes(a[0]), real(a[1]) == 1);
    return none();
}
RValue F_ACTIONPATH(ACTION_ARGS)
{
    // The order differs from the action's: argument 2 goes last, and the flag in argument 3 is
    // passed negated.
    if (self != nullptr) self->ASSIGN_PATH(whole(a[0]), real(a[1]), 1, 0, !yes(a[3]), whole(a[2]));
    return none();
}
RValue F_ACTIONPATHEND(ACTION_ARGS)
{
    // Ending a path is assigning path -1, so both actions go through the same call.
    if (self != nullptr) self->ASSIGN_PATH(-1, 0, 1, 0, false, 0);
    return none();
}
RValue F_ACTIONPATHPOSITION(ACTION_ARGS)
{
    if (self != nullptr)
        self->SET_PATHPOSITION(ARGUMENT_RELATIVE ? self->I_PATHPOSITION + real(a[0]) : real(a[0]));
    return none();
}
RValue F_ACTIONPATHSPEED(ACTION_ARGS)
{
    if (self != nullptr) self->SET_PATHSPEED(ARGUMENT_RELATIVE ? self->I_PATHSPEED + real(a[0]) : real(a[0]));
    return none();
}
// One body for two table entries, which differ only in the planner they call. The choice is a
// template parameter because the table needs a separate plain function for each name.
template <bool Potential> RValue planStep(ACTION_ARGS)
{
    if (self == nullptr) return none();
    const double x = relX(self, real(a[0])), y = relY(self, real(a[1]));
    IMotionWorld& world = COMMAND_MOTION_WORLD();
    if (Potential)
        MOTION_POTENTIAL_STEP(world, *self, x, y, real(a[2]), SELECT_ALL, yes(a[3]));
    else
        MOTION_LINEAR_STEP(world, *self, x, y, real(a[2]), SELECT_ALL, yes(a[3]));
    return none();
}

// --- objects, sprites, sounds, rooms, timing and the game ---

RValue F_ACTIONUNKNOWN(ACTION_ARGS)
{
    // Six names in the table lead here, action_path_old among them. They keep their places in the
    // name order, and using one shows this message.
    ERROR_SHOW_ACTION("This action is no longer valid.", false);
    return none();
}
RValue F_ACTIONSETSPRITE(ACTION_ARGS)
{
    if (self == nullptr) return none();
    COMMAND_SETSPRITE(*self, whole(a[0]));
    // A scale of 0 or below leaves the present scale alone; otherwise both axes get the same one.
    if (real(a[1]) > 0) {
        self->SET_IMAGESCALEX(real(a[1]));
        self->SET_IMAGESCALEY(real(a[1]));
    }
    return none();
}
RValue F_ACTIONKILLOBJECT(ACTION_ARGS)
{
    if (self != nullptr) COMMAND_DESTROY(*self);
    return none();
}
RValue F_ACTIONCREATEOBJECT(ACTION_ARGS)
{
    COMMAND_CREATE(whole(a[0]), relX(self, real(a[1])), relY(self, real(a[2])));
    return none();
}
RValue F_ACTIONCREATEOBJECTMOTION(ACTION_ARGS)
{
    const std::int32_t object = whole(a[0]);
    // Checked here because the instance is added straight to the room, not through COMMAND_CREATE
    // as in F_ACTIONCREATEOBJECT.
    if (!OBJECT_EXISTS(object)) {
        ERROR_SHOW_ACTION("Creating instance for non-existing object: " + std::to_string(object), false);
        return none();
    }
    if (RUN_ROOM == nullptr) return none();
    // The motion is there before the Create event, which may change it.
    CInstance* created = RUN_ROOM->ADDINSTANCE(relX(self, real(a[1])), relY(self, real(a[2])), object);
    created->SET_SPEED(real(a[3]));
    created->SET_DIRECTION(real(a[4]));
    // The new instance is both self and other in its event. This comes last so that a speed set in
    // the event is not overwritten by the action's.
    PERFORM_EVENT(created, created, 0, 0);
    return none();
}
RValue F_ACTIONCREATEOBJECTRANDOM(ACTION_ARGS)
{
    std::int32_t objects[4];
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        objects[i] = whole(a[i]);
        any = any || OBJECT_EXISTS(objects[i]);
    }
    // At least one object must exist before the draw, or the loop below would never end.
    if (!any) return none();
    std::uint32_t i = 0;
    // Draws again until an existing object turns up, so the valid entries stay equally likely. An
    // object given twice has twice the chance of one given once.
    do i = RANDOM_BELOW(4);
    while (!OBJECT_EXISTS(objects[i]));
    COMMAND_CREATE(objects[i], relX(self, real(a[4])), relY(self, real(a[5])));
    return none();
}
RValue F_ACTIONCHANGEOBJECT(ACTION_ARGS)
{
    if (self != nullptr) COMMAND_CHANGE(*self, whole(a[0]), whole(a[1]) >= 1);
    return none();
}
RValue F_ACTIONKILLPOSITION(ACTION_ARGS)
{
    COMMAND_DESTROYAT(relX(self, real(a[0])), relY(self, real(a[1])));
    return none();
}
RValue F_ACTIONSPRITESET(ACTION_ARGS)
{
    if (self == nullptr) return none();
    COMMAND_SETSPRITE(*self, whole(a[0]));
    // A negative subimage keeps the current one; the animation speed is set in either case.
    if (real(a[1]) >= 0) self->I_IMAGEINDEX = real(a[1]);
    self->I_IMAGESPEED = real(a[2]);
    return none();
}
RValue F_ACTIONSPRITETRANSFORM(ACTION_ARGS)
{
    if (self == nullptr) return none();
    self->SET_IMAGESCALEX(real(a[0]));
    self->SET_IMAGESCALEY(real(a[1]));
    self->SET_IMAGEANGLE(real(a[2]));
    const double mirror = real(a[3]);
    // Mirroring flips the scale just set: 1 flips x, 2 flips y and 3 both. An x scale of 2 with
    // mirror 1 ends as -2, and a scale already negative turns positive again.
    if (mirror == 1 || mirror == 3) self->SET_IMAGESCALEX(-self->IMAGESCALEX());
    if (mirror == 2 || mirror == 3) self->SET_IMAGESCALEY(-self->IMAGESCALEY());
    return none();
}
RValue F_ACTIONSPRITECOLOR(ACTION_ARGS)
{
    if (self == nullptr) return none();
    self->I_IMAGEBLEND = colour(a[0]);
    self->I_IMAGEALPHA = real(a[1]);
    return none();
}
RValue F_ACTIONSOUND(ACTION_ARGS)
{
    common::CSound* sound = SOUND_DATA(whole(a[0]));
    // A missing sound is reported, and the return keeps the null pointer from being used below.
    if (sound == nullptr) {
        ERROR_SHOW_ACTION("Trying to play non-existing sound.", false);
        return none();
    }
    sound->PLAY(yes(a[1]) ? -1 : 0);
    return none();
}
RValue F_ACTIONENDSOUND(ACTION_ARGS)
{
    common::CSound* sound = SOUND_DATA(whole(a[0]));
    if (sound == nullptr) {
        ERROR_SHOW_ACTION("Trying to stop non-existing sound.", false);
        return none();
    }
    sound->STOP();
    return none();
}
RValue F_ACTIONIFSOUND(ACTION_ARGS)
{
    common::CSound* sound = SOUND_DATA(whole(a[0]));
    // As a question, a missing sound simply answers no and shows no error. The null test must stay
    // first, since the second part uses the pointer.
    return RESULT_YESNO(sound != nullptr && sound->ISPLAYING());
}
RValue F_ACTIONANOTHERROOM(ACTION_ARGS)
{
    COMMAND_GOTOROOM(whole(a[0]), whole(a[1]));
    return none();
}
RValue F_ACTIONCURRENTROOM(ACTION_ARGS)
{
    COMMAND_CURRENTROOM(whole(a[0]));
    return none();
}
RValue F_ACTIONPREVIOUSROOM(ACTION_ARGS)
{
    COMMAND_PREVIOUSROOM(whole(a[0]));
    return none();
}
RValue F_ACTIONNEXTROOM(ACTION_ARGS)
{
    COMMAND_NEXTROOM(whole(a[0]));
    return none();
}
// Tells whether there is a room before this one in the room order, so a game can ask before it
// tries to go there.
RValue F_ACTIONIFPREVIOUSROOM(ACTION_ARGS) { return RESULT_YESNO(CURRENT_ROOM != ROOM_FIRST()); }
RValue F_ACTIONIFNEXTROOM(ACTION_ARGS) { return RESULT_YESNO(CURRENT_ROOM != ROOM_LAST()); }
RValue F_ACTIONSETALARM(ACTION_ARGS)
{
    if (self == nullptr) return none();
    // The steps come first and the alarm number second. A relative 30 turns an alarm at 10 into
    // 40, and an alarm at -1 into 30.
    const std::int32_t alarm = whole(a[1]), steps = whole(a[0]);
    const std::int32_t current = self->GET_TIMER(alarm);
    // An alarm that is off counts from nothing, even for a relative action.
    self->SET_TIMER(alarm, ARGUMENT_RELATIVE && current >= 0 ? current + steps : steps);
    return none();
}
RValue F_ACTIONSLEEP(ACTION_ARGS)
{
    // Brings the screen up to date before the pause: the room is drawn, the frame finished, and a
    // new one started so that later drawing has a frame to go to.
    if (yes(a[1])) {
        DRAW_ROOM();
        GR_D3D_FINISH_FRAME();
        GR_D3D_START_FRAME();
    }
    // The argument is in milliseconds and the sleep in microseconds, so 1.5 becomes 1500. The cap
    // of 9.0e18 lies below the largest 64-bit integer, which keeps the cast in range; zero and
    // negative times skip the sleep.
    const double us = roundEven(1000 * real(a[0]));
    if (us > 0) TIMING_SLEEP(static_cast<std::int64_t>(std::min(us, 9.0e18)));
    return none();
}
RValue F_ACTIONSETTIMELINE(ACTION_ARGS)
{
    if (self == nullptr) return none();
    self->I_TIMELINEINDEX = whole(a[0]);
    self->I_TIMELINEPOSITION = whole(a[1]);
    return none();
}
RValue F_ACTIONSETTIMELINEPOSITION(ACTION_ARGS)
{
    if (self == nullptr) return none();
    const std::int32_t position = whole(a[0]);
    self->I_TIMELINEPOSITION = ARGUMENT_RELATIVE ? self->I_TIMELINEPOSITION + position : position;
    return none();
}
RValue F_ACTIONMESSAGE(ACTION_ARGS)
{
    MESSAGE_SHOWMESSAGE(STRING_REPLACE_HASH(a[0].STR.view()), "", "OK", "", ROOM_FRAMERATE());
    return cleared(none());
}
RValue F_ACTIONSHOWINFO(ACTION_ARGS)
{
    HELP_SHOW(ROOM_FRAMERATE());
    return cleared(none());
}
RValue F_ACTIONSHOWVIDEO(ACTION_ARGS) { return cleared(none()); }
RValue F_ACTIONENDGAME(ACTION_ARGS)
{
    COMMAND_ENDGAME();
    return none();
}
RValue F_ACTIONRESTARTGAME(ACTION_ARGS)
{
    COMMAND_RESTARTGAME();
    return none();
}
RValue F_ACTIONSAVEGAME(ACTION_ARGS)
{
    COMMAND_SAVEGAME(a[0].STR.str());
    return none();
}
RValue F_ACTIONLOADGAME(ACTION_ARGS)
{
    // The game is not loaded here. The name and the special NEW_ROOM value only leave a request,
    // so this handler returns to an event that still runs in the present game.
    LOAD_GAMENAME = a[0].STR.str();
    NEW_ROOM = NEW_ROOM_LOAD;
    return none();
}

// The checks every replace action makes first; false when one failed.
bool replaceable(bool exists, const std::string& file)
{
    // The resource is checked first, so when both are missing only that message appears. Each
    // caller looks up the resource's data only after this has succeeded.
    if (!exists) {
        ERROR_SHOW_ACTION("Trying to replace non-existing resource.", false);
        return false;
    }
    // With an error code the check does not throw for a path that cannot be examined; it answers
    // false, and that shows the same message. A directory is refused too.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        ERROR_SHOW_ACTION("File does not exist.", false);
        return false;
    }
    return true;
}
RValue F_ACTIONREPLACESPRITE(ACTION_ARGS)
{
    const std::int32_t index = whole(a[0]);
    const std::string file = a[1].STR.str();
    if (!replaceable(SPRITE_EXISTS(index), file)) return none();
    const CSprite& s = *SPRITE_DATA(index);
    // Only the image and the number in argument 2 are new. The other settings are read from the
    // sprite being replaced, so it keeps its origin, transparency and the rest.
    SPRITE_REPLACE(index, file, whole(a[2]), s.I_COLCHECK, s.I_TRANSP, s.I_SMOOTH, s.I_PRELOAD, s.I_XORIG, s.I_YORIG);
    return none();
}
RValue F_ACTIONREPLACESOUND(ACTION_ARGS)
{
    const std::int32_t index = whole(a[0]);
    const std::string file = a[1].STR.str();
    if (!replaceable(SOUND_EXISTS(index), file)) return none();
    const common::CSound& s = *SOUND_DATA(index);
    // The kind and the preload setting carry over from the old sound.
    SOUND_REPLACE(index, file, s.S_KIND, s.S_PRELOAD);
    return none();
}
RValue F_ACTIONREPLACEBACKGROUND(ACTION_ARGS)
{
    const std::int32_t index = whole(a[0]);
    const std::string file = a[1].STR.str();
    if (!replaceable(BACKGROUND_EXISTS(index), file)) return none();
    const CBackground& b = *BACKGROUND_DATA(index);
    BACKGROUND_REPLACE(index, file, b.I_TRANSP, b.I_SMOOTH, b.I_PRELOAD);
    return none();
}

// --- questions, code and variables ---

RValue placeTest(CInstance* self, RValue* a, bool wantEmpty)
{
    // Without a self both questions answer no, so F_ACTIONIFEMPTY and F_ACTIONIFCOLLISION are
    // opposites only when there is an instance.
    if (self == nullptr) return RESULT_YESNO(false);
    const double x = relX(self, real(a[0])), y = relY(self, real(a[1]));
    // Argument 2 selects the test: 0 asks COMMAND_ISFREE, anything else COMMAND_ISEMPTY. The
    // answer is then compared with what the calling question wants.
    const bool empty = whole(a[2]) == 0 ? COMMAND_ISFREE(*self, x, y) : COMMAND_ISEMPTY(*self, x, y);
    return RESULT_YESNO(empty == wantEmpty);
}
RValue F_ACTIONIFEMPTY(ACTION_ARGS) { return placeTest(self, a, true); }
RValue F_ACTIONIFCOLLISION(ACTION_ARGS) { return placeTest(self, a, false); }
// Hands the expression's value back unchanged; whether it counts as true is decided by the caller.
RValue F_ACTIONIF(ACTION_ARGS) { return a[0]; }
RValue F_ACTIONIFNUMBER(ACTION_ARGS)
{
    return RESULT_YESNO(compared(COMMAND_INSTANCENUMBER(whole(a[0])), real(a[1]), whole(a[2])));
}
RValue F_ACTIONIFOBJECT(ACTION_ARGS)
{
    if (self == nullptr) return RESULT_YESNO(false);
    return RESULT_YESNO(COMMAND_ISMEETING(*self, whole(a[0]), relX(self, real(a[1])), relY(self, real(a[2]))));
}
RValue F_ACTIONIFQUESTION(ACTION_ARGS)
{
    const int answer =
        MESSAGE_SHOWMESSAGE(STRING_REPLACE_HASH(a[0].STR.view()), "Yes", "", "No", ROOM_FRAMERATE());
    // Only 1, the first of the three buttons, is a yes; any other answer counts as no.
    return cleared(RESULT_YESNO(answer == 1));
}
RValue F_ACTIONIFDICE(ACTION_ARGS)
{
    const double sides = real(a[0]);
    // One side or fewer always succeeds, which also keeps zero and negative numbers out of the
    // draw below.
    if (sides <= 1) return RESULT_YESNO(true);
    // Whole thousandths of a side make fractional dice fair too; the 64-bit draw keeps
    // huge dice in range.
    const double outcomes = std::min(roundEven(1000 * sides), 9.0e18);
    return RESULT_YESNO(RANDOM_BELOW64(static_cast<std::int64_t>(outcomes)) <= 1000);
}
RValue F_ACTIONIFMOUSE(ACTION_ARGS)
{
    const std::int32_t button = whole(a[0]);
    // A button let go counts as well as one held down, so a short click is not missed when the
    // button is already up.
    if (button >= 1 && button <= 3) return RESULT_YESNO(IO_BUTTON_DOWN(button) || IO_BUTTON_RELEASED(button));
    // Any number outside 1 to 3 asks the opposite: whether none of the three buttons is down.
    // Releases are not looked at here.
    return RESULT_YESNO(!IO_BUTTON_DOWN(1) && !IO_BUTTON_DOWN(2) && !IO_BUTTON_DOWN(3));
}
RValue F_ACTIONIFALIGNED(ACTION_ARGS)
{
    if (self == nullptr) return RESULT_YESNO(false);
    // A grid of 0 or less counts as aligned, which also avoids dividing by 0. On a grid of 16,
    // 48.0005 lies 0.0005 from 48 and passes, while 40 is 8 away from the nearest line and fails.
    // The tolerance absorbs the small errors left by fractional movement.
    auto onGrid = [](double v, double snap) { return snap <= 0 || std::fabs(v - roundEven(v / snap) * snap) < 0.001; };
    return RESULT_YESNO(onGrid(self->I_X, real(a[0])) && onGrid(self->I_Y, real(a[1])));
}
RValue F_ACTIONEXECUTESCRIPT(ACTION_ARGS)
{
    // The script number sits in argument 0, so the script's own arguments start one further on.
    // The script is always called with five, and the action must therefore supply six values.
    RValue args[5] = {a[1], a[2], a[3], a[4], a[5]};
    return SCRIPT_CALL(whole(a[0]), self, other, 5, args);
}
RValue F_ACTIONINHERITED(ACTION_ARGS)
{
    EVENT_INHERITED(self, other);
    return none();
}
RValue F_ACTIONIFVARIABLE(ACTION_ARGS)
{
    // A string and a number cannot be ordered, so this is an error and the question answers no.
    if (a[0].isString() != a[1].isString()) {
        ERROR_SHOW_ACTION("Cannot compare arguments.", false);
        return RESULT_YESNO(false);
    }
    double d = 0;
    if (a[0].isString()) {
        // The comparison is reduced to -1, 0 or 1 so that strings and numbers share the test
        // against 0 below. For the numbers 3 and 5 the difference is -2, so "smaller" answers yes.
        const int c = a[0].STR.view().compare(a[1].STR.view());
        d = c < 0 ? -1 : c > 0 ? 1 : 0;
    } else {
        d = real(a[0]) - real(a[1]);
    }
    return RESULT_YESNO(compared(d, 0, whole(a[2])));
}
void drawText(CInstance* self, RValue* a, std::string_view text)
{
    // Expects x and y at the first two places of A, so a caller with another layout passes a
    // shifted pointer. The two -1 values mean automatic line separation and no wrapping.
    GR_TEXT_DRAW(relX(self, real(a[0])), relY(self, real(a[1])), text, -1, -1);
}
RValue F_ACTIONDRAWVARIABLE(ACTION_ARGS)
{
    const std::string text = a[0].isString() ? a[0].STR.str() : REALTOSTRING(real(a[0]));
    // The value comes first in this action and the position after it, hence the shift by one.
    drawText(self, a + 1, text);
    return none();
}

// --- score, lives, health and the caption ---

// The new score or lives; a relative sum wraps in 32 bits like the stored count.
std::int32_t relativeCount(std::int32_t current, std::int32_t value)
{
    if (!ARGUMENT_RELATIVE) return value;
    // Added as unsigned because overflow of signed integers is undefined in C++: 2147483647 plus 1
    // becomes -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(current) + static_cast<std::uint32_t>(value));
}

RValue F_ACTIONSETSCORE(ACTION_ARGS)
{
    SCORE = relativeCount(SCORE, whole(a[0]));
    return none();
}
RValue F_ACTIONIFSCORE(ACTION_ARGS) { return RESULT_YESNO(compared(SCORE, real(a[0]), whole(a[1]))); }
RValue F_ACTIONDRAWSCORE(ACTION_ARGS)
{
    drawText(self, a, a[2].STR.str() + std::to_string(SCORE));
    return none();
}
// The table's font as text: name, size, colour, bold, italic, strike-out, underline.
void setHighscoreFont(std::string_view text)
{
    // Empty parts are kept, so every part has a fixed position, and the piece after the last comma
    // is always added. There is thus at least one part, and parts[0] exists even for empty text.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string_view::npos; start = comma + 1)
        parts.emplace_back(text.substr(start, comma - start));
    parts.emplace_back(text.substr(start));
    HIGHSCORE_FONTNAME = parts[0];
    // A text without a size leaves the old size in place; a size that is not a number becomes 0.
    if (parts.size() > 1) HIGHSCORE_FONTSIZE = std::atoi(parts[1].c_str());
    // The table knows bold and italic; its style number has them as 1 and 2.
    const bool bold = parts.size() > 3 && parts[3] == "1", italic = parts.size() > 4 && parts[4] == "1";
    // Bold and italic together give 3. Only a part that is exactly "1" switches its style on, and
    // missing parts count as off.
    HIGHSCORE_FONTSTYLE = (bold ? 1 : 0) + (italic ? 2 : 0);
}
RValue F_ACTIONHIGHSCORESHOW(ACTION_ARGS)
{
    HIGHSCORE_BACKGROUND = whole(a[0]);
    HIGHSCORE_BORDER = whole(a[1]) == 1;
    HIGHSCORE_COLOR1 = colour(a[2]);
    HIGHSCORE_COLOR2 = colour(a[3]);
    setHighscoreFont(a[4].STR.view());
    const common::RFileWrite written = HIGHSCORE_SHOW(SCORE, ROOM_FRAMERATE());
    // The input is cleared as soon as the table closes, before any message about a failed write is
    // shown.
    RValue result = cleared(none());
    if (!written) ERROR_SHOW_ACTION(HIGHSCORE_WRITEFAILURE(written), false);
    return result;
}
RValue F_ACTIONHIGHSCORECLEAR(ACTION_ARGS)
{
    if (const common::RFileWrite written = HIGHSCORE_CLEAR(); !written)
        ERROR_SHOW_ACTION(HIGHSCORE_WRITEFAILURE(written), false);
    return none();
}
RValue F_ACTIONSETLIFE(ACTION_ARGS)
{
    const std::int32_t old = LIVES;
    LIVES = relativeCount(old, whole(a[0]));
    // Fires only when the count passes from above 0 to 0 or below. Going from 1 to 0 raises the
    // event; going on from 0 to -1 does not, so it is not repeated while the lives stay used up.
    // LIVES is already changed when the event runs.
    if (old > 0 && LIVES <= 0) PERFORM_EVENT_ALL(kEventOther, kNoMoreLives);
    return none();
}
RValue F_ACTIONIFLIFE(ACTION_ARGS) { return RESULT_YESNO(compared(LIVES, real(a[0]), whole(a[1]))); }
RValue F_ACTIONDRAWLIFE(ACTION_ARGS)
{
    drawText(self, a, a[2].STR.str() + std::to_string(LIVES));
    return none();
}
RValue F_ACTIONDRAWLIFEIMAGES(ACTION_ARGS)
{
    const CSprite* sprite = SPRITE_DATA(whole(a[2]));
    if (sprite == nullptr) return none();
    const double x = relX(self, real(a[0])), y = relY(self, real(a[1]));
    // The images stand side by side, one sprite width apart: 3 lives with a sprite 32 wide at x =
    // 10 are drawn at 10, 42 and 74. With no lives left, nothing is drawn.
    for (std::int32_t i = 0; i < LIVES; ++i)
        sprite->DRAW(0, x + static_cast<double>(i) * sprite->I_W, y, 1, 1, 0, kWhite, 1);
    return none();
}
RValue F_ACTIONSETHEALTH(ACTION_ARGS)
{
    const double old = HEALTH;
    HEALTH = ARGUMENT_RELATIVE ? old + real(a[0]) : real(a[0]);
    // The same crossing rule as for lives, but on a real number: from 0.5 down to -0.5 raises the
    // event once.
    if (old > 0 && HEALTH <= 0) PERFORM_EVENT_ALL(kEventOther, kNoMoreHealth);
    return none();
}
RValue F_ACTIONIFHEALTH(ACTION_ARGS) { return RESULT_YESNO(compared(HEALTH, real(a[0]), whole(a[1]))); }

// Back colours 1 to 16 and the one-colour bars 2 to 17 share the named colours; anything
// outside them is black.
common::TGraphicsColor namedColour(std::int32_t k)
{
    // The numbers start at 1 and the table at 0, hence the shift by one; the range test must come
    // before the lookup.
    return k >= 1 && k <= 16 ? common::ACTION_NAMEDCOLOURS[std::size_t(k - 1)].value : kBlack;
}

RValue F_ACTIONDRAWHEALTH(ACTION_ARGS)
{
    const std::int32_t bar = whole(a[5]);
    common::TGraphicsColor low = 0x0000FF, middle = 0x00FFFF, high = 0x00FF00;
    if (bar == 1) {
        low = 0x000000, middle = 0x808080, high = 0xFFFFFF;
    } else if (bar != 0) {
        // Bars from 2 on use one colour for the whole range of health. Bar 2 is named colour 1,
        // the first in the table, and a bar outside 2 to 17 is black.
        low = middle = high = namedColour(bar - 1);
    }
    // Argument 4 is used twice: as the number of the back colour and, when it is at least 0.5, as
    // a flag. Thus 0 gives black as the colour but leaves the flag off.
    GR_DRAW_HEALTHBAR(relX(self, real(a[0])), relY(self, real(a[1])), relX(self, real(a[2])),
                      relY(self, real(a[3])), HEALTH, namedColour(whole(a[4])), low, middle, high, 0,
                      real(a[4]) >= 0.5, true);
    return none();
}
RValue F_ACTIONSETCAPTION(ACTION_ARGS)
{
    // The six arguments are three pairs, each a flag and a caption, for score, lives and health. A
    // flag counts as on only when its whole value is 1.
    SCORE_SHOWCAPTIONSET = true;
    SCORE_SHOWCAPTION = whole(a[0]) == 1;
    SCORE_CAPTION = a[1].STR.str();
    LIVES_SHOWCAPTION = whole(a[2]) == 1;
    LIVES_CAPTION = a[3].STR.str();
    HEALTH_SHOWCAPTION = whole(a[4]) == 1;
    HEALTH_CAPTION = a[5].STR.str();
    return none();
}

// --- the actions' particle system ---

// The table entry of an action number, or null outside 0..15.
std::int32_t* entry(std::int32_t* table, const RValue& number)
{
    const std::int32_t k = whole(number);
    // Returns a pointer into the table and not the id, so that a caller can also store a newly
    // made id. The callers must test it for null before use.
    return k >= 0 && k < ACTION_PART_NUMBERS ? &table[k] : nullptr;
}
void ensureSystem()
{
    // Makes the system at its first use, so the particle actions work in a room where none was
    // created explicitly.
    if (PART_SYST < 0) PART_SYST = PARTICLESYSTEM_CREATE();
}
// The particle type of an action number, made when missing; -1 outside the table.
std::int32_t ensureType(const RValue& number)
{
    std::int32_t* type = entry(PART_TYPE, number);
    // A number outside the table returns before anything is made, not even the system.
    if (type == nullptr) return -1;
    ensureSystem();
    // The first use of a number makes its type and stores the id, so later actions with the same
    // number add to the same type.
    if (*type < 0) *type = PARTICLETYPE_CREATE();
    return *type;
}
// The type an action number stands for when particles are made; -1 for none.
std::int32_t typeOf(const RValue& number)
{
    // Unlike ensureType this makes nothing: a number whose type has not been set up gives -1.
    const std::int32_t* type = entry(PART_TYPE, number);
    return type != nullptr ? *type : -1;
}

RValue F_ACTIONPARTSYSTCREATE(ACTION_ARGS)
{
    // An existing system is kept and emptied, not replaced by a second one.
    ensureSystem();
    PARTICLESYSTEM_CLEAR(PART_SYST);
    PARTICLESYSTEM_DEPTH(PART_SYST, whole(a[0]));
    // The numbers start afresh: a type is made again at its next use, and an emitter must be
    // created before it can burst or stream.
    std::fill(std::begin(PART_TYPE), std::end(PART_TYPE), -1);
    std::fill(std::begin(PART_EMIT), std::end(PART_EMIT), -1);
    return none();
}
RValue F_ACTIONPARTSYSTDESTROY(ACTION_ARGS)
{
    if (PART_SYST >= 0) PARTICLESYSTEM_DESTROY(PART_SYST);
    // Back to -1, so the next action that needs a system makes a new one.
    PART_SYST = -1;
    return none();
}
RValue F_ACTIONPARTSYSTCLEAR(ACTION_ARGS)
{
    // Only a system that exists is cleared; clearing does not make one.
    if (PART_SYST >= 0) PARTICLESYSTEM_PARTICLES_CLEAR(PART_SYST);
    return none();
}
RValue F_ACTIONPARTTYPECREATEOLD(ACTION_ARGS)
{
    const std::int32_t t = ensureType(a[0]);
    if (t < 0) return none();
    PARTICLETYPE_SHAPE(t, whole(a[1]));
    PARTICLETYPE_SIZE(t, real(a[2]), real(a[3]), 0, 0);
    PARTICLETYPE_COLOR2(t, colour(a[4]), colour(a[5]));
    return none();
}
RValue F_ACTIONPARTTYPECREATE(ACTION_ARGS)
{
    const std::int32_t t = ensureType(a[0]);
    if (t < 0) return none();
    PARTICLETYPE_SHAPE(t, whole(a[1]));
    PARTICLETYPE_SPRITE(t, whole(a[2]), true, false, false);
    PARTICLETYPE_SIZE(t, real(a[3]), real(a[4]), real(a[5]), 0);
    return none();
}
RValue F_ACTIONPARTTYPECOLOR(ACTION_ARGS)
{
    const std::int32_t t = ensureType(a[0]);
    if (t < 0) return none();
    // A 0 passes the two colours to the mix form, any other value to the two-colour form; the
    // alpha pair is set either way.
    if (whole(a[1]) == 0)
        PARTICLETYPE_COLOR_MIX(t, colour(a[2]), colour(a[3]));
    else
        PARTICLETYPE_COLOR2(t, colour(a[2]), colour(a[3]));
    PARTICLETYPE_ALPHA2(t, real(a[4]), real(a[5]));
    return none();
}
RValue F_ACTIONPARTTYPELIFE(ACTION_ARGS)
{
    const std::int32_t t = ensureType(a[0]);
    if (t >= 0) PARTICLETYPE_LIFE(t, whole(a[1]), whole(a[2]));
    return none();
}
RValue F_ACTIONPARTTYPESPEED(ACTION_ARGS)
{
    const std::int32_t t = ensureType(a[0]);
    if (t < 0) return none();
    // The last speed argument is given as a slowing down and is passed with its sign turned: 0.1
    // becomes a change of -0.1.
    PARTICLETYPE_SPEED(t, real(a[1]), real(a[2]), -real(a[5]), 0);
    PARTICLETYPE_DIRECTION(t, real(a[3]), real(a[4]), 0, 0);
    return none();
}
RValue F_ACTIONPARTTYPEGRAVITY(ACTION_ARGS)
{
    const std::int32_t t = ensureType(a[0]);
    if (t >= 0) PARTICLETYPE_GRAVITY(t, real(a[1]), real(a[2]));
    return none();
}
RValue F_ACTIONPARTTYPESECONDARY(ACTION_ARGS)
{
    const std::int32_t t = ensureType(a[0]);
    if (t < 0) return none();
    // The action gives the type before the count, and the particle operation takes them the other
    // way round. The secondary type must have been set up earlier, since typeOf gives -1 for one
    // that was not.
    PARTICLETYPE_STEP(t, whole(a[2]), typeOf(a[1]));
    PARTICLETYPE_DEATH(t, whole(a[4]), typeOf(a[3]));
    return none();
}
RValue F_ACTIONPARTEMITCREATE(ACTION_ARGS)
{
    std::int32_t* emitter = entry(PART_EMIT, a[0]);
    if (emitter == nullptr) return none();
    ensureSystem();
    // An emitter already made under this number is kept and only gets the new region below, so
    // repeating the action moves it instead of adding another.
    if (*emitter < 0) *emitter = PARTICLESYSTEM_EMITTER_CREATE(PART_SYST);
    PARTICLESYSTEM_EMITTER_REGION(PART_SYST, *emitter, real(a[2]), real(a[3]), real(a[4]), real(a[5]), whole(a[1]),
                                  0);
    return none();
}
RValue F_ACTIONPARTEMITDESTROY(ACTION_ARGS)
{
    std::int32_t* emitter = entry(PART_EMIT, a[0]);
    if (emitter == nullptr) return none();
    ensureSystem();
    // Only an emitter that was made is destroyed. Its entry then goes back to -1, so a later burst
    // or stream with this number reports an error.
    if (*emitter >= 0) PARTICLESYSTEM_EMITTER_DESTROY(PART_SYST, *emitter);
    *emitter = -1;
    return none();
}
// One body for the burst and the stream, split by a template parameter for the same reason as
// planStep.
template <bool Stream> RValue emit(ACTION_ARGS)
{
    const std::int32_t* emitter = entry(PART_EMIT, a[0]);
    ensureSystem();
    // The null test comes first, as the number may lie outside the table. Unlike types, emitters
    // are not made on demand, since their region would be unknown.
    if (emitter == nullptr || *emitter < 0) {
        ERROR_SHOW_ACTION("The particle emitter must first be created.", false);
        return none();
    }
    if (Stream)
        PARTICLESYSTEM_EMITTER_STREAM(PART_SYST, *emitter, typeOf(a[1]), whole(a[2]));
    else
        PARTICLESYSTEM_EMITTER_BURST(PART_SYST, *emitter, typeOf(a[1]), whole(a[2]));
    return none();
}

// --- the CD, the cursor, the web page, drawing and the rest ---

RValue F_ACTIONCDPLAY(ACTION_ARGS)
{
    CD_PLAY(whole(a[0]), whole(a[1]));
    return none();
}
RValue F_ACTIONCDSTOP(ACTION_ARGS)
{
    CD_STOP();
    return none();
}
RValue F_ACTIONCDPAUSE(ACTION_ARGS)
{
    CD_PAUSE();
    return none();
}
RValue F_ACTIONCDRESUME(ACTION_ARGS)
{
    CD_RESUME();
    return none();
}
RValue F_ACTIONCDPRESENT(ACTION_ARGS) { return RESULT_YESNO(CD_PRESENT()); }
RValue F_ACTIONCDPLAYING(ACTION_ARGS) { return RESULT_YESNO(CD_PLAYING()); }
RValue F_ACTIONSETCURSOR(ACTION_ARGS)
{
    CURSOR_SPRITE = whole(a[0]);
    OPTION_SHOWCURSOR = yes(a[1]);
    // The window's cursor follows the flag, 0 for shown and -1 for hidden, independently of the
    // cursor sprite set above.
    GR_WINDOW_SET_CURSOR(OPTION_SHOWCURSOR ? 0 : -1);
    return none();
}
RValue F_ACTIONWEBPAGE(ACTION_ARGS)
{
    // Refused before the address is even read, and the player is told why.
    if (SECURE_MODE) {
        ERROR_SHOW_ACTION("In secure mode you cannot open webpages.", false);
        return none();
    }
    // The address reaches the opener as its one argument: no shell reads it.
    const std::string_view address = a[0].STR.view();
    // An address with a zero byte in it is refused without calling the opener, as a C string would
    // end at that byte. Both kinds of failure show the same message.
    if (address.find('\0') != std::string_view::npos || !common::FILE_SHELLEXECUTE("open", address, "", false))
        ERROR_SHOW_ACTION("Failed to open the webpage.", false);
    return none();
}
RValue F_ACTIONDRAWSPRITE(ACTION_ARGS)
{
    const CSprite* sprite = SPRITE_DATA(whole(a[0]));
    if (sprite == nullptr) {
        ERROR_SHOW_ACTION("Trying to draw a non-existing sprite.", false);
        return none();
    }
    double image = real(a[3]);
    // A negative subimage stands for the one self is showing, or 0 when there is no self.
    if (image < 0) image = self != nullptr ? self->I_IMAGEINDEX : 0;
    // Rounded down before it is made an integer, so an animation at 2.7 still shows subimage 2.
    sprite->DRAW(ARG_INT(std::floor(image)), relX(self, real(a[1])), relY(self, real(a[2])), 1, 1, 0, kWhite, 1);
    return none();
}
RValue F_ACTIONDRAWBACKGROUND(ACTION_ARGS)
{
    const CBackground* background = BACKGROUND_DATA(whole(a[0]));
    if (background == nullptr) {
        ERROR_SHOW_ACTION("Trying to draw a non-existing background.", false);
        return none();
    }
    const double x = relX(self, real(a[1])), y = relY(self, real(a[2]));
    if (yes(a[3])) {
        // Tiling covers the whole room, so it needs the room's size; without a room the area is 0
        // by 0.
        const double w = RUN_ROOM != nullptr ? RUN_ROOM->R_WIDTH : 0, h = RUN_ROOM != nullptr ? RUN_ROOM->R_HEIGHT : 0;
        background->DRAWTILED(x, y, 1, 1, true, true, 0, 0, w, h, kWhite, 1);
    } else {
        background->DRAW(x, y, 1, 1, 0, kWhite, 1);
    }
    return none();
}
RValue F_ACTIONDRAWTEXT(ACTION_ARGS)
{
    // The text comes first and the position after it, so drawText, which expects the position
    // first, is not used here.
    GR_TEXT_DRAW(relX(self, real(a[1])), relY(self, real(a[2])), a[0].STR.view(), -1, -1);
    return none();
}
RValue F_ACTIONDRAWTEXTTRANSFORMED(ACTION_ARGS)
{
    GR_TEXT_DRAW_TRANSFORMED(relX(self, real(a[1])), relY(self, real(a[2])), a[0].STR.view(), -1, -1, real(a[3]),
                             real(a[4]), real(a[5]));
    return none();
}
// The two corners of a shape action, both moved by self when relative.
struct RCorners {
    double x1, y1, x2, y2;
};
RCorners corners(const CInstance* self, const RValue* a)
{
    // Both corners move by the same amount, so a relative shape keeps its size: with self at (100,
    // 50), the values 0, 0, 20, 10 give a shape from (100, 50) to (120, 60).
    return {relX(self, real(a[0])), relY(self, real(a[1])), relX(self, real(a[2])), relY(self, real(a[3]))};
}
RValue F_ACTIONDRAWRECTANGLE(ACTION_ARGS)
{
    const RCorners c = corners(self, a);
    GR_DRAW_RECTANGLE(c.x1, c.y1, c.x2, c.y2, yes(a[4]));
    return none();
}
RValue F_ACTIONDRAWGRADIENTHOR(ACTION_ARGS)
{
    const RCorners c = corners(self, a);
    const common::TGraphicsColor left = colour(a[4]), right = colour(a[5]);
    // The four colours go round the rectangle from the top left: left, right, right, left. Equal
    // colours above each other make the change run sideways.
    GR_DRAW_RECTANGLE_EXT(c.x1, c.y1, c.x2, c.y2, left, right, right, left, false);
    return none();
}
RValue F_ACTIONDRAWGRADIENTVERT(ACTION_ARGS)
{
    const RCorners c = corners(self, a);
    const common::TGraphicsColor top = colour(a[4]), bottom = colour(a[5]);
    // In the same order round the corners, equal colours side by side make the change run
    // downwards.
    GR_DRAW_RECTANGLE_EXT(c.x1, c.y1, c.x2, c.y2, top, top, bottom, bottom, false);
    return none();
}
RValue F_ACTIONDRAWELLIPSE(ACTION_ARGS)
{
    const RCorners c = corners(self, a);
    GR_DRAW_ELLIPSE(c.x1, c.y1, c.x2, c.y2, yes(a[4]));
    return none();
}
RValue F_ACTIONDRAWELLIPSEGRADIENT(ACTION_ARGS)
{
    const RCorners c = corners(self, a);
    GR_DRAW_ELLIPSE_EXT(c.x1, c.y1, c.x2, c.y2, colour(a[4]), colour(a[5]), false);
    return none();
}
RValue F_ACTIONDRAWLINE(ACTION_ARGS)
{
    const RCorners c = corners(self, a);
    GR_DRAW_LINE(c.x1, c.y1, c.x2, c.y2);
    return none();
}
RValue F_ACTIONDRAWARROW(ACTION_ARGS)
{
    const RCorners c = corners(self, a);
    GR_DRAW_ARROW(c.x1, c.y1, c.x2, c.y2, real(a[4]));
    return none();
}
RValue F_ACTIONCOLOR(ACTION_ARGS)
{
    GR_DRAW_SET_COLOR(colour(a[0]));
    return none();
}
RValue F_ACTIONFONT(ACTION_ARGS)
{
    // An id that does not exist selects the default font, and an alignment outside 0 to 2 becomes
    // left. The vertical alignment stays as it was.
    GR_TEXT_SET_FONT(whole(a[0]));
    GR_TEXT_SET_HALIGN(whole(a[1]));
    return none();
}
RValue F_ACTIONFULLSCREEN(ACTION_ARGS)
{
    const std::int32_t mode = whole(a[0]);
    // 1 means window and 2 full screen; any other value switches to the opposite of the present
    // state.
    GR_WINDOW_SET_FULLSCREEN(mode == 1 ? false : mode == 2 ? true : !GR_WINDOW_GET_FULLSCREEN());
    return none();
}
RValue F_ACTIONSNAPSHOT(ACTION_ARGS)
{
    COMMAND_SCREENSHOT(a[0].STR.str());
    return none();
}
RValue F_ACTIONEFFECT(ACTION_ARGS)
{
    // The flag in the last argument goes first here and is passed negated; the other arguments
    // keep their order.
    EFFECT_CREATE(!yes(a[5]), whole(a[0]), relX(self, real(a[1])), relY(self, real(a[2])), whole(a[3]),
                  colour(a[4]));
    return none();
}

#undef ACTION_ARGS

// The family's built-ins, in the name table's order.
constexpr RBuiltinHandler kFunctions[] = {
    {"action_move", F_ACTIONMOVE},
    {"action_set_motion", F_ACTIONSETMOTION},
    {"action_set_hspeed", F_ACTIONSETHSPEED},
    {"action_set_vspeed", F_ACTIONSETVSPEED},
    {"action_set_gravity", F_ACTIONSETGRAVITY},
    {"action_set_friction", F_ACTIONSETFRICTION},
    {"action_move_point", F_ACTIONMOVEPOINT},
    {"action_move_to", F_ACTIONMOVETO},
    {"action_move_start", F_ACTIONMOVESTART},
    {"action_move_random", F_ACTIONMOVERANDOM},
    {"action_snap", F_ACTIONSNAP},
    {"action_wrap", F_ACTIONWRAP},
    {"action_reverse_xdir", F_ACTIONREVERSEXDIR},
    {"action_reverse_ydir", F_ACTIONREVERSEYDIR},
    {"action_move_contact", F_ACTIONMOVECONTACT},
    {"action_bounce", F_ACTIONBOUNCE},
    {"action_path", F_ACTIONPATH},
    {"action_path_end", F_ACTIONPATHEND},
    {"action_path_position", F_ACTIONPATHPOSITION},
    {"action_path_speed", F_ACTIONPATHSPEED},
    {"action_linear_step", planStep<false>},
    {"action_potential_step", planStep<true>},
    {"action_path_old", F_ACTIONUNKNOWN},
    {"action_set_sprite", F_ACTIONSETSPRITE},
    {"action_draw_font", F_ACTIONUNKNOWN},
    {"action_draw_font_old", F_ACTIONUNKNOWN},
    {"action_fill_color", F_ACTIONUNKNOWN},
    {"action_line_color", F_ACTIONUNKNOWN},
    {"action_highscore", F_ACTIONUNKNOWN},
    {"action_kill_object", F_ACTIONKILLOBJECT},
    {"action_create_object", F_ACTIONCREATEOBJECT},
    {"action_create_object_motion", F_ACTIONCREATEOBJECTMOTION},
    {"action_create_object_random", F_ACTIONCREATEOBJECTRANDOM},
    {"action_change_object", F_ACTIONCHANGEOBJECT},
    {"action_kill_position", F_ACTIONKILLPOSITION},
    {"action_sprite_set", F_ACTIONSPRITESET},
    {"action_sprite_transform", F_ACTIONSPRITETRANSFORM},
    {"action_sprite_color", F_ACTIONSPRITECOLOR},
    {"action_sound", F_ACTIONSOUND},
    {"action_end_sound", F_ACTIONENDSOUND},
    {"action_if_sound", F_ACTIONIFSOUND},
    {"action_another_room", F_ACTIONANOTHERROOM},
    {"action_current_room", F_ACTIONCURRENTROOM},
    {"action_previous_room", F_ACTIONPREVIOUSROOM},
    {"action_next_room", F_ACTIONNEXTROOM},
    {"action_if_previous_room", F_ACTIONIFPREVIOUSROOM},
    {"action_if_next_room", F_ACTIONIFNEXTROOM},
    {"action_set_alarm", F_ACTIONSETALARM},
    {"action_sleep", F_ACTIONSLEEP},
    {"action_set_timeline", F_ACTIONSETTIMELINE},
    {"action_set_timeline_position", F_ACTIONSETTIMELINEPOSITION},
    {"action_message", F_ACTIONMESSAGE},
    {"action_show_info", F_ACTIONSHOWINFO},
    {"action_show_video", F_ACTIONSHOWVIDEO},
    {"action_end_game", F_ACTIONENDGAME},
    {"action_restart_game", F_ACTIONRESTARTGAME},
    {"action_save_game", F_ACTIONSAVEGAME},
    {"action_load_game", F_ACTIONLOADGAME},
    {"action_replace_sprite", F_ACTIONREPLACESPRITE},
    {"action_replace_sound", F_ACTIONREPLACESOUND},
    {"action_replace_background", F_ACTIONREPLACEBACKGROUND},
    {"action_if_empty", F_ACTIONIFEMPTY},
    {"action_if_collision", F_ACTIONIFCOLLISION},
    {"action_if", F_ACTIONIF},
    {"action_if_number", F_ACTIONIFNUMBER},
    {"action_if_object", F_ACTIONIFOBJECT},
    {"action_if_question", F_ACTIONIFQUESTION},
    {"action_if_dice", F_ACTIONIFDICE},
    {"action_if_mouse", F_ACTIONIFMOUSE},
    {"action_if_aligned", F_ACTIONIFALIGNED},
    {"action_execute_script", F_ACTIONEXECUTESCRIPT},
    {"action_inherited", F_ACTIONINHERITED},
    {"action_if_variable", F_ACTIONIFVARIABLE},
    {"action_draw_variable", F_ACTIONDRAWVARIABLE},
    {"action_set_score", F_ACTIONSETSCORE},
    {"action_if_score", F_ACTIONIFSCORE},
    {"action_draw_score", F_ACTIONDRAWSCORE},
    {"action_highscore_show", F_ACTIONHIGHSCORESHOW},
    {"action_highscore_clear", F_ACTIONHIGHSCORECLEAR},
    {"action_set_life", F_ACTIONSETLIFE},
    {"action_if_life", F_ACTIONIFLIFE},
    {"action_draw_life", F_ACTIONDRAWLIFE},
    {"action_draw_life_images", F_ACTIONDRAWLIFEIMAGES},
    {"action_set_health", F_ACTIONSETHEALTH},
    {"action_if_health", F_ACTIONIFHEALTH},
    {"action_draw_health", F_ACTIONDRAWHEALTH},
    {"action_set_caption", F_ACTIONSETCAPTION},
    {"action_partsyst_create", F_ACTIONPARTSYSTCREATE},
    {"action_partsyst_destroy", F_ACTIONPARTSYSTDESTROY},
    {"action_partsyst_clear", F_ACTIONPARTSYSTCLEAR},
    {"action_parttype_create_old", F_ACTIONPARTTYPECREATEOLD},
    {"action_parttype_create", F_ACTIONPARTTYPECREATE},
    {"action_parttype_color", F_ACTIONPARTTYPECOLOR},
    {"action_parttype_life", F_ACTIONPARTTYPELIFE},
    {"action_parttype_speed", F_ACTIONPARTTYPESPEED},
    {"action_parttype_gravity", F_ACTIONPARTTYPEGRAVITY},
    {"action_parttype_secondary", F_ACTIONPARTTYPESECONDARY},
    {"action_partemit_create", F_ACTIONPARTEMITCREATE},
    {"action_partemit_destroy", F_ACTIONPARTEMITDESTROY},
    {"action_partemit_burst", emit<false>},
    {"action_partemit_stream", emit<true>},
    {"action_cd_play", F_ACTIONCDPLAY},
    {"action_cd_stop", F_ACTIONCDSTOP},
    {"action_cd_pause", F_ACTIONCDPAUSE},
    {"action_cd_resume", F_ACTIONCDRESUME},
    {"action_cd_present", F_ACTIONCDPRESENT},
    {"action_cd_playing", F_ACTIONCDPLAYING},
    {"action_set_cursor", F_ACTIONSETCURSOR},
    {"action_webpage", F_ACTIONWEBPAGE},
    {"action_draw_sprite", F_ACTIONDRAWSPRITE},
    {"action_draw_background", F_ACTIONDRAWBACKGROUND},
    {"action_draw_text", F_ACTIONDRAWTEXT},
    {"action_draw_text_transformed", F_ACTIONDRAWTEXTTRANSFORMED},
    {"action_draw_rectangle", F_ACTIONDRAWRECTANGLE},
    {"action_draw_gradient_hor", F_ACTIONDRAWGRADIENTHOR},
    {"action_draw_gradient_vert", F_ACTIONDRAWGRADIENTVERT},
    {"action_draw_ellipse", F_ACTIONDRAWELLIPSE},
    {"action_draw_ellipse_gradient", F_ACTIONDRAWELLIPSEGRADIENT},
    {"action_draw_line", F_ACTIONDRAWLINE},
    {"action_draw_arrow", F_ACTIONDRAWARROW},
    {"action_color", F_ACTIONCOLOR},
    {"action_font", F_ACTIONFONT},
    {"action_fullscreen", F_ACTIONFULLSCREEN},
    {"action_snapshot", F_ACTIONSNAPSHOT},
    {"action_effect", F_ACTIONEFFECT},
};
// Stops the build when an entry stands out of name order. Handlers may be shared by several names,
// as F_ACTIONUNKNOWN is, but each name needs its own entry in its place.
static_assert(BUILTINS_IN_NAME_ORDER(kFunctions));

}  // namespace

// A view of the static table, valid for the whole run.
std::span<const RBuiltinHandler> ACTION_FUNCTIONS() { return kFunctions; }

// Only forgets the ids and destroys nothing, so it belongs where the particle data itself is
// dropped by other means. Afterwards the numbers in the actions start empty, as at the beginning
// of the run.
void ACTION_RESET()
{
    PART_SYST = -1;
    std::fill(std::begin(PART_TYPE), std::end(PART_TYPE), -1);
    std::fill(std::begin(PART_EMIT), std::end(PART_EMIT), -1);
}

}  // namespace quon
