// Support_Style_Qt_test.cpp: the editor's style draws the extension arrows as the toolkit's
// own style does, in every size, and gives every other icon as that style does.
#include "Support/Support_Style_Qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyleFactory>

#include <memory>

#include "support/QtDialogTest.h"

using namespace vorge;

namespace {

using EditorStyle = testing_support::CQtAppTest;

// The name of the style the toolkit chose, also under the editor's, which another test may
// have given the application already.
QString toolkitStyle()
{
    QStyle* style = QApplication::style();
    if (auto* proxy = qobject_cast<QProxyStyle*>(style)) style = proxy->baseStyle();
    return style->name();
}

// Both icons have the same sizes and, at each, the same pixels.
void expectSameIcon(const QIcon& ours, const QIcon& toolkits)
{
    ASSERT_FALSE(toolkits.availableSizes().isEmpty());
    ASSERT_EQ(ours.availableSizes(), toolkits.availableSizes());
    for (const QSize& size : toolkits.availableSizes()) {
        SCOPED_TRACE(size.width());
        const QImage a = ours.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage b = toolkits.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(a, b);
    }
}

TEST_F(EditorStyle, GivesTheToolkitsOwnIcons)
{
    const std::unique_ptr<QStyle> toolkit(QStyleFactory::create(toolkitStyle()));
    ASSERT_NE(toolkit, nullptr);
    CEditorStyle ours;
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_TitleBarCloseButton, QStyle::SP_MessageBoxWarning}) {
        SCOPED_TRACE(int(which));
        expectSameIcon(ours.standardIcon(which), toolkit->standardIcon(which));
    }
}

TEST_F(EditorStyle, StartsOnceAndKeepsTheApplicationsLook)
{
    const QString before = toolkitStyle();
    STYLE_START();
    QStyle* made = QApplication::style();
    auto* ours = dynamic_cast<CEditorStyle*>(made);
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(ours->baseStyle()->name(), before);
    STYLE_START();
    EXPECT_EQ(QApplication::style(), made);
}

}  // namespace
