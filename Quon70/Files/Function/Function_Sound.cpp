// Function_Sound.cpp: scripts play, stop and tune the game's sounds and drive the CD.
#include "Function/Function_Sound.h"

#include "Function/Function_Main.h"
#include "Sound/Sound_Class.h"
#include "Sound/Sound_Main.h"
#include "Support/Support_CD.h"

namespace quon {

namespace {

// Turns script calls on sounds and the CD into calls on the audio layer. A handler for a single
// sound takes its index from the first argument, looks it up through soundOf and acts only when a
// sound is found. The handlers that act on the sounds as a whole check G_AUDIOMANAGER instead, and
// the CD handlers go straight to the CD_ functions. The table kFunctions ties the handlers to
// their script names, and SOUND_FUNCTIONS hands that table out.
#define SOUND_ARGS [[maybe_unused]] CInstance* self, [[maybe_unused]] CInstance* other, [[maybe_unused]] std::int32_t n, \
                   [[maybe_unused]] RValue* a

// A missing or deleted sound is not an error: the built-in just does nothing.
common::CSound* soundOf(const RValue& index) { return SOUND_DATA(ARG_INT(index.VAL)); }

// Accepts whatever number type the CD functions return, through the conversion to double.
RValue real(double v) { return RValue::real(v); }

RValue F_SOUNDPLAY(SOUND_ARGS)
{
    if (common::CSound* s = soundOf(a[0])) s->PLAY(0);
    return RValue();
}
RValue F_SOUNDLOOP(SOUND_ARGS)
{
    // PLAY gets -1 here and 0 in F_SOUNDPLAY, which is the only difference between the two
    // handlers.
    if (common::CSound* s = soundOf(a[0])) s->PLAY(-1);
    return RValue();
}
RValue F_SOUNDSTOP(SOUND_ARGS)
{
    if (common::CSound* s = soundOf(a[0])) s->STOP();
    return RValue();
}
RValue F_SOUNDSTOPALL(SOUND_ARGS)
{
    // Works on the manager as a whole, so no argument is read; without a manager the call does
    // nothing.
    if (common::G_AUDIOMANAGER) common::G_AUDIOMANAGER->STOP();
    return RValue();
}
RValue F_SOUNDISPLAYING(SOUND_ARGS)
{
    common::CSound* s = soundOf(a[0]);
    // The null test comes first, so a missing sound answers no and is never dereferenced.
    return RESULT_YESNO(s && s->ISPLAYING());
}
// The mixer's range is 0 to 128: a value of 1 is full volume.
RValue F_SOUNDVOLUME(SOUND_ARGS)
{
    // A script value of 0.5 gives 128 * 0.5 = 64. F_SOUNDFADE comes through here too, and
    // arguments after the second are not read.
    if (common::CSound* s = soundOf(a[0])) s->SETVOLUME(128 * a[1].VAL);
    return RValue();
}
// Fading is not offered by this mixer layer: the volume is set at once.
RValue F_SOUNDFADE(SOUND_ARGS) { return F_SOUNDVOLUME(self, other, n, a); }
RValue F_SOUNDPAN(SOUND_ARGS)
{
    // The pan value goes on as the script gave it, without the scaling that the volume gets.
    if (common::CSound* s = soundOf(a[0])) s->SETPAN(a[1].VAL);
    return RValue();
}
RValue F_SOUNDGLOBALVOLUME(SOUND_ARGS)
{
    // Scales before ARG_INT makes a whole number, so 0.25 reaches the manager as 32 and its
    // fraction is not lost first.
    if (common::G_AUDIOMANAGER) common::G_AUDIOMANAGER->SETVOLUME(ARG_INT(128 * a[0].VAL));
    return RValue();
}
// Serves names that scripts may call but that have no effect here; no argument is touched, so even
// a call without arguments is fine.
RValue F_NOTHING(SOUND_ARGS) { return RValue(); }
// Effects and 3D sound are not applied on this platform; the sound is still looked up.
RValue F_SOUNDUNAPPLIED(SOUND_ARGS)
{
    (void)soundOf(a[0]);
    return RValue();
}

RValue F_CDINIT(SOUND_ARGS)
{
    CD_INIT();
    return RValue();
}
// The CD queries keep no state of their own: states go through RESULT_YESNO and figures through
// real, asked afresh on each call.
RValue F_CDPRESENT(SOUND_ARGS) { return RESULT_YESNO(CD_PRESENT()); }
RValue F_CDNUMBER(SOUND_ARGS) { return real(CD_NUMBEROFTRACKS()); }
RValue F_CDPLAYING(SOUND_ARGS) { return RESULT_YESNO(CD_PLAYING()); }
RValue F_CDPAUSED(SOUND_ARGS) { return RESULT_YESNO(CD_PAUSED()); }
RValue F_CDTRACK(SOUND_ARGS) { return real(CD_TRACK()); }
RValue F_CDLENGTH(SOUND_ARGS) { return real(CD_LENGTH()); }
RValue F_CDTRACKLENGTH(SOUND_ARGS) { return real(CD_TRACKLENGTH(ARG_INT(a[0].VAL))); }
RValue F_CDPOSITION(SOUND_ARGS) { return real(CD_POSITION()); }
RValue F_CDTRACKPOSITION(SOUND_ARGS) { return real(CD_TRACKPOSITION()); }
RValue F_CDPLAY(SOUND_ARGS)
{
    CD_PLAY(ARG_INT(a[0].VAL), ARG_INT(a[1].VAL));
    return RValue();
}
RValue F_CDSTOP(SOUND_ARGS)
{
    CD_STOP();
    return RValue();
}
RValue F_CDPAUSE(SOUND_ARGS)
{
    CD_PAUSE();
    return RValue();
}
RValue F_CDRESUME(SOUND_ARGS)
{
    CD_RESUME();
    return RValue();
}
RValue F_CDSETPOSITION(SOUND_ARGS)
{
    CD_SETPOSITION(ARG_INT(a[0].VAL));
    return RValue();
}
RValue F_CDSETTRACKPOSITION(SOUND_ARGS)
{
    CD_SETTRACKPOSITION(ARG_INT(a[0].VAL));
    return RValue();
}
RValue F_CDOPENDOOR(SOUND_ARGS)
{
    CD_OPENDOOR();
    return RValue();
}
RValue F_CDCLOSEDOOR(SOUND_ARGS)
{
    CD_CLOSEDOOR();
    return RValue();
}
// Scripts may not hand commands of their own to the device.
RValue F_MCICOMMAND(SOUND_ARGS) { return RESULT_STRING(""); }

#undef SOUND_ARGS

// The family's built-ins, in the name table's order.
constexpr RBuiltinHandler kFunctions[] = {
    {"sound_play", F_SOUNDPLAY},
    {"sound_loop", F_SOUNDLOOP},
    {"sound_stop", F_SOUNDSTOP},
    {"sound_stop_all", F_SOUNDSTOPALL},
    {"sound_isplaying", F_SOUNDISPLAYING},
    {"sound_volume", F_SOUNDVOLUME},
    {"sound_fade", F_SOUNDFADE},
    {"sound_pan", F_SOUNDPAN},
    {"sound_background_tempo", F_NOTHING},
    {"sound_global_volume", F_SOUNDGLOBALVOLUME},
    {"sound_set_search_directory", F_NOTHING},
    {"sound_effect_set", F_SOUNDUNAPPLIED},
    {"sound_effect_chorus", F_SOUNDUNAPPLIED},
    {"sound_effect_compressor", F_SOUNDUNAPPLIED},
    {"sound_effect_echo", F_SOUNDUNAPPLIED},
    {"sound_effect_flanger", F_SOUNDUNAPPLIED},
    {"sound_effect_gargle", F_SOUNDUNAPPLIED},
    {"sound_effect_equalizer", F_SOUNDUNAPPLIED},
    {"sound_effect_reverb", F_SOUNDUNAPPLIED},
    {"sound_3d_set_sound_position", F_SOUNDUNAPPLIED},
    {"sound_3d_set_sound_velocity", F_SOUNDUNAPPLIED},
    {"sound_3d_set_sound_distance", F_SOUNDUNAPPLIED},
    {"sound_3d_set_sound_cone", F_SOUNDUNAPPLIED},
    {"cd_init", F_CDINIT},
    {"cd_present", F_CDPRESENT},
    {"cd_number", F_CDNUMBER},
    {"cd_playing", F_CDPLAYING},
    {"cd_paused", F_CDPAUSED},
    {"cd_track", F_CDTRACK},
    {"cd_length", F_CDLENGTH},
    {"cd_track_length", F_CDTRACKLENGTH},
    {"cd_position", F_CDPOSITION},
    {"cd_track_position", F_CDTRACKPOSITION},
    {"cd_play", F_CDPLAY},
    {"cd_stop", F_CDSTOP},
    {"cd_pause", F_CDPAUSE},
    {"cd_resume", F_CDRESUME},
    {"cd_set_position", F_CDSETPOSITION},
    {"cd_set_track_position", F_CDSETTRACKPOSITION},
    {"cd_open_door", F_CDOPENDOOR},
    {"cd_close_door", F_CDCLOSEDOOR},
    {"MCI_command", F_MCICOMMAND},
};
// Stops the build when an entry is out of order, so a new built-in has to go in at its place in
// the name order, not simply at the end.
static_assert(BUILTINS_IN_NAME_ORDER(kFunctions));

}  // namespace

// The span points at a constant array with static storage, so it stays valid for the whole run and
// no caller owns it.
std::span<const RBuiltinHandler> SOUND_FUNCTIONS() { return kFunctions; }

}  // namespace quon
