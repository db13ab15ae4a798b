// Background_Form.cpp: the background window's handlers and its picture.
#include "Forms/Background/Background_Form.h"

#include "Support/Support_Dialog.h"
#include "Support/Support_Various.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

// Exclusive-or with white flips every colour bit, so the outline differs from whatever lies below:
// 0x204060 becomes 0xDFBF9F.
constexpr TGraphicsColor kPen = 0xFFFFFF;
constexpr TGraphicsColor kNewImage = 0xFFFFFF;

}  // namespace

TBitmap24 BACKGROUND_FORMPICTURE(const CBackground& background)
{
    TBitmap24 shown = background.GETBITMAPDD();
    if (!shown || !background.I_ISTILESET) return shown;
    const std::int32_t tw = background.I_TILEWIDTH, th = background.I_TILEHEIGHT;
    if (tw <= 2 || th <= 2) return shown;
    // The distance between tile starts, in 64 bits so that large values from a background do not
    // overflow. With width 64, separation 2 and offset 1, column 2 starts at 2 * 66 + 1 = 133.
    const std::int64_t stepX = std::int64_t(tw) + background.I_TILEHSEP;
    const std::int64_t stepY = std::int64_t(th) + background.I_TILEVSEP;
    // The count includes one column and row past the whole tiles, for a tile cut off by the edge:
    // an image 100 wide with tiles of 32 gives i from 0 to 3, the last starting at 96.
    for (std::int32_t i = 0; i <= background.W / tw; ++i)
        for (std::int32_t j = 0; j <= background.H / th; ++j) {
            const std::int64_t x = i * stepX + background.I_TILEXOFF, y = j * stepY + background.I_TILEYOFF;
            // Tiles that start past the image draw nothing.
            if (x >= shown->width() || y >= shown->height()) continue;
            BITMAP24_XORRECT(*shown, int(x), int(y), int(x + tw), int(y + th), kPen, false);
        }
    return shown;
}

// THEBACKGROUND can be null, so the picture and the edit handlers test it before they use it.
CBackgroundProperties::CBackgroundProperties(std::int32_t index)
    : THEBACKGROUND(BACKGROUND_DATA(index)), INDEX(index), keeper(BACKGROUNDS, index)
{
}

TBitmap24 CBackgroundProperties::PICTURE() const
{
    if (!THEBACKGROUND) return nullptr;
    return BACKGROUND_FORMPICTURE(*THEBACKGROUND);
}

bool CBackgroundProperties::tilesShown() const
{
    return PREF_ADVANCED && THEBACKGROUND && THEBACKGROUND->I_ISTILESET;
}

bool CBackgroundProperties::NAMECHANGED(std::string_view text)
{
    return THEBACKGROUND && keeper.RENAME(text);
}

bool CBackgroundProperties::LOADBACKGROUND()
{
    if (!THEBACKGROUND) return false;
    const std::string path = DIALOG_OPENPICTURE(PREF_BACKGROUNDDIR);
    // An empty path ends the handler with no message and no change recorded.
    if (path.empty()) return false;
    if (!THEBACKGROUND->LOADFROMFILE(path))
        common::SHOWMESSAGE("Failed to load the file.", common::TDialogKind::Error);
    keeper.CHANGE();
    BACKGROUND_ICON_CHANGED(INDEX);
    return true;
}

bool CBackgroundProperties::EDITBACKGROUND(const TBackgroundImageEditor& edit)
{
    if (!THEBACKGROUND || !edit) return false;
    TBitmap24 image = THEBACKGROUND->GETBITMAPDI();
    if (!image) image = BITMAP24_CREATECOLOR(BACKGROUND_NEWSIDE, BACKGROUND_NEWSIDE, kNewImage);
    // When the editor returns false, nothing is assigned, no change is recorded and the icon is
    // not refreshed.
    if (!edit(*image, true, THEBACKGROUND->TRANSP)) return false;
    THEBACKGROUND->ASSIGNBITMAP(image.get());
    keeper.CHANGE();
    BACKGROUND_ICON_CHANGED(INDEX);
    return true;
}

bool CBackgroundProperties::TRANSPARENT(bool on)
{
    return THEBACKGROUND && keeper.STORE(THEBACKGROUND->TRANSP, on);
}

bool CBackgroundProperties::SMOOTH(bool on)
{
    return THEBACKGROUND && keeper.STORE(THEBACKGROUND->I_SMOOTH, on);
}

bool CBackgroundProperties::PRELOAD(bool on)
{
    return THEBACKGROUND && keeper.STORE(THEBACKGROUND->I_PRELOAD, on);
}

bool CBackgroundProperties::TILESET(bool on)
{
    return THEBACKGROUND && keeper.STORE(THEBACKGROUND->I_ISTILESET, on);
}

// The member pointer picks the tile number, so one handler serves all the tile fields of the
// window.
bool CBackgroundProperties::TILEVALUE(std::int32_t CBackground::*field, std::int32_t value)
{
    return THEBACKGROUND && keeper.STORE(THEBACKGROUND->*field, value);
}

}  // namespace vorge
