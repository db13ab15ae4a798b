// DS_Literal.h: the map, priority queue and list sort done the plain way, step by step on
// flat arrays, for differential tests of the structures' faster insides.
#pragma once
#include <cstdint>
#include <vector>

#include "Function/Support_Data_Structures.h"

namespace quon::test {

// Keys and values are parallel arrays kept in ascending key order, with equal keys allowed side by
// side. The lookups rest on two searches, firstIndex and lastIndex, which need that order; add
// keeps it by choosing where it inserts.
struct LiteralMap {
    std::vector<RValue> keys, values;

    std::int32_t n() const { return static_cast<std::int32_t>(keys.size()); }
    // Gives the index of the first key not less than the one sought, or -1 if there is none in
    // lo..hi. It halves the range until at most 8 entries are left and scans those. An empty map
    // passes hi = -1, so the scan has no step and -1 comes back.
    std::int32_t firstIndex(const RValue& key, std::int32_t lo, std::int32_t hi) const
    {
        if (hi - lo < 8) {
            for (std::int32_t i = lo; i <= hi; ++i)
                if (COMPAREVAL(keys[i], key) >= 0) return i;
            return -1;
        }
        const std::int32_t mid = (lo + hi) / 2;
        return COMPAREVAL(keys[mid], key) >= 0 ? firstIndex(key, lo, mid) : firstIndex(key, mid + 1, hi);
    }
    // The mirror of firstIndex: the last key not greater than the one sought, or -1. The upper
    // half keeps mid, since that entry may itself be the answer.
    std::int32_t lastIndex(const RValue& key, std::int32_t lo, std::int32_t hi) const
    {
        if (hi - lo < 8) {
            for (std::int32_t i = hi; i >= lo; --i)
                if (COMPAREVAL(keys[i], key) <= 0) return i;
            return -1;
        }
        const std::int32_t mid = (lo + hi) / 2;
        return COMPAREVAL(keys[mid], key) <= 0 ? lastIndex(key, mid, hi) : lastIndex(key, lo, mid - 1);
    }
    // With equal keys this finds the first of them, so replace, erase and find work on the oldest
    // entry.
    std::int32_t pair(const RValue& key) const
    {
        const std::int32_t i = firstIndex(key, 0, n() - 1);
        return i >= 0 && COMPAREVAL(keys[i], key) == 0 ? i : -1;
    }
    void add(const RValue& key, const RValue& value)
    {
        // A new key goes behind its equals: adding 2 to 1, 2, 2, 3 gives p = 3. If no key is small
        // enough, -1 + 1 inserts at the front.
        const std::int32_t p = lastIndex(key, 0, n() - 1) + 1;
        keys.insert(keys.begin() + p, key);
        values.insert(values.begin() + p, value);
    }
    void replace(const RValue& key, const RValue& value)
    {
        const std::int32_t i = pair(key);
        if (i >= 0) values[i] = value;
    }
    void erase(const RValue& key)
    {
        const std::int32_t i = pair(key);
        if (i < 0) return;
        keys.erase(keys.begin() + i);
        values.erase(values.begin() + i);
    }
    bool exists(const RValue& key) const { return pair(key) >= 0; }
    RValue find(const RValue& key) const
    {
        const std::int32_t i = pair(key);
        return i >= 0 ? values[i] : RValue();
    }
    // An index of -1 means that the keys are all smaller, so the last one is the answer; index 0
    // means nothing lies before the key. The key itself need not be in the map.
    RValue previous(const RValue& key) const
    {
        const std::int32_t i = firstIndex(key, 0, n() - 1);
        if (i >= 1) return keys[i - 1];
        if (i == -1 && n() > 0) return keys.back();
        return RValue();
    }
    // Steps past the whole run of equal keys; for a key below the first one, -1 + 1 gives entry 0.
    RValue next(const RValue& key) const
    {
        const std::int32_t i = lastIndex(key, 0, n() - 1) + 1;
        return i < n() ? keys[i] : RValue();
    }
};

// Values and priorities share a slot number and stand unsorted, so lookups and extreme scan from
// slot 0.
struct LiteralPriority {
    std::vector<RValue> values, priorities;

    std::int32_t n() const { return static_cast<std::int32_t>(values.size()); }
    std::int32_t slotOf(const RValue& value) const
    {
        for (std::int32_t i = 0; i < n(); ++i)
            if (COMPAREVAL(values[i], value) == 0) return i;
        return -1;
    }
    void add(const RValue& value, const RValue& priority)
    {
        values.push_back(value);
        priorities.push_back(priority);
    }
    void change(const RValue& value, const RValue& priority)
    {
        const std::int32_t s = slotOf(value);
        if (s >= 0) priorities[s] = priority;
    }
    RValue find(const RValue& value) const
    {
        const std::int32_t s = slotOf(value);
        return s >= 0 ? priorities[s] : RValue();
    }
    // The last entry fills the gap, which changes the slot order and with it which of several
    // equal entries a later scan meets first.
    void remove(std::int32_t s)
    {
        values[s] = values.back();
        priorities[s] = priorities.back();
        values.pop_back();
        priorities.pop_back();
    }
    void erase(const RValue& value)
    {
        const std::int32_t s = slotOf(value);
        if (s >= 0) remove(s);
    }
    // A sign of 1 looks for the largest priority and -1 for the smallest. The strict comparison
    // leaves the lowest slot as winner among equals.
    std::int32_t extreme(int sign) const
    {
        if (n() == 0) return -1;
        std::int32_t m = 0;
        for (std::int32_t i = 1; i < n(); ++i)
            if (COMPAREVAL(priorities[i], priorities[m]) * sign > 0) m = i;
        return m;
    }
    RValue take(int sign, bool remove)
    {
        const std::int32_t m = extreme(sign);
        if (m < 0) return RValue();
        // Copied first, because remove overwrites slot m.
        RValue v = values[m];
        if (remove) this->remove(m);
        return v;
    }
};

// Insertion sort by neighbour swaps. Ascending, equal elements stop the inner loop and keep their
// order; descending, they are swapped as well, so equals end up reversed.
inline void literalSort(std::vector<RValue>& v, bool ascending)
{
    for (std::size_t i = 1; i < v.size(); ++i)
        for (std::size_t j = i; j >= 1; --j) {
            if ((COMPAREVAL(v[j - 1], v[j]) > 0) != ascending) break;
            std::swap(v[j - 1], v[j]);
        }
}

}  // namespace quon::test
