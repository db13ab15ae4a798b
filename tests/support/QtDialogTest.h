// QtDialogTest.h: for tests of Qt dialogs: one QApplication per suite, and a timer that
// acts on the dialog or popup menu as soon as one is open (polling, so it cannot miss it).
// Header only: only the test programs of the fronts link Qt Widgets.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <memory>

namespace testing_support {

// BASE is a fixture of its own, or the plain test.
template <class Base> class CWithQtApp : public Base {
protected:
    static void SetUpTestSuite() { app = std::make_unique<QApplication>(argc, argv); }
    static void TearDownTestSuite() { app.reset(); }

private:
    static inline int argc = 1;
    static inline char name[] = "qt_tests";
    static inline char* argv[] = {name, nullptr};
    static inline std::unique_ptr<QApplication> app;
};
using CQtAppTest = CWithQtApp<::testing::Test>;

template <class Act> void whenOpen(Act act)
{
    auto* timer = new QTimer(QApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* open = QApplication::activePopupWidget();
        if (!open) open = QApplication::activeModalWidget();
        if (!open) return;
        timer->stop();
        timer->deleteLater();
        act(open);
    });
    timer->start(5);
}

// Runs SHOW, which opens DIALOG modally; ACT works on the open dialog, which is then
// accepted (OK) or rejected. Gives what SHOW gives.
template <class Show, class Act> auto whileShown(QDialog& dialog, bool ok, Act act, Show show)
{
    whenOpen([&dialog, ok, act](QWidget* open) {
        ASSERT_EQ(open, &dialog);
        act();
        if (ok)
            dialog.accept();
        else
            dialog.reject();
    });
    return show();
}

}  // namespace testing_support
