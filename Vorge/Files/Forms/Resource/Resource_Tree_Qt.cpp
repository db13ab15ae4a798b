// Resource_Tree_Qt.cpp: the resource tree's own drawing, mouse, keys and in-place editing.
#include "Forms/Resource/Resource_Tree_Qt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "Resource/Resource_Icon.h"
#include "Resource/Resource_Kinds.h"
#include "Support/Support_Shell_Qt.h"

namespace vorge {

namespace {

// Draws the resource tree straight from the model in THETREE and turns mouse and keys into
// selection, folding, renaming and moving of its nodes. rows() flattens the open nodes into a
// list, and painting, hit testing and key moves work from a row's position in it times
// rowHeight(). Changes of the game come back through refresh(), which first drops a rename or drag
// whose node has gone. The selection lives in THETREE, while lastSelected holds what the window
// was last told. Press, move and release share the drag fields, which forgetDrag() clears.
const QColor kMinus(255, 0, 0);
const QColor kPlus(0, 128, 0);
const QColor kLeafEdge(128, 128, 128);

// The caption editor: Return keeps the text, Escape drops it, leaving keeps it.
class CCaptionEdit final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void(bool keep)> done;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // These keys end the edit here and are not passed on to QLineEdit.
            if (done) done(event->key() != Qt::Key_Escape);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        if (done) done(true);
    }
};

QString toQt(const std::string& text)
{
    return QString::fromStdString(text);
}

// Draws a one pixel frame inside the rectangle: QRect's right and bottom are the last pixels it
// covers, so a box 9 wide at left 4 gets its right edge at 12.
void outline(QPainter& p, const QRect& r, const QColor& c)
{
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
}

// Compares addresses only and does not read through the wanted pointer, so it can be asked about a
// node that may already be deleted. Unlike rows(), it also looks inside closed folders.
bool inTree(const RTreeNode* wanted)
{
    if (!wanted) return false;
    bool found = false;
    const auto walk = [&](auto& self, const RTreeNode* node) -> void {
        if (found) return;
        if (node == wanted) {
            found = true;
            return;
        }
        for (const auto& child : node->children) self(self, child.get());
    };
    for (const auto& top : THETREE.top) walk(walk, top.get());
    return found;
}

}  // namespace

QIcon RESOURCETREE_ICON(std::int32_t index)
{
    const QPixmap pixmap = SHELL_PIXMAP(RESOURCE_ICON(index));
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

TResourceTreeView::TResourceTreeView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    setMouseTracking(false);
    // Each change of the game ends in refresh(), whatever kind of change it was.
    listening = CHANGES().LISTEN([this](const RChange&) { refresh(); });
    updateScrollBars();
}

void TResourceTreeView::refresh()
{
    // The node being renamed no longer exists, so the typed text is dropped. This and the drag
    // check come before the painting, which compares nodes with dropTarget.
    if (editing && !inTree(editing)) finishRename(false);
    if ((dragged && !inTree(dragged)) || (dropTarget && !inTree(dropTarget))) forgetDrag();
    updateScrollBars();
    viewport()->update();
    // The model selects the nodes its commands make; the window hears of it as of a click.
    if (THETREE.selected != lastSelected) {
        lastSelected = THETREE.selected;
        if (onSelectionChanged) onSelectionChanged();
    }
}

// Lists a node before its children and skips what lies under a closed node, so the order is that
// of the screen from top to bottom. Top entries have level 0. The list is built anew at each call
// and holds plain pointers, good only until the model changes.
std::vector<TResourceTreeView::RRow> TResourceTreeView::rows() const
{
    std::vector<RRow> out;
    const auto walk = [&](auto& self, RTreeNode* node, int level) -> void {
        out.push_back({node, level});
        if (!node->expanded) return;
        for (const auto& child : node->children) self(self, child.get(), level + 1);
    };
    for (const auto& top : THETREE.top) walk(walk, top.get(), 0);
    return out;
}

int TResourceTreeView::rowIndexOf(const RTreeNode* node) const
{
    const std::vector<RRow> all = rows();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].node == node) return static_cast<int>(i);
    return -1;
}

int TResourceTreeView::rowHeight() const
{
    // A font 12 pixels high would need 16 and gets the least height of 18; one 17 high gets 21.
    return std::max(MINROWHEIGHT, fontMetrics().height() + 4);
}

// Gives the row's place after scrolling, so it may lie above or below the viewport. With rows 18
// high and a scroll of 20, the row at index 3 starts at 3 * 18 - 20 = 34. A node under a closed
// folder gives an empty rectangle.
QRect TResourceTreeView::rowRect(const RTreeNode* node) const
{
    const int index = rowIndexOf(node);
    if (index < 0) return {};
    return QRect(0, index * rowHeight() - verticalScrollBar()->value(), viewport()->width(), rowHeight());
}

RTreeNode* TResourceTreeView::nodeAt(QPoint point) const
{
    // A drag can leave the viewport at the top. Without this test, -5 / 18 would round to 0 and
    // name the first row. Only the height counts here: a point anywhere across the row finds its
    // node.
    if (point.y() < 0) return nullptr;
    const std::vector<RRow> all = rows();
    const int index = (point.y() + verticalScrollBar()->value()) / rowHeight();
    return index < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(index)].node : nullptr;
}

bool TResourceTreeView::shown(const RTreeNode* node) const
{
    return rowIndexOf(node) >= 0;
}

void TResourceTreeView::updateScrollBars()
{
    const std::vector<RRow> all = rows();
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics plain(font()), strong(bold);
    int widest = 0;
    for (const RRow& row : all) {
        // Root captions are painted bold, so they are measured bold; otherwise the widest row
        // could come out too narrow.
        const QFontMetrics& fm = row.node->data.RTYPE == RTYPE_ROOT ? strong : plain;
        widest = std::max(widest, (row.level + 1) * INDENT + RESOURCE_ICON_SIZE + 4 +
                                      fm.horizontalAdvance(toQt(row.node->caption)));
    }
    const int height = static_cast<int>(all.size()) * rowHeight();
    // The range is the part that does not fit: 30 rows of 18 make 540, and a viewport 400 high
    // leaves 140 to scroll. When everything fits, the range is 0.
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(rowHeight());
    horizontalScrollBar()->setRange(0, std::max(0, widest - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void TResourceTreeView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    const QColor highlight = palette().color(QPalette::Highlight);
    const int scrollX = horizontalScrollBar()->value();
    const int scrollY = verticalScrollBar()->value();
    const int height = rowHeight();
    const std::vector<RRow> all = rows();
    // Starts at the first row that is at least partly visible. With a scroll of 40 and rows of 18
    // that is index 2, drawn at 36 - 40 = -4 so that its lower part shows.
    for (std::size_t i = static_cast<std::size_t>(scrollY / height); i < all.size(); ++i) {
        const int y = static_cast<int>(i) * height - scrollY;
        if (y > viewport()->height()) break;
        RTreeNode* node = all[i].node;
        const CResource& data = node->data;
        // A name changed in a properties window shows here first.
        if (data.RTYPE == RTYPE_ITEM && resourceHasList(data.RKIND)) {
            const std::string name = resourceName(data.RKIND, data.INDEX);
            if (name != node->caption) node->caption = name;
        }
        QFont font = this->font();
        font.setBold(data.RTYPE == RTYPE_ROOT);
        p.setFont(font);

        int x = all[i].level * INDENT - scrollX;
        // The box covers 9 by 9 pixels with its middle at x + 8, y + 8. The two 7 pixel bars below
        // cross at that point and stay inside the frame: both for a closed folder, the level one
        // alone for an open one.
        const QRect box(x + 4, y + 4, 9, 9);
        p.fillRect(box, highlight);
        if (node->children.empty()) {
            outline(p, box, kLeafEdge);
        } else {
            outline(p, box, Qt::black);
            const QColor sign = node->expanded ? kMinus : kPlus;
            p.fillRect(QRect(x + 5, y + 8, 7, 1), sign);
            if (!node->expanded) p.fillRect(QRect(x + 8, y + 5, 1, 7), sign);
        }

        x += INDENT;
        p.drawPixmap(x, y, SHELL_PIXMAP(RESOURCE_ICON(RESOURCETREE_IMAGEINDEX(node))));
        x += RESOURCE_ICON_SIZE;
        const QString caption = toQt(node->caption);
        // Measured with the row's own font, so the highlight and the drop frame fit bold captions
        // too.
        const QRect text(x + 2, y + 2, QFontMetrics(font).horizontalAdvance(caption), QFontMetrics(font).height());
        if (node == THETREE.selected) {
            p.fillRect(text.adjusted(-1, -1, 1, 0), highlight);
            p.setPen(palette().color(QPalette::HighlightedText));
        } else {
            p.setPen(palette().color(QPalette::Text));
        }
        p.drawText(text, Qt::AlignLeft | Qt::AlignTop, caption);
        if (dragging && node == dropTarget) {
            p.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
            p.drawRect(text.adjusted(-2, -2, 1, 0));
        }
    }
}

void TResourceTreeView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // The editor was placed for the old size, so the edit ends here and keeps its text.
    if (editing) finishRename(true);
}

void TResourceTreeView::select(RTreeNode* node)
{
    if (!node || THETREE.selected == node) return;
    THETREE.selected = node;
    // Recorded here because this method reports the selection itself; refresh() would otherwise
    // report the same node a second time.
    lastSelected = node;
    const QRect row = rowRect(node);
    if (!row.isNull()) {
        // Scrolls just far enough to show the whole row. With a viewport 400 high and a row ending
        // at pixel 410, the scroll grows by 410 - 400 + 1 = 11, which puts the row's last pixel at
        // 399.
        if (row.top() < 0) verticalScrollBar()->setValue(verticalScrollBar()->value() + row.top());
        if (row.bottom() >= viewport()->height())
            verticalScrollBar()->setValue(verticalScrollBar()->value() + row.bottom() - viewport()->height() + 1);
    }
    viewport()->update();
    if (onSelectionChanged) onSelectionChanged();
}

void TResourceTreeView::toggle(RTreeNode* node)
{
    node->expanded = !node->expanded;
    select(node);
    refresh();
}

void TResourceTreeView::mousePressEvent(QMouseEvent* event)
{
    // Taking the focus ends an open caption edit and keeps its text before the row under the mouse
    // is looked up.
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    RTreeNode* node = nodeAt(point);
    forgetDrag();
    if (!node) return;
    if (event->button() == Qt::RightButton) {
        // The node is selected before the menu opens, so commands that work on the selection meet
        // the node under the mouse.
        select(node);
        if (onContextMenu) onContextMenu(node, event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    // Top entries never move.
    dragged = node->parent ? node : nullptr;
    pressPoint = point;
    // The box answers over its whole indent column, not just its 9 pixels: at level 2 without
    // scrolling, x from 38 to 56 opens or closes the folder.
    const int boxLeft = node->level() * INDENT - horizontalScrollBar()->value();
    if (!node->children.empty() && point.x() >= boxLeft && point.x() < boxLeft + INDENT)
        toggle(node);
    else
        select(node);
}

void TResourceTreeView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !dragged) return;
    const QPoint point = event->position().toPoint();
    // A press becomes a drag only after the mouse has moved the platform's drag distance, so a
    // slightly shaky click still only selects. Once dragging, the distance no longer matters, even
    // back near the starting point.
    if (!dragging && (point - pressPoint).manhattanLength() < QApplication::startDragDistance()) return;
    dragging = true;
    RTreeNode* target = nodeAt(point);
    dropTarget = RESOURCETREE_CANDROP(dragged, target) ? target : nullptr;
    viewport()->setCursor(dropTarget ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    viewport()->update();
}

void TResourceTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    // The drop must come before forgetDrag(), which clears the dragged node.
    if (event->button() == Qt::LeftButton && dragging) dropDragged(event->position().toPoint());
    forgetDrag();
}

void TResourceTreeView::dropDragged(QPoint point)
{
    RTreeNode* target = nodeAt(point);
    // Asked again for the release point, since dropTarget belongs to the last move.
    if (!RESOURCETREE_CANDROP(dragged, target)) return;
    // The target's row is read before the move, which can shift the rows. Its top and bottom
    // together with the mouse's height let RESOURCETREE_DROPPLACE choose the place.
    const QRect row = rowRect(target);
    // Kept in a local because a refresh() during the drop may clear dragged, and the node is still
    // needed for the selection.
    RTreeNode* moved = dragged;
    RESOURCETREE_DROP(moved, target,
                      RESOURCETREE_DROPPLACE(target->data.RTYPE, row.top(), row.top() + row.height(), point.y()));
    select(moved);
}

void TResourceTreeView::forgetDrag()
{
    // The viewport's cursor is changed only while dragging, so only then is there one to take
    // back.
    if (dragging) viewport()->unsetCursor();
    dragged = nullptr;
    dropTarget = nullptr;
    dragging = false;
    viewport()->update();
}

void TResourceTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    RTreeNode* node = nodeAt(event->position().toPoint());
    if (!node) return;
    const int boxLeft = node->level() * INDENT - horizontalScrollBar()->value();
    const int x = event->position().toPoint().x();
    // Qt sends this event in place of the second press, so a quick second click on the box has to
    // toggle here too. A node that is not an item toggles anywhere on its row if it has children;
    // an item with children does so only in the box column, and elsewhere it is activated.
    if (!node->children.empty() && (node->data.RTYPE != RTYPE_ITEM || (x >= boxLeft && x < boxLeft + INDENT))) {
        toggle(node);
        return;
    }
    select(node);
    if (node->data.RTYPE == RTYPE_ITEM && onActivated) onActivated(node);
}

void TResourceTreeView::keyPressEvent(QKeyEvent* event)
{
    const std::vector<RRow> all = rows();
    RTreeNode* current = THETREE.selected;
    // This is -1 when nothing is selected or the selected node lies under a closed folder; Down
    // then goes to -1 + 1 = 0, the first row.
    const int index = rowIndexOf(current);
    const int last = static_cast<int>(all.size()) - 1;
    // At least one row, so the page keys still move when the viewport is lower than a row.
    const int page = std::max(1, viewport()->height() / rowHeight());
    const auto go = [&](int to) {
        // An empty tree has last = -1, and std::clamp must not be given an upper bound below the
        // lower one. Otherwise moves past either end stop at the first or last row.
        if (last >= 0) select(all[static_cast<std::size_t>(std::clamp(to, 0, last))].node);
    };
    switch (event->key()) {
    case Qt::Key_Up: go(index < 0 ? 0 : index - 1); return;
    case Qt::Key_Down: go(index + 1); return;
    case Qt::Key_Home: go(0); return;
    case Qt::Key_End: go(last); return;
    case Qt::Key_PageUp: go(index - page); return;
    case Qt::Key_PageDown: go(index + page); return;
    case Qt::Key_Left:
        // Left first closes an open folder and, pressed again, goes up to its parent; Right
        // mirrors this by opening first and then stepping to the first child.
        if (current && current->expanded && !current->children.empty())
            toggle(current);
        else if (current && current->parent)
            select(current->parent);
        return;
    case Qt::Key_Right:
        if (current && !current->children.empty()) {
            if (!current->expanded)
                toggle(current);
            else
                select(current->children.front().get());
        }
        return;
    case Qt::Key_Plus:
        if (current && !current->children.empty() && !current->expanded) toggle(current);
        return;
    case Qt::Key_Minus:
        if (current && current->expanded) toggle(current);
        return;
    case Qt::Key_Menu:
        if (current && onContextMenu) {
            const QRect row = rowRect(current);
            // The menu opens under the selected row, or at the viewport's corner when that row is
            // hidden in a closed folder.
            onContextMenu(current, viewport()->mapToGlobal(row.isNull() ? QPoint(0, 0) : row.bottomLeft()));
        }
        return;
    default: QAbstractScrollArea::keyPressEvent(event);
    }
}

void TResourceTreeView::startRename()
{
    RTreeNode* node = THETREE.selected;
    if (!node || node->level() == 0 || editing) return;
    select(node);
    const QRect row = rowRect(node);
    // A node hidden under a closed folder has no row to put the editor on.
    if (row.isNull()) return;
    auto* edit = new CCaptionEdit(viewport());
    editor = edit;
    editing = node;
    // Skips the box column and the icon, so the editor lies over the caption. It reaches to the
    // viewport's right edge but is at least 120 wide, even if that runs past the edge.
    const int left = (node->level() + 1) * INDENT + RESOURCE_ICON_SIZE - horizontalScrollBar()->value();
    edit->setGeometry(left, row.top(), std::max(120, viewport()->width() - left), row.height());
    edit->setText(toQt(node->caption));
    edit->selectAll();
    edit->done = [this](bool keep) { finishRename(keep); };
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
}

bool TResourceTreeView::renaming() const
{
    return editing != nullptr;
}

void TResourceTreeView::finishRename(bool keep)
{
    if (!editor) return;
    QLineEdit* edit = editor;
    RTreeNode* node = editing;
    // Both fields are cleared before the editor is hidden and the focus moves. Losing the focus
    // would otherwise come back here through done and end the same edit twice; with editor null
    // such a call returns at once.
    editor = nullptr;
    editing = nullptr;
    static_cast<CCaptionEdit*>(edit)->done = nullptr;
    const std::string text = edit->text().toStdString();
    edit->hide();
    // Deleted later because this call may come from the editor's own key or focus event, which
    // still has to return through it.
    edit->deleteLater();
    setFocus(Qt::OtherFocusReason);
    // The node may have left the tree during the edit, so it is looked up before the name is given
    // to the model.
    if (keep && inTree(node)) RESOURCETREE_CHANGENAME(node, text);
}

}  // namespace vorge
