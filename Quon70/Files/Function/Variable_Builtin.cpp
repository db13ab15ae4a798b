// Variable_Builtin.cpp: the built-in variables' getters and setters, registered in the
// order of the name table, which gives them their ids: the instance variables, then the
// global ones. Instance variables write through the instance's setters so coupled values
// stay consistent; the room's variables work on the running room (reading 0 or the empty
// text, and taking writes without effect, before the first room starts).
#include <cmath>
#include <ctime>
#include <filesystem>
#include <type_traits>

#include "Background/Background_Class.h"
#include "Code/Face/Code_Error.h"
#include "Instance/Instance_Class.h"
#include "Names/Names_Builtin.h"
#include "Room/Room_Main.h"
#include "Event/Event_Main.h"
#include "Event/Event_Name.h"
#include "Global/Run_Global.h"
#include "Script/Script_Main.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_File.h"
#include "Variable/Variable_Main.h"
#include "Graphics/Graphics_Transition.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "IO/IO_Main.h"
#include "Support/Support_Various.h"
#include "Background/Background_Main.h"
#include "Sprite/Sprite_Main.h"

namespace quon {

namespace {

// Rounds half to even in 64 bits and keeps the low 32 bits.
std::int32_t roundLow32(double v)
{
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    const double r = roundEven(v);
    // Written as a negated less-than so that a NaN, for which each comparison is false, also gives
    // 0. The limit lies just under 2^63 (about 9.223e18), beyond which the cast to 64 bits would
    // be undefined.
    if (!(std::fabs(r) < 9.2e18)) return 0;
    // Going through unsigned makes the cut to 32 bits wrap: 4294967298 becomes 2, and 3000000000
    // becomes -1294967296.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(r)));
}

// Rounding comes first, so 0.5 goes to 0 and is false, 0.6 goes to 1 and is true, and negative
// numbers are false.
bool asBool(double v) { return roundEven(v) > 0.5; }

// The field is a template argument, so each instantiation is a plain function that fits the
// handler table. As in the other instance handlers, inst is used without a null check and must
// point to an instance.
template <double CInstance::*F>
bool getReal(CInstance* inst, std::int32_t, RValue& v)
{
    v = RValue::real(inst->*F);
    return true;
}
template <double CInstance::*F>
bool setReal(CInstance* inst, std::int32_t, const RValue& v)
{
    // The number is stored unrounded and nothing else is updated, so this setter suits only fields
    // with no coupled values. The KIND of the value is not looked at; its VAL part is what counts.
    inst->*F = v.VAL;
    return true;
}
// Scripts see only reals and texts, so an integer field is widened to a real; every 32-bit integer
// fits a double exactly.
template <std::int32_t CInstance::*F>
bool getInt(CInstance* inst, std::int32_t, RValue& v)
{
    v = RValue::real(inst->*F);
    return true;
}
template <std::int32_t CInstance::*F>
bool setInt(CInstance* inst, std::int32_t, const RValue& v)
{
    // Rounds rather than truncates: writing 2.7 stores 3, and -1.2 stores -1.
    inst->*F = roundLow32(v.VAL);
    return true;
}
template <bool CInstance::*F>
bool getBool(CInstance* inst, std::int32_t, RValue& v)
{
    // Booleans reach scripts as the reals 1 and 0; asBool takes them back on a write, so a value
    // read and written again is unchanged.
    v = RValue::real(inst->*F ? 1 : 0);
    return true;
}
template <bool CInstance::*F>
bool setBool(CInstance* inst, std::int32_t, const RValue& v)
{
    inst->*F = asBool(v.VAL);
    return true;
}

// Serves a table entry that has a fixed value and also stands in, at registration, for a name that
// kHandlers lacks. A default RValue is the real 0.
bool getZero(CInstance*, std::int32_t, RValue& v)
{
    v = RValue();
    return true;
}
bool getEmptyText(CInstance*, std::int32_t, RValue& v)
{
    v = RValue();
    // Kind 1 marks a text. The string part of the fresh value is still empty, so changing the kind
    // is enough to turn real 0 into the empty text.
    v.KIND = 1;
    return true;
}
// Returns true like a completed write, so the script goes on as if the value had been taken;
// setRoomSpeed is the handler that returns false to refuse one.
bool setIgnored(CInstance*, std::int32_t, const RValue&) { return true; }

// An index outside 0 to 15 falls back to slot 0 instead of reaching past the slots: argument[16]
// and argument[-1] both mean argument[0].
std::int32_t argumentSlot(std::int32_t index) { return index >= 0 && index < 16 ? index : 0; }
bool getArgument(CInstance*, std::int32_t index, RValue& v)
{
    v = ARGUMENT_SLOTS[argumentSlot(index)];
    return true;
}
bool setArgument(CInstance*, std::int32_t index, const RValue& v)
{
    // Both argument setters make this call before they store, and with the very slot they then
    // write. The index is mapped here too, so an index out of range touches slot 0, not a slot
    // that does not exist.
    ARGUMENT_TOUCH(argumentSlot(index));
    ARGUMENT_SLOTS[argumentSlot(index)] = v;
    return true;
}
template <int N>
bool getArgumentN(CInstance*, std::int32_t, RValue& v)
{
    // N is not range-checked; the handler table instantiates it for 0 to 15, the same slots that
    // argumentSlot allows. argument3 and argument[3] therefore share one slot.
    v = ARGUMENT_SLOTS[N];
    return true;
}
template <int N>
bool setArgumentN(CInstance*, std::int32_t, const RValue& v)
{
    ARGUMENT_TOUCH(N);
    ARGUMENT_SLOTS[N] = v;
    return true;
}
bool getArgumentRelative(CInstance*, std::int32_t, RValue& v)
{
    v = RValue::real(ARGUMENT_RELATIVE ? 1 : 0);
    return true;
}

// Wraps text in an RValue through setString, for the getters that return a string.
RValue textOf(std::string_view s)
{
    RValue v;
    v.setString(s);
    return v;
}

// Instance variables.

template <double (CInstance::*F)() const>
bool getThrough(CInstance* inst, std::int32_t, RValue& v)
{
    // Reads through a member function instead of a field, for values such as friction and the
    // image scales that the instance hands out by call.
    v = RValue::real((inst->*F)());
    return true;
}

// Passes the unrounded number to a setter of the instance. Use this, not setReal, for a field that
// others depend on: hspeed, vspeed, direction and speed are read as plain fields but written this
// way.
template <void (CInstance::*F)(double)>
bool setThrough(CInstance* inst, std::int32_t, const RValue& v)
{
    (inst->*F)(v.VAL);
    return true;
}
// As setThrough, for setters that take an integer; the number is rounded before the call, so
// sprite_index = 2.7 selects sprite 3.
template <void (CInstance::*F)(std::int32_t)>
bool setThroughInt(CInstance* inst, std::int32_t, const RValue& v)
{
    (inst->*F)(roundLow32(v.VAL));
    return true;
}
bool setX(CInstance* inst, std::int32_t, const RValue& v)
{
    // SETPOSITION takes both coordinates, so the current y is passed back unchanged. Writing I_X
    // directly would bypass whatever the instance does when it moves.
    inst->SETPOSITION(v.VAL, inst->I_Y);
    return true;
}
bool setY(CInstance* inst, std::int32_t, const RValue& v)
{
    inst->SETPOSITION(inst->I_X, v.VAL);
    return true;
}

// There are twelve alarms, 0 to 11; any other index means alarm 0, so alarm[12] reads and writes
// alarm[0].
std::int32_t alarmSlot(std::int32_t index) { return index >= 0 && index < 12 ? index : 0; }
bool getAlarm(CInstance* inst, std::int32_t index, RValue& v)
{
    v = RValue::real(inst->GET_TIMER(alarmSlot(index)));
    return true;
}
bool setAlarm(CInstance* inst, std::int32_t index, const RValue& v)
{
    inst->SET_TIMER(alarmSlot(index), roundLow32(v.VAL));
    return true;
}
template <std::int32_t common::TRect::*F>
bool getBox(CInstance* inst, std::int32_t, RValue& v)
{
    // Gives the box as the instance holds it at this moment; nothing is recomputed here.
    v = RValue::real(inst->I_BBOX.*F);
    return true;
}
bool getImageNumber(CInstance* inst, std::int32_t, RValue& v)
{
    v = RValue::real(inst->GET_IMAGENUMBER());
    return true;
}
// The sprite's width, height or origin times the matching scale; 0 without a sprite.
template <std::int32_t CSprite::*F, double (CInstance::*Scale)() const>
bool getSpriteSize(CInstance* inst, std::int32_t, RValue& v)
{
    // The sprite is looked up on each read, so the result follows a changed sprite or scale at
    // once. The sign of the scale is kept: a width of 32 at scale -1.5 reads -48.
    const CSprite* s = SPRITE_DATA(inst->I_SPRITEINDEX);
    v = RValue::real(s ? (s->*F) * (inst->*Scale)() : 0.0);
    return true;
}
bool getImageBlend(CInstance* inst, std::int32_t, RValue& v)
{
    v = RValue::real(static_cast<double>(inst->I_IMAGEBLEND));
    return true;
}
bool setImageBlend(CInstance* inst, std::int32_t, const RValue& v)
{
    // The detour through unsigned keeps all 32 bits of the colour: -1 becomes 4294967295, while an
    // ordinary value such as 255 passes unchanged.
    inst->I_IMAGEBLEND = static_cast<std::uint32_t>(roundLow32(v.VAL));
    return true;
}
bool getImageSingle(CInstance* inst, std::int32_t, RValue& v)
{
    // image_single has no field of its own; it is derived from the speed and the index. Only a
    // speed of exactly 0 counts as standing still, and then the index is given unrounded;
    // otherwise the result is -1.
    v = RValue::real(inst->I_IMAGESPEED == 0 ? inst->I_IMAGEINDEX : -1);
    return true;
}
bool setImageSingle(CInstance* inst, std::int32_t, const RValue& v)
{
    // Any negative number restarts the animation at speed 1, whatever the speed was before, and
    // leaves the index alone, so writing -5 reads back as -1.
    if (v.VAL < 0) {
        inst->I_IMAGESPEED = 1;
    } else {
        // Both fields are needed: the index picks the image and speed 0 holds it there, which is
        // also what makes getImageSingle return the number just written.
        inst->I_IMAGEINDEX = v.VAL;
        inst->I_IMAGESPEED = 0;
    }
    return true;
}

// Global variables held in plain globals.

template <auto* G>
bool getGlobal(CInstance*, std::int32_t, RValue& v)
{
    using T = std::remove_cvref_t<decltype(*G)>;
    // The type of the global picks the branch at compile time and the others are discarded, so one
    // template serves texts, Booleans and numbers. Any type beyond the first two must convert to
    // double.
    if constexpr (std::is_same_v<T, std::string>)
        v = textOf(*G);
    else if constexpr (std::is_same_v<T, bool>)
        v = RValue::real(*G ? 1 : 0);
    else
        v = RValue::real(static_cast<double>(*G));
    return true;
}
template <auto* G>
bool setGlobal(CInstance*, std::int32_t, const RValue& v)
{
    using T = std::remove_cvref_t<decltype(*G)>;
    // Texts come from the STR part of the value and all the rest from VAL. Doubles are kept as
    // they are; the last branch rounds, so a global of any other type is treated as a 32-bit
    // integer.
    if constexpr (std::is_same_v<T, std::string>)
        *G = v.STR.str();
    else if constexpr (std::is_same_v<T, bool>)
        *G = asBool(v.VAL);
    else if constexpr (std::is_same_v<T, double>)
        *G = v.VAL;
    else
        *G = roundLow32(v.VAL);
    return true;
}

bool getRoom(CInstance*, std::int32_t, RValue& v)
{
    v = RValue::real(CURRENT_ROOM);
    return true;
}
bool setRoom(CInstance*, std::int32_t, const RValue& v)
{
    // Writing room asks for a room change instead of assigning CURRENT_ROOM, which this setter
    // leaves alone. The transition kind is read at this moment, so a script has to set
    // transition_kind before it sets room.
    COMMAND_GOTOROOM(roundLow32(v.VAL), TRANSITION_KIND);
    return true;
}
template <std::int32_t (*F)()>
bool getCall(CInstance*, std::int32_t, RValue& v)
{
    // For values worked out on each read by a function without parameters.
    v = RValue::real(F());
    return true;
}
bool getTransitionSteps(CInstance*, std::int32_t, RValue& v)
{
    v = RValue::real(GR_TRANSITION_GETSTEPS());
    return true;
}
bool setTransitionSteps(CInstance*, std::int32_t, const RValue& v)
{
    GR_TRANSITION_SETSTEPS(roundLow32(v.VAL));
    return true;
}

// The "no more" events fire when a value falls from above 0 to 0 or less.
void fireWhenSpent(double before, double after, std::int32_t number)
{
    // The test is on the crossing, not on the value: 3 to -2 fires once, 0 to -1 does not fire,
    // and the value must rise above 0 again before another event can come.
    if (before > 0 && after <= 0)
        PERFORM_EVENT_ALL(common::EV_OTHER, number);
}
bool setLives(CInstance*, std::int32_t, const RValue& v)
{
    const std::int32_t old = LIVES;
    // The new value is stored before the event runs, so event code that reads lives sees it. The
    // test then uses the rounded number: lives going from 1 to 0.4 is stored as 0 and fires.
    LIVES = roundLow32(v.VAL);
    fireWhenSpent(old, LIVES, 6);
    return true;
}
bool setHealth(CInstance*, std::int32_t, const RValue& v)
{
    const double old = HEALTH;
    // Health is kept unrounded, unlike lives, so 0.4 is still above 0 and fires nothing. Storing
    // comes before the event here too.
    HEALTH = v.VAL;
    fireWhenSpent(old, HEALTH, 9);
    return true;
}
bool setShowScore(CInstance*, std::int32_t, const RValue& v)
{
    SCORE_SHOWCAPTION = asBool(v.VAL);
    // Set by any write, even one that turns the caption off or changes nothing, so it records that
    // a script has made a choice. The lives and health captions have no such mark and use the
    // plain setter.
    SCORE_SHOWCAPTIONSET = true;
    return true;
}
bool getWorkingDirectory(CInstance*, std::int32_t, RValue& v)
{
    // With an error code the call does not throw; on failure it returns an empty path and the
    // variable reads as the empty text.
    std::error_code ec;
    v = textOf(std::filesystem::current_path(ec).string());
    return true;
}
bool getTempDirectory(CInstance*, std::int32_t, RValue& v)
{
    v = textOf(common::FILE_TEMPDIR());
    return true;
}
bool getProgramDirectory(CInstance*, std::int32_t, RValue& v)
{
    std::error_code ec;
    // /proc/self/exe is Linux's link to the running program. For /opt/game/run the folder becomes
    // "/opt/game/"; if the link cannot be read, the path is empty and only "/" is left.
    std::string folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string() + "/";
    // Removes exactly one separator: "/opt/game/" becomes "/opt/game", the lone "/" of a failed
    // lookup becomes the empty text, and a program in the root folder, with "//" at this point,
    // gives "/".
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    v = textOf(folder);
    return true;
}

// The running room.

bool getInstanceCount(CInstance*, std::int32_t, RValue& v)
{
    // Taken from the running room on each read, so it can change while a script loops over
    // instance_id.
    v = RValue::real(RUN_ROOM ? RUN_ROOM->R_NUMB() : 0);
    return true;
}
bool getInstanceId(CInstance*, std::int32_t index, RValue& v)
{
    // The index goes to the room as it is, without the fallback to slot 0 that alarms and
    // arguments have. A null result, like a missing room, reads as -4.
    const CInstance* inst = RUN_ROOM ? RUN_ROOM->GETINSTANCE(index) : nullptr;
    v = RValue::real(inst ? inst->I_ID : -4);
    return true;
}
template <auto CRoom::*F>
bool getRoomField(CInstance*, std::int32_t, RValue& v)
{
    using T = std::remove_cvref_t<decltype(RUN_ROOM->*F)>;
    // T comes from decltype, which does not evaluate its operand, so naming RUN_ROOM there is
    // harmless while it is null. The tests on RUN_ROOM below are what guard the real access.
    if constexpr (std::is_same_v<T, std::string>)
        v = RUN_ROOM ? textOf(RUN_ROOM->*F) : textOf("");
    else
        v = RValue::real(RUN_ROOM ? static_cast<double>(RUN_ROOM->*F) : 0.0);
    return true;
}
template <auto CRoom::*F>
bool setRoomField(CInstance*, std::int32_t, const RValue& v)
{
    // Must stay ahead of the assignments, which all go through RUN_ROOM.
    if (!RUN_ROOM) return true;
    using T = std::remove_cvref_t<decltype(RUN_ROOM->*F)>;
    if constexpr (std::is_same_v<T, std::string>)
        RUN_ROOM->*F = v.STR.str();
    else if constexpr (std::is_same_v<T, bool>)
        RUN_ROOM->*F = asBool(v.VAL);
    else
        RUN_ROOM->*F = roundLow32(v.VAL);
    return true;
}
bool setRoomSpeed(CInstance*, std::int32_t, const RValue& v)
{
    const std::int32_t speed = roundLow32(v.VAL);
    // Checked after rounding and before looking for a room: 0.5 rounds to 0 and is refused, 0.6
    // rounds to 1 and is taken, and a bad speed is refused even when no room is running.
    if (speed < 1) return false;
    if (RUN_ROOM) RUN_ROOM->R_SPEED = speed;
    return true;
}

// Background layers and views are both addressed by 0 to 7; any other index means entry 0, so
// view_xview[8] is view_xview[0].
std::int32_t slot8(std::int32_t index) { return index >= 0 && index < 8 ? index : 0; }

// Only declared, never defined in general: the two specialisations below are the supported types,
// and getEntry or setEntry with another type will not link. A new kind of entry needs its own
// specialisation here.
template <class T>
T* entryOf(std::int32_t index);
// Null before the first room starts, which callers must check; the index is already brought into
// range.
template <>
CBack* entryOf<CBack>(std::int32_t index)
{
    return RUN_ROOM ? RUN_ROOM->GETBACKGROUND(slot8(index)) : nullptr;
}
template <>
CView* entryOf<CView>(std::int32_t index)
{
    return RUN_ROOM ? RUN_ROOM->GETVIEW(slot8(index)) : nullptr;
}

// A field of a background layer or view: Booleans and integers round as usual.
template <class C, class T, T C::*F>
bool getEntry(CInstance*, std::int32_t index, RValue& v)
{
    // Reading with no entry gives 0, also for the Boolean fields, which otherwise read 1 or 0
    // through the cast to double.
    const C* e = entryOf<C>(index);
    v = RValue::real(e ? static_cast<double>(e->*F) : 0.0);
    return true;
}
template <class C, class T, T C::*F>
bool setEntry(CInstance*, std::int32_t index, const RValue& v)
{
    C* e = entryOf<C>(index);
    // With no room there is nothing to store into, and the write still counts as done.
    if (!e) return true;
    // T is spelled out in the handler table and must match the field's type exactly, since it also
    // chooses the conversion: Booleans by asBool, doubles unchanged, integers rounded.
    if constexpr (std::is_same_v<T, bool>)
        e->*F = asBool(v.VAL);
    else if constexpr (std::is_same_v<T, double>)
        e->*F = v.VAL;
    else
        e->*F = roundLow32(v.VAL);
    return true;
}
template <std::int32_t CBackground::*F>
bool getBackgroundSize(CInstance*, std::int32_t index, RValue& v)
{
    // Two lookups in a row, either of which can come up empty: the layer of the running room, then
    // the background that its INDEX names. The layer's scale is not applied, whereas sprite_width
    // does include the instance's scale.
    const CBack* b = entryOf<CBack>(index);
    const CBackground* bg = b ? BACKGROUND_DATA(b->INDEX) : nullptr;
    v = RValue::real(bg ? bg->*F : 0);
    return true;
}

// Input, view and transition state, read and written where the owning unit keeps it.

template <std::int32_t (*Get)()>
bool getInt(CInstance*, std::int32_t, RValue& v)
{
    // Shares its name with the getter of integer fields; the kind of template argument, a function
    // here and a member pointer there, decides which one a table entry means.
    v = RValue::real(Get());
    return true;
}
template <void (*Set)(std::int32_t)>
bool setInt(CInstance*, std::int32_t, const RValue& v)
{
    // The counterpart for writing: the owning unit's function receives the rounded number and
    // decides what to do with it.
    Set(roundLow32(v.VAL));
    return true;
}
bool getCurrentView(CInstance*, std::int32_t, RValue& v)
{
    v = RValue::real(CURRENT_VIEW);
    return true;
}
bool getLastChar(CInstance*, std::int32_t, RValue& v)
{
    // Built with a length of 1, so the text has one character even when that character is zero.
    v = textOf(std::string(1, IO_CHAR_LAST_GET()));
    return true;
}
bool setLastChar(CInstance*, std::int32_t, const RValue& v)
{
    const std::string_view text = v.STR.view();
    // Only the first byte of the text is used, and an empty text leaves the last character as it
    // was; front() on an empty view would be undefined.
    if (!text.empty()) IO_CHAR_LAST_SET(text.front());
    return true;
}
bool getKeyboardString(CInstance*, std::int32_t, RValue& v)
{
    v = textOf(IO_STRING_GET());
    return true;
}
bool setKeyboardString(CInstance*, std::int32_t, const RValue& v)
{
    IO_STRING_SET(v.STR.str());
    return true;
}
bool getCurrentTime(CInstance*, std::int32_t, RValue& v)
{
    // Ticks of the program's own timing source, not the system clock that getClock reads.
    v = RValue::real(TIMING_SOURCE().ticks());
    return true;
}

// The local date and time; the date parts are taken 0.01 day (864 s) later.
template <int std::tm::*F, int Offset, bool DatePart>
bool getClock(CInstance*, std::int32_t, RValue& v)
{
    std::time_t now = std::time(nullptr);
    // Moves the date on 14 minutes 24 seconds early: from 23:45:36 the date parts already show the
    // next day, while the hour, taken without the shift, still reads 23.
    if (DatePart) now += 864;
    std::tm parts{};
    localtime_r(&now, &parts);
    // Offset turns the C library's counting into the scripts': years count from 1900, and months
    // and weekdays start at 0, so January reads 1 and Sunday reads 1.
    v = RValue::real(parts.*F + Offset);
    return true;
}

template <std::int32_t RErrorContext::*F>
bool getEvent(CInstance*, std::int32_t, RValue& v)
{
    // The event variables are read from the error context, so they show the event recorded there
    // at the time of reading.
    v = RValue::real(ERROR_CONTEXT().*F);
    return true;
}

// One row of the handler table. A null set means that there is nothing to write to; registration
// replaces it or leaves the variable read-only, as the name table says.
struct RBuiltin {
    const char* name;
    TGETVARROUTINE get;
    TSETVARROUTINE set;
};

// Short names for the table rows whose variable has no state behind it: such a row reads a fixed
// value and drops what is written.
constexpr TGETVARROUTINE Z = getZero;
constexpr TGETVARROUTINE T = getEmptyText;
constexpr TSETVARROUTINE S = setIgnored;

// Handlers by name; the name table gives the order (and so the ids) and which variables
// can be written.
const RBuiltin kHandlers[] = {
    {"x", getReal<&CInstance::I_X>, setX},
    {"y", getReal<&CInstance::I_Y>, setY},
    {"xprevious", getReal<&CInstance::I_XPREVIOUS>, setReal<&CInstance::I_XPREVIOUS>},
    {"yprevious", getReal<&CInstance::I_YPREVIOUS>, setReal<&CInstance::I_YPREVIOUS>},
    {"xstart", getReal<&CInstance::I_XSTART>, setReal<&CInstance::I_XSTART>},
    {"ystart", getReal<&CInstance::I_YSTART>, setReal<&CInstance::I_YSTART>},
    {"hspeed", getReal<&CInstance::I_HSPEED>, setThrough<&CInstance::SET_HSPEED>},
    {"vspeed", getReal<&CInstance::I_VSPEED>, setThrough<&CInstance::SET_VSPEED>},
    {"direction", getReal<&CInstance::I_DIRECTION>, setThrough<&CInstance::SET_DIRECTION>},
    {"speed", getReal<&CInstance::I_SPEED>, setThrough<&CInstance::SET_SPEED>},
    {"friction", getThrough<&CInstance::FRICTION>, setThrough<&CInstance::SET_FRICTION>},
    {"gravity", getThrough<&CInstance::GRAVITY>, setThrough<&CInstance::SET_GRAVITY>},
    {"gravity_direction", getReal<&CInstance::I_GRAVITYDIR>, setReal<&CInstance::I_GRAVITYDIR>},
    {"object_index", getInt<&CInstance::I_OBJECTINDEX>, nullptr},
    {"id", getInt<&CInstance::I_ID>, nullptr},
    {"alarm", getAlarm, setAlarm},
    {"solid", getBool<&CInstance::I_SOLID>, setBool<&CInstance::I_SOLID>},
    {"visible", getBool<&CInstance::I_VISIBLE>, setBool<&CInstance::I_VISIBLE>},
    {"persistent", getBool<&CInstance::I_PERSISTENT>, setBool<&CInstance::I_PERSISTENT>},
    {"depth", getReal<&CInstance::I_DEPTH>, setReal<&CInstance::I_DEPTH>},
    {"bbox_left", getBox<&common::TRect::left>, nullptr},
    {"bbox_right", getBox<&common::TRect::right>, nullptr},
    {"bbox_top", getBox<&common::TRect::top>, nullptr},
    {"bbox_bottom", getBox<&common::TRect::bottom>, nullptr},
    {"sprite_index", getInt<&CInstance::I_SPRITEINDEX>, setThroughInt<&CInstance::SET_SPRITEINDEX>},
    {"image_index", getReal<&CInstance::I_IMAGEINDEX>, setReal<&CInstance::I_IMAGEINDEX>},
    {"image_single", getImageSingle, setImageSingle},
    {"image_number", getImageNumber, nullptr},
    {"sprite_width", getSpriteSize<&CSprite::I_W, &CInstance::IMAGESCALEX>, nullptr},
    {"sprite_height", getSpriteSize<&CSprite::I_H, &CInstance::IMAGESCALEY>, nullptr},
    {"sprite_xoffset", getSpriteSize<&CSprite::I_XORIG, &CInstance::IMAGESCALEX>, nullptr},
    {"sprite_yoffset", getSpriteSize<&CSprite::I_YORIG, &CInstance::IMAGESCALEY>, nullptr},
    {"image_xscale", getThrough<&CInstance::IMAGESCALEX>, setThrough<&CInstance::SET_IMAGESCALEX>},
    {"image_yscale", getThrough<&CInstance::IMAGESCALEY>, setThrough<&CInstance::SET_IMAGESCALEY>},
    {"image_angle", getThrough<&CInstance::IMAGEANGLE>, setThrough<&CInstance::SET_IMAGEANGLE>},
    {"image_alpha", getReal<&CInstance::I_IMAGEALPHA>, setReal<&CInstance::I_IMAGEALPHA>},
    {"image_blend", getImageBlend, setImageBlend},
    {"image_speed", getReal<&CInstance::I_IMAGESPEED>, setReal<&CInstance::I_IMAGESPEED>},
    {"mask_index", getInt<&CInstance::I_MASKINDEX>, setThroughInt<&CInstance::SET_MASKINDEX>},
    {"path_index", getInt<&CInstance::I_PATHINDEX>, nullptr},
    {"path_position", getReal<&CInstance::I_PATHPOSITION>, setThrough<&CInstance::SET_PATHPOSITION>},
    {"path_positionprevious", getReal<&CInstance::I_PATHPOSITIONPREVIOUS>, setThrough<&CInstance::SET_PATHPOSITIONPREVIOUS>},
    {"path_speed", getReal<&CInstance::I_PATHSPEED>, setThrough<&CInstance::SET_PATHSPEED>},
    {"path_scale", getReal<&CInstance::I_PATHSCALE>, setReal<&CInstance::I_PATHSCALE>},
    {"path_orientation", getReal<&CInstance::I_PATHORIENTATION>, setReal<&CInstance::I_PATHORIENTATION>},
    {"path_endaction", getInt<&CInstance::I_PATHEND>, setInt<&CInstance::I_PATHEND>},
    {"timeline_index", getInt<&CInstance::I_TIMELINEINDEX>, setInt<&CInstance::I_TIMELINEINDEX>},
    {"timeline_position", getReal<&CInstance::I_TIMELINEPOSITION>, setReal<&CInstance::I_TIMELINEPOSITION>},
    {"timeline_speed", getReal<&CInstance::I_TIMELINESPEED>, setReal<&CInstance::I_TIMELINESPEED>},
    {"argument_relative", getArgumentRelative, nullptr},
    {"argument", getArgument, setArgument},
    {"argument0", getArgumentN<0>, setArgumentN<0>},
    {"argument1", getArgumentN<1>, setArgumentN<1>},
    {"argument2", getArgumentN<2>, setArgumentN<2>},
    {"argument3", getArgumentN<3>, setArgumentN<3>},
    {"argument4", getArgumentN<4>, setArgumentN<4>},
    {"argument5", getArgumentN<5>, setArgumentN<5>},
    {"argument6", getArgumentN<6>, setArgumentN<6>},
    {"argument7", getArgumentN<7>, setArgumentN<7>},
    {"argument8", getArgumentN<8>, setArgumentN<8>},
    {"argument9", getArgumentN<9>, setArgumentN<9>},
    {"argument10", getArgumentN<10>, setArgumentN<10>},
    {"argument11", getArgumentN<11>, setArgumentN<11>},
    {"argument12", getArgumentN<12>, setArgumentN<12>},
    {"argument13", getArgumentN<13>, setArgumentN<13>},
    {"argument14", getArgumentN<14>, setArgumentN<14>},
    {"argument15", getArgumentN<15>, setArgumentN<15>},
    {"room", getRoom, setRoom},
    {"room_first", getCall<ROOM_FIRST>, nullptr},
    {"room_last", getCall<ROOM_LAST>, nullptr},
    {"transition_kind", getGlobal<&TRANSITION_KIND>, setGlobal<&TRANSITION_KIND>},
    {"transition_steps", getTransitionSteps, setTransitionSteps},
    {"score", getGlobal<&SCORE>, setGlobal<&SCORE>},
    {"lives", getGlobal<&LIVES>, setLives},
    {"health", getGlobal<&HEALTH>, setHealth},
    {"game_id", getGlobal<&GAME_ID>, nullptr},
    {"working_directory", getWorkingDirectory, nullptr},
    {"temp_directory", getTempDirectory, nullptr},
    {"program_directory", getProgramDirectory, nullptr},
    {"instance_count", getInstanceCount, nullptr},
    {"instance_id", getInstanceId, nullptr},
    {"room_width", getRoomField<&CRoom::R_WIDTH>, nullptr},
    {"room_height", getRoomField<&CRoom::R_HEIGHT>, nullptr},
    {"room_caption", getRoomField<&CRoom::R_CAPTION>, setRoomField<&CRoom::R_CAPTION>},
    {"room_speed", getRoomField<&CRoom::R_SPEED>, setRoomSpeed},
    {"room_persistent", getRoomField<&CRoom::R_PERSISTENT>, setRoomField<&CRoom::R_PERSISTENT>},
    {"background_color", getRoomField<&CRoom::R_COLOR>, setRoomField<&CRoom::R_COLOR>},
    {"background_showcolor", getRoomField<&CRoom::R_SHOWCOLOR>, setRoomField<&CRoom::R_SHOWCOLOR>},
    {"background_visible", getEntry<CBack, bool, &CBack::VISIBLE>, setEntry<CBack, bool, &CBack::VISIBLE>},
    {"background_foreground", getEntry<CBack, bool, &CBack::FOREGROUND>, setEntry<CBack, bool, &CBack::FOREGROUND>},
    {"background_index", getEntry<CBack, std::int32_t, &CBack::INDEX>, setEntry<CBack, std::int32_t, &CBack::INDEX>},
    {"background_x", getEntry<CBack, double, &CBack::X>, setEntry<CBack, double, &CBack::X>},
    {"background_y", getEntry<CBack, double, &CBack::Y>, setEntry<CBack, double, &CBack::Y>},
    {"background_width", getBackgroundSize<&CBackground::I_W>, nullptr},
    {"background_height", getBackgroundSize<&CBackground::I_H>, nullptr},
    {"background_htiled", getEntry<CBack, bool, &CBack::HTILED>, setEntry<CBack, bool, &CBack::HTILED>},
    {"background_vtiled", getEntry<CBack, bool, &CBack::VTILED>, setEntry<CBack, bool, &CBack::VTILED>},
    {"background_xscale", getEntry<CBack, double, &CBack::XSCALE>, setEntry<CBack, double, &CBack::XSCALE>},
    {"background_yscale", getEntry<CBack, double, &CBack::YSCALE>, setEntry<CBack, double, &CBack::YSCALE>},
    {"background_hspeed", getEntry<CBack, double, &CBack::HSPEED>, setEntry<CBack, double, &CBack::HSPEED>},
    {"background_vspeed", getEntry<CBack, double, &CBack::VSPEED>, setEntry<CBack, double, &CBack::VSPEED>},
    {"background_blend", getEntry<CBack, std::int32_t, &CBack::BLEND>, setEntry<CBack, std::int32_t, &CBack::BLEND>},
    {"background_alpha", getEntry<CBack, double, &CBack::ALPHA>, setEntry<CBack, double, &CBack::ALPHA>},
    {"view_enabled", getRoomField<&CRoom::R_ENABLEVIEWS>, setRoomField<&CRoom::R_ENABLEVIEWS>},
    {"view_current", getCurrentView, nullptr},
    {"view_visible", getEntry<CView, bool, &CView::VISIBLE>, setEntry<CView, bool, &CView::VISIBLE>},
    {"view_xview", getEntry<CView, std::int32_t, &CView::XVIEW>, setEntry<CView, std::int32_t, &CView::XVIEW>},
    {"view_yview", getEntry<CView, std::int32_t, &CView::YVIEW>, setEntry<CView, std::int32_t, &CView::YVIEW>},
    {"view_wview", getEntry<CView, std::int32_t, &CView::WVIEW>, setEntry<CView, std::int32_t, &CView::WVIEW>},
    {"view_hview", getEntry<CView, std::int32_t, &CView::HVIEW>, setEntry<CView, std::int32_t, &CView::HVIEW>},
    {"view_xport", getEntry<CView, std::int32_t, &CView::XPORT>, setEntry<CView, std::int32_t, &CView::XPORT>},
    {"view_yport", getEntry<CView, std::int32_t, &CView::YPORT>, setEntry<CView, std::int32_t, &CView::YPORT>},
    {"view_wport", getEntry<CView, std::int32_t, &CView::WPORT>, setEntry<CView, std::int32_t, &CView::WPORT>},
    {"view_hport", getEntry<CView, std::int32_t, &CView::HPORT>, setEntry<CView, std::int32_t, &CView::HPORT>},
    {"view_angle", getEntry<CView, double, &CView::ANGLE>, setEntry<CView, double, &CView::ANGLE>},
    {"view_hborder", getEntry<CView, std::int32_t, &CView::HBORDER>, setEntry<CView, std::int32_t, &CView::HBORDER>},
    {"view_vborder", getEntry<CView, std::int32_t, &CView::VBORDER>, setEntry<CView, std::int32_t, &CView::VBORDER>},
    {"view_hspeed", getEntry<CView, std::int32_t, &CView::HSPEED>, setEntry<CView, std::int32_t, &CView::HSPEED>},
    {"view_vspeed", getEntry<CView, std::int32_t, &CView::VSPEED>, setEntry<CView, std::int32_t, &CView::VSPEED>},
    {"view_object", getEntry<CView, std::int32_t, &CView::INDEX>, setEntry<CView, std::int32_t, &CView::INDEX>},
    {"mouse_x", getInt<GR_WINDOW_VIEWS_MOUSE_GET_X>, nullptr},
    {"mouse_y", getInt<GR_WINDOW_VIEWS_MOUSE_GET_Y>, nullptr},
    {"mouse_button", getInt<IO_BUTTON_CURRENT_GET>, setInt<IO_BUTTON_CURRENT_SET>},
    {"mouse_lastbutton", getInt<IO_BUTTON_LAST_GET>, setInt<IO_BUTTON_LAST_SET>},
    {"keyboard_key", getInt<IO_KEY_CURRENT_GET>, setInt<IO_KEY_CURRENT_SET>},
    {"keyboard_lastkey", getInt<IO_KEY_LAST_GET>, setInt<IO_KEY_LAST_SET>},
    {"keyboard_lastchar", getLastChar, setLastChar},
    {"keyboard_string", getKeyboardString, setKeyboardString},
    {"cursor_sprite", getGlobal<&CURSOR_SPRITE>, setGlobal<&CURSOR_SPRITE>},
    {"show_score", getGlobal<&SCORE_SHOWCAPTION>, setShowScore},
    {"show_lives", getGlobal<&LIVES_SHOWCAPTION>, setGlobal<&LIVES_SHOWCAPTION>},
    {"show_health", getGlobal<&HEALTH_SHOWCAPTION>, setGlobal<&HEALTH_SHOWCAPTION>},
    {"caption_score", getGlobal<&SCORE_CAPTION>, setGlobal<&SCORE_CAPTION>},
    {"caption_lives", getGlobal<&LIVES_CAPTION>, setGlobal<&LIVES_CAPTION>},
    {"caption_health", getGlobal<&HEALTH_CAPTION>, setGlobal<&HEALTH_CAPTION>},
    {"fps", getGlobal<&FPS>, nullptr},
    {"current_time", getCurrentTime, nullptr},
    {"current_year", getClock<&std::tm::tm_year, 1900, true>, nullptr},
    {"current_month", getClock<&std::tm::tm_mon, 1, true>, nullptr},
    {"current_day", getClock<&std::tm::tm_mday, 0, true>, nullptr},
    {"current_weekday", getClock<&std::tm::tm_wday, 1, true>, nullptr},
    {"current_hour", getClock<&std::tm::tm_hour, 0, false>, nullptr},
    {"current_minute", getClock<&std::tm::tm_min, 0, false>, nullptr},
    {"current_second", getClock<&std::tm::tm_sec, 0, false>, nullptr},
    {"event_type", getEvent<&RErrorContext::CURRENT_EVENT_TYPE>, nullptr},
    {"event_number", getEvent<&RErrorContext::CURRENT_EVENT_NUMBER>, nullptr},
    {"event_object", getEvent<&RErrorContext::CURRENT_OBJECT>, nullptr},
    {"event_action", getEvent<&RErrorContext::CURRENT_ACTION_INDEX>, nullptr},
    {"secure_mode", getGlobal<&SECURE_MODE>, nullptr},
    {"error_occurred", Z, S},
    {"error_last", T, S},
};

// Compares names exactly, including case, and takes the first match. The linear search runs once
// for each name at registration, not when a script uses a variable.
const RBuiltin* handlerOf(std::string_view name)
{
    for (const RBuiltin& b : kHandlers)
        if (name == b.name) return &b;
    // The caller has to allow for null, which means that the name table lists a variable that
    // kHandlers does not.
    return nullptr;
}

}  // namespace

// Joins the name table to kHandlers. The loop follows the name table alone, so reordering
// kHandlers changes no id, and a row there whose name is not in that table is never registered.
void VARIABLE_BUILTIN_REGISTER()
{
    // A second call must do nothing, because the ids follow from the order of adding. This is the
    // run-time table; the loop below reads the name table of the same name in common.
    if (!BUILTIN_VARIABLES.empty()) return;
    for (const auto& v : common::BUILTIN_VARIABLES) {
        const RBuiltin* h = handlerOf(v.name);
        // A name without a handler yet reads 0 and takes writes without effect.
        TGETVARROUTINE get = h ? h->get : getZero;
        // A row without a setter gets the one that ignores the value, so a variable marked
        // writable always has a function to call.
        TSETVARROUTINE set = h && h->set ? h->set : setIgnored;
        // The writable flag has the last word: a setter given in kHandlers is dropped for null
        // when the name table marks the variable as not writable.
        VARIABLE_BUILTIN_ADD(v.name, get, v.writable ? set : nullptr, v.writable);
    }
}

}  // namespace quon
