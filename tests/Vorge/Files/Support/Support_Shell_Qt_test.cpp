// Support_Shell_Qt_test.cpp: editor windows kept inside the main window's area, the main
// window hidden and shown around an outside program, and the shared images.
#include "Support/Support_Shell_Qt.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>

#include "support/QtDialogTest.h"

using namespace vorge;

namespace {

using Shell = testing_support::CQtAppTest;

TEST_F(Shell, AWindowPastALimitEndsOnItAndANegativePlaceBecomes50)
{
    // A client of 800 x 600 with a tree 240 wide whose top is at 60: the limits are 552 and 532.
    struct Row {
        int left, top, width, height;
        RWindowPlace want;
    };
    const Row rows[] = {
        {100, 100, 200, 200, {100, 100}},  // inside: stays
        {400, 100, 300, 200, {252, 100}},  // partly out to the right: its right edge on the limit
        {100, 400, 200, 200, {100, 332}},  // partly out at the bottom
        {10, 10, 600, 600, {50, 50}},      // wider and taller than the space
        {-20, -5, 100, 100, {50, 50}},     // started at a negative place
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.left);
        const RWindowPlace place = SHELL_PLACEINSIDE(row.left, row.top, row.width, row.height, 800, 600, 240, 60);
        EXPECT_EQ(place.left, row.want.left);
        EXPECT_EQ(place.top, row.want.top);
    }
}

TEST_F(Shell, AWindowLargerThanTheSpaceShrinksToItAsFarAsItCan)
{
    // The same client: the room is 552 x 532.
    struct Row {
        QSize size, least, want;
    };
    const Row rows[] = {
        {{300, 200}, {100, 100}, {300, 200}},  // fits: stays
        {{741, 600}, {400, 300}, {552, 532}},  // shrinks to the room
        {{741, 600}, {616, 380}, {616, 532}},  // as far as its layout lets it
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size.width());
        EXPECT_EQ(SHELL_FITINSIDE(row.size, row.least, 800, 600, 240, 60), row.want);
    }
}

// Three panes wanting 100, 200 and 150 (least 50, 60, 40; the second keeps 180 while the
// first can give): the splitter's width shared as the order of giving way says.
TEST_F(Shell, PanesGiveWayInTheirOrderAndAPaneListedTwiceKeepsItsWidthAtFirst)
{
    struct Row {
        int width;
        std::vector<int> giving;
        QList<int> want;
    };
    const Row rows[] = {
        {450, {0, 1, 2}, {100, 200, 150}},  // room for every pane
        {550, {0, 1, 2}, {100, 200, 250}},  // the last takes the rest
        {340, {0, 1, 2}, {50, 140, 150}},   // the first down to its least, then the second
        {400, {1, 0, 1}, {70, 180, 150}},   // the second down to what it keeps, then the first
        {330, {1, 0, 1}, {50, 130, 150}},   // the first down to its least, then the second again
        {200, {1, 0, 2}, {50, 60, 90}},     // a pane listed once gives down to its least
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        QSplitter split(Qt::Horizontal);
        split.setHandleWidth(0);
        for (int i = 0; i < 3; ++i) split.addWidget(new QWidget);
        SHELL_SHAREPANES(&split, {{50, [] { return 100; }}, {60, [] { return 200; }, 180}, {40, [] { return 150; }}},
                         row.giving);
        split.resize(row.width, 100);
        split.show();
        QApplication::sendPostedEvents();
        EXPECT_EQ(split.sizes(), row.want);
    }
}

TEST_F(Shell, AnEditorWindowIsPlacedInsideWheneverItIsShown)
{
    QMainWindow main;
    main.resize(800, 600);
    auto* centre = new QWidget(&main);
    auto* layout = new QHBoxLayout(centre);
    auto* tree = new QWidget(centre);
    tree->setFixedWidth(240);
    auto* area = new QMdiArea(centre);
    layout->addWidget(tree);
    layout->addWidget(area);
    main.setCentralWidget(centre);
    SHELL_SETMAINFORM(&main, area, tree);
    main.show();
    EXPECT_EQ(MAINFORM(), &main);
    EXPECT_EQ(SHELL_AREA(), area);

    // A window that shrinks opens whole inside; one that cannot ends at 50.
    auto* small = new QWidget;
    QMdiSubWindow* smallSub = SHELL_ADDWINDOW(small);
    ASSERT_NE(smallSub, nullptr);
    smallSub->setGeometry(300, 20, 2000, 200);
    smallSub->show();
    EXPECT_GE(smallSub->x(), 0);
    EXPECT_LE(smallSub->x() + smallSub->width(), 800 - 240 - 8);
    auto* editor = new QWidget;
    editor->setMinimumWidth(1000);
    QMdiSubWindow* sub = SHELL_ADDWINDOW(editor);
    ASSERT_NE(sub, nullptr);
    sub->setGeometry(300, 20, 2000, 200);
    sub->show();
    EXPECT_EQ(sub->x(), 50);
    sub->hide();
    sub->move(-30, -30);
    sub->resize(100, 100);
    sub->show();
    EXPECT_EQ(sub->pos(), QPoint(50, 50));
    sub->showMaximized();
    const QPoint maximised = sub->pos();
    CORRECTMDIPOSITION(editor);
    EXPECT_EQ(sub->pos(), maximised);

    {
        const CMainFormHidden hidden;
        EXPECT_FALSE(main.isVisible());
    }
    EXPECT_TRUE(main.isVisible());
    SHELL_SETMAINFORM(nullptr, nullptr, nullptr);
    EXPECT_EQ(SHELL_ADDWINDOW(new QWidget(&main)), nullptr);
}

TEST_F(Shell, TheImageListsHoldTheirPictures)
{
    for (int index : {TOOLBAR_NEW, TOOLBAR_SAVE, TOOLBAR_RUN, TOOLBAR_EXECUTABLE, TOOLBAR_PUBLISH}) {
        const QImage image = TOOLBARICON(index).pixmap(16, 16).toImage();
        EXPECT_EQ(image.size(), QSize(16, 16)) << index;
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) opaque += qAlpha(image.pixel(x, y)) == 255;
        EXPECT_GT(opaque, 20) << index;
    }
    for (int type = 0; type < PICTURES_EVENTCOUNT; ++type) EXPECT_FALSE(EVENTICON(type).isNull()) << type;
    EXPECT_TRUE(TOOLBARICON(PICTURES_TOOLBARCOUNT).isNull());
    EXPECT_TRUE(EVENTICON(-1).isNull());
    const QPixmap logo = SHELL_PICTURE(PICTURES_LOGO);
    EXPECT_EQ(logo.height(), 32);
    EXPECT_GE(logo.width(), 100);
}

}  // namespace
