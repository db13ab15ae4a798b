// Support_Keys_Qt.cpp: marked letters and the default button of the editor's windows.
#include "Support/Support_Keys_Qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <optional>

namespace vorge {

namespace {

// The letter "&" marks in a caption ("&&" is a plain "&"), upper case; none for none.
QChar markedLetter(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

// Whether WIDGET belongs to WINDOW itself rather than to an editor window inside it or to
// a window of its own that WINDOW owns (the help window, a dialog left open).
bool ownedBy(const QWidget* widget, const QWidget* window)
{
    if (widget->isWindow()) return false;
    for (const QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(w) || w->isWindow()) return false;
    return true;
}

// Alt with a letter or digit, and nothing else held: the letter, else none.
QChar mnemonicKey(const QKeyEvent& key)
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return {};
    const int code = key.key();
    if ((code >= Qt::Key_A && code <= Qt::Key_Z) || (code >= Qt::Key_0 && code <= Qt::Key_9)) return QChar(code);
    return {};
}

// The one control that marks LETTER in the window of FROM, the control a key went to, or
// none.
std::optional<RMnemonicControl> reached(QWidget* from, QChar letter)
{
    if (!from || letter.isNull()) return std::nullopt;
    std::optional<RMnemonicControl> found;
    for (const RMnemonicControl& control : KEYS_MNEMONICS(KEYS_WINDOWOF(from))) {
        if (control.letter != letter) continue;
        if (found) return std::nullopt;
        found = control;
    }
    return found;
}

// Sees every key of the program before the control with the focus and the menus do.
class CMnemonicKeys final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QChar letter = mnemonicKey(*key);
        if (letter.isNull()) return false;
        // A key goes to the window system's window first, then to the control with the focus.
        QWidget* from = watched->isWidgetType() ? static_cast<QWidget*>(watched) : QApplication::focusWidget();
        const std::optional<RMnemonicControl> control = reached(from, letter);
        if (!control) return false;
        // Claimed before the menus' shortcuts see it; the press that follows acts.
        key->accept();
        if (type == QEvent::KeyPress) KEYS_ACTIVATE(*control);
        return true;
    }
};

// Presses the window's default button with the Return and Enter its controls leave alone.
class CDefaultButton final : public QObject {
public:
    explicit CDefaultButton(QWidget* window) : QObject(window), window(window) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        QPushButton* pressed = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (!pressed || !window->isAncestorOf(pressed)) {
            pressed = nullptr;
            for (QPushButton* button : window->findChildren<QPushButton*>())
                if (button->isDefault() && button->isVisible() && button->isEnabled()) pressed = button;
        }
        if (!pressed || !pressed->isEnabled()) return false;
        pressed->click();
        return true;
    }

private:
    QPointer<QWidget> window;
};

}  // namespace

QWidget* KEYS_WINDOWOF(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w) || w->isWindow()) return w;
    return nullptr;
}

std::vector<RMnemonicControl> KEYS_MNEMONICS(QWidget* window)
{
    std::vector<RMnemonicControl> out;
    if (!window) return out;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled() || !ownedBy(widget, window)) continue;
        // An editor window's own menus come before the main window's of the same letter.
        if (auto* bar = qobject_cast<QMenuBar*>(widget); bar && qobject_cast<QMdiSubWindow*>(window)) {
            const QList<QAction*> menus = bar->actions();
            for (int menu = 0; menu < menus.size(); ++menu) {
                const QChar letter = markedLetter(menus[menu]->text());
                if (!letter.isNull() && menus[menu]->isVisible() && menus[menu]->isEnabled())
                    out.push_back({widget, menu, letter});
            }
            continue;
        }
        if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                const QChar letter = markedLetter(tabs->tabText(tab));
                if (!letter.isNull() && tabs->isTabVisible(tab) && tabs->isTabEnabled(tab))
                    out.push_back({widget, tab, letter});
            }
            continue;
        }
        QString caption;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            caption = button->text();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A label without a field to go to marks nothing.
            if (!label->buddy() || !label->buddy()->isVisible() || !label->buddy()->isEnabled()) continue;
            caption = label->text();
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            caption = group->title();
        }
        const QChar letter = markedLetter(caption);
        if (!letter.isNull()) out.push_back({widget, -1, letter});
    }
    return out;
}

void KEYS_ACTIVATE(const RMnemonicControl& control)
{
    QWidget* widget = control.widget;
    if (!widget) return;
    if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
        if (control.tab >= 0 && control.tab < bar->actions().size()) bar->setActiveAction(bar->actions()[control.tab]);
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        tabs->setCurrentIndex(control.tab);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (button->focusPolicy() & Qt::TabFocus) button->setFocus(Qt::ShortcutFocusReason);
        button->click();
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->buddy()) label->buddy()->setFocus(Qt::ShortcutFocusReason);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        if (group->isCheckable()) {
            group->setChecked(!group->isChecked());
            return;
        }
        // Into the group: its first control that takes the focus.
        for (QWidget* inside : group->findChildren<QWidget*>())
            if (inside->isVisible() && inside->isEnabled() && (inside->focusPolicy() & Qt::TabFocus)) {
                inside->setFocus(Qt::ShortcutFocusReason);
                break;
            }
    }
}

void KEYS_START(QObject* owner)
{
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(new CMnemonicKeys(owner));
}

void KEYS_DEFAULTBUTTON(QWidget* window)
{
    if (window) window->installEventFilter(new CDefaultButton(window));
}

}  // namespace vorge
