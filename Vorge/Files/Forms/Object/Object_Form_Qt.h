// Object_Form_Qt.h: the object editor: a sub-window of the main window's area with the
// object's properties on the left, its events and the selected event's actions in the
// middle and the action palette on the right; the action list's menu, keys, drops and
// palette clicks, which the time-line editor shares; and the maker the object list uses.
#pragma once
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>

#include "Forms/Action/Action_List_Qt.h"
#include "Forms/Object/Object_Form.h"
#include "Forms/Resource/Resource_Form_Qt.h"

class QAction;
class QBoxLayout;
class QHBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiSubWindow;
class QMenu;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace vorge {


// A window with an action list; a drag between lists finds the rules of the list it left
// through it.
class IActionListOwner {
public:
    virtual ~IActionListOwner() = default;
    virtual CActionListRules& ACTIONRULES() = 0;
};

// The widths an editor window's three columns want, kept by the window.
struct RColumnWidths {
    const int* first;
    const int* events;
    const int* actions;
};

// The action list of an editor window with its menu and keys, what a drop or a palette
// click does, and the palette in its pages.
class CActionListPanel {
public:
    // ANYBUTTON: any mouse button released over a palette button adds its action (the
    // time-line editor), else only the right one.
    CActionListPanel(QWidget* window, TActionList::TFamily family, bool multiSelect, bool anyButton,
                     CActionListRules& rules);

    // Shows the event's actions again.
    void FILLINACTIONS();
    // Shows them and selects LINE (nothing for -1).
    void showAndSelect(std::int32_t line);
    // Empties the pages and fills them from the loaded libraries.
    void RECREATEACTIONPANEL();
    // A mouse button released over a palette button.
    void PALETTERELEASED(std::int32_t libraryId, std::int32_t actionId, Qt::MouseButton which);
    // A drop on LINE (-1 below the last) at YINLINE pixels below its top; the list calls it
    // once the drag has ended.
    void DROPPED(const RActionDrag& drag, int line, int yInLine);

    // Lays WINDOW's columns out in ROW: FIRST (the properties, or the moments' commands),
    // the events and the actions, each wanting the width WANTED gives as the window opens
    // (what WANTED points to lives as long as the window); where the window is narrower
    // FIRST gives way first, down to its least, then the actions down to 25 characters of
    // a text, then the events, then the actions again. The
    // palette stands beside the columns where the window has the room the columns need
    // whatever they hold: FIRST its least, the events EVENTSNEEDED (their longest lines)
    // and the actions the longest line an action of the palette makes with its first values
    // (and 25 characters of a text); a narrower window folds it under the events and the
    // actions.
    void layOut(QWidget* window, QHBoxLayout* row, QWidget* first, QWidget* events, QWidget* actions,
                const RColumnWidths& wanted, int eventsNeeded);
    // The width the window opens at to give every column what it wants, the actions the
    // room of the palette's longest line at least, and the palette its place beside them.
    int openingWidth(const RColumnWidths& wanted) const;
    bool paletteFolded() const { return folded; }
    // The least width at which the action list shows the first 25 characters of a text.
    int readableWidth() const;
    // The width of the action list whose lines are LINES pixels wide.
    int listWidth(int lines) const;
    // The width the palette takes beside the columns.
    int paletteWidth() const;

    // The menu's commands, as its items and keys run them.
    void EDITVALUES();
    void CUT();
    void COPY();
    void PASTE();
    void DELETE();
    void SELECTALL();
    void CLEAR();

    TActionList* ACTIONLIST;
    QTabWidget* ACTIONPAGES;
    QMenu* LISTMENU;
    QAction *EDITVALUESITEM, *CUTITEM, *COPYITEM, *PASTEITEM, *DELETEITEM, *SELECTALLITEM, *CLEARITEM;

private:
    void openMenu(const QPoint& globalPoint);
    std::int32_t firstSelected() const;

    CActionListRules& rules;
    const bool anyButton;
    bool folded = false;
    // The window's margins and gaps around the columns, and the palette's width beside them.
    int around = 0, besideWidth = 0;
    // The width of the action list that shows whole the line of each action the palette
    // offers, with its first values.
    int offeredWidth = 0;
};

// A box that shows the name of the object's sprite, parent or mask, a click on it opening
// their menu: a name wider than the box ends in dots, and the box's tip then gives it whole.
class TNameBox final : public QPushButton {
public:
    // HINT is the box's tip while its name shows whole.
    explicit TNameBox(const QString& hint);
    void setName(const QString& name);
    const QString& name() const { return whole; }
    // The width at which the box shows SHOWN whole.
    int widthShowing(const QString& shown) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();
    QString whole;
    const QString hint;
};

class TObjectForm final : public TPropertiesForm, public IActionListOwner {
public:
    explicit TObjectForm(std::int32_t index);

    CObjectProperties& rules() { return props; }
    CActionListRules& ACTIONRULES() override { return props.ACTIONS; }
    CActionListPanel& actions() { return *panel; }

    // The controls take the object's values; filling them counts as no edit.
    void FILLINPROPERTIES();
    void FILLINSPRITEINFO();
    // The event list from the rules' lines, the selected one selected, and its actions.
    void FILLINEVENTS();

    // The event commands: the event selector, then the rules.
    void ADDEVENT();
    void CHANGEEVENT();
    void DUPLICATEEVENT();
    void DELETEEVENT();
    // Another window changed the game: the events, the sprite and its picture shown may
    // name an object or a sprite that changed or went; reloaded libraries make a new palette.
    void followChange(const RChange& change);

    // The parts, for the tests.
    QLineEdit* NAMEEDIT;
    TNameBox *SPRITENAME, *PARENTNAME, *MASKNAME;
    QPushButton *NEWSPRITEBTN, *EDITSPRITEBTN, *SHOWINFORMATIONBTN, *OKBTN;
    QToolButton *SPRITEMENU, *PARENTMENU, *MASKMENU;
    QLabel* SPRITEIMG;
    QCheckBox *VISIBLECHECK, *SOLIDCHECK, *PERSISTENTCHECK;
    QSpinBox* DEPTHVALUE;
    QWidget* ADVANCEDPANEL;
    QListWidget* EVENTLIST;
    QPushButton *ADDEVENTBTN, *DELETEEVENTBTN, *CHANGEEVENTBTN;
    QMenu* EVENTSMENU;
    QAction *ADDEVENTITEM, *CHANGEEVENTITEM, *DUPLICATEEVENTITEM, *DELETEEVENTITEM;

protected:
    bool CLOSEQUERY(bool closedWithOk) override { return props.CLOSEQUERY(closedWithOk); }
    void CLOSED() override;

private:
    QVBoxLayout* buildLeftColumn();
    QVBoxLayout* buildEventColumn();
    // The width at which the action list shows the texts of every event whole.
    int actionsWidth() const;
    // The width at which the event list shows every line an object may have whole, a
    // collision's aside.
    int eventsWidth() const;
    // How much wider than they are the sprite, parent and mask boxes must be to show the
    // names they show now whole.
    int namesWider() const;
    // Runs an edit handler; a change it stored shows the properties again.
    template <class Edit> void edit(Edit change);

    CObjectProperties props;
    std::unique_ptr<CActionListPanel> panel;
    // The widths the columns want, taken when the window opens: they stay while the user
    // edits, and the same object opens with the same columns.
    int propertiesWanted = 0, eventsWanted = 0, actionsWanted = 0;
    const RColumnWidths wanted{&propertiesWanted, &eventsWanted, &actionsWanted};
    bool filling = false;
};

// Opens the editor of the object in slot INDEX; the list keeps the handle.
std::unique_ptr<IResourceForm> OBJECT_SHOWFORM(std::int32_t index);

}  // namespace vorge
