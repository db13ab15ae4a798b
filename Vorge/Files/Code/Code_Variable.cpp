// Code_Variable.cpp: the two variable tables, split at compile time from the shared name
// table, each in the shared order (the runner's ids follow it).
#include "Code/Code_Variable.h"

#include <algorithm>
#include <array>

#include "Names/Names_Builtin.h"

namespace vorge {

namespace {

// Splits one shared table of built-in variables into a global and a local array while compiling,
// then answers lookups on them. countOf gives each array its exact length, namesOf fills it in
// table order, and the public functions pass the matching array to holds or nameOf. Nothing
// changes at run time, so an index keeps its name for the whole run.
constexpr std::size_t countOf(bool global)
{
    return static_cast<std::size_t>(std::count_if(std::begin(common::BUILTIN_VARIABLES),
                                                   std::end(common::BUILTIN_VARIABLES),
                                                   [global](const auto& v) { return v.global == global; }));
}

template <bool Global> constexpr auto namesOf()
{
    // With five entries of which three are global, the global array has three slots and k runs
    // from 0 to 2; the count and this loop must test the same flag.
    std::array<std::string_view, countOf(Global)> names{};
    std::size_t k = 0;
    for (const auto& v : common::BUILTIN_VARIABLES)
        if (v.global == Global) names[k++] = v.name;
    return names;
}

constexpr auto kGlobals = namesOf<true>();
constexpr auto kLocals = namesOf<false>();

template <std::size_t N> bool holds(const std::array<std::string_view, N>& names, std::string_view name)
{
    // Compares whole names, case included.
    return std::find(names.begin(), names.end(), name) != names.end();
}

template <std::size_t N> std::string nameOf(const std::array<std::string_view, N>& names, std::int32_t i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= N) return "non-existing variable";
    return std::string(names[static_cast<std::size_t>(i)]);
}

}  // namespace

bool VARIABLE_GLOBAL_EXISTS(std::string_view name) { return holds(kGlobals, name); }
bool VARIABLE_LOCAL_EXISTS(std::string_view name) { return holds(kLocals, name); }
std::int32_t VARIABLE_GLOBAL_NUMBER() { return static_cast<std::int32_t>(kGlobals.size()); }
std::int32_t VARIABLE_LOCAL_NUMBER() { return static_cast<std::int32_t>(kLocals.size()); }
std::string VARIABLE_GLOBAL_NAME(std::int32_t i) { return nameOf(kGlobals, i); }
std::string VARIABLE_LOCAL_NAME(std::int32_t i) { return nameOf(kLocals, i); }

}  // namespace vorge
