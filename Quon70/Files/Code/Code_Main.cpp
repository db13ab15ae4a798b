// Code_Main.cpp: the shared string, tree clearing, the code object's life and the
// compile pipeline, the in-memory text scrambling and the name finders.
#include "Code/Face/Code_Main.h"

#include <utility>

#include "Code/Face/Code_Error.h"
#include "Code/Code_Phase2.h"
#include "Code/Code_Phase3.h"
#include "Code/Code_Phase4.h"
#include "Code/Face/Code_Variable.h"
#include "SDL/SDL_Logger.h"

namespace quon {

// ---- RString ----

RString::RString(std::string_view text) {
    // Empty text allocates nothing; a null buffer stands for the empty string.
    if (!text.empty()) {
        buf = std::make_unique<Buffer>().release();
        buf->bytes.assign(text);
    }
}

void RString::freeBuffer() noexcept {
    // The member buf keeps its old address afterwards, so it must be reset or overwritten before
    // the string is used again.
    std::unique_ptr<Buffer> last(buf);  // the last holder frees the bytes
}

// Gives bytes that this string alone holds, ready for writing: a missing buffer is created, a
// shared one is copied, and a sole one is returned as it is.
std::string& RString::own() {
    if (!buf) {
        buf = std::make_unique<Buffer>().release();
    } else if (buf->refs > 1) {
        // The copy is finished before the count drops, so a failed allocation leaves this string
        // and the other holders unchanged.
        auto copy = std::make_unique<Buffer>();
        copy->bytes = buf->bytes;
        --buf->refs;
        buf = copy.release();
    }
    return buf->bytes;
}

void RString::assign(std::string_view text) {
    if (text.empty()) {
        release();
        return;
    }
    // A sole holder can overwrite in place and reuse its capacity; a shared buffer must not change
    // under the other holders.
    if (buf && buf->refs == 1) {
        buf->bytes.assign(text.data(), text.size());  // may alias: assign copes
        return;
    }
    // The new buffer is built before the old one is let go, so text may point into the bytes being
    // replaced.
    RString fresh(text);
    *this = std::move(fresh);
}

void RString::append(std::string_view text) {
    if (text.empty())
        return;
    if (buf && buf->refs > 1) {
        // Shared: build the joined bytes once rather than copying then appending.
        auto joined = std::make_unique<Buffer>();
        joined->bytes.reserve(buf->bytes.size() + text.size());
        joined->bytes.append(buf->bytes).append(text);
        // At least one other holder remains, so the old buffer is not freed here. With three
        // holders, the count falls to 2 and this string moves to the joined buffer.
        --buf->refs;
        buf = joined.release();
        return;
    }
    own().append(text.data(), text.size());
}

void RString::reserve(std::size_t n) {
    // Reserving 0 neither creates a buffer nor separates a shared one; any other size does both
    // through own().
    if (n > 0)
        own().reserve(n);
}

// ---- tree nodes ----

void CODE_TOKEN_INIT(RToken& token, std::int32_t position) {
    // Clearing leaves POSITION alone, which is why it is set separately here.
    CODE_TOKEN_CLEAR(token);
    token.POSITION = position;
}

void CODE_TOKEN_CLEAR(RToken& token) {
    // Destroying the items drops the whole subtree below this node.
    token.ITEMS.clear();
    token.ITEMS.shrink_to_fit();
    token.KIND = NODE_EMPTY;
    token.IND = 0;
    token.IND2 = 0;
    token.VALUE = RValue();
    // -1 means no slot; 0 would be a valid one.
    token.SLOT = -1;
    token.CACHE = nullptr;
}

// ---- scrambling ----

namespace {

struct RScrambleMaps {
    unsigned char forward[256];
    unsigned char backward[256];
};

// A fixed seed and a fixed number of swaps drive a small generator over the identity;
// any bijection will do since the scrambled text never leaves the program.
constexpr RScrambleMaps makeMaps() {
    RScrambleMaps maps{};
    for (int i = 0; i < 256; ++i)
        maps.forward[i] = static_cast<unsigned char>(i);
    std::uint32_t seed = 0x5EED1234u;
    for (int n = 0; n < 1000; ++n) {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on; signed overflow
        // would not even compile in a constant expression.
        seed = seed * 1664525u + 1013904223u;
        int a = static_cast<int>((seed >> 8) & 255u);
        int b = static_cast<int>((seed >> 16) & 255u);
        // A swap only reorders the values, so forward keeps each byte value exactly once, also
        // when a equals b.
        unsigned char t = maps.forward[a];
        maps.forward[a] = maps.forward[b];
        maps.forward[b] = t;
    }
    // Inverts the table: if forward[65] is 200, backward[200] becomes 65. Since forward is a
    // bijection, every entry gets filled.
    for (int i = 0; i < 256; ++i)
        maps.backward[maps.forward[i]] = static_cast<unsigned char>(i);
    return maps;
}

constexpr RScrambleMaps MAPS = makeMaps();

std::string mapBytes(std::string_view text, const unsigned char (&map)[256]) {
    std::string out(text.size(), '\0');
    // Going through unsigned char keeps the index within 0 .. 255; where char is signed, byte 0xE9
    // would otherwise index at -23.
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(map[static_cast<unsigned char>(text[i])]);
    return out;
}

}  // namespace

std::string STR_ENCRYPT(std::string_view text) { return mapBytes(text, MAPS.forward); }
std::string STR_DECRYPT(std::string_view text) { return mapBytes(text, MAPS.backward); }

// ---- the code object ----

CCode::CCode(std::string_view text, bool isExpression)
    : I_KIND(isExpression ? CODE_EXPRESSION : CODE_PROGRAM), I_STR(STR_ENCRYPT(text)) {}

std::string CCode::GETTEXT() const { return STR_DECRYPT(I_STR); }

// Script calls keep a pointer to the code they found (XCallee) for one generation, so raising it
// makes them look again instead of using this object.
CCode::~CCode() { ++CODE_GENERATION; }

// Runs the passes in order, text to first list, second list, tree and optimized tree, and stops at
// the first that fails. The object's tree and I_COMPILED are set only after all succeed, so a
// failed compile leaves it uncompiled.
bool CCode::COMPILE() {
    constexpr std::string_view where = "CCode.Compile";
    const auto note = [where](std::string_view step) {
        if (!CQuietErrors::active())
            common::LOGERROR(step, where);
    };
    ++CODE_GENERATION;
    // Compiled code is refused before anything is replaced, so its existing tree stays usable.
    // This message is logged even while CQuietErrors is active.
    if (I_COMPILED) {
        common::LOGERROR("Internal Error: Recompiling compiled code.", where);
        G_CODE_ERROR_OCCURED = true;
        return false;
    }
    const std::string text = GETTEXT();
    RTokenList1 list1;
    // Clears what an earlier compile left behind, so the flag speaks for this one.
    G_CODE_ERROR_OCCURED = false;
    if (!common::CODE_CONVERT1(text, list1)) {
        // The last token gives the error position, so the list must not be empty when the first
        // pass fails.
        CODE_REPORT_ERROR(*this, list1.ITEMS.back().POSITION, "Unexpected symbol.");
        note("Code_Convert1 FAILED.");
        return false;
    }
    RTokenList2 list2;
    if (!CODE_CONVERT2(*this, list1, list2)) {
        note("Code_Convert2 FAILED.");
        return false;
    }
    // The later passes read only the second list, so the first is released early.
    list1 = RTokenList1();
    RToken root;
    if (I_KIND == CODE_PROGRAM) {
        if (!CODE_CONVERT3_PROGRAM(*this, list2, root)) {
            note("Code_Convert3_Program FAILED.");
            return false;
        }
    } else if (!CODE_CONVERT3_EXPRESSION(*this, list2, root)) {
        note("Code_Convert3_Expression FAILED.");
        return false;
    }
    list2 = RTokenList2();
    if (!CODE_OPTIMIZE(*this, root)) {
        note("Code_Optimize FAILED.");
        return false;
    }
    I_TOKEN = std::move(root);
    // An expression reduced to a single constant, such as `5`, has its value copied out and its
    // kind changed, so it can be told from one that needs a run. Programs keep their kind.
    if (I_KIND == CODE_EXPRESSION && I_TOKEN.KIND == NODE_CONSTANT) {
        I_VALUE = I_TOKEN.VALUE;
        I_KIND = CODE_CONSTANT;
    }
    I_COMPILED = true;
    return true;
}

}  // namespace quon
