// Support_Data_Structures.cpp: the script data structures, their ordering and text form.
#include "Function/Support_Data_Structures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>

#include "Support/Support_Random.h"
#include "Support/Support_Stream.h"
#include "Variable/Variable_List.h"

namespace quon {

namespace {

// Implements the stacks, queues, lists, maps, priority queues and grids that scripts use, with
// RValue as the element. COMPAREVAL, together with the shared precision THEPREC, decides equality
// and order in searches and sorts, while RRawLess ignores the precision and orders the trees
// inside the map and the priority queue. Those two fall back on plain arrays and scans when their
// values do not fit a strict order. A structure is saved as a text record that starts with its
// kind number, and loading fills temporaries first, so damaged text leaves the structure as it
// was.
constexpr std::int32_t KIND_STACK = 101;
constexpr std::int32_t KIND_QUEUE = 201;
constexpr std::int32_t KIND_LIST = 301;
constexpr std::int32_t KIND_MAP = 401;
constexpr std::int32_t KIND_PRIORITY = 501;
constexpr std::int32_t KIND_GRID = 601;
// Storage grows by this many slots at a time.
constexpr std::int32_t GROWTH = 16;
// The least a value takes in a record: kind, real and an empty string's count.
constexpr std::int64_t VALUE_MIN_BYTES = 16;

// The starting points for a grid's maximum and minimum, and so also the answers when no real cell
// is met.
constexpr double STAT_LOW = -100000000.0;
constexpr double STAT_HIGH = 100000000.0;

// Compares the shared length first and then the sizes, so "ab" comes before "abc" and an empty
// string before any other. memcmp takes bytes as unsigned, which puts bytes from 128 up after
// ASCII.
std::int32_t compareBytes(std::string_view a, std::string_view b) noexcept
{
    const std::size_t n = std::min(a.size(), b.size());
    // An empty view may hold a null pointer, which memcmp must not be given even for zero bytes.
    const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c != 0) return c < 0 ? -1 : 1;
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// The frame shared by the WRITETOSTRING methods: the kind number, then the fields the lambda
// writes, then the stream turned into text. readRecord takes it apart in the same order.
std::string recordText(std::int32_t kind, const auto& writeFields)
{
    common::CStream s;
    s.WRITEINTEGER(kind);
    writeFields(s);
    return s.CONVERTTOSTRING();
}

// Reads a record of KIND through READFIELDS, which fills a fresh structure and says
// whether everything checked; damaged text of any sort gives false.
bool readRecord(std::string_view text, std::int32_t kind, const auto& readFields)
{
    common::CStream s;
    try {
        s.CONVERTFROMSTRING(text);
    } catch (const common::EConvertError&) {
        // Text that cannot be converted is reported like any other damage instead of throwing into
        // the caller.
        return false;
    }
    if (s.READINTEGER() != kind) return false;
    // The stream's failure state is asked last, after the fields, so a read that went wrong midway
    // also rejects the record.
    return readFields(s) && !s.failed();
}

// READVALUE as saved games read it, except that a negative string length is damage here:
// a text must check throughout before it replaces a structure.
RValue readValue(common::CStream& s)
{
    RValue v;
    v.KIND = s.READINTEGER();
    v.VAL = s.READREAL();
    // The argument is the least number of bytes one item takes: 1 for a character here,
    // VALUE_MIN_BYTES where whole values are counted.
    const std::int32_t n = s.readCount(1);
    if (n > 0) {
        std::string bytes(static_cast<std::size_t>(n), '\0');
        s.read(bytes.data(), n);
        v.STR = bytes;
    }
    return v;
}

// The reserve allocates for N values at once, so callers take N from readCount and not from a bare
// READINTEGER.
void readValues(common::CStream& s, std::vector<RValue>& out, std::int32_t n)
{
    out.clear();
    out.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) out.push_back(readValue(s));
}

// N is passed separately because storage may be longer than the live part: stacks and lists write
// only I_NUMB values, queues and grids the full size. VALUES needs nothing but indexing, so a
// vector and RBlockSlots both fit.
template <class Values>
void writeValues(common::CStream& s, const Values& values, std::int64_t n)
{
    for (std::int64_t i = 0; i < n; ++i) WRITEVALUE(s, values[static_cast<std::size_t>(i)]);
}

}  // namespace

// The precision is shared, so a change acts on the next comparison in structures already filled as
// well. A negative argument counts by its size; a NaN stays NaN, which weaklyOrdered, minSlot and
// maxSlot test for.
void DS_SETPRECISION(double x) { THEPREC = std::fabs(x); }

// Gives 0 for equal, 1 when A is greater and -1 when it is smaller. Equality within THEPREC does
// not carry over: at a precision of 0.1, 1.0 equals 1.08 and 1.08 equals 1.16, yet 1.0 is less
// than 1.16.
std::int32_t COMPAREVAL(const RValue& a, const RValue& b)
{
    if (a.KIND == VALUE_REAL && b.KIND == VALUE_REAL) {
        // A NaN on either side, or two infinities of the same sign, makes the difference NaN; both
        // tests then fail and the answer is -1 whichever way round the values come.
        if (std::fabs(a.VAL - b.VAL) <= THEPREC) return 0;
        return a.VAL > b.VAL ? 1 : -1;
    }
    if (a.KIND == VALUE_STRING && b.KIND == VALUE_STRING) return compareBytes(a.STR.view(), b.STR.view());
    // For mixed kinds a real sorts before a string. Only the left side is looked at, so two values
    // that are neither give 1 in both directions.
    return a.KIND == VALUE_REAL ? -1 : 1;
}

// Operation 1 sets, 2 adds and 3 multiplies; any other number does nothing. Adding joins two
// strings, but adding across kinds falls through to a set, so adding "a" to 5 leaves "a".
// Multiplying needs two reals and otherwise leaves the target alone.
void DOOPERATION(std::int32_t op, RValue& target, const RValue& value)
{
    const bool reals = target.KIND == VALUE_REAL && value.KIND == VALUE_REAL;
    if (op == 2 && reals) {
        target.VAL += value.VAL;
        return;
    }
    if (op == 2 && target.KIND == VALUE_STRING && value.KIND == VALUE_STRING) {
        // A string added to itself goes through a copy, since the view would otherwise point into
        // the very string being changed; "ab" becomes "abab".
        if (&target == &value) {
            const RString copy = value.STR;
            target.STR.append(copy.view());
        } else {
            target.STR.append(value.STR.view());
        }
        return;
    }
    if (op == 3) {
        if (reals) target.VAL = value.VAL * target.VAL;
        return;
    }
    if (op != 1 && op != 2) return;
    // The field the new kind does not use keeps what it held.
    if (value.KIND == VALUE_REAL)
        target.VAL = value.VAL;
    else
        target.STR = value.STR;
    target.KIND = value.KIND;
}

// The gate to the trees: a NaN is neither below nor above anything, which would break the strict
// order a tree depends on, so it stays out, as do infinities and other kinds.
bool DS_INDEXABLE(const RValue& v) noexcept
{
    return (v.KIND == VALUE_REAL && std::isfinite(v.VAL)) || v.KIND == VALUE_STRING;
}

// Leaves THEPREC out on purpose of order: positions in a tree cannot shift when the precision
// changes. Reals come before strings, as in COMPAREVAL, and values pass DS_INDEXABLE before they
// enter a tree.
bool RRawLess::operator()(const RValue& a, const RValue& b) const noexcept
{
    if (a.KIND != b.KIND) return a.KIND == VALUE_REAL;
    if (a.KIND == VALUE_REAL) return a.VAL < b.VAL;
    return compareBytes(a.STR.view(), b.STR.view()) < 0;
}

// Stacks and lists.

template <std::int32_t KIND_NUMBER>
void CDS_Counted<KIND_NUMBER>::CLEAR()
{
    I_NUMB = 0;
    I_VAL = {};
}

template <std::int32_t KIND_NUMBER>
void CDS_Counted<KIND_NUMBER>::append(const RValue& v)
{
    // Slots from I_NUMB on are spare, so the vector's size is not the count. With 16 values in 16
    // slots this makes 32 slots, and the new value takes slot 16.
    if (static_cast<std::int64_t>(I_VAL.size()) <= I_NUMB) I_VAL.resize(static_cast<std::size_t>(I_NUMB) + GROWTH);
    I_VAL[static_cast<std::size_t>(I_NUMB)] = v;
    ++I_NUMB;
}

template <std::int32_t KIND_NUMBER>
void CDS_Counted<KIND_NUMBER>::assignFrom(const CDS_Counted* source)
{
    // A null source means an empty one, so the result is a cleared structure and not an error.
    if (!source) return CLEAR();
    if (source == this) return;
    I_NUMB = source->I_NUMB;
    I_VAL = source->I_VAL;
}

template <std::int32_t KIND_NUMBER>
std::string CDS_Counted<KIND_NUMBER>::WRITETOSTRING() const
{
    return recordText(KIND_NUMBER, [&](common::CStream& s) {
        // The count goes first and then only the live values, so spare slots never reach the text.
        s.WRITEINTEGER(I_NUMB);
        writeValues(s, I_VAL, I_NUMB);
    });
}

template <std::int32_t KIND_NUMBER>
bool CDS_Counted<KIND_NUMBER>::READFROMSTRING(std::string_view text)
{
    // Values are read aside and moved in only once the record checks, so a false return keeps the
    // old contents.
    std::vector<RValue> values;
    const bool ok = readRecord(text, KIND_NUMBER, [&](common::CStream& s) {
        readValues(s, values, s.readCount(VALUE_MIN_BYTES));
        return true;
    });
    if (!ok) return false;
    I_NUMB = static_cast<std::int32_t>(values.size());
    I_VAL = std::move(values);
    return true;
}

// The template's members are defined here, so the kinds in use must be instantiated here for other
// code to link; another counted structure needs a line of its own.
template class CDS_Counted<KIND_STACK>;
template class CDS_Counted<KIND_LIST>;

RValue CDS_Stack::POP()
{
    if (I_NUMB == 0) return RValue();
    // Only the count drops; the value stays behind in what is now a spare slot until an append
    // overwrites it.
    --I_NUMB;
    return I_VAL[static_cast<std::size_t>(I_NUMB)];
}

RValue CDS_Stack::TOP() const { return I_NUMB == 0 ? RValue() : I_VAL[static_cast<std::size_t>(I_NUMB - 1)]; }

// Queue.

RBlockSlots& RBlockSlots::operator=(const RBlockSlots& other)
{
    // Without this check clear would empty the source before it was read.
    if (this == &other) return *this;
    clear();
    for (std::size_t i = 0; i < other.size(); ++i) push_back(other[i]);
    return *this;
}

// I_FIRST is the slot the next value goes into and I_LAST the oldest one waiting, so the queue is
// empty when the two meet. length is the slot count the saved text reports.
void CDS_Queue::CLEAR()
{
    I_FIRST = 0;
    I_LAST = 0;
    length = 0;
    I_VAL.clear();
}

void CDS_Queue::ENQUEUE(const RValue& v)
{
    // length moves in steps of 16, from 16 to 32 when I_FIRST reaches 16, while the slots
    // themselves are added one at a time.
    if (length <= I_FIRST) length = I_FIRST + GROWTH;
    // Slots at or past I_FIRST can be left over from a shift in DEQUEUE; they are used again
    // before a new one is made.
    if (static_cast<std::size_t>(I_FIRST) < I_VAL.size())
        I_VAL[static_cast<std::size_t>(I_FIRST)] = v;
    else
        I_VAL.push_back(v);
    ++I_FIRST;
}

RValue CDS_Queue::DEQUEUE()
{
    RValue result;
    if (I_LAST != I_FIRST) {
        result = I_VAL[static_cast<std::size_t>(I_LAST)];
        ++I_LAST;
    }
    // Passed slots are reclaimed only once they outnumber the waiting values, so each
    // value moves a bounded number of times. The copies left above stay as spare slots.
    if (I_LAST > GROWTH && I_LAST > I_FIRST / 2) {
        // With I_FIRST 30 and I_LAST just raised to 17, both tests hold and the 13 waiting values
        // move to slots 0 to 12, leaving the ends at 13 and 0. Going upward is right for the
        // overlap, as each source lies above its target.
        for (std::int32_t k = 0; k < I_FIRST - I_LAST; ++k)
            I_VAL[static_cast<std::size_t>(k)] = I_VAL[static_cast<std::size_t>(I_LAST + k)];
        I_FIRST -= I_LAST;
        I_LAST = 0;
    }
    return result;
}

RValue CDS_Queue::HEAD() const { return EMPTY() ? RValue() : I_VAL[static_cast<std::size_t>(I_LAST)]; }

RValue CDS_Queue::TAIL() const { return EMPTY() ? RValue() : I_VAL[static_cast<std::size_t>(I_FIRST - 1)]; }

void CDS_Queue::ASSIGN(const CDS_Queue* source)
{
    if (!source) return CLEAR();
    if (source == this) return;
    I_FIRST = source->I_FIRST;
    I_LAST = source->I_LAST;
    length = source->length;
    I_VAL = source->I_VAL;
}

std::string CDS_Queue::WRITETOSTRING() const
{
    return recordText(KIND_QUEUE, [&](common::CStream& s) {
        s.WRITEINTEGER(I_FIRST);
        s.WRITEINTEGER(I_LAST);
        s.WRITEINTEGER(length);
        writeValues(s, I_VAL, static_cast<std::int64_t>(I_VAL.size()));
        // The record holds length values, so slots not yet made are written as defaults: after a
        // single ENQUEUE on an empty queue, one value and 15 defaults.
        for (std::size_t k = I_VAL.size(); k < static_cast<std::size_t>(length); ++k) WRITEVALUE(s, RValue());
    });
}

bool CDS_Queue::READFROMSTRING(std::string_view text)
{
    std::int32_t first = 0, last = 0;
    std::vector<RValue> values;
    const bool ok = readRecord(text, KIND_QUEUE, [&](common::CStream& s) {
        first = s.READINTEGER();
        last = s.READINTEGER();
        const std::int32_t length = s.readCount(VALUE_MIN_BYTES);
        // Keeps 0 <= I_LAST <= I_FIRST <= length, on which the indexing in DEQUEUE, HEAD and TAIL
        // rests.
        if (last < 0 || last > first || first > length) return false;
        readValues(s, values, length);
        return true;
    });
    if (!ok) return false;
    I_FIRST = first;
    I_LAST = last;
    length = static_cast<std::int32_t>(values.size());
    I_VAL.clear();
    for (const RValue& v : values) I_VAL.push_back(v);
    return true;
}

// List.

void CDS_List::INSERT(std::int32_t position, const RValue& v)
{
    // A position equal to I_NUMB is allowed and appends; anything further out is ignored.
    if (position < 0 || position > I_NUMB) return;
    if (static_cast<std::int64_t>(I_VAL.size()) <= I_NUMB) I_VAL.resize(static_cast<std::size_t>(I_NUMB) + GROWTH);
    // The tail moves up starting from its end, so no value is overwritten before it has moved. The
    // growth above makes sure that slot I_NUMB exists.
    std::move_backward(I_VAL.begin() + position, I_VAL.begin() + I_NUMB, I_VAL.begin() + I_NUMB + 1);
    I_VAL[static_cast<std::size_t>(position)] = v;
    ++I_NUMB;
}

void CDS_List::REPLACE(std::int32_t position, const RValue& v)
{
    if (position >= 0 && position < I_NUMB) I_VAL[static_cast<std::size_t>(position)] = v;
}

void CDS_List::DELETE(std::int32_t position)
{
    if (position < 0 || position >= I_NUMB) return;
    // Moves the later values down by one to close the gap; the slot at the end becomes spare and
    // the storage does not shrink.
    std::move(I_VAL.begin() + position + 1, I_VAL.begin() + I_NUMB, I_VAL.begin() + position);
    --I_NUMB;
}

// Scans from the front and compares within THEPREC, so the answer is the lowest position that
// counts as equal, which need not be the closest value.
std::int32_t CDS_List::FIND(const RValue& v) const
{
    for (std::int32_t i = 0; i < I_NUMB; ++i)
        if (COMPAREVAL(I_VAL[static_cast<std::size_t>(i)], v) == 0) return i;
    return -1;
}

RValue CDS_List::GETVALUE(std::int32_t position) const
{
    if (position < 0 || position >= I_NUMB) return RValue();
    return I_VAL[static_cast<std::size_t>(position)];
}

namespace {

// Whether the comparison is a strict weak order on these values: then the insertion sort
// that scripts see is exactly a stable sort. Reals must fall into runs of mutually equal
// values with more than the precision between runs; non-finite reals, other kinds and a
// NaN precision never qualify.
bool weaklyOrdered(const std::vector<RValue>& values, std::int32_t n)
{
    if (std::isnan(THEPREC)) return false;
    std::vector<double> reals;
    reals.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const RValue& v = values[static_cast<std::size_t>(i)];
        if (!DS_INDEXABLE(v)) return false;
        if (v.KIND == VALUE_REAL) reals.push_back(v.VAL);
    }
    std::sort(reals.begin(), reals.end());
    double runStart = 0;
    // A new run starts where the gap to the previous value exceeds the precision, and later
    // members must stay within it of the run's first value. At a precision of 1, the values 0,
    // 0.5, 3 pass, while 0, 0.8, 1.6 fail, since 1.6 is close to 0.8 but not to 0.
    for (std::size_t k = 0; k < reals.size(); ++k) {
        if (k == 0 || !(std::fabs(reals[k] - reals[k - 1]) <= THEPREC))
            runStart = reals[k];
        else if (!(std::fabs(reals[k] - runStart) <= THEPREC))
            return false;
    }
    return true;
}

}  // namespace

// The insertion sort at the end defines the result, even for values whose comparisons contradict
// each other. std::stable_sort is a quicker way to the same order, and is undefined for an
// inconsistent comparison, so it runs only when weaklyOrdered agrees.
void CDS_List::SORT(bool ascending)
{
    if (I_NUMB < 2) return;
    const auto first = I_VAL.begin(), last = I_VAL.begin() + I_NUMB;
    if (weaklyOrdered(I_VAL, I_NUMB)) {
        if (ascending) {
            std::stable_sort(first, last, [](const RValue& a, const RValue& b) { return COMPAREVAL(a, b) < 0; });
        } else {
            // Each later value passes every equal one before it, so equals end reversed.
            std::reverse(first, last);
            std::stable_sort(first, last, [](const RValue& a, const RValue& b) { return COMPAREVAL(a, b) > 0; });
        }
        return;
    }
    for (std::int32_t i = 1; i < I_NUMB; ++i)
        for (std::int32_t j = i; j >= 1; --j) {
            RValue& left = I_VAL[static_cast<std::size_t>(j - 1)];
            RValue& right = I_VAL[static_cast<std::size_t>(j)];
            // Ascending, a pair is swapped only while the left value is strictly greater.
            // Descending, it is swapped whenever the left is not greater, equal values included.
            if ((COMPAREVAL(left, right) > 0) != ascending) break;
            std::swap(left, right);
        }
}

void CDS_List::SHUFFLE()
{
    // Eight swaps per value, so 3 values take 24. An empty list has no rounds, and RANDOM_BELOW is
    // never called with 0.
    const std::int64_t rounds = 8 * static_cast<std::int64_t>(I_NUMB);
    const auto n = static_cast<std::uint32_t>(I_NUMB);
    for (std::int64_t k = 0; k < rounds; ++k) {
        const std::uint32_t a = RANDOM_BELOW(n);
        const std::uint32_t b = RANDOM_BELOW(n);
        std::swap(I_VAL[a], I_VAL[b]);
    }
}

// Map.

void CDS_Map::CLEAR()
{
    I_NUMB = 0;
    // A cleared map starts again in tree form, even if its keys had forced it into arrays;
    // deleting the last pair does not bring that back.
    inTree = true;
    tree.clear();
    I_KEY = {};
    I_VAL = {};
}

// Unloads the tree in key order into two parallel arrays, pair i being I_KEY[i] and I_VAL[i]; from
// then on the map searches with COMPAREVAL by halving. Values are moved but keys copied, because
// keys in a tree are const.
void CDS_Map::leaveTree()
{
    I_KEY.clear();
    I_VAL.clear();
    I_KEY.reserve(tree.size());
    I_VAL.reserve(tree.size());
    for (auto& [key, value] : tree) {
        I_KEY.push_back(key);
        I_VAL.push_back(std::move(value));
    }
    tree.clear();
    inTree = false;
}

void CDS_Map::fromArrays(std::vector<RValue> keys, std::vector<RValue> values)
{
    CLEAR();
    I_NUMB = static_cast<std::int32_t>(keys.size());
    bool ordered = true;
    // The saved order counts. The tree is used only if the keys are all indexable and none is
    // below the one before it; otherwise the arrays are kept as they came, so searches see the
    // pairs in that same order.
    for (std::size_t i = 0; i < keys.size() && ordered; ++i)
        ordered = DS_INDEXABLE(keys[i]) && (i == 0 || !RRawLess()(keys[i], keys[i - 1]));
    if (ordered) {
        for (std::size_t i = 0; i < keys.size(); ++i) tree.emplace_hint(tree.end(), keys[i], std::move(values[i]));
        return;
    }
    inTree = false;
    I_KEY = std::move(keys);
    I_VAL = std::move(values);
}

// Finds the first index from LO to HI whose key is not below KEY, or -1. The key there need not be
// equal, so findPair checks that itself. In tree form the index has to be counted from the start,
// which is why lookups by key use iterators instead.
std::int32_t CDS_Map::FINDFIRSTINDEX(const RValue& key, std::int32_t lo, std::int32_t hi) const
{
    if (inTree) {
        // Over keys in index order the halving finds the first key at or above KEY.
        const auto it = tree.lower_bound(RProbe{key});
        const auto i = static_cast<std::int32_t>(std::distance(tree.begin(), it));
        return i >= lo && i <= hi && it != tree.end() ? i : -1;
    }
    for (;;) {
        // Ranges of 8 keys or fewer are scanned one by one. An empty map comes in with HI at -1
        // and leaves with -1. The 64-bit sums keep large indexes from overflowing.
        if (static_cast<std::int64_t>(hi) - lo < 8) {
            for (std::int32_t i = lo; i <= hi; ++i)
                if (COMPAREVAL(I_KEY[static_cast<std::size_t>(i)], key) >= 0) return i;
            return -1;
        }
        const auto mid = static_cast<std::int32_t>((static_cast<std::int64_t>(lo) + hi) / 2);
        // From 0 to 20 the middle is 10: if that key is not below KEY it may itself be the answer
        // and stays in the range, otherwise the search goes on from 11.
        if (COMPAREVAL(I_KEY[static_cast<std::size_t>(mid)], key) >= 0)
            hi = mid;
        else
            lo = mid + 1;
    }
}

// The mirror image: the last index whose key is not above KEY, or -1. ADD and FINDNEXT add 1 to
// it, so -1 turns into index 0, the front.
std::int32_t CDS_Map::FINDLASTINDEX(const RValue& key, std::int32_t lo, std::int32_t hi) const
{
    if (inTree) {
        const auto it = tree.upper_bound(RProbe{key});
        const auto i = static_cast<std::int32_t>(std::distance(tree.begin(), it)) - 1;
        return i >= lo && i <= hi ? i : -1;
    }
    for (;;) {
        if (static_cast<std::int64_t>(hi) - lo < 8) {
            for (std::int32_t i = hi; i >= lo; --i)
                if (COMPAREVAL(I_KEY[static_cast<std::size_t>(i)], key) <= 0) return i;
            return -1;
        }
        const auto mid = static_cast<std::int32_t>((static_cast<std::int64_t>(lo) + hi) / 2);
        // Setting lo to mid would never end on a range of two keys, where mid equals lo; the scan
        // of short ranges above is what rules that out.
        if (COMPAREVAL(I_KEY[static_cast<std::size_t>(mid)], key) <= 0)
            lo = mid;
        else
            hi = mid - 1;
    }
}

// For the array form only, since it reads I_KEY, which is empty while the tree is in use.
std::int32_t CDS_Map::findPair(const RValue& key) const
{
    const std::int32_t i = FINDFIRSTINDEX(key, 0, I_NUMB - 1);
    return i >= 0 && COMPAREVAL(I_KEY[static_cast<std::size_t>(i)], key) == 0 ? i : -1;
}

// Duplicates are kept: adding a key that is already there makes a further pair behind the first,
// and lookups still find the first.
void CDS_Map::ADD(const RValue& key, const RValue& value)
{
    if (inTree) {
        if (DS_INDEXABLE(key)) {
            // The new pair goes behind every key that compares equal or smaller; when one
            // of those is above it in index order, the keys leave that order.
            const auto pos = tree.upper_bound(RProbe{key});
            // At a precision of 0.1 with keys 1.0 and 1.05, a new 1.02 belongs behind 1.05, which
            // compares equal to it. The tree would have to put it in front, so the map goes over
            // to arrays.
            if (pos == tree.begin() || !RRawLess()(key, std::prev(pos)->first)) {
                tree.emplace_hint(pos, key, value);
                ++I_NUMB;
                return;
            }
        }
        leaveTree();
    }
    const std::int32_t p = FINDLASTINDEX(key, 0, I_NUMB - 1) + 1;
    I_KEY.insert(I_KEY.begin() + p, key);
    I_VAL.insert(I_VAL.begin() + p, value);
    ++I_NUMB;
}

// Changes the first equal pair only and never adds one; an unknown key is ignored.
void CDS_Map::REPLACE(const RValue& key, const RValue& value)
{
    if (inTree) {
        const auto it = tree.lower_bound(RProbe{key});
        if (it != tree.end() && COMPAREVAL(it->first, key) == 0) it->second = value;
        return;
    }
    const std::int32_t i = findPair(key);
    if (i >= 0) I_VAL[static_cast<std::size_t>(i)] = value;
}

// Removes a single pair, the first equal one, so a duplicate behind it becomes the one that
// lookups find. I_NUMB has to follow in both forms, since the tree's size is not used for the
// count.
void CDS_Map::DELETE(const RValue& key)
{
    if (inTree) {
        const auto it = tree.lower_bound(RProbe{key});
        if (it != tree.end() && COMPAREVAL(it->first, key) == 0) {
            tree.erase(it);
            --I_NUMB;
        }
        return;
    }
    const std::int32_t i = findPair(key);
    if (i < 0) return;
    I_KEY.erase(I_KEY.begin() + i);
    I_VAL.erase(I_VAL.begin() + i);
    --I_NUMB;
}

bool CDS_Map::EXISTS(const RValue& key) const
{
    if (inTree) {
        const auto it = tree.lower_bound(RProbe{key});
        return it != tree.end() && COMPAREVAL(it->first, key) == 0;
    }
    return findPair(key) >= 0;
}

// A missing key and a key stored with a default value look the same here; EXISTS tells them apart.
RValue CDS_Map::FIND(const RValue& key) const
{
    if (inTree) {
        const auto it = tree.lower_bound(RProbe{key});
        return it != tree.end() && COMPAREVAL(it->first, key) == 0 ? it->second : RValue();
    }
    const std::int32_t i = findPair(key);
    return i >= 0 ? I_VAL[static_cast<std::size_t>(i)] : RValue();
}

RValue CDS_Map::FINDPREVIOUS(const RValue& key) const
{
    if (inTree) {
        // No key at or above KEY means the last key comes before it.
        const auto it = tree.lower_bound(RProbe{key});
        return it == tree.begin() ? RValue() : std::prev(it)->first;
    }
    // Index 0 means nothing precedes KEY, and -1 means each key is below it, so the last one is
    // the answer. With keys 2, 4 and 6, asking for 5 gives 4, for 9 gives 6 and for 2 gives a
    // default value.
    const std::int32_t i = FINDFIRSTINDEX(key, 0, I_NUMB - 1);
    if (i >= 1) return I_KEY[static_cast<std::size_t>(i - 1)];
    if (i == -1 && I_NUMB > 0) return I_KEY[static_cast<std::size_t>(I_NUMB - 1)];
    return RValue();
}

RValue CDS_Map::FINDNEXT(const RValue& key) const
{
    if (inTree) {
        const auto it = tree.upper_bound(RProbe{key});
        return it == tree.end() ? RValue() : it->first;
    }
    // KEY need not be in the map; keys that compare equal to it are passed over, so the result is
    // the first one above it.
    const std::int32_t i = FINDLASTINDEX(key, 0, I_NUMB - 1) + 1;
    return i < I_NUMB ? I_KEY[static_cast<std::size_t>(i)] : RValue();
}

RValue CDS_Map::FINDFIRST() const
{
    if (I_NUMB == 0) return RValue();
    return inTree ? tree.begin()->first : I_KEY.front();
}

RValue CDS_Map::FINDLAST() const
{
    if (I_NUMB == 0) return RValue();
    return inTree ? std::prev(tree.end())->first : I_KEY[static_cast<std::size_t>(I_NUMB - 1)];
}

// Gives copies in index order in both forms. values() walks the same way, so the two lists match
// up by position, which the saved text relies on.
std::vector<RValue> CDS_Map::keys() const
{
    if (!inTree) return {I_KEY.begin(), I_KEY.begin() + I_NUMB};
    std::vector<RValue> out;
    out.reserve(tree.size());
    for (const auto& pair : tree) out.push_back(pair.first);
    return out;
}

std::vector<RValue> CDS_Map::values() const
{
    if (!inTree) return {I_VAL.begin(), I_VAL.begin() + I_NUMB};
    std::vector<RValue> out;
    out.reserve(tree.size());
    for (const auto& pair : tree) out.push_back(pair.second);
    return out;
}

void CDS_Map::ASSIGN(const CDS_Map* source)
{
    if (!source) return CLEAR();
    if (source == this) return;
    I_NUMB = source->I_NUMB;
    inTree = source->inTree;
    tree = source->tree;
    I_KEY = source->I_KEY;
    I_VAL = source->I_VAL;
}

std::string CDS_Map::WRITETOSTRING() const
{
    return recordText(KIND_MAP, [&](common::CStream& s) {
        s.WRITEINTEGER(I_NUMB);
        writeValues(s, keys(), I_NUMB);
        writeValues(s, values(), I_NUMB);
    });
}

bool CDS_Map::READFROMSTRING(std::string_view text)
{
    std::vector<RValue> keys, values;
    const bool ok = readRecord(text, KIND_MAP, [&](common::CStream& s) {
        // A pair takes a key and a value, at least 2 * 16 = 32 bytes, so the count is checked
        // against that.
        const std::int32_t n = s.readCount(2 * VALUE_MIN_BYTES);
        readValues(s, keys, n);
        readValues(s, values, n);
        return true;
    });
    if (ok) fromArrays(std::move(keys), std::move(values));
    return ok;
}

// Priority queue.

void CDS_Priority::CLEAR()
{
    I_NUMB = 0;
    I_VAL = {};
    I_PRIORITY = {};
    index.clear();
    handles = {};
    outside = 0;
}

// I_VAL and I_PRIORITY run in parallel by slot. The index orders slots by priority, and
// handles[slot] keeps the slot's entry there so it can be erased without a search. A priority that
// cannot be indexed gets index.end() and counts in outside; while that is above 0, minSlot and
// maxSlot scan.
void CDS_Priority::indexSlot(std::int32_t slot)
{
    const auto s = static_cast<std::size_t>(slot);
    if (DS_INDEXABLE(I_PRIORITY[s])) {
        handles[s] = index.emplace(I_PRIORITY[s], slot);
    } else {
        handles[s] = index.end();
        ++outside;
    }
}

void CDS_Priority::unindexSlot(std::int32_t slot)
{
    const auto s = static_cast<std::size_t>(slot);
    if (handles[s] != index.end())
        index.erase(handles[s]);
    else
        --outside;
}

// Handles are iterators into one particular index, so they cannot be taken over from another
// queue. ASSIGN and READFROMSTRING set the arrays and I_NUMB first and then have index, handles
// and outside made from them.
void CDS_Priority::rebuildIndex()
{
    index.clear();
    outside = 0;
    handles.assign(static_cast<std::size_t>(I_NUMB), index.end());
    for (std::int32_t i = 0; i < I_NUMB; ++i) indexSlot(i);
}

void CDS_Priority::ADD(const RValue& value, const RValue& priority)
{
    I_VAL.push_back(value);
    I_PRIORITY.push_back(priority);
    handles.push_back(index.end());
    // The handle must exist before indexSlot writes to it, and I_NUMB goes up only afterwards
    // because until then it is the new entry's slot.
    indexSlot(I_NUMB);
    ++I_NUMB;
}

// Values are not indexed, only priorities, so this is a scan and the lowest slot wins among
// equals. That need not be the oldest entry, since removeSlot moves the last one into a gap.
std::int32_t CDS_Priority::bySlot(const RValue& value) const
{
    for (std::int32_t i = 0; i < I_NUMB; ++i)
        if (COMPAREVAL(I_VAL[static_cast<std::size_t>(i)], value) == 0) return i;
    return -1;
}

void CDS_Priority::CHANGE(const RValue& value, const RValue& priority)
{
    const std::int32_t s = bySlot(value);
    if (s < 0) return;
    // The old entry goes first, because indexSlot overwrites the handle that leads to it and the
    // index would keep a stale entry for this slot.
    unindexSlot(s);
    I_PRIORITY[static_cast<std::size_t>(s)] = priority;
    indexSlot(s);
}

RValue CDS_Priority::FIND(const RValue& value) const
{
    const std::int32_t s = bySlot(value);
    return s < 0 ? RValue() : I_PRIORITY[static_cast<std::size_t>(s)];
}

// The last entry fills the emptied slot.
void CDS_Priority::removeSlot(std::int32_t slot)
{
    // Has to come before the move below, which overwrites this slot's handle.
    unindexSlot(slot);
    const auto s = static_cast<std::size_t>(slot);
    const auto last = static_cast<std::size_t>(I_NUMB - 1);
    // With slots 0 to 4 and slot 1 removed, entry 4 moves into slot 1 and its index entry is told
    // so. When the last slot itself goes, nothing moves.
    if (s != last) {
        I_VAL[s] = std::move(I_VAL[last]);
        I_PRIORITY[s] = std::move(I_PRIORITY[last]);
        handles[s] = handles[last];
        // index.end() marks a priority outside the index and must not be written through.
        if (handles[s] != index.end()) handles[s]->second = slot;
    }
    I_VAL.pop_back();
    I_PRIORITY.pop_back();
    handles.pop_back();
    --I_NUMB;
}

void CDS_Priority::DELETE(const RValue& value)
{
    const std::int32_t s = bySlot(value);
    if (s >= 0) removeSlot(s);
}

// FIRST must not equal LAST, as its slot is the starting value. Entries with the same priority are
// not sorted by slot, so the whole group is looked at.
std::int32_t CDS_Priority::lowestSlotOf(RIndex::const_iterator first, RIndex::const_iterator last) const
{
    std::int32_t slot = first->second;
    for (auto it = std::next(first); it != last; ++it) slot = std::min(slot, it->second);
    return slot;
}

// The scan keeps the lowest slot among priorities that compare equal. When the smallest
// priorities in the index are identical and everything else lies more than the precision
// above them, that is the lowest slot among those; otherwise only the scan itself tells.
std::int32_t CDS_Priority::minSlot() const
{
    if (I_NUMB == 0) return -1;
    if (outside == 0 && !std::isnan(THEPREC)) {
        // With I_NUMB above 0 and no priority outside, the index has at least one entry to begin
        // with.
        const auto first = index.begin();
        const auto groupEnd = index.upper_bound(first->first);
        // At a precision of 0.1, with 1.05 in slot 0 and 1.0 in slot 1, the smallest is 1.0 but
        // 1.05 compares equal to it. The test fails and the scan keeps slot 0. Strings compare
        // exactly, so they need no such gap.
        if (first->first.KIND == VALUE_STRING || groupEnd == index.end() ||
            COMPAREVAL(groupEnd->first, first->first) > 0)
            return lowestSlotOf(first, groupEnd);
    }
    std::int32_t m = 0;
    for (std::int32_t i = 1; i < I_NUMB; ++i)
        if (COMPAREVAL(I_PRIORITY[static_cast<std::size_t>(i)], I_PRIORITY[static_cast<std::size_t>(m)]) < 0) m = i;
    return m;
}

// Works as minSlot does, from the top of the index down: the group of largest priorities must be
// clear of its neighbour below by more than the precision, or the scan decides.
std::int32_t CDS_Priority::maxSlot() const
{
    if (I_NUMB == 0) return -1;
    if (outside == 0 && !std::isnan(THEPREC)) {
        const RValue& top = std::prev(index.end())->first;
        const auto groupBegin = index.lower_bound(top);
        if (top.KIND == VALUE_STRING || groupBegin == index.begin() ||
            COMPAREVAL(std::prev(groupBegin)->first, top) < 0)
            return lowestSlotOf(groupBegin, index.end());
    }
    std::int32_t m = 0;
    for (std::int32_t i = 1; i < I_NUMB; ++i)
        if (COMPAREVAL(I_PRIORITY[static_cast<std::size_t>(i)], I_PRIORITY[static_cast<std::size_t>(m)]) > 0) m = i;
    return m;
}

RValue CDS_Priority::FINDMIN() const
{
    const std::int32_t m = minSlot();
    return m < 0 ? RValue() : I_VAL[static_cast<std::size_t>(m)];
}

RValue CDS_Priority::DELETEMIN()
{
    const std::int32_t m = minSlot();
    if (m < 0) return RValue();
    // Copied out before removeSlot, which drops the slot or fills it with another entry.
    RValue result = I_VAL[static_cast<std::size_t>(m)];
    removeSlot(m);
    return result;
}

RValue CDS_Priority::FINDMAX() const
{
    const std::int32_t m = maxSlot();
    return m < 0 ? RValue() : I_VAL[static_cast<std::size_t>(m)];
}

RValue CDS_Priority::DELETEMAX()
{
    const std::int32_t m = maxSlot();
    if (m < 0) return RValue();
    RValue result = I_VAL[static_cast<std::size_t>(m)];
    removeSlot(m);
    return result;
}

void CDS_Priority::ASSIGN(const CDS_Priority* source)
{
    if (!source) return CLEAR();
    if (source == this) return;
    I_NUMB = source->I_NUMB;
    I_VAL = source->I_VAL;
    I_PRIORITY = source->I_PRIORITY;
    rebuildIndex();
}

std::string CDS_Priority::WRITETOSTRING() const
{
    return recordText(KIND_PRIORITY, [&](common::CStream& s) {
        s.WRITEINTEGER(I_NUMB);
        // Priorities are written ahead of the values, and READFROMSTRING reads them in that order.
        // The index is not saved, as it can be made again from the priorities.
        writeValues(s, I_PRIORITY, I_NUMB);
        writeValues(s, I_VAL, I_NUMB);
    });
}

bool CDS_Priority::READFROMSTRING(std::string_view text)
{
    std::vector<RValue> priorities, values;
    const bool ok = readRecord(text, KIND_PRIORITY, [&](common::CStream& s) {
        const std::int32_t n = s.readCount(2 * VALUE_MIN_BYTES);
        readValues(s, priorities, n);
        readValues(s, values, n);
        return true;
    });
    if (!ok) return false;
    I_NUMB = static_cast<std::int32_t>(values.size());
    I_VAL = std::move(values);
    I_PRIORITY = std::move(priorities);
    rebuildIndex();
    return true;
}

// Grid.

namespace {

// Cells for a w x h grid, or false when they cannot be had (sizes below 0 count as 0).
bool makeCells(std::int32_t& w, std::int32_t& h, std::vector<RValue>& out)
{
    // W and H are references, so the caller gets the raised sizes back and stores those.
    w = std::max(w, 0);
    h = std::max(h, 0);
    // Multiplied in 64 bits, since 100000 x 100000 cells no longer fit in 32.
    const std::int64_t cells = static_cast<std::int64_t>(w) * h;
    if (static_cast<std::uint64_t>(cells) > out.max_size()) return false;
    try {
        out.assign(static_cast<std::size_t>(cells), RValue());
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

// A block of cells with both ends included; an end below its start means no cells.
struct RSpan {
    std::int64_t x1, x2, y1, y2;
    bool empty() const { return x1 > x2 || y1 > y2; }
};

// Takes the corners in any order and clips them. On a 10 x 10 grid the corners (12, 3) and (5, -2)
// give columns 5 to 9 and rows 0 to 3. A block wholly outside, or a grid without cells, comes out
// empty.
RSpan region(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t w, std::int64_t h)
{
    return {std::max(std::min(x1, x2), std::int64_t{0}), std::min(std::max(x1, x2), w - 1),
            std::max(std::min(y1, y2), std::int64_t{0}), std::min(std::max(y1, y2), h - 1)};
}

// The disk's bounding square, clipped to the grid while still in doubles, so that huge
// or NaN centres and radii never reach an integer conversion.
RSpan diskSpan(double x, double y, double r, std::int32_t w, std::int32_t h)
{
    const double bounds[4] = {std::floor(x - r), std::ceil(x + r), std::floor(y - r), std::ceil(y + r)};
    for (double b : bounds)
        if (std::isnan(b)) return {0, -1, 0, -1};
    const double x1 = std::max(bounds[0], 0.0), x2 = std::min(bounds[1], w - 1.0);
    const double y1 = std::max(bounds[2], 0.0), y2 = std::min(bounds[3], h - 1.0);
    // A disk beside the grid ends here, before its far bound would be converted: on a grid 10
    // wide, centre 20 and radius 3 give columns 17 to 9.
    if (x1 > x2 || y1 > y2) return {0, -1, 0, -1};
    return {static_cast<std::int64_t>(x1), static_cast<std::int64_t>(x2), static_cast<std::int64_t>(y1),
            static_cast<std::int64_t>(y2)};
}

// Visits the cells of a span, columns ascending and rows ascending within each; VISIT
// returns true to stop.
template <class Grid, class Visit>
void eachCell(Grid& g, const RSpan& s, Visit&& visit)
{
    // Needed for more than speed: a grid without cells has no column whose address could be taken
    // below.
    if (s.empty()) return;
    for (std::int64_t i = s.x1; i <= s.x2; ++i) {
        // Cells lie column by column, cell (i, j) at i * I_H + j; in a grid 3 high, (2, 1) is slot
        // 7.
        auto* column = &g.I_VAL[static_cast<std::size_t>(i) * static_cast<std::size_t>(g.I_H)];
        for (std::int64_t j = s.y1; j <= s.y2; ++j)
            if (visit(column[j], static_cast<std::int32_t>(i), static_cast<std::int32_t>(j))) return;
    }
}

// Narrows the walk to the bounding square and then tests each cell's distance, edge included.
// Centre (2, 2) with radius 1 takes that cell and its four direct neighbours but not the diagonal
// ones. A cell outside the disk returns false, so the walk goes on.
template <class Grid, class Visit>
void eachDiskCell(Grid& g, double x, double y, double r, Visit&& visit)
{
    const long double rr = static_cast<long double>(r) * r;
    eachCell(g, diskSpan(x, y, r, g.I_W, g.I_H), [&](auto& cell, std::int32_t i, std::int32_t j) {
        const long double dx = i - static_cast<long double>(x), dy = j - static_cast<long double>(y);
        return dx * dx + dy * dy <= rr ? visit(cell, i, j) : false;
    });
}

// One statistic over the real cells; the others are not worked out alongside.
enum class EStat { SUM, MAX, MIN, MEAN };
// A visitor for eachCell: it returns false so that the walk covers the whole span, and it passes
// over cells that are not real.
template <EStat what>
struct RStat {
    double value = what == EStat::MAX ? STAT_LOW : what == EStat::MIN ? STAT_HIGH : 0.0;
    std::int64_t count = 0;
    bool operator()(const RValue& cell, std::int32_t, std::int32_t)
    {
        if (cell.KIND != VALUE_REAL) return false;
        if constexpr (what == EStat::MAX)
            value = std::max(value, cell.VAL);
        else if constexpr (what == EStat::MIN)
            value = std::min(value, cell.VAL);
        else
            value += cell.VAL;
        if constexpr (what == EStat::MEAN) ++count;
        return false;
    }
    double result() const
    {
        // With no real cell the mean is 0, not 0 divided by 0.
        if constexpr (what == EStat::MEAN) return count ? value / static_cast<double>(count) : 0.0;
        return value;
    }
};

template <EStat what>
double regionStat(const CDS_Grid& g, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    RStat<what> stat;
    // STAT is passed by reference, so what it gathers during the walk is still here for result().
    eachCell(g, region(x1, y1, x2, y2, g.I_W, g.I_H), stat);
    return stat.result();
}

template <EStat what>
double diskStat(const CDS_Grid& g, double x, double y, double r)
{
    RStat<what> stat;
    eachDiskCell(g, x, y, r, stat);
    return stat.result();
}

// DOOPERATION with the commonest case, adding a real to a real, kept in the loop.
void combine(std::int32_t op, RValue& cell, const RValue& value)
{
    if (op == 2 && cell.KIND == VALUE_REAL && value.KIND == VALUE_REAL)
        cell.VAL += value.VAL;
    else
        DOOPERATION(op, cell, value);
}

}  // namespace

bool CDS_Grid::CREATE(std::int32_t w, std::int32_t h)
{
    if (!makeCells(w, h, I_VAL)) {
        // A failed creation leaves a 0 x 0 grid, so the sizes never promise cells that I_VAL
        // lacks.
        I_W = I_H = 0;
        I_VAL = {};
        return false;
    }
    I_W = w;
    I_H = h;
    return true;
}

// Builds the new cells apart and then moves over the part both sizes share; the rest hold default
// values. On failure the grid stays as it was, unlike in CREATE.
bool CDS_Grid::RESIZE(std::int32_t w, std::int32_t h)
{
    std::vector<RValue> cells;
    if (!makeCells(w, h, cells)) return false;
    const std::int32_t keepW = std::min(w, I_W), keepH = std::min(h, I_H);
    // Cells are moved one by one because the height sets the stride: when a 2 x 3 grid grows to 2
    // x 5, cell (1, 2) goes from slot 5 to slot 7.
    for (std::int32_t x = 0; x < keepW; ++x)
        for (std::int32_t y = 0; y < keepH; ++y)
            cells[static_cast<std::size_t>(x) * h + y] = std::move(at(x, y));
    I_VAL = std::move(cells);
    I_W = w;
    I_H = h;
    return true;
}

void CDS_Grid::CLEAR(const RValue& value) { std::fill(I_VAL.begin(), I_VAL.end(), value); }

void CDS_Grid::CELL_OPERATION(std::int32_t op, std::int32_t x, std::int32_t y, const RValue& value)
{
    if (x >= 0 && x < I_W && y >= 0 && y < I_H) combine(op, at(x, y), value);
}

void CDS_Grid::REGION_OPERATION(std::int32_t op, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                const RValue& value)
{
    eachCell(*this, region(x1, y1, x2, y2, I_W, I_H), [&](RValue& cell, std::int32_t, std::int32_t) {
        combine(op, cell, value);
        return false;
    });
}

void CDS_Grid::DISK_OPERATION(std::int32_t op, double x, double y, double r, const RValue& value)
{
    eachDiskCell(*this, x, y, r, [&](RValue& cell, std::int32_t, std::int32_t) {
        combine(op, cell, value);
        return false;
    });
}

void CDS_Grid::GRID_OPERATION(std::int32_t op, const CDS_Grid& source, std::int32_t x1, std::int32_t y1,
                              std::int32_t x2, std::int32_t y2, std::int32_t xpos, std::int32_t ypos)
{
    // XPOS and YPOS say where the lowest corner of the block lands, taken after the block has been
    // clipped to the source.
    RSpan s = region(x1, y1, x2, y2, source.I_W, source.I_H);
    std::int64_t px = xpos, py = ypos;
    // A negative target position cuts off the start of the block: at XPOS -2, source columns 0 to
    // 4 become 2 to 4 and land from column 0.
    if (px < 0) {
        s.x1 -= px;
        px = 0;
    }
    if (py < 0) {
        s.y1 -= py;
        py = 0;
    }
    // Trims the far side: a block 5 wide placed at column 8 of a grid 10 wide keeps 2 columns. A
    // position beyond the grid makes the span empty.
    if (px + (s.x2 - s.x1) > I_W - 1) s.x2 = s.x1 + I_W - 1 - px;
    if (py + (s.y2 - s.y1) > I_H - 1) s.y2 = s.y1 + I_H - 1 - py;
    if (s.empty()) return;
    // Walking away from the destination reads every source cell of an overlapping copy
    // onto the same grid before it is overwritten.
    const bool columnsUp = s.x1 >= px, rowsUp = s.y1 >= py;
    // These are distances between the ends, one less than the number of cells, hence the <= in
    // both loops.
    const std::int64_t width = s.x2 - s.x1, height = s.y2 - s.y1;
    for (std::int64_t a = 0; a <= width; ++a) {
        const std::int64_t i = columnsUp ? s.x1 + a : s.x2 - a;
        for (std::int64_t b = 0; b <= height; ++b) {
            const std::int64_t j = rowsUp ? s.y1 + b : s.y2 - b;
            const RValue& from = source.at(static_cast<std::int32_t>(i), static_cast<std::int32_t>(j));
            RValue& to = at(static_cast<std::int32_t>(px + i - s.x1), static_cast<std::int32_t>(py + j - s.y1));
            // When a grid is applied to itself in place, FROM and TO are the same cell, the case
            // for which DOOPERATION copies a string before appending.
            DOOPERATION(op, to, from);
        }
    }
}

RValue CDS_Grid::GET_CELL(std::int32_t x, std::int32_t y) const
{
    return x >= 0 && x < I_W && y >= 0 && y < I_H ? at(x, y) : RValue();
}

double CDS_Grid::GET_SUM(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const
{
    return regionStat<EStat::SUM>(*this, x1, y1, x2, y2);
}

double CDS_Grid::GET_MAX(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const
{
    return regionStat<EStat::MAX>(*this, x1, y1, x2, y2);
}

double CDS_Grid::GET_MIN(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const
{
    return regionStat<EStat::MIN>(*this, x1, y1, x2, y2);
}

double CDS_Grid::GET_MEAN(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const
{
    return regionStat<EStat::MEAN>(*this, x1, y1, x2, y2);
}

double CDS_Grid::GET_DISK_SUM(double x, double y, double r) const { return diskStat<EStat::SUM>(*this, x, y, r); }

double CDS_Grid::GET_DISK_MAX(double x, double y, double r) const { return diskStat<EStat::MAX>(*this, x, y, r); }

double CDS_Grid::GET_DISK_MIN(double x, double y, double r) const { return diskStat<EStat::MIN>(*this, x, y, r); }

double CDS_Grid::GET_DISK_MEAN(double x, double y, double r) const { return diskStat<EStat::MEAN>(*this, x, y, r); }

// The first match in column order wins, so one at (1, 9) is found before one at (2, 0). Without a
// match the result keeps the defaults of RFound.
CDS_Grid::RFound CDS_Grid::VALUE_FIND(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                      const RValue& value) const
{
    RFound found;
    eachCell(*this, region(x1, y1, x2, y2, I_W, I_H), [&](const RValue& cell, std::int32_t i, std::int32_t j) {
        if (COMPAREVAL(cell, value) != 0) return false;
        found = {true, i, j};
        return true;
    });
    return found;
}

CDS_Grid::RFound CDS_Grid::VALUE_DISK_FIND(double x, double y, double r, const RValue& value) const
{
    RFound found;
    eachDiskCell(*this, x, y, r, [&](const RValue& cell, std::int32_t i, std::int32_t j) {
        if (COMPAREVAL(cell, value) != 0) return false;
        found = {true, i, j};
        return true;
    });
    return found;
}

void CDS_Grid::SHUFFLE()
{
    // If either side is 0 there are no rounds, so RANDOM_BELOW is never called with 0.
    const std::int64_t rounds = 8 * static_cast<std::int64_t>(I_W) * I_H;
    const auto w = static_cast<std::uint32_t>(I_W), h = static_cast<std::uint32_t>(I_H);
    for (std::int64_t k = 0; k < rounds; ++k) {
        // Both columns are drawn before both rows; another order would turn the same random
        // numbers into a different shuffle.
        const auto xa = static_cast<std::int32_t>(RANDOM_BELOW(w));
        const auto xb = static_cast<std::int32_t>(RANDOM_BELOW(w));
        const auto ya = static_cast<std::int32_t>(RANDOM_BELOW(h));
        const auto yb = static_cast<std::int32_t>(RANDOM_BELOW(h));
        std::swap(at(xa, ya), at(xb, yb));
    }
}

void CDS_Grid::ASSIGN(const CDS_Grid* source)
{
    if (!source) {
        RESIZE(0, 0);
        return;
    }
    if (source == this) return;
    I_W = source->I_W;
    I_H = source->I_H;
    I_VAL = source->I_VAL;
}

std::string CDS_Grid::WRITETOSTRING() const
{
    return recordText(KIND_GRID, [&](common::CStream& s) {
        s.WRITEINTEGER(I_W);
        s.WRITEINTEGER(I_H);
        writeValues(s, I_VAL, static_cast<std::int64_t>(I_VAL.size()));
    });
}

bool CDS_Grid::READFROMSTRING(std::string_view text)
{
    std::int32_t w = 0, h = 0;
    std::vector<RValue> cells;
    const bool ok = readRecord(text, KIND_GRID, [&](common::CStream& s) {
        w = s.READINTEGER();
        h = s.READINTEGER();
        if (w < 0 || h < 0) return false;
        const std::int64_t n = static_cast<std::int64_t>(w) * h;
        // Dividing the bytes left, rather than multiplying N, cannot overflow, and huge sizes in a
        // short text are turned down before anything is reserved.
        if (n > s.remaining() / VALUE_MIN_BYTES) return false;
        cells.reserve(static_cast<std::size_t>(n));
        for (std::int64_t k = 0; k < n; ++k) cells.push_back(readValue(s));
        return true;
    });
    if (!ok) return false;
    // Sizes and cells change together, which keeps I_VAL at exactly I_W * I_H cells, as the slot
    // arithmetic requires.
    I_W = w;
    I_H = h;
    I_VAL = std::move(cells);
    return true;
}

}  // namespace quon
