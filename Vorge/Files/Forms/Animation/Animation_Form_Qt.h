// Animation_Form_Qt.h: the sprite editor's modal window over the rules of Animation_Form:
// its menus and tool bar, the frame list with a thumbnail of every frame, the preview,
// the status bar and the two timers; and SPRITE_EDIT, which edits a sprite's images in it.
// The window is made at first use and kept for the run.
#pragma once
#include <QDialog>
#include <QIcon>
#include <functional>
#include <vector>

#include "Forms/Animation/Animation_Form.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QSpinBox;
class QTimer;
class QToolBar;
class QTreeWidget;

namespace vorge {

class TEditSpriteForm final : public QDialog {
public:
    TEditSpriteForm();
    ~TEditSpriteForm() override;

    // One session on a sprite's images: true when they were changed and saved.
    bool edit(CSprite& sprite);
    CSpriteEditor& rules() { return state; }
    // Closing any way asks first when the frames changed and are not being saved.
    void done(int result) override;
    // What the window shows after the rules changed something; the frame list is built
    // anew when the frames changed.
    void ADAPTINTERFACE(bool framesChanged);

    // The parts, for the tests.
    QTreeWidget* frameList() const { return IMAGELIST; }
    QLabel* previewPicture() const { return PREVIEWIMAGE; }
    QTimer* previewTimer() const { return PREVIEWTIMER; }
    QSpinBox* speedField() const { return SPEEDEDIT; }
    QCheckBox* previewCheck() const { return PREVIEWCHECK; }
    const std::vector<QLabel*>& statusPanels() const { return status; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus(QMenuBar* bar);
    void buildAnimationMenu(QMenu* menu);
    void buildToolBar(QToolBar* bar);
    QWidget* buildLeftPanel();
    // A menu item with its shortcut set once; a handler of the window, or a command of the
    // rules run and shown.
    QAction* item(QMenu* menu, const char* caption, const char* shortcut, void (TEditSpriteForm::*handler)());
    QAction* command(QMenu* menu, const char* caption, const char* shortcut, std::function<void(CSpriteEditor&)> rule);
    // Runs a command of the rules and shows what it changed.
    template <class Command> void run(Command command);
    // The thumbnails of the frames, one per frame in order, at the frames' size.
    std::vector<QIcon> MAKEIMAGES() const;
    void DRAWIMAGES();
    void DRAWSTATUS();
    // The commands offered now, in the menus and on the tool bar.
    void DRAWBUTTONS();
    // The preview's background takes the preview colour.
    void paintPreviewBack();
    void copyFrame();
    void cutFrame();
    void pasteFrame();
    void editFrame();
    void closeSaving();
    void previewTick();
    void speedChanged(int speed);
    void chooseBackground();
    void frameClicked();
    bool clipboardHasImage() const;

    CSpriteEditor state;
    // The preview's interval; 0 while it is stopped.
    std::int32_t previewInterval = ANIMATION_PREVIEWSTART;
    // The window is hidden while the image editor edits one of its frames; showing it
    // again goes on with the session rather than starting one.
    bool editingFrame = false;

    QTreeWidget* IMAGELIST;
    QCheckBox* PREVIEWCHECK;
    QScrollArea* PREVIEWAREA;
    QLabel* PREVIEWIMAGE;
    QWidget* PREVIEWPANEL;
    QSpinBox* SPEEDEDIT;
    std::vector<QLabel*> status;
    QTimer* INTERFACETIMER;
    QTimer* PREVIEWTIMER;

    // Offered with frames, with a selected frame, and with a picture on the clipboard.
    std::vector<QAction*> withFrames;
    std::vector<QAction*> withSelection;
    std::vector<QAction*> withPicture;
    // The actions the tool bar shares with the menus.
    QAction *closeAction, *newAction, *createAction, *addAction, *gifAction;
    QAction *undoAction, *cutAction, *copyAction, *pasteAction, *leftAction, *rightAction, *editAction;
};

// The one sprite editor window.
TEditSpriteForm& EDITSPRITEFORM();

// Edits a sprite's images in the sprite editor: true when they were changed and saved;
// the sprite's other properties are never changed here.
bool SPRITE_EDIT(CSprite& sprite);

}  // namespace vorge
