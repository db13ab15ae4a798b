// Variable_List.cpp: the missing-value rule and the saved record of a variable store.
#include "Variable/Variable_List.h"

#include <unordered_set>

#include "Option/Option_Main.h"
#include "Support/Support_Stream.h"

namespace quon {

namespace {

// Answers reads of script variables, with an option deciding what a miss gives, and turns a whole
// store into a record and back. The record holds the version, the number of variables, then for
// each its id, plain value and array rows, each row led by its length. Saving and loading must
// keep to the same order.
constexpr std::int32_t kStoreVersion = 440;
// Smallest encoded sizes, for bounding counts read from damaged records.
constexpr std::int64_t kValueBytes = 4 + 8 + 4;
// Id, plain value and row count: 4 + 16 + 4 = 24 bytes for a variable with no text and no array.
constexpr std::int64_t kVariableBytes = 4 + kValueBytes + 4;

}  // namespace

void WRITEVALUE(common::CStream& out, const RValue& v)
{
    out.WRITEINTEGER(v.KIND);
    out.WRITEREAL(v.VAL);
    out.WRITESTRING(v.STR);
}

RValue READVALUE(common::CStream& in)
{
    RValue v;
    v.KIND = in.READINTEGER();
    v.VAL = in.READREAL();
    v.STR = in.READSTRING();
    return v;
}

bool CVariableList::GETVAR(std::int32_t id, std::int32_t index, RValue& value) const
{
    if (const RVariable* v = lookup(id)) {
        // The cast is needed because element() has no const form; nothing is changed through it.
        if (const RValue* e = const_cast<RVariable*>(v)->element(index)) {
            value = *e;
            return true;
        }
    }
    // Here value is left untouched, so callers must check the result.
    if (!OPTION_VARIABLEERRORS) return false;
    value = RValue();
    return true;
}

void CVariableList::SAVETOSTREAM(common::CStream& out) const
{
    out.WRITEINTEGER(kStoreVersion);
    out.WRITEINTEGER(V_NUMB());
    for (const RVariable& v : V_VARS) {
        out.WRITEINTEGER(v.IND);
        WRITEVALUE(out, v.SIMPLEVALUE);
        out.WRITEINTEGER(static_cast<std::int32_t>(v.VALUE.size()));
        for (const auto& row : v.VALUE) {
            out.WRITEINTEGER(static_cast<std::int32_t>(row.size()));
            for (const RValue& e : row) WRITEVALUE(out, e);
        }
    }
}

bool CVariableList::LOADFROMSTREAM(common::CStream& in)
{
    CLEAR();
    // A store of another version is passed over after its version field.
    if (in.READINTEGER() != kStoreVersion) return !in.failed();
    const std::int32_t n = in.readCount(kVariableBytes);
    V_VARS.reserve(static_cast<std::size_t>(n));
    std::unordered_set<std::int32_t> seen;
    for (std::int32_t i = 0; i < n && !in.failed(); ++i) {
        RVariable v;
        v.IND = in.READINTEGER();
        v.SIMPLEVALUE = READVALUE(in);
        const std::int32_t rows = in.readCount(4);
        v.VALUE.resize(static_cast<std::size_t>(rows));
        for (auto& row : v.VALUE) {
            const std::int32_t len = in.readCount(kValueBytes);
            row.reserve(static_cast<std::size_t>(len));
            for (std::int32_t j = 0; j < len; ++j) row.push_back(READVALUE(in));
        }
        // A remembered position could name the older of two entries, while a full search finds the
        // newer; the flag turns that shortcut off.
        if (!seen.insert(v.IND).second) duplicates = true;
        V_VARS.push_back(std::move(v));
    }
    return !in.failed();
}

}  // namespace quon
