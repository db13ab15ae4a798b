// Support_Wheel_Qt_test.cpp: the wheel as the window system hands it over, turned over a page
// of fields taller than the panel that holds it: over a spin box, a combo box or a slider
// without the focus it scrolls the panel and changes nothing; over one with the focus it
// changes the value and leaves the panel where it is.
#include "Support/Support_Wheel_Qt.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>

#include "support/QtDialogTest.h"

using namespace vorge;

namespace {

using Wheel = testing_support::CQtAppTest;

// One notch of the wheel turned by the user with the pointer over the middle of OVER: the
// toolkit gets it for the innermost control there, as from the window system.
void turnWheel(QWidget* over, int notches)
{
    QWidget* window = over->window();
    const QPoint at = over->mapTo(window, over->rect().center());
    QWidget* inner = window->childAt(at);
    if (!inner) inner = window;
    const QPointF local = inner->mapFrom(window, at);
    QWheelEvent wheel(local, inner->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(inner, &wheel);
}

// A panel 240 x 200 that scrolls a page of fields with much below them; a line edit holds
// the focus where a value control does not.
struct RPanel {
    QScrollArea area;
    QLineEdit* other = new QLineEdit;
    QSpinBox* spin = new QSpinBox;
    QComboBox* combo = new QComboBox;
    QSlider* slider = new QSlider(Qt::Horizontal);

    RPanel()
    {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        spin->setRange(0, 100);
        spin->setValue(32);
        combo->addItems({"first", "second", "third"});
        combo->setCurrentIndex(1);
        slider->setRange(0, 100);
        slider->setValue(50);
        for (QWidget* w : {static_cast<QWidget*>(other), static_cast<QWidget*>(spin), static_cast<QWidget*>(combo),
                           static_cast<QWidget*>(slider)})
            layout->addWidget(w);
        layout->addSpacing(1000);
        area.setWidget(page);
        area.setWidgetResizable(true);
        area.resize(240, 200);
    }
    int scrolled() const { return area.verticalScrollBar()->value(); }
};

TEST_F(Wheel, OverAValueControlWithoutTheFocusItScrollsThePanelAndWithTheFocusItChangesTheValue)
{
    QObject owner;
    RPanel panel;
    // A control polished before the start (the spin box) and those polished as they show
    // are alike.
    panel.spin->ensurePolished();
    WHEEL_START(&owner);
    panel.area.show();
    QApplication::setActiveWindow(&panel.area);

    struct RControl {
        const char* name;
        QWidget* widget;
        std::function<int()> value;
    };
    const RControl controls[] = {
        {"spin box", panel.spin, [&] { return panel.spin->value(); }},
        {"combo box", panel.combo, [&] { return panel.combo->currentIndex(); }},
        {"slider", panel.slider, [&] { return panel.slider->value(); }},
    };
    for (const RControl& control : controls) {
        SCOPED_TRACE(control.name);
        EXPECT_TRUE(WHEEL_CHANGESVALUE(control.widget));
        EXPECT_EQ(control.widget->focusPolicy(), Qt::StrongFocus);
        for (const bool focused : {false, true}) {
            SCOPED_TRACE(focused ? "with the focus" : "without the focus");
            panel.area.verticalScrollBar()->setValue(0);
            (focused ? control.widget : panel.other)->setFocus();
            ASSERT_EQ(control.widget->hasFocus(), focused);
            const int before = control.value();
            turnWheel(control.widget, -1);
            EXPECT_EQ(control.widget->hasFocus(), focused);
            if (focused) {
                EXPECT_NE(control.value(), before);
                EXPECT_EQ(panel.scrolled(), 0);
            } else {
                EXPECT_EQ(control.value(), before);
                EXPECT_GT(panel.scrolled(), 0);
            }
        }
    }
    // A scroll bar scrolls as ever.
    EXPECT_FALSE(WHEEL_CHANGESVALUE(panel.area.verticalScrollBar()));
}

}  // namespace
