// Code_Phase4.cpp: the tree optimiser, one post-order walk in source order. A var
// declaration makes later unprefixed uses of its names local anywhere in the code piece.
#include "Code/Code_Phase4.h"

#include <unordered_set>

#include "Code/Code_Error.h"
#include "Code/Code_Operator.h"

namespace quon {

namespace {

class COptimizer {
public:
    explicit COptimizer(const CCode& code) : code(code) {}

    void OPTIMIZE_TOKEN(RToken& node) {
        // The parser keeps trees within MAX_TREE_DEPTH, which bounds this recursion.
        for (RToken& child : node.ITEMS) {
            OPTIMIZE_TOKEN(child);
            if (G_CODE_ERROR_OCCURED)
                return;
        }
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

private:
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

    void OPTIMIZE_BINARY(RToken& node) {
        const RToken& left = node.ITEMS[0];
        const RToken& right = node.ITEMS[1];
        if (!isConstant(left) || !isConstant(right))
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
