// Code_Operator.cpp: unary and binary operators. Reals compare through their difference,
// strings byte by byte; integer operators round halves to even over 64 bits.
#include "Code/Code_Operator.h"

#include <cmath>
#include <limits>

#include "Code/Face/Code_Error.h"
#include "Code/Code_Symbols.h"

namespace quon {

using namespace common;

// Out-of-range input has one marker result, the smallest int64: 1e19, -1e19 and NaN all give it.
// The bit operators and shifts below take their operands through here, so they work on that marker
// too.
std::int64_t ROUND_INT64(double x) noexcept {
    const double r = ROUND_HALF_EVEN(x);
    // 2^63 is exact as a double; anything at or beyond it (and NaN) has no int64.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        return std::numeric_limits<std::int64_t>::min();
    // The range test above must come first, since converting a double that does not fit is
    // undefined in C++.
    return static_cast<std::int64_t>(r);
}

// Values within int64 are clamped to the int32 range, so 3e9 gives 2147483647. Beyond int64 the
// marker of ROUND_INT64 arrives instead and is clamped from below, so 1e19 gives -2147483648.
std::int32_t ROUND_DESIGNATOR(double x) noexcept {
    const std::int64_t r = ROUND_INT64(x);
    if (r < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (r > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

namespace {

// Gives false so that an operator can report and leave in one return statement.
bool fail(const CCode& code, std::int32_t position, std::string_view message) {
    CODE_REPORT_ERROR(code, position, message);
    return false;
}

// -1, 0 or 1 for a real or string pair of one kind.
int compare(const RValue& a, const RValue& b) {
    if (a.KIND == VALUE_REAL) {
        double d = a.VAL - b.VAL;
        // The difference is NaN when either side is, and also for two infinities of the same sign.
        // The result 2 then matches none of the tests for -1, 0 or 1, so only the not-equal
        // operator holds, as with compareReals in the quick path.
        return d < 0 ? -1 : (d > 0 ? 1 : (d == 0 ? 0 : 2));  // 2: unordered (NaN)
    }
    // Bytes compare as unsigned, and a string that is a prefix of the other counts as less.
    int c = a.STR.view().compare(b.STR.view());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

double boolean(bool b) { return b ? 1.0 : 0.0; }

double shiftLeft(std::int64_t a, std::int64_t n) {
    // Shifting a 64-bit value by a negative count or by 64 and more is undefined in C++, so those
    // counts give 0 here.
    if (n < 0 || n >= 64)
        return 0.0;
    return static_cast<double>(static_cast<std::int64_t>(static_cast<std::uint64_t>(a) << n));
}

double shiftRight(std::int64_t a, std::int64_t n) {
    if (n < 0 || n >= 64)
        return 0.0;
    // The shift goes through the unsigned type, so zeros enter from the left and the sign is not
    // copied: -1 shifted by 60 gives 15. A count of 0 leaves a negative number as it was.
    return static_cast<double>(static_cast<std::int64_t>(static_cast<std::uint64_t>(a) >> n));
}

const char* wrongKinds(std::int32_t op) {
    switch (op) {
    case SYM_PLUS: return "Wrong type of arguments to +.";
    case SYM_MINUS: return "Wrong type of arguments to -.";
    case SYM_TIMES: return "Wrong type of arguments to *.";
    case SYM_DIVIDE: return "Wrong type of arguments to /.";
    case SYM_DIV: return "Wrong type of arguments to div.";
    case SYM_MOD: return "Wrong type of arguments to mod.";
    case SYM_AND: return "Wrong type of arguments for &&.";
    case SYM_OR: return "Wrong type of arguments for ||.";
    case SYM_XOR: return "Wrong type of arguments for ^^.";
    case SYM_BIT_OR: return "Wrong type of arguments for |.";
    case SYM_BIT_AND: return "Wrong type of arguments for &.";
    case SYM_BIT_XOR: return "Wrong type of arguments for ^.";
    case SYM_SHIFT_LEFT: return "Wrong type of arguments for <<.";
    case SYM_SHIFT_RIGHT: return "Wrong type of arguments for >>.";
    default: return "Cannot compare arguments.";
    }
}

constexpr const char* TOO_LONG = "Resulting string is too long.";

}  // namespace

bool PERFORMUNARYOPERATION(const CCode& code, std::int32_t position, std::int32_t op, RValue& value) {
    if (value.KIND != VALUE_REAL)
        return fail(code, position, "Wrong type of arguments to unary operator.");
    switch (op) {
    case SYM_NOT: value.VAL = realNot(value.VAL); return true;
    case SYM_PLUS: return true;
    case SYM_MINUS: value.VAL = -value.VAL; return true;
    case SYM_BIT_NOT:
        // The operand is rounded first: 2.5 becomes 2 and gives -3.
        value.VAL = static_cast<double>(~ROUND_INT64(value.VAL));
        return true;
    default: return fail(code, position, "Internal error: unknown unary operator.");
    }
}

// The result replaces LEFT; on false the error has been reported and LEFT is unchanged. realOp in
// Code_Numeric.h works out many of the same operators for reals, so a change to their results here
// must be made there as well.
bool PERFORMBINARYOPERATION(const CCode& code, std::int32_t position, std::int32_t op, RValue& left,
                            const RValue& right) {
    const bool reals = left.KIND == VALUE_REAL && right.KIND == VALUE_REAL;
    // A reference: assigning to it below stores the result and leaves the other members of LEFT
    // alone, including any text.
    double& a = left.VAL;
    const double b = right.VAL;
    switch (op) {
    case SYM_ASSIGN:
    case SYM_EQUAL:
    case SYM_NOT_EQUAL:
    case SYM_LESS:
    case SYM_LESS_EQUAL:
    case SYM_GREATER_EQUAL:
    case SYM_GREATER: {
        // Mixed kinds are an error even for equality; they do not simply compare as unequal.
        if (left.KIND != right.KIND)
            return fail(code, position, "Cannot compare arguments.");
        int c = compare(left, right);
        bool result = false;
        switch (op) {
        case SYM_LESS: result = c == -1; break;
        case SYM_LESS_EQUAL: result = c == -1 || c == 0; break;
        case SYM_GREATER_EQUAL: result = c == 1 || c == 0; break;
        case SYM_GREATER: result = c == 1; break;
        case SYM_NOT_EQUAL: result = c != 0; break;
        default: result = c == 0; break;
        }
        left.setReal(boolean(result));
        return true;
    }
    case SYM_PLUS:
        if (reals) {
            a += b;
            return true;
        }
        if (left.KIND != VALUE_STRING || right.KIND != VALUE_STRING)
            return fail(code, position, wrongKinds(op));
        // Summed in 64 bits and checked before appending, so a refused concatenation leaves LEFT
        // whole.
        if (static_cast<std::int64_t>(left.STR.size()) + static_cast<std::int64_t>(right.STR.size()) >
            RString::MAX_LENGTH)
            return fail(code, position, TOO_LONG);
        left.STR.append(right.STR.view());
        return true;
    case SYM_TIMES:
        if (reals) {
            a *= b;
            return true;
        }
        // Only a number on the left repeats a string: 3 * "ab" gives "ababab", while "ab" * 3 is
        // refused.
        if (left.KIND != VALUE_REAL || right.KIND != VALUE_STRING)
            return fail(code, position, wrongKinds(op));
        {
            // The count is rounded as a real so that huge counts are refused, not wrapped.
            const double count = ROUND_HALF_EVEN(a);
            const std::string_view unit = right.STR.view();
            RValue result = RValue::string({});
            // A zero, negative or NaN count gives the empty string. The test for an empty unit
            // also keeps the division below from dividing by zero.
            if (count > 0 && !unit.empty()) {
                // Dividing the limit by the unit's length avoids a product that could overflow,
                // and bounds the count before it is converted to an integer.
                if (count > static_cast<double>(RString::MAX_LENGTH / static_cast<std::int64_t>(unit.size())))
                    return fail(code, position, TOO_LONG);
                const auto times = static_cast<std::size_t>(count);
                std::string bytes;
                bytes.reserve(times * unit.size());
                for (std::size_t i = 0; i < times; ++i)
                    bytes.append(unit);
                result.STR = bytes;
            }
            // The unrounded number stays with the text: 2.5 * "ab" gives "abab" with VAL 2.5. It
            // must be copied before the move, which overwrites LEFT and so the number that a
            // refers to.
            result.VAL = a;
            left = std::move(result);
        }
        return true;
    default:
        break;
    }
    // Comparisons, + and * have returned by now; the operators left take two reals only.
    if (!reals) {
        if (op == SYM_MINUS || op == SYM_DIVIDE || op == SYM_DIV || op == SYM_MOD || op == SYM_AND ||
            op == SYM_OR || op == SYM_XOR || op == SYM_BIT_OR || op == SYM_BIT_AND || op == SYM_BIT_XOR ||
            op == SYM_SHIFT_LEFT || op == SYM_SHIFT_RIGHT)
            return fail(code, position, wrongKinds(op));
        return fail(code, position, "Internal error: unknown binary operator.");
    }
    switch (op) {
    case SYM_MINUS: a -= b; return true;
    case SYM_DIVIDE:
        if (b == 0)
            return fail(code, position, "Division by 0.");
        a /= b;
        return true;
    case SYM_DIV:
        if (b == 0)
            return fail(code, position, "Division by 0.");
        a = truncatedQuotient(a, b);
        return true;
    case SYM_MOD:
        if (b == 0)
            return fail(code, position, "Modulo by 0.");
        // The remainder comes from the same quotient as div, so the two agree: with a quotient of
        // -3 for -7 and 2, it is -7 - 2 * -3 = -1.
        a = a - b * truncatedQuotient(a, b);
        return true;
    case SYM_AND: a = boolean(TRUTH(a) && TRUTH(b)); return true;
    case SYM_OR: a = boolean(TRUTH(a) || TRUTH(b)); return true;
    case SYM_XOR: a = boolean(TRUTH(a) != TRUTH(b)); return true;
    // Both operands are rounded to integers first, so 2.5 | 1 is 2 | 1 = 3. Going back to a
    // double, results beyond 2^53 may lose low bits.
    case SYM_BIT_OR: a = static_cast<double>(ROUND_INT64(a) | ROUND_INT64(b)); return true;
    case SYM_BIT_AND: a = static_cast<double>(ROUND_INT64(a) & ROUND_INT64(b)); return true;
    case SYM_BIT_XOR: a = static_cast<double>(ROUND_INT64(a) ^ ROUND_INT64(b)); return true;
    case SYM_SHIFT_LEFT: a = shiftLeft(ROUND_INT64(a), ROUND_INT64(b)); return true;
    case SYM_SHIFT_RIGHT: a = shiftRight(ROUND_INT64(a), ROUND_INT64(b)); return true;
    default: return fail(code, position, "Internal error: unknown binary operator.");
    }
}

}  // namespace quon
