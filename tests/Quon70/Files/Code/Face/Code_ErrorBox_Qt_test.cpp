// The error box as a player works it: the error's text whole at the box's size, a button for
// each answer, the game waiting for the one pressed.
#include "Code/Face/Code_ErrorBox_Qt.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Option/Option_Main.h"
#include "support/Kept.h"
#include "support/QtDialogTest.h"
#include "support/ScratchFolder.h"

namespace quon {
namespace {

using ErrorBoxForm = testing_support::CQtAppTest;

// What a runtime error in an object's step event says.
const std::string kError =
    "ERROR in\r\naction number 1\r\nof Step Event\r\nfor object obj_controller:\r\n\r\n"
    "Error in code at line 1:\r   zz = nosuchvar + 1;\r\rat position 6: Unknown variable nosuchvar";

// Each button answers the box, which waits until one is pressed; a fatal error's box has
// the end alone.
TEST_F(ErrorBoxForm, EachButtonGivesItsAnswer)
{
    // A player is there: the box shows and waits.
    testing_support::CScopedEnv player{"VELMORA_NONINTERACTIVE", std::nullopt};
    testing_support::CScopedEnv noAnswer{ERRORBOX_ANSWER_VARIABLE, std::nullopt};
    struct Case {
        bool fatal;
        const char* pressed;
        TErrorAnswer answer;
        int buttons;
    };
    const Case cases[] = {
        {false, "Ignore", TErrorAnswer::Ignore, 3},
        {false, "Ignore all", TErrorAnswer::IgnoreAll, 3},
        {false, "End the game", TErrorAnswer::EndGame, 3},
        {true, "End the game", TErrorAnswer::EndGame, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed);
        CQtErrorBox box;
        int shownButtons = 0;
        std::string shownText;
        testing_support::whenOpen([&](QWidget* open) {
            auto* form = dynamic_cast<TErrorBoxForm*>(open);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->windowTitle(), "Error");
            shownButtons = static_cast<int>(form->findChildren<QPushButton*>().size());
            shownText = form->textView()->toPlainText().toStdString();
            QPushButton* button = form->button(c.pressed);
            ASSERT_NE(button, nullptr);
            button->click();
        });
        EXPECT_EQ(box.ask(kError, c.fatal), c.answer);
        EXPECT_EQ(shownButtons, c.buttons);
        EXPECT_EQ(shownText, "ERROR in\naction number 1\nof Step Event\nfor object obj_controller:\n\n"
                             "Error in code at line 1:\n   zz = nosuchvar + 1;\n\nat position 6: Unknown variable nosuchvar");
    }
}

// An error of a game that aborts on errors ends it whatever is pressed: its box offers the
// end alone, as a fatal error's does, where the box of a game that goes on offers all three.
TEST_F(ErrorBoxForm, AGameThatAbortsOnErrorsOffersTheEndAlone)
{
    testing_support::CScopedEnv player{"VELMORA_NONINTERACTIVE", std::nullopt};
    testing_support::CScopedEnv noAnswer{ERRORBOX_ANSWER_VARIABLE, std::nullopt};
    testing_support::Kept<bool> display{OPTION_DISPLAYERRORS}, write{OPTION_WRITEERRORS}, abort{OPTION_ABORTERRORS};
    struct Case {
        bool abort;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {false, {"Ignore", "Ignore all", "End the game"}},
        {true, {"End the game"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.abort ? "aborts" : "goes on");
        OPTION_DISPLAYERRORS = true;
        OPTION_WRITEERRORS = false;
        OPTION_ABORTERRORS = c.abort;
        ERROR_RUN_RESET();
        ERROR_SET_BOX(std::make_unique<CQtErrorBox>());
        std::vector<std::string> shown;
        testing_support::whenOpen([&](QWidget* open) {
            auto* form = dynamic_cast<TErrorBoxForm*>(open);
            ASSERT_NE(form, nullptr);
            for (QPushButton* button : form->findChildren<QPushButton*>()) shown.push_back(button->text().toStdString());
            form->button("End the game")->click();
        });
        ERROR_SHOW(kError, false);
        ERROR_SET_BOX(nullptr);
        EXPECT_EQ(shown, c.buttons);
        EXPECT_TRUE(ERROR_GAME_ENDING);
        ERROR_RUN_RESET();
    }
}

// Closing the box (Escape, its close button) ignores an error and ends the game after a fatal one.
TEST_F(ErrorBoxForm, ClosedItIgnoresOrEnds)
{
    for (bool fatal : {false, true}) {
        TErrorBoxForm form(kError, fatal);
        form.show();
        form.reject();
        EXPECT_EQ(form.answer(), fatal ? TErrorAnswer::EndGame : TErrorAnswer::Ignore);
    }
}

// At the size it opens with, the box shows the whole text of an error without scrolling and
// every button whole, the first pressed by Return: Ignore, or the end alone where the error
// ends the game. Where VELMORA_SHOTS names a folder, the boxes are pictured there.
TEST_F(ErrorBoxForm, TheWholeErrorAndEveryButtonShowAtTheDefaultSize)
{
    struct Case {
        bool ends;
        std::vector<const char*> buttons;
        const char* picture;
    };
    const Case cases[] = {
        {false, {"Ignore", "Ignore all", "End the game"}, "error-box.png"},
        {true, {"End the game"}, "error-box-ends.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        TErrorBoxForm form(kError, c.ends);
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(form.textView()->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(form.textView()->horizontalScrollBar()->maximum(), 0);
        for (const char* text : c.buttons) {
            SCOPED_TRACE(text);
            QPushButton* button = form.button(text);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isVisible());
            const QRect inForm(button->mapTo(&form, QPoint(0, 0)), button->size());
            EXPECT_TRUE(form.rect().contains(inForm));
            EXPECT_GE(button->width(), button->sizeHint().width());
        }
        EXPECT_TRUE(form.button(c.buttons.front())->isDefault());
        if (const char* shots = std::getenv("VELMORA_SHOTS"))
            form.grab().save(QString::fromStdString((std::filesystem::path(shots) / c.picture).string()));
    }
}

}  // namespace
}  // namespace quon
