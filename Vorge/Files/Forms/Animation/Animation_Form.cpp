// Animation_Form.cpp: the sprite editor's frames, undo, commands and preview.
#include "Forms/Animation/Animation_Form.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "Animation/Animation_Create.h"
#include "Forms/Image/Image_EditForm.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_Various.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

// Keypad anchors of the placement choices and the quality of its stretching.
constexpr std::int32_t kLeftTop = 7;
constexpr std::int32_t kCentre = 5;
constexpr std::int32_t kPlacementQuality = 3;
// The quality of the generators that turn and scale.
constexpr std::int32_t kSequenceQuality = 3;

// Built anew for each dialog, so that it starts in the folder the preference holds at that time.
common::RFileDialog pictureFiles()
{
    return {"", DIALOG_STARTFOLDER(PREF_SPRITEDIR), "", BITMAP24_PICTURETYPESFILTER};
}

}  // namespace

bool ANIMATION_APPLYPLACEMENT(std::int32_t place, TAnimation& current, TAnimation& loaded)
{
    // A refused or unanswered placement must lie outside 0 to 8, so that it ends here with neither
    // animation changed.
    if (place < 0 || place > 8) return false;
    // PLACE holds two choices: PLACE / 3 says which animation adapts and PLACE % 3 says how, with
    // 0 for left top, 1 for centred and 2 for stretched. So 7 is 2 and 1: both grow to a common
    // size, centred.
    const std::int32_t how = place % 3;
    const auto fit = [how](TAnimation& a, std::int32_t w, std::int32_t h) {
        if (how == 2) return a.STRETCH(w, h, kPlacementQuality);
        return a.RESIZE(w, h, how == 0 ? kLeftTop : kCentre);
    };
    switch (place / 3) {
    case 0: return fit(loaded, current.I_WIDTH, current.I_HEIGHT);
    case 1: return fit(current, loaded.I_WIDTH, loaded.I_HEIGHT);
    default: {
        // The common size takes the larger side of each: 100 x 50 and 60 x 80 give 100 x 80.
        const std::int32_t w = std::max(current.I_WIDTH, loaded.I_WIDTH);
        const std::int32_t h = std::max(current.I_HEIGHT, loaded.I_HEIGHT);
        return fit(current, w, h) && fit(loaded, w, h);
    }
    }
}

std::int32_t ANIMATION_PREVIEWINTERVAL(std::int32_t speed)
{
    // The division drops the fraction, so a speed of 30 gives 33. A speed of 0 or less gives 0,
    // and so does one above 1000.
    return speed > 0 ? 1000 / speed : 0;
}

std::int32_t ANIMATION_ROTATEQUALITY(std::int32_t quality)
{
    return std::clamp(quality, 1, 9);
}

// ---- The session ----

void CSpriteEditor::OPEN(const CSprite& sprite)
{
    // The session edits its own animation. The sprite is read here and not written until FINISH.
    THEANIMATION = std::make_unique<TAnimation>(sprite.W, sprite.H);
    THEANIMATION->SETTRANSPARENT(sprite.TRANSP);
    // A sprite without images starts with one empty frame, so there is something to select and
    // draw on. This does not count as a change, because ISCHANGED is cleared below.
    if (sprite.NUMB == 0) THEANIMATION->ADDEMPTY();
    for (std::int32_t i = 0; i < sprite.NUMB; ++i) {
        const TBitmap24 image = sprite.GETBITMAPDI(i);
        THEANIMATION->ADD(image.get());
    }
    ISCHANGED = false;
    SAVECHANGES = false;
    framesChanged = true;
}

// Comes after OPEN, whose animation it selects in and copies.
void CSpriteEditor::SHOWN()
{
    IMAGEINDEX = frameCount() > 0 ? 0 : -1;
    UNDOANIMATION = std::make_unique<TAnimation>(1, 1);
    // The undo copy starts equal to the frames, so an undo before the first edit swaps two equal
    // animations.
    if (THEANIMATION) UNDOANIMATION->ASSIGN(*THEANIMATION);
    PREVIEWCOLOR = ANIMATION_PREVIEWGREY;
    PREVIEWINDEX = 0;
    framesChanged = true;
}

bool CSpriteEditor::CLOSEQUERY()
{
    // Nothing is asked when nothing changed or when saving was already chosen.
    if (!ISCHANGED || SAVECHANGES) return true;
    const common::TDialogButton answer = common::SHOWMESSAGE(
        "Save the changes to the sprite?", common::TDialogKind::Warning, common::DB_YES | common::DB_NO | common::DB_CANCEL);
    if (answer == common::TDialogButton::Cancel) return false;
    // Yes merely sets the flag; FINISH does the writing. No leaves the flag false, so FINISH drops
    // the edits.
    if (answer == common::TDialogButton::Yes) SAVECHANGES = true;
    return true;
}

void CSpriteEditor::CLOSED()
{
    // The undo copy goes, but the edited frames stay, because FINISH still needs them.
    UNDOANIMATION.reset();
}

bool CSpriteEditor::FINISH(CSprite& sprite)
{
    // The result tells the caller whether the sprite was written. Without saving, its images are
    // left as they were.
    const bool saved = ISCHANGED && SAVECHANGES && THEANIMATION;
    if (saved) {
        sprite.CLEARIMAGES();
        for (std::int32_t i = 0; i < THEANIMATION->I_COUNT; ++i) sprite.ADDBITMAP(THEANIMATION->GETBITMAP(i));
    }
    // The session ends here in both cases. Commands called afterwards find no animation and return
    // until OPEN is called again.
    THEANIMATION.reset();
    return saved;
}

// ---- Refreshing ----

void CSpriteEditor::ADAPTINDICES()
{
    // Keeps the selection between -1 and the last frame. After the last of three frames is
    // deleted, index 2 becomes 1; when no frame is left, the count of 0 gives -1.
    if (!THEANIMATION)
        IMAGEINDEX = -1;
    else if (IMAGEINDEX >= THEANIMATION->I_COUNT)
        IMAGEINDEX = THEANIMATION->I_COUNT - 1;
    if (IMAGEINDEX < -1) IMAGEINDEX = -1;
}

std::array<std::string, 3> CSpriteEditor::STATUS() const
{
    const std::int32_t w = THEANIMATION ? THEANIMATION->I_WIDTH : 0;
    const std::int32_t h = THEANIMATION ? THEANIMATION->I_HEIGHT : 0;
    const bool transparent = THEANIMATION && THEANIMATION->I_TRANSPARENT;
    return {" Frames: " + std::to_string(frameCount()), " Size: " + std::to_string(w) + " x " + std::to_string(h),
            transparent ? " Transparent" : " Not transp."};
}

bool CSpriteEditor::TAKEFRAMESCHANGED()
{
    // Reading clears the flag, so one change is reported once. A second reader would miss it.
    return std::exchange(framesChanged, false);
}

void CSpriteEditor::SELECT(std::int32_t index)
{
    IMAGEINDEX = index;
    // An index past the end selects the last frame, and one below -1 selects none.
    ADAPTINDICES();
}

// There is a single undo step: each call overwrites the one before. It must run before the frames
// are altered, since it copies them as they are now.
void CSpriteEditor::keepUndo()
{
    if (!THEANIMATION) return;
    if (!UNDOANIMATION) UNDOANIMATION = std::make_unique<TAnimation>(1, 1);
    UNDOANIMATION->ASSIGN(*THEANIMATION);
}

// For commands that build a whole new animation. The old frames move into the undo slot without
// being copied, so keepUndo must not be called as well. NEWER must not be null and takes over the
// transparency setting. The caller then sets the selection if needed and calls changed.
void CSpriteEditor::replaceFrames(std::unique_ptr<TAnimation> newer)
{
    if (THEANIMATION) newer->SETTRANSPARENT(THEANIMATION->I_TRANSPARENT);
    UNDOANIMATION = std::move(THEANIMATION);
    THEANIMATION = std::move(newer);
}

// Called after the frames were altered, as the selection is fitted to the new frame count.
void CSpriteEditor::changed()
{
    ISCHANGED = true;
    framesChanged = true;
    ADAPTINDICES();
}

// The common path of the commands that work on the frames in place: take the undo copy, run the
// operation, and mark the sprite as changed if it reports success. WITHOUTFRAMES lets the
// operation run on an animation that has a size but no frames.
void CSpriteEditor::transform(const std::function<bool(TAnimation&)>& operation, bool withoutFrames)
{
    if (!THEANIMATION || (!withoutFrames && THEANIMATION->I_COUNT == 0)) return;
    CBusyCursor busy;
    keepUndo();
    if (operation(*THEANIMATION)) changed();
}

// ---- The File menu ----

void CSpriteEditor::NEWSPRITE()
{
    if (!THEANIMATION) return;
    std::int32_t w = THEANIMATION->I_WIDTH, h = THEANIMATION->I_HEIGHT;
    if (!QUERY2VALUES("Create a new sprite", "Width:", w, "Height:", h)) return;
    // A size of 0 or less is dropped before anything is replaced, so the old frames and the undo
    // step stay.
    if (w <= 0 || h <= 0) return;
    auto fresh = std::make_unique<TAnimation>(w, h);
    fresh->ADDEMPTY();
    replaceFrames(std::move(fresh));
    IMAGEINDEX = 0;
    changed();
}

// Adds the files from index FIRST on and stops at the first that fails, with one message. Files
// added before it stay in the sprite.
void CSpriteEditor::addFiles(const std::vector<std::string>& files, std::size_t first, const char* message)
{
    for (std::size_t i = first; i < files.size(); ++i) {
        if (ADDAFILE(files[i])) continue;
        common::SHOWMESSAGE(message, common::TDialogKind::Error);
        break;
    }
}

void CSpriteEditor::CREATEFROMFILE()
{
    if (!THEANIMATION) return;
    const std::vector<std::string> files = common::DIALOGS().openFiles(pictureFiles());
    if (files.empty()) return;
    PREF_SPRITEDIR = DIALOG_FOLDEROF(files.front());
    std::unique_ptr<TAnimation> loaded = TAnimation::CREATEFROMFILE(files.front());
    // Tested before replaceFrames, so a file that cannot be read leaves the frames and the undo
    // step alone.
    if (!loaded || loaded->I_COUNT == 0) return;
    replaceFrames(std::move(loaded));
    // Set anew for each batch, so that the placement is asked for again and not carried over from
    // an earlier command.
    ADDPOSITION = PLACE_ASK;
    // Starts at 1 because the first file has already become the new animation.
    addFiles(files, 1, "Could not load the particular file.");
    IMAGEINDEX = 0;
    changed();
}

void CSpriteEditor::ADDFROMFILE()
{
    if (!THEANIMATION) return;
    const std::vector<std::string> files = common::DIALOGS().openFiles(pictureFiles());
    if (files.empty()) return;
    PREF_SPRITEDIR = DIALOG_FOLDEROF(files.front());
    ADDPOSITION = PLACE_ASK;
    // One undo copy covers the whole batch, so a single undo takes back all added files and any
    // resizing of the old frames.
    keepUndo();
    addFiles(files, 0, "Did not load the particular file.");
    IMAGEINDEX = 0;
    changed();
}

// Appends the frames of one file. It takes no undo copy and does not call changed; the callers do
// both around the batch.
bool CSpriteEditor::ADDAFILE(const std::string& fname)
{
    if (!THEANIMATION) return false;
    const std::unique_ptr<TAnimation> loaded = TAnimation::CREATEFROMFILE(fname);
    if (!loaded || loaded->I_COUNT == 0) return false;
    if (loaded->I_WIDTH != THEANIMATION->I_WIDTH || loaded->I_HEIGHT != THEANIMATION->I_HEIGHT) {
        // The answer stays in ADDPOSITION, so the user is asked at the first file of another size
        // and the same choice serves the rest of the batch. Without a dialog the placement counts
        // as refused.
        if (ADDPOSITION == PLACE_ASK) ADDPOSITION = dialogs.placement ? dialogs.placement() : PLACE_REFUSED;
        // Depending on the choice this resizes the sprite's own frames, the loaded ones or both,
        // so that the sizes match before the frames are added.
        if (!ANIMATION_APPLYPLACEMENT(ADDPOSITION, *THEANIMATION, *loaded)) return false;
    }
    for (std::int32_t i = 0; i < loaded->I_COUNT; ++i)
        if (!THEANIMATION->ADD(loaded->GETBITMAP(i))) return false;
    return true;
}

void CSpriteEditor::SAVEASGIF()
{
    common::SHOWMESSAGE("Not Implemented in the Mac OS X version yet");
}

void CSpriteEditor::SAVEASSTRIP()
{
    if (frameCount() == 0) return;
    common::RFileDialog options{"Save file as", DIALOG_STARTFOLDER(PREF_STRIPDIR), "", BITMAP24_BMPFILTER, ".bmp"};
    std::string path = common::DIALOGS().saveFile(options);
    if (path.empty()) return;
    // A name typed without an extension gets one: "walk" becomes "walk.bmp".
    if (std::filesystem::path(path).extension().empty()) path += ".bmp";
    PREF_STRIPDIR = DIALOG_FOLDEROF(path);
    // The strip is written beside the old file and renamed over it: a failure keeps it.
    if (!THEANIMATION->SAVEASSTRIP(path))
        common::SHOWMESSAGE("Failed to save the strip file " + path, common::TDialogKind::Error);
}

void CSpriteEditor::CREATEFROMSTRIP()
{
    if (!THEANIMATION) return;
    const std::string path = DIALOG_OPENPICTURE(PREF_STRIPDIR);
    if (path.empty()) return;
    // Without a dialog set there is no strip, and the command ends with nothing changed.
    std::unique_ptr<TAnimation> strip = dialogs.stripCreate ? dialogs.stripCreate(path) : nullptr;
    if (!strip || strip->I_COUNT == 0) return;
    replaceFrames(std::move(strip));
    IMAGEINDEX = 0;
    changed();
}

void CSpriteEditor::ADDFROMSTRIP()
{
    if (!THEANIMATION) return;
    const std::string path = DIALOG_OPENPICTURE(PREF_STRIPDIR);
    if (path.empty()) return;
    const std::unique_ptr<TAnimation> strip =
        dialogs.stripAdd ? dialogs.stripAdd(path, THEANIMATION->I_WIDTH, THEANIMATION->I_HEIGHT) : nullptr;
    if (!strip || strip->I_COUNT == 0) return;
    // Taken after the last point where the user can cancel, so a cancelled command keeps the
    // earlier undo step.
    keepUndo();
    for (std::int32_t i = 0; i < strip->I_COUNT; ++i)
        if (!THEANIMATION->ADD(strip->GETBITMAP(i))) break;
    IMAGEINDEX = 0;
    changed();
}

// ---- The Edit menu ----

void CSpriteEditor::UNDO()
{
    if (!THEANIMATION || !UNDOANIMATION) return;
    // The two animations change places, so a second undo brings the undone edit back.
    std::swap(THEANIMATION, UNDOANIMATION);
    framesChanged = true;
    ADAPTINDICES();
}

// The picture is a copy of its own, which later edits of the frame do not alter. Null when no
// frame is selected.
TBitmap24 CSpriteEditor::COPY() const
{
    if (!hasSelection()) return nullptr;
    return BITMAP24_CREATECOPY(THEANIMATION->GETBITMAP(IMAGEINDEX));
}

TBitmap24 CSpriteEditor::CUT()
{
    TBitmap24 copied = COPY();
    // DELETEFRAME takes the undo copy, so a cut is a single undo step.
    if (copied) DELETEFRAME();
    return copied;
}

void CSpriteEditor::PASTE(const CBitmap& picture)
{
    if (!THEANIMATION) return;
    keepUndo();
    const std::unique_ptr<TAnimation> pasted = TAnimation::CREATEFROMGRAPHIC(picture);
    if (pasted->I_COUNT == 0) return;
    pasted->SETTRANSPARENT(THEANIMATION->I_TRANSPARENT);
    if (pasted->I_WIDTH != THEANIMATION->I_WIDTH || pasted->I_HEIGHT != THEANIMATION->I_HEIGHT) {
        // A paste asks each time sizes differ and does not use the answer kept in ADDPOSITION for
        // files.
        const std::int32_t place = dialogs.placement ? dialogs.placement() : PLACE_REFUSED;
        if (!ANIMATION_APPLYPLACEMENT(place, *THEANIMATION, *pasted)) return;
    }
    // Just the first frame of the pasted picture is used. With no selection, index -1, it goes in
    // at 0 and the increment below makes 0 the selected index.
    if (!THEANIMATION->INSERT(std::max(IMAGEINDEX, 0), pasted->GETBITMAP(0))) return;
    IMAGEINDEX += 1;
    changed();
}

void CSpriteEditor::CLEARFRAME()
{
    if (!hasSelection()) return;
    keepUndo();
    // Deleting and inserting at the same index empties the frame while the frame count and the
    // selection stay the same.
    THEANIMATION->DELETE(IMAGEINDEX);
    THEANIMATION->INSERTEMPTY(IMAGEINDEX);
    changed();
}

void CSpriteEditor::DELETEFRAME()
{
    if (!hasSelection()) return;
    keepUndo();
    THEANIMATION->DELETE(IMAGEINDEX);
    // When the last frame was deleted, changed moves the selection to the new last one.
    changed();
}

void CSpriteEditor::MOVELEFT()
{
    if (!canMoveLeft()) return;
    keepUndo();
    THEANIMATION->MOVE(IMAGEINDEX, IMAGEINDEX - 1);
    // The selection follows the moved frame, so repeated moves carry the same frame along.
    IMAGEINDEX -= 1;
    changed();
}

void CSpriteEditor::MOVERIGHT()
{
    if (!canMoveRight()) return;
    keepUndo();
    THEANIMATION->MOVE(IMAGEINDEX, IMAGEINDEX + 1);
    IMAGEINDEX += 1;
    changed();
}

void CSpriteEditor::ADDEMPTY()
{
    if (!THEANIMATION) return;
    keepUndo();
    if (!THEANIMATION->ADDEMPTY()) return;
    // The new frame is at the end, so the last index selects it.
    IMAGEINDEX = THEANIMATION->I_COUNT - 1;
    changed();
}

void CSpriteEditor::INSERTEMPTY()
{
    if (!THEANIMATION) return;
    keepUndo();
    // With no selection the index is -1 and the frame goes in at the start; this also holds for an
    // animation without frames.
    const std::int32_t at = std::clamp(IMAGEINDEX, 0, THEANIMATION->I_COUNT);
    if (!THEANIMATION->INSERTEMPTY(at)) return;
    IMAGEINDEX = at;
    changed();
}

// Runs the image editor on the selected frame and, while it asks for a neighbour through NEXT, on
// further frames in the same call.
void CSpriteEditor::EDITFRAME()
{
    if (!hasSelection() || !dialogs.editImage) return;
    bool first = true;
    std::int32_t next = 0;
    do {
        const std::int32_t count = frameCount();
        // The editor works on a copy, so a cancelled edit leaves the frame untouched.
        const TBitmap24 copy = BITMAP24_CREATECOPY(THEANIMATION->GETBITMAP(IMAGEINDEX));
        // Reset each time round, so that an editor that does not set it ends the loop.
        next = 0;
        if (dialogs.editImage(*copy, count == 1, THEANIMATION->I_TRANSPARENT, first, IMAGEINDEX > 0,
                              IMAGEINDEX < count - 1, next)) {
            // Each accepted frame takes its own undo copy, so after editing several frames in a
            // row an undo takes back the last accepted one.
            keepUndo();
            // A single frame may change size: the animation takes the edited one's.
            if (count == 1) THEANIMATION->RESIZE(copy->width(), copy->height(), 0);
            THEANIMATION->REPLACE(IMAGEINDEX, copy.get());
            changed();
        }
        first = false;
        // With three frames and index 2, a NEXT of 1 gives 3, which is no frame, so the loop ends
        // with index 2 still selected.
        const std::int32_t to = IMAGEINDEX + next;
        if (to < 0 || to >= frameCount()) break;
        IMAGEINDEX = to;
    } while (next != 0);
}

// ---- The Transform menu ----

void CSpriteEditor::MIRROR()
{
    transform([](TAnimation& a) { return a.MIRROR(); });
}

void CSpriteEditor::FLIP()
{
    transform([](TAnimation& a) { return a.FLIP(); });
}

void CSpriteEditor::SHIFT()
{
    // Tested before the question, so the user is not asked for values that could not be used.
    // Several commands below do the same.
    if (frameCount() == 0) return;
    std::int32_t x = 0, y = 0;
    if (!QUERY2VALUES("Shift the images", "horizontal:", x, "vertical:", y)) return;
    transform([&](TAnimation& a) { return a.SHIFT(x, y); });
}

void CSpriteEditor::ROTATE90(bool clockwise)
{
    // Positive angles turn counter-clockwise on screen.
    transform([clockwise](TAnimation& a) { return a.ROTATE(clockwise ? 270 : 90, 1); });
}

void CSpriteEditor::ROTATE180()
{
    transform([](TAnimation& a) { return a.ROTATE(180, 1); });
}

void CSpriteEditor::ROTATE()
{
    if (frameCount() == 0) return;
    std::int32_t angle = 45, quality = 3;
    if (!QUERY2VALUES("Rotate the images", "Angle in degrees (0-360):", angle, "Quality (1-9):", quality)) return;
    // The quality is brought into 1 to 9, so 12 counts as 9. The angle is passed on as it was
    // typed.
    transform([&](TAnimation& a) { return a.ROTATE(angle, ANIMATION_ROTATEQUALITY(quality)); });
}

// KIND: 0 a new canvas size, 1 stretched, 2 scaled inside frames that keep their size.
void CSpriteEditor::resizeItem(const std::string& caption, bool showQuality, bool showAnchor, std::int32_t kind)
{
    // A new canvas size also makes sense without frames, as the animation has a size of its own.
    // The other kinds need an image to scale. The last argument of transform below makes the same
    // exception.
    if (!THEANIMATION || !dialogs.resize || (kind != 0 && frameCount() == 0)) return;
    const std::optional<RResizeAnswer> answer =
        dialogs.resize(caption, showQuality, showAnchor, THEANIMATION->I_WIDTH, THEANIMATION->I_HEIGHT);
    if (!answer) return;
    const RResizeAnswer r = *answer;
    transform(
        [&](TAnimation& a) {
            if (kind == 0) return a.RESIZE(r.width, r.height, r.corner);
            if (kind == 1) return a.STRETCH(r.width, r.height, r.quality);
            return a.SCALESIZE(r.width, r.height, r.quality, r.corner);
        },
        kind == 0);
}

void CSpriteEditor::RESIZECANVAS()
{
    resizeItem("Resize", false, true, 0);
}

void CSpriteEditor::STRETCH()
{
    resizeItem("Stretch Images", true, false, 1);
}

void CSpriteEditor::SCALE()
{
    resizeItem("Scale Images", true, true, 2);
}

// ---- The Images menu ----

void CSpriteEditor::CYCLELEFT()
{
    // The first frame goes to the end: 0, 1, 2 becomes 1, 2, 0. The selected index stays, so it
    // now names another frame.
    transform([](TAnimation& a) {
        a.MOVE(0, a.I_COUNT - 1);
        return true;
    });
}

void CSpriteEditor::CYCLERIGHT()
{
    // The last frame goes to the front: 0, 1, 2 becomes 2, 0, 1.
    transform([](TAnimation& a) {
        a.MOVE(a.I_COUNT - 1, 0);
        return true;
    });
}

void CSpriteEditor::BLACKWHITE()
{
    transform([](TAnimation& a) { return a.BW(); });
}

// MODE is 0 to set one hue, 1 to shift the hues and 2 to replace a range of hues. It is passed to
// the dialog too, so both must agree on these numbers.
void CSpriteEditor::hueItem(std::int32_t mode)
{
    if (frameCount() == 0 || !dialogs.hue) return;
    const std::optional<RHueAnswer> answer = dialogs.hue(mode, THEANIMATION->GETBITMAP(0), THEANIMATION->I_TRANSPARENT);
    if (!answer) return;
    const RHueAnswer h = *answer;
    transform([&](TAnimation& a) {
        if (mode == 1) return a.SHIFTHUE(h.hue);
        // The range reaches PRECISION to each side of the old hue: 100 with 10 covers 90 to 110.
        if (mode == 2) return a.SETHUEPARTIAL(h.oldHue - h.precision, h.oldHue + h.precision, h.hue);
        return a.SETHUE(h.hue);
    });
}

void CSpriteEditor::COLORIZE()
{
    hueItem(0);
}

void CSpriteEditor::COLORIZEPARTIAL()
{
    hueItem(2);
}

void CSpriteEditor::SHIFTHUE()
{
    hueItem(1);
}

void CSpriteEditor::INTENSITY()
{
    if (frameCount() == 0 || !dialogs.value) return;
    const std::optional<RValueAnswer> answer = dialogs.value(THEANIMATION->GETBITMAP(0), THEANIMATION->I_TRANSPARENT);
    if (!answer) return;
    // The saturation is changed after the value, and just when the first step succeeded.
    transform([&](TAnimation& a) { return a.CHANGEVALUE(answer->value) && a.CHANGESATURATION(answer->saturation); });
}

void CSpriteEditor::INVERT()
{
    transform([](TAnimation& a) { return a.INVERT(); });
}

void CSpriteEditor::FADE()
{
    if (frameCount() == 0) return;
    std::int32_t amount = 128;
    if (!QUERY1VALUE("Fade to a color", "Amount (0-256):", amount)) return;
    const std::optional<std::int32_t> taken = IMAGE_AMOUNT256(amount);
    // No result from IMAGE_AMOUNT256 ends the command before a colour is asked for and before the
    // undo copy is taken.
    if (!taken) return;
    const std::optional<std::int32_t> col = EDITORDIALOGS().colour(0);
    if (!col) return;
    transform([&](TAnimation& a) { return a.FADE(*col, *taken); });
}

void CSpriteEditor::TRANSPARENCY()
{
    if (frameCount() == 0) return;
    std::int32_t amount = 128;
    if (!QUERY1VALUE("Screen door transparency", "Transparency (0-256):", amount)) return;
    const std::optional<std::int32_t> taken = IMAGE_AMOUNT256(amount);
    if (!taken) return;
    transform([&](TAnimation& a) { return a.TRANSPARENCY(*taken); });
}

void CSpriteEditor::BLUR()
{
    if (frameCount() == 0) return;
    std::int32_t amount = 3;
    if (!QUERY1VALUE("Blurring the Images", "Amount of blur (1-9):", amount)) return;
    const std::optional<std::int32_t> taken = IMAGE_BLURAMOUNT(amount);
    if (!taken) return;
    transform([&](TAnimation& a) { return a.BLUR(*taken); });
}

void CSpriteEditor::OUTLINE(bool inside)
{
    if (frameCount() == 0) return;
    const std::optional<std::int32_t> col = EDITORDIALOGS().colour(0);
    if (!col) return;
    const common::TDialogButton answer = common::SHOWMESSAGE(
        "Remove the current image?", common::TDialogKind::Confirmation, common::DB_YES | common::DB_NO | common::DB_CANCEL);
    // Yes and No both draw the outline and differ in whether the image is removed; Cancel ends the
    // command with nothing changed.
    if (answer == common::TDialogButton::Cancel) return;
    const bool replace = answer == common::TDialogButton::Yes;
    transform([&](TAnimation& a) { return a.OUTLINE(*col, inside, replace); });
}

void CSpriteEditor::CROP()
{
    if (frameCount() == 0) return;
    std::int32_t border = 1;
    if (!QUERY1VALUE("Cropping the Images", "Border:", border)) return;
    // A negative border counts as 0.
    transform([&](TAnimation& a) { return a.CROP(std::max(border, 0)); });
}

// ---- The Animation menu ----

void CSpriteEditor::CREATEANIMATION(std::int32_t kind, std::int32_t val1, std::int32_t val2, std::int32_t val3)
{
    // Builds a new animation from the present one by KIND. The meaning of VAL1 to VAL3 depends on
    // the kind; VAL1 is the number of frames except for kinds 2 and 3, which ignore it.
    if (frameCount() == 0) return;
    CBusyCursor busy;
    const TAnimation& a = *THEANIMATION;
    std::unique_ptr<TAnimation> made;
    switch (kind) {
    case 0: made = ANIMATION_SETLENGTH(a, val1); break;
    case 1: made = ANIMATION_STRETCH(a, val1); break;
    case 2: made = ANIMATION_REVERSE(a); break;
    case 3: made = ANIMATION_ADDREVERSE(a); break;
    case 4: made = ANIMATION_TRANSLATE(a, val1, val2, val3); break;
    case 5: made = ANIMATION_ROTATE(a, val1, val2, val3); break;
    case 6: made = ANIMATION_COLORIZE(a, val1, val2); break;
    case 7: made = ANIMATION_FADETOCOLOR(a, val1, val2); break;
    case 8: made = ANIMATION_SHRINK(a, val1, val2, val3); break;
    case 9: made = ANIMATION_GROW(a, val1, val2, val3); break;
    case 10: made = ANIMATION_DISAPPEAR(a, val1); break;
    case 11: made = ANIMATION_FLATTEN(a, val1, val2, val3); break;
    case 12: made = ANIMATION_RAISE(a, val1, val2, val3); break;
    default: return;
    }
    // The source frames are passed as const, so when no result comes back the sprite and its undo
    // step are as before.
    if (!made) return;
    replaceFrames(std::move(made));
    changed();
}

// Asks for a number of frames, offering the present count. Gives nothing when there are no frames,
// when the user cancels or when the number is below LEAST, so callers test one result for all
// three.
std::optional<std::int32_t> CSpriteEditor::askCount(const std::string& title, std::int32_t least)
{
    if (frameCount() == 0) return std::nullopt;
    std::int32_t n = frameCount();
    if (!QUERY1VALUE(title, "Number of frames:", n) || n < least) return std::nullopt;
    return n;
}

void CSpriteEditor::SETLENGTH()
{
    if (const std::optional<std::int32_t> n = askCount("Animation Length", 1)) CREATEANIMATION(0, *n);
}

void CSpriteEditor::STRETCHSEQUENCE()
{
    if (const std::optional<std::int32_t> n = askCount("Animation Stretch", 1)) CREATEANIMATION(1, *n);
}

void CSpriteEditor::REVERSE()
{
    // The 0 fills the place of a frame count, which this kind does not use.
    CREATEANIMATION(2, 0);
}

void CSpriteEditor::ADDREVERSE()
{
    CREATEANIMATION(3, 0);
}

void CSpriteEditor::TRANSLATESEQUENCE()
{
    if (frameCount() == 0) return;
    std::int32_t n = frameCount(), dx = 0, dy = 0;
    // Fewer than two frames ends the command silently, as a cancel does.
    if (!QUERY3VALUES("Animation Translate", "Number of frames:", n, "horizontal:", dx, "vertical:", dy) || n < 2)
        return;
    CREATEANIMATION(4, n, dx, dy);
}

void CSpriteEditor::ROTATESEQUENCE(bool clockwise)
{
    if (frameCount() == 0) return;
    std::int32_t n = frameCount(), degrees = 360;
    if (!QUERY2VALUES("Animation Rotate", "Number of frames:", n, "Degrees (0-360):", degrees) || n < 2) return;
    // Positive angles turn counter-clockwise, so a clockwise turn is passed as a negative one: 90
    // becomes -90.
    CREATEANIMATION(5, n, kSequenceQuality, clockwise ? -degrees : degrees);
}

void CSpriteEditor::COLORIZESEQUENCE()
{
    const std::optional<std::int32_t> n = askCount("Animation Colorize", 2);
    if (!n || !dialogs.hue) return;
    const std::optional<RHueAnswer> answer = dialogs.hue(0, THEANIMATION->GETBITMAP(0), THEANIMATION->I_TRANSPARENT);
    // The colour dialog shows the first frame, which exists because askCount gives no number
    // without frames.
    if (answer) CREATEANIMATION(6, *n, answer->hue);
}

void CSpriteEditor::FADESEQUENCE()
{
    const std::optional<std::int32_t> n = askCount("Animation Fade", 2);
    if (!n) return;
    const std::optional<std::int32_t> col = EDITORDIALOGS().colour(0);
    if (col) CREATEANIMATION(7, *n, *col);
}

void CSpriteEditor::DISAPPEAR()
{
    if (const std::optional<std::int32_t> n = askCount("Animation Disappear", 2)) CREATEANIMATION(10, *n);
}

// CORNER is handed on as VAL3, the anchor of the scaling, after the fixed quality. GROW, FLATTEN
// and RAISE pass theirs in the same way.
void CSpriteEditor::SHRINK(std::int32_t corner)
{
    if (const std::optional<std::int32_t> n = askCount("Animation Shrink", 2))
        CREATEANIMATION(8, *n, kSequenceQuality, corner);
}

void CSpriteEditor::GROW(std::int32_t corner)
{
    if (const std::optional<std::int32_t> n = askCount("Animation Grow", 2))
        CREATEANIMATION(9, *n, kSequenceQuality, corner);
}

void CSpriteEditor::FLATTEN(std::int32_t corner)
{
    if (const std::optional<std::int32_t> n = askCount("Animation Flatten", 2))
        CREATEANIMATION(11, *n, kSequenceQuality, corner);
}

void CSpriteEditor::RAISE(std::int32_t corner)
{
    if (const std::optional<std::int32_t> n = askCount("Animation Raise", 2))
        CREATEANIMATION(12, *n, kSequenceQuality, corner);
}

// Shared by OVERLAY and MORPH: asks for the length first, then for the file with the second
// animation. Cancelling either question changes nothing.
void CSpriteEditor::combine(const std::string& title, std::int32_t least, bool morph)
{
    const std::optional<std::int32_t> n = askCount(title, least);
    if (!n) return;
    const std::string path = common::DIALOGS().openFile(pictureFiles());
    if (path.empty()) return;
    CBusyCursor busy;
    const std::unique_ptr<TAnimation> second = TAnimation::CREATEFROMFILE(path);
    if (!second) return;
    // The second animation is brought to the sprite's frame size before the two are combined. It
    // was just read from the file, so the sprite's own frames are not scaled.
    second->STRETCH(THEANIMATION->I_WIDTH, THEANIMATION->I_HEIGHT, kSequenceQuality);
    std::unique_ptr<TAnimation> made =
        morph ? ANIMATION_MORPH(*THEANIMATION, *second, *n) : ANIMATION_OVERLAY(*THEANIMATION, *second, *n);
    if (!made) return;
    replaceFrames(std::move(made));
    changed();
}

void CSpriteEditor::OVERLAY()
{
    combine("Animation Overlay", 1, false);
}

void CSpriteEditor::MORPH()
{
    combine("Animation Morph", 2, true);
}

// ---- The preview ----

TBitmap24 CSpriteEditor::PREVIEWFRAME()
{
    // Each call returns the next frame of the preview and moves PREVIEWINDEX on, so it should be
    // called once per timer step and not for a mere repaint.
    if (!THEANIMATION) return nullptr;
    // The preview colour is laid down first, so it shows through wherever a transparent frame lets
    // it.
    TBitmap24 shown = BITMAP24_CREATECOLOR(THEANIMATION->I_WIDTH, THEANIMATION->I_HEIGHT, PREVIEWCOLOR);
    if (THEANIMATION->I_COUNT == 0) return shown;
    // Checked before use because frames may have been removed since the last call. With three
    // frames the calls show 0, 1, 2 and then 0 again.
    if (PREVIEWINDEX >= THEANIMATION->I_COUNT || PREVIEWINDEX < 0) PREVIEWINDEX = 0;
    BITMAP24_DRAW(*shown, 0, 0, *THEANIMATION->GETBITMAP(PREVIEWINDEX), THEANIMATION->I_TRANSPARENT);
    ++PREVIEWINDEX;
    return shown;
}

}  // namespace vorge
