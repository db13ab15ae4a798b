// Support_EditorDialog_Qt_test.cpp: the editor's Qt dialogs answered by a timer that acts
// as soon as the dialog is open, and their cancelled answers without interaction.
#include "Support/Support_EditorDialog_Qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <latch>
#include <new>
#include <stdexcept>
#include <thread>

#include "Main/Resource_Main.h"
#include "Main/Vorge_StandAlone.h"
#include "Resource/Resource_Kinds.h"
#include "Support/Support_Aside.h"
#include "Support/Support_Bitmap24.h"
#include "Support/Support_File.h"
#include "Support/Support_Shell_Qt.h"
#include "Support/Support_Various.h"
#include "support/ChildRun.h"
#include "support/FileText.h"
#include "support/OtherUser.h"
#include "support/QtDialogTest.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
using testing_support::CScopedEnv;

namespace {

using EditorDialogs = testing_support::CQtAppTest;
using testing_support::whenOpen;

TEST_F(EditorDialogs, AnswersComeFromTheWidgets)
{
    CScopedEnv interactive("VELMORA_NONINTERACTIVE", std::nullopt);
    CQtEditorDialogs dialogs;

    whenOpen([](QWidget* w) {
        auto* box = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Creating a group");
        EXPECT_EQ(box->labelText(), "Provide a name for the group:");
        EXPECT_EQ(box->textValue(), "group");
        box->setTextValue("walls");
        box->accept();
    });
    EXPECT_EQ(dialogs.input("Creating a group", "Provide a name for the group:", "group"), "walls");

    whenOpen([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(dialogs.input("t", "p", "x"), std::nullopt);

    whenOpen([](QWidget* w) {
        const QList<QSpinBox*> boxes = w->findChildren<QSpinBox*>();
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_EQ(boxes[0]->value(), 3);
        EXPECT_EQ(boxes[1]->maximum(), 9999);
        boxes[1]->setValue(42);
        qobject_cast<QDialog*>(w)->accept();
    });
    std::vector<std::int32_t> values = {3, 4};
    EXPECT_TRUE(dialogs.values("Provide Values", {"Width:", "Height:"}, values));
    EXPECT_EQ(values, (std::vector<std::int32_t>{3, 42}));

    whenOpen([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->buttons().size(), 3);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "Two") b->click();
    });
    EXPECT_EQ(dialogs.buttons("Choose", "Which?", {"One", "Two", "Three"}, 0), 1);
}

TEST_F(EditorDialogs, AMenuGivesTheTagOfTheChosenItem)
{
    CScopedEnv interactive("VELMORA_NONINTERACTIVE", std::nullopt);
    CQtEditorDialogs dialogs;
    const std::vector<RMenuItem> items = {
        {"<none>", -1, -1, true, {}},
        {"group", 1, -1, false, {{"inner", 0, 7, true, {}}}},
        {"empty", 1, -1, false, {}},
    };
    struct Row {
        const char* choose;  // a caption of the top level, or none to dismiss
        std::int32_t want;
    };
    const Row rows[] = {{"<none>", -1}, {"empty", MENU_NOCHOICE}, {nullptr, MENU_NOCHOICE}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.choose ? row.choose : "dismissed");
        whenOpen([row](QWidget* w) {
            auto* menu = qobject_cast<QMenu*>(w);
            ASSERT_NE(menu, nullptr);
            if (!row.choose) {
                menu->close();
                return;
            }
            for (QAction* a : menu->actions())
                if (a->text() == row.choose) a->trigger();
            menu->close();
        });
        EXPECT_EQ(dialogs.popupMenu(items), row.want);
    }
    // The submenu holds the group's item with its tag.
    whenOpen([](QWidget* w) {
        auto* top = qobject_cast<QMenu*>(w);
        for (QAction* a : top->actions())
            if (a->menu()) {
                a->menu()->actions().front()->trigger();
            }
        top->close();
    });
    EXPECT_EQ(dialogs.popupMenu(items), 7);
}

TEST_F(EditorDialogs, WithoutInteractionEverythingIsCancelled)
{
    CScopedEnv quiet("VELMORA_NONINTERACTIVE", "1");
    CQtEditorDialogs dialogs;
    std::vector<std::int32_t> values = {1};
    EXPECT_EQ(dialogs.input("a", "b", "c"), std::nullopt);
    EXPECT_FALSE(dialogs.values("a", {"x"}, values));
    EXPECT_EQ(values, std::vector<std::int32_t>{1});
    EXPECT_EQ(dialogs.buttons("a", "b", {"x", "y"}, 1), 1);
    EXPECT_EQ(dialogs.colour(255), std::nullopt);
    EXPECT_EQ(dialogs.font("Monaco,14,0,0,0,0,0"), std::nullopt);
    EXPECT_EQ(dialogs.popupMenu({{"x", -1, 3, true, {}}}), MENU_NOCHOICE);
    dialogs.busy(true);
    dialogs.busy(false);
    dialogs.progressShow("Loading", true);
    dialogs.progressSet(50);
    dialogs.progressHide();
}

TEST_F(EditorDialogs, MenuItemsShowTheIconsOfTheGivenSource)
{
    CScopedEnv interactive("VELMORA_NONINTERACTIVE", std::nullopt);
    QPixmap red(16, 16);
    red.fill(Qt::red);
    CQtEditorDialogs dialogs([red](std::int32_t index) { return index == 5 ? QIcon(red) : QIcon(); });
    const std::vector<RMenuItem> items = {
        {"<no sprite>", -1, -1, true, {}},
        {"ball", 5, 0, true, {}},
        {"group", 1, -1, false, {{"inner", 5, 7, true, {}}}},
    };
    whenOpen([](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), 3);
        EXPECT_TRUE(actions[0]->icon().isNull());
        const QImage shown = actions[1]->icon().pixmap(16, 16).toImage();
        EXPECT_EQ(shown.pixelColor(8, 8), QColor(Qt::red));
        ASSERT_NE(actions[2]->menu(), nullptr);
        EXPECT_FALSE(actions[2]->menu()->actions().front()->icon().isNull());
        actions[1]->trigger();
        menu->close();
    });
    EXPECT_EQ(dialogs.popupMenu(items), 0);
}

TEST_F(EditorDialogs, TheFontDialogKeepsTheColourAndQuotesNamesWithBlanks)
{
    CScopedEnv interactive("VELMORA_NONINTERACTIVE", std::nullopt);
    CQtEditorDialogs dialogs;
    whenOpen([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
    const std::optional<std::string> chosen = dialogs.font("\"Liberation Serif\",10,255,1,0,0,0");
    ASSERT_TRUE(chosen.has_value());
    const RTextFont font = STRINGTOFONT(*chosen);
    EXPECT_EQ(font.color, 255);
    EXPECT_EQ(font.size, 10);
    EXPECT_EQ(FONTTOSTRING(font), *chosen);
    if (font.name.find(' ') != std::string::npos) {
        EXPECT_EQ(chosen->front(), '"');
    }
}

TEST_F(EditorDialogs, ProgressHoldsTheMainWindowAndShowsOnlyWhenAsked)
{
    CScopedEnv interactive("VELMORA_NONINTERACTIVE", std::nullopt);
    QWidget main;
    SHELL_SETMAINFORM(&main, nullptr, nullptr);
    CQtEditorDialogs dialogs;
    const auto shownProgress = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) return p;
        return static_cast<QProgressDialog*>(nullptr);
    };
    dialogs.progressShow("Loading Game Data ...", false);
    EXPECT_FALSE(main.isEnabled());
    EXPECT_EQ(shownProgress(), nullptr);
    dialogs.progressHide();
    EXPECT_TRUE(main.isEnabled());

    dialogs.progressShow("Saving Game Data ...", true);
    EXPECT_FALSE(main.isEnabled());
    QProgressDialog* shown = shownProgress();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->labelText(), "Saving Game Data ...");
    dialogs.progressSet(40);
    EXPECT_EQ(shown->value(), 40);
    dialogs.progressHide();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(shownProgress(), nullptr);
    SHELL_SETMAINFORM(nullptr, nullptr, nullptr);
}

// The main window's status line says how far each operation has come, one after another:
// the line an earlier operation left, hidden until its deferred deletion, takes none of it.
TEST_F(EditorDialogs, TheStatusLineSaysHowFarEachOperationHasCome)
{
    QMainWindow main;
    SHELL_SETMAINFORM(&main, nullptr, nullptr);
    CQtEditorDialogs dialogs;
    for (const char* caption : {"Loading Game Data ...", "Saving Executable..."}) {
        SCOPED_TRACE(caption);
        dialogs.progressShow(caption, false);
        dialogs.progressSet(40);
        const QStatusBar* line = main.statusBar();
        EXPECT_TRUE(line->isVisibleTo(&main));
        EXPECT_EQ(line->currentMessage().toStdString(), std::string(caption) + " 40%");
        dialogs.progressHide();
    }
    SHELL_SETMAINFORM(nullptr, nullptr, nullptr);
}

TEST_F(EditorDialogs, TheScreenIsTheToolkitsAndTheRunnerLiesBesideTheEditor)
{
    CQtEditorSystem system;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(system.screenWidth(), screen.width());
    EXPECT_EQ(system.screenHeight(), screen.height());
    EXPECT_EQ(RUNNER_BUNDLE("/build/Velmora.app/Contents/MacOS/"),
              "/build/Velmora.app/Contents/MacOS/../../../Quon70.app");
    const std::string folder = system.programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
}

// Editor dialogs that hold work running aside at its first progress until the test lets
// it go on; everything else is the Qt dialogs'.
class CHeldDialogs final : public IEditorDialogs {
public:
    std::optional<std::string> input(std::string_view c, std::string_view p, std::string_view t) override
    {
        return qt.input(c, p, t);
    }
    bool values(std::string_view c, const std::vector<std::string>& l, std::vector<std::int32_t>& v) override
    {
        return qt.values(c, l, v);
    }
    int buttons(std::string_view c, std::string_view t, const std::vector<std::string>& b, int d) override
    {
        return qt.buttons(c, t, b, d);
    }
    std::optional<std::int32_t> colour(std::int32_t start) override { return qt.colour(start); }
    std::optional<std::string> font(std::string_view start) override { return qt.font(start); }
    std::int32_t popupMenu(const std::vector<RMenuItem>& items) override { return qt.popupMenu(items); }
    void busy(bool on) override { qt.busy(on); }
    void progressShow(std::string_view caption, bool window) override { qt.progressShow(caption, window); }
    void progressSet(int percent) override
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread() && held++ == 0) release.wait();
        qt.progressSet(percent);
    }
    void progressHide() override { qt.progressHide(); }

    CQtEditorDialogs qt;
    std::latch release{1};
    std::atomic<int> held{0};
};

// The front's way of running work aside, with dialogs that hold the work at its first
// progress over a main window, all put back afterwards; and turns of the event loop while
// the work is held: at the first they note whether the main window took input and what its
// status line said, after kTurns they let the work go on.
class CHeldAside {
public:
    static constexpr int kTurns = 50;
    CHeldAside()
    {
        SHELL_SETMAINFORM(&main, nullptr, nullptr);
        auto dialogs = std::make_unique<CHeldDialogs>();
        CHeldDialogs& held = *dialogs;
        dialogsBefore = EDITORDIALOGS_SET(std::move(dialogs));
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this, &held] {
            if (held.held == 0 || turns == kTurns) return;
            if (++turns == 1) {
                enabled = main.isEnabled();
                if (const QStatusBar* bar = main.findChild<QStatusBar*>()) status = bar->currentMessage();
            }
            if (turns == kTurns) held.release.count_down();
        });
        timer.start();
    }
    ~CHeldAside()
    {
        RUNASIDE_SET(std::move(runnerBefore));
        EDITORDIALOGS_SET(std::move(dialogsBefore));
        SHELL_SETMAINFORM(nullptr, nullptr, nullptr);
    }
    QMainWindow main;
    int turns = 0;
    bool enabled = true;
    QString status;
    QTimer timer;

private:
    std::unique_ptr<IEditorDialogs> dialogsBefore;
    TAsideRunner runnerBefore = RUNASIDE_SET(EDITORDIALOGS_RUNASIDE);
};

// A save runs off the window's thread: held part-way, the event loop goes on turning and
// the main window shows how far the save has come; once let go the game is written whole.
TEST_F(EditorDialogs, TheEventLoopTurnsWhileASaveRuns)
{
    CScopedEnv interactive("VELMORA_NONINTERACTIVE", std::nullopt);
    testing_support::CScratchFolder folder;
    CHeldAside aside;
    RESOURCE_INIT();
    const std::int32_t id = SPRITE_ADD();
    SPRITE_DATA(id)->ADDBITMAP(BITMAP24_CREATECOLOR(8, 8, 0x123456).get());

    const std::string file = folder / "held.vlk";
    EXPECT_TRUE(RESOURCE_SAVE(file));
    aside.timer.stop();
    EXPECT_EQ(aside.turns, CHeldAside::kTurns);
    EXPECT_FALSE(aside.enabled);
    EXPECT_TRUE(aside.status.startsWith("Saving Game Data ...")) << aside.status.toStdString();
    EXPECT_TRUE(aside.main.isEnabled());
    // The status line goes once the save has ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(aside.main.findChild<QStatusBar*>(), nullptr);
    EXPECT_FALSE(RESOURCE_CHANGED());
    RESOURCE_INIT();
    ASSERT_TRUE(RESOURCE_LOAD(file));
    ASSERT_TRUE(SPRITE_EXISTS(id));
    EXPECT_EQ(SPRITE_DATA(id)->BITMAPS[0], *BITMAP24_CREATECOLOR(8, 8, 0x123456));
    RESOURCE_INIT();
    GAMEFILENAME.clear();
}

// A test run's game build runs off the window's thread as a save does: held part-way, the
// event loop goes on turning and the main window, taking no input, shows how far the build
// has come; once let go the game is written whole into the run's bundle.
TEST_F(EditorDialogs, TheEventLoopTurnsWhileATestRunsGameBuilds)
{
    CScopedEnv interactive("VELMORA_NONINTERACTIVE", std::nullopt);
    testing_support::CScratchFolder folder;
    const common::CTempFolderScope temp;
    // The editor's bundle with the runner's beside it, as the build lays them out.
    const auto writeFile = [&folder](const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary) << bytes;
    };
    writeFile("Velmora.app/Contents/MacOS/dxdata", std::string(4, '\0'));
    writeFile("Quon70.app/Contents/Info.plist", "<plist><dict></dict></plist>\n");
    writeFile("Quon70.app/Contents/MacOS/Quon70", "");
    writeFile("Quon70.app/Contents/Resources/CreatedWithVL.bmp", "BM");
    auto system = std::make_unique<testing_support::CFixedEditorSystem>();
    system->folder = folder / "Velmora.app/Contents/MacOS/";
    std::unique_ptr<IEditorSystem> systemBefore = EDITORSYSTEM_SET(std::move(system));
    CHeldAside aside;
    RESOURCE_INIT();
    const std::int32_t id = SPRITE_ADD();
    SPRITE_DATA(id)->ADDBITMAP(BITMAP24_CREATECOLOR(8, 8, 0x123456).get());
    ROOM_ADD();

    const std::string bundle = STANDALONE_CREATE_TEST("", false);
    aside.timer.stop();
    EXPECT_EQ(aside.turns, CHeldAside::kTurns);
    EXPECT_FALSE(aside.enabled);
    EXPECT_TRUE(aside.status.startsWith("Saving Executable...")) << aside.status.toStdString();
    EXPECT_TRUE(aside.main.isEnabled());
    ASSERT_FALSE(bundle.empty());
    // The game the runner reads: its frame whole, the sections the open game writes.
    const std::string text = testing_support::readFileText(STANDALONE_GAMEFILE(bundle));
    common::CStream file{std::vector<std::uint8_t>(text.begin(), text.end())};
    common::RGameFrame frame;
    std::unique_ptr<common::CStream> body;
    ASSERT_TRUE(common::readGameFrame(file, frame, body));
    common::CStream sections;
    ASSERT_TRUE(SAVEIT(sections, GAME_ID, GAME_GUID));
    std::vector<std::uint8_t> read(static_cast<std::size_t>(sections.size()));
    EXPECT_EQ(body->read(read.data(), sections.size()), sections.size());
    EXPECT_EQ(read, sections.bytes());
    RESOURCE_INIT();
    EDITORSYSTEM_SET(std::move(systemBefore));
}

// Work run aside throws on the window's thread what it threw on its own.
TEST_F(EditorDialogs, WhatWorkAsideThrowsComesBack)
{
    std::thread::id ranOn;
    EXPECT_THROW(EDITORDIALOGS_RUNASIDE([&] {
        ranOn = std::this_thread::get_id();
        throw std::runtime_error("Compression error");
    }),
                 std::runtime_error);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

// A thread the system refuses for the work (here: no more allowed) is said as such: the work
// does not run, and CThreadRefused comes back with the system's reason, which the command's
// caller says. Met in a child, where the limit stays; the limit does not hold for root,
// whom the child leaves for nobody.
TEST_F(EditorDialogs, WorkAsideWithoutAThreadForItSaysWhy)
{
    const testing_support::RChildRun run = testing_support::RUNINCHILD(
        [] {
            if (testing_support::OTHERUSER_NEEDED() && !testing_support::OTHERUSER_BECOME()) ::_exit(99);
            const rlimit none{0, 0};
            if (::setrlimit(RLIMIT_NPROC, &none) != 0) ::_exit(98);
        },
        [&](std::string& told) {
            bool ran = false;
            try {
                EDITORDIALOGS_RUNASIDE([&] { ran = true; });
                told = "ended";
            } catch (const CThreadRefused& refused) {
                told = std::strerror(refused.error());
            }
            if (ran) told += ", ran";
            return 0;
        });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.told, std::strerror(EAGAIN));
}

}  // namespace
