// Action_Code_Qt.cpp: the modal code window.
#include "Forms/Action/Action_Code_Qt.h"

#include <utility>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "Forms/Image/Image_Kept_Qt.h"
#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Tree.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_Shell_Qt.h"

namespace vorge {

// Keeps one modal window that edits a string of code, with an optional choice of what the code
// applies to. A use runs through edit, which fills the panel and the editor, clears both flags,
// blocks in exec and copies results out only for a kept change. ISCHANGED is raised by the
// editor's changed callback, the radio buttons and the object menu; SAVECHANGES by the editor's OK
// or by a Yes to the question in done. The free functions at the end reach the same kept window,
// so the panel's state carries over between uses.
TCodeForm::TCodeForm()
{
    setWindowTitle("Code Action");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(746, 451);
    SHELL_KEEPOVERAREA(this);
    setMinimumSize(500, 200);
    setModal(true);

    window = new TCodeWindow(TCodeWindow::TKind::Code, this);
    window->okPressed = [this] {
        SAVECHANGES = true;
        close();
    };
    window->changed = [this] { ISCHANGED = true; };

    who = new QWidget;
    auto* row = new QHBoxLayout(who);
    row->setContentsMargins(8, 0, 0, 0);
    auto* label = new QLabel("Applies To: ");
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    self = new QRadioButton("Self");
    self->setToolTip("Apply action to object itself");
    other = new QRadioButton("Other");
    other->setToolTip("Apply action to other object");
    object = new QRadioButton("Object:");
    object->setToolTip("Apply action to particular object");
    name = new QLineEdit;
    name->setReadOnly(true);
    name->setFixedWidth(120);
    name->installEventFilter(this);
    menuButton = new QToolButton;
    menuButton->setArrowType(Qt::DownArrow);
    row->addWidget(label);
    row->addWidget(self);
    row->addWidget(other);
    row->addWidget(object);
    row->addWidget(name);
    row->addWidget(menuButton);
    // The applies-to choice has a tool bar row of its own under the code window's, so that
    // a narrow window hides none of the buttons; the row shows and hides it through its item.
    whoBar = new QToolBar;
    whoItem = whoBar->addWidget(who);
    if (auto* rows = qobject_cast<QBoxLayout*>(window->layout())) rows->insertWidget(1, whoBar);
    for (QRadioButton* button : {self, other, object})
        connect(button, &QRadioButton::clicked, this, &TCodeForm::whoClicked);
    connect(menuButton, &QToolButton::clicked, this, &TCodeForm::chooseObject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(window);
}

bool TCodeForm::whoShown() const
{
    return whoItem->isVisible();
}

bool TCodeForm::eventFilter(QObject* watched, QEvent* event)
{
    // The name field is read-only, so a press on it opens the object menu instead; returning true
    // keeps the press from the field.
    if (watched == name && event->type() == QEvent::MouseButtonPress) {
        chooseObject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TCodeForm::SETWHO(std::int32_t whoValue)
{
    name->setVisible(false);
    menuButton->setVisible(false);
    name->setText(QString::fromStdString(OBJECT_NAME(whoValue)));
    // Stored for -1 and -2 as well: after SETWHO(-1), a click on Object without picking one still
    // reads back as -1 from GETWHO.
    objectIndex = whoValue;
    if (whoValue == -1) {
        self->setChecked(true);
    } else if (whoValue == -2) {
        other->setChecked(true);
    } else {
        object->setChecked(true);
        name->setVisible(true);
        menuButton->setVisible(true);
    }
}

std::int32_t TCodeForm::GETWHO() const
{
    if (self->isChecked()) return -1;
    if (other->isChecked()) return -2;
    return objectIndex;
}

void TCodeForm::whoClicked()
{
    name->setVisible(object->isChecked());
    menuButton->setVisible(object->isChecked());
    ISCHANGED = true;
}

void TCodeForm::chooseObject()
{
    const std::int32_t chosen = RESOURCETREE_SHOWPOPUPMENU(KIND_OBJECT, "");
    // A negative result leaves the index, the name and ISCHANGED as they were; 0 is a valid
    // object.
    if (chosen < 0) return;
    objectIndex = chosen;
    name->setText(QString::fromStdString(OBJECT_NAME(chosen)));
    ISCHANGED = true;
}

bool TCodeForm::edit(std::string& text, std::int32_t& whoValue, const std::string& caption, bool showWho, bool isCode)
{
    setWindowTitle(QString::fromStdString(caption));
    whoItem->setVisible(showWho);
    whoBar->setVisible(showWho);
    if (showWho) SETWHO(whoValue);
    window->setCodeMode(isCode);
    window->fill(text);
    // Cleared only after the panel and text are filled, so that a change reported by the filling
    // cannot count as the user's.
    ISCHANGED = false;
    SAVECHANGES = false;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (lineNext > 0) window->edit()->selectLine(std::exchange(lineNext, 0));
    window->edit()->setFocus();
    exec();
    // Both flags are needed: OK on untouched text returns false, and so does a change answered
    // with No. The caller's text and whoValue are not written before this point.
    if (!SAVECHANGES || !ISCHANGED) return false;
    if (showWho) whoValue = GETWHO();
    text = window->edit()->text();
    return true;
}

void TCodeForm::done(int result)
{
    // Closing and Escape arrive here through QDialog's reject. After OK SAVECHANGES is already
    // true, so no question is asked. Cancel returns without reaching QDialog::done, which keeps
    // exec running and the window open; No goes on with SAVECHANGES false, so edit drops the
    // change.
    if (ISCHANGED && !SAVECHANGES) {
        const common::TDialogButton answer = common::SHOWMESSAGE(
            "Save the changes to the code?", common::TDialogKind::Warning, common::DB_YES | common::DB_NO | common::DB_CANCEL);
        if (answer == common::TDialogButton::Cancel) return;
        if (answer == common::TDialogButton::Yes) SAVECHANGES = true;
    }
    window->closeDialogs();
    QDialog::done(result);
}

TCodeForm& CODEFORM()
{
    return IMAGE_KEPTWINDOW<TCodeForm>();
}

bool ACTION_SHOWCODEFORM(std::string& STR, std::int32_t& WHO, const std::string& CAPT, bool SHOWWHO, bool ISCODE)
{
    return CODEFORM().edit(STR, WHO, CAPT, SHOWWHO, ISCODE);
}

void SETWHO(std::int32_t WHO)
{
    CODEFORM().SETWHO(WHO);
}

std::int32_t GETWHO()
{
    return CODEFORM().GETWHO();
}

}  // namespace vorge
