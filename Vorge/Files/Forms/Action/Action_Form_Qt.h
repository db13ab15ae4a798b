// Action_Form_Qt.h: the modal window that edits an action: the argument dialog (the
// action's picture, six argument rows, applies-to, relative and not) and, in the same
// place, the motion dialog (nine directions and a speed); and the choice of the editor an
// action opens in.
#pragma once
#include <QDialog>
#include <array>
#include <cstdint>

#include "Forms/Action/Action_Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vorge {

class TSimpleImage;

class TActionForm final : public QDialog {
public:
    TActionForm();

    // One use of each face; true when the user pressed OK, and the action then holds the
    // new values. Cancel leaves the action as it was.
    bool SHOWNORMAL(CAction& action);
    bool SHOWMOTION(CAction& action);

    CActionForm rules;

    // The controls, for tests.
    TSimpleImage* image() const { return picture; }
    QWidget* valuePanel() const { return values; }
    QWidget* motionPanel() const { return motion; }
    QLabel* valueText(int i) const { return labels[std::size_t(i)]; }
    QLineEdit* valueVal(int i) const { return fields[std::size_t(i)]; }
    QToolButton* menuBtn(int i) const { return menus[std::size_t(i)]; }
    QCheckBox* relativeBtn() const { return relative; }
    QCheckBox* notBtn() const { return notBox; }
    QGroupBox* whoBox() const { return who; }
    QRadioButton* whoSelf() const { return self; }
    QRadioButton* whoOther() const { return other; }
    QRadioButton* whoObject() const { return object; }
    QLineEdit* whoName() const { return name; }
    QToolButton* whoMenu() const { return nameMenu; }
    QToolButton* motionBtn(int k) const { return directions[std::size_t(k - 1)]; }
    QLineEdit* speedEdit() const { return speed; }
    QCheckBox* relative2Btn() const { return relative2; }
    QPushButton* okBtn() const { return ok; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Shows row I as the rules hold it.
    void paintRow(int i);
    // Places the rows' names NAMEWIDTH wide, their fields and menu buttons beside them, and
    // sizes the dialog to hold them; the other captions take their own width.
    void placeRows(int nameWidth);
    void SHOWVALMENU(int i);
    // Takes the typed rows into the rules.
    void readTyped();
    // OK: accepted unless the rules refuse the shown values.
    void okClicked();
    // Puts the rules' applies-to into the group.
    void showWho();
    void whoClicked();
    void SHOWWHOMENU();
    void showImage(const CAction& action);

    TSimpleImage* picture;
    QWidget* values;
    QWidget* motion;
    std::array<QLabel*, ACTIONFORM_ROWS> labels{};
    std::array<QLineEdit*, ACTIONFORM_ROWS> fields{};
    std::array<QToolButton*, ACTIONFORM_ROWS> menus{};
    QCheckBox* relative;
    QCheckBox* notBox;
    QGroupBox* who;
    QRadioButton* self;
    QRadioButton* other;
    QRadioButton* object;
    QLineEdit* name;
    QToolButton* nameMenu;
    QLabel *directionsLabel, *speedLabel;
    std::array<QToolButton*, 9> directions{};
    QLineEdit* speed;
    QCheckBox* relative2;
    QPushButton *ok, *cancel;
    // The definition of the action the argument dialog shows; none for the motion dialog.
    const CActionDefinition* shown = nullptr;
};

// The one window, made at first use and kept for the run.
TActionForm& ACTIONFORM();

// Opens the editor the action's definition asks for; true when the action was accepted.
// An action of a library that is not loaded says "Cannot edit unknown action.".
bool ACTION_EDITPROPERTIES(CAction* action);
bool ACTION_SHOWNORMAL(CAction& action);
bool ACTION_SHOWMOTION(CAction& action);
// Argument 0 as code (ISCODE) or plain text, in the code window or the outside editor the
// preferences name.
bool ACTION_SHOWEDITOR(CAction& action, bool isCode);

}  // namespace vorge
