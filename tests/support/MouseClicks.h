// MouseClicks.h: mouse presses, releases and double clicks sent straight to a widget, as
// the window system would deliver them.
#pragma once
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace testing_support {

// Builds mouse events and hands them to the widget with sendEvent, so the handlers have run by the
// time a helper returns. Presses, releases and double clicks meet in mouseEvent, which derives the
// global position and the held buttons from its arguments.
inline void mouseEvent(QWidget* widget, QEvent::Type type, Qt::MouseButton button, const QPoint& at,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    // Qt's buttons() is the state after the event: a release no longer counts its button, a press
    // or double click does.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, local, global, button, held, modifiers);
    // sendEvent does not take ownership, so the event can live on the stack.
    QApplication::sendEvent(widget, &event);
}

inline void mousePress(QWidget* widget, Qt::MouseButton button, const QPoint& at,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouseEvent(widget, QEvent::MouseButtonPress, button, at, modifiers);
}

inline void mouseRelease(QWidget* widget, Qt::MouseButton button, const QPoint& at,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouseEvent(widget, QEvent::MouseButtonRelease, button, at, modifiers);
}

inline void mouseClick(QWidget* widget, Qt::MouseButton button, const QPoint& at,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mousePress(widget, button, at, modifiers);
    mouseRelease(widget, button, at, modifiers);
}

inline void mouseDoubleClick(QWidget* widget, const QPoint& at)
{
    // The widget gets five events in all: press, release, press, double click, release.
    mouseClick(widget, Qt::LeftButton, at);
    mousePress(widget, Qt::LeftButton, at);
    mouseEvent(widget, QEvent::MouseButtonDblClick, Qt::LeftButton, at);
    mouseRelease(widget, Qt::LeftButton, at);
}

}  // namespace testing_support
