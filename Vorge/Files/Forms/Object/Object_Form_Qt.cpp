// Object_Form_Qt.cpp: the object editor's widgets and the action list panel both editors use.
#include "Forms/Object/Object_Form_Qt.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "Forms/Action/Action_Form_Qt.h"
#include "Forms/Action/Action_Main_Qt.h"
#include "Forms/Event/Event_Form_Qt.h"
#include "Forms/Library/Library_Main_Qt.h"
#include "Forms/Object/Object_Info_Qt.h"
#include "Library/Library_Main.h"
#include "Support/Support_Shell_Qt.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

constexpr int kTypeRole = Qt::UserRole;
constexpr int kNumberRole = Qt::UserRole + 1;

// An event line: the type's icon 2 pixels down, for a collision the other object's icon
// 20 pixels further, then the short name.
class CEventLineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const std::int32_t type = index.data(kTypeRole).toInt();
        const std::int32_t number = index.data(kNumberRole).toInt();
        const bool selected = option.state & QStyle::State_Selected;
        const QRect& r = option.rect;
        painter->save();
        if (selected) painter->fillRect(r, option.palette.highlight());
        painter->drawPixmap(r.left(), r.top() + 2, EVENTICON(type).pixmap(16, 16));
        int textLeft = 20;
        if (type == common::EV_COLLISION) {
            painter->drawPixmap(r.left() + 20, r.top() + 2,
                                SHELL_PIXMAP(RESOURCE_ICON(OBJECT_IMAGEINDEX(number))));
            textLeft = 40;
        }
        painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
        painter->drawText(r.adjusted(textLeft, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The icons take 20 pixels, a collision's two 40.
        const int icons = index.data(kTypeRole).toInt() == common::EV_COLLISION ? 40 : 20;
        return {QStyledItemDelegate::sizeHint(option, index).width() + icons, 20};
    }
};

// The rules of the editor whose window holds LIST.
CActionListRules* rulesOf(QObject* list)
{
    for (QObject* o = list; o; o = o->parent())
        if (auto* owner = dynamic_cast<IActionListOwner*>(o)) return &owner->ACTIONRULES();
    return nullptr;
}

QAction* menuItem(QMenu* menu, QWidget* keys, const char* caption, const QKeySequence& key = {})
{
    QAction* item = menu->addAction(caption);
    if (!key.isEmpty()) {
        item->setShortcut(key);
        // The keys act on the list they belong to, not on the name field's text.
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        keys->addAction(item);
    }
    return item;
}

// The palette's page tabs keep little room around their captions, so that the tabs of every
// page fit down the palette's side, or along the lists where it is folded under them.
class CNarrowTabs final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int size = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? std::min(size, 8) : size;
    }
};

// Folds the palette (FOLD true) or unfolds it as the window's width crosses the width at
// which it fits beside the columns.
class CPaletteFold final : public QObject {
public:
    CPaletteFold(QWidget* window, std::function<int()> unfolded, std::function<void(bool)> fold)
        : QObject(window), window(window), unfolded(std::move(unfolded)), fold(std::move(fold))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window && event->type() == QEvent::Resize) {
            const bool folding = window->width() < unfolded();
            if (folding != folded) {
                folded = folding;
                fold(folding);
            }
        }
        return false;
    }

private:
    QWidget* window;
    std::function<int()> unfolded;
    std::function<void(bool)> fold;
    bool folded = false;
};

// Under the lists the palette's rows hold this many buttons, so that a page needs little
// height.
constexpr int kFoldedColumns = 9;
// The object window's height where the area has room for it.
constexpr int kOpeningHeight = 520;

}  // namespace

void CActionListPanel::layOut(QWidget* window, QHBoxLayout* row, QWidget* first, QWidget* events, QWidget* actions,
                              const RColumnWidths& wanted, int eventsNeeded)
{
    // Narrow margins and gaps leave the lists the room their texts need.
    const QMargins margins = row->contentsMargins();
    row->setContentsMargins(4, margins.top(), 4, margins.bottom());
    row->setSpacing(4);
    auto* split = new QSplitter(Qt::Horizontal);
    split->setHandleWidth(4);
    auto* lists = new QSplitter(Qt::Horizontal);
    lists->setHandleWidth(4);
    auto* middle = new QWidget;
    auto* middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->addWidget(lists, 3);
    split->addWidget(first);
    split->addWidget(middle);
    lists->addWidget(events);
    lists->addWidget(actions);
    row->addWidget(split, 1);
    const int handle = split->handleWidth();
    const int eventsLeast = events->minimumSizeHint().width();
    const RPane columns[] = {{first->minimumSizeHint().width(), [wanted] { return *wanted.first; }},
                             {eventsLeast + handle + TActionList::LEASTWIDTH,
                              [wanted, handle] { return *wanted.events + handle + *wanted.actions; }}};
    SHELL_SHAREPANES(split, {std::begin(columns), std::end(columns)}, {0, 1});
    // The actions keep 25 characters of a text until the events have given way.
    const RPane listPanes[] = {{eventsLeast, [wanted] { return *wanted.events; }},
                               {TActionList::LEASTWIDTH, [wanted] { return *wanted.actions; }, readableWidth()}};
    SHELL_SHAREPANES(lists, {std::begin(listPanes), std::end(listPanes)}, {1, 0, 1});
    around = row->contentsMargins().left() + row->contentsMargins().right() + row->spacing() + 2 * handle;
    row->addWidget(ACTIONPAGES);
    ACTIONPAGES->setMinimumHeight(ACTIONPAGES->tabBar()->sizeHint().height());
    besideWidth = paletteWidth();
    // The palette stays beside the lists while FIRST, given way as far as it gives, leaves
    // the events the room of their longest lines and the actions that of the longest line
    // the palette's actions make: what they hold as the window opens decides nothing.
    const int firstLeast = first->minimumSizeHint().width();
    const int eventsRoom = std::max(eventsLeast, eventsNeeded);
    new CPaletteFold(
        window,
        [this, firstLeast, eventsRoom] {
            return around + firstLeast + eventsRoom + std::max(readableWidth(), offeredWidth) + besideWidth;
        },
        [this, row, middleLayout](bool fold) {
            folded = fold;
            row->removeWidget(ACTIONPAGES);
            middleLayout->removeWidget(ACTIONPAGES);
            // Beside the lists its tabs run down its side and it keeps the width of its grid;
            // under them its tabs run along its top, its rows are long and it takes their
            // width and two fifths of their height, its pages scrolling.
            ACTIONPAGES->setTabPosition(fold ? QTabWidget::North : QTabWidget::East);
            ACTIONPAGES->setSizePolicy(fold ? QSizePolicy::Preferred : QSizePolicy::Maximum,
                                       fold ? QSizePolicy::Ignored : QSizePolicy::Expanding);
            RECREATEACTIONPANEL();
            // Folded, every page shows at least half its grid: scrolled to its top and to its
            // bottom it has shown every button.
            int tallest = 0;
            for (int i = 0; i < ACTIONPAGES->count(); ++i)
                if (auto* page = qobject_cast<QScrollArea*>(ACTIONPAGES->widget(i)); page && page->widget())
                    tallest = std::max(tallest, page->widget()->minimumHeight());
            // Beside the lists it is as tall as its tabs, which then show whole.
            const int tabs = ACTIONPAGES->tabBar()->sizeHint().height();
            ACTIONPAGES->setMinimumHeight(fold ? tabs + (tallest + 1) / 2 + 8 : tabs);
            if (fold) middleLayout->addWidget(ACTIONPAGES, 2);
            else row->addWidget(ACTIONPAGES);
        });
}

int CActionListPanel::openingWidth(const RColumnWidths& wanted) const
{
    return around + *wanted.first + *wanted.events + std::max(*wanted.actions, offeredWidth) + besideWidth;
}

int CActionListPanel::paletteWidth() const
{
    return std::max(ACTIONPAGES->sizeHint().width(), ACTIONPAGES->minimumSizeHint().width());
}

int CActionListPanel::listWidth(int lines) const
{
    // A frame and a scroll bar around the lines.
    return lines + 2 * ACTIONLIST->frameWidth() +
           ACTIONLIST->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ACTIONLIST) + 4;
}

int CActionListPanel::readableWidth() const
{
    // As the lines draw them: the text 30 pixels in.
    return listWidth(30 + ACTIONLIST->fontMetrics().horizontalAdvance(QString("Set the vertical speed to")));
}

CActionListPanel::CActionListPanel(QWidget* window, TActionList::TFamily family, bool multiSelect, bool anyButton,
                                   CActionListRules& listRules)
    : rules(listRules), anyButton(anyButton)
{
    ACTIONLIST = new TActionList(family, multiSelect, window);
    ACTIONLIST->setAccessibleName("Actions");
    ACTIONPAGES = new QTabWidget(window);
    auto* narrowTabs = new CNarrowTabs;
    narrowTabs->setParent(ACTIONPAGES);
    ACTIONPAGES->tabBar()->setStyle(narrowTabs);
    ACTIONPAGES->setTabPosition(QTabWidget::East);
    // The palette keeps the width of its grid and fills the window's height.
    ACTIONPAGES->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    ACTIONPAGES->setAccessibleName("Actions palette");
    LISTMENU = new QMenu(window);
    EDITVALUESITEM = menuItem(LISTMENU, ACTIONLIST, "&Edit Values");
    LISTMENU->addSeparator();
    CUTITEM = menuItem(LISTMENU, ACTIONLIST, "C&ut", QKeySequence(Qt::CTRL | Qt::Key_X));
    COPYITEM = menuItem(LISTMENU, ACTIONLIST, "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    PASTEITEM = menuItem(LISTMENU, ACTIONLIST, "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    LISTMENU->addSeparator();
    DELETEITEM = menuItem(LISTMENU, ACTIONLIST, "&Delete", QKeySequence(Qt::Key_Delete));
    LISTMENU->addSeparator();
    SELECTALLITEM = menuItem(LISTMENU, ACTIONLIST, "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A));
    LISTMENU->addSeparator();
    CLEARITEM = menuItem(LISTMENU, ACTIONLIST, "C&lear");
    QObject::connect(EDITVALUESITEM, &QAction::triggered, ACTIONLIST, [this] { EDITVALUES(); });
    QObject::connect(CUTITEM, &QAction::triggered, ACTIONLIST, [this] { CUT(); });
    QObject::connect(COPYITEM, &QAction::triggered, ACTIONLIST, [this] { COPY(); });
    QObject::connect(PASTEITEM, &QAction::triggered, ACTIONLIST, [this] { PASTE(); });
    QObject::connect(DELETEITEM, &QAction::triggered, ACTIONLIST, [this] { DELETE(); });
    QObject::connect(SELECTALLITEM, &QAction::triggered, ACTIONLIST, [this] { SELECTALL(); });
    QObject::connect(CLEARITEM, &QAction::triggered, ACTIONLIST, [this] { CLEAR(); });
    // Once the menu has gone every item works again, so that its keys always do.
    QObject::connect(LISTMENU, &QMenu::aboutToHide, ACTIONLIST, [this] {
        for (QAction* item : LISTMENU->actions()) item->setEnabled(true);
    });

    ACTIONLIST->acceptsDrag = [family](const RActionDrag& drag) {
        if (drag.source == RActionDrag::TSource::Palette) return true;
        const auto* source = dynamic_cast<const TActionList*>(drag.list.data());
        return source && source->family() == family;
    };
    // A drop may open the argument dialog: it runs once the drag has ended.
    ACTIONLIST->dropped = [this](const RActionDrag& drag, int line, int yInLine) {
        QMetaObject::invokeMethod(
            ACTIONLIST, [this, drag, line, yInLine] { DROPPED(drag, line, yInLine); }, Qt::QueuedConnection);
    };
    ACTIONLIST->opened = [this](int line) {
        if (rules.EDITVALUES(line)) ACTIONLIST->viewport()->update();
    };
    ACTIONLIST->menuRequested = [this](const QPoint& globalPoint, int) { openMenu(globalPoint); };
    ACTIONLIST->hintsShown = [] { return PREF_ACTIONHINTS; };
    rules.EDITACTION = [](CAction& action) { return ACTION_EDITPROPERTIES(&action); };
    rules.REFILL = [this] { FILLINACTIONS(); };
    RECREATEACTIONPANEL();
}

void CActionListPanel::FILLINACTIONS()
{
    ACTIONLIST->setEvent(rules.THEEVENT);
}

void CActionListPanel::showAndSelect(std::int32_t line)
{
    FILLINACTIONS();
    ACTIONLIST->selectLine(line);
}

void CActionListPanel::RECREATEACTIONPANEL()
{
    LIBRARY_DESTROY_PANEL(ACTIONPAGES);
    LIBRARY_CREATE_PANEL(
        ACTIONPAGES,
        [this](TPaletteButton& button, Qt::MouseButton which) {
            PALETTERELEASED(button.libraryId(), button.actionId(), which);
        },
        folded ? kFoldedColumns : PALETTE_COLUMNS);
    // The widest line an action of the palette makes with its first values.
    int widest = 0;
    for (const RPalettePage& page : LIBRARY_PALETTE(PREF_ADVANCED))
        for (const RPaletteItem& item : page.items) {
            CEvent event;
            if (item.kind != RPaletteItem::TKind::Button) continue;
            if (const CAction* action = event.ADD(item.libraryId, item.actionId))
                widest = std::max(widest, 30 + ACTION_LISTTEXTWIDTH(*action, ACTIONLIST->font()));
        }
    offeredWidth = listWidth(widest);
    // The lines draw from the definitions, which may have changed.
    ACTIONLIST->viewport()->update();
}

void CActionListPanel::PALETTERELEASED(std::int32_t libraryId, std::int32_t actionId, Qt::MouseButton which)
{
    // The left button drags from the palette; the object editor adds on the right one only.
    if (!anyButton && which != Qt::RightButton) return;
    showAndSelect(rules.APPENDACTION(libraryId, actionId));
}

void CActionListPanel::DROPPED(const RActionDrag& drag, int line, int yInLine)
{
    const std::int32_t position = ACTIONLIST_DROPPOSITION(line, yInLine, TActionList::LINEHEIGHT, rules.COUNT());
    std::int32_t at = -1;
    if (drag.source == RActionDrag::TSource::Palette) {
        at = rules.DROPACTION(position, drag.libraryId, drag.actionId);
    } else if (CActionListRules* source = rulesOf(drag.list.data())) {
        at = rules.DROPDRAGGED(position, *source, drag.item, drag.copy);
    }
    showAndSelect(at);
}

std::int32_t CActionListPanel::firstSelected() const
{
    const std::vector<int> lines = ACTIONLIST->selectedLines();
    return lines.empty() ? -1 : lines.front();
}

void CActionListPanel::openMenu(const QPoint& globalPoint)
{
    const bool selected = firstSelected() >= 0;
    const bool any = ACTIONLIST->count() > 0;
    for (QAction* item : {EDITVALUESITEM, CUTITEM, COPYITEM, DELETEITEM}) item->setEnabled(selected);
    PASTEITEM->setEnabled(OBJECT_CLIPEVENT().E_NUMBER() > 0);
    SELECTALLITEM->setEnabled(any);
    CLEARITEM->setEnabled(any);
    LISTMENU->popup(globalPoint);
}

void CActionListPanel::EDITVALUES()
{
    const std::int32_t line = ACTIONLIST->currentRow() >= 0 && ACTIONLIST->currentItem()->isSelected()
                                  ? ACTIONLIST->currentRow()
                                  : firstSelected();
    if (rules.EDITVALUES(line)) ACTIONLIST->viewport()->update();
}

void CActionListPanel::CUT()
{
    const std::vector<int> lines = ACTIONLIST->selectedLines();
    if (lines.empty()) return;
    showAndSelect(rules.CUT({lines.begin(), lines.end()}));
}

void CActionListPanel::COPY()
{
    const std::vector<int> lines = ACTIONLIST->selectedLines();
    if (!lines.empty()) rules.COPY({lines.begin(), lines.end()});
}

void CActionListPanel::PASTE()
{
    const std::int32_t at = rules.PASTE(firstSelected());
    if (at >= 0) showAndSelect(at);
}

void CActionListPanel::DELETE()
{
    const std::vector<int> lines = ACTIONLIST->selectedLines();
    if (lines.empty()) return;
    showAndSelect(rules.DELETE({lines.begin(), lines.end()}));
}

void CActionListPanel::SELECTALL()
{
    ACTIONLIST->selectAllLines();
}

void CActionListPanel::CLEAR()
{
    if (rules.COUNT() == 0) return;
    rules.CLEAR();
    FILLINACTIONS();
}

TNameBox::TNameBox(const QString& hint) : hint(hint)
{
    setFlat(true);
    // The box takes the column's width, whatever its name.
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    setStyleSheet("text-align: left;");
    setToolTip(hint);
    // It shows whole what it says without a resource and a name of usual length, whatever the
    // object holds as the window opens, so that the window lays out alike for every object.
    int least = fontMetrics().averageCharWidth() * OBJECT_NAMECHARACTERS;
    for (const char* said : {OBJECT_NOSPRITETEXT, OBJECT_NOPARENTTEXT, OBJECT_SAMEASSPRITETEXT})
        least = std::max(least, widthShowing(QString::fromUtf8(said)));
    setMinimumWidth(least);
}

void TNameBox::setName(const QString& name)
{
    whole = name;
    fit();
}

int TNameBox::widthShowing(const QString& shown) const
{
    ensurePolished();
    QStyleOptionButton option;
    option.initFrom(this);
    option.features |= QStyleOptionButton::Flat;
    option.rect = QRect(0, 0, 400, sizeHint().height());
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    return fontMetrics().horizontalAdvance(shown) + option.rect.width() - contents.width() + 4;
}

void TNameBox::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    fit();
}

void TNameBox::fit()
{
    const QString shown = fontMetrics().elidedText(whole, Qt::ElideRight, width() - widthShowing(QString()));
    // An ampersand in a name is a letter, not the mark of a key.
    QString caption = shown;
    caption.replace('&', "&&");
    if (caption != text()) setText(caption);
    setToolTip(shown == whole ? hint : whole);
}

// The left column: name, sprite, flags, the advanced panel and OK.
QVBoxLayout* TObjectForm::buildLeftColumn()
{
    auto* left = new QVBoxLayout;
    // Labels stand over their fields, so that the column is no wider than its controls.
    auto* nameLabel = new QLabel("&Name:");
    NAMEEDIT = new QLineEdit;
    NAMEEDIT->setToolTip("The name of the object");
    nameLabel->setBuddy(NAMEEDIT);
    setFocusProxy(NAMEEDIT);
    left->addWidget(nameLabel);
    left->addWidget(NAMEEDIT);

    auto* spriteBox = new QGroupBox(" Sprite ");
    spriteBox->setToolTip("The sprite used to represent the object");
    auto* sprite = new QVBoxLayout(spriteBox);
    auto* spriteRow = new QHBoxLayout;
    SPRITEIMG = new QLabel;
    SPRITEIMG->setFixedSize(RESOURCE_ICON_SIZE, RESOURCE_ICON_SIZE);
    SPRITENAME = new TNameBox("");
    SPRITEMENU = new QToolButton;
    SPRITEMENU->setArrowType(Qt::DownArrow);
    // The name has the box's width beside its menu button; the picture stands by the buttons.
    spriteRow->addWidget(SPRITENAME, 1);
    spriteRow->addWidget(SPRITEMENU);
    sprite->addLayout(spriteRow);
    auto* spriteButtons = new QHBoxLayout;
    NEWSPRITEBTN = new QPushButton("New");
    NEWSPRITEBTN->setToolTip("Create a new sprite for this object");
    EDITSPRITEBTN = new QPushButton("Edit");
    EDITSPRITEBTN->setToolTip("Edit the sprite for this object");
    // Narrow margins and gaps: the box is no wider than the column needs for its other
    // controls.
    const QMargins around = sprite->contentsMargins();
    sprite->setContentsMargins(4, around.top(), 4, around.bottom());
    spriteButtons->setSpacing(2);
    // Without a sprite the picture and Edit hide but keep their room: the box is as wide
    // with a sprite as without, and New stays where it is.
    for (QWidget* part : {static_cast<QWidget*>(SPRITEIMG), static_cast<QWidget*>(EDITSPRITEBTN)}) {
        QSizePolicy policy = part->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        part->setSizePolicy(policy);
    }
    spriteButtons->addWidget(SPRITEIMG);
    spriteButtons->addWidget(NEWSPRITEBTN);
    spriteButtons->addWidget(EDITSPRITEBTN);
    sprite->addLayout(spriteButtons);
    left->addWidget(spriteBox);

    VISIBLECHECK = new QCheckBox("&Visible");
    VISIBLECHECK->setToolTip("Whether the object is visible");
    SOLIDCHECK = new QCheckBox("So&lid");
    SOLIDCHECK->setToolTip("Whether the object is solid");
    left->addWidget(VISIBLECHECK);
    left->addWidget(SOLIDCHECK);

    ADVANCEDPANEL = new QWidget;
    auto* advanced = new QVBoxLayout(ADVANCEDPANEL);
    advanced->setContentsMargins(0, 0, 0, 0);
    auto* depthLabel = new QLabel("&Depth:");
    DEPTHVALUE = new QSpinBox;
    DEPTHVALUE->setRange(-100000, 100000);
    depthLabel->setBuddy(DEPTHVALUE);
    advanced->addWidget(depthLabel);
    advanced->addWidget(DEPTHVALUE);
    PERSISTENTCHECK = new QCheckBox("P&ersistent");
    PERSISTENTCHECK->setToolTip("Whether the object is persistent between rooms");
    advanced->addWidget(PERSISTENTCHECK);
    const auto menuRow = [advanced](const char* caption, const char* hint, TNameBox*& name, QToolButton*& menu) {
        auto* label = new QLabel(caption);
        name = new TNameBox(hint);
        label->setBuddy(name);
        menu = new QToolButton;
        menu->setArrowType(Qt::DownArrow);
        advanced->addWidget(label);
        auto* row = new QHBoxLayout;
        row->addWidget(name, 1);
        row->addWidget(menu);
        advanced->addLayout(row);
    };
    menuRow("&Parent:", "The parent from which events and actions are", PARENTNAME, PARENTMENU);
    menuRow("&Mask:", "The image used as collision mask for the object", MASKNAME, MASKMENU);
    SHOWINFORMATIONBTN = new QPushButton("Show &Information");
    SHOWINFORMATIONBTN->setToolTip("Show information about the object");
    connect(SHOWINFORMATIONBTN, &QPushButton::clicked, this, [this] { OBJECT_SHOWINFORMATION(props.INDEX); });
    advanced->addWidget(SHOWINFORMATIONBTN);
    left->addWidget(ADVANCEDPANEL);
    ADVANCEDPANEL->setVisible(PREF_ADVANCED);
    left->addStretch();
    OKBTN = addOkButton(left);
    return left;
}

// The events with their buttons and popup menu.
QVBoxLayout* TObjectForm::buildEventColumn()
{
    auto* events = new QVBoxLayout;
    events->addWidget(new QLabel("Events:"));
    EVENTLIST = new QListWidget;
    EVENTLIST->setAccessibleName("Events");
    EVENTLIST->setItemDelegate(new CEventLineDelegate(EVENTLIST));
    EVENTLIST->setContextMenuPolicy(Qt::CustomContextMenu);
    events->addWidget(EVENTLIST, 1);
    ADDEVENTBTN = new QPushButton("Add Event");
    ADDEVENTBTN->setToolTip("Click here to add another event");
    DELETEEVENTBTN = new QPushButton("Delete");
    DELETEEVENTBTN->setToolTip("Delete the currently selected event");
    CHANGEEVENTBTN = new QPushButton("Change");
    CHANGEEVENTBTN->setToolTip("Change which event has this behavior");
    // The buttons stand under each other, so that the column is no wider than the widest.
    events->addWidget(ADDEVENTBTN);
    events->addWidget(DELETEEVENTBTN);
    events->addWidget(CHANGEEVENTBTN);
    EVENTSMENU = new QMenu(this);
    ADDEVENTITEM = EVENTSMENU->addAction("Add Event");
    CHANGEEVENTITEM = EVENTSMENU->addAction("Change Event");
    DUPLICATEEVENTITEM = EVENTSMENU->addAction("Duplicate Event");
    DELETEEVENTITEM = EVENTSMENU->addAction("Delete Event");
    return events;
}

TObjectForm::TObjectForm(std::int32_t index) : props(index)
{
    setWindowTitle("Object Properties");
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumSize(SHELL_LEASTSIZE({616, 380}));

    QVBoxLayout* left = buildLeftColumn();
    // The middle: events with their buttons, and the selected event's actions.
    QVBoxLayout* events = buildEventColumn();

    panel = std::make_unique<CActionListPanel>(this, TActionList::TFamily::Object, true, false, props.ACTIONS);
    auto* actionColumn = new QVBoxLayout;
    actionColumn->addWidget(new QLabel("Actions:"));
    actionColumn->addWidget(panel->ACTIONLIST, 1);

    const auto column = [](QVBoxLayout* layout) {
        auto* holder = new QWidget;
        // The window's own margins frame the columns.
        layout->setContentsMargins(0, 0, 0, 0);
        holder->setLayout(layout);
        // Buttons need no more than their captions: the width goes to the lists.
        SHELL_COMPACTBUTTONS(holder);
        return holder;
    };
    QWidget* leftColumn = column(left);
    QWidget* eventColumn = column(events);
    // The properties get the width that shows their names, the events that of the longest
    // line an object may have (or of theirs, where longer) and the actions that of their
    // texts, each as the window opens. Where the window is narrower the properties give way
    // first, down to what their controls need, then the actions down to 25 characters of a
    // text, then the events, then the actions.
    FILLINPROPERTIES();
    propertiesWanted = leftColumn->minimumSizeHint().width() + namesWider();
    panel->layOut(this, new QHBoxLayout(this), leftColumn, eventColumn, column(actionColumn), wanted, eventsWidth());

    connect(NAMEEDIT, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!filling) props.NAMECHANGED(t.toStdString());
    });
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(SPRITENAME), static_cast<QAbstractButton*>(SPRITEMENU)})
        connect(button, &QAbstractButton::clicked, this, [this] { edit([this] { return props.SPRITEMENU(); }); });
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(PARENTNAME), static_cast<QAbstractButton*>(PARENTMENU)})
        connect(button, &QAbstractButton::clicked, this, [this] { edit([this] { return props.PARENTMENU(); }); });
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(MASKNAME), static_cast<QAbstractButton*>(MASKMENU)})
        connect(button, &QAbstractButton::clicked, this, [this] { edit([this] { return props.MASKMENU(); }); });
    connect(NEWSPRITEBTN, &QPushButton::clicked, this, [this] {
        props.NEWSPRITE();
        FILLINSPRITEINFO();
    });
    connect(EDITSPRITEBTN, &QPushButton::clicked, this, [this] {
        props.EDITSPRITE();
        FILLINSPRITEINFO();
    });
    connect(VISIBLECHECK, &QCheckBox::toggled, this, [this](bool on) { edit([&] { return props.VISIBLE(on); }); });
    connect(SOLIDCHECK, &QCheckBox::toggled, this, [this](bool on) { edit([&] { return props.SOLID(on); }); });
    connect(PERSISTENTCHECK, &QCheckBox::toggled, this,
            [this](bool on) { edit([&] { return props.PERSISTENT(on); }); });
    connect(DEPTHVALUE, &QSpinBox::valueChanged, this, [this](int v) { edit([&] { return props.DEPTH(v); }); });
    okOnEnter();

    connect(EVENTLIST, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling) return;
        props.SELECTEVENT(row);
        panel->FILLINACTIONS();
    });
    connect(EVENTLIST, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QListWidgetItem* line = EVENTLIST->itemAt(at);
        const int row = line ? EVENTLIST->row(line) : -1;
        props.SELECTEVENT(row);
        filling = true;
        EVENTLIST->setCurrentRow(row);
        filling = false;
        panel->FILLINACTIONS();
        for (QAction* item : {CHANGEEVENTITEM, DUPLICATEEVENTITEM, DELETEEVENTITEM}) item->setEnabled(row >= 0);
        EVENTSMENU->popup(EVENTLIST->viewport()->mapToGlobal(at));
    });
    connect(ADDEVENTBTN, &QPushButton::clicked, this, &TObjectForm::ADDEVENT);
    connect(ADDEVENTITEM, &QAction::triggered, this, &TObjectForm::ADDEVENT);
    connect(CHANGEEVENTBTN, &QPushButton::clicked, this, &TObjectForm::CHANGEEVENT);
    connect(CHANGEEVENTITEM, &QAction::triggered, this, &TObjectForm::CHANGEEVENT);
    connect(DUPLICATEEVENTITEM, &QAction::triggered, this, &TObjectForm::DUPLICATEEVENT);
    connect(DELETEEVENTBTN, &QPushButton::clicked, this, &TObjectForm::DELETEEVENT);
    connect(DELETEEVENTITEM, &QAction::triggered, this, &TObjectForm::DELETEEVENT);

    FILLINEVENTS();
    eventsWanted = std::max({eventColumn->minimumSizeHint().width(), SHELL_LISTWIDTH(*EVENTLIST), eventsWidth()});
    actionsWanted = std::max({int(TActionList::LEASTWIDTH), panel->readableWidth(), actionsWidth()});
    // The window opens wide enough for all of that where the area lets it, and tall enough
    // for the lists to show a few lines over a folded palette.
    const int tall = std::min(SHELL_AREAROOM().height(), kOpeningHeight);
    resize(std::max(minimumWidth(), panel->openingWidth(wanted)), std::max({minimumHeight(), sizeHint().height(), tall}));
}

int TObjectForm::actionsWidth() const
{
    int widest = 0;
    if (CObject* object = props.THEOBJECT)
        for (const REventLine& line : props.ELIST)
            if (const CEvent* event = object->GETEVENTDIRECT(line.type, line.number))
                widest = std::max(widest, panel->ACTIONLIST->widthShowing(*event));
    return panel->listWidth(widest);
}

int TObjectForm::eventsWidth() const
{
    // As the lines draw them: the text 20 pixels in, within the item's margins.
    const QFontMetrics metrics = EVENTLIST->fontMetrics();
    int widest = 0;
    for (const std::string& name : OBJECT_EVENTLINENAMES())
        widest = std::max(widest, metrics.horizontalAdvance(text(name)));
    const QStyle* style = EVENTLIST->style();
    const int itemMargins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, EVENTLIST) + 1);
    return widest + 20 + itemMargins + 2 * EVENTLIST->frameWidth() +
           style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, EVENTLIST) + 4;
}

int TObjectForm::namesWider() const
{
    int wider = 0;
    for (const TNameBox* box : {SPRITENAME, PARENTNAME, MASKNAME}) {
        if (box != SPRITENAME && ADVANCEDPANEL->isHidden()) continue;
        wider = std::max(wider, box->widthShowing(box->name()) - box->minimumWidth());
    }
    return wider;
}

template <class Edit> void TObjectForm::edit(Edit change)
{
    if (filling) return;
    if (change()) FILLINPROPERTIES();
}

void TObjectForm::FILLINPROPERTIES()
{
    const CObject* object = props.THEOBJECT;
    if (!object) return;
    filling = true;
    NAMEEDIT->setText(text(OBJECT_NAME(props.INDEX)));
    VISIBLECHECK->setChecked(object->O_VISIBLE);
    SOLIDCHECK->setChecked(object->O_SOLID);
    PERSISTENTCHECK->setChecked(object->O_PERSISTENT);
    DEPTHVALUE->setValue(object->O_DEPTH);
    PARENTNAME->setName(text(props.PARENTTEXT()));
    MASKNAME->setName(text(props.MASKTEXT()));
    filling = false;
    FILLINSPRITEINFO();
}

void TObjectForm::FILLINSPRITEINFO()
{
    SPRITENAME->setName(text(props.SPRITETEXT()));
    const bool shown = props.HASSPRITE();
    SPRITEIMG->setVisible(shown);
    EDITSPRITEBTN->setVisible(shown);
    if (shown) SPRITEIMG->setPixmap(SHELL_PIXMAP(RESOURCE_ICON(SPRITE_IMAGEINDEX(props.THEOBJECT->O_SPRITEINDEX))));
}

void TObjectForm::FILLINEVENTS()
{
    filling = true;
    EVENTLIST->clear();
    for (const REventLine& line : props.ELIST) {
        auto* item = new QListWidgetItem(text(common::GET_EVENT_NAME_SHORT(line.type, line.number, OBJECT_NAME)));
        item->setData(kTypeRole, line.type);
        item->setData(kNumberRole, line.number);
        if (PREF_ACTIONHINTS) item->setToolTip(text(common::GET_EVENT_NAME(line.type, line.number, OBJECT_NAME)));
        EVENTLIST->addItem(item);
    }
    EVENTLIST->setToolTip(PREF_ACTIONHINTS ? "List of defined events" : "");
    EVENTLIST->setCurrentRow(props.SELECTED);
    filling = false;
    panel->FILLINACTIONS();
}

void TObjectForm::ADDEVENT()
{
    std::int32_t type = -1, number = -1;
    if (!GET_EVENT(type, number)) return;
    if (props.ADDCHOSENEVENT(type, number)) FILLINEVENTS();
}

void TObjectForm::CHANGEEVENT()
{
    std::int32_t type = -1, number = -1;
    if (!props.ACTIONS.THEEVENT || !GET_EVENT(type, number)) return;
    if (props.CHANGECHOSENEVENT(type, number)) FILLINEVENTS();
}

void TObjectForm::DUPLICATEEVENT()
{
    std::int32_t type = -1, number = -1;
    if (!props.ACTIONS.THEEVENT || !GET_EVENT(type, number)) return;
    if (props.DUPLICATECHOSENEVENT(type, number)) FILLINEVENTS();
}

void TObjectForm::DELETEEVENT()
{
    if (props.DELETESELECTEDEVENT()) FILLINEVENTS();
}

void TObjectForm::followChange(const RChange& change)
{
    if (change.what == TChange::Libraries) {
        panel->RECREATEACTIONPANEL();
        return;
    }
    // Its own edits it shows as it makes them.
    if (change.kind == KIND_OBJECT && change.index == props.INDEX) return;
    if (change.kind != KIND_OBJECT && change.kind != KIND_SPRITE) return;
    props.CORRECTEVENTLIST();
    FILLINEVENTS();
    FILLINSPRITEINFO();
}

void TObjectForm::CLOSED()
{
    OBJECT_PROPERTIES_CLOSED(props.INDEX);
}

std::unique_ptr<IResourceForm> OBJECT_SHOWFORM(std::int32_t index)
{
    if (!OBJECT_EXISTS(index)) return nullptr;
    return FORM_SHOW<TObjectForm>(index);
}

}  // namespace vorge
