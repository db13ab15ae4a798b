// Room_Form_Qt.h: the room editor window: one per open room, a sub-window of the main
// window's area, with its tool bar and Show menu, the five tabs (tiles and views only in
// advanced mode), the room image with its scroll bars and the status bar. It shows the
// core's image (Room_Form) and passes the mouse, the keys and every control's edit on.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "Forms/Resource/Resource_Form_Qt.h"
#include "Forms/Room/Room_Form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QSpinBox;
class QTabBar;
class QToolButton;

namespace vorge {

class CRoomImage;
class CRoomPages;
class CTileSetView;

class TRoomForm final : public TPropertiesForm {
public:
    explicit TRoomForm(std::int32_t index);
    ~TRoomForm() override;

    CRoomEditor& editor() { return *core; }
    QTabBar* tabs() const { return tabBar; }
    QWidget* image() const;
    QScrollBar* hBar() const { return horizontal; }
    QScrollBar* vBar() const { return vertical; }
    QWidget* imagePanel() const { return panel; }
    QLabel* statusPanel(int i) const { return status[std::size_t(i)]; }
    QAction* action(const char* name) const;
    QMenu* showMenu() const { return show; }

    // Fills every tab from the room (after opening and after an undo).
    void FILLALL();
    void INITTOOLBAR();
    void ADAPTIMAGE();
    void REDRAW();
    void UNDO();
    // The window became active again: what was deleted meanwhile is let go, the image
    // drawn again.
    // Objects, sprites and backgrounds the room shows or offers changed elsewhere.
    void followChange(const RChange& change);
    // The chosen object and tile set, when they are still there, and the room drawn anew.
    void showOthers();

    // The mouse on the image at an image point, as the image passes it on.
    void imageMouse(int kind, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers mods, QPoint at);
    void imageWheel(QPoint at, int delta);

protected:
    bool CLOSEQUERY(bool closedWithOk) override;
    void CLOSED() override;

private:
    void buildToolBar(QWidget* bar);
    QWidget* buildObjectsTab();
    QWidget* buildSettingsTab();
    QWidget* buildTilesTab();
    QWidget* buildBackgroundsTab();
    QWidget* buildViewsTab();
    void tabChanged();
    void fillObjects();
    void fillSettings();
    void fillTiles();
    void fillLayers();
    void fillBackgrounds();
    void fillBackground();
    void fillViews();
    void fillView();
    void markLists();
    void runMenu(TRoomMouseResult which);
    TRoomCodeEditor codeEditor();
    void scrolled();

    std::unique_ptr<CRoomEditor> core;
    bool UPDATING = false;

    QTabBar* tabBar = nullptr;
    CRoomPages* pages = nullptr;
    QWidget* panel = nullptr;
    CRoomImage* imageWidget = nullptr;
    QScrollBar* horizontal = nullptr;
    QScrollBar* vertical = nullptr;
    std::array<QLabel*, 4> status{};
    QMenu* show = nullptr;
    QSpinBox* snapX = nullptr;
    QSpinBox* snapY = nullptr;

    // Objects tab.
    QLineEdit* objectName = nullptr;
    QCheckBox* deleteUnderlyingObj = nullptr;
    QLabel* preview = nullptr;
    QLabel* help = nullptr;
    // Settings tab.
    QLineEdit* roomName = nullptr;
    QLineEdit* caption = nullptr;
    QSpinBox* width = nullptr;
    QSpinBox* height = nullptr;
    QSpinBox* speed = nullptr;
    QCheckBox* persistent = nullptr;
    QPushButton* codeButton = nullptr;
    // Tiles tab.
    QLineEdit* tileSetName = nullptr;
    QComboBox* layers = nullptr;
    QCheckBox* deleteUnderlyingTiles = nullptr;
    QScrollArea* tileSetScroll = nullptr;
    CTileSetView* tileSetView = nullptr;
    // Backgrounds tab.
    QPushButton* colour = nullptr;
    QCheckBox* drawColour = nullptr;
    QListWidget* backgroundList = nullptr;
    QLineEdit* backgroundName = nullptr;
    QCheckBox* bgVisible = nullptr;
    QCheckBox* bgForeground = nullptr;
    QCheckBox* bgHTiled = nullptr;
    QCheckBox* bgVTiled = nullptr;
    QCheckBox* bgStretch = nullptr;
    std::array<QSpinBox*, 4> bgValues{};  // X, Y, HSPEED, VSPEED
    // Views tab.
    QCheckBox* enableViews = nullptr;
    QListWidget* viewList = nullptr;
    QCheckBox* viewVisible = nullptr;
    std::array<QSpinBox*, 12> viewValues{};
    QLineEdit* viewObjectName = nullptr;
};

// Makes, fills and shows the window of room INDEX: the room list's form maker.
std::unique_ptr<IResourceForm> ROOM_SHOWFORM(std::int32_t INDEX);
// The room's open window, if any.
TRoomForm* ROOM_FORM(std::int32_t id);

}  // namespace vorge
