// Background_Form_Qt.h: the background properties window: a sub-window of the main
// window's area that shows a background's name, size, image and settings, passes every
// edit to the rules of Background_Form and opens the image editor; and the maker the
// background list uses.
#pragma once
#include <memory>

#include "Forms/Background/Background_Form.h"
#include "Forms/Resource/Resource_Form_Qt.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vorge {

class TBackgroundForm final : public TPropertiesForm {
public:
    explicit TBackgroundForm(std::int32_t index);

    CBackgroundProperties& rules() { return props; }
    void FILLINFORM();
    void FILLINPICTURE();

    // The parts, for the tests.
    QLineEdit* NAMEEDIT;
    QPushButton *FILEBTN, *EDITBTN, *OKBTN;
    QCheckBox *TRANSPARENTCHECK, *SMOOTHCHECK, *PRELOADCHECK, *TILESETCHECK;
    QGroupBox* TILEPROPERTYGROUP;
    QSpinBox *TILEWIDTHVALUE, *TILEHEIGHTVALUE, *TILEXOFFVALUE, *TILEYOFFVALUE, *TILEHSEPVALUE, *TILEVSEPVALUE;
    QLabel *WIDTHLABEL, *HEIGHTLABEL;
    CPictureLabel* BACKGROUNDIMAGE;

protected:
    bool CLOSEQUERY(bool closedWithOk) override { return props.CLOSEQUERY(closedWithOk); }
    void CLOSED() override;

private:
    // The window grows to hold the tile fields whole once they show.
    void growToFit();

    CBackgroundProperties props;
    bool filling = false;
};

std::unique_ptr<IResourceForm> BACKGROUND_SHOWFORM(std::int32_t index);

}  // namespace vorge
