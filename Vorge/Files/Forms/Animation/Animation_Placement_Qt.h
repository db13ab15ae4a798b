// Animation_Placement_Qt.h: the placement dialog of the sprite editor: what happens to
// pictures added to a sprite whose frames have another size. Made at first use and kept,
// so that it offers the user's last choice again.
#pragma once
#include <QDialog>
#include <cstdint>

class QButtonGroup;
class QPushButton;

namespace vorge {

class TPlacementForm final : public QDialog {
public:
    TPlacementForm();
    // The answer: size choice x 3 + placement choice for OK, -1 for Cancel; closing the
    // window otherwise leaves 0.
    std::int32_t PLACE = 0;
    QButtonGroup* sizes() const { return sizeChoice; }
    QButtonGroup* placements() const { return placementChoice; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QButtonGroup* sizeChoice;
    QButtonGroup* placementChoice;
    QPushButton* cancelButton;
};

TPlacementForm& PLACEMENTFORM();

// Asks the placement question modally: the answer as PLACE gives it.
std::int32_t ANIMATION_GETPLACEMENT();

}  // namespace vorge
