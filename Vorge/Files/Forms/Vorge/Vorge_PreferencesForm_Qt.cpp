// Vorge_PreferencesForm_Qt.cpp: the preferences dialog.
#include "Forms/Vorge/Vorge_PreferencesForm_Qt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog_Qt.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_Shell_Qt.h"
#include "Support/Support_Various.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

// Builds the tabbed preferences dialog and runs it modally. The constructor makes the six pages
// and connects their buttons; after that, each showForm copies the preferences into the widgets
// with fill, waits in exec, and on OK passes the result of values to PREFERENCESFORM_APPLY.
// Colours take another path: they are edited straight in PREF_COLORS, and showForm keeps a copy to
// put back. The font has no widget that holds it, so it waits in fontName and fontSize between
// fill and values. This pointer is set by the constructor and cleared by the destructor, and the
// same dialog is used again at later showings.
TPreferencesForm* PREFERENCESFORM = nullptr;

namespace {

// fromStdString reads the bytes as UTF-8, and toStdString in values writes UTF-8 again, so a path
// with accented letters survives the round trip.
QString toQt(const std::string& text)
{
    return QString::fromStdString(text);
}

QSpinBox* hundred(QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    // QSpinBox clamps what setValue gives it to this range. A stored 250 is shown as 100, and OK
    // then stores 100 even if the user never touched the box.
    box->setRange(0, 100);
    return box;
}

// A path field with its "..." button in one row.
QHBoxLayout* pathRow(QWidget* parent, QLineEdit*& field, QPushButton*& browse)
{
    // The new field and button are handed back through the reference parameters, which bind to the
    // form's members. The row itself has no parent yet, so the caller has to add it to a layout,
    // which then owns it.
    auto* row = new QHBoxLayout;
    field = new QLineEdit(parent);
    browse = new QPushButton("...", parent);
    browse->setFixedWidth(30);
    row->addWidget(field);
    row->addWidget(browse);
    return row;
}

}  // namespace

QWidget* TPreferencesForm::buildGeneralTab()
{
    // Made without a parent, like the other pages; addTab in the constructor gives it to the tab
    // widget, which then owns it and everything on it.
    auto* general = new QWidget;
    auto* g = new QVBoxLayout(general);
    showRecent = new QCheckBox("Show recently &edited games in the file menu", general);
    hideWait = new QCheckBox("&Hide the designer and wait while the game is running", general);
    backup = new QCheckBox("&Keep backup copies of files (with extension .vb1, .vb2)", general);
    warning = new QCheckBox("&Run games in secure mode, not executing programs", general);
    loadLast = new QCheckBox("Lo&ad last opened file on startup", general);
    showProgress = new QCheckBox("Show &progress while loading and saving files", general);
    removeTemp = new QCheckBox("At startup, check for, and remove old temporary files", general);
    noWebsite = new QCheckBox("Don't show the &website image in the main window", general);
    for (QCheckBox* box : {showRecent, hideWait, backup, warning, loadLast, showProgress, removeTemp, noWebsite})
        g->addWidget(box);
    auto* backups = new QFormLayout;
    maxBackup = hundred(general);
    backups->addRow("Ma&ximal number of backups :", maxBackup);
    g->addLayout(backups);
    g->addStretch();
    return general;
}

QWidget* TPreferencesForm::buildFormsTab()
{
    auto* forms = new QWidget;
    auto* f = new QVBoxLayout(forms);
    // Puts a titled frame around some check boxes. They are made below without a parent, and
    // setParent hands them to the frame, which deletes them with itself.
    const auto group = [&](const char* title, std::initializer_list<QCheckBox*> boxes) {
        auto* box = new QGroupBox(title, forms);
        auto* inner = new QVBoxLayout(box);
        for (QCheckBox* check : boxes) {
            check->setParent(box);
            inner->addWidget(check);
        }
        f->addWidget(box);
    };
    removeOutside = new QCheckBox("&When closing, remove instances outside the room");
    rememberRoomSettings = new QCheckBox("R&emember room settings when closing the form");
    spriteOrigin = new QCheckBox("Show the origin and &bounding box in the sprite image");
    actionHints = new QCheckBox("&In object properties, show hints for the actions");
    group(" Room Form ", {removeOutside, rememberRoomSettings});
    group(" Sprite Form ", {spriteOrigin});
    group(" Object Form ", {actionHints});
    f->addStretch();
    return forms;
}

QWidget* TPreferencesForm::buildScriptsTab()
{
    auto* scripts = new QWidget;
    auto* s = new QVBoxLayout(scripts);
    auto* numbers = new QFormLayout;
    undoValue = hundred(scripts);
    indentValue = hundred(scripts);
    numbers->addRow("&Number of undo:", undoValue);
    numbers->addRow("&Indent amount:", indentValue);
    s->addLayout(numbers);
    groupUndo = new QCheckBox("G&roup undo operations", scripts);
    automaticIndent = new QCheckBox("&Automatic indentation", scripts);
    smartTabs = new QCheckBox("Smart &tabs", scripts);
    functionHelp = new QCheckBox("Show &help on function and variable names", scripts);
    for (QCheckBox* box : {groupUndo, automaticIndent, smartTabs, functionHelp}) s->addWidget(box);
    // Radio buttons with the same parent switch each other off. A widget of their own keeps this
    // pair a separate group, whatever else is put on the page later.
    auto* codeChoice = new QWidget(scripts);
    auto* cc = new QVBoxLayout(codeChoice);
    codeInternal = new QRadioButton("Use &built-in code editor", codeChoice);
    codeExternal = new QRadioButton("Use &external code editor", codeChoice);
    cc->addWidget(codeInternal);
    cc->addWidget(codeExternal);
    cc->addLayout(pathRow(codeChoice, codeEditor, codeBrowse));
    s->addWidget(codeChoice);
    s->addStretch();
    return scripts;
}

QWidget* TPreferencesForm::buildColorsTab()
{
    auto* colors = new QWidget;
    auto* c = new QVBoxLayout(colors);
    colorCode = new QCheckBox("Use color co&ding", colors);
    c->addWidget(colorCode);
    auto* colorGroup = new QGroupBox(" Colors ", colors);
    auto* cg = new QHBoxLayout(colorGroup);
    colorList = new QListWidget(colorGroup);
    // A row's number is also the index into PREF_COLORS, so the order of PREFERENCES_COLORNAMES
    // must match the order of the stored colours. Sorting the list or inserting a name would make
    // the Change button edit the wrong colour.
    for (const char* name : PREFERENCES_COLORNAMES) colorList->addItem(name);
    cg->addWidget(colorList);
    auto* sampleColumn = new QVBoxLayout;
    colorSample = new QLabel(colorGroup);
    colorSample->setFixedSize(40, 40);
    // Without this the label would not paint its background, and the Window colour that showSample
    // sets would stay invisible.
    colorSample->setAutoFillBackground(true);
    colorChange = new QPushButton("C&hange", colorGroup);
    sampleColumn->addWidget(colorSample);
    sampleColumn->addWidget(colorChange);
    sampleColumn->addStretch();
    cg->addLayout(sampleColumn);
    c->addWidget(colorGroup);
    fontButton = new QPushButton("Fo&nt", colors);
    c->addWidget(fontButton, 0, Qt::AlignLeft);
    return colors;
}

QWidget* TPreferencesForm::buildImageTab()
{
    auto* image = new QWidget;
    auto* im = new QVBoxLayout(image);
    // Both buttons have the page itself as parent, which is enough to make them exclude each
    // other, as there are no other radio buttons on it.
    imageInternal = new QRadioButton("Use &built-in image editor", image);
    imageExternal = new QRadioButton("Use &external image editor", image);
    im->addWidget(imageInternal);
    im->addWidget(imageExternal);
    im->addLayout(pathRow(image, imageEditor, imageBrowse));
    im->addStretch();
    return image;
}

QWidget* TPreferencesForm::buildSoundTab()
{
    auto* sound = new QWidget;
    auto* so = new QVBoxLayout(sound);
    // Sounds have no built-in choice, so these rows come without radio buttons and the constructor
    // passes nullptr in their place.
    so->addWidget(new QLabel("External sound editor for WAV files:", sound));
    so->addLayout(pathRow(sound, waveEditor, waveBrowse));
    so->addWidget(new QLabel("External sound editor for MIDI files:", sound));
    so->addLayout(pathRow(sound, midiEditor, midiBrowse));
    so->addWidget(new QLabel("External sound editor for MP3 files:", sound));
    so->addLayout(pathRow(sound, mp3Editor, mp3Browse));
    so->addStretch();
    return sound;
}

// The window flags ask for a title bar without a close button. The dialog only becomes reachable
// through PREFERENCESFORM in the last statement, when the widgets and connections are complete.
TPreferencesForm::TPreferencesForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle("Preferences");
    auto* layout = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    SHELL_ALLTABSSHOWN(tabs);
    SHELL_KEEPOVERAREA(this);
    layout->addWidget(tabs);

    // The widget pointers have no initial value until these calls set them, so the pages must be
    // built before the connections below use colorList, the browse buttons and the rest.
    tabs->addTab(buildGeneralTab(), "&General");
    tabs->addTab(buildFormsTab(), "&Forms");
    tabs->addTab(buildScriptsTab(), "&Scripts and Code");
    tabs->addTab(buildColorsTab(), "Co&lors");
    tabs->addTab(buildImageTab(), "I&mage Editor");
    tabs->addTab(buildSoundTab(), "So&und Editor");

    EDITORDIALOG_ADDOKCANCEL(*this, *layout);
    SHELL_SCROLLINGPAGES(this, layout, tabs);

    connect(colorList, &QListWidget::currentRowChanged, this, [this] { showSample(); });
    connect(colorChange, &QPushButton::clicked, this, [this] {
        const int entry = colorList->currentRow();
        // currentRow is -1 when no row is selected, and cast to std::size_t that would index far
        // outside the array.
        if (entry < 0) return;
        const std::size_t at = static_cast<std::size_t>(entry);
        // The new colour goes into PREF_COLORS at once, not on OK. An empty result leaves the
        // entry as it was, and showForm undoes the change if the dialog is cancelled.
        if (const std::optional<std::int32_t> chosen = EDITORDIALOGS().colour(PREF_COLORS[at])) {
            PREF_COLORS[at] = *chosen;
            showSample();
        }
    });
    connect(fontButton, &QPushButton::clicked, this, [this] {
        // The font chooser takes and returns a font as a string, so the name and size are packed
        // into one and unpacked again. Only those two are kept from the choice; they reach the
        // preferences through values, and so only on OK.
        RTextFont font;
        font.name = fontName;
        font.size = fontSize;
        if (const std::optional<std::string> chosen = EDITORDIALOGS().font(FONTTOSTRING(font))) {
            const RTextFont picked = STRINGTOFONT(*chosen);
            fontName = picked.name;
            fontSize = picked.size;
        }
    });
    const auto program = [this](QPushButton* button, QLineEdit* field, QRadioButton* external) {
        // The pointers are captured by value because the parameters of this lambda are gone by the
        // time the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, field, external] {
            const std::string path = chooseProgram();
            // An empty path means the chooser was cancelled, which must change neither the path
            // nor the radio buttons.
            if (path.empty()) return;
            // Picking a program also selects the external editor, and the built-in button switches
            // itself off. For the three sound editors external is null and only the path is set.
            if (external) external->setChecked(true);
            field->setText(toQt(path));
        });
    };
    program(codeBrowse, codeEditor, codeExternal);
    program(imageBrowse, imageEditor, imageExternal);
    program(waveBrowse, waveEditor, nullptr);
    program(midiBrowse, midiEditor, nullptr);
    program(mp3Browse, mp3Editor, nullptr);
    PREFERENCESFORM = this;
}

TPreferencesForm::~TPreferencesForm()
{
    // When Qt deletes the dialog along with its parent window, this keeps the pointer from
    // dangling, and the next PREFERENCES_SHOWFORM builds a new one. The comparison leaves the
    // pointer alone if it refers to another instance.
    if (PREFERENCESFORM == this) PREFERENCESFORM = nullptr;
}

std::string TPreferencesForm::chooseProgram()
{
    common::RFileDialog options;
    options.title = "Open";
    options.folder = PREFERENCES_PROGRAMFOLDER();
    options.filter = PREFERENCES_PROGRAMFILTER;
    return common::DIALOGS().openFile(options);
}

void TPreferencesForm::showSample()
{
    // With no row selected the sample falls back to 0, which is black.
    const int entry = colorList->currentRow();
    const std::int32_t c = entry >= 0 ? PREF_COLORS[static_cast<std::size_t>(entry)] : 0;
    QPalette palette = colorSample->palette();
    // A colour holds red in its lowest byte, then green, then blue. For example 0x00FF8000 gives
    // red 0x00, green 0x80 and blue 0xFF, a light blue; read in the usual RGB order it would come
    // out orange.
    palette.setColor(QPalette::Window, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    colorSample->setPalette(palette);
}

// The dialog is reused, so each field has to be set here; one left out would still show what the
// user entered before an earlier Cancel. In each radio pair only the chosen button is checked, and
// the other follows by itself.
void TPreferencesForm::fill(const RPreferenceValues& v)
{
    showRecent->setChecked(v.showRecent);
    hideWait->setChecked(v.hideWait);
    backup->setChecked(v.backup);
    warning->setChecked(v.warning);
    loadLast->setChecked(v.loadLast);
    showProgress->setChecked(v.showProgress);
    removeTemp->setChecked(v.removeTemp);
    noWebsite->setChecked(v.noWebsite);
    maxBackup->setValue(v.maxBackup);
    removeOutside->setChecked(v.removeOutside);
    rememberRoomSettings->setChecked(v.rememberRoomSettings);
    spriteOrigin->setChecked(v.spriteOrigin);
    actionHints->setChecked(v.actionHints);
    undoValue->setValue(v.undoValue);
    indentValue->setValue(v.indentValue);
    groupUndo->setChecked(v.groupUndo);
    automaticIndent->setChecked(v.automaticIndent);
    smartTabs->setChecked(v.smartTabs);
    functionHelp->setChecked(v.functionHelp);
    (v.codeEditorInternal ? codeInternal : codeExternal)->setChecked(true);
    codeEditor->setText(toQt(v.codeEditor));
    colorCode->setChecked(v.colorCode);
    // Kept in members because no widget holds the font; values reads them back from there.
    fontName = v.fontName;
    fontSize = v.fontSize;
    (v.imageEditorInternal ? imageInternal : imageExternal)->setChecked(true);
    imageEditor->setText(toQt(v.imageEditor));
    waveEditor->setText(toQt(v.waveEditor));
    midiEditor->setText(toQt(v.midiEditor));
    mp3Editor->setText(toQt(v.mp3Editor));
    colorList->setCurrentRow(0);
    // setCurrentRow signals only when the row changes. If row 0 was still current from the last
    // showing, nothing would repaint the sample, which could then show a colour that Cancel has
    // since taken back.
    showSample();
}

// The reverse of fill: it only reads the widgets and the two font members, so calling it stores
// nothing. The colours are not part of the result, as PREF_COLORS already holds them.
RPreferenceValues TPreferencesForm::values() const
{
    RPreferenceValues v;
    v.showRecent = showRecent->isChecked();
    v.hideWait = hideWait->isChecked();
    v.backup = backup->isChecked();
    v.warning = warning->isChecked();
    v.loadLast = loadLast->isChecked();
    v.showProgress = showProgress->isChecked();
    v.removeTemp = removeTemp->isChecked();
    v.noWebsite = noWebsite->isChecked();
    v.maxBackup = maxBackup->value();
    v.removeOutside = removeOutside->isChecked();
    v.rememberRoomSettings = rememberRoomSettings->isChecked();
    v.spriteOrigin = spriteOrigin->isChecked();
    v.actionHints = actionHints->isChecked();
    v.undoValue = undoValue->value();
    v.indentValue = indentValue->value();
    v.groupUndo = groupUndo->isChecked();
    v.automaticIndent = automaticIndent->isChecked();
    v.smartTabs = smartTabs->isChecked();
    v.functionHelp = functionHelp->isChecked();
    // One button of the pair is enough, since the external one is its opposite. The path is read
    // in either case, so switching to the built-in editor does not lose it.
    v.codeEditorInternal = codeInternal->isChecked();
    v.codeEditor = codeEditor->text().toStdString();
    v.colorCode = colorCode->isChecked();
    v.fontName = fontName;
    v.fontSize = fontSize;
    v.imageEditorInternal = imageInternal->isChecked();
    v.imageEditor = imageEditor->text().toStdString();
    v.waveEditor = waveEditor->text().toStdString();
    v.midiEditor = midiEditor->text().toStdString();
    v.mp3Editor = mp3Editor->text().toStdString();
    return v;
}

void TPreferencesForm::showForm()
{
    fill(PREFERENCESFORM_FILL());
    // A full copy, taken before exec because the Change button writes to PREF_COLORS while the
    // dialog is open.
    const std::array<std::int32_t, 16> colors = PREF_COLORS;
    // exec returns once the dialog is closed. Anything but Accepted, the Escape key included,
    // takes the other branch: the widgets' values are dropped and the colours put back.
    if (exec() == QDialog::Accepted)
        PREFERENCESFORM_APPLY(values());
    else
        PREF_COLORS = colors;
}

void PREFERENCES_SHOWFORM()
{
    // Made on its first showing, belonging to the main window, so that the editor's start
    // does not build it hidden.
    if (!PREFERENCESFORM) new TPreferencesForm(SHELL_AREA() ? SHELL_AREA()->window() : nullptr);
    // The constructor has set PREFERENCESFORM by now, which is why the result of new is not kept
    // above.
    PREFERENCESFORM->showForm();
}

}  // namespace vorge
