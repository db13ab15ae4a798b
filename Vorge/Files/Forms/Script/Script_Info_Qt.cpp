// Script_Info_Qt.cpp: the script information window and the Scripts menu's lists.
#include "Forms/Script/Script_Info_Qt.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>
#include <array>
#include <filesystem>

#include "Resource/Resource_Kinds.h"
#include "Forms/Script/Script_Form_Qt.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_Pictures.h"
#include "Support/Support_Shell_Qt.h"
#include "Support/Support_Various.h"

namespace vorge {

namespace {

// The open window of each list kind but the search; a window leaves when it closes.
std::array<QPointer<TScriptInfoForm>, INFO_KINDCOUNT + 1> THE_FORM;

// The length is passed explicitly, so a zero byte inside the text does not cut it short; the bytes
// are read as UTF-8.
QString toQt(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The text area tells the line a click lands on; clicks below the last line hit nothing.
class CInfoList final : public QPlainTextEdit {
public:
    explicit CInfoList(TScriptInfoForm* form) : form(form) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The base class finishes its own handling of the release first, so the text area is done
        // with the click before another window may open.
        QPlainTextEdit::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton) return;
        const QPointF at = event->position();
        // cursorForPosition gives the nearest block even for a point in empty space, so a click
        // below the last line would seem to hit that line. The block's rectangle, moved by
        // contentOffset into the viewport's coordinates, is what rules such a click out.
        const QTextBlock block = cursorForPosition(at.toPoint()).block();
        const QRectF place = blockBoundingGeometry(block).translated(contentOffset());
        if (!block.isValid() || at.y() < place.top() || at.y() >= place.bottom()) return;
        // Block numbers start at 0 and are passed on as the index of the item, so the text must
        // keep one block for each line of the list.
        form->FIREITEM(block.blockNumber());
    }

private:
    TScriptInfoForm* form;
};

// Makes and shows a window whose list is still empty; the caller must run COMPUTEINFO afterwards.
TScriptInfoForm* makeForm(std::int32_t type, const std::string& search)
{
    auto* form = new TScriptInfoForm(SCRIPTINFO_CAPTION(type, search), SCRIPTINFO_STATUS(type));
    form->info.INFOTYPE = type;
    form->info.SEARCHSTR = search;
    QWidget* shown = form;
    // Without a sub-window from the shell, the form itself is shown as a window of its own.
    if (QMdiSubWindow* sub = SHELL_ADDWINDOW(form)) shown = sub;
    shown->show();
    CORRECTMDIPOSITION(form);
    form->INFOLIST()->setFocus();
    return form;
}

// The one window of the kind, made when there is none, recomputed and in front.
TScriptInfoForm* showList(std::int32_t type)
{
    // The kind is the index itself, which is why the array has one place more than INFO_KINDCOUNT.
    // The slot is taken by reference, so a new window is stored in the array at once.
    QPointer<TScriptInfoForm>& slot = THE_FORM[std::size_t(type)];
    if (!slot) slot = makeForm(type, {});
    slot->COMPUTEINFO();
    SHELL_TOFRONT(slot);
    return slot;
}

}  // namespace

TScriptInfoForm::TScriptInfoForm(const std::string& caption, const std::string& statusText)
{
    // Closing deletes the form, so a pointer kept elsewhere must notice that, as the QPointers in
    // THE_FORM do.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(toQt(caption));
    resize(416, 409);

    auto* bar = new QToolBar;
    bar->setIconSize(QSize(24, 24));
    // A null handler leaves the action unconnected, for a button that needs a connection of its
    // own.
    const auto add = [&](TButton which, int picture, const char* hint, void (TScriptInfoForm::*handler)()) {
        QAction* act = bar->addAction(TOOLBARICON(picture), hint);
        act->setToolTip(hint);
        if (handler) connect(act, &QAction::triggered, this, handler);
        buttons[static_cast<int>(which)] = act;
    };
    add(TButton::Close, TOOLBAR_CLOSE, "Close the form", nullptr);
    // The frame is looked up at the click, since the form is put into its frame only after this
    // constructor has run.
    connect(button(TButton::Close), &QAction::triggered, this, [this] { SHELL_FRAME(this)->close(); });
    bar->addSeparator();
    add(TButton::Save, TOOLBAR_SAVE, "Save the information to a file", &TScriptInfoForm::saveToFile);
    add(TButton::Print, TOOLBAR_PRINT, "Print the information", &TScriptInfoForm::print);
    bar->addSeparator();
    add(TButton::Refresh, TOOLBAR_REFRESH, "Refresh the Information", &TScriptInfoForm::COMPUTEINFO);

    list = new CInfoList(this);
    // Nothing reads the text back but saving; the lists change only by a refresh.
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    status = new QStatusBar;
    status->setSizeGripEnabled(false);
    status->showMessage(toQt(statusText));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(list, 1);
    layout->addWidget(status);
}

QAction* TScriptInfoForm::button(TButton which) const
{
    return buttons[static_cast<int>(which)];
}

void TScriptInfoForm::COMPUTEINFO()
{
    info.COMPUTEINFO();
    std::string text = info.TEXT();
    // The last character is dropped so that a final line break does not make an extra empty block:
    // "a\nb\n" would fill three blocks, "a\nb" fills two. The test for empty text is needed
    // because pop_back on an empty string is undefined.
    if (!text.empty()) text.pop_back();
    list->setPlainText(toQt(text));
}

void TScriptInfoForm::FIREITEM(std::int32_t lineIndex)
{
    const RInfoItem* item = info.item(lineIndex);
    if (!item) return;
    // A script opens at the line the item names. Other kinds are first turned into a tree kind,
    // and a negative result means there is nothing to open.
    if (item->kind == INFO_SCRIPT)
        SCRIPT_PROPERTIES_SHOWLINE(item->index, item->line);
    else if (const std::int32_t kind = SCRIPTINFO_TREEKIND(item->kind); kind >= 0)
        resourceEditProperties(kind, item->index);
}

void TScriptInfoForm::saveToFile()
{
    const common::RFileDialog options{"Save the information", "", "", REPORT_FILTER,
                                      ".rtf"};
    std::string path = common::DIALOGS().saveFile(options);
    if (path.empty()) return;
    // Only a name without an extension gets one: "report" becomes "report.rtf", while "report.txt"
    // stays as typed.
    if (std::filesystem::path(path).extension().empty()) path += ".rtf";
    if (const common::RFileWrite written = info.SAVE(path); !written)
        common::SHOWMESSAGE(common::FILE_WRITEFAILURE("Failed to save the information", written), common::TDialogKind::Error);
}

void TScriptInfoForm::print()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) list->print(&printer);
}

void TScriptInfoForm::closeEvent(QCloseEvent* event)
{
    // Deletion on close comes only after this handler, so the slot is cleared here; otherwise a
    // request in between would be given the closing window. A search window is in no slot, and the
    // loop then changes nothing.
    for (QPointer<TScriptInfoForm>& slot : THE_FORM)
        if (slot == this) slot = nullptr;
    event->accept();
}

TScriptInfoForm* SCRIPTINFO_SHOWNAMESSORTED()
{
    return showList(INFO_NAMESSORTED);
}

TScriptInfoForm* SCRIPTINFO_SHOWNAMESERRORS()
{
    return showList(INFO_NAMESERRORS);
}

TScriptInfoForm* SCRIPTINFO_SHOWSCRIPTSERRORS()
{
    return showList(INFO_SCRIPTSERRORS);
}

TScriptInfoForm* SCRIPTINFO_SHOWSCRIPTSFIND(const std::string& text)
{
    // The form is not entered in THE_FORM, so a later search leaves this window and its results
    // alone.
    TScriptInfoForm* form = makeForm(INFO_SCRIPTSFIND, text);
    form->COMPUTEINFO();
    SHELL_TOFRONT(form);
    return form;
}

TScriptInfoForm* SCRIPTINFO_SHOWALLVARIABLES()
{
    return showList(INFO_ALLVARIABLES);
}

TScriptInfoForm* SCRIPTINFO_SHOWALLFUNCTIONS()
{
    return showList(INFO_ALLFUNCTIONS);
}

TScriptInfoForm* SCRIPTINFO_SHOWALLCONSTANTS()
{
    return showList(INFO_ALLCONSTANTS);
}

TScriptInfoForm* SCRIPTINFO_SHOWEXTENSIONFUNCTIONS()
{
    return showList(INFO_EXTENSIONFUNCTIONS);
}

TScriptInfoForm* SCRIPTINFO_FORM(std::int32_t infoType)
{
    // The range test keeps the index inside the array, whose place 0 stands for no kind. A search
    // is refused because its windows are not tracked.
    if (infoType < 1 || infoType > INFO_KINDCOUNT || infoType == INFO_SCRIPTSFIND) return nullptr;
    return THE_FORM[std::size_t(infoType)];
}

}  // namespace vorge
