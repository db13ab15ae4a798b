// Help_Options_Qt.cpp: the game information options dialog.
#include "Forms/Help/Help_Options_Qt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

#include "Support/Support_EditorDialog_Qt.h"
#include "Support/Support_Shell_Qt.h"

namespace vorge {

// Builds the options dialog and carries a set of options through it. HELP_SHOWOPTIONS fills the
// controls from the game's options, runs the dialog and stores what values() reads back, but only
// after OK. The caption and position fields follow the separate-window box: they are enabled only
// while it is ticked, yet keep what they hold when it is not.
THelpOptionsForm::THelpOptionsForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Game Information Options");
    auto* layout = new QVBoxLayout(this);
    separate = new QCheckBox("&Show help in a separate window", this);
    layout->addWidget(separate);

    // The caption row has a widget of its own so that one setEnabled call greys its label and its
    // field together.
    captionPanel = new QWidget(this);
    auto* captionRow = new QFormLayout(captionPanel);
    captionRow->setContentsMargins(0, 0, 0, 0);
    caption = new QLineEdit(captionPanel);
    captionRow->addRow("&Window Caption:", caption);
    layout->addWidget(captionPanel);

    position = new QGroupBox(" Position ", this);
    auto* numbers = new QFormLayout(position);
    const auto number = [&](const char* label) {
        // Each box is a child of the position group, so disabling the group disables all four
        // numbers.
        auto* box = new QSpinBox(position);
        // Whatever the game holds shows and comes back unchanged, -1 included.
        box->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        numbers->addRow(label, box);
        return box;
    };
    left = number("&Left:");
    top = number("&Top:");
    width = number("W&idth:");
    height = number("&Height:");
    layout->addWidget(position);

    border = new QCheckBox("Show the window &border and caption", this);
    sizeable = new QCheckBox("&Allow the player to resize the window", this);
    onTop = new QCheckBox("Sta&y always on top", this);
    modal = new QCheckBox("Sto&p the game while showing help", this);
    for (QCheckBox* box : {border, sizeable, onTop, modal}) layout->addWidget(box);

    EDITORDIALOG_ADDOKCANCEL(*this, *layout);
    connect(separate, &QCheckBox::toggled, this, [this] { enableSeparate(); });
}

void THelpOptionsForm::fill(const RHelpOptions& o)
{
    separate->setChecked(o.separate);
    caption->setText(QString::fromStdString(o.caption));
    left->setValue(o.left);
    top->setValue(o.top);
    width->setValue(o.width);
    height->setValue(o.height);
    border->setChecked(o.border);
    sizeable->setChecked(o.sizeable);
    onTop->setChecked(o.onTop);
    modal->setChecked(o.modal);
    // A new check box starts unticked, so setChecked(false) emits no toggled signal. Without this
    // direct call the panels would stay enabled for options with no separate window.
    enableSeparate();
}

// Disabled fields are read too, so the caption and position survive OK while the separate window
// is off.
RHelpOptions THelpOptionsForm::values() const
{
    RHelpOptions o;
    o.separate = separate->isChecked();
    o.caption = caption->text().toStdString();
    o.left = left->value();
    o.top = top->value();
    o.width = width->value();
    o.height = height->value();
    o.border = border->isChecked();
    o.sizeable = sizeable->isChecked();
    o.onTop = onTop->isChecked();
    o.modal = modal->isChecked();
    return o;
}

void THelpOptionsForm::enableSeparate()
{
    captionPanel->setEnabled(separate->isChecked());
    position->setEnabled(separate->isChecked());
}

bool HELP_SHOWOPTIONS()
{
    THelpOptionsForm form(MAINFORM());
    form.fill(HELPOPTIONS_GET());
    // Leaving any other way than by OK drops the form with its edits and leaves the game's options
    // untouched.
    if (form.exec() != QDialog::Accepted) return false;
    HELPOPTIONS_SET(form.values());
    return true;
}

}  // namespace vorge
