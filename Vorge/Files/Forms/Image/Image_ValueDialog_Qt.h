// Image_ValueDialog_Qt.h: the value and saturation dialog's widgets with a live preview.
#pragma once
#include <QDialog>

#include "Forms/Image/Image_ValueDialog.h"

class QLabel;
class QSlider;

namespace vorge {

class TValueDialog final : public QDialog {
public:
    TValueDialog();
    void SETTESTBITMAP(const CBitmap* bitmap) { values.SETTESTBITMAP(bitmap); }
    void SETVALUE(std::int32_t v);
    void SETSATURATION(std::int32_t s);
    std::int32_t GETVALUE() const { return values.GETVALUE(); }
    std::int32_t GETSATURATION() const { return values.GETSATURATION(); }
    // Opens at 127 and 127; true for OK.
    bool EXECUTE();
    CValueDialog values;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DRAWPREVIEW();

    QSlider* valueBar;
    QSlider* saturationBar;
    QLabel* preview;
};

// The one value dialog.
TValueDialog& VALUEDIALOG();

}  // namespace vorge
