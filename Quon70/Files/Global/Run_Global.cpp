// Run_Global.cpp: storage of the run-wide state.
#include "Global/Run_Global.h"

namespace quon {

bool DEBUGMODE = false;
std::int32_t GAME_ID = 0;
std::array<std::uint8_t, 16> GAME_GUID{};
bool SECURE_MODE = false;

bool SECURE_MODE_REFUSES(std::string_view filename)
{
    return SECURE_MODE && filename.find_first_of("\\/") != std::string_view::npos;
}

}  // namespace quon
