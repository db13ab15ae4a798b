// Font_Form_Qt.cpp: the font window's widgets and its preview.
#include "Forms/Font/Font_Form_Qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <vector>

#include "Support/Support_Shell_Qt.h"

namespace vorge {

namespace {

// Builds the font window, passes each edit to CFontProperties and draws a sample text in the
// chosen font. A signal goes to the matching handler in props, and only when that reports a change
// does the window redraw: edits of look refresh the preview, while range edits refill all the
// controls. FILLINFORM writes the font into the widgets with the filling flag set, which keeps the
// signals this causes from being taken for edits by the user.
constexpr const char* kExample = "AaBbCcDd";
constexpr int kMostSize = 100;
constexpr int kMostCode = 255;

}  // namespace

// The first and last character with the buttons that set a usual range.
QGroupBox* TFontForm::buildRangeBox()
{
    auto* range = new QGroupBox(" Character Range ");
    auto* rangeColumn = new QVBoxLayout(range);
    auto* ends = new QHBoxLayout;
    FIRSTVALUE = new QSpinBox;
    LASTVALUE = new QSpinBox;
    FIRSTVALUE->setRange(0, kMostCode);
    LASTVALUE->setRange(0, kMostCode);
    ends->addWidget(FIRSTVALUE);
    ends->addWidget(new QLabel("till"));
    ends->addWidget(LASTVALUE);
    rangeColumn->addLayout(ends);
    auto* presets = new QGridLayout;
    // Each entry holds the address of a button member, which the loop fills, together with the
    // preset that the button applies.
    const struct {
        QPushButton** button;
        const char* caption;
        const char* hint;
        TFontRange range;
    } presetButtons[] = {
        {&NORMALBTN, "Normal", "Set the character range to the normal range (32-127)", TFontRange::Normal},
        {&ALLBTN, "All", "Set the character range to the complete set (0-255)", TFontRange::All},
        {&DIGITSBTN, "Digits", "Set the character range to the digits range (48-57)", TFontRange::Digits},
        {&LETTERSBTN, "Letters", "Set the character range to the letters range (65-122)", TFontRange::Letters}};
    int place = 0;
    for (const auto& p : presetButtons) {
        *p.button = new QPushButton(p.caption);
        (*p.button)->setToolTip(p.hint);
        // Two buttons to a row: places 0 and 1 go to row 0, and place 3 goes to row 1, column 1.
        presets->addWidget(*p.button, place / 2, place % 2);
        ++place;
        // The lambda outlives the local table, so it captures a copy of the preset and not a
        // reference to the entry.
        const TFontRange preset = p.range;
        connect(*p.button, &QPushButton::clicked, this, [this, preset] {
            if (props.PRESET(preset)) FILLINFORM();
        });
    }
    rangeColumn->addLayout(presets);
    return range;
}

TFontForm::TFontForm(std::int32_t index) : props(index, common::FONT_FAMILIES())
{
    setWindowTitle("Font Properties");
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* nameLabel = new QLabel("Name:");
    NAMEEDIT = new QLineEdit;
    NAMEEDIT->setToolTip("The name of the font");
    nameLabel->setBuddy(NAMEEDIT);
    setFocusProxy(NAMEEDIT);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(NAMEEDIT, 0, 1);
    auto* fontLabel = new QLabel("Font:");
    FONTLIST = new QComboBox;
    // The families are added before any signal is connected, so the first item becoming current
    // does not count as a choice.
    for (const std::string& family : props.FAMILIES) FONTLIST->addItem(QString::fromStdString(family));
    SHELL_FONTBOX(FONTLIST, 16);
    fontLabel->setBuddy(FONTLIST);
    grid->addWidget(fontLabel, 1, 0);
    grid->addWidget(FONTLIST, 1, 1);
    auto* sizeLabel = new QLabel("Size:");
    SIZEVALUE = new QSpinBox;
    SIZEVALUE->setRange(0, kMostSize);
    sizeLabel->setBuddy(SIZEVALUE);
    grid->addWidget(sizeLabel, 2, 0);
    grid->addWidget(SIZEVALUE, 2, 1);
    column->addLayout(grid);
    auto* styles = new QHBoxLayout;
    BOLDCHECK = new QCheckBox("Bold");
    ITALICCHECK = new QCheckBox("Italic");
    styles->addWidget(BOLDCHECK);
    styles->addWidget(ITALICCHECK);
    column->addLayout(styles);

    column->addWidget(buildRangeBox());

    EXAMPLEPANEL = new QLabel;
    EXAMPLEPANEL->setAlignment(Qt::AlignCenter);
    EXAMPLEPANEL->setMinimumSize(200, 60);
    EXAMPLEPANEL->setFrameShape(QFrame::Panel);
    EXAMPLEPANEL->setAutoFillBackground(true);
    QPalette white = EXAMPLEPANEL->palette();
    white.setColor(QPalette::Window, Qt::white);
    EXAMPLEPANEL->setPalette(white);
    column->addWidget(EXAMPLEPANEL, 1);
    OKBTN = addOkButton(column);

    connect(NAMEEDIT, &QLineEdit::textChanged, this, [this](const QString& t) {
        // The resource's name plays no part in the preview, so nothing is redrawn.
        if (!filling) props.NAMECHANGED(t.toStdString());
    });
    connect(FONTLIST, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!filling && props.FONTNAME(t.toStdString())) SHOWEXAMPLE();
    });
    connect(SIZEVALUE, &QSpinBox::valueChanged, this, [this](int v) {
        if (!filling && props.SIZE(v)) SHOWEXAMPLE();
    });
    connect(BOLDCHECK, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling && props.BOLD(on)) SHOWEXAMPLE();
    });
    connect(ITALICCHECK, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling && props.ITALIC(on)) SHOWEXAMPLE();
    });
    connect(FIRSTVALUE, &QSpinBox::valueChanged, this, [this](int v) {
        // Everything is refilled because the other end may have moved too. With 32 to 127, typing
        // 200 as the first character makes the last one 200 as well, and its box has to show that.
        if (!filling && props.FIRSTVALUE(v)) FILLINFORM();
    });
    connect(LASTVALUE, &QSpinBox::valueChanged, this, [this](int v) {
        if (!filling && props.LASTVALUE(v)) FILLINFORM();
    });

    // Comes last, as it needs every widget and also draws the first preview.
    FILLINFORM();
}

void TFontForm::FILLINFORM()
{
    const CFont* font = props.THEFONT;
    if (!font) return;
    filling = true;
    const QString name = QString::fromStdString(FONT_NAME(props.INDEX));
    // Setting the text again would move the cursor to the end of the field, so an equal name is
    // left alone.
    if (NAMEEDIT->text() != name) NAMEEDIT->setText(name);
    // A name the system does not list shows its stand-in; the font keeps its name.
    FONTLIST->setCurrentIndex(FONTLIST->findText(QString::fromStdString(props.SHOWNNAME()), Qt::MatchExactly));
    // The box limits what it shows to 0 to 100, but the flag keeps a limited value from being
    // written back to the font.
    SIZEVALUE->setValue(font->S_SIZE);
    BOLDCHECK->setChecked(font->S_BOLD);
    ITALICCHECK->setChecked(font->S_ITALIC);
    FIRSTVALUE->setValue(font->S_FIRST);
    LASTVALUE->setValue(font->S_LAST);
    filling = false;
    SHOWEXAMPLE();
}

void TFontForm::SHOWEXAMPLE()
{
    const CFont* font = props.THEFONT;
    const std::unique_ptr<common::CGlyphFace> face = font ? font->GETFONT() : nullptr;
    // Without a font or a face the panel is emptied, so no earlier sample stays behind.
    if (!face) {
        EXAMPLEPANEL->clear();
        return;
    }
    const std::string text = kExample;
    // Height and width are kept at 1 or more, so the mask and the picture are not empty even for a
    // face that measures 0.
    const int h = std::max(1, face->TEXTHEIGHT());
    int w = 0;
    for (char c : text) w += face->TEXTWIDTH(std::uint8_t(c));
    w = std::max(1, w);
    // One byte for each pixel, row after row: in a mask 80 wide, column 5 of row 2 is byte 2 * 80
    // + 5 = 165.
    std::vector<std::uint8_t> mask(std::size_t(w) * h, 0);
    int x = 0;
    for (char c : text) {
        face->DRAWCHAR(std::uint8_t(c), x, 0, mask.data(), w, h);
        // Advances by the same widths that were summed for w, so the characters together fill
        // exactly the measured width.
        x += face->TEXTWIDTH(std::uint8_t(c));
    }
    QImage picture(w, h, QImage::Format_RGB32);
    // A mask byte other than 0 becomes black and the rest white, with no shades between.
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w; ++i) picture.setPixel(i, y, mask[std::size_t(y) * w + i] ? 0xFF000000u : 0xFFFFFFFFu);
    EXAMPLEPANEL->setPixmap(QPixmap::fromImage(picture));
}

void TFontForm::CLOSED()
{
    FONT_PROPERTIES_CLOSED(props.INDEX);
}

std::unique_ptr<IResourceForm> FONT_SHOWFORM(std::int32_t index)
{
    // A slot without a font gives no window, and the check comes before the form is built on it.
    if (!FONT_EXISTS(index)) return nullptr;
    return FORM_SHOW<TFontForm>(index);
}

}  // namespace vorge
