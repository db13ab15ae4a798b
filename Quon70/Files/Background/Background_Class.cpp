// Background_Class.cpp: the background record, its builders, its texture and its draws.
#include "Background/Background_Class.h"

#include <filesystem>
#include <numbers>

#include "Background/Background_Record.h"
#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_Picture.h"
#include "Graphics/Graphics_Texture.h"
#include "SDL/SDL_Logger.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_Stream.h"

namespace quon {

namespace {

// Holds one image with its size and flags, and the id of the texture made from it, which the draws
// hand to the texture service. Picture files, bitmaps, colours, gradients and copies end in
// INITTEXTURE, so their texture is made at once where there is a device. A record only fills the
// fields, and INITTEXTURE has to run before it can be drawn. Loaders and builders make their new
// image first and clear the old one afterwards, whereas LOADFROMSTREAM clears at the start.
constexpr double kRadians = std::numbers::pi / 180;

}  // namespace

// I_BITMAP frees itself, but I_TEX is a plain number, so its texture has to be given back here.
CBackground::~CBackground() { FREETEXTURE(); }

// Also gives up the texture id, so an INITTEXTURE that follows starts from -1 and not from the old
// id.
void CBackground::CLEAR()
{
    FREETEXTURE();
    I_BITMAP.reset();
    I_W = 0;
    I_H = 0;
    I_TRANSP = false;
    I_SMOOTH = false;
    I_PRELOAD = false;
}

// The old content is gone even when the record is refused. Reading goes into a local record, so a
// refusal leaves the background empty and not half filled.
bool CBackground::LOADFROMSTREAM(common::CStream& str)
{
    CLEAR();
    common::RBackgroundRecord record;
    if (!common::readGameRecord(str, record)) return false;
    fromRecord(std::move(record));
    return true;
}

// The size comes from the record's own fields, where setImage measures the image. DRAWSTRETCHED
// divides by these numbers. The image is moved out, so the caller's record is used up.
void CBackground::fromRecord(common::RBackgroundRecord&& record)
{
    CLEAR();
    I_W = record.width;
    I_H = record.height;
    I_TRANSP = record.transparent;
    I_SMOOTH = record.smooth;
    I_PRELOAD = record.preload;
    I_BITMAP = std::move(record.image);
}

// The image comes by value, so CLEAR cannot touch it while it drops the old one.
void CBackground::setImage(common::CBitmap32 image, bool transp, bool smooth, bool preload)
{
    CLEAR();
    I_TRANSP = transp;
    I_SMOOTH = smooth;
    I_PRELOAD = preload;
    // Measured before the move below, after which the parameter can no longer be relied on for its
    // size.
    I_W = image.WIDTH();
    I_H = image.HEIGHT();
    I_BITMAP = std::move(image);
    INITTEXTURE();
}

// Every format the picture loader reads is accepted, whatever the file's extension.
bool CBackground::LOADFROMFILE(const std::string& fname, bool transp, bool smooth, bool preload, bool usealpha)
{
    // With an error code the check gives false for a path that cannot be examined, instead of
    // throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(fname, error)) return false;
    common::RPicture picture;
    if (!common::PICTURE_LOADFROMFILE(fname, picture)) return false;
    // With usealpha the image is made with transp and smooth both off, yet setImage still stores
    // the flags as the caller gave them.
    common::CBitmap32 image = usealpha ? common::CBitmap32::CREATEFROMGRAPHICS(picture, false, false, true)
                                       : common::CBitmap32::CREATEFROMGRAPHICS(picture, transp, smooth, false);
    // Every refusal returns before setImage, so a file that cannot be used leaves the present
    // image and texture as they were.
    if (!image.CREATED()) return false;
    setImage(std::move(image), transp, smooth, preload);
    return true;
}

// Unlike LOADFROMFILE, the alpha path here passes transp and smooth on to the conversion. Nothing
// is returned, so a caller learns of a refusal only by looking at the fields.
void CBackground::CREATEFROMBITMAP(const common::CBitmap* bbb, bool transp, bool smooth, bool preload, bool usealpha)
{
    if (bbb == nullptr) return;
    common::CBitmap32 image = usealpha ? common::bitmap32WithAlpha(*bbb, transp, smooth)
                                       : common::CBitmap32::CREATEFROMBITMAP(bbb, transp, smooth);
    // A bitmap that gives no image (no pixels, or too large) changes nothing.
    if (!image.CREATED()) return;
    setImage(std::move(image), transp, smooth, preload);
}

void CBackground::CREATECOLOR(std::int32_t w, std::int32_t h, common::TGraphicsColor col, bool preload)
{
    // The image is complete before setImage clears the old one. Transparent and smooth are stored
    // as false.
    setImage(common::CBitmap32::CREATECOLOR(w, h, col), false, false, preload);
}

void CBackground::CREATEGRADIENT(std::int32_t w, std::int32_t h, common::TGraphicsColor col1,
                                 common::TGraphicsColor col2, std::int32_t kind, bool preload)
{
    setImage(common::CBitmap32::CREATEGRADIENT(w, h, col1, col2, kind), false, false, preload);
}

// Changes this image's pixels in place and keeps its size and flags. Does nothing unless both
// backgrounds hold an image.
void CBackground::SETALPHAFROMBACKGROUND(const CBackground& back)
{
    if (!I_BITMAP || !back.I_BITMAP) return;
    I_BITMAP->SETALPHAFROMBITMAP(*back.I_BITMAP);
    // The texture was made from the pixels before the change, so it has to be made again; the
    // present id goes along.
    INITTEXTURE();
}

// Copies the fields but not I_TEX: the copy makes a texture of its own, so that freeing one
// background does not take the other's.
void CBackground::ASSIGN(const CBackground& back)
{
    // On itself, CLEAR would destroy the image before it could be copied.
    if (&back == this) return;
    CLEAR();
    I_W = back.I_W;
    I_H = back.I_H;
    I_TRANSP = back.I_TRANSP;
    I_SMOOTH = back.I_SMOOTH;
    I_PRELOAD = back.I_PRELOAD;
    I_BITMAP = back.I_BITMAP;
    INITTEXTURE();
}

// Without a renderer (before the window opens) the texture stays -1; the start-up's
// texture pass makes it.
void CBackground::INITTEXTURE()
{
    // An id kept through a mode change gets its image back: games store the ids.
    I_TEX = GR_TEXTURE_RENEWABLE(I_TEX, I_BITMAP.has_value());
    // I_TEX keeps what the line above gave it, so a later call can still make the texture under
    // that id.
    if (!I_BITMAP || !GR_CONTEXT().hasDevice()) return;
    I_TEX = GR_TEXTURE_CREATE_DIRECT(&*I_BITMAP, I_TEX);
    // A failure is only logged. The image stays, so another INITTEXTURE can try again.
    if (I_TEX < 0) common::LOGWARNING("Could not init texture", "CBackground.InitTexture");
    if (I_PRELOAD) GR_TEXTURE_PRELOAD(I_TEX);
}

// Without a device the id is just dropped. Setting -1 makes a second call harmless, as when the
// destructor runs after CLEAR.
void CBackground::FREETEXTURE()
{
    if (I_TEX >= 0 && GR_CONTEXT().hasDevice()) GR_TEXTURE_FREE(I_TEX);
    I_TEX = -1;
}

// I_TEX and I_BITMAP stay, unlike in FREETEXTURE, because INITTEXTURE needs both to rebuild the
// texture.
void CBackground::releaseTexture()
{
    if (GR_CONTEXT().hasDevice()) GR_TEXTURE_RELEASE(I_TEX);
}

// The caller owns the bitmap; null when there is no image.
std::unique_ptr<common::CBitmap> CBackground::GETBITMAP24() const
{
    return I_BITMAP ? I_BITMAP->CREATEBITMAP24() : nullptr;
}

// None of the draws tests I_TEX: an id of -1 is passed on as it is, and the texture service has to
// deal with it.
void CBackground::DRAWSIMPLE(double x, double y) const { GR_TEXTURE_DRAW_SIMPLE(I_TEX, x, y); }

void CBackground::DRAW(double x, double y, double xscale, double yscale, double angle, common::TGraphicsColor color,
                       double alpha) const
{
    // The two zeros put the reference point at the top-left corner. The service gets radians: 90
    // degrees becomes about 1.571.
    GR_TEXTURE_DRAW(I_TEX, 0, 0, x, y, xscale, yscale, angle * kRadians, color, alpha);
}

void CBackground::DRAWSTRETCHED(double x, double y, double w, double h, common::TGraphicsColor color,
                                double alpha) const
{
    // Keeps the divisions below from a zero size, and draws nothing for a target of no or negative
    // size.
    if (w <= 0 || h <= 0 || I_W <= 0 || I_H <= 0) return;
    // The wanted size becomes a scale: an image 64 wide drawn 160 wide gets 160 / 64 = 2.5.
    GR_TEXTURE_DRAW(I_TEX, 0, 0, x, y, w / I_W, h / I_H, 0, color, alpha);
}

// The part is not clipped to I_W and I_H here. It is drawn unrotated, hence the 0 before the
// colour.
void CBackground::DRAWPART(double xo, double yo, double w, double h, double x, double y, double xscale, double yscale,
                           common::TGraphicsColor color, double alpha) const
{
    GR_TEXTURE_DRAW_PART(I_TEX, xo, yo, w, h, x, y, xscale, yscale, 0, color, alpha);
}

void CBackground::DRAWGENERAL(double xo, double yo, double w, double h, double x, double y, double xscale,
                              double yscale, double angle, common::TGraphicsColor c1, common::TGraphicsColor c2,
                              common::TGraphicsColor c3, common::TGraphicsColor c4, double alpha) const
{
    // Only the angle is converted; the four colours keep their order, and one alpha serves them
    // all.
    GR_TEXTURE_DRAW_PART_COLOR(I_TEX, xo, yo, w, h, x, y, xscale, yscale, angle * kRadians, c1, c2, c3, c4, alpha);
}

// Takes no angle. The tiles are laid out by the service, which gets the flags and the xr, yr, wr,
// hr values unchanged.
void CBackground::DRAWTILED(double x, double y, double xscale, double yscale, bool htiled, bool vtiled, double xr,
                            double yr, double wr, double hr, common::TGraphicsColor color, double alpha) const
{
    GR_TEXTURE_DRAW_TILED(I_TEX, 0, 0, x, y, xscale, yscale, htiled, vtiled, xr, yr, wr, hr, color, alpha);
}

}  // namespace quon
