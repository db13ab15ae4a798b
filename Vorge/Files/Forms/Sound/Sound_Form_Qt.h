// Sound_Form_Qt.h: the sound properties window: a sub-window of the main window's area
// that loads, plays, saves and edits a sound's file and sets its kind, volume, pan and
// preloading (those in advanced mode only); and the maker the sound list uses.
#pragma once
#include <memory>

#include "Forms/Resource/Resource_Form_Qt.h"
#include "Forms/Sound/Sound_Form.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

namespace vorge {

class TSoundForm final : public TPropertiesForm {
public:
    explicit TSoundForm(std::int32_t index);

    CSoundProperties& rules() { return props; }
    void FILLINFORM();

    // The parts, for the tests.
    QLineEdit* NAMEEDIT;
    QLabel* FILENAMELABEL;
    QPushButton *FILEBTN, *SAVEBTN, *OKBTN, *EDITSOUNDBTN;
    QToolButton *PLAYBTN, *STOPBTN;
    QWidget* ADVANCEDPANEL;
    QGroupBox *KINDGROUP, *EFFECTSGROUP;
    QButtonGroup* KINDBUTTONS;
    QSlider *VOLUMEBAR, *PANBAR;
    QCheckBox* PRELOADCHECK;

protected:
    bool event(QEvent* event) override;
    bool CLOSEQUERY(bool closedWithOk) override { return props.CLOSEQUERY(closedWithOk); }
    void CLOSED() override;

private:
    CSoundProperties props;
    bool busy = false;
};

std::unique_ptr<IResourceForm> SOUND_SHOWFORM(std::int32_t index);

}  // namespace vorge
