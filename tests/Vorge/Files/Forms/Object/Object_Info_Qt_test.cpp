// Object_Info_Qt_test.cpp: the object information window: one window for every request,
// its caption and text, the rebuild a moment after it becomes active, closing and saving.
#include "Forms/Object/Object_Info_Qt.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>

#include "Resource/Resource_Kinds.h"
#include "support/EditorTree.h"
#include "support/FileText.h"
#include "support/QtDialogTest.h"
#include "support/ScratchFolder.h"

using namespace vorge;

namespace {

// Drives the one shared information window over an empty resource tree and reads it back through
// its text box, its refresh timer and the report object behind it. A test creates its resources
// first, asks for the window with one of the two show calls, then triggers buttons or the timer's
// handler by hand instead of waiting. The window is global and outlives the test's pointer to it,
// so the fixture closes it before the application and tree are torn down.
class ObjectInfoForm : public testing_support::CWithQtApp<testing_support::CEmptyTree> {
protected:
    void TearDown() override
    {
        // The getter gives null when the test has closed the window itself.
        if (TObjectInformationForm* form = OBJECTINFORMATIONFORM()) form->close();
        // Closing leaves the deletion queued and no event loop runs here, so the queue is emptied
        // by hand while the application still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CWithQtApp::TearDown();
    }
    static std::int32_t object(const std::string& name)
    {
        const std::int32_t id = OBJECT_ADD();
        OBJECT_SETNAME(id, name);
        return id;
    }
    static QString text(const TObjectInformationForm* form) { return form->TEXTOBJ()->toPlainText(); }
};

TEST_F(ObjectInfoForm, OneWindowTakesEveryRequest)
{
    TObjectInformationForm* all = OBJECT_SHOWALLINFORMATION();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->windowTitle(), "Information about all Objects");
    EXPECT_EQ(text(all), "");
    EXPECT_EQ(all->size(), QSize(476, 547));
    EXPECT_TRUE(all->isVisible());
    EXPECT_FALSE(all->TEXTOBJ()->hasFocus());

    const std::int32_t id = object("obj_new");
    TObjectInformationForm* one = OBJECT_SHOWINFORMATION(id);
    // The same pointer comes back, so a later request replaces the caption and text of the window
    // that is already open.
    EXPECT_EQ(one, all);
    EXPECT_EQ(one->windowTitle(), "Information about: obj_new");
    // The leading line break is the report's blank first line.
    EXPECT_EQ(text(one), "\nSprite: <no sprite>\nSolid: false\nVisible: true\nDepth: 0\nPersistent: false\n"
                         "Parent: <no parent>\nMask: <same as sprite>");
    EXPECT_EQ(OBJECTINFORMATIONFORM(), one);
}

TEST_F(ObjectInfoForm, BecomingActiveRebuildsTheLastReport)
{
    const std::int32_t sprite = SPRITE_ADD();
    SPRITE_SETNAME(sprite, "spr_old");
    const std::int32_t id = object("obj");
    OBJECT_DATA(id)->O_SPRITEINDEX = sprite;
    TObjectInformationForm* form = OBJECT_SHOWINFORMATION(id);
    // Stopped here so that the active timer seen below can come from the activation event alone.
    form->REFRESHTIMER().stop();
    EXPECT_TRUE(text(form).contains("Sprite: spr_old"));

    SPRITE_SETNAME(sprite, "spr_new");
    // Renaming a resource does not reach the window by itself; the text stays stale until the
    // rebuild.
    EXPECT_TRUE(text(form).contains("Sprite: spr_old"));
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form, &activate);
    ASSERT_TRUE(form->REFRESHTIMER().isActive());
    EXPECT_EQ(form->REFRESHTIMER().interval(), 50);
    EXPECT_TRUE(form->REFRESHTIMER().isSingleShot());
    // Calls the timeout handler directly, which spares the 50 ms wait. The handler also has to
    // stop the timer.
    form->REFRESHTIMERTIMER();
    EXPECT_FALSE(form->REFRESHTIMER().isActive());
    EXPECT_TRUE(text(form).contains("Sprite: spr_new"));

    // The all-objects report stays one after a rebuild.
    OBJECT_SHOWALLINFORMATION();
    // The rebuild repeats the last request, so it must not fall back to the single object shown
    // earlier.
    form->REFRESHTIMERTIMER();
    EXPECT_EQ(form->windowTitle(), "Information about all Objects");
    EXPECT_TRUE(text(form).contains(QString(54, '_')));
}

TEST_F(ObjectInfoForm, ClosingForgetsTheWindow)
{
    // QPointer turns null when the widget is destroyed, which makes the deferred deletion
    // observable.
    QPointer<TObjectInformationForm> form = OBJECT_SHOWALLINFORMATION();
    form->button(TObjectInformationForm::TButton::Close)->trigger();
    // The global is cleared at the close, before the widget is deleted, so a request made in
    // between cannot get the dying window.
    EXPECT_EQ(OBJECTINFORMATIONFORM(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_NE(OBJECT_SHOWALLINFORMATION(), nullptr);
}

TEST_F(ObjectInfoForm, SaveWritesTheReportAsPlainText)
{
    testing_support::CScratchFolder folder;
    object("obj");
    TObjectInformationForm* form = OBJECT_SHOWALLINFORMATION();
    boxes->paths = {folder / "report.txt"};
    form->button(TObjectInformationForm::TButton::Save)->trigger();
    ASSERT_EQ(boxes->fileDialogs.size(), 1u);
    EXPECT_EQ(boxes->fileDialogs[0].filter, "Documents (*.rtf);;Text Files (*.txt)");
    EXPECT_EQ(boxes->fileDialogs[0].defaultExtension, ".rtf");
    EXPECT_EQ(testing_support::readFileText(folder / "report.txt"), form->info.TEXT());
    // The saved text ends its last line with a line break too, and the text box does not show that
    // one.
    EXPECT_EQ(text(form) + "\n", QString::fromStdString(form->info.TEXT()));
    EXPECT_TRUE(boxes->messageTexts().empty());
}

}  // namespace
