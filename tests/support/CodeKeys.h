// CodeKeys.h: key presses sent straight to a widget, as the keyboard would send them to
// the focused one, for the tests of the code windows.
#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QString>

namespace testing_support {

inline void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        const int key = c == '\n' ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        pressKey(widget, key, Qt::NoModifier, c == '\n' ? QStringLiteral("\r") : QString(c));
    }
}

}  // namespace testing_support
