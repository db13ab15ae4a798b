// Support_Shell_Qt.h: what every editor window asks of the main window: the area right of
// the resource tree that holds the editor windows, keeping a window inside it, hiding the
// main window while an outside program runs, the manual's contents, and the shared images.
#pragma once
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <functional>
#include <vector>

#include "Support/Support_Pictures.h"

class QBoxLayout;
class QComboBox;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QSplitter;
class QTabWidget;
class QWidget;

namespace common {
class CBitmap32;
}

namespace vorge {

// The main window registers itself, its area for editor windows, the panel that holds the
// resource tree and how it rebuilds its Help menu's package items when it is made, and
// registers none when it goes.
void SHELL_SETMAINFORM(QWidget* mainForm, QMdiArea* area, QWidget* treePanel,
                       std::function<void()> extensionMenu = {});
// The main window, or none before it is made.
QWidget* MAINFORM();
QMdiArea* SHELL_AREA();

// Puts an editor window into the area as a sub-window (a plain window without a main
// window); its place is corrected whenever it is shown. The sub-window, or none.
QMdiSubWindow* SHELL_ADDWINDOW(QWidget* window);
// The sub-window a window sits in, or the window itself when it has none.
QWidget* SHELL_FRAME(QWidget* form);
// Shows the window (its sub-window) in front of the others and makes it the active one.
void SHELL_TOFRONT(QWidget* form);
// Moves a window (or the sub-window holding it) back inside the area right of the tree,
// shrinking one that is larger than the area as far as it can; a maximised one stays. Every editor window calls it when shown.
void CORRECTMDIPOSITION(QWidget* form);
// A box of font names keeps the width of CHARACTERS characters whatever fonts are installed;
// a longer name is cut with dots, in the box and in its list.
void SHELL_FONTBOX(QComboBox* box, int characters);
// The room a window has inside the area right of the tree, as CORRECTMDIPOSITION leaves it;
// an empty size when there is no main window.
QSize SHELL_AREAROOM();

// The size a window of SIZE takes inside the limits below: at most the room they leave,
// at least LEAST, the least its layout takes.
QSize SHELL_FITINSIDE(QSize size, QSize least, int clientWidth, int clientHeight, int treeWidth, int treeTop);
// The room a window's contents have when the main window has its default size (780 x 560):
// a window is never made to need more.
inline constexpr QSize SHELL_DEFAULTROOM(516, 470);
// The least size a window of DESIGNED least size takes: that size, where it fits the room.
inline QSize SHELL_LEASTSIZE(QSize designed)
{
    return designed.boundedTo(SHELL_DEFAULTROOM);
}
// A dialog of the editor opens centred over the main window's area, on the screen and no
// larger than it, as far as its layout lets it shrink, each time it is shown.
void SHELL_KEEPOVERAREA(QWidget* dialog);
// Every tab of PAGES shows its whole caption; where the tabs do not fit, the bar scrolls.
void SHELL_ALLTABSSHOWN(QTabWidget* pages);
// Each page of PAGES scrolls where the window is smaller than the page.
void SHELL_SCROLLPAGES(QTabWidget* pages);
// A dialog of PAGES over its buttons in LAYOUT, made whole: it keeps the size its pages
// take, and where the area is smaller it shrinks to it and its pages scroll; the keys
// still reach the buttons after the pages.
void SHELL_SCROLLINGPAGES(QWidget* dialog, QBoxLayout* layout, QTabWidget* pages);
// One pane of a window's splitter: the least width it works at and the width that shows
// all of it (asked again each time the panes are shared); and the width it keeps while the
// panes after it in the order of giving way can still give.
struct RPane {
    int least = 0;
    std::function<int()> wanted;
    int kept = 0;
};
// Shares SPLIT's width among its PANES, one for each of its widgets, until the user moves a
// line between them: each pane gets the width it wants; where the splitter is narrower, the
// panes give width up in the order GIVING lists (pane places), each down to its least, a
// pane listed again later at first only down to the width it keeps; where
// it is wider, the last pane (the work) takes the rest. The width is shared again whenever
// the splitter's size changes and when SHARE runs, as a window calls it once its contents
// changed; once the user has moved a line, the splitter keeps the user's widths and gives
// and takes only at its last pane.
class CPaneShares;
CPaneShares* SHELL_SHAREPANES(QSplitter* split, std::vector<RPane> panes, std::vector<int> giving);
void SHELL_SHARE(CPaneShares* shares);
// The width at which LIST shows each of its lines whole, beside a vertical scroll bar.
int SHELL_LISTWIDTH(const QListWidget& list);
// Lets WINDOW's push buttons shrink to their captions with a little room around them,
// below the style's usual least width, where a narrow window needs it.
void SHELL_COMPACTBUTTONS(QWidget* window);
// Where a window goes so that it lies inside the limits: right limit = client width -
// tree width - 8, bottom limit = client height - tree top - 8; a window past a limit ends
// on it, and a negative left or top becomes 50.
struct RWindowPlace {
    int left;
    int top;
};
RWindowPlace SHELL_PLACEINSIDE(int left, int top, int width, int height, int clientWidth, int clientHeight,
                               int treeWidth, int treeTop);

// The main window hidden while an outside program (a test run, an outside editor) runs,
// and shown again afterwards. The hiding reaches the display before the scope goes on,
// so a blocking wait that follows shows no stale window.
void SHELL_HIDEMAINFORM();
void SHELL_SHOWMAINFORM();
class CMainFormHidden {
public:
    CMainFormHidden() { SHELL_HIDEMAINFORM(); }
    ~CMainFormHidden() { SHELL_SHOWMAINFORM(); }
    CMainFormHidden(const CMainFormHidden&) = delete;
    CMainFormHidden& operator=(const CMainFormHidden&) = delete;
};

// Opens the manual's contents in the help window.
void CONTENTS1CLICK();
// Rebuilds the main window's Help menu items of the installed packages with a help file;
// the package windows call it after installing or removing one.
void CREATEEXTENSIONMENUITEMS();

// The shared images: tool bar images (TOOLBAR_*) and event icons by event type; a place
// out of range gives an empty icon.
QIcon TOOLBARICON(int index);
QIcon EVENTICON(int type);
QPixmap SHELL_PICTURE(const RPictureData& picture);
// A 32-bit image as the toolkit draws it, its transparency kept.
QPixmap SHELL_PIXMAP(const common::CBitmap32& bitmap);

}  // namespace vorge
