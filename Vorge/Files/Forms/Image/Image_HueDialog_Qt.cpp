// Image_HueDialog_Qt.cpp: the hue dialog's widgets.
#include "Forms/Image/Image_HueDialog_Qt.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "Forms/Image/Image_Kept_Qt.h"
#include "Forms/Image/Image_Painter_Qt.h"

namespace vorge {

namespace {

// Joins the hue dialog's widgets to a CHueDialog and offers the bar, field and preview helpers for
// use by other dialogs. A number typed into a field moves its bar, and the bar's signal stores the
// value, repaints the swatches and draws the preview. The values decide what is shown, so
// showEvent reads captions and visible panels from them at each opening. EXECUTE sets the mode
// before the window shows and brings the bar back in line afterwards.
void paintSwatch(QLabel* swatch, TGraphicsColor col)
{
    QPixmap square(24, 24);
    square.fill(IMAGE_QCOLOR(col));
    swatch->setPixmap(square);
}

}  // namespace

RHueBar IMAGE_HUEBAR(QWidget* owner, int most)
{
    auto* bar = new QSlider(Qt::Horizontal, owner);
    bar->setRange(0, most);
    bar->setTickInterval(16);
    bar->setTickPosition(QSlider::TicksBelow);
    auto* field = new QSpinBox(owner);
    field->setRange(0, most);
    // Editing the field moves the bar; the bar's handler writes the field back.
    QObject::connect(field, &QSpinBox::valueChanged, bar, &QSlider::setValue);
    // The two connections do not circle for ever, because setValue emits nothing when the value is
    // unchanged: typing 40 moves the bar to 40, which sets the field to the 40 it already has.
    QObject::connect(bar, &QSlider::valueChanged, field, &QSpinBox::setValue);
    return {bar, field};
}

QWidget* IMAGE_PREVIEWBOX(QLabel*& preview)
{
    auto* box = new QScrollArea;
    box->setFrameShape(QFrame::NoFrame);
    box->setFixedSize(IMAGE_PREVIEWSIDE, IMAGE_PREVIEWSIDE);
    preview = new QLabel;
    preview->setFixedSize(IMAGE_PREVIEWSIDE, IMAGE_PREVIEWSIDE);
    // The scroll box takes ownership of the label; the caller's pointer is only for drawing into
    // it and is valid as long as the box lives.
    box->setWidget(preview);
    return box;
}

void IMAGE_SHOWPREVIEW(QLabel* preview, const CBitmap* image)
{
    // Without a test image the preview stays as it is.
    if (image) preview->setPixmap(QPixmap::fromImage(IMAGE_TOQIMAGE(*image)));
}

THueDialog::THueDialog()
{
    const RHueBar hue = IMAGE_HUEBAR(this);
    hueBar = hue.bar;
    hueField = hue.field;
    const RHueBar old = IMAGE_HUEBAR(this);
    oldBar = old.bar;
    oldField = old.field;
    newLabel = new QLabel("New:");
    newSwatch = new QLabel;
    oldSwatch = new QLabel;

    auto* top = new QGridLayout;
    top->addWidget(newLabel, 0, 0);
    top->addWidget(newSwatch, 0, 1);
    top->addWidget(hueBar, 0, 2);
    top->addWidget(hueField, 0, 3);
    oldPanel = new QWidget;
    auto* oldRow = new QHBoxLayout(oldPanel);
    oldRow->setContentsMargins(0, 0, 0, 0);
    oldRow->addWidget(new QLabel("Old:"));
    oldRow->addWidget(oldSwatch);
    oldRow->addWidget(oldBar);
    oldRow->addWidget(oldField);
    precisionPanel = new QWidget;
    auto* precisionRow = new QHBoxLayout(precisionPanel);
    precisionRow->setContentsMargins(0, 0, 0, 0);
    precisionField = new QSpinBox;
    precisionField->setRange(0, 128);
    // Set before the signal is connected, so that filling the field does not run the handler. The
    // hue bars need no such step, as they start at 0 like their values.
    precisionField->setValue(values.GETPRECISION());
    precisionRow->addWidget(new QLabel("Precision:"));
    precisionRow->addWidget(precisionField);
    precisionRow->addStretch();
    auto* buttons = new QDialogButtonBox;
    buttons->addButton("&OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);

    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(oldPanel);
    column->addWidget(precisionPanel);
    column->addWidget(IMAGE_PREVIEWBOX(preview), 0, Qt::AlignHCenter);
    column->addWidget(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Only the bar is connected here: the field passes its changes on to the bar, so one handler
    // serves both.
    connect(hueBar, &QSlider::valueChanged, this, [this](int v) {
        values.SETHUE(v);
        paintSwatches();
        DRAWPREVIEW();
    });
    connect(oldBar, &QSlider::valueChanged, this, [this](int v) {
        values.SETOLDHUE(v);
        paintSwatches();
        DRAWPREVIEW();
    });
    connect(precisionField, &QSpinBox::valueChanged, this, [this](int v) {
        values.SETPRECISION(v);
        DRAWPREVIEW();
    });
}

void THueDialog::SETHUE(std::int32_t hue)
{
    values.SETHUE(hue);
    // The value is read back after being held to its range, so 300 moves the bar to 255. If the
    // bar moves, its handler repaints the swatches and the preview.
    hueBar->setValue(values.GETHUE());
}

bool THueDialog::EXECUTE(std::int32_t mode)
{
    // The mode has to be set before exec, because showEvent reads it to choose the caption and the
    // panels.
    values.begin(mode);
    const bool ok = exec() == QDialog::Accepted;
    values.end(ok);
    // After a cancel the bar still stands at the dropped hue. With 40 kept and 90 tried, end
    // restores 40 in the values and this moves the bar back from 90; after OK the two already
    // agree.
    hueBar->setValue(values.GETHUE());
    return ok;
}

void THueDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setWindowTitle(QString::fromStdString(values.caption()));
    newLabel->setText(QString::fromStdString(values.newLabel()));
    newSwatch->setVisible(values.swatchShown());
    oldPanel->setVisible(values.oldPanelsShown());
    precisionPanel->setVisible(values.oldPanelsShown());
    // Needed at each showing, since the test image and the mode can change while the bars stand
    // still and send no signal.
    paintSwatches();
    DRAWPREVIEW();
}

void THueDialog::paintSwatches()
{
    paintSwatch(newSwatch, CHueDialog::swatch(values.GETHUE()));
    paintSwatch(oldSwatch, CHueDialog::swatch(values.GETOLDHUE()));
}

void THueDialog::DRAWPREVIEW() { IMAGE_SHOWPREVIEW(preview, values.DRAWPREVIEW().get()); }

THueDialog& HUEDIALOG() { return IMAGE_KEPTWINDOW<THueDialog>(); }

}  // namespace vorge
