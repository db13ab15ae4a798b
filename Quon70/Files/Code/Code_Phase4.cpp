// Code_Phase4.cpp: the tree optimiser, one post-order walk in source order. A var
// declaration makes later unprefixed uses of its names local anywhere in the code piece.
#include "Code/Code_Phase4.h"

#include <algorithm>
#include <unordered_set>

#include "Code/Face/Code_Error.h"
#include "Code/Code_Operator.h"
#include "Support/Support_Limits.h"

namespace quon {

namespace {

class COptimizer {
public:
    explicit COptimizer(const CCode& code) : code(code) {}

    void OPTIMIZE_TOKEN(RToken& node) {
        // The parser keeps trees within MAX_TREE_DEPTH, which bounds this recursion; the
        // frame holds no more than an index so that each level costs little stack.
        RToken* children = node.ITEMS.data();
        const std::size_t count = node.ITEMS.size();
        for (std::size_t k = 0; k < count; ++k) {
            OPTIMIZE_TOKEN(children[k]);
            if (G_CODE_ERROR_OCCURED)
                return;
        }
        rewrite(node);
    }

private:
    [[gnu::noinline]] void rewrite(RToken& node) {
        switch (node.KIND) {
        case NODE_VAR: ADD_LOCAL(node); break;
        case NODE_VARIABLE:
            CHECK_LOCAL(node);
            OPTIMIZE_VARIABLE(node);
            break;
        case NODE_UNARY: OPTIMIZE_UNARY(node); break;
        case NODE_BINARY: OPTIMIZE_BINARY(node); break;
        default: break;
        }
    }

    // Locals have no count limit: a set replaces the fixed table of declared ids.
    void ADD_LOCAL(const RToken& node) {
        for (const RToken& child : node.ITEMS)
            locals.insert(child.IND);
    }
    bool IS_LOCAL(std::int32_t id) const { return locals.count(id) != 0; }

    static bool isConstant(const RToken& node) { return node.KIND == NODE_CONSTANT; }

    void CHECK_LOCAL(RToken& node) {
        RToken& object = node.ITEMS[0];
        if (isConstant(object) && object.VALUE.KIND == VALUE_REAL && object.VALUE.VAL == DESIGNATOR_UNPREFIXED &&
            IS_LOCAL(node.IND))
            object.VALUE.VAL = DESIGNATOR_LOCAL;
    }

    void OPTIMIZE_VARIABLE(RToken& node) {
        const RToken& object = node.ITEMS[0];
        if (!isConstant(object) || node.ITEMNUMB() != 1)
            return;
        if (object.VALUE.KIND == VALUE_STRING) {
            CODE_REPORT_ERROR(code, object.POSITION, "Left hand side must be a real value.");
            return;
        }
        node.KIND = NODE_SIMPLE_VARIABLE;
        node.IND2 = ROUND_DESIGNATOR(object.VALUE.VAL);
    }

    static void becomeConstant(RToken& node, RValue&& value) {
        node.KIND = NODE_CONSTANT;
        node.IND = 0;
        node.VALUE = std::move(value);
        node.ITEMS.clear();
        node.ITEMS.shrink_to_fit();
    }

    void OPTIMIZE_UNARY(RToken& node) {
        const RToken& operand = node.ITEMS[0];
        if (!isConstant(operand))
            return;
        RValue value = operand.VALUE;
        if (PERFORMUNARYOPERATION(code, operand.POSITION, node.IND, value))
            becomeConstant(node, std::move(value));
    }

    // The length of the string a binary operation would make, 0 for any other result.
    static double stringResultBytes(std::int32_t op, const RValue& left, const RValue& right) {
        if (op == common::SYM_PLUS && left.KIND == VALUE_STRING && right.KIND == VALUE_STRING)
            return static_cast<double>(left.STR.size()) + static_cast<double>(right.STR.size());
        if (op == common::SYM_TIMES && left.KIND == VALUE_REAL && right.KIND == VALUE_STRING)
            return std::max(ROUND_HALF_EVEN(left.VAL), 0.0) * static_cast<double>(right.STR.size());
        return 0;
    }

    void OPTIMIZE_BINARY(RToken& node) {
        const RToken& left = node.ITEMS[0];
        const RToken& right = node.ITEMS[1];
        if (!isConstant(left) || !isConstant(right))
            return;
        // A large string would be built at every compile, whether the code runs or not;
        // left to run time (a count that is no number too), it is built, or refused as too
        // long, only when it runs.
        if (!(stringResultBytes(node.IND, left.VALUE, right.VALUE) <= common::FOLD_STRING_MAX_BYTES))
            return;
        RValue value = left.VALUE;
        if (PERFORMBINARYOPERATION(code, right.POSITION, node.IND, value, right.VALUE))
            becomeConstant(node, std::move(value));
    }

    const CCode& code;
    std::unordered_set<std::int32_t> locals;   // ids declared by var so far
};

}  // namespace

bool CODE_OPTIMIZE(const CCode& code, RToken& root) {
    G_CODE_ERROR_OCCURED = false;
    COptimizer optimizer(code);
    optimizer.OPTIMIZE_TOKEN(root);
    return !G_CODE_ERROR_OCCURED;
}

}  // namespace quon
