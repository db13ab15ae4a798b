// Path_Main.h: the registry of the game's paths, and their drawing as line strips.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Path/Path_Class.h"
#include "Resource/Resource_Registry.h"

namespace quon {

TRegistry<common::CPath>& PATHS();

void PATH_INIT();
bool PATH_LOAD(common::CStream& stream);
inline std::int32_t PATH_NUMBER() { return PATHS().NUMBER(); }
inline bool PATH_EXISTS(std::int32_t index) { return PATHS().EXISTS(index); }
inline std::string PATH_NAME(std::int32_t index) { return PATHS().NAME(index); }
inline std::int32_t PATH_FIND(std::string_view name) { return PATHS().FIND(name); }
inline common::CPath* PATH_DATA(std::int32_t index) { return PATHS().DATA(index); }
inline std::int32_t PATH_ADD() { return PATHS().ADDEMPTY(); }
inline bool PATH_DELETE(std::int32_t index) { return PATHS().DELETE(index); }
std::int32_t PATH_DUPLICATE(std::int32_t index);
bool PATH_ASSIGN(std::int32_t index, std::int32_t source);

// Draws a path in the current draw colour (its start at (x, y) unless ABSOLUTE).
void PATH_DRAW(const common::CPath& path, double x, double y, bool absolute);

}  // namespace quon
