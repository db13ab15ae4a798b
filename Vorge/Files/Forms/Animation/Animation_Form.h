// Animation_Form.h: the sprite editor's rules without its widgets: the frames being edited
// with their one-step undo, the selected frame, the commands of the File, Edit, Transform,
// Images and Animation menus with the questions they ask, the status texts, which commands
// are offered, and the preview. The window (Animation_Form_Qt) shows what it holds and
// lends it the dialogs that are widgets.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Animation/Animation_Class.h"

namespace vorge {

class CSprite;

// The placement answer: the size choice x 3 + the placement choice (0 to 8), -1 when the
// user refused; -2 while a batch has not asked yet.
inline constexpr std::int32_t PLACE_REFUSED = -1;
inline constexpr std::int32_t PLACE_ASK = -2;

// Brings the current frames and loaded ones to one size by a placement answer, so that
// the loaded ones can be appended: keep the current size, take the loaded one, or the
// larger of both, each by placing at the left-top, in the centre or by stretching. False,
// changing nothing, for a refusal or a size too large to hold.
bool ANIMATION_APPLYPLACEMENT(std::int32_t place, TAnimation& current, TAnimation& loaded);

// The preview's interval for a speed: 1000 div speed milliseconds; 0, the preview stopped,
// for a speed of 0 or less.
std::int32_t ANIMATION_PREVIEWINTERVAL(std::int32_t speed);
// The interval before the speed is first set.
inline constexpr std::int32_t ANIMATION_PREVIEWSTART = 500;
// The preview's colour each time the editor opens.
inline constexpr TGraphicsColor ANIMATION_PREVIEWGREY = 0x808080;
// A rotation's quality held to 1..9.
std::int32_t ANIMATION_ROTATEQUALITY(std::int32_t quality);

// The answers of the dialogs that are widgets.
struct RResizeAnswer {
    std::int32_t width;
    std::int32_t height;
    std::int32_t corner;
    std::int32_t quality;
};
struct RHueAnswer {
    std::int32_t hue;
    std::int32_t oldHue;
    std::int32_t precision;
};
struct RValueAnswer {
    std::int32_t value;
    std::int32_t saturation;
};

// The dialogs the editor cannot show itself: the window lends its widgets, tests lend
// scripts. One left empty counts as cancelled.
struct RSpriteEditorDialogs {
    // The placement question.
    std::function<std::int32_t()> placement;
    // The strip dialog on a picture file, with a free cell size, or with the size given.
    std::function<std::unique_ptr<TAnimation>(const std::string& file)> stripCreate;
    std::function<std::unique_ptr<TAnimation>(const std::string& file, std::int32_t w, std::int32_t h)> stripAdd;
    // The image editor on one frame: true when the changed frame was handed back in IMAGE;
    // NEXTACTION -1 asks for the previous frame, 1 for the next, 0 for none.
    std::function<bool(CBitmap& image, bool allowResize, bool transparent, bool resetZoom, bool showPrevious,
                       bool showNext, std::int32_t& nextAction)>
        editImage;
    // The resize dialog with its caption, the quality and anchor choices shown or not, on
    // the frames' size.
    std::function<std::optional<RResizeAnswer>(const std::string& caption, bool showQuality, bool showAnchor,
                                               std::int32_t w, std::int32_t h)>
        resize;
    // The hue dialog in a mode (0 set, 1 shift, 2 set partially) and the value dialog, each
    // previewing a frame.
    std::function<std::optional<RHueAnswer>(std::int32_t mode, const CBitmap* preview, bool transparent)> hue;
    std::function<std::optional<RValueAnswer>(const CBitmap* preview, bool transparent)> value;
};

class CSpriteEditor {
public:
    RSpriteEditorDialogs dialogs;

    std::unique_ptr<TAnimation> THEANIMATION;
    // The undo copy: made when the window shows, gone when it closes.
    std::unique_ptr<TAnimation> UNDOANIMATION;
    // The selected frame, -1 for none.
    std::int32_t IMAGEINDEX = -1;
    bool ISCHANGED = false;
    bool SAVECHANGES = false;
    TGraphicsColor PREVIEWCOLOR = ANIMATION_PREVIEWGREY;
    std::int32_t PREVIEWINDEX = 0;
    // The placement answer of the files added by one command.
    std::int32_t ADDPOSITION = PLACE_ASK;

    // The frames of a sprite, or one empty frame for a sprite without images.
    void OPEN(const CSprite& sprite);
    // The window shows: the first frame selected, the undo copy made.
    void SHOWN();
    // Asked before the window closes: changes not saved ask "Save the changes to the
    // sprite?". False keeps the window open.
    bool CLOSEQUERY();
    void CLOSED();
    // After the window closed: the frames become the sprite's images when they changed and
    // the window closed with saving (true); the sprite's other properties stay. The frames go.
    bool FINISH(CSprite& sprite);

    // The selection held to the frames.
    void ADAPTINDICES();
    // The status bar: the frame count, the size, the transparency.
    std::array<std::string, 3> STATUS() const;
    // Whether the frames changed since the window last asked, so that it builds its list anew.
    bool TAKEFRAMESCHANGED();
    void SELECT(std::int32_t index);
    std::int32_t frameCount() const { return THEANIMATION ? THEANIMATION->I_COUNT : 0; }

    // What is offered.
    bool hasSelection() const { return IMAGEINDEX >= 0 && IMAGEINDEX < frameCount(); }
    bool canMoveLeft() const { return hasSelection() && IMAGEINDEX >= 1; }
    bool canMoveRight() const { return hasSelection() && IMAGEINDEX < frameCount() - 1; }

    // The File menu.
    void NEWSPRITE();
    void CREATEFROMFILE();
    void ADDFROMFILE();
    void SAVEASGIF();
    void SAVEASSTRIP();
    void CREATEFROMSTRIP();
    void ADDFROMSTRIP();
    // Appends the pictures of one file, asking once per command where their size differs.
    bool ADDAFILE(const std::string& fname);

    // The Edit menu. COPY and CUT give the selected frame for the clipboard; PASTE inserts
    // a picture before the selected frame.
    void UNDO();
    TBitmap24 COPY() const;
    TBitmap24 CUT();
    void PASTE(const CBitmap& picture);
    void CLEARFRAME();
    void DELETEFRAME();
    void MOVELEFT();
    void MOVERIGHT();
    void ADDEMPTY();
    void INSERTEMPTY();
    // The image editor on the selected frame, and on the previous or next ones as it asks.
    void EDITFRAME();

    // The Transform menu.
    void MIRROR();
    void FLIP();
    void SHIFT();
    void ROTATE90(bool clockwise);
    void ROTATE180();
    void ROTATE();
    void RESIZECANVAS();
    void STRETCH();
    void SCALE();

    // The Images menu.
    void CYCLELEFT();
    void CYCLERIGHT();
    void BLACKWHITE();
    void COLORIZE();
    void COLORIZEPARTIAL();
    void SHIFTHUE();
    void INTENSITY();
    void INVERT();
    void FADE();
    void TRANSPARENCY();
    void BLUR();
    void OUTLINE(bool inside);
    void CROP();

    // The Animation menu: a generator (its kind numbers those of Animation_Create) on the
    // frames, the result becoming the frames.
    void CREATEANIMATION(std::int32_t kind, std::int32_t val1, std::int32_t val2 = 0, std::int32_t val3 = 0);
    void SETLENGTH();
    void STRETCHSEQUENCE();
    void REVERSE();
    void ADDREVERSE();
    void TRANSLATESEQUENCE();
    void ROTATESEQUENCE(bool clockwise);
    void COLORIZESEQUENCE();
    void FADESEQUENCE();
    void DISAPPEAR();
    // CORNER is a keypad anchor: 5 centre, 4 left, 6 right, 8 top, 2 bottom.
    void SHRINK(std::int32_t corner);
    void GROW(std::int32_t corner);
    void FLATTEN(std::int32_t corner);
    void RAISE(std::int32_t corner);
    void OVERLAY();
    void MORPH();

    // The next picture of the preview: the frames' size in the preview colour with the next
    // frame drawn on it, the frames taking turns from the first.
    TBitmap24 PREVIEWFRAME();

private:
    // The undo copy takes the current frames.
    void keepUndo();
    // The current frames become the undo copy and NEWER the current ones, with the flag.
    void replaceFrames(std::unique_ptr<TAnimation> newer);
    void changed();
    // A whole-animation command on frames that exist: busy cursor, undo copy, the operation,
    // and the change when it succeeded.
    void transform(const std::function<bool(TAnimation&)>& operation, bool withoutFrames = false);
    void resizeItem(const std::string& caption, bool showQuality, bool showAnchor, std::int32_t kind);
    void hueItem(std::int32_t mode);
    // Asks the number of frames of an Animation menu item (starting at the frame count);
    // none for a cancelled dialog or a count below MOST.
    std::optional<std::int32_t> askCount(const std::string& title, std::int32_t least);
    // Overlay and morph: a count, a picture file, and the combination.
    void combine(const std::string& title, std::int32_t least, bool morph);
    // Appends each file in turn; the first one refused ends the batch with MESSAGE.
    void addFiles(const std::vector<std::string>& files, std::size_t first, const char* message);

    bool framesChanged = false;
};

}  // namespace vorge
