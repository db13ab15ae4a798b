// Function_Data_Structures.h: the built-ins through which scripts create, use and destroy
// data structures, and the six id tables that hold them for the whole run.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "Code/Face/Code_Function.h"
#include "Function/Support_Data_Structures.h"

namespace quon {

// One kind's structures by id. Freed ids are handed out again lowest first; the count of
// ids handed out never shrinks during a run.
template <class T>
class CDS_Table {
public:
    std::int32_t CREATE(std::unique_ptr<T> structure)
    {
        std::int32_t id = 0;
        while (id < NUMB && slots[static_cast<std::size_t>(id)]) ++id;
        if (id == NUMB) {
            if (static_cast<std::int64_t>(slots.size()) <= NUMB) slots.resize(static_cast<std::size_t>(NUMB) + 16);
            ++NUMB;
        }
        slots[static_cast<std::size_t>(id)] = std::move(structure);
        return id;
    }
    // The live structure of ID, or null.
    T* FIND(std::int32_t id) const
    {
        return id >= 0 && id < NUMB ? slots[static_cast<std::size_t>(id)].get() : nullptr;
    }
    void DESTROY(std::int32_t id)
    {
        if (id >= 0 && id < NUMB) slots[static_cast<std::size_t>(id)].reset();
    }
    // The end of a run.
    void RESET()
    {
        std::vector<std::unique_ptr<T>>().swap(slots);
        NUMB = 0;
    }
    std::int32_t NUMB = 0;

private:
    std::vector<std::unique_ptr<T>> slots;
};

inline CDS_Table<CDS_Stack> THESTACKS;
inline CDS_Table<CDS_Queue> THEQUEUES;
inline CDS_Table<CDS_List> THELISTS;
inline CDS_Table<CDS_Map> THEMAPS;
inline CDS_Table<CDS_Priority> THEPRIO;
inline CDS_Table<CDS_Grid> THEGRIDS;

// The family's built-ins, in the name table's order.
std::span<const RBuiltinHandler> DS_FUNCTIONS();
// Frees every structure and puts the precision back, as at the start of a run. Rooms,
// restarts and loads never call it: structures belong to the whole run.
void DS_RESET();

}  // namespace quon
