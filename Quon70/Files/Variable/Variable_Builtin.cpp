// Variable_Builtin.cpp: the built-in variables' getters and setters, registered in the
// order of the name table, which gives them their ids: the instance variables, then the
// global ones.
// Variables whose owners (room, input, views, motion) are not here yet read 0 or the
// empty text and accept writes without effect.
#include <cmath>

#include "Instance/Instance_Class.h"
#include "Names/Names_Builtin.h"
#include "Script/Script_Main.h"
#include "Variable/Variable_Main.h"

namespace quon {

namespace {

// Turns built-in variable names into pairs of plain functions and registers them. A getter
// replaces the caller's RValue; a setter takes the number out of one and puts it in an instance
// field, or copies the whole value into ARGUMENT. Templates over a member pointer give each field
// its own function, so a field needs a table row and no code of its own. At registration the name
// table is walked in order, each name is looked up in kHandlers, and the pair goes to
// VARIABLE_BUILTIN_ADD, whose append order makes the ids. These functions use the instance without
// a null check.
RValue realOf(double d)
{
    RValue v;
    v.VAL = d;
    return v;
}

// Rounds half to even in 64 bits and keeps the low 32 bits.
std::int32_t roundLow32(double v)
{
    // Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives
    // 4.
    const double r = std::nearbyint(v);
    // Written as a negated "less than" so that NaN, which fails any comparison, ends here too,
    // along with the infinities. The limit lies just under 2^63 (about 9.223e18), beyond which the
    // cast to 64 bits would be undefined.
    if (!(std::fabs(r) < 9.2e18)) return 0;
    // Going through unsigned 32 bits drops the high half: 4294967297 becomes 1 and 4294967295
    // becomes -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(r)));
}

// Rounds before comparing, so 0.5 goes to 0 and is false while 0.6 goes to 1 and is true. Negative
// numbers and NaN are false.
bool asBool(double v) { return std::nearbyint(v) > 0.5; }

// The field is a template argument rather than a parameter, so each instantiation has exactly the
// TGETVARROUTINE signature and can stand in the table. The array index is ignored: x[3] reads the
// same field as x.
template <double CInstance::*F>
bool getReal(CInstance* inst, std::int32_t, RValue& v)
{
    v = realOf(inst->*F);
    return true;
}
template <double CInstance::*F>
bool setReal(CInstance* inst, std::int32_t, const RValue& v)
{
    // Stores VAL unrounded and does not look at KIND.
    inst->*F = v.VAL;
    return true;
}
// Scripts see integer fields as reals; a double holds each 32-bit integer exactly, so nothing is
// lost on the way out.
template <std::int32_t CInstance::*F>
bool getInt(CInstance* inst, std::int32_t, RValue& v)
{
    v = realOf(inst->*F);
    return true;
}
template <std::int32_t CInstance::*F>
bool setInt(CInstance* inst, std::int32_t, const RValue& v)
{
    // A fraction is rounded, not cut off: writing 3.7 stores 4, where a plain cast would give 3.
    inst->*F = roundLow32(v.VAL);
    return true;
}
template <bool CInstance::*F>
bool getBool(CInstance* inst, std::int32_t, RValue& v)
{
    v = realOf(inst->*F ? 1 : 0);
    return true;
}
// What is read back is 1 or 0, not the number written: after a write of 7 the getter gives 1.
template <bool CInstance::*F>
bool setBool(CInstance* inst, std::int32_t, const RValue& v)
{
    inst->*F = asBool(v.VAL);
    return true;
}

bool getZero(CInstance*, std::int32_t, RValue& v)
{
    // Assigns a whole fresh value, so a text or number left in the caller's variable by an earlier
    // read does not survive.
    v = RValue();
    return true;
}
bool getEmptyText(CInstance*, std::int32_t, RValue& v)
{
    v = RValue();
    // Kind 1 marks the value as text; without it the result would read as the real 0 that getZero
    // gives.
    v.KIND = 1;
    return true;
}
// Returns true so that the write counts as done. A read-only variable differs: it has no setter,
// and VARIABLE_SETVALUE_DIRECT answers false for it.
bool setIgnored(CInstance*, std::int32_t, const RValue&) { return true; }

// Keeps the index within the 16 argument slots; one outside them falls back to slot 0 instead of
// failing, so 15 stays 15 while 16 and -1 both give 0.
std::int32_t argumentSlot(std::int32_t index) { return index >= 0 && index < 16 ? index : 0; }
bool getArgument(CInstance*, std::int32_t index, RValue& v)
{
    v = ARGUMENT[argumentSlot(index)];
    return true;
}
bool setArgument(CInstance*, std::int32_t index, const RValue& v)
{
    // Uses the same mapping as the store below, so an index out of range touches and writes the
    // same slot, 0.
    ARGUMENT_TOUCH(argumentSlot(index));
    ARGUMENT[argumentSlot(index)] = v;
    return true;
}
// The slot is fixed at compile time and gets no range check, so N must stay within 0 to 15, as the
// table rows keep it. A script's index is ignored.
template <int N>
bool getArgumentN(CInstance*, std::int32_t, RValue& v)
{
    v = ARGUMENT[N];
    return true;
}
template <int N>
bool setArgumentN(CInstance*, std::int32_t, const RValue& v)
{
    // As in setArgument, the slot is touched before it is written; keep the two together in this
    // order.
    ARGUMENT_TOUCH(N);
    ARGUMENT[N] = v;
    return true;
}
bool getArgumentRelative(CInstance*, std::int32_t, RValue& v)
{
    v = realOf(ARGUMENT_RELATIVE ? 1 : 0);
    return true;
}

// The same fallback as argumentSlot, for 12 alarms: 11 stays 11, while 12 and -1 select alarm 0.
std::int32_t alarmSlot(std::int32_t index) { return index >= 0 && index < 12 ? index : 0; }
bool getAlarm(CInstance* inst, std::int32_t index, RValue& v)
{
    v = realOf(inst->I_ALARM[alarmSlot(index)]);
    return true;
}
bool setAlarm(CInstance* inst, std::int32_t index, const RValue& v)
{
    // Alarms hold whole numbers, so a fractional count is rounded half to even: 30.5 stores 30 and
    // 31.5 stores 32.
    inst->I_ALARM[alarmSlot(index)] = roundLow32(v.VAL);
    return true;
}
bool getImageBlend(CInstance* inst, std::int32_t, RValue& v)
{
    v = realOf(static_cast<double>(inst->I_IMAGEBLEND));
    return true;
}
bool setImageBlend(CInstance* inst, std::int32_t, const RValue& v)
{
    // The trip through a signed number keeps the bits: 4294967295 comes out of roundLow32 as -1
    // and the cast makes it 4294967295 again.
    inst->I_IMAGEBLEND = static_cast<std::uint32_t>(roundLow32(v.VAL));
    return true;
}
// No field stands behind this variable; it is worked out from the image speed and index. A speed
// of exactly 0 means one fixed image, whose index is returned, and another speed gives -1.
bool getImageSingle(CInstance* inst, std::int32_t, RValue& v)
{
    v = realOf(inst->I_IMAGESPEED == 0 ? inst->I_IMAGEINDEX : -1);
    return true;
}
bool setImageSingle(CInstance* inst, std::int32_t, const RValue& v)
{
    // The inverse of getImageSingle: writing 3 sets index 3 and speed 0, so 3 is read back.
    // Writing -1 sets speed 1 and leaves the index where it was, so -1 is read back.
    if (v.VAL < 0) {
        inst->I_IMAGESPEED = 1;
    } else {
        inst->I_IMAGEINDEX = v.VAL;
        inst->I_IMAGESPEED = 0;
    }
    return true;
}

// One row of kHandlers. A null set means that the row offers no setter; whether the variable can
// be written is decided by the name table at registration.
struct RBuiltin {
    const char* name;
    TGETVARROUTINE get;
    TSETVARROUTINE set;
};

// One-letter names keep the many placeholder rows below short: Z reads 0, T reads as text, S
// accepts a write and drops it.
constexpr TGETVARROUTINE Z = getZero;
constexpr TGETVARROUTINE T = getEmptyText;
constexpr TSETVARROUTINE S = setIgnored;

// Handlers by name; the name table gives the order (and so the ids) and which variables
// can be written.
const RBuiltin kHandlers[] = {
    {"x", getReal<&CInstance::I_X>, setReal<&CInstance::I_X>},
    {"y", getReal<&CInstance::I_Y>, setReal<&CInstance::I_Y>},
    {"xprevious", getReal<&CInstance::I_XPREVIOUS>, setReal<&CInstance::I_XPREVIOUS>},
    {"yprevious", getReal<&CInstance::I_YPREVIOUS>, setReal<&CInstance::I_YPREVIOUS>},
    {"xstart", getReal<&CInstance::I_XSTART>, setReal<&CInstance::I_XSTART>},
    {"ystart", getReal<&CInstance::I_YSTART>, setReal<&CInstance::I_YSTART>},
    {"hspeed", getReal<&CInstance::I_HSPEED>, setReal<&CInstance::I_HSPEED>},
    {"vspeed", getReal<&CInstance::I_VSPEED>, setReal<&CInstance::I_VSPEED>},
    {"direction", getReal<&CInstance::I_DIRECTION>, setReal<&CInstance::I_DIRECTION>},
    {"speed", getReal<&CInstance::I_SPEED>, setReal<&CInstance::I_SPEED>},
    {"friction", getReal<&CInstance::I_FRICTION>, setReal<&CInstance::I_FRICTION>},
    {"gravity", getReal<&CInstance::I_GRAVITY>, setReal<&CInstance::I_GRAVITY>},
    {"gravity_direction", getReal<&CInstance::I_GRAVITYDIR>, setReal<&CInstance::I_GRAVITYDIR>},
    {"object_index", getInt<&CInstance::I_OBJECTINDEX>, nullptr},
    {"id", getInt<&CInstance::I_ID>, nullptr},
    {"alarm", getAlarm, setAlarm},
    {"solid", getBool<&CInstance::I_SOLID>, setBool<&CInstance::I_SOLID>},
    {"visible", getBool<&CInstance::I_VISIBLE>, setBool<&CInstance::I_VISIBLE>},
    {"persistent", getBool<&CInstance::I_PERSISTENT>, setBool<&CInstance::I_PERSISTENT>},
    {"depth", getReal<&CInstance::I_DEPTH>, setReal<&CInstance::I_DEPTH>},
    {"bbox_left", Z, nullptr},
    {"bbox_right", Z, nullptr},
    {"bbox_top", Z, nullptr},
    {"bbox_bottom", Z, nullptr},
    {"sprite_index", getInt<&CInstance::I_SPRITEINDEX>, setInt<&CInstance::I_SPRITEINDEX>},
    {"image_index", getReal<&CInstance::I_IMAGEINDEX>, setReal<&CInstance::I_IMAGEINDEX>},
    {"image_single", getImageSingle, setImageSingle},
    {"image_number", Z, nullptr},
    {"sprite_width", Z, nullptr},
    {"sprite_height", Z, nullptr},
    {"sprite_xoffset", Z, nullptr},
    {"sprite_yoffset", Z, nullptr},
    {"image_xscale", getReal<&CInstance::I_IMAGESCALEX>, setReal<&CInstance::I_IMAGESCALEX>},
    {"image_yscale", getReal<&CInstance::I_IMAGESCALEY>, setReal<&CInstance::I_IMAGESCALEY>},
    {"image_angle", getReal<&CInstance::I_IMAGEANGLE>, setReal<&CInstance::I_IMAGEANGLE>},
    {"image_alpha", getReal<&CInstance::I_IMAGEALPHA>, setReal<&CInstance::I_IMAGEALPHA>},
    {"image_blend", getImageBlend, setImageBlend},
    {"image_speed", getReal<&CInstance::I_IMAGESPEED>, setReal<&CInstance::I_IMAGESPEED>},
    {"mask_index", getInt<&CInstance::I_MASKINDEX>, setInt<&CInstance::I_MASKINDEX>},
    {"path_index", getInt<&CInstance::I_PATHINDEX>, nullptr},
    {"path_position", getReal<&CInstance::I_PATHPOSITION>, setReal<&CInstance::I_PATHPOSITION>},
    {"path_positionprevious", getReal<&CInstance::I_PATHPOSITIONPREVIOUS>,
     setReal<&CInstance::I_PATHPOSITIONPREVIOUS>},
    {"path_speed", getReal<&CInstance::I_PATHSPEED>, setReal<&CInstance::I_PATHSPEED>},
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
    {"room", Z, S},
    {"room_first", Z, nullptr},
    {"room_last", Z, nullptr},
    {"transition_kind", Z, S},
    {"transition_steps", Z, S},
    {"score", Z, S},
    {"lives", Z, S},
    {"health", Z, S},
    {"game_id", Z, nullptr},
    {"working_directory", T, nullptr},
    {"temp_directory", T, nullptr},
    {"program_directory", T, nullptr},
    {"instance_count", Z, nullptr},
    {"instance_id", Z, nullptr},
    {"room_width", Z, nullptr},
    {"room_height", Z, nullptr},
    {"room_caption", T, S},
    {"room_speed", Z, S},
    {"room_persistent", Z, S},
    {"background_color", Z, S},
    {"background_showcolor", Z, S},
    {"background_visible", Z, S},
    {"background_foreground", Z, S},
    {"background_index", Z, S},
    {"background_x", Z, S},
    {"background_y", Z, S},
    {"background_width", Z, nullptr},
    {"background_height", Z, nullptr},
    {"background_htiled", Z, S},
    {"background_vtiled", Z, S},
    {"background_xscale", Z, S},
    {"background_yscale", Z, S},
    {"background_hspeed", Z, S},
    {"background_vspeed", Z, S},
    {"background_blend", Z, S},
    {"background_alpha", Z, S},
    {"view_enabled", Z, S},
    {"view_current", Z, nullptr},
    {"view_visible", Z, S},
    {"view_xview", Z, S},
    {"view_yview", Z, S},
    {"view_wview", Z, S},
    {"view_hview", Z, S},
    {"view_xport", Z, S},
    {"view_yport", Z, S},
    {"view_wport", Z, S},
    {"view_hport", Z, S},
    {"view_angle", Z, S},
    {"view_hborder", Z, S},
    {"view_vborder", Z, S},
    {"view_hspeed", Z, S},
    {"view_vspeed", Z, S},
    {"view_object", Z, S},
    {"mouse_x", Z, nullptr},
    {"mouse_y", Z, nullptr},
    {"mouse_button", Z, S},
    {"mouse_lastbutton", Z, S},
    {"keyboard_key", Z, S},
    {"keyboard_lastkey", Z, S},
    {"keyboard_lastchar", T, S},
    {"keyboard_string", T, S},
    {"cursor_sprite", Z, S},
    {"show_score", Z, S},
    {"show_lives", Z, S},
    {"show_health", Z, S},
    {"caption_score", T, S},
    {"caption_lives", T, S},
    {"caption_health", T, S},
    {"fps", Z, nullptr},
    {"current_time", Z, nullptr},
    {"current_year", Z, nullptr},
    {"current_month", Z, nullptr},
    {"current_day", Z, nullptr},
    {"current_weekday", Z, nullptr},
    {"current_hour", Z, nullptr},
    {"current_minute", Z, nullptr},
    {"current_second", Z, nullptr},
    {"event_type", Z, nullptr},
    {"event_number", Z, nullptr},
    {"event_object", Z, nullptr},
    {"event_action", Z, nullptr},
    {"secure_mode", Z, nullptr},
    {"error_occurred", Z, S},
    {"error_last", T, S},
};

// Finds a row by comparing the text of the names, first match first. A linear search is enough
// because it runs once per name during registration; later access goes by id.
const RBuiltin* handlerOf(std::string_view name)
{
    for (const RBuiltin& b : kHandlers)
        if (name == b.name) return &b;
    // Null is an expected answer here, which VARIABLE_BUILTIN_REGISTER turns into default
    // handlers.
    return nullptr;
}

}  // namespace

// Must run before anything else adds to the table: ids are positions, so an earlier entry would
// shift them, and the check below would then skip the registration altogether.
void VARIABLE_BUILTIN_REGISTER()
{
    // A second call would append each name again under a new id.
    if (!BUILTIN_VARIABLES.empty()) return;
    // The order of this walk fixes the ids: the first name gets 0, the next 1. Reordering
    // kHandlers changes none of them.
    for (const auto& v : common::BUILTIN_VARIABLES) {
        const RBuiltin* h = handlerOf(v.name);
        // A name without a handler yet reads 0 and takes writes without effect.
        TGETVARROUTINE get = h ? h->get : getZero;
        // Covers a missing row and a row with a null setter alike, so a name the table calls
        // writable gets a setter that can be called.
        TSETVARROUTINE set = h && h->set ? h->set : setIgnored;
        // The name table has the last word on writing: a name it marks read-only is registered
        // with a null setter even when its row has one.
        VARIABLE_BUILTIN_ADD(v.name, get, v.writable ? set : nullptr, v.writable);
    }
}

}  // namespace quon
