// TimeLine_Form_Qt.h: the time-line editor: a sub-window of the main window's area with
// the name and the moment buttons on the left, the moments and the selected moment's
// actions in the middle and the action palette on the right; and the maker the time-line
// list uses.
#pragma once
#include <memory>

#include "Forms/Object/Object_Form_Qt.h"
#include "Forms/TimeLine/TimeLine_Form.h"

namespace vorge {

class TTimeLineForm final : public TPropertiesForm, public IActionListOwner {
public:
    explicit TTimeLineForm(std::int32_t index);

    CTimeLineProperties& rules() { return props; }
    CActionListRules& ACTIONRULES() override { return props.ACTIONS; }
    CActionListPanel& actions() { return *panel; }

    // The moment list from the time line, the selected moment selected, and its actions.
    void FILLINMOMENTS();
    // Reloaded libraries make a new palette.
    void followChange(const RChange& change)
    {
        if (change.what == TChange::Libraries) panel->RECREATEACTIONPANEL();
    }

    // The parts, for the tests.
    QLineEdit* NAMEEDIT;
    QPushButton *ADDEVENTBTN, *CHANGEEVENTBTN, *DELETEEVENTBTN, *DUPLICATEEVENTBTN, *SHIFTEVENTBTN, *MERGEEVENTBTN,
        *CLEAREVENTBTN, *OKBTN;
    QListWidget* EVENTLIST;
    QMenu* EVENTSMENU;
    QAction *ADDITEM, *CHANGEITEM, *DELETEITEM, *SHIFTITEM, *MERGEITEM;

protected:
    bool CLOSEQUERY(bool closedWithOk) override { return props.CLOSEQUERY(closedWithOk); }
    void CLOSED() override;

private:
    QWidget* buildLeftPanel();
    // The width at which the action list shows the texts of every moment whole.
    int actionsWidth() const;
    // Runs a moment command; one that changed something shows the moments again.
    void command(bool (CTimeLineProperties::*run)());

    CTimeLineProperties props;
    std::unique_ptr<CActionListPanel> panel;
    // The widths the columns want; the actions' are taken as the window opens.
    int panelWanted = 0, momentsWanted = 0, actionsWanted = 0;
    const RColumnWidths wanted{&panelWanted, &momentsWanted, &actionsWanted};
    bool filling = false;
};

// Opens the editor of the time line in slot INDEX; the list keeps the handle.
std::unique_ptr<IResourceForm> TIMELINE_SHOWFORM(std::int32_t index);

}  // namespace vorge
