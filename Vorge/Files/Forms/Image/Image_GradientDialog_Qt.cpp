// Image_GradientDialog_Qt.cpp: the gradient dialog's widgets; the kind buttons show their
// gradients from white to black, drawn as a gradient fill draws them.
#include "Forms/Image/Image_GradientDialog_Qt.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Forms/Image/Image_Kept_Qt.h"
#include "Forms/Image/Image_Painter_Qt.h"
#include "Support/Support_EditorDialog.h"

namespace vorge {

namespace {

// Builds the gradient dialog's window over a CGradientDialog that holds the values. The buttons
// write into those values as soon as they are clicked, so EXECUTE brackets the modal loop with
// begin and end to undo the changes on a cancel. The kind buttons' pictures are drawn once, in the
// constructor, while the colour swatches are painted again at each opening and after each chosen
// colour. This constant is the side of a kind picture in pixels.
constexpr int kGlyph = 32;

QIcon kindGlyph(std::int32_t kind)
{
    CQtImagePainter painter;
    TBitmap24 glyph = BITMAP24_CREATECOLOR(kGlyph, kGlyph, 0xFFFFFF);
    IMAGE_DRAWGRADIENT(painter, *glyph, 0xFFFFFF, 0, kind);
    return QIcon(QPixmap::fromImage(IMAGE_TOQIMAGE(*glyph)));
}

QIcon swatch(TGraphicsColor col)
{
    QPixmap square(40, 20);
    square.fill(IMAGE_QCOLOR(col));
    return QIcon(square);
}

}  // namespace

TGradientDialog::TGradientDialog()
{
    setWindowTitle("Gradient Fill");
    auto* kindRow = new QHBoxLayout;
    kinds = new QButtonGroup(this);
    for (int tag = 0; tag <= 5; ++tag) {
        auto* button = new QToolButton;
        button->setCheckable(true);
        button->setIcon(kindGlyph(tag));
        button->setIconSize(QSize(kGlyph, kGlyph));
        // The button's id in the group is the kind itself, which idClicked hands back and EXECUTE
        // looks up.
        kinds->addButton(button, tag);
        kindRow->addWidget(button);
    }
    first = new QToolButton;
    first->setToolTip("Click here to change the first color");
    second = new QToolButton;
    second->setToolTip("Click here to change the second color");
    for (QToolButton* s : {first, second}) s->setIconSize(QSize(40, 20));
    auto* colours = new QGridLayout;
    colours->addWidget(new QLabel("First color:"), 0, 0);
    colours->addWidget(first, 0, 1);
    colours->addWidget(new QLabel("Second color:"), 1, 0);
    colours->addWidget(second, 1, 1);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    auto* column = new QVBoxLayout(this);
    column->addLayout(kindRow);
    column->addLayout(colours);
    column->addWidget(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(kinds, &QButtonGroup::idClicked, this, [this](int tag) { values.KIND = tag; });
    // The colour goes by reference, so chooseColour can serve both buttons and write straight into
    // the values.
    connect(first, &QToolButton::clicked, this, [this] { chooseColour(values.COLOR1); });
    connect(second, &QToolButton::clicked, this, [this] { chooseColour(values.COLOR2); });
}

void TGradientDialog::paintSwatches()
{
    first->setIcon(swatch(values.COLOR1));
    second->setIcon(swatch(values.COLOR2));
}

void TGradientDialog::chooseColour(TGraphicsColor& colour)
{
    // An empty result leaves both the colour and its swatch as they were.
    if (const std::optional<std::int32_t> chosen = EDITORDIALOGS().colour(colour)) {
        colour = *chosen;
        paintSwatches();
    }
}

bool TGradientDialog::EXECUTE()
{
    // The copy must be taken before exec, because clicks change the values while the dialog is
    // open.
    values.begin();
    paintSwatches();
    // A KIND without a button gives null here and leaves the checked button alone. setChecked does
    // not emit idClicked, so this does not write KIND back.
    if (QAbstractButton* kind = kinds->button(values.KIND)) kind->setChecked(true);
    const bool ok = exec() == QDialog::Accepted;
    values.end(ok);
    return ok;
}

TGradientDialog& GRADIENTDIALOG() { return IMAGE_KEPTWINDOW<TGradientDialog>(); }

}  // namespace vorge
