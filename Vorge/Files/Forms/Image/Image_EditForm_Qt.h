// Image_EditForm_Qt.h: the image editor's modal window (menus, tool bar, tools, palettes,
// status bar, cursors and timers over the rules of Image_EditForm) and its two entries:
// the window itself, or the external image editor the preferences name.
#pragma once
#include <QDialog>
#include <QCursor>
#include <map>

#include "Forms/Image/Image_EditForm.h"
#include "Forms/Image/Image_Painter_Qt.h"

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QScrollArea;
class QTimer;
class QToolButton;

namespace vorge {

class CImageView;
class CColourShape;
class CPaletteView;

class TImgEditForm final : public QDialog {
public:
    TImgEditForm();
    ~TImgEditForm() override;

    // One session on the caller's image: true when the changed image was handed back.
    bool edit(CBitmap& bitmap, bool allowResize, bool transparent, bool resetZoom, bool showPrevious, bool showNext,
              std::int32_t& nextAction);
    CImageEditor& rules() { return state; }
    // Closing any way asks first when the image changed.
    void done(int result) override;

    // What the view and the rest of the window show after the rules changed something.
    void refresh();
    // The mouse over the view, in view pixels.
    void viewPress(QMouseEvent* event);
    void viewMove(QMouseEvent* event);
    void viewRelease(QMouseEvent* event);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildMenus();
    void buildToolBar(QWidget* bar);
    QWidget* buildLeftPanel();
    QWidget* buildRightPanel();
    QAction* item(QMenu* menu, const char* caption, const char* shortcut, void (TImgEditForm::*handler)());
    // A menu item that runs a command of the rules.
    QAction* command(QMenu* menu, const char* caption, const char* shortcut, void (CImageEditor::*rule)());
    // Runs a command of the rules and shows what it changed.
    template <class Command> void run(Command command);
    void interfaceTick();
    void chooseTool(int mode);
    void copyImage();
    void pasteImage();
    void resizeCanvas();
    void stretchImage();
    void scaleImage();
    void gradientFill();
    void colorize(std::int32_t mode);
    void intensity();
    void pickColour(bool right);
    void moveTo(std::int32_t direction);
    bool clipboardHasImage() const;
    QPoint imagePoint(const QMouseEvent* event) const;

    CQtImagePainter painter;
    CImageEditor state{painter};
    std::map<std::int32_t, QCursor> cursors;

    CImageView* view;
    QScrollArea* scroller;
    QToolButton* zoomIn;
    QToolButton* zoomOut;
    QButtonGroup* tools;
    QWidget* widthPanel;
    QWidget* shapePanel;
    QWidget* sprayPanel;
    CColourShape* leftShape;
    CColourShape* rightShape;
    CColourShape* backgroundShape;
    CPaletteView* palette1;
    CPaletteView* palette2;
    QLabel* position;
    QLabel* help;
    QTimer* interfaceTimer;
    QTimer* imageTimer;

    QAction* newAction;
    QAction* newButton;
    QAction* undoAction;
    QAction* undoButton;
    QAction* copyAction;
    QAction* copyButton;
    QAction* pasteAction;
    QAction* pasteButton;
    QAction* gridButton;
    QAction* previousAction;
    QAction* nextAction;
    QAction* previousButton;
    QAction* nextButton;
    QAction* resizeAction;
    QAction* stretchAction;
    QAction* scaleAction;
    QAction* alignActions[3];
};

// The one image editor window, made at first use.
TImgEditForm& IMGEDITFORM();

// Edits a 24-bit image in the window, or with the external editor when the preferences
// choose one that exists. True when the changed image was handed back into BITMAP;
// NEXTACTION says what the caller does next: -1 previous image, 0 nothing, 1 next image.
bool IMAGE_EDIT(CBitmap& bitmap, bool allowResize, bool transparent, bool resetZoom, bool showPrevious,
                bool showNext, std::int32_t& nextAction);
// The external editor gets the image as a temporary BMP file while the main window is
// hidden. True when it started and the file could be read back; a file it removed or
// left unreadable is reported and the image stays as it was.
bool IMAGE_EDIT_EXTERNAL(CBitmap& bitmap, bool allowResize, bool transparent);

}  // namespace vorge
