// Action_List_Qt.h: the list of an event's actions that the object editor and the
// time-line editor share: a line of 26 pixels per action with its picture and its text,
// indented by blocks; selection, hints, opening a line, the popup request, and the drag
// and drop of actions from the palette and between lists. What a drop or a command does
// to the event is the editor's: the list reports and the editor decides.
#pragma once
#include <QListWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Forms/Library/Library_Main_Qt.h"

namespace vorge {

class CEvent;

class TActionList final : public QListWidget {
public:
    // Which editor the list belongs to; a drag tells the receiving list where it came from.
    enum class TFamily { Object, TimeLine };
    static constexpr int LINEHEIGHT = 26;
    // The least width at which a line shows its picture and the start of its text.
    static constexpr int LEASTWIDTH = 120;

    // MULTISELECT: several lines can be selected (the object editor), else one.
    TActionList(TFamily family, bool multiSelect, QWidget* parent = nullptr);

    TFamily family() const { return kind; }

    // The event whose actions the list shows; none empties it. The list does not own it.
    void setEvent(CEvent* event);
    CEvent* shownEvent() const { return shown; }
    // Rebuilds the lines from the event, one per action; the selection is cleared.
    void FILLINACTIONS();
    // The width at which the list shows every line of EVENT whole, beside a vertical
    // scroll bar.
    int widthShowing(const CEvent& event) const;

    // The line under a point of the list's viewport, -1 below the last line.
    int lineAt(const QPoint& point) const;
    QRect lineRect(int line) const;
    // The selected lines in list order.
    std::vector<int> selectedLines() const;
    // Makes LINE the only selected line and the current one; nothing outside the list.
    void selectLine(int line);
    void selectAllLines();

    // The drag a left press on LINE with ALT held would start: none (-1 item) off the lines.
    RActionDrag dragFrom(int line, bool alt) const;
    // A drop of DRAG at POINT of the viewport, as a real drop calls it: false when the list
    // does not accept the drag.
    bool dropAt(const RActionDrag& drag, const QPoint& point);
    // The hint over POINT: the action's hint text, or "Drag actions here" below the lines.
    std::string hintAt(const QPoint& point) const;

    // Set by the editor. Whether a drag may be dropped here (none: every drag).
    std::function<bool(const RActionDrag& drag)> acceptsDrag;
    // A drop: the line under the point (-1 below the last one) and the point's height
    // inside that line, from 0 to LINEHEIGHT - 1.
    std::function<void(const RActionDrag& drag, int line, int yInLine)> dropped;
    // A double click on a line.
    std::function<void(int line)> opened;
    // A press of another button than the left one, the line under the mouse already made
    // the selection when it was not selected; LINE is -1 below the last line.
    std::function<void(const QPoint& globalPoint, int line)> menuRequested;
    // A left press: the line under the mouse (-1 for none) and whether Alt was held.
    std::function<void(int line, bool alt)> pressed;
    // Hints show while this is true; without it, while the action hints preference is on.
    std::function<bool()> hintsShown;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    bool accepts(const QMimeData* data, RActionDrag& drag) const;

    TFamily kind;
    CEvent* shown = nullptr;
    int pressLine = -1;
    bool pressAlt = false;
};

}  // namespace vorge
