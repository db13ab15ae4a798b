// Help_Options_Qt.h: the options of the window the game shows its information in.
#pragma once
#include <QDialog>

#include "Forms/Help/Help_Form.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace vorge {

class THelpOptionsForm final : public QDialog {
public:
    explicit THelpOptionsForm(QWidget* parent = nullptr);
    void fill(const RHelpOptions& options);
    RHelpOptions values() const;

    QCheckBox* separate = nullptr;
    QLineEdit* caption = nullptr;
    QSpinBox *left = nullptr, *top = nullptr, *width = nullptr, *height = nullptr;
    QCheckBox *border = nullptr, *sizeable = nullptr, *onTop = nullptr, *modal = nullptr;

private:
    void enableSeparate();
    QWidget* captionPanel = nullptr;
    QGroupBox* position = nullptr;
};

// Shows the dialog over the game's options; OK writes them back. True on OK.
bool HELP_SHOWOPTIONS();

}  // namespace vorge
