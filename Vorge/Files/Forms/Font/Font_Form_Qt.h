// Font_Form_Qt.h: the font properties window: a sub-window of the main window's area
// with the font's name, system font, size, style and character range, and a preview
// drawn with the glyphs the game will get; and the maker the font list uses.
#pragma once
#include <memory>

#include "Forms/Font/Font_Form.h"
#include "Forms/Resource/Resource_Form_Qt.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vorge {

class TFontForm final : public TPropertiesForm {
public:
    explicit TFontForm(std::int32_t index);

    CFontProperties& rules() { return props; }
    void FILLINFORM();
    // Draws "AaBbCcDd" in the font as the game renders it.
    void SHOWEXAMPLE();

    // The parts, for the tests.
    QLineEdit* NAMEEDIT;
    QComboBox* FONTLIST;
    QSpinBox *SIZEVALUE, *FIRSTVALUE, *LASTVALUE;
    QCheckBox *BOLDCHECK, *ITALICCHECK;
    QPushButton *NORMALBTN, *ALLBTN, *DIGITSBTN, *LETTERSBTN, *OKBTN;
    QLabel* EXAMPLEPANEL;

protected:
    bool CLOSEQUERY(bool closedWithOk) override { return props.CLOSEQUERY(closedWithOk); }
    void CLOSED() override;

private:
    QGroupBox* buildRangeBox();
    CFontProperties props;
    bool filling = false;
};

std::unique_ptr<IResourceForm> FONT_SHOWFORM(std::int32_t index);

}  // namespace vorge
