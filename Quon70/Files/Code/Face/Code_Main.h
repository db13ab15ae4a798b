// Code_Main.h: what every phase of the script engine shares: the script value RValue,
// the token records, the compiled tree RToken, the code object CCode, the argument slots
// and the name finders the compiler asks.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Code/Code_Phase1.h"

namespace quon {

using common::RToken1;
using common::RTokenList1;

// A byte string shared by reference count (single thread, so the count is plain).
// Copies share the bytes; a change to shared bytes copies them first, so appending to a
// string only one value holds grows it in place. The empty string holds no buffer.
class RString {
public:
    // The longest string a value may hold (the most a stream string stores).
    static constexpr std::int64_t MAX_LENGTH = 2147483647;

    RString() noexcept = default;
    RString(std::string_view text);
    RString(const RString& other) noexcept : buf(other.buf) { if (buf) ++buf->refs; }
    RString(RString&& other) noexcept : buf(other.buf) { other.buf = nullptr; }
    // Inline: values are copied and dropped on every step of the interpreter.
    RString& operator=(const RString& other) noexcept {
        Buffer* kept = other.buf;  // read first: other may be this string
        if (kept) ++kept->refs;
        release();
        buf = kept;
        return *this;
    }
    RString& operator=(RString&& other) noexcept {
        if (this != &other) {
            release();
            buf = other.buf;
            other.buf = nullptr;
        }
        return *this;
    }
    RString& operator=(std::string_view text) { assign(text); return *this; }
    ~RString() { release(); }

    std::string_view view() const noexcept {
        return buf ? std::string_view(buf->bytes) : std::string_view();
    }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }
    std::size_t size() const noexcept { return buf ? buf->bytes.size() : 0; }
    bool empty() const noexcept { return size() == 0; }
    bool shared() const noexcept { return buf && buf->refs > 1; }
    // Whether any buffer is held, even an empty one: without one, a copy counts nothing.
    bool holdsBuffer() const noexcept { return buf != nullptr; }

    void assign(std::string_view text);
    // Appends in place when this is the only holder; text may point into this string.
    void append(std::string_view text);
    void reserve(std::size_t n);
    void clear() noexcept { release(); }

    friend bool operator==(const RString& a, const RString& b) noexcept { return a.view() == b.view(); }
    friend void swap(RString& a, RString& b) noexcept { std::swap(a.buf, b.buf); }
    friend bool operator==(const RString& a, std::string_view b) noexcept { return a.view() == b; }

private:
    struct Buffer {
        std::int32_t refs = 1;
        std::string bytes;
    };
    void release() noexcept {
        if (buf && --buf->refs == 0) freeBuffer();
        buf = nullptr;
    }
    void freeBuffer() noexcept;
    // Makes the buffer this string's own (copying shared bytes) and returns its bytes.
    std::string& own();
    Buffer* buf = nullptr;
};

inline constexpr std::int32_t VALUE_REAL = 0;
inline constexpr std::int32_t VALUE_STRING = 1;

// The only value type of the script language. Both fields are always present; KIND says
// which one carries the value.
struct RValue {
    std::int32_t KIND = VALUE_REAL;
    double VAL = 0.0;
    RString STR;

    static RValue real(double v) { RValue r; r.VAL = v; return r; }
    static RValue string(std::string_view s) { RValue r; r.KIND = VALUE_STRING; r.STR = s; return r; }
    bool isString() const noexcept { return KIND == VALUE_STRING; }
    void setReal(double v) noexcept { KIND = VALUE_REAL; VAL = v; }
    void setString(std::string_view s) { KIND = VALUE_STRING; STR = s; }
};

// A token after name resolution: SYMBOL as the lexer's, or 5 constant (value in VAL),
// 6 function (IND the function id), 7 variable (IND the variable id).
struct RToken2 {
    std::int32_t SYMBOL = common::SYM_BAD;
    std::int32_t IND = 0;
    RValue VAL;
    std::int32_t POSITION = 0;
};

struct RTokenList2 {
    std::vector<RToken2> ITEMS;
    std::int32_t N() const { return static_cast<std::int32_t>(ITEMS.size()); }
};

// Node kinds of the compiled tree; the statement kinds equal the keyword codes.
inline constexpr std::int32_t NODE_EMPTY_PROGRAM = -2;
inline constexpr std::int32_t NODE_EMPTY = -1;        // a lone ';' (also a cleared node)
inline constexpr std::int32_t NODE_CONSTANT = 5;
inline constexpr std::int32_t NODE_FUNCTION = 6;      // IND function id; children the arguments
inline constexpr std::int32_t NODE_VARIABLE = 7;      // IND variable id; [0] object, [1], [2] indexes
inline constexpr std::int32_t NODE_SIMPLE_VARIABLE = 8;  // IND variable id, IND2 designator; [0] kept
inline constexpr std::int32_t NODE_IF = 13;
inline constexpr std::int32_t NODE_WHILE = 16;
inline constexpr std::int32_t NODE_DO = 17;
inline constexpr std::int32_t NODE_FOR = 18;
inline constexpr std::int32_t NODE_REPEAT = 20;
inline constexpr std::int32_t NODE_EXIT = 21;
inline constexpr std::int32_t NODE_BREAK = 22;
inline constexpr std::int32_t NODE_CONTINUE = 23;
inline constexpr std::int32_t NODE_WITH = 24;
inline constexpr std::int32_t NODE_RETURN = 25;
inline constexpr std::int32_t NODE_SWITCH = 26;
inline constexpr std::int32_t NODE_CASE = 27;
inline constexpr std::int32_t NODE_DEFAULT = 28;
inline constexpr std::int32_t NODE_VAR = 29;
inline constexpr std::int32_t NODE_GLOBALVAR = 30;
inline constexpr std::int32_t NODE_ASSIGN = 101;      // IND the assignment operator code
inline constexpr std::int32_t NODE_BLOCK = 1000;
inline constexpr std::int32_t NODE_UNARY = 1010;      // IND the operator code
inline constexpr std::int32_t NODE_BINARY = 1011;     // IND the operator code

// Object designators of variables and with statements.
inline constexpr std::int32_t DESIGNATOR_SELF = -1;
inline constexpr std::int32_t DESIGNATOR_OTHER = -2;
inline constexpr std::int32_t DESIGNATOR_ALL = -3;
inline constexpr std::int32_t DESIGNATOR_NOONE = -4;
inline constexpr std::int32_t DESIGNATOR_GLOBAL = -5;
inline constexpr std::int32_t DESIGNATOR_UNPREFIXED = -6;
inline constexpr std::int32_t DESIGNATOR_LOCAL = -7;

// Ids: functions below 100000 are built-in, from 100000 scripts, from 500000 extension
// functions; variables below 10000 are built-in, user variables start at 100000.
inline constexpr std::int32_t FIRST_SCRIPT_ID = 100000;
inline constexpr std::int32_t FIRST_EXTENSION_ID = 500000;
inline constexpr std::int32_t FIRST_USER_VARIABLE = 100000;
inline constexpr std::int32_t BUILTIN_VARIABLE_LIMIT = 10000;
inline constexpr int MAX_ARGUMENTS = 16;

// The deepest tree the compiler makes; deeper text fails with "Expression too complex."
// so that no walk of a tree recurses further than this.
inline constexpr int MAX_TREE_DEPTH = 10000;

// One node of a compiled tree. A node owns its children.
struct RToken {
    std::int32_t KIND = NODE_EMPTY;
    std::int32_t IND = 0;
    std::int32_t IND2 = 0;
    std::int32_t POSITION = 0;   // 1-based source position for error texts
    RValue VALUE;
    std::vector<RToken> ITEMS;
    // Left to the interpreter: a slot number (e.g. of a local) and a per-node cache;
    // the compiler sets SLOT to -1 and CACHE to null and never reads them.
    std::int32_t SLOT = -1;
    const void* CACHE = nullptr;

    std::int32_t ITEMNUMB() const noexcept { return static_cast<std::int32_t>(ITEMS.size()); }
};

// A node of kind -1 without children at the position.
void CODE_TOKEN_INIT(RToken& token, std::int32_t position);
// Clears children first, then leaves kind -1, no children, real 0 with empty text.
void CODE_TOKEN_CLEAR(RToken& token);

inline constexpr std::int32_t CODE_PROGRAM = 1;
inline constexpr std::int32_t CODE_EXPRESSION = 2;
inline constexpr std::int32_t CODE_CONSTANT = 3;   // an expression folded to I_VALUE

// One piece of script text, compiled once and run many times.
class CCode {
public:
    // An uncompiled code object holding the text (scrambled in memory).
    CCode(std::string_view text, bool isExpression);
    static std::unique_ptr<CCode> CREATE(std::string_view text, bool isExpression) {
        return std::make_unique<CCode>(text, isExpression);
    }
    // A code object stays where it was made until it is destroyed: script calls keep the
    // script they found by its place (CODE_GENERATION).
    CCode(const CCode&) = delete;
    CCode& operator=(const CCode&) = delete;
    ~CCode();

    // Lexes, resolves names, parses and optimises; true on success. A failure leaves the
    // object uncompiled with the error in CODE_ERROR_STRING.
    bool COMPILE();
    std::string GETTEXT() const;

    std::int32_t I_KIND = CODE_PROGRAM;
    bool I_COMPILED = false;
    std::string I_STR;      // the source text, scrambled
    RToken I_TOKEN;
    RValue I_VALUE;
    // The interpreter's prepared form of I_TOKEN, made on the first run.
    std::shared_ptr<void> I_EXEC;
};

// The byte substitution that keeps source text unreadable in memory.
std::string STR_ENCRYPT(std::string_view text);
std::string STR_DECRYPT(std::string_view text);

// Moves on whenever what looking a script up gives may change: a code object is compiled
// or destroyed, or a prepared program is destroyed. Replacing or removing a script
// destroys its code, so this covers every change of the game's scripts too. A script
// call keeps the script it found while this stands still (Code_Exec).
inline std::uint64_t CODE_GENERATION = 1;

// argument0 .. argument15 of the running script, and the relative flag of the action.
inline std::array<RValue, MAX_ARGUMENTS> ARGUMENT;
// Where the running script's 16 argument slots lie: ARGUMENT for code run from an event
// or an action, the call's own frame while a script called from code runs, so that a
// call passes its arguments without moving the caller's. Everything that reads or writes
// argument slots goes through it.
inline RValue* ARGUMENT_SLOTS = ARGUMENT.data();
inline bool ARGUMENT_RELATIVE = false;

// What the script engine asks the game about names it does not own: the game's scripts,
// its extension functions and its resources. The game's build gives them (Main_Tables);
// tests give their own. Each member answers "none" until then.
struct RGameNames {
    // The index of the game's script of that name, or -1.
    std::int32_t (*SCRIPT_FIND)(std::string_view name) = [](std::string_view) { return -1; };
    // Where script INDEX keeps its compiled code (empty before the game is prepared); null
    // when there is no such script.
    const std::unique_ptr<CCode>* (*SCRIPT_CODE)(std::int32_t index) =
        [](std::int32_t) -> const std::unique_ptr<CCode>* { return nullptr; };
    // The id of the extension function of that name, or -1; its declared argument count
    // (-1 any number, -100 for an id no package has).
    std::int32_t (*EXTENSION_FUNCTION_GETID)(std::string_view name) = [](std::string_view) { return -1; };
    std::int32_t (*EXTENSION_FUNCTION_GETARGUMENTS)(std::int32_t id) = [](std::int32_t) { return -100; };
    // The index of the resource of that name, the kinds tried in the build's order, or -1.
    std::int32_t (*RESOURCE_FIND)(std::string_view name) = [](std::string_view) { return -1; };
    // The names of an object, of a time line and of a room, for error messages.
    std::string (*OBJECT_NAME)(std::int32_t index) = [](std::int32_t) { return std::string("<undefined>"); };
    std::string (*TIMELINE_NAME)(std::int32_t index) = [](std::int32_t) { return std::string("<undefined>"); };
    std::string (*ROOM_NAME)(std::int32_t index) = [](std::int32_t) { return std::string("<undefined>"); };
};
inline RGameNames CODE_GAME_NAMES;

}  // namespace quon
