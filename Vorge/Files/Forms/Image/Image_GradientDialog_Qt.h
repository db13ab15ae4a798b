// Image_GradientDialog_Qt.h: the gradient dialog's widgets: six kinds and two colours.
#pragma once
#include <QDialog>

#include "Forms/Image/Image_GradientDialog.h"

class QButtonGroup;
class QToolButton;

namespace vorge {

class TGradientDialog final : public QDialog {
public:
    TGradientDialog();
    // True for OK; afterwards the caller reads the values.
    bool EXECUTE();
    CGradientDialog values;

private:
    void paintSwatches();
    void chooseColour(TGraphicsColor& colour);

    QButtonGroup* kinds;
    QToolButton* first;
    QToolButton* second;
};

// The one gradient dialog.
TGradientDialog& GRADIENTDIALOG();

}  // namespace vorge
