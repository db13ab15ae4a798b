// Vorge_Main_Qt_test.cpp: every window the editor makes, opened in the real editor with the
// main window at its default size and at 1024 x 768: it lies inside the main window's area,
// every control it shows lies whole inside it at a size that can be clicked, every tab of
// its tab bars shows, and the palette of the action editors shows its whole grid; and so
// it stays however it opens (made new, reopened, found, beside the room editor), in either
// mode and with a font wider than the desktop's: what it shows fits, no button on another.
#include "Main/Vorge_Main_Qt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Forms/Action/Action_Code_Qt.h"
#include "Forms/Action/Action_Form_Qt.h"
#include "Forms/Action/Action_Main.h"
#include "Forms/Animation/Animation_Form_Qt.h"
#include "Forms/Extension/Extension_Form_Qt.h"
#include "Forms/Help/Help_Form_Qt.h"
#include "Help/Help_Main.h"
#include "Forms/Image/Image_EditForm_Qt.h"
#include "Library/Library_Library.h"
#include "Forms/Library/Library_Main_Qt.h"
#include "Forms/Object/Object_Form_Qt.h"
#include "Forms/Object/Object_Info_Qt.h"
#include "Forms/Option/Option_Form_Qt.h"
#include "Resource/Resource_Kinds.h"
#include "Forms/Script/Script_Info_Qt.h"
#include "Forms/TimeLine/TimeLine_Form_Qt.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_Bitmap24.h"
#include "Main/Vorge_Form_Qt.h"
#include "Forms/Vorge/Vorge_PreferencesForm_Qt.h"
#include "TimeLine/TimeLine_Main.h"
#include "Event/Event_Class.h"
#include "Demo_Project.h"
#include "Forms/Action/Action_List_Qt.h"
#include "Background/Background_Class.h"
#include "Object/Object_Class.h"
#include "Path/Path_Class.h"
#include "Resource/Resource_Tree.h"
#include "Room/Room_Class.h"
#include "Script/Script_Class.h"
#include "TimeLine/TimeLine_Class.h"
#include "support/EditorProgram.h"

using namespace vorge;

namespace {

using Editor = testing_support::CEditorProgramTest;

constexpr int kLeast = 12;

bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTabBar*>(w);
}

// Inside a part that scrolls (below WINDOW), a control may lie out of view.
bool scrolls(const QWidget* w, const QWidget* window)
{
    for (const QWidget* at = w->parentWidget(); at && at != window; at = at->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(at->parentWidget()); area && area->viewport() == at)
            return true;
    return false;
}

std::string nameOf(const QWidget* w)
{
    std::string name = w->metaObject()->className();
    if (auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty())
        name += " \"" + button->text().toStdString() + "\"";
    else if (!w->accessibleName().isEmpty())
        name += " \"" + w->accessibleName().toStdString() + "\"";
    else if (!w->toolTip().isEmpty())
        name += " (" + w->toolTip().toStdString() + ")";
    return name;
}

// Whether W's rectangle lies whole inside every widget around it up to WINDOW.
bool whole(const QWidget* w, const QWidget* window)
{
    QRect r = w->rect();
    for (const QWidget* at = w; at != window; at = at->parentWidget()) {
        r.translate(at->pos());
        const QWidget* around = at->parentWidget();
        if (!around) return false;
        if (!around->rect().contains(r)) return false;
    }
    return true;
}

// What a user would find wrong in a shown window.
std::vector<std::string> faultsOf(QWidget* window)
{
    std::vector<std::string> faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !isControl(w) || scrolls(w, window)) continue;
        if (w->width() < kLeast || w->height() < kLeast) faults.push_back(nameOf(w) + " is too small");
        if (!whole(w, window)) faults.push_back(nameOf(w) + " is cut off");
    }
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        if (!bar->isVisible()) continue;
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i) && !bar->rect().contains(bar->tabRect(i)))
                faults.push_back("tab \"" + bar->tabText(i).toStdString() + "\" is hidden");
    }
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        auto* more = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
        if (bar->isVisible() && more && more->isVisible()) faults.push_back("a tool bar hides buttons");
    }
    // Every page of a palette shows its whole grid.
    for (QTabWidget* pages : window->findChildren<QTabWidget*>()) {
        for (int i = 0; i < pages->count(); ++i) {
            auto* page = qobject_cast<QScrollArea*>(pages->widget(i));
            const QList<QWidget*> parts = pages->widget(i)->findChildren<QWidget*>();
            const bool palette = std::any_of(parts.begin(), parts.end(),
                                             [](QWidget* p) { return dynamic_cast<TPaletteButton*>(p) != nullptr; });
            if (!palette) continue;
            if (!page || !page->widget()) {
                faults.push_back("palette page " + std::to_string(i) + " does not scroll");
                continue;
            }
            pages->setCurrentIndex(i);
            QApplication::sendPostedEvents();
            const QWidget* sheet = page->widget();
            const QRect grid(QPoint(0, 0), sheet->minimumSize());
            if (grid.width() < 3 * 32 - 7 || page->viewport()->width() < grid.width())
                faults.push_back("palette page \"" + pages->tabText(i).toStdString() + "\" is cut off");
            for (QWidget* p : parts)
                if (auto* button = dynamic_cast<TPaletteButton*>(p);
                    button && (button->width() < CImageList::SIZE || button->height() < CImageList::SIZE ||
                               !grid.contains(button->geometry()) || button->accessibleName().isEmpty()))
                    faults.push_back("palette button " + std::to_string(button->Tag()) + " is not whole");
        }
        pages->setCurrentIndex(0);
    }
    return faults;
}

struct RWindow {
    const char* name;
    // Opens the window in the area (modal: false), or runs the dialog (modal: true).
    std::function<void()> open;
    bool modal;
};

// The bytes of FONT, a TrueType file, under the family name FAMILY: a name table of its own
// goes at the file's end and the table directory points to it.
QByteArray renamedFont(QByteArray font, const QString& family)
{
    const auto get16 = [&](int at) { return (std::uint8_t(font[at]) << 8) | std::uint8_t(font[at + 1]); };
    const auto put = [](QByteArray& out, std::uint32_t value, int bytes) {
        for (int b = bytes - 1; b >= 0; --b) out.append(char((value >> (8 * b)) & 0xFF));
    };
    const std::pair<int, QString> names[] = {
        {1, family}, {2, "Regular"}, {4, family + " Regular"}, {6, "LongFamily-Regular"}};
    QByteArray table, strings;
    put(table, 0, 2);
    put(table, std::size(names), 2);
    put(table, 6 + 12 * std::size(names), 2);
    for (const auto& [id, text] : names) {
        QByteArray utf16;
        for (const QChar c : text) put(utf16, c.unicode(), 2);
        for (const std::uint32_t field : {3u, 1u, 0x409u, std::uint32_t(id), std::uint32_t(utf16.size()),
                                          std::uint32_t(strings.size())})
            put(table, field, 2);
        strings += utf16;
    }
    table += strings;
    while (font.size() % 4) font.append('\0');
    const std::uint32_t offset = std::uint32_t(font.size());
    font += table;
    for (int i = 0, count = get16(4); i < count; ++i) {
        const int entry = 12 + 16 * i;
        if (font.mid(entry, 4) != "name") continue;
        QByteArray place;
        put(place, offset, 4);
        put(place, std::uint32_t(table.size()), 4);
        font.replace(entry + 8, 8, place);
    }
    return font;
}

// A font of the user's own whose family's name is long, installed while the test runs.
class CLongFamily {
public:
    static constexpr const char* kFamily = "Velmora Test Family With A Name Longer Than Any Installed";
    CLongFamily()
    {
        QFile source("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        id = QFontDatabase::addApplicationFontFromData(renamedFont(source.readAll(), kFamily));
        EXPECT_GE(id, 0);
        EXPECT_TRUE(QFontDatabase::families().contains(kFamily));
    }
    ~CLongFamily() { QFontDatabase::removeApplicationFont(id); }

private:
    int id = -1;
};

// The bytes of FONT, a TrueType file, with every glyph's advance a fifth wider: the letters
// keep their shapes and stand further apart, as in a wide desktop font.
QByteArray widenedFont(QByteArray font)
{
    const auto get16 = [&](int at) { return (std::uint8_t(font[at]) << 8) | std::uint8_t(font[at + 1]); };
    const auto get32 = [&](int at) { return (get16(at) << 16) | get16(at + 2); };
    const auto set16 = [&](int at, int value) {
        font[at] = char((value >> 8) & 0xFF);
        font[at + 1] = char(value & 0xFF);
    };
    const auto wider = [](int advance) { return std::min(advance * 6 / 5, 0xFFFF); };
    int hhea = -1, hmtx = -1;
    for (int i = 0, count = get16(4); i < count; ++i) {
        const int entry = 12 + 16 * i;
        if (font.mid(entry, 4) == "hhea") hhea = get32(entry + 8);
        if (font.mid(entry, 4) == "hmtx") hmtx = get32(entry + 8);
    }
    if (hhea < 0 || hmtx < 0) return {};
    // The widest advance, then one advance and side bearing for each of the first glyphs.
    set16(hhea + 10, wider(get16(hhea + 10)));
    for (int i = 0, metrics = get16(hhea + 34); i < metrics; ++i) set16(hmtx + 4 * i, wider(get16(hmtx + 4 * i)));
    return font;
}

// The application's font, while the test runs, a fifth wider than the desktop's usual one at
// the same size.
class CWideFont {
public:
    static constexpr const char* kFamily = "Wide Sans";
    CWideFont() : usual(QApplication::font())
    {
        QFile source("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        id = QFontDatabase::addApplicationFontFromData(renamedFont(widenedFont(source.readAll()), kFamily));
        EXPECT_GE(id, 0);
        QFont wide(kFamily);
        wide.setPointSizeF(usual.pointSizeF());
        QApplication::setFont(wide);
        const QString sample = "Object Properties";
        EXPECT_GE(QFontMetrics(wide).horizontalAdvance(sample), QFontMetrics(usual).horizontalAdvance(sample) * 23 / 20);
    }
    ~CWideFont()
    {
        QApplication::setFont(usual);
        QFontDatabase::removeApplicationFont(id);
    }

private:
    QFont usual;
    int id = -1;
};

// The text a button or label shows: its mnemonic's marker taken out.
QString shownText(QString text)
{
    return text.replace("&&", QChar(1)).remove('&').replace(QChar(1), '&');
}

// The parts of WINDOW narrower than what they show: a label, a check or radio box, a line
// edit or a combo box narrower than its least size; a push button whose caption does not fit
// inside its frame (windows let their buttons shrink below their least size to their
// captions); a combo box whose current text does not fit.
std::vector<std::string> crampedParts(QWidget* window)
{
    std::vector<std::string> faults;
    const auto fits = [&](const QWidget* w, int room, int need) {
        if (room < need)
            faults.push_back(nameOf(w) + " has " + std::to_string(room) + " pixels for " + std::to_string(need));
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->text().isEmpty()) fits(label, label->width(), label->minimumSizeHint().width());
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            if (button->text().isEmpty()) continue;
            QStyleOptionButton option;
            option.initFrom(button);
            if (button->isFlat()) option.features |= QStyleOptionButton::Flat;
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            fits(button, contents.width(), button->fontMetrics().horizontalAdvance(shownText(button->text())) + icon);
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            fits(w, w->width(), w->minimumSizeHint().width());
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            fits(box, box->width(), box->minimumSizeHint().width());
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = box->isEditable();
            option.frame = box->hasFrame();
            const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
            const int icon = box->itemIcon(box->currentIndex()).isNull() ? 0 : box->iconSize().width() + 4;
            // The text stands a pixel in on either side.
            fits(box, field.width() - 2, box->fontMetrics().horizontalAdvance(box->currentText()) + icon);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // A spin box's or combo box's own field is theirs to size.
            if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) || qobject_cast<QComboBox*>(edit->parentWidget()))
                continue;
            fits(edit, edit->width(), edit->minimumSizeHint().width());
        }
    }
    return faults;
}

// The part of W that shows, in WINDOW's coordinates: its rectangle cut by every widget around
// it.
QRect shownPart(const QWidget* w, const QWidget* window)
{
    QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* at = w->parentWidget(); at && at != window; at = at->parentWidget())
        shown &= QRect(at->mapTo(window, QPoint(0, 0)), at->size());
    return shown;
}

// Every two buttons of WINDOW whose shown parts overlap.
std::vector<std::string> overlappingButtons(QWidget* window)
{
    std::vector<std::pair<const QAbstractButton*, QRect>> shown;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (const QRect part = shownPart(button, window); button->isVisible() && !part.isEmpty())
            shown.emplace_back(button, part);
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i].second.intersects(shown[j].second) && !shown[i].first->isAncestorOf(shown[j].first) &&
                !shown[j].first->isAncestorOf(shown[i].first))
                faults.push_back(nameOf(shown[i].first) + " overlaps " + nameOf(shown[j].first));
    return faults;
}

class WindowsWhole : public Editor, public ::testing::WithParamInterface<QSize> {};

// Every window at both sizes, with a font of a long family name among the installed ones:
// no window's layout follows the names of the fonts there are.
TEST_P(WindowsWhole, EveryWindowOpensWholeInsideTheArea)
{
    const CLongFamily longFamily;
    TMainForm& form = start();
    form.resize(GetParam());
    QApplication::sendPostedEvents();
    QMdiArea* area = form.area();
    const QSize room = area->viewport()->size();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    SCOPED_TRACE(std::to_string(room.width()) + " x " + std::to_string(room.height()));
    const std::int32_t sprite = SPRITE_ADD();
    SPRITE_DATA(sprite)->ADDBITMAP(BITMAP24_CREATECOLOR(32, 32, 0x00FF00).get());
    const std::int32_t object = OBJECT_ADD();
    TBitmap24 image = BITMAP24_CREATECOLOR(64, 64, 0xFF0000);
    std::int32_t next = 0;
    std::string code = "x = 1;";
    std::int32_t who = -1;
    CSprite edited;
    edited.ADDBITMAP(image.get());
    const RWindow windows[] = {
        {"object editor", [&] { OBJECT_EDITPROPERTIES(object); }, false},
        {"time-line editor", [&] { TIMELINE_EDITPROPERTIES(TIMELINE_ADD()); }, false},
        {"sprite window", [&] { SPRITE_EDITPROPERTIES(sprite); }, false},
        {"sprite editor", [&] { SPRITE_EDIT(edited); }, true},
        {"image editor", [&] { IMAGE_EDIT(*image, true, false, true, true, true, next); }, true},
        {"background window", [&] { BACKGROUND_EDITPROPERTIES(BACKGROUND_ADD()); }, false},
        {"sound window", [&] { SOUND_EDITPROPERTIES(SOUND_ADD()); }, false},
        {"font window", [&] { FONT_EDITPROPERTIES(FONT_ADD()); }, false},
        {"path editor", [&] { PATH_EDITPROPERTIES(PATH_ADD()); }, false},
        {"script window", [&] { SCRIPT_EDITPROPERTIES(SCRIPT_ADD()); }, false},
        {"code window", [&] { ACTION_SHOWCODEFORM(code, who, "Execute a piece of code", true, true); }, true},
        {"room editor", [&] { ROOM_EDITPROPERTIES(ROOM_ADD()); }, false},
        {"game information", [&] { HELP_EDITPROPERTIES(); }, false},
        {"game settings", [&] { OPTION_EDITPROPERTIES(); }, true},
        {"preferences", [&] { PREFERENCES_SHOWFORM(); }, true},
        {"extension packages", [&] { EXTENSION_EDITPROPERTIES(); }, true},
        {"object information", [&] { OBJECT_SHOWALLINFORMATION(); }, false},
        {"script information", [&] { SCRIPTINFO_SHOWALLFUNCTIONS(); }, false},
    };
    for (const RWindow& window : windows) {
        SCOPED_TRACE(window.name);
        std::vector<std::string> faults;
        if (window.modal) {
            bool seen = false;
            testing_support::whenOpen([&](QWidget* open) {
                seen = true;
                QApplication::sendPostedEvents();
                // A dialog fits the screen; it may be larger than the area.
                if (!screen.contains(open->geometry()))
                    faults.push_back("the window is not on the screen: " + std::to_string(open->x()) + "," +
                                     std::to_string(open->y()) + " " + std::to_string(open->width()) + "x" +
                                     std::to_string(open->height()) + " on " + std::to_string(screen.x()) + "," + std::to_string(screen.y()) + " " + std::to_string(screen.width()) + "x" +
                                     std::to_string(screen.height()));
                for (const std::string& fault : faultsOf(open)) faults.push_back(fault);
                if (auto* dialog = qobject_cast<QDialog*>(open)) dialog->reject();
                else open->close();
            });
            window.open();
            EXPECT_TRUE(seen);
        } else {
            window.open();
            QApplication::sendPostedEvents();
            QMdiSubWindow* sub = area->activeSubWindow();
            ASSERT_NE(sub, nullptr);
            ASSERT_TRUE(sub->isVisible());
            if (!QRect(QPoint(0, 0), room).contains(sub->geometry()))
                faults.push_back("the window lies outside the area");
            for (const std::string& fault : faultsOf(sub)) faults.push_back(fault);
            sub->showNormal();
            sub->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(faults, std::vector<std::string>{});
    }
}

// The width a line edit has for its text: its contents less the text margins and the two
// pixels it keeps on either side.
int textRoom(const QLineEdit& edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    return contents.marginsRemoved(edit.textMargins()).width() - 2 * 2;
}

// The time-line window at the main window's default size shows the name the editor gives a
// new time line whole, from its first letter, with the caret after the last.
TEST_F(Editor, ANewTimeLinesNameShowsWholeAtTheDefaultSize)
{
    TMainForm& form = start();
    form.resize(780, 560);
    QApplication::sendPostedEvents();
    TIMELINE_EDITPROPERTIES(TIMELINE_ADD());
    QApplication::sendPostedEvents();
    QMdiSubWindow* sub = form.area()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* name = sub->widget()->findChild<QLineEdit*>();
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->text(), "timeline0");
    name->end(false);
    // The line edit scrolls its text as it draws.
    sub->grab();
    EXPECT_GE(textRoom(*name), name->fontMetrics().horizontalAdvance(name->text()) + 1)
        << "the field is " << name->width() << " pixels wide";
    const QRect shown = name->rect();
    EXPECT_EQ(name->cursorPositionAt(QPoint(shown.left() + 1, shown.center().y())), 0);
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The time-line window at the main window's default size gives its action list the room
// to show a moment's code action whole, its picture and its text, beside the moments, whose
// lines show whole too.
TEST_F(Editor, TheTimeLinesActionsShowTheirTextsAtTheDefaultSize)
{
    TMainForm& form = start();
    form.resize(780, 560);
    QApplication::sendPostedEvents();
    const std::int32_t id = TIMELINE_ADD();
    CEvent& moment = *TIMELINE_DATA(id)->GETEVENT(TIMELINE_DATA(id)->ADD(9999));
    CAction* code = moment.ADD(3, 107);
    ASSERT_NE(code->GETDEFINITION(), nullptr);
    const QString text = QString::fromStdString(ACTION_LISTTEXT(*code));
    ASSERT_EQ(text, "Execute a piece of code");
    TIMELINE_EDITPROPERTIES(id);
    QApplication::sendPostedEvents();
    auto* window = dynamic_cast<TTimeLineForm*>(form.area()->activeSubWindow()->widget());
    ASSERT_NE(window, nullptr);
    const TActionList& actions = *window->actions().ACTIONLIST;
    ASSERT_EQ(actions.count(), 1);
    // The line's text starts 30 pixels in.
    EXPECT_GE(actions.viewport()->width(), 30 + actions.fontMetrics().horizontalAdvance(text))
        << "the action list is " << actions.viewport()->width() << " pixels wide";
    const QListWidget& moments = *window->EVENTLIST;
    const QListWidgetItem* line = moments.item(0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "Step 9999");
    // The line's text keeps the item's margin on either side.
    const int margin = moments.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &moments) + 1;
    EXPECT_LE(moments.visualItemRect(line).left() + margin + moments.fontMetrics().horizontalAdvance(line->text()),
              moments.viewport()->width() - margin);
    form.area()->activeSubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The object window at the main window's default size gives its action list the room to
// show an event's code action whole, its picture and its text, and keeps every other control
// whole beside it.
TEST_F(Editor, TheObjectsActionsShowTheirTextsAtTheDefaultSize)
{
    TMainForm& form = start();
    form.resize(780, 560);
    QApplication::sendPostedEvents();
    const std::int32_t id = OBJECT_ADD();
    CAction* code = OBJECT_DATA(id)->GETEVENTDIRECT(common::EV_STEP, 0)->ADD(3, 107);
    ASSERT_NE(code->GETDEFINITION(), nullptr);
    const QString text = QString::fromStdString(ACTION_LISTTEXT(*code));
    ASSERT_EQ(text, "Execute a piece of code");
    OBJECT_EDITPROPERTIES(id);
    QApplication::sendPostedEvents();
    QMdiSubWindow* sub = form.area()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* window = dynamic_cast<TObjectForm*>(sub->widget());
    ASSERT_NE(window, nullptr);
    const TActionList& actions = *window->actions().ACTIONLIST;
    ASSERT_EQ(actions.count(), 1);
    // The line's text starts 30 pixels in.
    EXPECT_GE(actions.viewport()->width(), 30 + actions.fontMetrics().horizontalAdvance(text))
        << "the action list is " << actions.viewport()->width() << " pixels wide";
    // The lines fill the list's width, and neither list scrolls sideways for lines that fit.
    EXPECT_EQ(actions.visualItemRect(actions.item(0)).width(), actions.viewport()->width());
    EXPECT_FALSE(actions.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(window->EVENTLIST->horizontalScrollBar()->isVisible());
    EXPECT_EQ(faultsOf(sub), std::vector<std::string>{});
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The action lists of the demo's player and of its waves at the main window's default size,
// in either mode: every line shows at least the first 25 characters of its text, the
// player's sprite name shows whole, and the columns stay where they are while the user adds
// events and actions, and where they were when the object opens again.
class DemoAtTheDefaultSize : public Editor, public ::testing::WithParamInterface<bool> {
protected:
    bool advancedAtStart() const override { return GetParam(); }
};

// Whether every line of ACTIONS (showing EVENT) shows the first 25 characters of its text.
void checkReadable(const TActionList& actions, const CEvent& event)
{
    ASSERT_EQ(actions.count(), event.E_NUMBER());
    for (std::int32_t i = 0; i < event.E_NUMBER(); ++i) {
        bool bold = false, italic = false;
        const QString text = QString::fromStdString(ACTION_LISTTEXT(*event.GETACTION(i), bold, italic)).left(25);
        SCOPED_TRACE(text.toStdString());
        QFont font = actions.font();
        font.setBold(bold);
        font.setItalic(italic);
        EXPECT_GE(actions.viewport()->width(), 30 + ACTION_INDENT(event, i) + QFontMetrics(font).horizontalAdvance(text))
            << "the action list is " << actions.viewport()->width() << " pixels wide";
    }
}

// The left edges and widths of the event and action lists in their window.
std::vector<int> columnsOf(QWidget* window, const QWidget& events, const QWidget& actions)
{
    return {events.mapTo(window, QPoint(0, 0)).x(), events.width(), actions.mapTo(window, QPoint(0, 0)).x(),
            actions.width()};
}

TEST_P(DemoAtTheDefaultSize, ActionTextsAndTheSpriteNameShow)
{
    TMainForm& form = start();
    form.resize(780, 560);
    demo::makeProject();
    QApplication::sendPostedEvents();
    const std::int32_t player = OBJECT_FIND("obj_player");
    ASSERT_GE(player, 0);
    const auto open = [&] {
        OBJECT_EDITPROPERTIES(player);
        QApplication::sendPostedEvents();
        auto* window = dynamic_cast<TObjectForm*>(form.area()->activeSubWindow()->widget());
        EXPECT_NE(window, nullptr);
        return window;
    };
    TObjectForm* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->SPRITENAME->text(), "spr_player_right");
    EXPECT_GE(window->SPRITENAME->width(), window->SPRITENAME->sizeHint().width());
    const TActionList& actions = *window->actions().ACTIONLIST;
    ASSERT_GT(window->EVENTLIST->count(), 3);
    for (int row = 0; row < window->EVENTLIST->count(); ++row) {
        SCOPED_TRACE(window->EVENTLIST->item(row)->text().toStdString());
        window->EVENTLIST->setCurrentRow(row);
        ASSERT_NE(window->rules().ACTIONS.THEEVENT, nullptr);
        checkReadable(actions, *window->rules().ACTIONS.THEEVENT);
    }
    EXPECT_EQ(faultsOf(form.area()->activeSubWindow()), std::vector<std::string>{});

    const std::vector<int> opened = columnsOf(window, *window->EVENTLIST, actions);
    // An event with a long name and an action with a long text change nothing.
    ASSERT_TRUE(window->rules().ADDCHOSENEVENT(common::EV_COLLISION, OBJECT_FIND("obj_scores")));
    window->FILLINEVENTS();
    CAction* code = window->rules().ACTIONS.THEEVENT->ADD(3, 107);
    ASSERT_NE(code, nullptr);
    code->ACT_ARGSTRING[0] = "x = 1;";
    window->actions().FILLINACTIONS();
    QApplication::sendPostedEvents();
    EXPECT_EQ(columnsOf(window, *window->EVENTLIST, actions), opened);
    form.area()->activeSubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The object opens again as it opened before, whatever it holds.
    window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(columnsOf(window, *window->EVENTLIST, *window->actions().ACTIONLIST), opened);
    form.area()->activeSubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The waves' moments in the time-line editor.
    const std::int32_t waves = TIMELINE_FIND("tl_waves");
    ASSERT_GE(waves, 0);
    TIMELINE_EDITPROPERTIES(waves);
    QApplication::sendPostedEvents();
    auto* line = dynamic_cast<TTimeLineForm*>(form.area()->activeSubWindow()->widget());
    ASSERT_NE(line, nullptr);
    ASSERT_GT(line->EVENTLIST->count(), 1);
    for (int row = 0; row < line->EVENTLIST->count(); ++row) {
        SCOPED_TRACE(line->EVENTLIST->item(row)->text().toStdString());
        line->EVENTLIST->setCurrentRow(row);
        ASSERT_NE(line->rules().ACTIONS.THEEVENT, nullptr);
        checkReadable(*line->actions().ACTIONLIST, *line->rules().ACTIONS.THEEVENT);
    }
    EXPECT_EQ(faultsOf(form.area()->activeSubWindow()), std::vector<std::string>{});
    form.area()->activeSubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_TEST_SUITE_P(Modes, DemoAtTheDefaultSize, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& advanced) {
                             return advanced.param ? "Advanced" : "Simple";
                         });

INSTANTIATE_TEST_SUITE_P(MainWindowSizes, WindowsWhole, ::testing::Values(QSize(780, 560), QSize(1024, 768)),
                         [](const ::testing::TestParamInfo<QSize>& size) {
                             return std::to_string(size.param.width()) + "x" + std::to_string(size.param.height());
                         });

// The main window's size, the mode, and whether the application's font is the wide one.
struct RLook {
    QSize main;
    bool advanced;
    bool wide;
};

void PrintTo(const RLook& look, std::ostream* out)
{
    *out << look.main.width() << " x " << look.main.height() << (look.advanced ? ", advanced" : ", simple")
         << (look.wide ? ", wide font" : "");
}

class EveryWay : public Editor, public ::testing::WithParamInterface<RLook> {
protected:
    bool advancedAtStart() const override { return GetParam().advanced; }
};

// A resource kind as the user meets it: the command that makes a new one, whether simple
// mode shows it, and what the user has given it by the time it opens again.
struct RKind {
    const char* name;
    TCommand create;
    bool simple;
    std::int32_t (*count)();
    std::string (*nameOf)(std::int32_t);
    std::function<void(std::int32_t)> fill;
};

// A code action of the standard libraries holding TEXT, added to EVENT.
void codeAction(CEvent& event, const std::string& text)
{
    CAction* code = event.ADD(3, 107);
    ASSERT_NE(code, nullptr);
    code->ACT_ARGSTRING[0] = text;
}

// Whatever opened last in the area, as it shows: inside the area, every part whole, fitting
// what it shows, no button on another.
std::vector<std::string> innerFaults(QMdiArea& area)
{
    QApplication::sendPostedEvents();
    QMdiSubWindow* sub = area.activeSubWindow();
    if (!sub || !sub->isVisible()) return {"no window opened"};
    std::vector<std::string> faults;
    if (!QRect(QPoint(0, 0), area.viewport()->size()).contains(sub->geometry()))
        faults.push_back("the window lies outside the area");
    for (auto found : {faultsOf(sub), crampedParts(sub), overlappingButtons(sub)})
        faults.insert(faults.end(), found.begin(), found.end());
    return faults;
}

// Runs OPEN, which opens a dialog of its own, and gives what is wrong with the dialog.
std::vector<std::string> dialogFaults(const std::function<void()>& open)
{
    std::vector<std::string> faults = {"no dialog opened"};
    testing_support::whenOpen([&](QWidget* shown) {
        QApplication::sendPostedEvents();
        faults.clear();
        for (auto found : {faultsOf(shown), crampedParts(shown), overlappingButtons(shown)})
            faults.insert(faults.end(), found.begin(), found.end());
        if (auto* dialog = qobject_cast<QDialog*>(shown)) dialog->reject();
        else shown->close();
    });
    open();
    return faults;
}

// Closes the window that opened last in the area as its OK button does (or its close box,
// for a window without one).
void closeLast(QMdiArea& area)
{
    QMdiSubWindow* sub = area.activeSubWindow();
    if (!sub) return;
    sub->showNormal();
    if (auto* properties = dynamic_cast<TPropertiesForm*>(sub->widget())) properties->OKBTNCLICK();
    else sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every window however a user opens it: made new by the Resources menu, a new object's window
// once its sprite and an event are chosen, reopened from the tree once the resource holds what
// a game gives it, found with Find Resource (advanced mode), an object's window opened beside
// the room editor that places it, and the windows of the other commands.
TEST_P(EveryWay, EveryWindowOpensWholeHoweverItOpens)
{
    const RLook look = GetParam();
    std::optional<CWideFont> wide;
    if (look.wide) wide.emplace();
    TMainForm& form = start();
    form.resize(look.main);
    QApplication::sendPostedEvents();
    QMdiArea& area = *form.area();

    // What the game holds besides: a sprite for the new object, an object with a long name to
    // collide with, and the sprite a game's player has.
    const std::int32_t coin = SPRITE_ADD();
    SPRITE_SETNAME(coin, "spr_coin");
    SPRITE_DATA(coin)->ADDBITMAP(BITMAP24_CREATECOLOR(16, 16, 0x00FFFF).get());
    const std::int32_t player = SPRITE_ADD();
    SPRITE_SETNAME(player, "spr_player_right");
    SPRITE_DATA(player)->ADDBITMAP(BITMAP24_CREATECOLOR(32, 32, 0x0000FF).get());
    const std::int32_t wall = OBJECT_ADD();
    OBJECT_SETNAME(wall, "obj_wall_of_the_castle");
    std::int32_t placed = -1;

    const RKind kinds[] = {
        {"sprite", TCommand::CreateSprite, true, SPRITE_NUMBER, SPRITE_NAME,
         [](std::int32_t id) { SPRITE_DATA(id)->ADDBITMAP(BITMAP24_CREATECOLOR(64, 48, 0xFF0000).get()); }},
        {"sound", TCommand::CreateSound, true, SOUND_NUMBER, SOUND_NAME,
         [](std::int32_t id) { SOUND_SETNAME(id, "snd_background_music"); }},
        {"background", TCommand::CreateBackground, true, BACKGROUND_NUMBER, BACKGROUND_NAME,
         [](std::int32_t id) { BACKGROUND_DATA(id)->ASSIGNBITMAP(BITMAP24_CREATECOLOR(64, 64, 0x00FF00).get()); }},
        {"path", TCommand::CreatePath, false, PATH_NUMBER, PATH_NAME,
         [](std::int32_t id) {
             PATH_DATA(id)->ADDPOINT(32, 32, 100);
             PATH_DATA(id)->ADDPOINT(400, 300, 50);
         }},
        {"script", TCommand::CreateScript, false, SCRIPT_NUMBER, SCRIPT_NAME,
         [](std::int32_t id) { SCRIPT_DATA(id)->S_TEXT = "// Moves the player.\nx += hspeed;\n"; }},
        {"font", TCommand::CreateFont, false, FONT_NUMBER, FONT_NAME,
         [](std::int32_t id) { FONT_SETNAME(id, "fnt_score_large"); }},
        {"time line", TCommand::CreateTimeLine, false, TIMELINE_NUMBER, TIMELINE_NAME,
         [](std::int32_t id) {
             CTimeLine& line = *TIMELINE_DATA(id);
             codeAction(*line.GETEVENT(line.ADD(9999)), "instance_create(0, 0, 0);");
         }},
        {"object", TCommand::CreateObject, true, OBJECT_NUMBER, OBJECT_NAME,
         [&](std::int32_t id) {
             CObject& object = *OBJECT_DATA(id);
             object.O_SPRITEINDEX = player;
             object.O_MASK = player;
             object.O_PARENT = wall;
             codeAction(*object.GETEVENTDIRECT(common::EV_COLLISION, wall), "hspeed = -hspeed;");
             codeAction(*object.GETEVENTDIRECT(common::EV_KEYPRESS, 38), "vspeed = -4;");
             codeAction(*object.GETEVENTDIRECT(common::EV_OTHER, common::EV_OUTSIDE), "x = 0;");
             // Start moving in directions with speed, relative: a long text.
             CAction& move = *object.GETEVENTDIRECT(common::EV_CREATE, 0)->ADD(1, 101);
             move.ACT_ARGSTRING[0] = "000101000";
             move.ACT_ARGSTRING[1] = "1.5";
             move.ACT_RELATIVE = true;
             placed = id;
         }},
        {"room", TCommand::CreateRoom, true, ROOM_NUMBER, ROOM_NAME,
         [&](std::int32_t id) {
             if (placed >= 0) ROOM_DATA(id)->ADD(32, 32, placed);
         }},
    };
    RTreeNode* objectNode = nullptr;
    RTreeNode* roomNode = nullptr;
    for (const RKind& kind : kinds) {
        if (!kind.simple && !look.advanced) continue;
        SCOPED_TRACE(kind.name);
        {
            SCOPED_TRACE("made new");
            form.action(kind.create)->trigger();
            EXPECT_EQ(innerFaults(area), std::vector<std::string>{});
        }
        const std::int32_t id = kind.count() - 1;
        RTreeNode* node = THETREE.selected;
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(RESOURCETREE_INDEX(node), id);
        if (kind.create == TCommand::CreateObject) {
            SCOPED_TRACE("made new, its sprite and an event chosen");
            auto* window = dynamic_cast<TObjectForm*>(area.activeSubWindow()->widget());
            ASSERT_NE(window, nullptr);
            editor->choices = {coin};
            window->SPRITENAME->click();
            ASSERT_EQ(window->SPRITENAME->name(), "spr_coin");
            ASSERT_TRUE(window->rules().ADDCHOSENEVENT(common::EV_KEYPRESS, 38));
            window->FILLINEVENTS();
            EXPECT_EQ(innerFaults(area), std::vector<std::string>{});
            objectNode = node;
        }
        if (kind.create == TCommand::CreateRoom) roomNode = node;
        closeLast(area);
        kind.fill(id);
        {
            SCOPED_TRACE("reopened from the tree");
            RESOURCETREE_PROPERTIES(node);
            EXPECT_EQ(innerFaults(area), std::vector<std::string>{});
            closeLast(area);
        }
        if (look.advanced) {
            SCOPED_TRACE("found");
            editor->texts = {kind.nameOf(id)};
            form.action(TCommand::FindResource)->trigger();
            EXPECT_EQ(innerFaults(area), std::vector<std::string>{});
            closeLast(area);
        }
    }
    ASSERT_NE(objectNode, nullptr);
    ASSERT_NE(roomNode, nullptr);
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "an object beside the room editor, maximised" : "an object beside the room editor");
        RESOURCETREE_PROPERTIES(roomNode);
        if (maximised) area.activeSubWindow()->showMaximized();
        RESOURCETREE_PROPERTIES(objectNode);
        EXPECT_EQ(innerFaults(area), std::vector<std::string>{});
        closeLast(area);
        closeLast(area);
    }

    // The windows of the other commands.
    const auto actionDialog = [](std::int32_t library, std::int32_t id) {
        return [library, id] {
            CEvent event;
            CAction* action = event.ADD(library, id);
            ASSERT_NE(action, nullptr);
            ASSERT_NE(action->GETDEFINITION(), nullptr);
            ACTION_EDITPROPERTIES(action);
        };
    };
    const auto command = [&](TCommand which) { return [&form, which] { form.action(which)->trigger(); }; };
    const struct {
        const char* name;
        std::function<void()> open;
        bool modal, simple;
    } others[] = {
        {"game information", command(TCommand::GameInformation), false, true},
        {"object information", command(TCommand::ObjectInformation), false, false},
        {"script information", command(TCommand::ShowFunctions), false, false},
        {"game settings", command(TCommand::GlobalSettings), true, true},
        {"preferences", command(TCommand::Preferences), true, true},
        {"extension packages", command(TCommand::ExtensionPackages), true, false},
        {"event selector",
         [&] {
             RESOURCETREE_PROPERTIES(objectNode);
             dynamic_cast<TObjectForm*>(area.activeSubWindow()->widget())->ADDEVENTBTN->click();
         },
         true, true},
        {"sprite editor",
         [&] {
             CSprite edited;
             edited.ADDBITMAP(BITMAP24_CREATECOLOR(64, 64, 0xFF0000).get());
             SPRITE_EDIT(edited);
         },
         true, true},
        {"image editor",
         [&] {
             TBitmap24 image = BITMAP24_CREATECOLOR(64, 64, 0xFF0000);
             std::int32_t next = 0;
             IMAGE_EDIT(*image, true, false, true, true, true, next);
         },
         true, true},
        {"code window",
         [&] {
             std::string code = "x = 1;";
             std::int32_t who = -1;
             ACTION_SHOWCODEFORM(code, who, "Execute a piece of code", true, true);
         },
         true, true},
        // The motion dialog of Move, and the argument dialogs with the longest argument names.
        {"motion dialog", actionDialog(1, 101), true, true},
        {"argument dialog of Test variable", actionDialog(3, 119), true, true},
        {"argument dialog of Set font", actionDialog(6, 113), true, true},
        {"argument dialog of Create particle motion", actionDialog(5, 107), true, true},
    };
    for (const auto& other : others) {
        if (!other.simple && !look.advanced) continue;
        SCOPED_TRACE(other.name);
        if (other.modal) {
            EXPECT_EQ(dialogFaults(other.open), std::vector<std::string>{});
        } else {
            other.open();
            EXPECT_EQ(innerFaults(area), std::vector<std::string>{});
        }
        while (area.activeSubWindow()) closeLast(area);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Looks, EveryWay,
    ::testing::Values(RLook{{780, 560}, false, false}, RLook{{780, 560}, true, false}, RLook{{1024, 768}, false, false},
                      RLook{{1024, 768}, true, false}, RLook{{780, 560}, false, true}, RLook{{780, 560}, true, true},
                      RLook{{1024, 768}, false, true}, RLook{{1024, 768}, true, true}),
    [](const ::testing::TestParamInfo<RLook>& look) {
        return std::to_string(look.param.main.width()) + "x" + std::to_string(look.param.main.height()) +
               (look.param.advanced ? "Advanced" : "Simple") + (look.param.wide ? "WideFont" : "UsualFont");
    });

// A resource of every kind with a name field made new: its window opens with the name the
// editor gave it selected in the field with the keyboard, so that what the user types first
// replaces the name. A new room's window opens on its objects tab, where the name does not
// show: what the user types there leaves the name alone.
TEST_F(Editor, ANewResourcesWindowOpensWithItsNameSelectedForTyping)
{
    TMainForm& form = start();
    QApplication::setActiveWindow(&form);
    QMdiArea& area = *form.area();
    const struct {
        const char* kind;
        TCommand create;
        std::int32_t (*count)();
        std::string (*nameOf)(std::int32_t);
        bool nameShows;
    } kinds[] = {
        {"sprite", TCommand::CreateSprite, SPRITE_NUMBER, SPRITE_NAME, true},
        {"sound", TCommand::CreateSound, SOUND_NUMBER, SOUND_NAME, true},
        {"background", TCommand::CreateBackground, BACKGROUND_NUMBER, BACKGROUND_NAME, true},
        {"path", TCommand::CreatePath, PATH_NUMBER, PATH_NAME, true},
        {"script", TCommand::CreateScript, SCRIPT_NUMBER, SCRIPT_NAME, true},
        {"font", TCommand::CreateFont, FONT_NUMBER, FONT_NAME, true},
        {"time line", TCommand::CreateTimeLine, TIMELINE_NUMBER, TIMELINE_NAME, true},
        {"object", TCommand::CreateObject, OBJECT_NUMBER, OBJECT_NAME, true},
        {"room", TCommand::CreateRoom, ROOM_NUMBER, ROOM_NAME, false},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        form.action(kind.create)->trigger();
        QApplication::sendPostedEvents();
        const std::int32_t id = kind.count() - 1;
        const std::string given = kind.nameOf(id);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_NE(area.activeSubWindow(), nullptr);
        EXPECT_TRUE(area.activeSubWindow()->isAncestorOf(focused));
        auto* name = qobject_cast<QLineEdit*>(focused);
        if (kind.nameShows) {
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text().toStdString(), given);
            EXPECT_EQ(name->selectedText(), name->text());
        }
        QTest::keyClicks(focused, "hero");
        EXPECT_EQ(kind.nameOf(id), kind.nameShows ? "hero" : given);
        closeLast(area);
    }
}

// The game information window and the settings and preferences dialogs are not built at
// start; each appears on its first opening from the main window's commands, belongs to the
// main window and works: an edit there reaches the game or the preferences.
TEST_F(Editor, TheHiddenWindowsAreMadeOnTheirFirstOpeningAndWork)
{
    TMainForm& form = start();
    EXPECT_EQ(HELPFORM, nullptr);
    EXPECT_EQ(OPTIONFORM, nullptr);
    EXPECT_EQ(PREFERENCESFORM, nullptr);

    HELP_SETTINGS.text = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Once upon a time.\\par}";
    form.action(TCommand::GameInformation)->trigger();
    ASSERT_NE(HELPFORM, nullptr);
    EXPECT_TRUE(HELPFORM->shown());
    ASSERT_NE(form.area()->activeSubWindow(), nullptr);
    EXPECT_EQ(form.area()->activeSubWindow()->widget(), HELPFORM);
    EXPECT_EQ(HELPFORM->editor()->toPlainText(), "Once upon a time.");
    HELPFORM->editor()->textCursor().insertText("The end. ");
    HELPFORM->action(THelpCommand::CloseSaving)->trigger();
    EXPECT_FALSE(HELPFORM->shown());
    EXPECT_NE(HELP_SETTINGS.text.find("The end. Once upon a time."), std::string::npos);

    std::string product;
    testing_support::whenOpen([&](QWidget* open) {
        auto* dialog = dynamic_cast<TOptionForm*>(open);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog, OPTIONFORM);
        EXPECT_EQ(dialog->parentWidget(), &form);
        dialog->product->setText("Night Garden");
        dialog->accept();
    });
    form.action(TCommand::GlobalSettings)->trigger();
    ASSERT_NE(OPTIONFORM, nullptr);
    EXPECT_EQ(OPTION_SETTINGS.versionProduct, "Night Garden");

    const bool hideWait = PREF_HIDEWAIT;
    testing_support::whenOpen([&](QWidget* open) {
        auto* dialog = dynamic_cast<TPreferencesForm*>(open);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog, PREFERENCESFORM);
        EXPECT_EQ(dialog->parentWidget(), &form);
        EXPECT_EQ(dialog->hideWait->isChecked(), hideWait);
        dialog->hideWait->setChecked(!hideWait);
        dialog->accept();
    });
    form.action(TCommand::Preferences)->trigger();
    ASSERT_NE(PREFERENCESFORM, nullptr);
    EXPECT_EQ(PREF_HIDEWAIT, !hideWait);
}

}  // namespace
