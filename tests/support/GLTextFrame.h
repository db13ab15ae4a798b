// GLTextFrame.h: the GL frame fixture for tests that draw text: font 0 is a block font
// (6 x 10 glyphs that advance 8), aligned left and top; the fonts go back to the default
// one after the suite and the text settings after each test. Front test programs only.
#pragma once
#include "Font/Font_Main.h"
#include "Font/Graphics_Text.h"
#include "support/BlockFont.h"
#include "support/GLFrame.h"
#include "support/RunState.h"

namespace testing_support {

class CGLTextFrameTest : public CGLFrameTest {
protected:
    static void TearDownTestSuite()
    {
        quon::FONT_INIT();
        CGLFrameTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        CGLFrameTest::SetUp();
        if (HasFatalFailure()) return;
        quon::FONT_INIT();
        quon::FONTS().put(0, "block", blockFont(6, 10, 8));
        quon::GR_TEXT_SET_FONT(0);
        quon::GR_TEXT_SET_HALIGN(0);
        quon::GR_TEXT_SET_VALIGN(0);
    }

    // The font and the alignments selected stay for whatever draws text next.
    RunStateScope textSettings;
};

}  // namespace testing_support
