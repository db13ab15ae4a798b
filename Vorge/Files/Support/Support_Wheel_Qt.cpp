// Support_Wheel_Qt.cpp: the wheel changes only the value control that has the focus.
#include "Support/Support_Wheel_Qt.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QWidget>

namespace vorge {

namespace {

// The toolkit gives these controls the focus on the wheel, which would let the wheel change
// them after all: they take it from a click or Tab.
void noFocusFromTheWheel(QWidget* widget)
{
    if (widget->focusPolicy() == Qt::WheelFocus && WHEEL_CHANGESVALUE(widget)) widget->setFocusPolicy(Qt::StrongFocus);
}

// Sees every event of the program before its control does.
class CWheelOverValues final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Polish && type != QEvent::Wheel) || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (type == QEvent::Polish) {
            noFocusFromTheWheel(widget);
            return false;
        }
        if (!WHEEL_CHANGESVALUE(widget) || widget->hasFocus()) return false;
        // Kept from the control and left unaccepted: the toolkit hands a wheel the user turned
        // on to the parents, up to the panel that scrolls.
        event->ignore();
        return true;
    }
};

}  // namespace

bool WHEEL_CHANGESVALUE(const QWidget* widget)
{
    if (qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget)) return true;
    return qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget);
}

void WHEEL_START(QObject* owner)
{
    if (!QCoreApplication::instance()) return;
    // The controls made before now were polished without the filter.
    for (QWidget* widget : QApplication::allWidgets()) noFocusFromTheWheel(widget);
    QCoreApplication::instance()->installEventFilter(new CWheelOverValues(owner));
}

}  // namespace vorge
