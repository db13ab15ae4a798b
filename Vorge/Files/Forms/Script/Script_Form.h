// Script_Form.h: the rules of the script window that need no widgets: which resource a
// word of the script names.
#pragma once
#include <cstdint>
#include <string_view>

namespace vorge {

struct RNamedResource {
    std::int32_t kind = -1;  // a resource tree kind code; -1 when the word names nothing
    std::int32_t id = -1;
};

// Scripts first, then objects, sprites, sounds, backgrounds, paths, fonts, time lines
// and rooms: the first kind with a resource of that name.
RNamedResource SCRIPT_NAMEDRESOURCE(std::string_view word);
// Opens the properties of the resource the word names; a word naming nothing does nothing.
void SCRIPT_OPENNAMEDRESOURCE(std::string_view word);

}  // namespace vorge
