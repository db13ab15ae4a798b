// Resource_Registry.h: the registry every resource kind keeps: slots owning resources by
// index, the names of the held ones with a hash index over them, and the section reader
// shared by all kinds.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Support/Support_Section.h"
#include "Support/Support_Stream.h"

namespace quon {

template <class T>
class TRegistry {
public:
    // NEWPREFIX names the slots made at run time ("__newsound" + index); empty for kinds
    // that never grow while the game runs. Out of line, so that a kind's registry function,
    // which makes its registry on first use and is called for every instance in a step,
    // stays a few instructions.
    [[gnu::noinline]] TRegistry(std::int32_t sectionVersion, const char* newPrefix)
        : version(sectionVersion), prefix(newPrefix) {}

    void INIT()
    {
        ITEMS.clear();
        names.clear();
        retired.clear();
        named = false;
    }

    // Reads a section: version, slot count, then per slot an exists flag and, when set,
    // the name and the kind's record. READ is the record reader (bool(T&, CStream&)).
    template <class Reader>
    bool LOAD(common::CStream& in, Reader&& read)
    {
        INIT();
        return common::readRegistrySection(
            in, version,
            [this](std::int32_t count) { ITEMS.resize(static_cast<std::size_t>(count)); },
            [&](std::int32_t i, std::string name) {
                names[i] = std::move(name);
                ITEMS[i] = std::make_unique<T>();
                named = false;
                return read(*ITEMS[i], in);
            });
    }

    std::int32_t NUMBER() const { return static_cast<std::int32_t>(ITEMS.size()); }

    bool EXISTS(std::int32_t index) const
    {
        return index >= 0 && index < NUMBER() && ITEMS[index] != nullptr;
    }

    std::string NAME(std::int32_t index) const
    {
        return EXISTS(index) ? names.at(index) : std::string("<undefined>");
    }

    // The first slot holding a resource of exactly that name, or -1. Every script name the
    // compiler meets is looked up here, so the names are indexed; the index is made again
    // on the first lookup after a change other than an append.
    std::int32_t FIND(std::string_view name) const
    {
        if (!named) {
            byName.clear();
            for (const auto& [index, name] : names) {
                if (!ITEMS[index]) continue;
                const auto [at, added] = byName.emplace(name, index);
                if (!added && index < at->second) at->second = index;
            }
            named = true;
        }
        const auto found = byName.find(name);
        return found == byName.end() ? -1 : found->second;
    }

    T* DATA(std::int32_t index) const { return EXISTS(index) ? ITEMS[index].get() : nullptr; }

    // Appends a slot named with the kind's prefix and its index, holding ITEM.
    std::int32_t append(std::unique_ptr<T> item)
    {
        const auto index = NUMBER();
        ITEMS.push_back(std::move(item));
        const std::string& name = names[index] = prefix + std::to_string(index);
        // The last slot: a name already indexed keeps its earlier slot.
        if (named && ITEMS.back()) byName.emplace(name, index);
        return index;
    }

    // Takes back the last slot (a failed add).
    void dropLast()
    {
        ITEMS.pop_back();
        names.erase(NUMBER());
        named = false;
    }

    // Puts a resource in a slot under a name (used by loaders and tests).
    void put(std::int32_t index, std::string name, std::unique_ptr<T> item)
    {
        if (index >= NUMBER()) ITEMS.resize(static_cast<std::size_t>(index) + 1);
        ITEMS[index] = std::move(item);
        names[index] = std::move(name);
        named = false;
    }

    bool DELETE(std::int32_t index)
    {
        if (!EXISTS(index)) return false;
        ITEMS[index].reset();
        names.erase(index);
        named = false;
        return true;
    }

    // DELETE for a resource whose own code may be running (BUSY(const T&) says so): a busy
    // one leaves its slot at once but lives on until a later call finds it idle, since
    // the running code still reads it.
    template <class Busy>
    bool DELETE_WHEN_IDLE(std::int32_t index, Busy&& busy)
    {
        std::erase_if(retired, [&](const std::unique_ptr<T>& item) { return !busy(*item); });
        if (!EXISTS(index)) return false;
        if (busy(*ITEMS[index])) retired.push_back(std::move(ITEMS[index]));
        ITEMS[index].reset();
        names.erase(index);
        named = false;
        return true;
    }

    // Appends a new resource filled by LOADER (bool(T&)); on failure the slot is taken
    // back and the result is -1.
    template <class Loader>
    std::int32_t ADD(Loader&& loader)
    {
        const std::int32_t index = append(std::make_unique<T>());
        if (loader(*ITEMS[index])) return index;
        dropLast();
        return -1;
    }

    // Reloads slot INDEX with LOADER, creating a resource in an empty slot first (its name
    // unchanged); false for an index out of range, else the loader's result.
    template <class Loader>
    bool REPLACE(std::int32_t index, Loader&& loader)
    {
        if (index < 0 || index >= NUMBER()) return false;
        if (!ITEMS[index]) {
            ITEMS[index] = std::make_unique<T>();
            names.try_emplace(index);
            named = false;
        }
        return loader(*ITEMS[index]);
    }

    // Appends a new, empty resource; returns its index.
    std::int32_t ADDEMPTY() { return append(std::make_unique<T>()); }

    // Appends a copy of slot INDEX made by COPY (void(T& to, const T& from)); -1 when the
    // source does not exist.
    template <class Copy>
    std::int32_t DUPLICATE(std::int32_t index, Copy&& copy)
    {
        if (!EXISTS(index)) return -1;
        const std::int32_t added = append(std::make_unique<T>());
        copy(*ITEMS[added], *ITEMS[index]);
        return added;
    }

    // Copies slot SOURCE into slot INDEX (created when empty, name kept); false with
    // nothing changed unless SOURCE exists and INDEX is a slot.
    template <class Copy>
    bool ASSIGN(std::int32_t index, std::int32_t source, Copy&& copy)
    {
        if (!EXISTS(source) || index < 0 || index >= NUMBER()) return false;
        if (index == source) return true;
        if (!ITEMS[index]) {
            ITEMS[index] = std::make_unique<T>();
            names.try_emplace(index);
            named = false;
        }
        copy(*ITEMS[index], *ITEMS[source]);
        return true;
    }

    // One pointer a slot: a deleted slot keeps its index, as games may hold it, and costs
    // no more than that.
    std::vector<std::unique_ptr<T>> ITEMS;

private:
    struct RHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    std::int32_t version;
    std::string prefix;
    std::vector<std::unique_ptr<T>> retired;
    // The names of the slots holding a resource, and of slots given one while empty.
    std::unordered_map<std::int32_t, std::string> names;
    // Each name to its first slot holding a resource; made again on the next lookup once
    // NAMED is cleared (any change of slots or names but an append).
    mutable std::unordered_map<std::string, std::int32_t, RHash, std::equal_to<>> byName;
    mutable bool named = false;
};

}  // namespace quon
