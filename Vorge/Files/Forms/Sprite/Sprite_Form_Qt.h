// Sprite_Form_Qt.h: the sprite properties window: a sub-window of the main window's area
// that shows a sprite's name, size, sub-images and settings, passes every edit to the
// rules of Sprite_Form and opens the sprite editor; and the maker the sprite list uses.
#pragma once
#include <memory>

#include "Forms/Resource/Resource_Form_Qt.h"
#include "Forms/Sprite/Sprite_Form.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace vorge {

class TSpriteForm final : public TPropertiesForm {
public:
    explicit TSpriteForm(std::int32_t index);

    CSpriteProperties& rules() { return props; }
    // The controls take the sprite's values; filling them counts as no edit.
    void FILLINFORM();
    void FILLINPICTURE();

    // The parts, for the tests.
    QLineEdit* NAMEEDIT;
    QPushButton *LOADBTN, *EDITBTN, *OKBTN, *CENTERBTN;
    QLabel *WIDTHLABEL, *HEIGHTLABEL, *NUMBLABEL, *SHOWLABEL, *NUMBERLABEL;
    QAbstractButton *PREVBTN, *NEXTBTN;
    QCheckBox *TRANSPARENTCHECK, *PRECISECHECK, *SMOOTHCHECK, *PRELOADCHECK;
    QSpinBox *XEDIT, *YEDIT, *LEFTEDIT, *RIGHTEDIT, *TOPEDIT, *BOTTOMEDIT;
    QButtonGroup* BBOXGROUP;
    QWidget* ADVANCEDPANEL;
    CPictureLabel* PICTURE;

protected:
    bool CLOSEQUERY(bool closedWithOk) override { return props.CLOSEQUERY(closedWithOk); }
    void CLOSED() override;

private:
    QVBoxLayout* buildLeftPanel();
    void buildAdvancedPanel();
    // Runs an edit handler; a change it stored redraws the picture.
    template <class Edit> void edit(Edit change);
    void FILLINBOX();

    CSpriteProperties props;
    bool filling = false;
};

// Opens the window of the sprite in slot INDEX; the list keeps the handle.
std::unique_ptr<IResourceForm> SPRITE_SHOWFORM(std::int32_t index);

}  // namespace vorge
