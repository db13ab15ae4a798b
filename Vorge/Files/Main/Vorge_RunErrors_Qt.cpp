// Vorge_RunErrors_Qt.cpp: the window of a test run's errors.
#include "Main/Vorge_RunErrors_Qt.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Event/Event_Name.h"
#include "Forms/Action/Action_Code_Qt.h"
#include "Forms/Image/Image_Kept_Qt.h"
#include "Forms/Object/Object_Form_Qt.h"
#include "Forms/Resource/Resource_Form_Qt.h"
#include "Resource/Resource_Kinds.h"

namespace vorge {

namespace {

QString toQt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TRunErrorsForm::TRunErrorsForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(RUNERRORS_CAPTION);
    table = new QTreeWidget;
    table->setColumnCount(3);
    table->setHeaderLabels({"Place", "Error", "Times"});
    // The message takes the room; the count keeps its width at the end.
    table->header()->setStretchLastSection(false);
    table->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    table->setRootIsDecorated(false);
    // Rows can share one height because each message is a single line, the last of the error's
    // text; the full text goes into the tooltips.
    table->setUniformRowHeights(true);
    table->setAllColumnsShowFocus(true);
    open = new QPushButton("&Open");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->addButton(open, QDialogButtonBox::ActionRole);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    // With no current item the index is -1, which openRow turns down.
    connect(open, &QPushButton::clicked, this, [this] { openRow(table->indexOfTopLevelItem(table->currentItem())); });
    connect(table, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { openRow(table->indexOfTopLevelItem(item)); });
    // Runs on a change of selection and when showErrors picks the first row. It looks only at the
    // object's name, so openRow may still return false for a row whose button is enabled.
    connect(table, &QTreeWidget::currentItemChanged, this, [this] {
        const int row = table->indexOfTopLevelItem(table->currentItem());
        open->setEnabled(row >= 0 && !shown[static_cast<std::size_t>(row)].object.empty());
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table, 1);
    layout->addWidget(buttons);
    resize(620, 260);
}

void TRunErrorsForm::showErrors(const std::vector<RRunError>& errors)
{
    // Set before the table is filled: choosing the first row below runs the handler that indexes
    // this list. Row N of the table is element N here, so the table must stay unsorted.
    shown = errors;
    table->clear();
    for (const RRunError& e : errors) {
        const std::string place = STANDALONE_ERRORPLACE(e);
        auto* item = new QTreeWidgetItem({toQt(place), toQt(e.message), QString::number(e.count)});
        item->setToolTip(0, toQt(e.text));
        item->setToolTip(1, toQt(e.text));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        table->addTopLevelItem(item);
    }
    table->resizeColumnToContents(0);
    if (table->topLevelItemCount() > 0) table->setCurrentItem(table->topLevelItem(0));
    table->setFocus();
}

bool TRunErrorsForm::openRow(int row)
{
    if (row < 0 || row >= static_cast<int>(shown.size())) return false;
    const RRunError& e = shown[static_cast<std::size_t>(row)];
    // A time line's error has no object, and 0 means the log gave no action number.
    if (e.object.empty() || e.action <= 0) return false;
    const std::int32_t index = OBJECT_FIND(e.object);
    if (!OBJECT_EXISTS(index)) return false;
    OBJECT_EDITPROPERTIES(index);
    auto* handle = dynamic_cast<CFormHandle*>(OBJECTS.FORM(index));
    auto* form = handle ? dynamic_cast<TObjectForm*>(handle->widget()) : nullptr;
    if (!form) return false;
    CObjectProperties& rules = form->rules();
    const auto name = [](std::int32_t i) { return OBJECT_NAME(i); };
    for (std::size_t line = 0; line < rules.ELIST.size(); ++line) {
        const REventLine& event = rules.ELIST[line];
        // The log names the event only by its text, so each event's name is built anew and
        // compared whole, with any leading blank that STANDALONE_ERRORPLACE drops for display.
        if (common::GET_EVENT_NAME(event.type, event.number, name) != e.event) continue;
        rules.SELECTEVENT(static_cast<std::int32_t>(line));
        form->FILLINEVENTS();
        // The log counts actions from 1 and the list from 0: action 3 is chosen as 2.
        form->actions().showAndSelect(e.action - 1);
        // Handed over before EDITVALUES opens the action, as it applies to the next code shown; 0
        // means no line is known.
        if (e.line > 0) CODEFORM().showLineNext(e.line);
        form->actions().EDITVALUES();
        return true;
    }
    // No event matched, yet the object's window opened above stays open.
    return false;
}

TRunErrorsForm& RUNERRORS_SHOW(const std::vector<RRunError>& errors)
{
    TRunErrorsForm& form = IMAGE_KEPTWINDOW<TRunErrorsForm>();
    form.showErrors(errors);
    // The window may already be open behind others from an earlier run, so it is also raised and
    // activated.
    form.show();
    form.raise();
    form.activateWindow();
    return form;
}

}  // namespace vorge
