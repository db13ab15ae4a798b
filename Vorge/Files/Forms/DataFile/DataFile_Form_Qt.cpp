// DataFile_Form_Qt.cpp: the included file's properties dialog.
#include "Forms/DataFile/DataFile_Form_Qt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Support/Support_Change.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog_Qt.h"
#include "Support/Support_Shell_Qt.h"

namespace vorge {

namespace {

QString toQt(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

// Builds the controls, fills them from the file and only then connects them, so the first fill
// runs no handler. There is no apply step later: the handlers write straight into the file that
// EDITING refers to.
TDataFileForm::TDataFileForm(CDataFile& file, QWidget* parent) : QDialog(parent), editing(file)
{
    setWindowTitle("Included File Properties");
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QFormLayout;
    name = new QLineEdit(this);
    nameRow->addRow("File &Name:", name);
    layout->addLayout(nameRow);
    size = new QLabel(this);
    source = new QLabel(this);
    source->setWordWrap(true);
    layout->addWidget(size);
    layout->addWidget(source);
    load = new QPushButton("&Load", this);
    layout->addWidget(load, 0, Qt::AlignLeft);
    store = new QCheckBox("&Store in the editable vlk file", this);
    freeData = new QCheckBox("Fr&ee memory after export", this);
    overwrite = new QCheckBox("O&verwrite the file if it exists", this);
    removeEnd = new QCheckBox("&Remove at game end", this);
    for (QCheckBox* box : {store, freeData, overwrite, removeEnd}) layout->addWidget(box);

    auto* group = new QGroupBox(" Export ", this);
    auto* groupLayout = new QVBoxLayout(group);
    const char* captions[] = {"&Don't export automatically", "Export to the &temporary folder",
                              "Export to the folder containing the &game", "Export to the following &folder:"};
    // The button's index is the value kept in S_EXPORTACTION, so the captions must stay in this
    // order. Index 3 is the one choice that needs the folder line.
    for (std::size_t i = 0; i < exportTo.size(); ++i) {
        exportTo[i] = new QRadioButton(captions[i], group);
        groupLayout->addWidget(exportTo[i]);
    }
    folder = new QLineEdit(group);
    groupLayout->addWidget(folder);
    layout->addWidget(group);

    EDITORDIALOG_ADDOKCANCEL(*this, *layout);

    fill();
    // Every control writes into the file at once; Cancel puts the kept copy back.
    connect(name, &QLineEdit::textEdited, this, [this](const QString& text) { editing.file().S_FILENAME = text.toStdString(); });
    connect(load, &QPushButton::clicked, this, [this] { loadFile(); });
    // Clicked comes from the user only, not from setChecked, so fill() can set this box without
    // running the handler again. Filling after SETSTORE puts the check mark back when the source
    // was gone, and otherwise brings the size text up to date.
    connect(store, &QCheckBox::clicked, this, [this](bool on) {
        editing.SETSTORE(on);
        fill();
    });
    // Toggled also fires when fill() calls setChecked, so FILLING keeps the handler from writing
    // to the file while it is being read.
    const auto flag = [this](QCheckBox* box, bool CDataFile::*field) {
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
            if (!filling) editing.file().*field = on;
        });
    };
    flag(freeData, &CDataFile::S_FREEDATA);
    flag(overwrite, &CDataFile::S_OVERWRITE);
    flag(removeEnd, &CDataFile::S_REMOVEEND);
    // One choice toggles two buttons. Going from 1 to 3, button 1 reports off and is ignored,
    // while button 3 stores 3 and shows the folder line. Hiding that line later leaves S_EXPORTDIR
    // as it was.
    for (std::size_t i = 0; i < exportTo.size(); ++i)
        connect(exportTo[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (filling || !on) return;
            editing.file().S_EXPORTACTION = static_cast<std::int32_t>(i);
            folder->setVisible(i == 3);
        });
    // Like the name's handler this uses textEdited, which setText does not emit, so it needs no
    // FILLING test.
    connect(folder, &QLineEdit::textEdited, this, [this](const QString& text) { editing.file().S_EXPORTDIR = text.toStdString(); });
}

void TDataFileForm::fill()
{
    filling = true;
    const CDataFile& f = editing.file();
    name->setText(toQt(f.S_FILENAME));
    size->setText(toQt(DATAFILE_SIZETEXT(f)));
    source->setText(toQt(DATAFILE_SOURCETEXT(f)));
    store->setChecked(f.S_STORE);
    freeData->setChecked(f.S_FREEDATA);
    overwrite->setChecked(f.S_OVERWRITE);
    removeEnd->setChecked(f.S_REMOVEEND);
    EDITORDIALOG_CHECKRADIO(exportTo, f.S_EXPORTACTION);
    folder->setText(toQt(f.S_EXPORTDIR));
    // Set here as well, because the radio buttons' handler returns early while FILLING is on.
    folder->setVisible(f.S_EXPORTACTION == 3);
    filling = false;
}

void TDataFileForm::loadFile()
{
    common::RFileDialog options;
    options.title = "Open";
    options.filter = DATAFILE_FILTER;
    const std::string path = common::DIALOGS().openFile(options);
    // An empty path counts as no choice and leaves the file and the controls alone.
    if (path.empty()) return;
    if (editing.LOAD(path)) fill();
}

// The edits are already in the file when exec returns, so OK has nothing to copy. Any other end,
// closing the window included, goes through CANCEL, which has to run while FORM lives because the
// kept copy is inside it.
bool DATANEW_SHOWFORM(CDataFile& file)
{
    TDataFileForm form(file, MAINFORM());
    if (form.exec() == QDialog::Accepted) return true;
    form.edit().CANCEL();
    return false;
}

void DATAFILE_EDITPROPERTIES(std::int32_t position)
{
    CDataFile* file = DATAFILE_DATA(position);
    // A position without a file does nothing, and a cancelled dialog neither marks the list
    // changed nor tells the listeners.
    if (file && DATANEW_SHOWFORM(*file)) {
        DATAFILE_CHANGED = true;
        CHANGES().TELL(0, -1, TChange::Contents);
    }
}

}  // namespace vorge
