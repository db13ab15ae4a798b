// Sprite_Form.cpp: the sprite window's handlers and its picture.
#include "Forms/Sprite/Sprite_Form.h"

#include <algorithm>

#include "Support/Support_Dialog.h"
#include "Support/Support_Various.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

// Exclusive or with full white inverts a pixel, 0x204060 to 0xDFBF9F, so the lines stand out on
// dark and light pictures alike.
constexpr TGraphicsColor kPen = 0xFFFFFF;
// How far the origin's cross reaches each way.
constexpr int kCrossArm = 32;

}  // namespace

// Gives the picture to show for one image, or null when the sprite has no bitmap for the index.
// showOrigin governs the bounding box as well as the cross.
TBitmap24 SPRITE_FORMPICTURE(const CSprite& sprite, std::int32_t index, bool showOrigin)
{
    TBitmap24 shown = sprite.GETBITMAPDD(index);
    if (shown && sprite.TRANSP) {
        // The user sees what transparency takes away: the checker shows through.
        const TBitmap24 image = sprite.GETBITMAPDI(index);
        for (int y = 0; y < shown->height(); ++y)
            for (int x = 0; x < shown->width(); ++x) {
                // Whole division gives the cell's column and row, and an even sum is light. With a
                // side of S, pixel (0, 0) is light, (S, 0) is dark and (S, S) is light again.
                const bool light = (x / SPRITE_CHECKERSIDE + y / SPRITE_CHECKERSIDE) % 2 == 0;
                // Only the low byte of the checker colour is used, for all three channels, so both
                // constants must be greys.
                const auto grey = std::uint8_t((light ? SPRITE_CHECKERLIGHT : SPRITE_CHECKERDARK) & 0xFF);
                BITMAP24_SETPIXEL(*shown, x, y, TRGB{grey, grey, grey});
            }
        // The checker has already replaced every pixel, so the image is drawn over it; without an
        // image the bare checker remains.
        if (image) BITMAP24_DRAW(*shown, 0, 0, *image, true);
    }
    if (!shown || !showOrigin) return shown;
    const int x = sprite.XORIG, y = sprite.YORIG;
    // An origin of (10, 20) gives a horizontal line from x = -22 to x = 42, so the ends may lie
    // outside the picture.
    BITMAP24_XORLINE(*shown, x - kCrossArm, y, x + kCrossArm, y, kPen);
    BITMAP24_XORLINE(*shown, x, y - kCrossArm, x, y + kCrossArm, kPen);
    // The box's right and bottom are inside it.
    const common::TRect& box = sprite.BBOX;
    // A box from 0 to 31 is passed as 0 to 32, since the right and bottom given here lie one past
    // the last pixel.
    BITMAP24_XORRECT(*shown, box.left, box.top, box.right + 1, box.bottom + 1, kPen, false);
    return shown;
}

CSpriteProperties::CSpriteProperties(std::int32_t index)
    : THESPRITE(SPRITE_DATA(index)), INDEX(index), keeper(SPRITES, index)
{
}

bool CSpriteProperties::showsOrigin()
{
    // Both preferences must be on. PICTUREMOUSE asks the same question, so a click moves the
    // origin only while its cross is drawn.
    return PREF_ADVANCED && PREF_SPRITEORIGIN;
}

TBitmap24 CSpriteProperties::PICTURE() const
{
    if (!THESPRITE) return nullptr;
    return SPRITE_FORMPICTURE(*THESPRITE, IMGNUMB, showsOrigin());
}

bool CSpriteProperties::NAMECHANGED(std::string_view text)
{
    return THESPRITE && keeper.RENAME(text);
}

bool CSpriteProperties::LOADSPRITE()
{
    if (!THESPRITE) return false;
    const std::string path = DIALOG_OPENPICTURE(PREF_SPRITEDIR);
    if (path.empty()) return false;
    if (!THESPRITE->LOADFROMFILE(path)) {
        common::SHOWMESSAGE("Failed to load the file.", common::TDialogKind::Error);
        return false;
    }
    // The new file may hold fewer images than the old one, so the shown image goes back to the
    // first.
    IMGNUMB = 0;
    keeper.CHANGE();
    SPRITE_ICON_CHANGED(INDEX);
    return true;
}

// For a sprite already altered elsewhere: it does the same follow-up as a load, without touching
// the sprite's data.
void CSpriteProperties::EDITED()
{
    IMGNUMB = 0;
    keeper.CHANGE();
    SPRITE_ICON_CHANGED(INDEX);
}

void CSpriteProperties::PREVIOUS()
{
    if (previousShown()) --IMGNUMB;
}

void CSpriteProperties::NEXT()
{
    if (nextShown()) ++IMGNUMB;
}

bool CSpriteProperties::TRANSPARENT(bool on)
{
    if (!THESPRITE || on == THESPRITE->TRANSP) return false;
    // The flag goes through the sprite's own setter instead of keeper.STORE, so the change has to
    // be marked separately.
    THESPRITE->SETTRANSPARENT(on);
    keeper.CHANGE();
    return true;
}

bool CSpriteProperties::SMOOTH(bool on)
{
    return THESPRITE && keeper.STORE(THESPRITE->I_SMOOTH, on);
}

bool CSpriteProperties::PRELOAD(bool on)
{
    return THESPRITE && keeper.STORE(THESPRITE->I_PRELOAD, on);
}

bool CSpriteProperties::PRECISE(bool on)
{
    return THESPRITE && keeper.STORE(THESPRITE->COLCHECK, on);
}

bool CSpriteProperties::ORIGINX(std::int32_t x)
{
    return THESPRITE && keeper.STORE(THESPRITE->XORIG, x);
}

bool CSpriteProperties::ORIGINY(std::int32_t y)
{
    return THESPRITE && keeper.STORE(THESPRITE->YORIG, y);
}

void CSpriteProperties::CENTER()
{
    if (!THESPRITE) return;
    // Whole division rounds down, so a width of 33 puts the origin at 16. The clamp keeps it
    // within 0 and SPRITE_FIELDMOST.
    THESPRITE->XORIG = std::clamp(THESPRITE->W / 2, 0, SPRITE_FIELDMOST);
    THESPRITE->YORIG = std::clamp(THESPRITE->H / 2, 0, SPRITE_FIELDMOST);
    keeper.CHANGE();
}

bool CSpriteProperties::BBOXMODE(std::int32_t mode)
{
    // The mode is stored before the box is computed. Choosing the manual mode keeps the present
    // box as the starting point, and choosing the current mode again computes nothing.
    if (!THESPRITE || !keeper.STORE(THESPRITE->BBOXMODE, mode)) return false;
    if (mode != BBOX_MANUAL) THESPRITE->COMPUTEBOUNDINGBOX();
    return true;
}

bool CSpriteProperties::BBOXEDGE(TBoxEdge edge, std::int32_t value)
{
    if (!THESPRITE) return false;
    common::TRect& box = THESPRITE->BBOX;
    // A reference to the chosen edge lets one STORE call compare and write it in place.
    std::int32_t& field = edge == TBoxEdge::Left    ? box.left
                          : edge == TBoxEdge::Right ? box.right
                          : edge == TBoxEdge::Top   ? box.top
                                                    : box.bottom;
    // Only the edge edited is stored: the others keep what they hold, even a value no
    // field could show.
    return keeper.STORE(field, value);
}

bool CSpriteProperties::PICTUREMOUSE(std::int32_t x, std::int32_t y)
{
    if (!THESPRITE || !showsOrigin()) return false;
    // Both coordinates are compared together, so a move in x and y marks one change and a repeated
    // position marks none.
    if (x == THESPRITE->XORIG && y == THESPRITE->YORIG) return false;
    THESPRITE->XORIG = x;
    THESPRITE->YORIG = y;
    keeper.CHANGE();
    return true;
}

}  // namespace vorge
