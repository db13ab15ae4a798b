// Run_Command.h: the commands through which the runner queries and changes the world of
// the running room, saves and loads games, and takes screenshots.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace quon {

// Writes a picture of the whole window to the file as a BMP, whatever the extension.
void COMMAND_SCREENSHOT(const std::string& filename);
// "screenshot" + n + ".bmp" with n the first number from 100 up whose file does not exist.
std::string SCREENSHOT_FILENAME();

}  // namespace quon
