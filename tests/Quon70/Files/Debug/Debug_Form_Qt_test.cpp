// The debug window on the offscreen platform, worked with keys and clicks: its title and
// figures, a watch typed in with its value, Pause, Step and Go on, the errors as they come,
// and its parts whole at the size it opens with.
#include "Debug/Debug_Form_Qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "../Event/Event_TestTools.h"
#include "Global/Run_Global.h"
#include "Room/Room_Class.h"
#include "Room/Room_Main.h"
#include "support/Kept.h"

namespace quon {
namespace {

class DebugWindow : public test::EventTest {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
    }
    static void TearDownTestSuite() { app.reset(); }

    void SetUp() override
    {
        test::EventTest::SetUp();
        ball = object("obj_ball", -1);
        ROOM_INIT();
        ROOMS().put(0, "rm_debug", std::make_unique<CRoom>());
        CURRENT_ROOM = 0;
        ROOM_MAXID = 100000;
        RUN_ROOM = &room;
        RUN_WORLD = &room;
        for (int i = 0; i < 4; ++i) room.ADDINSTANCE(16 * i, 32, ball);
        FPS = 30;
        ASSERT_EQ(run("global.steps = 12; return 0"), "ok:0");
    }
    void TearDown() override
    {
        RUN_ROOM = nullptr;
        ROOM_INIT();
        test::EventTest::TearDown();
    }

    static inline int argc = 1;
    static inline char name[] = "quon_qt_tests";
    static inline char* argv[] = {name, nullptr};
    static inline std::unique_ptr<QApplication> app;
    testing_support::Kept<std::int32_t> fps{FPS};
    CRoom room;
    std::int32_t ball = -1;
};

// The texts of a watch's row: expression, scope, value.
std::vector<std::string> rowOf(const QTreeWidget* list, int row)
{
    const QTreeWidgetItem* item = list->topLevelItem(row);
    if (!item) return {};
    return {item->text(0).toStdString(), item->text(1).toStdString(), item->text(2).toStdString()};
}

TEST_F(DebugWindow, ItShowsTheFiguresAndTheValueOfAWatchTypedIn)
{
    CDebugSession session;
    TDebugForm form(session);
    form.refresh();
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.windowTitle().indexOf("Debug"), -1);
    EXPECT_EQ(form.fpsLabel()->text().toStdString(), "Frames per second: 30");
    EXPECT_EQ(form.roomLabel()->text().toStdString(), "Room: rm_debug");
    EXPECT_EQ(form.instancesLabel()->text().toStdString(), "Instances: 4");

    // A watch in the game, typed and added with Return.
    QTest::keyClicks(form.expressionField(), "global.steps * 2");
    QTest::keyClick(form.expressionField(), Qt::Key_Return);
    ASSERT_EQ(form.watchList()->topLevelItemCount(), 1);
    EXPECT_EQ(rowOf(form.watchList(), 0), (std::vector<std::string>{"global.steps * 2", "game", "24"}));
    EXPECT_TRUE(form.expressionField()->text().isEmpty());

    // A watch in the first instance of an object chosen by name, added with its button.
    QTest::keyClicks(form.expressionField(), "x");
    form.scopeField()->setCurrentIndex(form.scopeField()->findText("obj_ball"));
    QTest::mouseClick(form.addButton(), Qt::LeftButton);
    // And one in an instance by its id, typed into the scope field.
    QTest::keyClicks(form.expressionField(), "x");
    form.scopeField()->lineEdit()->selectAll();
    QTest::keyClicks(form.scopeField()->lineEdit(), "100003");
    QTest::mouseClick(form.addButton(), Qt::LeftButton);
    ASSERT_EQ(form.watchList()->topLevelItemCount(), 3);
    EXPECT_EQ(rowOf(form.watchList(), 1), (std::vector<std::string>{"x", "obj_ball", "0"}));
    EXPECT_EQ(rowOf(form.watchList(), 2), (std::vector<std::string>{"x", "100003", "32"}));

    // After a step the values and figures are the game's new ones.
    ASSERT_EQ(run("global.steps = 13; return 0"), "ok:0");
    room.ADDINSTANCE(0, 0, ball);
    FPS = 29;
    session.frameDone(true);
    form.refresh();
    EXPECT_EQ(rowOf(form.watchList(), 0)[2], "26");
    EXPECT_EQ(form.fpsLabel()->text().toStdString(), "Frames per second: 29");
    EXPECT_EQ(form.instancesLabel()->text().toStdString(), "Instances: 5");

    // Remove takes the chosen watch away.
    form.watchList()->setCurrentItem(form.watchList()->topLevelItem(1));
    ASSERT_TRUE(form.removeButton()->isEnabled());
    QTest::mouseClick(form.removeButton(), Qt::LeftButton);
    ASSERT_EQ(session.watches().size(), 2u);
    EXPECT_EQ(rowOf(form.watchList(), 1), (std::vector<std::string>{"x", "100003", "32"}));

    if (const char* shots = std::getenv("VELMORA_SHOTS"))
        form.grab().save(QString::fromStdString((std::filesystem::path(shots) / "debug_window.png").string()));
}

TEST_F(DebugWindow, PauseStepAndGoOnWorkTheSession)
{
    CDebugSession session;
    TDebugForm form(session);
    form.refresh();
    EXPECT_TRUE(form.pauseButton()->isEnabled());
    EXPECT_FALSE(form.stepButton()->isEnabled());
    EXPECT_FALSE(form.goOnButton()->isEnabled());

    QTest::mouseClick(form.pauseButton(), Qt::LeftButton);
    EXPECT_TRUE(session.paused());
    EXPECT_FALSE(form.pauseButton()->isEnabled());
    EXPECT_TRUE(form.stepButton()->isEnabled());
    EXPECT_TRUE(form.goOnButton()->isEnabled());
    EXPECT_FALSE(session.takeStep());

    QTest::mouseClick(form.stepButton(), Qt::LeftButton);
    EXPECT_TRUE(session.takeStep());
    EXPECT_FALSE(session.takeStep());

    QTest::mouseClick(form.goOnButton(), Qt::LeftButton);
    EXPECT_FALSE(session.paused());
    EXPECT_TRUE(session.takeStep());
    EXPECT_TRUE(form.pauseButton()->isEnabled());

    // Closing the window lets a paused game go on: nothing else could.
    QTest::mouseClick(form.pauseButton(), Qt::LeftButton);
    form.close();
    EXPECT_FALSE(session.paused());
}

TEST_F(DebugWindow, TheRunsErrorsShowAsTheyCome)
{
    CDebugSession session;
    TDebugForm form(session);
    form.refresh();
    EXPECT_TRUE(form.errorText()->toPlainText().isEmpty());
    session.addError("ERROR in\r\naction number 1\r\nof Step Event\r\nfor object obj_ball:\r\n\r\nUnknown variable zz");
    form.refresh();
    const std::string first = form.errorText()->toPlainText().toStdString();
    EXPECT_NE(first.find("action number 1\nof Step Event\nfor object obj_ball:"), std::string::npos) << first;
    EXPECT_EQ(first.find('\r'), std::string::npos);
    session.addError("second error");
    form.refresh();
    const std::string both = form.errorText()->toPlainText().toStdString();
    EXPECT_EQ(both.find("ERROR in"), 0u) << both;
    EXPECT_LT(both.find("Unknown variable zz"), both.find("second error")) << both;
}

// At the size it opens with, every field and key shows whole, and the lists have room.
TEST_F(DebugWindow, ItsPartsAreWholeAtItsOwnSize)
{
    CDebugSession session;
    ASSERT_TRUE(session.addWatch("global.steps", ""));
    TDebugForm form(session);
    form.refresh();
    const QSize size = form.size();
    EXPECT_GE(size.width(), form.minimumSizeHint().width());
    EXPECT_GE(size.height(), form.minimumSizeHint().height());
    for (QWidget* part : std::initializer_list<QWidget*>{
             form.pauseButton(), form.stepButton(), form.goOnButton(), form.addButton(), form.removeButton(),
             form.fpsLabel(), form.roomLabel(), form.instancesLabel(), form.scopeField()}) {
        SCOPED_TRACE(part->metaObject()->className());
        EXPECT_TRUE(part->isVisible());
        EXPECT_GE(part->width(), part->sizeHint().width());
        EXPECT_GE(part->height(), part->minimumSizeHint().height());
    }
    EXPECT_GE(form.expressionField()->width(), 120);
    EXPECT_GE(form.watchList()->height(), 100);
    EXPECT_GE(form.errorText()->height(), 80);
    // The watch's columns show its expression and its value.
    const QTreeWidget* list = form.watchList();
    const QFontMetrics metrics(list->font());
    EXPECT_GE(list->columnWidth(0), metrics.horizontalAdvance("global.steps"));
    EXPECT_GE(list->viewport()->width() - list->columnWidth(0) - list->columnWidth(1), metrics.horizontalAdvance("12"));
}

}  // namespace
}  // namespace quon
