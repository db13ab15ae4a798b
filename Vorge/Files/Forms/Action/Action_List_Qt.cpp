// Action_List_Qt.cpp: the action list's lines, selection, hints and drags.
#include "Forms/Action/Action_List_Qt.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "Forms/Action/Action_Main.h"
#include "Forms/Action/Action_Main_Qt.h"
#include "Event/Event_Class.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

// Draws line I: the picture 2 pixels in and 1 down, the text 30 in and 4 down, both moved
// right by the line's block indent.
class CActionLineDelegate final : public QStyledItemDelegate {
public:
    // The delegate keeps a reference to the list, not a copy of its event, so painting follows
    // whatever event the list holds at that moment.
    explicit CActionLineDelegate(const TActionList& list) : QStyledItemDelegate(nullptr), list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The row number is the index of the action in the event. With no event there is no
        // action, and a selected row then gets its highlight and nothing else.
        const CEvent* event = list.shownEvent();
        const CAction* action = event ? event->GETACTION(index.row()) : nullptr;
        const bool selected = option.state & QStyle::State_Selected;
        // The view uses one painter for its rows, so the font and pen set here are put back before
        // the next row is drawn.
        painter->save();
        if (selected) painter->fillRect(option.rect, option.palette.highlight());
        if (action) {
            const int indent = ACTION_INDENT(*event, index.row());
            const QRect& r = option.rect;
            ACTION_DRAWIMAGE(*action, *painter, r.left() + 2 + indent, r.top() + 1);
            // The font and pen must be set before the text is drawn: ACTION_DRAWLISTTEXT derives
            // its bold or italic font from the painter's current one. With an indent of 16 the
            // picture starts at 18 and the text at 46 pixels from the row's left edge.
            painter->setFont(option.font);
            painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
            ACTION_DRAWLISTTEXT(*action, *painter, r.left() + 30 + indent, r.top() + 4);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {0, TActionList::LINEHEIGHT};
    }

private:
    const TActionList& list;
};

}  // namespace

TActionList::TActionList(TFamily family, bool multiSelect, QWidget* parent) : QListWidget(parent), kind(family)
{
    // A Qt view does not take ownership of its delegate, so the list is made its parent on the
    // next line and deletes it.
    setItemDelegate(new CActionLineDelegate(*this));
    itemDelegate()->setParent(this);
    setUniformItemSizes(true);
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The popup is asked for in mousePressEvent, so Qt's own context menu handling is switched
    // off.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void TActionList::setEvent(CEvent* event)
{
    // The pointer is kept, and painting, hints and drags read through it later. Set another event
    // or none before the shown one is destroyed.
    shown = event;
    FILLINACTIONS();
}

void TActionList::FILLINACTIONS()
{
    // Call this again after actions were added, removed or reordered: lines and actions are
    // matched by index alone, and the accessible text is stored at this point.
    clear();
    if (shown == nullptr) return;
    for (std::int32_t i = 0; i < shown->E_NUMBER(); ++i) {
        auto* line = new QListWidgetItem(this);
        line->setSizeHint(QSize(0, LINEHEIGHT));
        // The line is drawn by hand; assistive technology reads its text from here.
        line->setData(Qt::AccessibleTextRole, QString::fromStdString(ACTION_LISTTEXT(*shown->GETACTION(i))));
    }
}

int TActionList::widthShowing(const CEvent& event) const
{
    // As the lines draw them: the picture and the text 30 pixels in, past the block indent.
    int widest = 0;
    // A line with an indent of 16 and a text 100 pixels wide needs 30 + 16 + 100 = 146. The frame
    // on both sides, the scroll bar and 4 spare pixels are added once at the end.
    for (std::int32_t i = 0; i < event.E_NUMBER(); ++i)
        widest = std::max(widest, 30 + ACTION_INDENT(event, i) + ACTION_LISTTEXTWIDTH(*event.GETACTION(i), font()));
    return widest + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 4;
}

int TActionList::lineAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

QRect TActionList::lineRect(int line) const
{
    // A line outside the list gives an empty rectangle, so a caller may pass the -1 that lineAt
    // returns.
    return line >= 0 && line < count() ? visualItemRect(item(line)) : QRect();
}

std::vector<int> TActionList::selectedLines() const
{
    std::vector<int> lines;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected()) lines.push_back(i);
    return lines;
}

void TActionList::selectLine(int line)
{
    // A line outside the list leaves the present selection as it is.
    if (line < 0 || line >= count()) return;
    clearSelection();
    setCurrentRow(line, QItemSelectionModel::ClearAndSelect);
}

void TActionList::selectAllLines()
{
    // In single selection mode this does nothing.
    if (selectionMode() == QAbstractItemView::ExtendedSelection) selectAll();
}

RActionDrag TActionList::dragFrom(int line, bool alt) const
{
    RActionDrag drag;
    drag.source = RActionDrag::TSource::List;
    // The list is passed on without const because the receiver of the drag gets a pointer through
    // which it may change the source.
    drag.list = const_cast<TActionList*>(this);
    drag.copy = alt;
    const CAction* action = shown && line >= 0 ? shown->GETACTION(line) : nullptr;
    // Returning before item is set leaves the drag without a line, which startDrag and accepts
    // recognise by an item below 0.
    if (action == nullptr) return drag;
    drag.item = line;
    drag.libraryId = action->ACT_LIBID;
    drag.actionId = action->ACT_ID;
    return drag;
}

bool TActionList::dropAt(const RActionDrag& drag, const QPoint& point)
{
    if (acceptsDrag && !acceptsDrag(drag)) return false;
    const int line = lineAt(point);
    // Both values are in viewport coordinates, so scrolling cancels out: a point at 60 in a line
    // whose top is at 52 gives 8. Below the last line the height is 0 and the line is -1.
    const int yInLine = line >= 0 ? point.y() - lineRect(line).top() : 0;
    if (dropped) dropped(drag, line, yInLine);
    return true;
}

std::string TActionList::hintAt(const QPoint& point) const
{
    const int line = lineAt(point);
    const CAction* action = shown && line >= 0 ? shown->GETACTION(line) : nullptr;
    return action ? ACTION_HINTTEXT(*action) : "Drag actions here";
}

// A left press is remembered for startDrag, which Qt calls later without a position. Other buttons
// do not reach the base class, so the selection is handled here for them.
void TActionList::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const int line = lineAt(point);
    if (event->button() == Qt::LeftButton) {
        pressLine = line;
        pressAlt = event->modifiers() & Qt::AltModifier;
        // The editor is told before the base class handles the press, so it still sees the
        // selection from before the click.
        if (pressed) pressed(line, pressAlt);
        QListWidget::mousePressEvent(event);
        return;
    }
    // A press on a line that is already selected keeps a selection of several lines, so that a
    // popup command can apply to all of them.
    if (line >= 0 && !item(line)->isSelected()) selectLine(line);
    // NoUpdate moves the current line without touching the selection.
    if (line >= 0) setCurrentRow(line, QItemSelectionModel::NoUpdate);
    if (menuRequested) menuRequested(event->globalPosition().toPoint(), line);
}

void TActionList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int line = lineAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && line >= 0 && opened) opened(line);
}

// This replaces the view's own drag, which would remove the selected rows itself after a move.
void TActionList::startDrag(Qt::DropActions)
{
    // A drag from no line carries nothing.
    const RActionDrag drag = dragFrom(pressLine, pressAlt);
    if (drag.item < 0) return;
    // The drag object must be on the heap: Qt deletes it when the drag is over.
    auto* qdrag = new QDrag(this);
    qdrag->setMimeData(ACTIONDRAG_MIMEDATA(drag));
    qdrag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

bool TActionList::accepts(const QMimeData* data, RActionDrag& drag) const
{
    if (!ACTIONDRAG_READ(data, drag)) return false;
    // A drag from a list needs both a line and a list that is still there, as the receiver works
    // on the source through them. Drags from other sources skip this test.
    if (drag.source == RActionDrag::TSource::List && (drag.item < 0 || drag.list.isNull())) return false;
    return !acceptsDrag || acceptsDrag(drag);
}

void TActionList::dragEnterEvent(QDragEnterEvent* event)
{
    RActionDrag drag;
    if (accepts(event->mimeData(), drag))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TActionList::dragMoveEvent(QDragMoveEvent* event)
{
    // The view scrolls while a drag nears its edge; whether the drag is taken is ours.
    QListWidget::dragMoveEvent(event);
    RActionDrag drag;
    if (accepts(event->mimeData(), drag))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TActionList::dropEvent(QDropEvent* event)
{
    RActionDrag drag;
    if (!accepts(event->mimeData(), drag)) {
        event->ignore();
        return;
    }
    // The editor moves or copies the action itself; the drag's own action only says done.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // dropAt asks acceptsDrag a second time after accepts did, so that callback must give the same
    // answer twice and have no side effects.
    dropAt(drag, event->position().toPoint());
}

bool TActionList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The editor's own hintsShown wins over the preference when it is set.
        if (hintsShown ? hintsShown() : PREF_ACTIONHINTS)
            QToolTip::showText(help->globalPos(), QString::fromStdString(hintAt(help->pos())), viewport());
        else
            QToolTip::hideText();
        // The tooltip event counts as handled even when hints are off, so the base class does not
        // show one of its own.
        return true;
    }
    return QListWidget::viewportEvent(event);
}

}  // namespace vorge
