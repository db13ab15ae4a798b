// The system clipboard through the toolkit, started on first use, and scripts reaching it.
#include "Main/Main_Tables.h"
#include "Support/Support_Clipboard_Qt.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <memory>

#include "Code/Face/Code_Exec.h"
#include "Code/Face/Code_Function.h"
#include "Instance/Instance_Class.h"
#include "support/Clipboard.h"

namespace quon {
namespace {

class QtClipboard : public ::testing::Test {
protected:
    // The application is shared by the suite and ends here, after its last case, instead of during
    // static destruction.
    static void TearDownTestSuite() { app.reset(); }
    // Started lazily, as the program does.
    static void ensure()
    {
        // Qt allows one application object at a time, so an existing one is used as it is.
        if (!QGuiApplication::instance()) app = std::make_unique<QGuiApplication>(argc, argv);
    }
    // QGuiApplication keeps referring to argc and argv, so they are static and declared ahead of
    // app to outlive it.
    static inline int argc = 1;
    static inline char name[] = "quon_front_tests";
    static inline char* argv[] = {name, nullptr};
    static inline std::unique_ptr<QGuiApplication> app;
};

TEST_F(QtClipboard, TextGoesThereAndBackByteForByte)
{
    CQtClipboard clipboard(ensure);
    // A lone 0xE9 is not valid UTF-8, so a conversion that assumed UTF-8 would lose it.
    clipboard.setText("abc\xe9\x01");
    EXPECT_TRUE(clipboard.hasText());
    EXPECT_EQ(clipboard.getText(), "abc\xe9\x01");
    clipboard.setText("");
    EXPECT_EQ(clipboard.getText(), "");
}

TEST_F(QtClipboard, ScriptsUseTheInstalledOne)
{
    // The clipboard functions must be registered before the script that calls them is compiled.
    CODE_REGISTER_ALL();
    testing_support::ClipboardScope installed(std::make_unique<CQtClipboard>(ensure));
    CInstance self(100001, 0);
    auto code = CCode::CREATE("clipboard_set_text('from script'); return clipboard_get_text()", false);
    ASSERT_TRUE(code->COMPILE());
    RValue result;
    ASSERT_TRUE(EXECUTEIT(&self, &self, *code, result));
    EXPECT_EQ(result.STR.view(), "from script");
    // Reads through Qt directly, to show that the script's text reached the system clipboard and
    // not just a stored copy.
    QClipboard* system = QGuiApplication::clipboard();
    EXPECT_EQ(system->text().toStdString(), "from script");
}

}  // namespace
}  // namespace quon
