// DataNew_Main.cpp: the list of included files.
#include "DataNew/DataNew_Main.h"

#include <memory>
#include <vector>

#include "Support/Support_Section.h"

namespace quon {
namespace {

std::vector<std::unique_ptr<CDataFile>> ITEMS;

}  // namespace

void DATAFILE_INIT() { ITEMS.clear(); }

bool DATAFILE_LOAD(common::CStream& stream)
{
    DATAFILE_INIT();
    return common::readCountedList(
        stream, common::DATAFILE_SECTION_VERSION, common::DATAFILE_RECORD_MINBYTES,
        [](std::int32_t count) { ITEMS.reserve(static_cast<std::size_t>(count)); },
        [&stream](std::int32_t) {
            common::RDataFileRecord record;
            if (!common::readGameRecord(stream, record, common::TDataFileBytes::TempFile)) return false;
            ITEMS.push_back(std::make_unique<CDataFile>());
            ITEMS.back()->TAKE(std::move(record));
            return true;
        });
}

std::int32_t DATAFILE_NUMBER() { return static_cast<std::int32_t>(ITEMS.size()); }

std::int32_t DATAFILE_FIND(const std::string& name)
{
    for (std::size_t i = 0; i < ITEMS.size(); ++i)
        if (ITEMS[i]->S_FILENAME == name) return static_cast<std::int32_t>(i);
    return -1;
}

CDataFile* DATAFILE_DATA(std::int32_t index)
{
    if (index < 0 || index >= DATAFILE_NUMBER()) return nullptr;
    return ITEMS[static_cast<std::size_t>(index)].get();
}

bool DATAFILE_PREPARE()
{
    for (auto& file : ITEMS) file->PREPARE();
    return true;
}

bool DATAFILE_REMOVE()
{
    for (auto& file : ITEMS) file->REMOVE();
    return true;
}

}  // namespace quon
