// Script_Form_Qt.cpp: the script window and the opening of scripts.
#include "Forms/Script/Script_Form_Qt.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

#include "Forms/Resource/Resource_Form_Qt.h"
#include "Forms/Script/Script_Form.h"
#include "Support/Support_Change.h"
#include "Support/Support_File.h"
#include "Support/Support_Shell_Qt.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

// The list owns this; the window goes when it does. The window may ask for that from
// inside its own close handling, so it is deleted later, never at once.
class CScriptFormHandle final : public IResourceForm {
public:
    explicit CScriptFormHandle(TScriptForm* form) : form(form) {}
    ~CScriptFormHandle() override
    {
        // Qt may have deleted the window already; then there is nothing left to let go.
        if (!form) return;
        // Released before it is hidden, so that a close event still to come is accepted at once
        // and does not report to the list a second time.
        form->release();
        QWidget* window = SHELL_FRAME(form);
        window->hide();
        window->deleteLater();
    }
    void showName(std::string_view newName) override
    {
        // A name typed in this window already matches, so setText is skipped; it would move the
        // caret to the end while the user types.
        if (form && form->nameEdit()->text().toStdString() != newName)
            form->nameEdit()->setText(QString::fromUtf8(newName.data(), qsizetype(newName.size())));
    }
    void toFront() override
    {
        if (form) SHELL_TOFRONT(form);
    }
    TScriptForm* window() const { return form; }

private:
    // Becomes null by itself when Qt deletes the window, which is why the methods test it before
    // use.
    QPointer<TScriptForm> form;
};

}  // namespace

// Builds the widgets and connects the code window's callbacks, but loads nothing: FILLINFORM must
// follow before the window is of use.
TScriptForm::TScriptForm(std::int32_t index) : THESCRIPT(SCRIPTS.DATA(index)), keeper(SCRIPTS, index), INDEX(index)
{
    setWindowTitle("Script Properties");
    // Closing leaves the widget alive; the handle's destructor is what schedules its deletion.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(679, 429);
    setMinimumSize(500, 200);

    window = new TCodeWindow(TCodeWindow::TKind::Script, this);
    window->setCodeMode(true);
    window->okPressed = [this] { closeWithOk(); };
    // Each edit goes straight into the script, not only on OK, so giving up the changes depends on
    // the keeper and not on leaving the text unsaved here.
    window->changed = [this] {
        if (THESCRIPT) THESCRIPT->S_TEXT = window->edit()->text();
        keeper.CHANGE();
    };
    window->tick = [this] { timerTick(); };
    window->addResourceCommand([this] { openResourceAtCaret(); });

    auto* label = new QLabel("  &Name: ");
    name = new QLineEdit;
    name->setToolTip("The name of the script");
    name->setMaximumWidth(200);
    label->setBuddy(name);
    // The name has a tool bar row of its own under the code window's, so that a narrow
    // window hides none of the buttons.
    auto* nameBar = new QToolBar;
    nameBar->addWidget(label);
    nameBar->addWidget(name);
    // Place 1 puts the name row directly after the layout's first entry.
    if (auto* rows = qobject_cast<QBoxLayout*>(window->layout())) rows->insertWidget(1, nameBar);
    connect(name, &QLineEdit::textChanged, this, &TScriptForm::nameChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(window);
}

void TScriptForm::FILLINFORM()
{
    // setText emits textChanged; the flag makes nameChanged ignore it, so that filling the window
    // does not count as a rename.
    UPDATING = true;
    name->setText(QString::fromStdString(SCRIPTS.NAME(INDEX)));
    UPDATING = false;
    window->fill(THESCRIPT ? THESCRIPT->S_TEXT : std::string());
}

void TScriptForm::nameChanged()
{
    // After release the list is done with this window, so late signals must not rename anything.
    if (UPDATING || released) return;
    const std::string typed = name->text().toStdString();
    // Text equal to the stored name is no edit. This also ends the round trip when a rename made
    // elsewhere is shown here after the list has stored it.
    if (typed == SCRIPTS.NAME(INDEX)) return;
    // The list's rename shows the name in the tree and marks the scripts changed.
    SCRIPTS.SETNAME(INDEX, typed);
    keeper.CHANGE();
}

// Compares the font and colour preferences with what the editor uses on each tick, so an open
// window follows a changed preference without being told of it.
void TScriptForm::timerTick()
{
    if (window->edit()->fontDiffers()) {
        window->UPDATING = true;
        window->edit()->applyPreferenceFont();
        window->UPDATING = false;
    }
    // OLDCOLORCODE holds the preference last applied, so the text is coloured anew only when that
    // preference changes, not on each tick.
    if (PREF_COLORCODE != window->OLDCOLORCODE) {
        window->OLDCOLORCODE = window->DOCOLOR = PREF_COLORCODE;
        window->refreshColour();
    }
    window->showStatus();
    window->updateButtons();
}

void TScriptForm::openResourceAtCaret()
{
    SCRIPT_OPENNAMEDRESOURCE(window->edit()->wordAtCaret().text);
}

void TScriptForm::showLine(std::int32_t line)
{
    window->edit()->selectLine(line);
    window->edit()->setFocus();
}

void TScriptForm::closeWithOk()
{
    // Set before close(), because closeEvent runs inside that call and passes the flag to the
    // keeper.
    closedWithOk = true;
    SHELL_FRAME(this)->close();
}

void TScriptForm::release()
{
    released = true;
}

void TScriptForm::closeEvent(QCloseEvent* event)
{
    if (released) {
        event->accept();
        return;
    }
    // The keeper decides whether the window may close; when it refuses, the window stays open and
    // the list is not told.
    if (!keeper.CLOSEQUERY(closedWithOk)) {
        // A refused OK must not linger, or a later close by other means would be taken for an OK.
        closedWithOk = false;
        event->ignore();
        return;
    }
    window->closeDialogs();
    event->accept();
    // The list forgets the window, which lets it go.
    SCRIPTS.PROPERTIES_CLOSED(INDEX);
}

// Fills the form before showing it, so that it appears with its text in place. When no sub-window
// is made, the form itself is shown.
TScriptForm* SCRIPT_SHOWFORM(std::int32_t INDEX)
{
    auto* form = new TScriptForm(INDEX);
    form->FILLINFORM();
    QWidget* shown = form;
    if (QMdiSubWindow* sub = SHELL_ADDWINDOW(form)) shown = sub;
    shown->show();
    CORRECTMDIPOSITION(form);
    FORM_TAKENAME(form->nameEdit());
    return form;
}

// A null result means that no window was made: the id has no script, or the external editor has
// already done the whole edit.
std::unique_ptr<IResourceForm> SCRIPT_FORMMAKER(std::int32_t id)
{
    CScript* script = SCRIPTS.DATA(id);
    if (!script) return nullptr;
    if (PREF_OUTSIDECODEEDITOR()) {
        std::string edited;
        {
            // Lives only for this block, so its destructor runs before the text is compared and
            // the change is told.
            CMainFormHidden hidden;
            edited = common::FILE_EDITEXTERNAL(script->S_TEXT, PREF_CODEEDITOR);
        }
        if (edited != script->S_TEXT) {
            script->S_TEXT = edited;
            // No form and no keeper take part on this path, so the change is marked and told here.
            // An unchanged text does neither.
            SCRIPTS.CHANGED = true;
            CHANGES().TELL(KIND_SCRIPT, id, TChange::Contents);
        }
        return nullptr;
    }
    return std::make_unique<CScriptFormHandle>(SCRIPT_SHOWFORM(id));
}

TScriptForm* SCRIPT_FORM(std::int32_t id)
{
    // A null form, or one of another class, makes the cast give null, which is passed on as no
    // window.
    const auto* handle = dynamic_cast<const CScriptFormHandle*>(SCRIPTS.FORM(id));
    return handle ? handle->window() : nullptr;
}

void SCRIPT_PROPERTIES_SHOWLINE(std::int32_t id, std::int32_t line)
{
    if (!SCRIPTS.EXISTS(id)) return;
    // Opening comes first, since SCRIPT_FORM finds the window only through the form the list
    // holds.
    SCRIPT_EDITPROPERTIES(id);
    if (PREF_OUTSIDECODEEDITOR() || line <= 0) return;
    if (TScriptForm* form = SCRIPT_FORM(id)) form->showLine(line);
}

}  // namespace vorge
