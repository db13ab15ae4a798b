// Variable_List.h: CVariableList, the script variables of one owner (an instance, the
// globals, or the locals of one run): per id a plain value and a jagged 2-D array.
#pragma once
#include <cstdint>
#include <vector>

#include "Code/Face/Code_Main.h"

namespace common {
class CStream;
}

namespace quon {

// A flat array index k: 0 is the plain value, else row k / 32000, column k % 32000.
inline constexpr std::int32_t ARRAY_ROW = 32000;

struct RVariable {
    std::int32_t IND = 0;
    RValue SIMPLEVALUE;
    std::vector<std::vector<RValue>> VALUE;

    // The element at a flat index, or null when it was never made.
    RValue* element(std::int32_t index)
    {
        if (index == 0) return &SIMPLEVALUE;
        if (index < 0) return nullptr;
        const auto row = static_cast<std::size_t>(index / ARRAY_ROW);
        const auto col = static_cast<std::size_t>(index % ARRAY_ROW);
        if (row >= VALUE.size() || col >= VALUE[row].size()) return nullptr;
        return &VALUE[row][col];
    }
    // The element at a flat index (0 or more), growing the row and rows as needed.
    RValue& grow(std::int32_t index)
    {
        if (index == 0) return SIMPLEVALUE;
        const auto row = static_cast<std::size_t>(index / ARRAY_ROW);
        const auto col = static_cast<std::size_t>(index % ARRAY_ROW);
        if (VALUE.size() <= row) VALUE.resize(row + 1);
        auto& r = VALUE[row];
        if (r.size() <= col) r.resize(col + 1);
        return r[col];
    }
};

class CVariableList {
public:
    std::vector<RVariable> V_VARS;

    std::int32_t V_NUMB() const { return static_cast<std::int32_t>(V_VARS.size()); }

    void CLEAR()
    {
        V_VARS.clear();
        duplicates = false;
    }
    void ASSIGN(const CVariableList& source)
    {
        V_VARS = source.V_VARS;
        duplicates = source.duplicates;
    }
    void SETVAR(std::int32_t id, std::int32_t index, const RValue& value) { find(id).grow(index) = value; }
    // False on a miss, unless unset variables read as 0 (then real 0 and true).
    bool GETVAR(std::int32_t id, std::int32_t index, RValue& value) const;
    void INIT(std::int32_t id) { find(id); }
    void SAVETOSTREAM(common::CStream& out) const;
    // Clears, then reads the saved record; false when the record is cut short or damaged
    // (the variables read before stay). Another version leaves the store empty, true.
    bool LOADFROMSTREAM(common::CStream& in);

    // The variable with this id, or null. Searches from the newest, so the later of two
    // entries with one id wins.
    RVariable* lookup(std::int32_t id)
    {
        for (auto i = V_VARS.size(); i-- > 0;)
            if (V_VARS[i].IND == id) return &V_VARS[i];
        return nullptr;
    }
    const RVariable* lookup(std::int32_t id) const { return const_cast<CVariableList*>(this)->lookup(id); }

    // Lookup through a remembered position: callers keep HINT per use site. A store that
    // holds one id twice (only a loaded record can) always takes the full search.
    RVariable* lookup(std::int32_t id, std::int32_t& hint)
    {
        // The hint is checked against the store's extent in bytes, which needs no division
        // by the size of a variable as a count would (a negative hint reads as huge).
        RVariable* const first = V_VARS.data();
        const auto extent = static_cast<std::size_t>(reinterpret_cast<const char*>(first + V_VARS.size()) -
                                                     reinterpret_cast<const char*>(first));
        const std::size_t at = static_cast<std::uint32_t>(hint);
        if (!duplicates && at * sizeof(RVariable) < extent && first[at].IND == id) return first + at;
        RVariable* v = lookup(id);
        if (v) hint = static_cast<std::int32_t>(v - V_VARS.data());
        return v;
    }
    // The variable with this id, created (real 0, no array) when absent.
    RVariable& find(std::int32_t id)
    {
        if (RVariable* v = lookup(id)) return *v;
        return create(id);
    }
    RVariable& find(std::int32_t id, std::int32_t& hint)
    {
        if (RVariable* v = lookup(id, hint)) return *v;
        RVariable& v = create(id);
        hint = V_NUMB() - 1;
        return v;
    }

private:
    RVariable& create(std::int32_t id)
    {
        V_VARS.emplace_back();
        V_VARS.back().IND = id;
        return V_VARS.back();
    }

    bool duplicates = false;
};

// The value shape of saved records: kind, number and text, always all three.
void WRITEVALUE(common::CStream& out, const RValue& v);
RValue READVALUE(common::CStream& in);

}  // namespace quon
