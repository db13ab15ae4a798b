// TimeLine_Form_Qt.cpp: the time-line editor's widgets.
#include "Forms/TimeLine/TimeLine_Form_Qt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "Support/Support_Shell_Qt.h"

namespace vorge {

namespace {

// The width of the panel of the name and the buttons where the window has room for it.
constexpr int kPanelWidth = 200;

// The width at which a line edit shows TEXT whole with the caret after it: the text, the
// two pixels the edit keeps on either side, its text margins and its frame.
int widthShowing(const QLineEdit& edit, const QString& text)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QMargins margins = edit.textMargins();
    const QSize inner(edit.fontMetrics().horizontalAdvance(text) + 2 * 2 + 1 + margins.left() + margins.right(),
                      edit.fontMetrics().height());
    return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, inner, &edit).width();
}

// The width at which a list shows a line of TEXT whole beside its vertical scroll bar: the
// text, the item's margins, the scroll bar and the frame.
int widthListing(const QListWidget& list, const QString& text)
{
    const QStyle* style = list.style();
    const int itemMargins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    return list.fontMetrics().horizontalAdvance(text) + itemMargins +
           style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list) + 2 * list.frameWidth();
}

}  // namespace

// The left panel: the name and the moment buttons.
QWidget* TTimeLineForm::buildLeftPanel()
{
    auto* leftPanel = new QWidget;
    auto* left = new QVBoxLayout(leftPanel);
    // The window's own margins frame the panel; the width goes to the action list.
    left->setContentsMargins(0, 0, 0, 0);
    // The label stands over the field, so that the panel is no wider than the name.
    auto* nameLabel = new QLabel("&Name:");
    NAMEEDIT = new QLineEdit;
    NAMEEDIT->setToolTip("The name of the time line");
    // The buttons below are narrow: the field keeps room for the names the editor gives.
    NAMEEDIT->setMinimumWidth(widthShowing(*NAMEEDIT, "timeline000"));
    nameLabel->setBuddy(NAMEEDIT);
    setFocusProxy(NAMEEDIT);
    left->addWidget(nameLabel);
    left->addWidget(NAMEEDIT);
    const auto button = [left](const char* caption, const char* hint) {
        auto* made = new QPushButton(caption);
        made->setToolTip(hint);
        left->addWidget(made);
        return made;
    };
    ADDEVENTBTN = button("Add", "Click here to add another moment");
    CHANGEEVENTBTN = button("Change", "Change the moment");
    DELETEEVENTBTN = button("Delete", "Delete the currently selected moment");
    DUPLICATEEVENTBTN = button("Duplicate", "Duplicates the moment");
    SHIFTEVENTBTN = button("Shift", "Shift moments by an amount");
    MERGEEVENTBTN = button("Merge", "Merges a number of moments into one");
    CLEAREVENTBTN = button("Clear", "Clears all moments");
    left->addStretch();
    OKBTN = addOkButton(left);
    return leftPanel;
}

TTimeLineForm::TTimeLineForm(std::int32_t index) : props(index)
{
    setWindowTitle("Time Line Properties");
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumSize(SHELL_LEASTSIZE({544, 380}));
    resize(741, 383);

    QWidget* leftPanel = buildLeftPanel();

    // The middle: the moments and the selected moment's actions side by side.
    auto* moments = new QVBoxLayout;
    moments->addWidget(new QLabel("Moments:"));
    EVENTLIST = new QListWidget;
    EVENTLIST->setAccessibleName("Moments");
    EVENTLIST->setContextMenuPolicy(Qt::CustomContextMenu);
    moments->addWidget(EVENTLIST, 1);
    EVENTSMENU = new QMenu(this);
    ADDITEM = EVENTSMENU->addAction("Add Moment");
    CHANGEITEM = EVENTSMENU->addAction("Change Moment");
    DELETEITEM = EVENTSMENU->addAction("Delete Moment");
    EVENTSMENU->addSeparator();
    SHIFTITEM = EVENTSMENU->addAction("Shift Moments");
    MERGEITEM = EVENTSMENU->addAction("Merge Moments");

    panel = std::make_unique<CActionListPanel>(this, TActionList::TFamily::TimeLine, false, true, props.ACTIONS);
    auto* actionColumn = new QVBoxLayout;
    actionColumn->addWidget(new QLabel("Actions:"));
    actionColumn->addWidget(panel->ACTIONLIST, 1);

    SHELL_COMPACTBUTTONS(leftPanel);
    auto* momentColumn = new QWidget;
    moments->setContentsMargins(0, 0, 0, 0);
    momentColumn->setLayout(moments);
    auto* actionHolder = new QWidget;
    actionColumn->setContentsMargins(0, 0, 0, 0);
    actionHolder->setLayout(actionColumn);
    // The name and the buttons get their panel's width of 200 pixels, the moments the width
    // of a step's line and the actions that of their texts as the window opens. Where the
    // window is narrower the panel gives way first, down to what its name field and buttons
    // need, then the actions.
    panelWanted = kPanelWidth;
    momentsWanted = widthListing(*EVENTLIST, "Step 99999");
    panel->layOut(this, new QHBoxLayout(this), leftPanel, momentColumn, actionHolder, wanted, momentsWanted);

    connect(NAMEEDIT, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!filling) props.NAMECHANGED(t.toStdString());
    });
    const std::pair<QPushButton*, bool (CTimeLineProperties::*)()> commands[] = {
        {ADDEVENTBTN, &CTimeLineProperties::ADDMOMENT},         {CHANGEEVENTBTN, &CTimeLineProperties::CHANGEMOMENT},
        {DELETEEVENTBTN, &CTimeLineProperties::DELETEMOMENT},   {DUPLICATEEVENTBTN, &CTimeLineProperties::DUPLICATEMOMENT},
        {SHIFTEVENTBTN, &CTimeLineProperties::SHIFTMOMENTS},    {MERGEEVENTBTN, &CTimeLineProperties::MERGEMOMENTS},
        {CLEAREVENTBTN, &CTimeLineProperties::CLEARMOMENTS}};
    for (const auto& [pushed, run] : commands)
        connect(pushed, &QPushButton::clicked, this, [this, run = run] { command(run); });
    const std::pair<QAction*, bool (CTimeLineProperties::*)()> items[] = {
        {ADDITEM, &CTimeLineProperties::ADDMOMENT},     {CHANGEITEM, &CTimeLineProperties::CHANGEMOMENT},
        {DELETEITEM, &CTimeLineProperties::DELETEMOMENT}, {SHIFTITEM, &CTimeLineProperties::SHIFTMOMENTS},
        {MERGEITEM, &CTimeLineProperties::MERGEMOMENTS}};
    for (const auto& [item, run] : items) connect(item, &QAction::triggered, this, [this, run = run] { command(run); });
    okOnEnter();

    connect(EVENTLIST, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling) return;
        props.SELECTMOMENT(row);
        panel->FILLINACTIONS();
    });
    connect(EVENTLIST, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QListWidgetItem* line = EVENTLIST->itemAt(at);
        const int row = line ? EVENTLIST->row(line) : -1;
        props.SELECTMOMENT(row);
        filling = true;
        EVENTLIST->setCurrentRow(row);
        filling = false;
        panel->FILLINACTIONS();
        for (QAction* item : {CHANGEITEM, DELETEITEM, SHIFTITEM, MERGEITEM}) item->setEnabled(row >= 0);
        EVENTSMENU->popup(EVENTLIST->viewport()->mapToGlobal(at));
    });

    filling = true;
    NAMEEDIT->setText(QString::fromStdString(TIMELINE_NAME(props.INDEX)));
    filling = false;
    FILLINMOMENTS();
    actionsWanted = std::max({int(TActionList::LEASTWIDTH), panel->readableWidth(), actionsWidth()});
}

int TTimeLineForm::actionsWidth() const
{
    int widest = 0;
    for (std::int32_t i = 0; i < props.COUNT(); ++i)
        if (const CEvent* moment = props.THEDATA->GETEVENT(i))
            widest = std::max(widest, panel->ACTIONLIST->widthShowing(*moment));
    return panel->listWidth(widest);
}

void TTimeLineForm::command(bool (CTimeLineProperties::*run)())
{
    if ((props.*run)()) FILLINMOMENTS();
}

void TTimeLineForm::FILLINMOMENTS()
{
    filling = true;
    EVENTLIST->clear();
    for (std::int32_t i = 0; i < props.COUNT(); ++i)
        EVENTLIST->addItem(QString::fromStdString(TIMELINE_MOMENTTEXT(props.THEDATA->GETSTEP(i))));
    EVENTLIST->setCurrentRow(props.SELECTED);
    filling = false;
    panel->FILLINACTIONS();
}

void TTimeLineForm::CLOSED()
{
    TIMELINE_PROPERTIES_CLOSED(props.INDEX);
}

std::unique_ptr<IResourceForm> TIMELINE_SHOWFORM(std::int32_t index)
{
    if (!TIMELINE_EXISTS(index)) return nullptr;
    return FORM_SHOW<TTimeLineForm>(index);
}

}  // namespace vorge
