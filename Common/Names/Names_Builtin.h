// Names_Builtin.h: the built-in function, constant and variable names of the script
// language, made by the build from builtin_names.tbl, so both programs read one list.
#pragma once
#include <cstdint>
#include <string_view>

namespace common {

struct RBuiltinFunctionName {
    std::string_view name;
    std::int32_t argumentCount;   // -1 for any number
};
struct RBuiltinConstantName {
    std::string_view name;
    double value;
};
struct RBuiltinVariableName {
    std::string_view name;
    bool global;
    bool writable;
};

#include "Names/Names_Builtin.inc"

// Ids are positions in these arrays.
inline constexpr RBuiltinFunctionName BUILTIN_FUNCTIONS[] = {VELMORA_BUILTIN_FUNCTIONS};
inline constexpr RBuiltinConstantName BUILTIN_CONSTANTS[] = {VELMORA_BUILTIN_CONSTANTS};
inline constexpr RBuiltinVariableName BUILTIN_VARIABLES[] = {VELMORA_BUILTIN_VARIABLES};

// Position of the first entry with exactly that name, or -1.
template <typename T, std::size_t N>
constexpr std::int32_t BUILTIN_INDEX(const T (&table)[N], std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].name == name)
            return static_cast<std::int32_t>(i);
    return -1;
}

}  // namespace common
