// Support_Data_Structures.h: the six data structures of game scripts (stack, queue, list,
// map, priority queue, grid), the one ordering of their values and their text form.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Code/Face/Code_Main.h"

namespace quon {

// Two reals this close count as equal in every structure; never negative.
inline double THEPREC = 1e-8;
void DS_SETPRECISION(double x);

// Negative, zero or positive as A sorts before, equal to or after B: reals within THEPREC
// are equal, strings compare bytewise, and every real sorts before every string.
std::int32_t COMPAREVAL(const RValue& a, const RValue& b);
// Combines VALUE into TARGET: 1 set, 2 add, 3 multiply; any other op does nothing.
void DOOPERATION(std::int32_t op, RValue& target, const RValue& value);

// The total order the fast indexes keep: finite reals by value, then strings bytewise.
// Values outside it (NaN, infinities, other kinds) are never put in an index.
bool DS_INDEXABLE(const RValue& v) noexcept;
struct RRawLess {
    bool operator()(const RValue& a, const RValue& b) const noexcept;
};

// What stacks and lists share: values in slots 0 to I_NUMB - 1 of a storage that grows by
// 16 slots, the slots above being spare; the record kind tells their texts apart.
template <std::int32_t KIND_NUMBER>
class CDS_Counted {
public:
    void CLEAR();
    bool EMPTY() const noexcept { return I_NUMB == 0; }
    std::string WRITETOSTRING() const;
    bool READFROMSTRING(std::string_view text);

    std::int32_t I_NUMB = 0;
    // Its size is the storage length.
    std::vector<RValue> I_VAL;

protected:
    void append(const RValue& v);
    void assignFrom(const CDS_Counted* source);
};

class CDS_Stack : public CDS_Counted<101> {
public:
    void PUSH(const RValue& v) { append(v); }
    RValue POP();
    RValue TOP() const;
    void ASSIGN(const CDS_Stack* source) { assignFrom(source); }
};

// Slots in fixed blocks: reaching one is a shift and a mask, and growing never moves
// what is already stored (a queue's slots run well ahead of the values waiting).
class RBlockSlots {
public:
    RBlockSlots() = default;
    RBlockSlots(const RBlockSlots& other) { *this = other; }
    RBlockSlots& operator=(const RBlockSlots& other);
    RBlockSlots(RBlockSlots&&) noexcept = default;
    RBlockSlots& operator=(RBlockSlots&&) noexcept = default;

    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    RValue& operator[](std::size_t i) { return blocks[i >> SHIFT][i & MASK]; }
    const RValue& operator[](std::size_t i) const { return blocks[i >> SHIFT][i & MASK]; }
    void push_back(const RValue& v)
    {
        if ((count >> SHIFT) == blocks.size()) blocks.push_back(std::make_unique<RValue[]>(BLOCK));
        (*this)[count++] = v;
    }
    void clear() noexcept
    {
        blocks.clear();
        count = 0;
    }

private:
    static constexpr std::size_t SHIFT = 7, BLOCK = std::size_t{1} << SHIFT, MASK = BLOCK - 1;
    std::vector<std::unique_ptr<RValue[]>> blocks;
    std::size_t count = 0;
};

class CDS_Queue {
public:
    void CLEAR();
    void ENQUEUE(const RValue& v);
    RValue DEQUEUE();
    RValue HEAD() const;
    RValue TAIL() const;
    std::int32_t GETSIZE() const noexcept { return I_FIRST - I_LAST; }
    bool EMPTY() const noexcept { return I_FIRST == I_LAST; }
    void ASSIGN(const CDS_Queue* source);
    std::string WRITETOSTRING() const;
    bool READFROMSTRING(std::string_view text);

    std::int32_t I_FIRST = 0;
    std::int32_t I_LAST = 0;
    // Slots written so far; the storage runs on to storageLength() with slots never
    // written, which hold real 0.
    RBlockSlots I_VAL;
    std::int32_t storageLength() const noexcept { return length; }

private:
    std::int32_t length = 0;
};

class CDS_List : public CDS_Counted<301> {
public:
    void ADD(const RValue& v) { append(v); }
    void INSERT(std::int32_t position, const RValue& v);
    void REPLACE(std::int32_t position, const RValue& v);
    void DELETE(std::int32_t position);
    std::int32_t FIND(const RValue& v) const;
    RValue GETVALUE(std::int32_t position) const;
    void SORT(bool ascending);
    void SHUFFLE();
    void ASSIGN(const CDS_List* source) { assignFrom(source); }
};

// While its keys are in the index order and all indexable, the map lives in a tree and
// answers every search through it; a key that would break that order (a real added
// within the precision below an equal one, a NaN) moves it to the plain sorted arrays for
// good, since searches over keys out of order depend on the exact halving steps.
class CDS_Map {
public:
    void CLEAR();
    void ADD(const RValue& key, const RValue& value);
    void REPLACE(const RValue& key, const RValue& value);
    void DELETE(const RValue& key);
    bool EXISTS(const RValue& key) const;
    RValue FIND(const RValue& key) const;
    RValue FINDPREVIOUS(const RValue& key) const;
    RValue FINDNEXT(const RValue& key) const;
    RValue FINDFIRST() const;
    RValue FINDLAST() const;
    bool EMPTY() const noexcept { return I_NUMB == 0; }
    std::int32_t FINDFIRSTINDEX(const RValue& key, std::int32_t lo, std::int32_t hi) const;
    std::int32_t FINDLASTINDEX(const RValue& key, std::int32_t lo, std::int32_t hi) const;
    void ASSIGN(const CDS_Map* source);
    std::string WRITETOSTRING() const;
    bool READFROMSTRING(std::string_view text);

    // The pairs in slot order.
    std::vector<RValue> keys() const;
    std::vector<RValue> values() const;

    std::int32_t I_NUMB = 0;

private:
    // Compares a stored key with a searched one, so that the tree can search by the
    // structures' own ordering; over keys in index order that ordering is monotone.
    struct RProbe {
        const RValue& key;
    };
    struct RTreeLess : RRawLess {
        using is_transparent = void;
        using RRawLess::operator();
        bool operator()(const RValue& stored, const RProbe& p) const { return COMPAREVAL(stored, p.key) < 0; }
        bool operator()(const RProbe& p, const RValue& stored) const { return COMPAREVAL(stored, p.key) > 0; }
    };
    using RTree = std::multimap<RValue, RValue, RTreeLess>;

    void leaveTree();
    void fromArrays(std::vector<RValue> keys, std::vector<RValue> values);
    std::int32_t findPair(const RValue& key) const;

    bool inTree = true;
    RTree tree;
    std::vector<RValue> I_KEY;
    std::vector<RValue> I_VAL;
};

// Entries stay in flat slots, as scripts see them; an index by priority finds the
// minimum and maximum when the smallest (largest) priority stands clear of the others by
// more than the precision, and the slots are scanned otherwise.
class CDS_Priority {
public:
    CDS_Priority() = default;
    CDS_Priority(const CDS_Priority&) = delete;
    CDS_Priority& operator=(const CDS_Priority&) = delete;

    void CLEAR();
    void ADD(const RValue& value, const RValue& priority);
    void CHANGE(const RValue& value, const RValue& priority);
    RValue FIND(const RValue& value) const;
    void DELETE(const RValue& value);
    RValue FINDMIN() const;
    RValue DELETEMIN();
    RValue FINDMAX() const;
    RValue DELETEMAX();
    bool EMPTY() const noexcept { return I_NUMB == 0; }
    void ASSIGN(const CDS_Priority* source);
    std::string WRITETOSTRING() const;
    bool READFROMSTRING(std::string_view text);

    std::int32_t I_NUMB = 0;
    std::vector<RValue> I_VAL;
    std::vector<RValue> I_PRIORITY;

private:
    using RIndex = std::multimap<RValue, std::int32_t, RRawLess>;
    std::int32_t bySlot(const RValue& value) const;
    std::int32_t minSlot() const;
    std::int32_t maxSlot() const;
    std::int32_t lowestSlotOf(RIndex::const_iterator first, RIndex::const_iterator last) const;
    void indexSlot(std::int32_t slot);
    void unindexSlot(std::int32_t slot);
    void removeSlot(std::int32_t slot);
    void rebuildIndex();

    RIndex index;
    std::vector<RIndex::iterator> handles;
    // Entries whose priority the index cannot order.
    std::int32_t outside = 0;
};

class CDS_Grid {
public:
    // False, with a 0 x 0 grid, when the cells cannot be had.
    bool CREATE(std::int32_t w, std::int32_t h);
    // False, leaving the grid as it was, when the cells cannot be had.
    bool RESIZE(std::int32_t w, std::int32_t h);
    void CLEAR(const RValue& value);
    void CELL_OPERATION(std::int32_t op, std::int32_t x, std::int32_t y, const RValue& value);
    void REGION_OPERATION(std::int32_t op, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                          const RValue& value);
    void DISK_OPERATION(std::int32_t op, double x, double y, double r, const RValue& value);
    void GRID_OPERATION(std::int32_t op, const CDS_Grid& source, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                        std::int32_t y2, std::int32_t xpos, std::int32_t ypos);
    RValue GET_CELL(std::int32_t x, std::int32_t y) const;
    double GET_SUM(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const;
    double GET_MAX(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const;
    double GET_MIN(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const;
    double GET_MEAN(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const;
    double GET_DISK_SUM(double x, double y, double r) const;
    double GET_DISK_MAX(double x, double y, double r) const;
    double GET_DISK_MIN(double x, double y, double r) const;
    double GET_DISK_MEAN(double x, double y, double r) const;
    // The first matching cell of a region or disk as {found, x, y}; 0, 0, 0 when none.
    struct RFound {
        bool found = false;
        std::int32_t x = 0, y = 0;
    };
    RFound VALUE_FIND(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const RValue& value) const;
    RFound VALUE_DISK_FIND(double x, double y, double r, const RValue& value) const;
    void SHUFFLE();
    void ASSIGN(const CDS_Grid* source);
    std::string WRITETOSTRING() const;
    bool READFROMSTRING(std::string_view text);

    std::int32_t I_W = 0;
    std::int32_t I_H = 0;
    // Column by column: cell (x, y) is I_VAL[x * I_H + y].
    std::vector<RValue> I_VAL;

    RValue& at(std::int32_t x, std::int32_t y) { return I_VAL[static_cast<std::size_t>(x) * I_H + y]; }
    const RValue& at(std::int32_t x, std::int32_t y) const { return I_VAL[static_cast<std::size_t>(x) * I_H + y]; }
};

}  // namespace quon
