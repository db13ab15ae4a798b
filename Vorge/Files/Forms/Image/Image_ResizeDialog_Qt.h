// Image_ResizeDialog_Qt.h: the resize dialog's widgets, shared by the image and sprite
// editors for canvas sizes, stretching and scaling.
#pragma once
#include <QDialog>

#include "Forms/Image/Image_ResizeDialog.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QSpinBox;

namespace vorge {

class TResizeDialog final : public QDialog {
public:
    TResizeDialog();

    void SETIMAGEWIDTH(std::int32_t w) { values.SETIMAGEWIDTH(w); }
    void SETIMAGEHEIGHT(std::int32_t h) { values.SETIMAGEHEIGHT(h); }
    std::int32_t GETIMAGEWIDTH() const { return values.GETIMAGEWIDTH(); }
    std::int32_t GETIMAGEHEIGHT() const { return values.GETIMAGEHEIGHT(); }
    std::int32_t GETCORNER() const { return values.GETCORNER(); }
    std::int32_t GETQUALITY() const { return values.GETQUALITY(); }
    void SETSHOWPOSITION(bool show);
    void SETSHOWQUALITY(bool show);
    // True for OK; the caption is set by the caller.
    bool EXECUTE();
    // Captioned, with the position and quality panels as asked, for a w x h image; true for OK.
    bool ASK(const QString& caption, bool showPosition, bool showQuality, std::int32_t w, std::int32_t h);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FILLINDATA();
    void fieldChanged(void (CResizeDialog::*change)(std::int32_t), int value);

    CResizeDialog values;
    bool FILLIN = false;
    QSpinBox* widthPercent;
    QSpinBox* widthPixels;
    QSpinBox* heightPercent;
    QSpinBox* heightPixels;
    QCheckBox* keepAspect;
    QGroupBox* PositionPanel;
    QGroupBox* QualityPanel;
    QButtonGroup* corners;
    QButtonGroup* qualities;
};

// The one resize dialog.
TResizeDialog& RESIZEDIALOG();

}  // namespace vorge
