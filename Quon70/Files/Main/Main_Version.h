// Main_Version.h: what a stand-alone game answers to --version: its own name and version as
// the information list of its bundle holds them, then the runner's.
#pragma once
#include <string>
#include <string_view>

namespace quon {

// The lines naming the game and its version, from the text of the bundle's information
// list: the product, else the bundle's NAME, with the version, then the copyright when
// there is one. "" when the list holds no version (the runner's own bundle).
std::string VERSION_GAMETEXT(std::string_view plist, std::string_view name);

}  // namespace quon
