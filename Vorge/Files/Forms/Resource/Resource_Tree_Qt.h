// Resource_Tree_Qt.h: the resource tree as the main window shows it: every row drawn by
// the tree's own rules, folders opened and closed, the selection, names edited in place,
// and nodes moved by dragging them onto others of their kind.
#pragma once
#include <QAbstractScrollArea>
#include <QIcon>
#include <functional>

#include "Resource/Resource_Tree.h"

class QLineEdit;

namespace vorge {

// The resource icon at an index, for menus and lists; an empty icon out of range.
QIcon RESOURCETREE_ICON(std::int32_t index);

class TResourceTreeView final : public QAbstractScrollArea {
public:
    static constexpr int INDENT = 19;
    // Rows are at least this high, more when the font needs it.
    static constexpr int MINROWHEIGHT = 18;

    // Shows THETREE and follows every change of the game while it lives.
    explicit TResourceTreeView(QWidget* parent = nullptr);

    // Paints again after the model changed.
    void refresh();
    void select(RTreeNode* node);
    // Starts editing the selected node's caption in place (not for the top entries); the
    // edited text goes to RESOURCETREE_CHANGENAME when the edit ends with Return or the
    // focus leaves, and is dropped with Escape.
    void startRename();
    bool renaming() const;
    int rowHeight() const;

    // The row of a node shown now (its full width, in viewport pixels), an empty one when
    // it is not shown; the node shown at a point, or none.
    QRect rowRect(const RTreeNode* node) const;
    RTreeNode* nodeAt(QPoint point) const;

    // What the main window does with the tree's events.
    std::function<void()> onSelectionChanged;
    std::function<void(RTreeNode* node, QPoint globalPosition)> onContextMenu;
    std::function<void(RTreeNode* node)> onActivated;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct RRow {
        RTreeNode* node;
        int level;
    };
    std::vector<RRow> rows() const;
    int rowIndexOf(const RTreeNode* node) const;
    void updateScrollBars();
    void toggle(RTreeNode* node);
    void finishRename(bool keep);
    void dropDragged(QPoint point);
    void forgetDrag();
    bool shown(const RTreeNode* node) const;

    // The selection last reported to the window.
    const RTreeNode* lastSelected = nullptr;
    RTreeNode* dragged = nullptr;
    RTreeNode* dropTarget = nullptr;
    QPoint pressPoint;
    bool dragging = false;
    QLineEdit* editor = nullptr;
    RTreeNode* editing = nullptr;
    // Last, so it stops before the rest goes.
    CChangeNotice::CListening listening;
};

}  // namespace vorge
