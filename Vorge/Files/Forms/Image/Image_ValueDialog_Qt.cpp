// Image_ValueDialog_Qt.cpp: the value dialog's widgets.
#include "Forms/Image/Image_ValueDialog_Qt.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "Forms/Image/Image_HueDialog_Qt.h"
#include "Forms/Image/Image_Kept_Qt.h"

namespace vorge {

// Shows a slider each for value and saturation above a preview picture, with the numbers kept in
// values. A moved slider stores its number there and draws the preview again. Calls from code
// write to values first and then move the slider to the number that was kept.
TValueDialog::TValueDialog()
{
    setWindowTitle("Change the Value and Saturation");
    const RHueBar value = IMAGE_HUEBAR(this);
    const RHueBar saturation = IMAGE_HUEBAR(this);
    valueBar = value.bar;
    saturationBar = saturation.bar;
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Value:"), 0, 0);
    grid->addWidget(valueBar, 0, 1);
    grid->addWidget(value.field, 0, 2);
    grid->addWidget(new QLabel("Saturation:"), 1, 0);
    grid->addWidget(saturationBar, 1, 1);
    grid->addWidget(saturation.field, 1, 2);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton("&OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    // Comes before the sliders are set below, since their signals draw into preview.
    column->addWidget(IMAGE_PREVIEWBOX(preview), 0, Qt::AlignHCenter);
    column->addWidget(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(valueBar, &QSlider::valueChanged, this, [this](int v) {
        values.SETVALUE(v);
        DRAWPREVIEW();
    });
    connect(saturationBar, &QSlider::valueChanged, this, [this](int v) {
        values.SETSATURATION(v);
        DRAWPREVIEW();
    });
    valueBar->setValue(values.GETVALUE());
    saturationBar->setValue(values.GETSATURATION());
}

// A number out of range is held first: 300 is kept as 255 and the slider goes to 255.
void TValueDialog::SETVALUE(std::int32_t v)
{
    values.SETVALUE(v);
    valueBar->setValue(values.GETVALUE());
}

void TValueDialog::SETSATURATION(std::int32_t s)
{
    values.SETSATURATION(s);
    saturationBar->setValue(values.GETSATURATION());
}

// Resets both numbers, so values set before this call do not survive it. Cancel does not restore
// them either; only the result tells the caller whether to use them.
bool TValueDialog::EXECUTE()
{
    values.begin();
    valueBar->setValue(values.GETVALUE());
    saturationBar->setValue(values.GETSATURATION());
    return exec() == QDialog::Accepted;
}

// A slider already at 127 sends no signal when EXECUTE sets it, so a new test picture would not
// appear without this drawing.
void TValueDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    DRAWPREVIEW();
}

void TValueDialog::DRAWPREVIEW() { IMAGE_SHOWPREVIEW(preview, values.DRAWPREVIEW().get()); }

TValueDialog& VALUEDIALOG() { return IMAGE_KEPTWINDOW<TValueDialog>(); }

}  // namespace vorge
