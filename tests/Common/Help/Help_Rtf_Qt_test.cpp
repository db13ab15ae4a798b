// Help_Rtf_Qt_test.cpp: the game information's page as the runner's text window shows it:
// a key table laid out with tabs keeps its columns.
#include "Help/Help_Rtf.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "support/QtDialogTest.h"

using namespace common;

namespace {

using RtfShown = testing_support::CQtAppTest;

// Rows of a key table of different lengths before their tabs: the text after the tab of
// each row starts at the same place, past the longest first column.
TEST_F(RtfShown, TabbedColumnsLineUp)
{
    RRtfDocument doc;
    for (const char* row : {"Left\tWalk left", "Up\tJump", "Escape\tEnd the game"}) {
        RRtfParagraph p;
        RRtfRun r;
        r.text = row;
        r.font = "DejaVu Sans";
        r.size = 20;
        p.runs = {r};
        doc.paragraphs.push_back(p);
    }
    QTextDocument shown;
    shown.setHtml(QString::fromStdString(RTF_HTML(doc, "Keys", 0xFFFFFF)));
    shown.setTextWidth(600);
    ASSERT_EQ(shown.blockCount(), 3);
    std::vector<qreal> second;
    for (QTextBlock block = shown.begin(); block.isValid(); block = block.next()) {
        const int tab = block.text().indexOf('\t');
        ASSERT_GE(tab, 0) << block.text().toStdString();
        shown.documentLayout()->blockBoundingRect(block);
        second.push_back(block.layout()->lineAt(0).cursorToX(tab + 1));
    }
    EXPECT_EQ(second[0], second[1]);
    EXPECT_EQ(second[0], second[2]);
    EXPECT_GT(second[0], 0);
}

}  // namespace
