// Code_ErrorBox_Qt.h: the error box as a window over the game: the error's text, which the
// player can scroll and copy, and a button for each answer. The game waits while it shows.
#pragma once
#include <QDialog>
#include <functional>

#include "Code/Face/Code_ErrorBox.h"

class QPlainTextEdit;
class QPushButton;

namespace quon {

class TErrorBoxForm final : public QDialog {
public:
    TErrorBoxForm(std::string_view text, bool ends, QWidget* parent = nullptr);
    // The button pressed; closing the box ignores the error, or ends the game after one that ends it.
    TErrorAnswer answer() const { return chosen; }
    QPlainTextEdit* textView() const { return view; }
    // The button of TEXT, nullptr when the box has none.
    QPushButton* button(std::string_view text) const;

private:
    QPlainTextEdit* view;
    std::vector<QPushButton*> buttons;
    TErrorAnswer chosen;
};

// Shows TErrorBoxForm and waits; where no player can answer (VELMORA_NONINTERACTIVE, no
// application) or the test's answer is set, it answers as CUnattendedErrorBox does.
class CQtErrorBox final : public IErrorBox {
public:
    // ENSUREAPPLICATION makes the widget toolkit's application before the first box.
    explicit CQtErrorBox(std::function<void()> ensureApplication = {});
    TErrorAnswer ask(std::string_view text, bool ends) override;

private:
    std::function<void()> ensureApplication;
    CUnattendedErrorBox unattended;
};

}  // namespace quon
