// SectionRecords.h: the records of a registry section, read with the readers both programs
// share: section bytes in, each used slot's name and record out.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Support/Support_Section.h"
#include "Support/Support_Stream.h"

namespace testing_support {

template <class Record>
struct RNamedRecord {
    std::string name;
    Record record;
};

// One entry per slot, none for a hole; false where the reader refuses the section or
// bytes are left after it. TAIL(in) reads what follows the slots, where anything does.
template <class Record, class Tail = bool (*)(common::CStream&)>
bool readSectionRecords(
    const std::vector<std::uint8_t>& section, std::int32_t version,
    std::vector<std::optional<RNamedRecord<Record>>>& out, Tail&& tail = [](common::CStream&) { return true; })
{
    out.clear();
    common::CStream in(section);
    const bool read = common::readRegistrySection(
        in, version, [&](std::int32_t count) { out.resize(static_cast<std::size_t>(count)); },
        [&](std::int32_t i, std::string name) {
            RNamedRecord<Record> slot{std::move(name), {}};
            if (!common::readGameRecord(in, slot.record)) return false;
            out[static_cast<std::size_t>(i)] = std::move(slot);
            return true;
        });
    return read && tail(in) && in.remaining() == 0;
}

}  // namespace testing_support
