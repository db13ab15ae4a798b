// Image_HueDialog_Qt.h: the hue dialog's widgets: new and old hue bars, the precision and
// a live preview.
#pragma once
#include <QDialog>

#include "Forms/Image/Image_HueDialog.h"

class QLabel;
class QSlider;
class QSpinBox;

namespace vorge {

class THueDialog final : public QDialog {
public:
    THueDialog();
    void SETTESTBITMAP(const CBitmap* bitmap) { values.SETTESTBITMAP(bitmap); }
    // Held to 0..255; the bar moves.
    void SETHUE(std::int32_t hue);
    std::int32_t GETHUE() const { return values.GETHUE(); }
    std::int32_t GETOLDHUE() const { return values.GETOLDHUE(); }
    std::int32_t GETPRECISION() const { return values.GETPRECISION(); }
    // Set (0), shift (1) or set partially (2); true for OK.
    bool EXECUTE(std::int32_t mode);
    CHueDialog values;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DRAWPREVIEW();
    void paintSwatches();

    QLabel* newLabel;
    QLabel* newSwatch;
    QSlider* hueBar;
    QSpinBox* hueField;
    QWidget* oldPanel;
    QLabel* oldSwatch;
    QSlider* oldBar;
    QSpinBox* oldField;
    QWidget* precisionPanel;
    QSpinBox* precisionField;
    QLabel* preview;
};

// The one hue dialog.
THueDialog& HUEDIALOG();

// A track bar from 0 to 255 with ticks every 16 and its whole-number field, kept in step;
// and the 128 x 128 preview in a borderless scroll box. The value dialog has them too.
struct RHueBar {
    QSlider* bar;
    QSpinBox* field;
};
RHueBar IMAGE_HUEBAR(QWidget* owner, int most = 255);
QWidget* IMAGE_PREVIEWBOX(QLabel*& preview);
void IMAGE_SHOWPREVIEW(QLabel* preview, const CBitmap* image);

}  // namespace vorge
