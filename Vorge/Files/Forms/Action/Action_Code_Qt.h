// Action_Code_Qt.h: the code window: the one modal editor of every piece of code that is
// not a script (a code action, an action argument edited as text, the creation code of a
// room or of an instance), with the objects the code applies to when the caller asks.
#pragma once
#include <QDialog>
#include <cstdint>
#include <string>

#include "Forms/Code/Code_Window_Qt.h"

class QLineEdit;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace vorge {

class TCodeForm final : public QDialog {
public:
    TCodeForm();

    TCodeWindow& body() { return *window; }
    QWidget* whoPanel() const { return who; }
    // Whether the applies-to panel shows in the tool bar.
    bool whoShown() const;
    QRadioButton* whoSelf() const { return self; }
    QRadioButton* whoOther() const { return other; }
    QRadioButton* whoObject() const { return object; }
    QLineEdit* whoName() const { return name; }
    QToolButton* whoMenuButton() const { return menuButton; }

    // Puts an applies-to designator into the panel: -1 self, -2 other, else an object.
    void SETWHO(std::int32_t who);
    std::int32_t GETWHO() const;
    // One use of the window; see ACTION_SHOWCODEFORM.
    bool edit(std::string& text, std::int32_t& who, const std::string& caption, bool showWho, bool isCode);
    // The next use opens with LINE (from 1) selected, as where an error of a run stands;
    // the use after it starts at the top again.
    void showLineNext(std::int32_t line) { lineNext = line; }
    // Any close asks first when something changed and was not kept.
    void done(int result) override;

    bool ISCHANGED = false;
    bool SAVECHANGES = false;

private:
    std::int32_t lineNext = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void whoClicked();
    void chooseObject();

    TCodeWindow* window;
    QWidget* who;
    QAction* whoItem;
    QToolBar* whoBar;
    QRadioButton* self;
    QRadioButton* other;
    QRadioButton* object;
    QLineEdit* name;
    QToolButton* menuButton;
    std::int32_t objectIndex = -1;
};

// The one code window, made at first use and kept for the run.
TCodeForm& CODEFORM();

// Edits STR modally under the caption CAPT; with SHOWWHO the applies-to panel shows WHO.
// ISCODE is script code (checked and coloured), else plain text. True when the user kept
// a change: STR, and WHO with SHOWWHO, then hold the new values; false leaves both alone.
bool ACTION_SHOWCODEFORM(std::string& STR, std::int32_t& WHO, const std::string& CAPT, bool SHOWWHO, bool ISCODE);
void SETWHO(std::int32_t WHO);
std::int32_t GETWHO();

}  // namespace vorge
