// Function_Multiplayer.cpp: the multiplayer built-ins, which take their arguments, do
// nothing and answer the real 0: no connection, no session, no player, no message.
#include "Function/Function_Multiplayer.h"

namespace quon {

namespace {

// Stands behind every name in the table below. It reads neither its arguments nor the two
// instances and returns a default value, so a script that polls for a session or a message finds
// none and carries on.
RValue F_NONE(CInstance*, CInstance*, std::int32_t, RValue*) { return RValue(); }

// Rows follow the order of the name table, so a new name goes in at its matching place, not simply
// at the end.
constexpr RBuiltinHandler kFunctions[] = {
    {"mplay_init_ipx", F_NONE},
    {"mplay_init_tcpip", F_NONE},
    {"mplay_init_modem", F_NONE},
    {"mplay_init_serial", F_NONE},
    {"mplay_connect_status", F_NONE},
    {"mplay_end", F_NONE},
    {"mplay_session_mode", F_NONE},
    {"mplay_session_create", F_NONE},
    {"mplay_session_find", F_NONE},
    {"mplay_session_name", F_NONE},
    {"mplay_session_join", F_NONE},
    {"mplay_session_status", F_NONE},
    {"mplay_session_end", F_NONE},
    {"mplay_player_find", F_NONE},
    {"mplay_player_name", F_NONE},
    {"mplay_player_id", F_NONE},
    {"mplay_data_write", F_NONE},
    {"mplay_data_read", F_NONE},
    {"mplay_data_mode", F_NONE},
    {"mplay_message_send", F_NONE},
    {"mplay_message_send_guaranteed", F_NONE},
    {"mplay_message_receive", F_NONE},
    {"mplay_message_id", F_NONE},
    {"mplay_message_value", F_NONE},
    {"mplay_message_player", F_NONE},
    {"mplay_message_name", F_NONE},
    {"mplay_message_count", F_NONE},
    {"mplay_message_clear", F_NONE},
    {"mplay_ipaddress", F_NONE},
};
// Evaluated while compiling: if the order check fails, the build stops.
static_assert(BUILTINS_IN_NAME_ORDER(kFunctions));

}  // namespace

// The array has static storage, so the returned span stays valid for the whole run.
std::span<const RBuiltinHandler> MULTIPLAYER_FUNCTIONS() { return kFunctions; }

}  // namespace quon
