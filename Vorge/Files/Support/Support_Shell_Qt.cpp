// Support_Shell_Qt.cpp: the main window's services to the editor windows.
#include "Support/Support_Shell_Qt.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <algorithm>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QListWidget>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "Graphics/Graphics_Bitmap32.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_File.h"
#include "Support/Support_Keys_Qt.h"
#include "Support/Support_Manual_Qt.h"

namespace vorge {

namespace {

// The main window's parts are held weakly: a QPointer turns null once its widget is destroyed, so
// the functions below test each before use and keep working without a main window. The callback
// has no such protection.
struct RShell {
    QPointer<QWidget> mainForm;
    QPointer<QMdiArea> area;
    QPointer<QWidget> treePanel;
    std::function<void()> extensionMenu;
};

// Built on the first call and shared by every function here, so a new registration takes effect at
// once, also for the event filters already installed.
RShell& shell()
{
    static RShell registered;
    return registered;
}

// Corrects the place of a sub-window each time it is shown.
class CPlaceKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    // Runs before the window handles its own Show event and returns false, so the event still
    // reaches it afterwards.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* window = qobject_cast<QWidget*>(watched)) CORRECTMDIPOSITION(window);
        return false;
    }
};

// Centres a dialog over the area each time it is shown, fitted to the screen: a dialog may
// be wider than the area (its tabs need it more than the tree behind it does), never wider
// than the screen.
class CDialogKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    // Settles the size first and the place second, since centring needs the final size. The
    // registered area is looked up at each showing, not when the filter is installed; with no
    // visible area the dialog keeps the place it has.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QWidget*>(watched);
        const RShell& s = shell();
        if (event->type() != QEvent::Show || !dialog || !s.area || !s.area->isVisible()) return false;
        const QWidget* room = s.area->viewport();
        const QScreen* screen = s.area->screen();
        // Without a screen to ask, the area's own rectangle in global coordinates serves as the
        // limit.
        const QRect free = screen ? screen->availableGeometry() : QRect(room->mapToGlobal(QPoint(0, 0)), room->size());
        // The frame the window manager puts around the dialog goes on the screen too.
        const QSize frame = dialog->frameGeometry().size() - dialog->size();
        const QSize least = dialog->minimumSizeHint().expandedTo(dialog->minimumSize());
        // The least size is applied last, so it wins over the screen. With 800 free pixels and a
        // frame 10 wide, a dialog 1000 wide shrinks to 790, but one whose layout needs 850 stays
        // at 850.
        const QSize fitted = dialog->size().boundedTo(free.size() - frame).expandedTo(least);
        if (fitted != dialog->size()) dialog->resize(fitted);
        const QSize whole = fitted + frame;
        const QPoint centre = room->mapToGlobal(room->rect().center());
        QRect placed(centre - QPoint(whole.width() / 2, whole.height() / 2), whole);
        // QRect::right() is the last pixel inside, hence the + 1. With free pixels 0 to 799, a
        // dialog 300 wide at 600 moves to 500. The outer max puts the left edge first, so a dialog
        // wider than the screen starts at its left side and runs over on the right.
        placed.moveLeft(std::max(free.left(), std::min(placed.left(), free.right() + 1 - placed.width())));
        placed.moveTop(std::max(free.top(), std::min(placed.top(), free.bottom() + 1 - placed.height())));
        dialog->move(placed.topLeft());
        return false;
    }
};

}  // namespace

// The shares of a splitter's panes, kept until the user moves a line.
class CPaneShares final : public QObject {
public:
    // The splitter is the parent and deletes this object with itself, so a pointer to it is valid
    // only as long as the splitter lives.
    CPaneShares(QSplitter* split, std::vector<RPane> panes, std::vector<int> giving)
        : QObject(split), split(split), panes(std::move(panes)), giving(std::move(giving))
    {
        split->installEventFilter(this);
        // The signal comes from dragging a line; the setSizes call in share() does not raise it,
        // so sharing never counts as a move by the user.
        connect(split, &QSplitter::splitterMoved, this, [this] { moved = true; });
        // Past the user's move every change of size goes to the work.
        for (int i = 0; i < split->count(); ++i) split->setStretchFactor(i, i + 1 == split->count() ? 1 : 0);
    }
    // Starts from the wanted widths and takes the excess away in the order of giving. Say pane 0
    // has least 100, wanted 300, kept 200, pane 1 has least 150, wanted 250, the order is 0, 1, 0
    // and the room is 320. The total of 550 is 230 too much: pane 0 gives 100 and stops at its
    // kept 200, pane 1 gives 100 and stops at its least, and pane 0, now on its last turn, gives
    // the remaining 30. The result is 170 and 150.
    void share()
    {
        const int count = int(panes.size());
        // The places in the giving order index both the panes and the widths, so a splitter whose
        // number of widgets no longer matches is left alone.
        if (moved || count != split->count()) return;
        int room = split->width() - split->handleWidth() * (count - 1);
        if (room <= 0) return;
        QList<int> widths;
        int total = 0;
        for (const RPane& pane : panes) {
            // A pane without a wanted function asks for its least width, and a wanted width below
            // the least is raised to it.
            widths.append(std::max(pane.least, pane.wanted ? pane.wanted() : pane.least));
            total += widths.back();
        }
        for (auto at = giving.begin(); at != giving.end(); ++at) {
            if (total <= room) break;
            const int place = *at;
            const RPane& pane = panes[std::size_t(place)];
            // Only entries after the current one count, so the last mention of a pane is the one
            // that may take it below its kept width.
            const bool again = std::find(std::next(at), giving.end(), place) != giving.end();
            // The amount turns negative when a pane is already narrower than its kept width: 120
            // wide with 200 kept makes -80. The max with 0 below makes it give nothing then, where
            // it would otherwise grow.
            const int given = std::min(total - room, widths[place] - (again ? std::max(pane.least, pane.kept) : pane.least));
            widths[place] -= std::max(given, 0);
            total -= std::max(given, 0);
        }
        if (total < room) widths.back() += room - total;
        split->setSizes(widths);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The splitter already has its new width when the Resize event arrives, so share()
        // measures the right room.
        if (watched == split && event->type() == QEvent::Resize) share();
        return false;
    }

private:
    QSplitter* split;
    std::vector<RPane> panes;
    std::vector<int> giving;
    // Once set it stays set, which ends the sharing for the life of the splitter.
    bool moved = false;
};

namespace {

QIcon iconFrom(const RPictureData* pictures, int count, int index)
{
    if (index < 0 || index >= count) return {};
    return QIcon(SHELL_PICTURE(pictures[index]));
}

}  // namespace

void SHELL_SETMAINFORM(QWidget* mainForm, QMdiArea* area, QWidget* treePanel, std::function<void()> extensionMenu)
{
    // Replaces the whole record at once, so registering null pointers also drops the earlier
    // callback.
    shell() = {mainForm, area, treePanel, std::move(extensionMenu)};
}

QWidget* MAINFORM()
{
    return shell().mainForm;
}

QMdiArea* SHELL_AREA()
{
    return shell().area;
}

QMdiSubWindow* SHELL_ADDWINDOW(QWidget* window)
{
    QMdiArea* area = SHELL_AREA();
    if (!window || !area) return nullptr;
    // A window given a size opens at it; the area would open it at its layout's least.
    const bool sized = window->testAttribute(Qt::WA_Resized);
    // Read before addSubWindow, which may give the window another size.
    const QSize wanted = window->size();
    QMdiSubWindow* sub = area->addSubWindow(window);
    // The sub-window's margins hold its frame and title bar. With 4 at the sides and bottom and 24
    // on top, a window of 400 x 300 needs a sub-window of 408 x 328 to keep its size.
    if (sized) sub->resize(wanted.grownBy(sub->contentsMargins()));
    sub->installEventFilter(new CPlaceKeeper(sub));
    KEYS_DEFAULTBUTTON(sub);
    return sub;
}

QWidget* SHELL_FRAME(QWidget* form)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    return sub ? static_cast<QWidget*>(sub) : form;
}

void SHELL_TOFRONT(QWidget* form)
{
    QWidget* window = SHELL_FRAME(form);
    window->show();
    window->raise();
    // Inside the area the sub-window is made the area's active one; the main window is.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    else
        window->activateWindow();
}

// With a client area of 780 x 560, a tree 200 wide and a tree top of 60, the limits are 572 and
// 492. A window 300 wide at left 400 moves to 272. One 600 wide would land at -28 and goes to 50
// instead, running past the right limit, which is why callers shrink the window first.
RWindowPlace SHELL_PLACEINSIDE(int left, int top, int width, int height, int clientWidth, int clientHeight,
                               int treeWidth, int treeTop)
{
    const int right = clientWidth - treeWidth - 8;
    const int bottom = clientHeight - treeTop - 8;
    if (left + width > right) left = right - width;
    if (left < 0) left = 50;
    if (top + height > bottom) top = bottom - height;
    if (top < 0) top = 50;
    return {left, top};
}

// Uses the same 8 pixel margins as SHELL_PLACEINSIDE; the two must agree, or a fitted window would
// still be moved. The least size comes last and wins over the room.
QSize SHELL_FITINSIDE(QSize size, QSize least, int clientWidth, int clientHeight, int treeWidth, int treeTop)
{
    const QSize room(clientWidth - treeWidth - 8, clientHeight - treeTop - 8);
    return size.boundedTo(room).expandedTo(least);
}

// The filter belongs to the dialog and goes with it; nothing moves until the next Show event.
void SHELL_KEEPOVERAREA(QWidget* dialog)
{
    dialog->installEventFilter(new CDialogKeeper(dialog));
}

void SHELL_ALLTABSSHOWN(QTabWidget* pages)
{
    pages->setElideMode(Qt::ElideNone);
    pages->setUsesScrollButtons(true);
}

void SHELL_SCROLLPAGES(QTabWidget* pages)
{
    // Taking tabs out changes the current page, so it is noted here and restored after the loop.
    const int current = pages->currentIndex();
    for (int i = 0; i < pages->count(); ++i) {
        QWidget* page = pages->widget(i);
        const QString caption = pages->tabText(i);
        const QString tip = pages->tabToolTip(i);
        // Takes the page out without deleting it, but the tab's caption and tip are lost, hence
        // the copies above. The scroll area then becomes the page's owner and goes in at the same
        // index, which keeps the loop's count and order right.
        pages->removeTab(i);
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the page fill the scroll area when there is space; the bars appear only below the
        // page's least size.
        scroll->setWidgetResizable(true);
        // The keys go on from the tabs to the page's controls as before.
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidget(page);
        pages->insertTab(i, scroll, caption);
        pages->setTabToolTip(i, tip);
    }
    pages->setCurrentIndex(current);
    // The pages' height never sets the window's least height.
    pages->setSizePolicy(pages->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
}

// The natural size has to be measured before SHELL_SCROLLPAGES, because afterwards the layout sees
// scroll areas in place of the pages and no longer knows their full height.
void SHELL_SCROLLINGPAGES(QWidget* dialog, QBoxLayout* layout, QTabWidget* pages)
{
    // The pages' own size leaves out most of a bar that may scroll: the dialog is as wide as
    // the whole bar too.
    QSize natural = layout->sizeHint();
    const QMargins margins = layout->contentsMargins();
    // A tab bar of 620 with margins of 9 on both sides and a frame of 1 asks for 640, even if the
    // pages themselves need only 500.
    natural.setWidth(std::max(natural.width(), pages->tabBar()->sizeHint().width() + margins.left() + margins.right() +
                                                   2 * pages->style()->pixelMetric(QStyle::PM_DefaultFrameWidth)));
    SHELL_SCROLLPAGES(pages);
    // The pages moved into their scroll areas, at the end of the keys' order; the buttons
    // go after them again.
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
        layout->removeWidget(buttons);
        // Losing and regaining its parent puts the box at the end of the focus order. It also
        // hides the box, so show() is needed below.
        buttons->setParent(nullptr);
        buttons->setParent(dialog);
        layout->addWidget(buttons);
        buttons->show();
    }
    // The natural size is also the upper limit, so the dialog can shrink and scroll but not grow
    // past its contents.
    dialog->setMaximumSize(natural);
    dialog->resize(natural);
}

// The least widths also become the widgets' minimums, so the user cannot drag a pane below them or
// fold it away. The first sharing comes with the splitter's next resize or a call of SHELL_SHARE.
CPaneShares* SHELL_SHAREPANES(QSplitter* split, std::vector<RPane> panes, std::vector<int> giving)
{
    split->setChildrenCollapsible(false);
    for (std::size_t i = 0; i < panes.size() && int(i) < split->count(); ++i)
        split->widget(int(i))->setMinimumWidth(panes[i].least);
    return new CPaneShares(split, std::move(panes), std::move(giving));
}

void SHELL_SHARE(CPaneShares* shares)
{
    if (shares) shares->share();
}

// Adds to the widest line both frame sides, the scroll bar and 4 pixels to spare: 120 + 2 + 14 + 4
// = 140 for a frame of 1 and a bar of 14. An empty list yields only the additions.
int SHELL_LISTWIDTH(const QListWidget& list)
{
    int widest = 0;
    for (int i = 0; i < list.count(); ++i)
        widest = std::max(widest, list.sizeHintForIndex(list.model()->index(i, 0)).width());
    return widest + 2 * list.frameWidth() + list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list) + 4;
}

void SHELL_COMPACTBUTTONS(QWidget* window)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->text().isEmpty()) continue;
        // The & marks the shortcut letter and is not drawn, so it must not be measured.
        const int caption = button->fontMetrics().horizontalAdvance(QString(button->text()).remove('&'));
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        // An explicit minimum replaces the style's own in the layout. A 40 pixel caption without
        // an icon gives 56 where the style hints 80; a hint smaller than that is kept, so no
        // button's minimum exceeds its hint.
        button->setMinimumWidth(std::min(button->sizeHint().width(), caption + icon + 16));
    }
}

// Shrinks before it moves, as the place depends on the new size. It may be given the editor window
// or its sub-window, and does nothing without a main window.
void CORRECTMDIPOSITION(QWidget* form)
{
    if (!form) return;
    // An editor window sits in its sub-window; the sub-window is what moves.
    QWidget* window = form;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) window = sub;
    const RShell& s = shell();
    if (!s.mainForm || window->isMaximized()) return;
    const int treeWidth = s.treePanel ? s.treePanel->width() : 0;
    // The tree's top within the main window stands for the height taken by what lies above the
    // area.
    const int treeTop = s.treePanel ? s.treePanel->mapTo(s.mainForm, QPoint(0, 0)).y() : 0;
    // A window larger than the room right of the tree shrinks to it, as far as its layout
    // lets it, so that it opens whole.
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    const QSize fitted = SHELL_FITINSIDE(window->size(), least, s.mainForm->width(), s.mainForm->height(),
                                         treeWidth, treeTop);
    if (fitted != window->size()) window->resize(fitted);
    const RWindowPlace place = SHELL_PLACEINSIDE(window->x(), window->y(), window->width(), window->height(),
                                                 s.mainForm->width(), s.mainForm->height(), treeWidth, treeTop);
    window->move(place.left, place.top);
}

void SHELL_FONTBOX(QComboBox* box, int characters)
{
    // Under this policy the width follows the character count set next and not the longest entry.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(characters);
    box->view()->setTextElideMode(Qt::ElideRight);
    // Only an editable box has a line edit; the cursor at 0 keeps the start of a long name in
    // view.
    if (QLineEdit* field = box->lineEdit()) field->setCursorPosition(0);
}

QSize SHELL_AREAROOM()
{
    const RShell& s = shell();
    if (!s.mainForm) return {};
    const int treeWidth = s.treePanel ? s.treePanel->width() : 0;
    const int treeTop = s.treePanel ? s.treePanel->mapTo(s.mainForm, QPoint(0, 0)).y() : 0;
    // Asking for the largest possible size returns the room itself; the default least size is
    // invalid (-1 x -1) and raises nothing.
    return SHELL_FITINSIDE(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), {}, s.mainForm->width(), s.mainForm->height(),
                           treeWidth, treeTop);
}

void SHELL_HIDEMAINFORM()
{
    if (QWidget* form = MAINFORM()) form->hide();
    QGuiApplication::sync();
}

void SHELL_SHOWMAINFORM()
{
    if (QWidget* form = MAINFORM()) form->show();
}

void CONTENTS1CLICK()
{
    MANUAL_SHOW(TManualPage::Contents);
}

void CREATEEXTENSIONMENUITEMS()
{
    // The main window is tested too, since the callback stays stored after that window is
    // destroyed.
    if (shell().mainForm && shell().extensionMenu) shell().extensionMenu();
}

QIcon TOOLBARICON(int index)
{
    return iconFrom(PICTURES_TOOLBAR, PICTURES_TOOLBARCOUNT, index);
}

QIcon EVENTICON(int type)
{
    return iconFrom(PICTURES_EVENT, PICTURES_EVENTCOUNT, type);
}

// The QImage only wraps the caller's words, in rows of width * 4 bytes without padding. The copy
// gives the pixmap pixels of its own, so the source may change or go away afterwards.
QPixmap SHELL_PICTURE(const RPictureData& picture)
{
    const QImage image(reinterpret_cast<const uchar*>(picture.argb), picture.width, picture.height,
                       picture.width * 4, QImage::Format_ARGB32);
    return QPixmap::fromImage(image.copy());
}

QPixmap SHELL_PIXMAP(const common::CBitmap32& bitmap)
{
    // A bitmap not yet created gives an empty pixmap, and its size and data are not read.
    if (!bitmap.CREATED()) return {};
    return SHELL_PICTURE({bitmap.WIDTH(), bitmap.HEIGHT(), bitmap.DATA()});
}

}  // namespace vorge
