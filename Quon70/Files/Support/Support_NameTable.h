// Support_NameTable.h: a table of named entries with a hash index over their names, for the
// script engine's own tables (built-in functions, constants, built-in variables). Entries
// are appended, or the table is cut back to an earlier length; an entry's position is
// its id.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quon {

// Which entry answers for a name that several entries carry.
enum class ENameWins { FIRST, LAST };

template <class T, std::string T::*NAME, ENameWins WINS>
class TNameTable {
public:
    void push_back(T entry)
    {
        const auto position = static_cast<std::int32_t>(entries.size());
        entries.push_back(std::move(entry));
        index(entries.back().*NAME, position);
    }

    // The position of the entry of exactly that name, or -1.
    std::int32_t find(std::string_view name) const
    {
        const auto found = byName.find(name);
        return found == byName.end() ? -1 : found->second;
    }

    // Keeps the first COUNT entries.
    void cut(std::size_t count)
    {
        if (count >= entries.size()) return;
        entries.resize(count);
        byName.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) index(entries[i].*NAME, static_cast<std::int32_t>(i));
    }

    void clear() { cut(0); }
    const T& operator[](std::size_t i) const { return entries[i]; }
    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    struct RHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    void index(const std::string& name, std::int32_t position)
    {
        if constexpr (WINS == ENameWins::LAST)
            byName.insert_or_assign(name, position);
        else
            byName.emplace(name, position);
    }

    std::vector<T> entries;
    std::unordered_map<std::string, std::int32_t, RHash, std::equal_to<>> byName;
};

}  // namespace quon
