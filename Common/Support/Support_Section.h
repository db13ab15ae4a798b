// Support_Section.h: the two frames game and project files put around a kind's records:
// registry sections (version, slot count, then per slot an exists flag and, for a used
// slot, its name and record) and counted lists (version, count, then the records).
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "Support/Support_Stream.h"

namespace common {

// Reads a registry section. SIZE(count) learns the slot count before any slot is read;
// SLOT(index, name) reads the record of a used slot from IN and says whether it was
// taken. False for another version, damaged data, or a slot SLOT refused; the slots read
// before stay with the caller.
template <class Size, class Slot>
bool readRegistrySection(CStream& in, std::int32_t version, Size&& size, Slot&& slot)
{
    if (in.READINTEGER() != version) return false;
    // Each slot takes at least its 4-byte flag; a damaged count fails the stream.
    const std::int32_t count = in.readCount(4);
    if (in.failed()) return false;
    size(count);
    for (std::int32_t i = 0; i < count; ++i) {
        const bool used = in.READBOOLEAN();
        if (in.failed()) return false;
        if (!used) continue;
        std::string name = in.READSTRING();
        if (in.failed() || !slot(i, std::move(name)) || in.failed()) return false;
    }
    return true;
}

// Writes a registry section of COUNT slots. NAME(index) gives a used slot's name, or null
// for a hole; RECORD(index) writes the slot's record to OUT and says whether it could.
template <class Name, class Record>
bool writeRegistrySection(CStream& out, std::int32_t version, std::int32_t count, Name&& name, Record&& record)
{
    out.WRITEINTEGER(version);
    out.WRITEINTEGER(count);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string* used = name(i);
        out.WRITEBOOLEAN(used != nullptr);
        if (!used) continue;
        out.WRITESTRING(*used);
        if (!record(i)) return false;
    }
    return true;
}

// Reads a counted list whose records take at least MINBYTES each. SIZE(count) learns the
// count first; ITEM(index) reads one record from IN and says whether it was taken. False
// for another version, damaged data or a record ITEM refused.
template <class Size, class Item>
bool readCountedList(CStream& in, std::int32_t version, std::int64_t minBytes, Size&& size, Item&& item)
{
    if (in.READINTEGER() != version) return false;
    const std::int32_t count = in.readCount(minBytes);
    if (in.failed()) return false;
    size(count);
    for (std::int32_t i = 0; i < count; ++i)
        if (!item(i) || in.failed()) return false;
    return true;
}

// Writes a counted list of COUNT records; ITEM(index) writes one and says whether it could.
template <class Item>
bool writeCountedList(CStream& out, std::int32_t version, std::int32_t count, Item&& item)
{
    out.WRITEINTEGER(version);
    out.WRITEINTEGER(count);
    for (std::int32_t i = 0; i < count; ++i)
        if (!item(i)) return false;
    return true;
}

}  // namespace common
