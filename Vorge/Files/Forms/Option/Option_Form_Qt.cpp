// Option_Form_Qt.cpp: the global game settings dialog.
#include "Forms/Option/Option_Form_Qt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>

#include "Forms/DataFile/DataFile_Form_Qt.h"
#include "DataFile/DataFile_Main.h"
#include "Option/Option_Main.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog_Qt.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_Shell_Qt.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

// Runs the modal global settings dialog. One instance is built on the first showing and reused;
// OPTIONFORM points to it, set by the constructor and cleared by the destructor. Each showing goes
// fill, exec, values: fill copies a ROptionEdit into the widgets and keeps it as filled, and
// values starts from that copy and overwrites what the widgets hold. On OK, accept first checks
// the constants, then showForm hands the result to OPTIONFORM_APPLY; on Cancel the edit is
// dropped. The Include tab is the exception: its buttons change the included files at once.
TOptionForm* OPTIONFORM = nullptr;

namespace {

// Reads the text as UTF-8; values() goes back with toStdString, which writes UTF-8, so non-ASCII
// names survive the round trip.
QString toQt(const std::string& text)
{
    return QString::fromStdString(text);
}

// A number field that shows whatever the setting holds and gives it back unchanged.
QSpinBox* numberField(QWidget* parent, int low = std::numeric_limits<int>::min(),
                      int high = std::numeric_limits<int>::max())
{
    auto* box = new QSpinBox(parent);
    // A new QSpinBox ranges from 0 to 99 and setValue clamps silently: without this a game
    // identifier of 123456 would show as 99 and be stored as 99 on OK.
    box->setRange(low, high);
    return box;
}

// Fills the caller's array in caption order, so a button's index is the number stored in the
// settings. Qt makes radio buttons with the same parent exclusive, and the group box is that
// parent, so several groups can stand on one page without unchecking each other.
template <std::size_t N>
QGroupBox* radioGroup(QWidget* parent, const char* title, std::array<QRadioButton*, N>& buttons,
                      const std::array<const char*, N>& captions)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    for (std::size_t i = 0; i < N; ++i) {
        buttons[i] = new QRadioButton(captions[i], group);
        layout->addWidget(buttons[i]);
    }
    return group;
}

// The checked button's place; an index the dialog has no button for comes back unchanged.
template <std::size_t N> std::int32_t checked(const std::array<QRadioButton*, N>& buttons, std::int32_t before)
{
    // At most one button of a group is checked, so the first hit is the answer. With none checked
    // the caller's own value is returned.
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i]->isChecked()) return static_cast<std::int32_t>(i);
    return before;
}

}  // namespace

QWidget* TOptionForm::buildGraphicsTab()
{
    auto* graphics = new QWidget;
    auto* g = new QVBoxLayout(graphics);
    fullScreen = new QCheckBox("Start in full-screen &mode", graphics);
    interpolate = new QCheckBox("Interpolate colors between pixels", graphics);
    g->addWidget(fullScreen);
    g->addWidget(interpolate);
    auto* scaling = new QGroupBox(" Scaling ", graphics);
    auto* s = new QGridLayout(scaling);
    scaleFixed = new QRadioButton("Fixed scale (in %):", scaling);
    // The lowest value is 1 because OPTIONFORM_SCALE passes a fixed number through as it is, and
    // the stored scale uses 0 for full scale and negatives for keeping the aspect ratio. A fixed
    // scale of 0 would come back as full scale at the next showing.
    scaleNumber = numberField(scaling, 1);
    scaleAspect = new QRadioButton("Keep aspect ratio", scaling);
    scaleFull = new QRadioButton("Full scale", scaling);
    s->addWidget(scaleFixed, 0, 0);
    s->addWidget(scaleNumber, 0, 1);
    s->addWidget(scaleAspect, 1, 0);
    s->addWidget(scaleFull, 2, 0);
    g->addWidget(scaling);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel("Color outside the room region:", graphics));
    // Has no caption: the button itself is the colour sample, painted by showColor().
    windowColor = new QPushButton(graphics);
    windowColor->setFixedSize(40, 20);
    colorRow->addWidget(windowColor);
    colorRow->addStretch();
    g->addLayout(colorRow);
    sizeable = new QCheckBox("Allow the player to resize the game window", graphics);
    stayOnTop = new QCheckBox("Let the game window always stay on top", graphics);
    noBorder = new QCheckBox("Don't draw a &border in windowed mode", graphics);
    noButtons = new QCheckBox("Don't show the buttons in the window caption", graphics);
    showCursor = new QCheckBox("Display the c&ursor", graphics);
    freeze = new QCheckBox("Freeze the game &when the form loses focus", graphics);
    for (QCheckBox* box : {sizeable, stayOnTop, noBorder, noButtons, showCursor, freeze}) g->addWidget(box);
    g->addStretch();
    return graphics;
}

QWidget* TOptionForm::buildResolutionTab()
{
    auto* screen = new QWidget;
    auto* r = new QVBoxLayout(screen);
    changeResolution = new QCheckBox("Se&t the resolution of the screen", screen);
    r->addWidget(changeResolution);
    // The three radio groups sit in one widget so that a single setVisible shows or hides them
    // together. The synchronization box is added to the page instead, so it stays visible when the
    // resolution is not set.
    resolutionPanel = new QWidget(screen);
    auto* panel = new QHBoxLayout(resolutionPanel);
    // The order of the captions is the stored value: 0 is No Change, 1 is 16-bit, 2 is 32-bit.
    // Moving or inserting a caption here or in the next two groups would change the meaning of
    // settings already saved.
    panel->addWidget(radioGroup<3>(resolutionPanel, " Color Depth ", colorDepth, {"No Change", "16-bit", "32-bit"}));
    panel->addWidget(radioGroup<7>(resolutionPanel, " Resolution ", resolution,
                                   {"No Change", "320x240", "640x480", "800x600", "1024x768", "1280x1024", "1600x1200"}));
    panel->addWidget(radioGroup<6>(resolutionPanel, " Frequency ", frequency, {"No Change", "60", "70", "85", "100", "120"}));
    r->addWidget(resolutionPanel);
    sync = new QCheckBox("&Use synchronization to avoid tearing", screen);
    r->addWidget(sync);
    r->addStretch();
    return screen;
}

QWidget* TOptionForm::buildOtherTab()
{
    auto* other = new QWidget;
    auto* o = new QVBoxLayout(other);
    // Kept in a member, like versionGroup below, because showAdvanced() hides these two groups
    // while the rest of the tab stays.
    priorityGroup = radioGroup<3>(other, "Game Process Priority ", priority, {"Normal", "High", "Highest"});
    o->addWidget(priorityGroup);
    auto* keys = new QGroupBox(" Default Keys ", other);
    auto* k = new QVBoxLayout(keys);
    quitKey = new QCheckBox("Let <Esc> en&d the game", keys);
    saveKey = new QCheckBox("Let <F5> s&ave the game and <F6> load a game", keys);
    helpKey = new QCheckBox("Let <F1> show the game i&nformation", keys);
    screenKey = new QCheckBox("Let <F4> s&witch between screen modes", keys);
    closeEsc = new QCheckBox("&Treat the close button as <Esc> key", keys);
    screenshotKey = new QCheckBox("Let <F2> ta&ke a screenshot of the game", keys);
    for (QCheckBox* box : {quitKey, saveKey, helpKey, screenKey, closeEsc, screenshotKey}) k->addWidget(box);
    o->addWidget(keys);
    versionGroup = new QGroupBox(" Version Information ", other);
    auto* v = new QFormLayout(versionGroup);
    // The version numbers take the full int range, so whatever the settings hold is shown and
    // returned without clamping.
    versionMajor = numberField(versionGroup);
    versionMinor = numberField(versionGroup);
    versionRelease = numberField(versionGroup);
    versionBuild = numberField(versionGroup);
    v->addRow("Major:", versionMajor);
    v->addRow("Minor:", versionMinor);
    v->addRow("Release:", versionRelease);
    v->addRow("Build:", versionBuild);
    company = new QLineEdit(versionGroup);
    product = new QLineEdit(versionGroup);
    copyright = new QLineEdit(versionGroup);
    description = new QLineEdit(versionGroup);
    v->addRow("Company:", company);
    v->addRow("Product:", product);
    v->addRow("Copyright:", copyright);
    v->addRow("Description:", description);
    o->addWidget(versionGroup);
    o->addStretch();
    return other;
}

QWidget* TOptionForm::buildLoadingTab()
{
    auto* loading = new QWidget;
    auto* l = new QVBoxLayout(loading);
    auto* imageRow = new QHBoxLayout;
    hasLoadImage = new QCheckBox("Sho&w your own image while loading", loading);
    changeImage = new QPushButton("Ch&ange Image", loading);
    imageRow->addWidget(hasLoadImage);
    imageRow->addWidget(changeImage);
    l->addLayout(imageRow);
    loadTransparent = new QCheckBox("Make image partially &transparent", loading);
    l->addWidget(loadTransparent);
    auto* alphaRow = new QHBoxLayout;
    auto* alphaLabel = new QLabel("Make translucent with alpha &value:", loading);
    alphaRow->addWidget(alphaLabel);
    // Limited to the range of an alpha byte. setValue clamps, so a setting of 300 would show as
    // 255 and be stored as 255 on OK.
    loadAlpha = numberField(loading, 0, 255);
    // A label's & shortcut works only through a buddy: Alt+V moves the focus to the number field.
    alphaLabel->setBuddy(loadAlpha);
    alphaRow->addWidget(loadAlpha);
    l->addLayout(alphaRow);
    const std::array<const char*, 3> bars = {"No loading progress bar", "Default loading progress bar",
                                             "Own loading progress bar"};
    // These buttons have the page itself as parent, which makes the three exclusive. Another radio
    // button placed directly on this page would join them; give it a group box of its own. Index
    // 2, the own bar, is what the image buttons' visibility depends on.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        progress[i] = new QRadioButton(bars[i], loading);
        l->addWidget(progress[i]);
    }
    auto* barRow = new QHBoxLayout;
    backImage = new QPushButton("&Back Image", loading);
    frontImage = new QPushButton("Front I&mage", loading);
    barRow->addWidget(backImage);
    barRow->addWidget(frontImage);
    l->addLayout(barRow);
    scaleProgress = new QCheckBox("Scale progress bar image", loading);
    l->addWidget(scaleProgress);
    auto* iconRow = new QHBoxLayout;
    iconRow->addWidget(new QLabel("Game Icon:", loading));
    icon = new QLabel(loading);
    // The same 32 by 32 that showIcon() scales the picture to.
    icon->setFixedSize(32, 32);
    iconRow->addWidget(icon);
    changeIcon = new QPushButton("Cha&nge Icon", loading);
    iconRow->addWidget(changeIcon);
    l->addLayout(iconRow);
    auto* idRow = new QFormLayout;
    gameId = numberField(loading);
    // addRow with a text makes its label the field's buddy, so the & shortcut works here without
    // setBuddy.
    idRow->addRow("Game I&dentifier:", gameId);
    l->addLayout(idRow);
    l->addStretch();
    return loading;
}

QWidget* TOptionForm::buildConstantsTab()
{
    auto* constantsTab = new QWidget;
    auto* c = new QHBoxLayout(constantsTab);
    // Column 0 is the name and column 1 the value; fill() and values() rely on this order. Rows
    // are added by fill() and by Append.
    constants = new QTableWidget(0, 2, constantsTab);
    constants->setHorizontalHeaderLabels({"Name", "Value"});
    constants->horizontalHeader()->setStretchLastSection(true);
    c->addWidget(constants);
    auto* cb = new QVBoxLayout;
    appendConstant = new QPushButton("&Append", constantsTab);
    insertConstant = new QPushButton("I&nsert", constantsTab);
    deleteConstant = new QPushButton("&Delete", constantsTab);
    clearConstants = new QPushButton("Clear", constantsTab);
    sortConstants = new QPushButton("Sort", constantsTab);
    upConstant = new QPushButton("&Up", constantsTab);
    downConstant = new QPushButton("Do&wn", constantsTab);
    for (QPushButton* b : {appendConstant, insertConstant, deleteConstant, clearConstants, sortConstants, upConstant,
                           downConstant})
        cb->addWidget(b);
    cb->addStretch();
    c->addLayout(cb);
    return constantsTab;
}

QWidget* TOptionForm::buildIncludeTab()
{
    auto* include = new QWidget;
    auto* i = new QVBoxLayout(include);
    i->addWidget(new QLabel("Files to include in a stand-alone executable:", include));
    auto* includeRow = new QHBoxLayout;
    // Row n stands for the included file at position n. The click handlers pass the row straight
    // on as the position, so the list must not be sorted or filtered.
    includes = new QListWidget(include);
    includeRow->addWidget(includes);
    auto* ib = new QVBoxLayout;
    includeAdd = new QPushButton("Add", include);
    includeChange = new QPushButton("Change", include);
    includeDelete = new QPushButton("Delete", include);
    includeClear = new QPushButton("Clear", include);
    for (QPushButton* b : {includeAdd, includeChange, includeDelete, includeClear}) ib->addWidget(b);
    ib->addStretch();
    includeRow->addLayout(ib);
    i->addLayout(includeRow);
    return include;
}

QWidget* TOptionForm::buildErrorsTab()
{
    auto* errors = new QWidget;
    auto* e = new QVBoxLayout(errors);
    displayErrors = new QCheckBox("&Display error messages", errors);
    writeErrors = new QCheckBox("&Write error messages to file game_errors.log", errors);
    abortErrors = new QCheckBox("&Abort on all error messages", errors);
    variableErrors = new QCheckBox("&Treat uninitialized variables as value 0", errors);
    for (QCheckBox* box : {displayErrors, writeErrors, abortErrors, variableErrors}) e->addWidget(box);
    e->addStretch();
    return errors;
}

QWidget* TOptionForm::buildInfoTab()
{
    auto* info = new QWidget;
    auto* f = new QFormLayout(info);
    author = new QLineEdit(info);
    version = new QLineEdit(info);
    lastChanged = new QLineEdit(info);
    // Display only: values() does not read this field, and the stored moment comes through
    // unchanged in the copy that fill() kept.
    lastChanged->setReadOnly(true);
    information = new QPlainTextEdit(info);
    f->addRow("Author:", author);
    f->addRow("Version:", version);
    f->addRow("Last changed:", lastChanged);
    f->addRow("Information:", information);
    return info;
}

// Builds the pages first, since the builders create the widgets that the connections below refer
// to. No settings are loaded here; that is left to fill() at each showing.
TOptionForm::TOptionForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Global Game Settings");
    auto* layout = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    SHELL_ALLTABSSHOWN(tabs);
    SHELL_KEEPOVERAREA(this);
    layout->addWidget(tabs);

    // showAdvanced() finds pages by these exact captions, ampersands included. A caption changed
    // here for Resolution, Constants, Include or Errors must be changed there too, or that page is
    // no longer hidden.
    tabs->addTab(buildGraphicsTab(), "&Graphics");
    tabs->addTab(buildResolutionTab(), "&Resolution");
    tabs->addTab(buildOtherTab(), "Ot&her");
    tabs->addTab(buildLoadingTab(), "&Loading");
    tabs->addTab(buildConstantsTab(), "Con&stants");
    tabs->addTab(buildIncludeTab(), "&Include");
    tabs->addTab(buildErrorsTab(), "&Errors");
    tabs->addTab(buildInfoTab(), "In&fo");

    EDITORDIALOG_ADDOKCANCEL(*this, *layout);
    SHELL_SCROLLINGPAGES(this, layout, tabs);

    // An empty result leaves the colour as it was. The number is kept in windowColorValue, as the
    // button's style cannot serve as the source when values() collects the settings.
    connect(windowColor, &QPushButton::clicked, this, [this] {
        if (const std::optional<std::int32_t> chosen = EDITORDIALOGS().colour(windowColorValue)) {
            windowColorValue = *chosen;
            showColor();
        }
    });
    // toggled fires only when the state changes, so fill() sets the panel's visibility itself as
    // well.
    connect(changeResolution, &QCheckBox::toggled, resolutionPanel, &QWidget::setVisible);
    // Switching from one button to another fires toggled twice, once for the button going off and
    // once for the one going on. The handler ignores which one sent it and asks button 2 again, so
    // the last call leaves the right state.
    for (std::size_t n = 0; n < progress.size(); ++n)
        connect(progress[n], &QRadioButton::toggled, this, [this] {
            backImage->setVisible(progress[2]->isChecked());
            frontImage->setVisible(progress[2]->isChecked());
        });
    // The three picture buttons only remember a path. The file is read by OPTIONFORM_APPLY after
    // OK, so Cancel leaves the images untouched.
    connect(changeImage, &QPushButton::clicked, this, [this] { pickPicture(loadImageFile); });
    connect(backImage, &QPushButton::clicked, this, [this] { pickPicture(backImageFile); });
    connect(frontImage, &QPushButton::clicked, this, [this] { pickPicture(frontImageFile); });
    connect(changeIcon, &QPushButton::clicked, this, [this] { pickIcon(); });
    connect(appendConstant, &QPushButton::clicked, this, [this] {
        // The new row has no cell items until something is typed, which is why values() checks for
        // a null item.
        constants->insertRow(constants->rowCount());
        constants->setFocus();
    });
    // Empties the grid alone; the game's constants change only when the dialog ends with OK.
    connect(clearConstants, &QPushButton::clicked, this, [this] { constants->setRowCount(0); });
    connect(includeAdd, &QPushButton::clicked, this, [this] { includeAddClick(); });
    connect(includeChange, &QPushButton::clicked, this, [this] { includeChangeClick(); });
    connect(includes, &QListWidget::itemDoubleClicked, this, [this] { includeChangeClick(); });
    connect(includeDelete, &QPushButton::clicked, this, [this] {
        const int row = includes->currentRow();
        // The row goes only if the file was really deleted, which keeps rows and positions in
        // step. takeItem gives up the list's ownership of the item, so it has to be deleted here.
        if (row >= 0 && DATAFILE_DELETE(row)) delete includes->takeItem(row);
    });
    connect(includeClear, &QPushButton::clicked, this, [this] {
        OPTIONFORM_INCLUDECLEAR();
        includes->clear();
    });
    // OPTION_SHOWFORM discards the result of new and finds the dialog through this pointer.
    OPTIONFORM = this;
}

TOptionForm::~TOptionForm()
{
    // The dialog has the main window as parent and is destroyed with it. Clearing the pointer lets
    // a later OPTION_SHOWFORM build a new dialog instead of using a destroyed one.
    if (OPTIONFORM == this) OPTIONFORM = nullptr;
}

// Called from fill(), so a changed preference takes effect at the next showing. Hidden widgets are
// still filled and read back, so their settings survive an OK with the advanced parts hidden.
void TOptionForm::showAdvanced()
{
    for (int n = 0; n < tabs->count(); ++n) {
        const QString caption = tabs->tabText(n);
        if (caption == "&Resolution" || caption == "&Errors" || caption == "Con&stants" || caption == "&Include")
            tabs->setTabVisible(n, PREF_ADVANCED);
    }
    priorityGroup->setVisible(PREF_ADVANCED);
    versionGroup->setVisible(PREF_ADVANCED);
}

void TOptionForm::showColor()
{
    // The colour number holds red in the lowest byte, then green, then blue. For example 0xFF8000
    // gives red 0, green 128 and blue 255, which the style sheet receives as #0080ff.
    const QColor color(windowColorValue & 0xFF, (windowColorValue >> 8) & 0xFF, (windowColorValue >> 16) & 0xFF);
    windowColor->setStyleSheet(QString("background-color: %1; border: 1px solid black;").arg(color.name()));
}

// Previews the icon file picked in this showing, or else the icon bytes in the settings. It reads
// iconFile and filled, so both must be set before the call.
void TOptionForm::showIcon()
{
    QImage image;
    if (!iconFile.empty())
        image.load(toQt(iconFile));
    else
        image.loadFromData(filled.settings.icon.data(), static_cast<int>(filled.settings.icon.size()));
    // Empty or unreadable data gives a null image and a blank label. The aspect ratio is kept: a
    // 64 by 32 picture is shown as 32 by 16.
    icon->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image).scaled(32, 32, Qt::KeepAspectRatio));
}

// Stores the pick in the given member. An empty or nonexistent path replaces an earlier pick with
// "", and OPTIONFORM_APPLY then leaves the picture in the settings as it is.
void TOptionForm::pickPicture(std::string& file)
{
    common::RFileDialog options;
    options.title = "Open";
    options.filter = OPTION_PICTUREFILTER;
    file = OPTIONFORM_PICKED(common::DIALOGS().openFile(options));
}

void TOptionForm::pickIcon()
{
    common::RFileDialog options;
    options.title = "Open";
    options.filter = OPTION_ICONFILTER;
    const std::string picked = OPTIONFORM_PICKED(common::DIALOGS().openFile(options));
    // Unlike pickPicture, an empty result keeps the icon picked earlier in this showing.
    if (picked.empty()) return;
    iconFile = picked;
    showIcon();
}

// Rebuilds the list from the live included files, not from the edited copy, because this tab works
// on them directly.
void TOptionForm::fillIncludes()
{
    includes->clear();
    for (std::int32_t n = 0; n < DATAFILE_NUMBER(); ++n) includes->addItem(toQt(DATAFILE_NAME(n)));
}

void TOptionForm::includeAddClick()
{
    const std::int32_t position = OPTIONFORM_INCLUDEADD(DATAFILE_EDITPROPERTIES);
    // A negative position means that no file was added, so the list gets no row.
    if (position < 0) return;
    includes->addItem(toQt(DATAFILE_NAME(position)));
    includes->setCurrentRow(position);
}

void TOptionForm::includeChangeClick()
{
    const int row = includes->currentRow();
    if (row < 0) return;
    OPTIONFORM_INCLUDECHANGE(row, DATAFILE_EDITPROPERTIES);
    // The name is read again after the edit, since it may have changed or, when left empty, have
    // been set to "no_name".
    if (QListWidgetItem* item = includes->item(row)) item->setText(toQt(DATAFILE_NAME(row)));
}

void TOptionForm::fill(const ROptionEdit& edit)
{
    // Kept whole as the base for values(); showIcon() also takes the current icon bytes from it.
    filled = edit;
    const RGameSettings& x = edit.settings;
    showAdvanced();
    fullScreen->setChecked(x.fullscreen);
    interpolate->setChecked(x.interpolate);
    sizeable->setChecked(x.sizeable);
    stayOnTop->setChecked(x.stayOnTop);
    noBorder->setChecked(x.noBorder);
    noButtons->setChecked(x.noButtons);
    showCursor->setChecked(x.showCursor);
    freeze->setChecked(x.freeze);
    const TScaleKind scaleKind = OPTIONFORM_SCALEKIND(x.scale);
    scaleFixed->setChecked(scaleKind == TScaleKind::Fixed);
    scaleAspect->setChecked(scaleKind == TScaleKind::Aspect);
    scaleFull->setChecked(scaleKind == TScaleKind::Full);
    // With a scale of 0 or -1 the field shows 100, a sensible start if the user then chooses the
    // fixed scale.
    scaleNumber->setValue(OPTIONFORM_SCALENUMBER(x.scale));
    windowColorValue = x.windowColor;
    showColor();
    changeResolution->setChecked(x.changeResolution);
    // Needed besides the toggled connection: if the box already has this state, setChecked emits
    // nothing and the panel would keep its earlier visibility.
    resolutionPanel->setVisible(x.changeResolution);
    EDITORDIALOG_CHECKRADIO(colorDepth, x.colorDepth);
    EDITORDIALOG_CHECKRADIO(resolution, x.resolution);
    EDITORDIALOG_CHECKRADIO(frequency, x.frequency);
    sync->setChecked(x.sync);
    EDITORDIALOG_CHECKRADIO(priority, x.priority);
    quitKey->setChecked(x.quitKey);
    saveKey->setChecked(x.saveKey);
    helpKey->setChecked(x.helpKey);
    screenKey->setChecked(x.screenKey);
    closeEsc->setChecked(x.closeEsc);
    screenshotKey->setChecked(x.screenshotKey);
    versionMajor->setValue(x.versionMajor);
    versionMinor->setValue(x.versionMinor);
    versionRelease->setValue(x.versionRelease);
    versionBuild->setValue(x.versionBuild);
    company->setText(toQt(x.versionCompany));
    product->setText(toQt(x.versionProduct));
    copyright->setText(toQt(x.versionCopyright));
    description->setText(toQt(x.versionDescription));
    hasLoadImage->setChecked(x.hasLoadImage);
    loadTransparent->setChecked(x.loadTransparent);
    loadAlpha->setValue(x.loadAlpha);
    EDITORDIALOG_CHECKRADIO(progress, x.showProgress);
    // Set directly for the same reason as the resolution panel; 2 is the index of the own progress
    // bar.
    backImage->setVisible(x.showProgress == 2);
    frontImage->setVisible(x.showProgress == 2);
    scaleProgress->setChecked(x.scaleProgress);
    gameId->setValue(edit.gameId);
    // The grid ends with one empty row for a new entry.
    std::vector<std::pair<std::string, std::string>> rows = x.constants;
    // Added to a local copy, so filled keeps the real constants. If the row stays empty, values()
    // returns it too, and OPTIONFORM_APPLY drops it for having no name.
    rows.emplace_back();
    // The dialog is reused, so the rows of the previous showing must go first.
    constants->setRowCount(0);
    for (const auto& [name, value] : rows) {
        const int row = constants->rowCount();
        constants->insertRow(row);
        constants->setItem(row, 0, new QTableWidgetItem(toQt(name)));
        constants->setItem(row, 1, new QTableWidgetItem(toQt(value)));
    }
    displayErrors->setChecked(x.displayErrors);
    writeErrors->setChecked(x.writeErrors);
    abortErrors->setChecked(x.abortErrors);
    variableErrors->setChecked(x.variableErrors);
    author->setText(toQt(x.author));
    version->setText(toQt(x.version));
    lastChanged->setText(toQt(OPTION_LASTCHANGEDTEXT(x.lastChanged)));
    information->setPlainText(toQt(x.information));
    // OPTIONFORM_FILL leaves these paths empty, so files picked in an earlier, cancelled showing
    // are forgotten here.
    loadImageFile = edit.loadImageFile;
    backImageFile = edit.backImageFile;
    frontImageFile = edit.frontImageFile;
    iconFile = edit.iconFile;
    showIcon();
    fillIncludes();
}

// Changes neither the dialog nor the game, so it can be called repeatedly: accept() uses it for
// the check and showForm() for the result. Starting from filled carries over what has no input
// widget, such as the image data, the icon bytes and the last-changed moment.
ROptionEdit TOptionForm::values() const
{
    ROptionEdit edit = filled;
    RGameSettings& x = edit.settings;
    x.fullscreen = fullScreen->isChecked();
    x.interpolate = interpolate->isChecked();
    x.sizeable = sizeable->isChecked();
    x.stayOnTop = stayOnTop->isChecked();
    x.noBorder = noBorder->isChecked();
    x.noButtons = noButtons->isChecked();
    x.showCursor = showCursor->isChecked();
    x.freeze = freeze->isChecked();
    const TScaleKind scaleKind =
        scaleFixed->isChecked() ? TScaleKind::Fixed : scaleFull->isChecked() ? TScaleKind::Full : TScaleKind::Aspect;
    // The number counts only for the fixed kind: with 150 in the field, Fixed gives 150, Aspect
    // gives -1 and Full gives 0.
    x.scale = OPTIONFORM_SCALE(scaleKind, scaleNumber->value());
    x.windowColor = windowColorValue;
    x.changeResolution = changeResolution->isChecked();
    // The second argument still holds the value from filled, which is what checked() returns when
    // no button is checked.
    x.colorDepth = checked(colorDepth, x.colorDepth);
    x.resolution = checked(resolution, x.resolution);
    x.frequency = checked(frequency, x.frequency);
    x.sync = sync->isChecked();
    x.priority = checked(priority, x.priority);
    x.quitKey = quitKey->isChecked();
    x.saveKey = saveKey->isChecked();
    x.helpKey = helpKey->isChecked();
    x.screenKey = screenKey->isChecked();
    x.closeEsc = closeEsc->isChecked();
    x.screenshotKey = screenshotKey->isChecked();
    x.versionMajor = versionMajor->value();
    x.versionMinor = versionMinor->value();
    x.versionRelease = versionRelease->value();
    x.versionBuild = versionBuild->value();
    x.versionCompany = company->text().toStdString();
    x.versionProduct = product->text().toStdString();
    x.versionCopyright = copyright->text().toStdString();
    x.versionDescription = description->text().toStdString();
    x.hasLoadImage = hasLoadImage->isChecked();
    x.loadTransparent = loadTransparent->isChecked();
    x.loadAlpha = loadAlpha->value();
    x.showProgress = checked(progress, x.showProgress);
    x.scaleProgress = scaleProgress->isChecked();
    edit.gameId = gameId->value();
    // The copy brought the old constants along; without this the grid's rows would be appended
    // after them.
    x.constants.clear();
    for (int row = 0; row < constants->rowCount(); ++row) {
        const auto cell = [&](int column) {
            const QTableWidgetItem* item = constants->item(row, column);
            // A cell never filled in has no item and counts as empty text.
            return item ? item->text().toStdString() : std::string();
        };
        // Rows without a name are passed on as well; the constant check skips them and
        // OPTIONFORM_APPLY removes them. The order of the rows becomes the order of the constants.
        x.constants.emplace_back(cell(0), cell(1));
    }
    x.displayErrors = displayErrors->isChecked();
    x.writeErrors = writeErrors->isChecked();
    x.abortErrors = abortErrors->isChecked();
    x.variableErrors = variableErrors->isChecked();
    x.author = author->text().toStdString();
    x.version = version->text().toStdString();
    x.information = information->toPlainText().toStdString();
    edit.loadImageFile = loadImageFile;
    edit.backImageFile = backImageFile;
    edit.frontImageFile = frontImageFile;
    edit.iconFile = iconFile;
    return edit;
}

// Runs on OK, before the dialog closes, so a constant with an invalid value can still be
// corrected. Nothing has been applied to the settings at this point.
void TOptionForm::accept()
{
    const std::string why = OPTIONFORM_CONSTANTERROR(values().settings.constants);
    if (!why.empty()) {
        tabs->setCurrentWidget(constants->parentWidget());
        common::SHOWMESSAGE(why, common::TDialogKind::Error);
        // Returning without QDialog::accept() keeps the dialog open with all entries in place, and
        // exec() in showForm() goes on waiting.
        return;
    }
    QDialog::accept();
}

// Returns true when OK was chosen and the settings were applied. False means the edited copy was
// dropped, though changes made on the Include tab remain.
bool TOptionForm::showForm()
{
    fill(OPTIONFORM_FILL());
    // The reused dialog would otherwise open on the tab last looked at.
    tabs->setCurrentIndex(0);
    if (exec() != QDialog::Accepted) return false;
    // exec() only hides the dialog when it ends, so the widgets still hold the entries and can be
    // read here.
    OPTIONFORM_APPLY(values());
    return true;
}

bool OPTION_SHOWFORM()
{
    // Made on its first showing, belonging to the main window, so that the editor's start
    // does not build it hidden.
    if (!OPTIONFORM) new TOptionForm(SHELL_AREA() ? SHELL_AREA()->window() : nullptr);
    // Valid even right after the first creation, because the constructor has set OPTIONFORM.
    return OPTIONFORM->showForm();
}

// For callers that do not need to know whether the dialog ended with OK.
void OPTION_EDITPROPERTIES()
{
    OPTION_SHOWFORM();
}

}  // namespace vorge
