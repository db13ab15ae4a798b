// Function_Resource.cpp: the resource built-ins: arguments rounded and checked here, the
// messages of missing resources given here, the work done by each kind's registry and
// class.
#include "Function/Function_Resource.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Background/Background_Main.h"
#include "Code/Face/Code_Error.h"
#include "Event/Action_Class.h"
#include "Font/Font_Main.h"
#include "Function/Function_Main.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_WindowSettings.h"
#include "Instance/Instance_Class.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Main.h"
#include "Path/Path_Main.h"
#include "Room/Room_Class.h"
#include "Room/Room_Main.h"
#include "Script/Script_Main.h"
#include "Sound/Sound_Main.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_Limits.h"
#include "Support/Support_Stream.h"
#include "TimeLine/TimeLine_Main.h"

namespace quon {

namespace {

// The shared signature of the handlers. Only script_execute looks at n; the others index a
// directly and rely on the caller to supply the arguments they read. room_set_view reads furthest,
// up to a[15].
#define RESOURCE_ARGS [[maybe_unused]] CInstance* self, [[maybe_unused]] CInstance* other, \
                      [[maybe_unused]] std::int32_t n, [[maybe_unused]] RValue* a

// script_execute hands a script at most this many arguments; later ones are dropped.
constexpr std::int32_t kScriptArguments = 15;

// The answer of handlers that only change something, and also the default result of fail().
RValue none() { return RValue(); }
RValue real(double v) { return RValue::real(v); }
std::int32_t argInt(const RValue& v) { return ARG_INT(v.VAL); }
// Not interchangeable with above(): the two helpers draw the line between no and yes by different
// rules, and a handler may use both in one call.
bool yes(const RValue& v) { return ARG_YES(v.VAL); }
// The rows that say "above 0.5": 0.5 itself is no.
bool above(const RValue& v) { return v.VAL > 0.5; }
// Reads only the string side of the value; VAL plays no part, so a number is not turned into text
// here.
std::string text(const RValue& v) { return v.STR.str(); }
// Reinterprets the rounded number as a colour without checking its range.
common::TGraphicsColor colour(const RValue& v) { return static_cast<common::TGraphicsColor>(argInt(v)); }

// Reports the message and gives back the result to return, so a handler can leave in one
// statement. Without a second argument the script receives the default value; handlers that
// promise an id or a success flag pass real(0) instead.
RValue fail(const char* message, RValue result = RValue())
{
    ERROR_SHOW_ACTION(message, false);
    return result;
}

// Queries give -1 for a resource that is not there.
template <class T, class F>
RValue query(T* resource, F&& get)
{
    // The getter runs only when the pointer is set. Its result is widened to a real whatever its
    // type, so a flag gives 1 or 0, and -1 stays apart from both.
    return real(resource ? static_cast<double>(get(*resource)) : -1.0);
}

// --- grabs ---

// The part of (x, y, w, h) inside a WIDTH x HEIGHT area; false when nothing is left, so
// that no size a script passes becomes an allocation or a read outside the pixels.
bool clip(std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h, std::int32_t width, std::int32_t height)
{
    // The sums below are formed in 64 bits because a script may pass huge values: x and w of
    // 2000000000 add up to 4000000000, which a 32-bit integer cannot hold.
    const std::int64_t left = std::max<std::int64_t>(x, 0), top = std::max<std::int64_t>(y, 0);
    // The width is cut on both sides. With x = -10, w = 50 and an area 640 wide, left is 0 and
    // right is min(40, 640) = 40, so the result is x = 0 and w = 40.
    const std::int64_t right = std::min<std::int64_t>(std::int64_t(x) + w, width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t(y) + h, height);
    // Also catches a zero or negative size and a rectangle wholly outside the area. The references
    // have not been written yet, so the caller's values stay as they were.
    if (right <= left || bottom <= top) return false;
    // Narrowing loses nothing here, since the edges now lie between 0 and the area's size.
    x = static_cast<std::int32_t>(left);
    y = static_cast<std::int32_t>(top);
    w = static_cast<std::int32_t>(right - left);
    h = static_cast<std::int32_t>(bottom - top);
    return true;
}

// The argument points at the x value itself, which need not be the handler's first argument:
// sprite_add_from_screen passes a + 1 to step over the sprite id. Returns null when the rectangle
// misses the window region.
std::unique_ptr<common::CBitmap> grabScreen(const RValue* r)
{
    std::int32_t x = argInt(r[0]), y = argInt(r[1]), w = argInt(r[2]), h = argInt(r[3]);
    // Must come before the capture, because it rewrites x, y, w and h to the visible part. A
    // partly hidden rectangle therefore gives a smaller picture than was asked for, not one padded
    // to full size.
    if (!clip(x, y, w, h, GR_WINDOW_GET_REGION_WIDTH(), GR_WINDOW_GET_REGION_HEIGHT())) return nullptr;
    return GR_D3D_SCREENSHOT_PART(x, y, w, h);
}

// R: surface id, then the rectangle.
std::unique_ptr<common::CBitmap> grabSurface(const RValue* r)
{
    const std::int32_t id = argInt(r[0]);
    // Tested first because the width and height calls below need a surface that is there. A
    // missing surface ends as a null picture without a message, just like an empty rectangle.
    if (!GR_SURFACE_EXISTS(id)) return nullptr;
    std::int32_t x = argInt(r[1]), y = argInt(r[2]), w = argInt(r[3]), h = argInt(r[4]);
    if (!clip(x, y, w, h, GR_SURFACE_GET_WIDTH(id), GR_SURFACE_GET_HEIGHT(id))) return nullptr;
    return GR_SURFACE_SCREENSHOT_PART(id, x, y, w, h);
}

// Grab flags from F on: precise, transparent, smooth, preload, xorig, yorig.
RValue createSprite(const std::unique_ptr<common::CBitmap>& image, const RValue* f)
{
    // The entry is made before the picture is looked at, so the script receives a new index even
    // when the grab gave nothing.
    const std::int32_t index = SPRITE_ADDEMPTY();
    CSprite& s = *SPRITE_DATA(index);
    // The four flags use the strict test, so 0.5 counts as no; the origin in f[4] and f[5] is
    // rounded.
    if (image)
        s.CREATEFROMBITMAP(image.get(), above(f[0]), above(f[1]), above(f[2]), above(f[3]), argInt(f[4]),
                           argInt(f[5]), false);
    else
        s.I_W = s.I_H = 0;  // a grab of nothing: a sprite without images, 0 x 0
    return real(index);
}

// Grab flags from F on: transparent, smooth, preload.
RValue createBackground(const std::unique_ptr<common::CBitmap>& image, const RValue* f, bool alpha)
{
    const std::int32_t index = BACKGROUND_ADDEMPTY();
    // Without a picture the new background stays as BACKGROUND_ADDEMPTY left it, and its index is
    // still returned. The alpha argument is chosen by the caller: false for the screen, true for a
    // surface.
    if (image) BACKGROUND_DATA(index)->CREATEFROMBITMAP(image.get(), above(f[0]), above(f[1]), above(f[2]), alpha);
    return real(index);
}

// Whether a made image of w x h stays within what any image may take; an image a
// script cannot have is not made at all.
bool imageFits(std::int32_t w, std::int32_t h)
{
    // Negative sizes are refused outright, while a zero side is counted as 1, so 100 x 0 is
    // reckoned as 100 * 1 * 4 = 400 bytes and passes. The factor 4 is the bytes of one pixel.
    return w >= 0 && h >= 0 && std::int64_t(std::max(w, 1)) * std::max(h, 1) * 4 <= common::IMAGE_MAX_BYTES;
}

// The image is written as an uncompressed bitmap file whatever the name's extension; a
// failed write says nothing.
void saveImage(std::unique_ptr<common::CBitmap> image, const std::string& fileName)
{
    // A null picture writes no file. The picture is owned by this function and is released when it
    // returns.
    if (image) common::CStream(image->saveBMP()).saveToFile(fileName);
}

// Gives the message itself, so a caller that gets false simply skips the write and must not report
// again.
bool mayWrite(const std::string& fileName)
{
    if (!SECURE_MODE_REFUSES(fileName)) return true;
    ERROR_SHOW_ACTION("In secure mode you cannot write file " + fileName, false);
    return false;
}

// --- sprites ---

RValue F_SPRITEGETNAME(RESOURCE_ARGS) { return RESULT_STRING(SPRITE_NAME(argInt(a[0]))); }
RValue F_SPRITEEXISTS(RESOURCE_ARGS) { return RESULT_YESNO(SPRITE_EXISTS(argInt(a[0]))); }

// Builds a whole handler from one expression over s. The lambda captures nothing, so EXPR can use
// the sprite but not the script's other arguments; PATH_QUERY below captures for that reason.
#define SPRITE_QUERY(NAME, EXPR)                                                           \
    RValue NAME(RESOURCE_ARGS)                                                             \
    {                                                                                      \
        return query(SPRITE_DATA(argInt(a[0])), [](const CSprite& s) { return EXPR; });    \
    }
// Flags and numbers share the same path: a smooth sprite answers 1, one that is not smooth 0, and
// a missing one -1.
SPRITE_QUERY(F_SPRITEGETNUMBER, s.I_NUMB)
SPRITE_QUERY(F_SPRITEGETWIDTH, s.I_W)
SPRITE_QUERY(F_SPRITEGETHEIGHT, s.I_H)
SPRITE_QUERY(F_SPRITEGETTRANSPARENT, s.I_TRANSP)
SPRITE_QUERY(F_SPRITEGETSMOOTH, s.I_SMOOTH)
SPRITE_QUERY(F_SPRITEGETPRELOAD, s.I_PRELOAD)
SPRITE_QUERY(F_SPRITEGETXOFFSET, s.I_XORIG)
SPRITE_QUERY(F_SPRITEGETYOFFSET, s.I_YORIG)
SPRITE_QUERY(F_SPRITEGETBBOXMODE, s.I_BBOXMODE)
SPRITE_QUERY(F_SPRITEGETBBOXLEFT, s.I_BBOX.left)
SPRITE_QUERY(F_SPRITEGETBBOXRIGHT, s.I_BBOX.right)
SPRITE_QUERY(F_SPRITEGETBBOXTOP, s.I_BBOX.top)
SPRITE_QUERY(F_SPRITEGETBBOXBOTTOM, s.I_BBOX.bottom)
SPRITE_QUERY(F_SPRITEGETPRECISE, s.I_COLCHECK)

RValue F_SPRITESETOFFSET(RESOURCE_ARGS)
{
    // A missing sprite is passed over in silence here and in the setters that follow, unlike the
    // add, replace and delete handlers, which show a message.
    if (CSprite* s = SPRITE_DATA(argInt(a[0]))) {
        s->I_XORIG = argInt(a[1]);
        s->I_YORIG = argInt(a[2]);
    }
    return none();
}
RValue F_SPRITESETBBOXMODE(RESOURCE_ARGS)
{
    // Goes through the sprite's method and does not store the mode directly, because the mode
    // decides whether the box is computed or manual.
    if (CSprite* s = SPRITE_DATA(argInt(a[0]))) s->SET_BOUNDINGBOXMODE(argInt(a[1]));
    return none();
}
RValue F_SPRITESETBBOX(RESOURCE_ARGS)
{
    // The sprite keeps a box it computes itself unless its mode is manual.
    if (CSprite* s = SPRITE_DATA(argInt(a[0])))
        s->SET_BOUNDINGBOX(TRect{argInt(a[1]), argInt(a[2]), argInt(a[3]), argInt(a[4])});
    return none();
}
RValue F_SPRITESETPRECISE(RESOURCE_ARGS)
{
    if (CSprite* s = SPRITE_DATA(argInt(a[0]))) s->SET_COLLISIONCHECKING(yes(a[1]));
    return none();
}
RValue F_SPRITESETALPHAFROMSPRITE(RESOURCE_ARGS)
{
    CSprite* s = SPRITE_DATA(argInt(a[0]));
    const CSprite* from = SPRITE_DATA(argInt(a[1]));
    // Needs both sprites; if either is missing, nothing changes and no message appears.
    if (s && from) s->SETALPHAFROMSPRITE(*from);
    return none();
}
// The rectangle fills a[0] to a[3], so the flags start at a + 4.
RValue F_SPRITECREATEFROMSCREEN(RESOURCE_ARGS) { return createSprite(grabScreen(a), a + 4); }
// The surface id stands before the rectangle, which moves the flags one place on, to a + 5.
RValue F_SPRITECREATEFROMSURFACE(RESOURCE_ARGS) { return createSprite(grabSurface(a), a + 5); }
RValue F_SPRITEADDFROMSCREEN(RESOURCE_ARGS)
{
    CSprite* s = SPRITE_DATA(argInt(a[0]));
    // The target is checked before the grab, so no pixels are read back for a sprite that does not
    // exist.
    if (!s) return fail("Trying to add to non-existing sprite.");
    // The temporary owner of the picture lives until the end of this statement, so the raw pointer
    // is valid for the call but must not be kept. It is null when the rectangle had no visible
    // part.
    s->ADDFROMBITMAP(grabScreen(a + 1).get(), false);
    return none();
}
RValue F_SPRITEADDFROMSURFACE(RESOURCE_ARGS)
{
    CSprite* s = SPRITE_DATA(argInt(a[0]));
    if (!s) return fail("Trying to add to non-existing sprite.");
    // Passes true where the screen version passes false, the same split that
    // background_create_from_surface and background_create_from_screen make.
    s->ADDFROMBITMAP(grabSurface(a + 1).get(), true);
    return none();
}
RValue F_SPRITEADD(RESOURCE_ARGS)
{
    // The flags at a[2] and a[3] use yes() and those at a[4] and a[5] use above(), so the same
    // borderline argument can be read differently by position. Keep each helper where it is.
    return real(SPRITE_ADD(text(a[0]), argInt(a[1]), yes(a[2]), yes(a[3]), above(a[4]), above(a[5]), argInt(a[6]),
                           argInt(a[7])));
}
RValue F_SPRITEREPLACE(RESOURCE_ARGS)
{
    const std::int32_t ind = argInt(a[0]);
    // Separates the two ways to fail: a missing sprite shows a message and gives 0, while a
    // replacement that does not succeed gives 0 with no message from here.
    if (!SPRITE_EXISTS(ind)) return fail("Trying to replace non-existing sprite.", real(0));
    return RESULT_YESNO(SPRITE_REPLACE(ind, text(a[1]), argInt(a[2]), yes(a[3]), yes(a[4]), above(a[5]),
                                       above(a[6]), argInt(a[7]), argInt(a[8])));
}
RValue F_SPRITEADDALPHA(RESOURCE_ARGS)
{
    // Takes one flag fewer than sprite_add, so the origin moves forward to a[4] and a[5].
    return real(SPRITE_ADD_ALPHA(text(a[0]), argInt(a[1]), yes(a[2]), above(a[3]), argInt(a[4]), argInt(a[5])));
}
RValue F_SPRITEREPLACEALPHA(RESOURCE_ARGS)
{
    const std::int32_t ind = argInt(a[0]);
    if (!SPRITE_EXISTS(ind)) return fail("Trying to replace non-existing sprite.", real(0));
    return RESULT_YESNO(
        SPRITE_REPLACE_ALPHA(ind, text(a[1]), argInt(a[2]), yes(a[3]), above(a[4]), argInt(a[5]), argInt(a[6])));
}
RValue F_SPRITEDELETE(RESOURCE_ARGS)
{
    // The delete call itself tells whether there was a sprite, so no separate existence check is
    // needed.
    if (!SPRITE_DELETE(argInt(a[0]))) return fail("Trying to delete non-existing sprite.", real(0));
    return real(1);
}
RValue F_SPRITEDUPLICATE(RESOURCE_ARGS)
{
    const std::int32_t index = SPRITE_DUPLICATE(argInt(a[0]));
    // A negative index means there was no source to copy. The script is given 0 in that case, not
    // the negative number.
    if (index < 0) return fail("Trying to duplicate non-existing sprite.", real(0));
    return real(index);
}
RValue F_SPRITEASSIGN(RESOURCE_ARGS)
{
    // One message covers failure on either side; the handler does not find out which of the two
    // ids was at fault.
    if (!SPRITE_ASSIGN(argInt(a[0]), argInt(a[1]))) ERROR_SHOW_ACTION("Error assigning a sprite.", false);
    return none();
}
RValue F_SPRITEMERGE(RESOURCE_ARGS)
{
    CSprite* to = SPRITE_DATA(argInt(a[0]));
    // The target is checked before the source, so when both are missing only the message about the
    // target appears.
    if (!to) return fail("Trying to merge to non-existing sprite.");
    const CSprite* from = SPRITE_DATA(argInt(a[1]));
    if (!from) return fail("Trying to merge from non-existing sprite.");
    to->ADDFROMSPRITE(*from);
    return none();
}
RValue F_SPRITESAVE(RESOURCE_ARGS)
{
    // The picture is produced last. First the sprite must exist, then the name must not be empty,
    // then secure mode must allow the file, so a refused save costs no conversion. The name is in
    // a[2], because a[1] selects the image within the sprite.
    const CSprite* s = SPRITE_DATA(argInt(a[0]));
    if (!s) return fail("Trying to save non-existing sprite bitmap.");
    const std::string fileName = text(a[2]);
    if (fileName.empty()) return fail("Trying to save sprite bitmap to empty image file name.");
    if (mayWrite(fileName)) saveImage(s->GETBITMAP24(argInt(a[1])), fileName);
    return none();
}

// --- backgrounds ---

RValue F_BACKGROUNDGETNAME(RESOURCE_ARGS) { return RESULT_STRING(BACKGROUND_NAME(argInt(a[0]))); }
RValue F_BACKGROUNDEXISTS(RESOURCE_ARGS) { return RESULT_YESNO(BACKGROUND_EXISTS(argInt(a[0]))); }

// The same pattern as SPRITE_QUERY with b as the name of the resource, which EXPR has to use.
#define BACKGROUND_QUERY(NAME, EXPR)                                                           \
    RValue NAME(RESOURCE_ARGS)                                                                 \
    {                                                                                          \
        return query(BACKGROUND_DATA(argInt(a[0])), [](const CBackground& b) { return EXPR; }); \
    }
BACKGROUND_QUERY(F_BACKGROUNDGETWIDTH, b.I_W)
BACKGROUND_QUERY(F_BACKGROUNDGETHEIGHT, b.I_H)
BACKGROUND_QUERY(F_BACKGROUNDGETTRANSPARENT, b.I_TRANSP)
BACKGROUND_QUERY(F_BACKGROUNDGETSMOOTH, b.I_SMOOTH)
BACKGROUND_QUERY(F_BACKGROUNDGETPRELOAD, b.I_PRELOAD)

RValue F_BACKGROUNDSETALPHAFROMBACKGROUND(RESOURCE_ARGS)
{
    CBackground* b = BACKGROUND_DATA(argInt(a[0]));
    const CBackground* from = BACKGROUND_DATA(argInt(a[1]));
    // Copies nothing unless both backgrounds are there; a missing one is not reported.
    if (b && from) b->SETALPHAFROMBACKGROUND(*from);
    return none();
}
RValue F_BACKGROUNDCREATEFROMSCREEN(RESOURCE_ARGS) { return createBackground(grabScreen(a), a + 4, false); }
// Differs from the screen version in two ways: the flags start after five values, not four, and
// alpha is true.
RValue F_BACKGROUNDCREATEFROMSURFACE(RESOURCE_ARGS) { return createBackground(grabSurface(a), a + 5, true); }
RValue F_BACKGROUNDCREATECOLOR(RESOURCE_ARGS)
{
    // The declarators run from left to right, so the background is added before the size is
    // judged. A size that does not fit leaves it empty, but its index is still returned.
    const std::int32_t index = BACKGROUND_ADDEMPTY(), w = argInt(a[0]), h = argInt(a[1]);
    if (imageFits(w, h)) BACKGROUND_DATA(index)->CREATECOLOR(w, h, colour(a[2]), above(a[3]));
    return real(index);
}
RValue F_BACKGROUNDCREATEGRADIENT(RESOURCE_ARGS)
{
    const std::int32_t index = BACKGROUND_ADDEMPTY(), w = argInt(a[0]), h = argInt(a[1]);
    // The same size limit as for a plain colour. The two colours come first, then an integer kind
    // in a[4] and the strict preload flag in a[5].
    if (imageFits(w, h))
        BACKGROUND_DATA(index)->CREATEGRADIENT(w, h, colour(a[2]), colour(a[3]), argInt(a[4]), above(a[5]));
    return real(index);
}
RValue F_BACKGROUNDADD(RESOURCE_ARGS)
{
    return real(BACKGROUND_ADD(text(a[0]), yes(a[1]), yes(a[2]), above(a[3])));
}
RValue F_BACKGROUNDREPLACE(RESOURCE_ARGS)
{
    const std::int32_t ind = argInt(a[0]);
    // Checked here so that only a missing background gives the message; a failure inside the
    // replacement is answered with 0 alone.
    if (!BACKGROUND_EXISTS(ind)) return fail("Trying to replace non-existing background.", real(0));
    return RESULT_YESNO(BACKGROUND_REPLACE(ind, text(a[1]), yes(a[2]), yes(a[3]), above(a[4])));
}
// Takes a single flag after the file name, against three in background_add.
RValue F_BACKGROUNDADDALPHA(RESOURCE_ARGS) { return real(BACKGROUND_ADD_ALPHA(text(a[0]), yes(a[1]))); }
RValue F_BACKGROUNDREPLACEALPHA(RESOURCE_ARGS)
{
    const std::int32_t ind = argInt(a[0]);
    if (!BACKGROUND_EXISTS(ind)) return fail("Trying to replace non-existing background.", real(0));
    return RESULT_YESNO(BACKGROUND_REPLACE_ALPHA(ind, text(a[1]), yes(a[2])));
}
RValue F_BACKGROUNDDELETE(RESOURCE_ARGS)
{
    // Answers 1 or 0, so a script can tell a completed deletion from a missing background.
    if (!BACKGROUND_DELETE(argInt(a[0]))) return fail("Trying to delete non-existing background.", real(0));
    return real(1);
}
RValue F_BACKGROUNDDUPLICATE(RESOURCE_ARGS)
{
    const std::int32_t index = BACKGROUND_DUPLICATE(argInt(a[0]));
    // As with sprites, the negative index stays inside and the script sees 0.
    if (index < 0) return fail("Trying to duplicate non-existing background.", real(0));
    return real(index);
}
RValue F_BACKGROUNDASSIGN(RESOURCE_ARGS)
{
    if (!BACKGROUND_ASSIGN(argInt(a[0]), argInt(a[1]))) ERROR_SHOW_ACTION("Error assigning a background.", false);
    return none();
}
RValue F_BACKGROUNDSAVE(RESOURCE_ARGS)
{
    const CBackground* b = BACKGROUND_DATA(argInt(a[0]));
    if (!b) return fail("Trying to save non-existing background bitmap.");
    // A background has no image number, so the file name is the second argument here and the third
    // in sprite_save.
    const std::string fileName = text(a[1]);
    if (fileName.empty()) return fail("Trying to save background bitmap to empty image file name.");
    if (mayWrite(fileName)) saveImage(b->GETBITMAP24(), fileName);
    return none();
}

// --- fonts ---

RValue F_FONTGETNAME(RESOURCE_ARGS) { return RESULT_STRING(FONT_NAME(argInt(a[0]))); }
RValue F_FONTEXISTS(RESOURCE_ARGS) { return RESULT_YESNO(FONT_EXISTS(argInt(a[0]))); }
RValue F_FONTGETFONTNAME(RESOURCE_ARGS)
{
    const CFont* f = FONT_DATA(argInt(a[0]));
    // This is the name stored in the font, whereas font_get_name gives the name of the resource. A
    // missing font gives an empty string, since the -1 of the numeric queries would not suit text.
    return RESULT_STRING(f ? f->S_NAME : std::string());
}

// Here the resource is called f; missing fonts answer -1 through query().
#define FONT_QUERY(NAME, EXPR)                                                           \
    RValue NAME(RESOURCE_ARGS)                                                           \
    {                                                                                    \
        return query(FONT_DATA(argInt(a[0])), [](const CFont& f) { return EXPR; });     \
    }
FONT_QUERY(F_FONTGETSIZE, f.S_SIZE)
FONT_QUERY(F_FONTGETBOLD, f.S_BOLD)
FONT_QUERY(F_FONTGETITALIC, f.S_ITALIC)
FONT_QUERY(F_FONTGETFIRST, f.S_FIRST)
FONT_QUERY(F_FONTGETLAST, f.S_LAST)

RValue F_FONTADD(RESOURCE_ARGS)
{
    // After the name and size come two flags and then the first and last character codes, which
    // are rounded but not checked here.
    return real(FONT_ADD(text(a[0]), argInt(a[1]), yes(a[2]), yes(a[3]), argInt(a[4]), argInt(a[5])));
}
RValue F_FONTREPLACE(RESOURCE_ARGS)
{
    const std::int32_t ind = argInt(a[0]);
    if (!FONT_EXISTS(ind)) return fail("Trying to replace non-existing font.", real(0));
    return RESULT_YESNO(FONT_REPLACE(ind, text(a[1]), argInt(a[2]), yes(a[3]), yes(a[4]), argInt(a[5]), argInt(a[6])));
}
RValue F_FONTADDSPRITE(RESOURCE_ARGS)
{
    const std::int32_t spr = argInt(a[0]);
    // The sprite is checked first because the glyphs are taken from it; without it no font is
    // added and the script gets 0.
    if (!SPRITE_EXISTS(spr)) return fail("Trying to create font from non-existing sprite.", real(0));
    return real(FONT_ADDSPRITE(spr, argInt(a[1]), yes(a[2]), argInt(a[3])));
}
RValue F_FONTREPLACESPRITE(RESOURCE_ARGS)
{
    const std::int32_t ind = argInt(a[0]), spr = argInt(a[1]);
    // The font is tested before the sprite, so with both missing the message speaks of the font.
    // Nothing is replaced until both tests pass.
    if (!FONT_EXISTS(ind)) return fail("Trying to replace non-existing font.", real(0));
    if (!SPRITE_EXISTS(spr)) return fail("Trying to replace font from non-existing sprite.", real(0));
    return RESULT_YESNO(FONT_REPLACESPRITE(ind, spr, argInt(a[2]), yes(a[3]), argInt(a[4])));
}
RValue F_FONTDELETE(RESOURCE_ARGS)
{
    if (!FONT_DELETE(argInt(a[0]))) return fail("Trying to delete non-existing font.", real(0));
    return real(1);
}

// --- sounds ---

RValue F_SOUNDGETNAME(RESOURCE_ARGS) { return RESULT_STRING(SOUND_NAME(argInt(a[0]))); }
RValue F_SOUNDEXISTS(RESOURCE_ARGS) { return RESULT_YESNO(SOUND_EXISTS(argInt(a[0]))); }
RValue F_SOUNDGETKIND(RESOURCE_ARGS)
{
    // The kind is returned as the plain number held in S_KIND, or -1 for a sound that is not
    // there.
    return query(SOUND_DATA(argInt(a[0])), [](const common::CSound& s) { return s.S_KIND; });
}
RValue F_SOUNDGETPRELOAD(RESOURCE_ARGS)
{
    return query(SOUND_DATA(argInt(a[0])), [](const common::CSound& s) { return s.S_PRELOAD; });
}
RValue F_SOUNDDISCARD(RESOURCE_ARGS)
{
    // Discarding and restoring act on a sound that keeps its id; a missing sound is ignored
    // without a message.
    if (common::CSound* s = SOUND_DATA(argInt(a[0]))) s->DISCARD();
    return none();
}
RValue F_SOUNDRESTORE(RESOURCE_ARGS)
{
    if (common::CSound* s = SOUND_DATA(argInt(a[0]))) s->RESTORE();
    return none();
}
RValue F_SOUNDADD(RESOURCE_ARGS) { return real(SOUND_ADD(text(a[0]), argInt(a[1]), yes(a[2]))); }
RValue F_SOUNDREPLACE(RESOURCE_ARGS)
{
    const std::int32_t ind = argInt(a[0]);
    // As with the other replace handlers, only a missing id is reported here; the script reads the
    // success of the load from the answer.
    if (!SOUND_EXISTS(ind)) return fail("Trying to replace non-existing sound.", real(0));
    return RESULT_YESNO(SOUND_REPLACE(ind, text(a[1]), argInt(a[2]), yes(a[3])));
}
RValue F_SOUNDDELETE(RESOURCE_ARGS)
{
    if (!SOUND_DELETE(argInt(a[0]))) return fail("Trying to delete non-existing sound.", real(0));
    return real(1);
}

// --- scripts ---

RValue F_SCRIPTGETNAME(RESOURCE_ARGS) { return RESULT_STRING(SCRIPT_NAME(argInt(a[0]))); }
RValue F_SCRIPTEXISTS(RESOURCE_ARGS) { return RESULT_YESNO(SCRIPT_EXISTS(argInt(a[0]))); }
RValue F_SCRIPTGETTEXT(RESOURCE_ARGS)
{
    const CScript* s = SCRIPT_DATA(argInt(a[0]));
    // An empty string can mean either a missing script or one without text; script_exists tells
    // them apart.
    return RESULT_STRING(s ? s->GETTEXT() : std::string());
}
RValue F_SCRIPTEXECUTE(RESOURCE_ARGS)
{
    // The one handler here that accepts a varying number of arguments, so it checks n before
    // reading a[0]. With no arguments, ind becomes -1 and the call goes on to the check for a
    // missing script.
    const std::int32_t ind = n > 0 ? argInt(a[0]) : -1;
    if (!SCRIPT_EXISTS(ind)) return fail("Trying to execute non-existing script.", real(0));
    // The script id is not counted. With n = 4 the script gets 3 arguments, with n = 1 it gets 0,
    // and with n = 20 the 19 left are cut to 15.
    const std::int32_t count = std::clamp(n - 1, 0, kScriptArguments);
    // Self and other are handed through, so the script acts on the same instances as its caller.
    // Its first argument is a[1], and its result becomes the result of the built-in.
    return SCRIPT_CALL(ind, self, other, count, a + 1);
}

// --- paths ---

RValue F_PATHGETNAME(RESOURCE_ARGS) { return RESULT_STRING(PATH_NAME(argInt(a[0]))); }
RValue F_PATHEXISTS(RESOURCE_ARGS) { return RESULT_YESNO(PATH_EXISTS(argInt(a[0]))); }

// The lambda captures by reference so that EXPR may read a[1], as the point and position queries
// do. It runs inside query(), while a is still valid, and not at all when the path is missing.
#define PATH_QUERY(NAME, EXPR)                                                                    \
    RValue NAME(RESOURCE_ARGS)                                                                    \
    {                                                                                             \
        return query(PATH_DATA(argInt(a[0])), [&](const common::CPath& p) { return EXPR; });      \
    }
// Point queries round a[1] to a point index, while the position queries at the end of the list
// keep it as a real, so that 0.5 stays a place along the path.
PATH_QUERY(F_PATHGETLENGTH, p.I_LENGTH())
PATH_QUERY(F_PATHGETKIND, p.I_KIND())
PATH_QUERY(F_PATHGETCLOSED, p.I_CLOSED())
PATH_QUERY(F_PATHGETPRECISION, p.I_PRECISION())
PATH_QUERY(F_PATHGETNUMBER, p.I_COUNT())
PATH_QUERY(F_PATHGETPOINTX, p.GETPOINT(argInt(a[1])).X)
PATH_QUERY(F_PATHGETPOINTY, p.GETPOINT(argInt(a[1])).Y)
PATH_QUERY(F_PATHGETPOINTSPEED, p.GETPOINT(argInt(a[1])).SPEED)
PATH_QUERY(F_PATHGETX, p.XPOSITION(a[1].VAL))
PATH_QUERY(F_PATHGETY, p.YPOSITION(a[1].VAL))
PATH_QUERY(F_PATHGETSPEED, p.SPEED(a[1].VAL))

#define PATH_EDIT(NAME, STATEMENT)                                                 \
    RValue NAME(RESOURCE_ARGS)                                                     \
    {                                                                              \
        if (common::CPath* p = PATH_DATA(argInt(a[0]))) p->STATEMENT;              \
        return none();                                                             \
    }
PATH_EDIT(F_PATHSETKIND, SETKIND(argInt(a[1])))
PATH_EDIT(F_PATHSETCLOSED, SETCLOSED(yes(a[1])))
PATH_EDIT(F_PATHSETPRECISION, SETPRECISION(argInt(a[1])))
PATH_EDIT(F_PATHADDPOINT, ADDPOINT(a[1].VAL, a[2].VAL, a[3].VAL))
PATH_EDIT(F_PATHINSERTPOINT, INSERTPOINT(argInt(a[1]), a[2].VAL, a[3].VAL, a[4].VAL))
PATH_EDIT(F_PATHCHANGEPOINT, CHANGEPOINT(argInt(a[1]), a[2].VAL, a[3].VAL, a[4].VAL))
PATH_EDIT(F_PATHDELETEPOINT, DELETEPOINT(argInt(a[1])))
PATH_EDIT(F_PATHCLEARPOINTS, CLEAR())
PATH_EDIT(F_PATHREVERSE, REVERSE())
PATH_EDIT(F_PATHMIRROR, MIRROR())
PATH_EDIT(F_PATHFLIP, FLIP())
PATH_EDIT(F_PATHROTATE, ROTATE(a[1].VAL))
PATH_EDIT(F_PATHSCALE, SCALE(a[1].VAL, a[2].VAL))
PATH_EDIT(F_PATHSHIFT, SHIFT(a[1].VAL, a[2].VAL))

RValue F_PATHADD(RESOURCE_ARGS) { return real(PATH_ADD()); }
RValue F_PATHDUPLICATE(RESOURCE_ARGS)
{
    const std::int32_t index = PATH_DUPLICATE(argInt(a[0]));
    // The negative index marks a missing source; the script receives 0 and the message.
    if (index < 0) return fail("Trying to duplicate non-existing path.", real(0));
    return real(index);
}
RValue F_PATHASSIGN(RESOURCE_ARGS)
{
    if (!PATH_ASSIGN(argInt(a[0]), argInt(a[1]))) ERROR_SHOW_ACTION("Error assigning a path.", false);
    return none();
}
RValue F_PATHAPPEND(RESOURCE_ARGS)
{
    common::CPath* to = PATH_DATA(argInt(a[0]));
    // Target and source have their own messages, and the target is tested first. The path is
    // changed only when both exist.
    if (!to) return fail("Appending to non-existing path.");
    const common::CPath* from = PATH_DATA(argInt(a[1]));
    if (!from) return fail("Appending a non-existing path.");
    to->APPEND(from);
    return none();
}
RValue F_PATHDELETE(RESOURCE_ARGS)
{
    if (!PATH_DELETE(argInt(a[0]))) return fail("Trying to delete non-existing path.", real(0));
    return real(1);
}

// --- time lines ---

// A code action holding TEXT, compiled now so that its problems show where it is added.
std::unique_ptr<CAction> compiledCode(const RValue& code)
{
    // The caller owns the action and hands it on to an event. Compiling follows at once, before
    // the action is attached anywhere.
    auto action = CAction::CREATECODE(text(code));
    action->COMPILE();
    return action;
}

RValue F_TIMELINEGETNAME(RESOURCE_ARGS) { return RESULT_STRING(TIMELINE_NAME(argInt(a[0]))); }
RValue F_TIMELINEEXISTS(RESOURCE_ARGS) { return RESULT_YESNO(TIMELINE_EXISTS(argInt(a[0]))); }
RValue F_TIMELINEADD(RESOURCE_ARGS) { return real(TIMELINE_ADD()); }
RValue F_TIMELINEDELETE(RESOURCE_ARGS)
{
    // The answer 0 goes with the message; 1 means that the time line was there and has been
    // removed.
    if (!TIMELINE_DELETE(argInt(a[0]))) return fail("Trying to delete non-existing timeline.", real(0));
    return real(1);
}
RValue F_TIMELINEMOMENTCLEAR(RESOURCE_ARGS)
{
    CTimeLine* t = TIMELINE_DATA(argInt(a[0]));
    if (!t) return none();
    const std::int32_t step = argInt(a[1]);
    // FIND turns the step into a position and GETEVENT turns that into the event. The result may
    // be null when the step has no moment, so the running test below checks the pointer first.
    CEvent* moment = t->GETEVENT(t->FIND(step));
    // A moment cleared from its own actions keeps its place, emptied once it returns.
    if (moment && moment->RUNNING()) moment->REQUESTCLEAR();
    else t->DELETEMOMENT(step);
    return none();
}
RValue F_TIMELINEMOMENTADD(RESOURCE_ARGS)
{
    CTimeLine* t = TIMELINE_DATA(argInt(a[0]));
    if (!t) return none();
    const std::int32_t step = argInt(a[1]);
    // The moment must be added before it is looked up: the next line uses the event without a null
    // check and relies on the step having an entry by then.
    t->ADDMOMENT(step);
    // The action moves into the event. REQUESTADD is used so that the event itself decides how to
    // take it while its own actions may be running.
    t->GETEVENT(t->FIND(step))->REQUESTADD(compiledCode(a[2]));
    return none();
}

// --- objects ---

// Parents and events decide which objects each event list and each running room's
// per-object list holds.
void objectsChanged()
{
    // The object lists are rebuilt before those of the room. When no room is running, the second
    // step is skipped.
    CREATE_OBJECT_LISTS();
    if (RUN_ROOM) RUN_ROOM->CREATE_LISTS();
}

RValue F_OBJECTGETNAME(RESOURCE_ARGS) { return RESULT_STRING(OBJECT_NAME(argInt(a[0]))); }
RValue F_OBJECTEXISTS(RESOURCE_ARGS) { return RESULT_YESNO(OBJECT_EXISTS(argInt(a[0]))); }

// Reads a field of the object's own definition, named o in EXPR. object_get_parent answers -1 both
// for an object without a parent and for a missing object.
#define OBJECT_QUERY(NAME, EXPR)                                                          \
    RValue NAME(RESOURCE_ARGS)                                                            \
    {                                                                                     \
        return query(OBJECT_DATA(argInt(a[0])), [](const CObject& o) { return EXPR; });   \
    }
OBJECT_QUERY(F_OBJECTGETSPRITE, o.O_SPRITEINDEX)
OBJECT_QUERY(F_OBJECTGETSOLID, o.O_SOLID)
OBJECT_QUERY(F_OBJECTGETVISIBLE, o.O_VISIBLE)
OBJECT_QUERY(F_OBJECTGETDEPTH, o.O_DEPTH)
OBJECT_QUERY(F_OBJECTGETPERSISTENT, o.O_PERSISTENT)
OBJECT_QUERY(F_OBJECTGETMASK, o.O_MASK)
OBJECT_QUERY(F_OBJECTGETPARENT, o.O_PARENT)

RValue F_OBJECTISANCESTOR(RESOURCE_ARGS)
{
    const std::int32_t ind = argInt(a[0]), ancestor = argInt(a[1]);
    const CObject* o = OBJECT_DATA(ind);
    // A missing object gives -1, so the script can tell it from a plain no, which is 0.
    if (!o) return real(-1);
    // The first test keeps an object from being named its own ancestor, whatever ISDECENDENTOF
    // answers for equal ids.
    return RESULT_YESNO(ancestor != ind && o->ISDECENDENTOF(ancestor));
}

// STATEMENT is pasted directly after o->, so it has to begin with a member of the object. These
// setters do not call objectsChanged(); a property that affects the object lists needs a handler
// of its own, as the parent has.
#define OBJECT_SET(NAME, STATEMENT)                                       \
    RValue NAME(RESOURCE_ARGS)                                            \
    {                                                                     \
        if (CObject* o = OBJECT_DATA(argInt(a[0]))) o->STATEMENT;         \
        return none();                                                    \
    }
// The stored index is rounded but not checked, so an id without a sprite is accepted as it stands.
OBJECT_SET(F_OBJECTSETSPRITE, O_SPRITEINDEX = argInt(a[1]))
OBJECT_SET(F_OBJECTSETSOLID, O_SOLID = yes(a[1]))
OBJECT_SET(F_OBJECTSETVISIBLE, O_VISIBLE = yes(a[1]))
OBJECT_SET(F_OBJECTSETDEPTH, O_DEPTH = argInt(a[1]))
OBJECT_SET(F_OBJECTSETPERSISTENT, O_PERSISTENT = yes(a[1]))
OBJECT_SET(F_OBJECTSETMASK, O_MASK = argInt(a[1]))

RValue F_OBJECTSETPARENT(RESOURCE_ARGS)
{
    const std::int32_t ind = argInt(a[0]), parent = argInt(a[1]);
    CObject* o = OBJECT_DATA(ind);
    if (!o) return none();
    // All negative values mean no parent and are stored as the same -1.
    if (parent < 0) {
        o->O_PARENT = -1;
    } else {
        const CObject* p = OBJECT_DATA(parent);
        if (!p) return fail("Setting a non-existing parent.");
        // Walking up the parents must come to an end. If object 2 has parent 1, then giving object
        // 1 the parent 2 is refused, because 2 already descends from 1. Both refusals return
        // before the field is written, so the old parent stays.
        if (parent == ind || p->ISDECENDENTOF(ind)) return fail("Creating a cycle in the parent relation.");
        o->O_PARENT = parent;
    }
    // Reached only after a change; the refusals above leave the lists as they are.
    objectsChanged();
    return none();
}
RValue F_OBJECTADD(RESOURCE_ARGS)
{
    const std::int32_t index = OBJECT_ADD();
    // The lists are rebuilt before the script learns the new index, so they already take the
    // object into account when it is first used.
    objectsChanged();
    return real(index);
}
RValue F_OBJECTDELETE(RESOURCE_ARGS)
{
    if (!OBJECT_DELETE(argInt(a[0]))) return fail("Trying to delete non-existing object.", real(0));
    // Done only after a successful deletion, so that the lists are built again without the removed
    // object.
    objectsChanged();
    return real(1);
}
RValue F_OBJECTEVENTCLEAR(RESOURCE_ARGS)
{
    const CObject* o = OBJECT_DATA(argInt(a[0]));
    // The event type is in a[1] and its number in a[2]. A missing object and a missing event both
    // end as null and leave quietly.
    CEvent* e = o ? o->GETEVENTDIRECT(argInt(a[1]), argInt(a[2])) : nullptr;
    if (!e) return none();
    e->REQUESTCLEAR();
    // The lists depend on which events exist, so they are rebuilt after the clearing. While the
    // event is running, the rebuild is not done here.
    if (!e->RUNNING()) objectsChanged();
    return none();
}
RValue F_OBJECTEVENTADD(RESOURCE_ARGS)
{
    CObject* o = OBJECT_DATA(argInt(a[0]));
    const std::int32_t number = argInt(a[2]);
    // The number is limited before CREATEEVENT is called, so an oversized one never leads to a new
    // entry.
    if (!o || number > OBJECT_MAX_EVENT_NUMBER) return none();
    // Gives the event to extend; it may still be null, for instance when the type is not accepted,
    // and then no code is compiled.
    CEvent* e = o->CREATEEVENT(argInt(a[1]), number);
    if (!e) return none();
    e->REQUESTADD(compiledCode(a[3]));
    // The same rule as in object_event_clear: a rebuild follows at once only if the event is not
    // in the middle of running.
    if (!e->RUNNING()) objectsChanged();
    return none();
}

// --- rooms ---

RValue F_ROOMGETNAME(RESOURCE_ARGS) { return RESULT_STRING(ROOM_NAME(argInt(a[0]))); }
RValue F_ROOMEXISTS(RESOURCE_ARGS) { return RESULT_YESNO(ROOM_EXISTS(argInt(a[0]))); }

// STATEMENT follows r-> and usually assigns a field. A missing room is ignored in silence.
#define ROOM_SET(NAME, STATEMENT)                                        \
    RValue NAME(RESOURCE_ARGS)                                           \
    {                                                                    \
        if (CRoom* r = ROOM_DATA(argInt(a[0]))) r->STATEMENT;            \
        return none();                                                   \
    }
ROOM_SET(F_ROOMSETWIDTH, R_WIDTH = argInt(a[1]))
ROOM_SET(F_ROOMSETHEIGHT, R_HEIGHT = argInt(a[1]))
ROOM_SET(F_ROOMSETCAPTION, R_CAPTION = text(a[1]))
ROOM_SET(F_ROOMSETPERSISTENT, R_PERSISTENT = yes(a[1]))
ROOM_SET(F_ROOMSETCODE, R_CODE = text(a[1]))
ROOM_SET(F_ROOMSETVIEWENABLED, R_ENABLEVIEWS = yes(a[1]))

RValue F_ROOMSETBACKGROUNDCOLOR(RESOURCE_ARGS)
{
    if (CRoom* r = ROOM_DATA(argInt(a[0]))) {
        r->R_COLOR = argInt(a[1]);
        // The colour and whether it is shown are set together, so a script that changes only the
        // colour must still pass the flag.
        r->R_SHOWCOLOR = yes(a[2]);
    }
    return none();
}
RValue F_ROOMSETBACKGROUND(RESOURCE_ARGS)
{
    CRoom* r = ROOM_DATA(argInt(a[0]));
    // One null test below covers both a missing room and a slot that GETBACKGROUND does not give.
    CBack* b = r ? r->GETBACKGROUND(argInt(a[1])) : nullptr;
    if (!b) return none();
    b->VISIBLE = yes(a[2]);
    b->FOREGROUND = yes(a[3]);
    b->INDEX = argInt(a[4]);
    // Position, speed and alpha stay real, while the background index above is rounded.
    b->X = a[5].VAL;
    b->Y = a[6].VAL;
    b->HTILED = yes(a[7]);
    b->VTILED = yes(a[8]);
    // The script passes no scale, so a stretch left from earlier is reset to normal size. The
    // arguments go straight on from tiling in a[8] to speed in a[9].
    b->XSCALE = b->YSCALE = 1;
    b->HSPEED = a[9].VAL;
    b->VSPEED = a[10].VAL;
    b->ALPHA = a[11].VAL;
    return none();
}
RValue F_ROOMSETVIEW(RESOURCE_ARGS)
{
    CRoom* r = ROOM_DATA(argInt(a[0]));
    CView* v = r ? r->GETVIEW(argInt(a[1])) : nullptr;
    if (!v) return none();
    v->VISIBLE = yes(a[2]);
    // The order of the pointers is the order of the script's arguments, so a field must not be
    // moved alone. There are 13 of them, read from a[3] (XVIEW) to a[15] (INDEX); HBORDER, the
    // ninth, comes from a[11].
    std::int32_t* fields[] = {&v->XVIEW, &v->YVIEW,   &v->WVIEW,   &v->HVIEW,  &v->XPORT,  &v->YPORT, &v->WPORT,
                              &v->HPORT, &v->HBORDER, &v->VBORDER, &v->HSPEED, &v->VSPEED, &v->INDEX};
    for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = argInt(a[3 + i]);
    return none();
}
RValue F_ROOMADD(RESOURCE_ARGS) { return real(ROOM_ADD()); }
RValue F_ROOMDUPLICATE(RESOURCE_ARGS)
{
    const std::int32_t index = ROOM_DUPLICATE(argInt(a[0]));
    // The message and the 0 replace the negative index, as in the other duplicate handlers.
    if (index < 0) return fail("Trying to duplicate non-existing room.", real(0));
    return real(index);
}
RValue F_ROOMASSIGN(RESOURCE_ARGS)
{
    if (!ROOM_ASSIGN(argInt(a[0]), argInt(a[1]))) ERROR_SHOW_ACTION("Error assigning a room.", false);
    return none();
}
RValue F_ROOMINSTANCEADD(RESOURCE_ARGS)
{
    CRoom* r = ROOM_DATA(argInt(a[0]));
    // Answers -1 without a message, so the script has to test the result itself.
    if (!r) return real(-1);
    // The position stays real and the object index in a[3] is rounded without a check. The id is
    // read at once from the instance just made.
    return real(r->ADDINSTANCE(a[1].VAL, a[2].VAL, argInt(a[3]))->I_ID);
}
RValue F_ROOMINSTANCECLEAR(RESOURCE_ARGS)
{
    if (CRoom* r = ROOM_DATA(argInt(a[0]))) r->CLEARINSTANCES();
    return none();
}

// The tile of the arguments from BACK on, scaled and faded as given; its id when added
// to an existing room, else FAILED.
RValue addTile(const RValue* a, double xscale, double yscale, double alpha, double failed)
{
    RTile tile;
    tile.INDEX = argInt(a[1]);
    // The background is tested before the room. A missing background gives a message, while a
    // missing room further down returns only the failure value.
    if (!BACKGROUND_EXISTS(tile.INDEX)) return fail("Background does not exist.", real(failed));
    // The part of the background is given in whole pixels, whereas the place in the room and the
    // depth keep their fractions.
    tile.XO = argInt(a[2]);
    tile.YO = argInt(a[3]);
    tile.W = argInt(a[4]);
    tile.H = argInt(a[5]);
    tile.X = a[6].VAL;
    tile.Y = a[7].VAL;
    tile.DEPTH = a[8].VAL;
    tile.XSCALE = xscale;
    tile.YSCALE = yscale;
    tile.ALPHA = alpha;
    CRoom* r = ROOM_DATA(argInt(a[0]));
    if (!r) return real(failed);
    // ADDTILE answers the position in R_TILE, not the id. The id is therefore read from the stored
    // tile; the local one was never given an id here.
    return real(r->R_TILE[static_cast<std::size_t>(r->ADDTILE(tile))].ID);
}
// Uses scale 1 and full alpha. Its failure value is -1, while the extended version below answers
// 0, so a script must test the two differently.
RValue F_ROOMTILEADD(RESOURCE_ARGS) { return addTile(a, 1, 1, 1, -1); }
RValue F_ROOMTILEADDEXT(RESOURCE_ARGS) { return addTile(a, a[9].VAL, a[10].VAL, a[11].VAL, 0); }
RValue F_ROOMTILECLEAR(RESOURCE_ARGS)
{
    if (CRoom* r = ROOM_DATA(argInt(a[0]))) r->CLEARTILES();
    return none();
}

// The family's built-ins, in the name table's order.
constexpr RBuiltinHandler kFunctions[] = {
    {"sprite_name", F_SPRITEGETNAME},
    {"sprite_get_name", F_SPRITEGETNAME},
    {"sprite_exists", F_SPRITEEXISTS},
    {"sprite_get_number", F_SPRITEGETNUMBER},
    {"sprite_get_width", F_SPRITEGETWIDTH},
    {"sprite_get_height", F_SPRITEGETHEIGHT},
    {"sprite_get_transparent", F_SPRITEGETTRANSPARENT},
    {"sprite_get_smooth", F_SPRITEGETSMOOTH},
    {"sprite_get_preload", F_SPRITEGETPRELOAD},
    {"sprite_get_xoffset", F_SPRITEGETXOFFSET},
    {"sprite_get_yoffset", F_SPRITEGETYOFFSET},
    {"sprite_get_bbox_mode", F_SPRITEGETBBOXMODE},
    {"sprite_get_bbox_left", F_SPRITEGETBBOXLEFT},
    {"sprite_get_bbox_right", F_SPRITEGETBBOXRIGHT},
    {"sprite_get_bbox_top", F_SPRITEGETBBOXTOP},
    {"sprite_get_bbox_bottom", F_SPRITEGETBBOXBOTTOM},
    {"sprite_get_precise", F_SPRITEGETPRECISE},
    {"sprite_set_offset", F_SPRITESETOFFSET},
    {"sprite_set_bbox_mode", F_SPRITESETBBOXMODE},
    {"sprite_set_bbox", F_SPRITESETBBOX},
    {"sprite_set_precise", F_SPRITESETPRECISE},
    {"sprite_set_alpha_from_sprite", F_SPRITESETALPHAFROMSPRITE},
    {"sprite_create_from_screen", F_SPRITECREATEFROMSCREEN},
    {"sprite_add_from_screen", F_SPRITEADDFROMSCREEN},
    {"sprite_create_from_surface", F_SPRITECREATEFROMSURFACE},
    {"sprite_add_from_surface", F_SPRITEADDFROMSURFACE},
    {"sprite_add", F_SPRITEADD},
    {"sprite_replace", F_SPRITEREPLACE},
    {"sprite_add_alpha", F_SPRITEADDALPHA},
    {"sprite_replace_alpha", F_SPRITEREPLACEALPHA},
    {"sprite_delete", F_SPRITEDELETE},
    {"sprite_duplicate", F_SPRITEDUPLICATE},
    {"sprite_assign", F_SPRITEASSIGN},
    {"sprite_merge", F_SPRITEMERGE},
    {"sprite_save", F_SPRITESAVE},
    {"background_name", F_BACKGROUNDGETNAME},
    {"background_get_name", F_BACKGROUNDGETNAME},
    {"background_exists", F_BACKGROUNDEXISTS},
    {"background_get_width", F_BACKGROUNDGETWIDTH},
    {"background_get_height", F_BACKGROUNDGETHEIGHT},
    {"background_get_transparent", F_BACKGROUNDGETTRANSPARENT},
    {"background_get_smooth", F_BACKGROUNDGETSMOOTH},
    {"background_get_preload", F_BACKGROUNDGETPRELOAD},
    {"background_set_alpha_from_background", F_BACKGROUNDSETALPHAFROMBACKGROUND},
    {"background_create_from_screen", F_BACKGROUNDCREATEFROMSCREEN},
    {"background_create_from_surface", F_BACKGROUNDCREATEFROMSURFACE},
    {"background_create_color", F_BACKGROUNDCREATECOLOR},
    {"background_create_gradient", F_BACKGROUNDCREATEGRADIENT},
    {"background_add", F_BACKGROUNDADD},
    {"background_replace", F_BACKGROUNDREPLACE},
    {"background_add_alpha", F_BACKGROUNDADDALPHA},
    {"background_replace_alpha", F_BACKGROUNDREPLACEALPHA},
    {"background_delete", F_BACKGROUNDDELETE},
    {"background_duplicate", F_BACKGROUNDDUPLICATE},
    {"background_assign", F_BACKGROUNDASSIGN},
    {"background_save", F_BACKGROUNDSAVE},
    {"font_name", F_FONTGETNAME},
    {"font_get_name", F_FONTGETNAME},
    {"font_exists", F_FONTEXISTS},
    {"font_get_fontname", F_FONTGETFONTNAME},
    {"font_get_size", F_FONTGETSIZE},
    {"font_get_bold", F_FONTGETBOLD},
    {"font_get_italic", F_FONTGETITALIC},
    {"font_get_first", F_FONTGETFIRST},
    {"font_get_last", F_FONTGETLAST},
    {"font_add", F_FONTADD},
    {"font_replace", F_FONTREPLACE},
    {"font_add_sprite", F_FONTADDSPRITE},
    {"font_replace_sprite", F_FONTREPLACESPRITE},
    {"font_delete", F_FONTDELETE},
    {"sound_name", F_SOUNDGETNAME},
    {"sound_get_name", F_SOUNDGETNAME},
    {"sound_exists", F_SOUNDEXISTS},
    {"sound_get_kind", F_SOUNDGETKIND},
    {"sound_get_preload", F_SOUNDGETPRELOAD},
    {"sound_discard", F_SOUNDDISCARD},
    {"sound_restore", F_SOUNDRESTORE},
    {"sound_add", F_SOUNDADD},
    {"sound_replace", F_SOUNDREPLACE},
    {"sound_delete", F_SOUNDDELETE},
    {"script_name", F_SCRIPTGETNAME},
    {"script_get_name", F_SCRIPTGETNAME},
    {"script_exists", F_SCRIPTEXISTS},
    {"script_get_text", F_SCRIPTGETTEXT},
    {"script_execute", F_SCRIPTEXECUTE},
    {"path_name", F_PATHGETNAME},
    {"path_get_name", F_PATHGETNAME},
    {"path_exists", F_PATHEXISTS},
    {"path_get_length", F_PATHGETLENGTH},
    {"path_get_kind", F_PATHGETKIND},
    {"path_get_closed", F_PATHGETCLOSED},
    {"path_get_precision", F_PATHGETPRECISION},
    {"path_get_number", F_PATHGETNUMBER},
    {"path_get_point_x", F_PATHGETPOINTX},
    {"path_get_point_y", F_PATHGETPOINTY},
    {"path_get_point_speed", F_PATHGETPOINTSPEED},
    {"path_get_x", F_PATHGETX},
    {"path_get_y", F_PATHGETY},
    {"path_get_speed", F_PATHGETSPEED},
    {"path_set_kind", F_PATHSETKIND},
    {"path_set_closed", F_PATHSETCLOSED},
    {"path_set_precision", F_PATHSETPRECISION},
    {"path_add", F_PATHADD},
    {"path_duplicate", F_PATHDUPLICATE},
    {"path_assign", F_PATHASSIGN},
    {"path_append", F_PATHAPPEND},
    {"path_delete", F_PATHDELETE},
    {"path_add_point", F_PATHADDPOINT},
    {"path_insert_point", F_PATHINSERTPOINT},
    {"path_change_point", F_PATHCHANGEPOINT},
    {"path_delete_point", F_PATHDELETEPOINT},
    {"path_clear_points", F_PATHCLEARPOINTS},
    {"path_reverse", F_PATHREVERSE},
    {"path_mirror", F_PATHMIRROR},
    {"path_flip", F_PATHFLIP},
    {"path_rotate", F_PATHROTATE},
    {"path_scale", F_PATHSCALE},
    {"path_shift", F_PATHSHIFT},
    {"timeline_name", F_TIMELINEGETNAME},
    {"timeline_get_name", F_TIMELINEGETNAME},
    {"timeline_exists", F_TIMELINEEXISTS},
    {"timeline_add", F_TIMELINEADD},
    {"timeline_delete", F_TIMELINEDELETE},
    {"timeline_moment_clear", F_TIMELINEMOMENTCLEAR},
    {"timeline_moment_add", F_TIMELINEMOMENTADD},
    {"object_name", F_OBJECTGETNAME},
    {"object_get_name", F_OBJECTGETNAME},
    {"object_exists", F_OBJECTEXISTS},
    {"object_get_sprite", F_OBJECTGETSPRITE},
    {"object_get_solid", F_OBJECTGETSOLID},
    {"object_get_visible", F_OBJECTGETVISIBLE},
    {"object_get_depth", F_OBJECTGETDEPTH},
    {"object_get_persistent", F_OBJECTGETPERSISTENT},
    {"object_get_mask", F_OBJECTGETMASK},
    {"object_get_parent", F_OBJECTGETPARENT},
    {"object_is_ancestor", F_OBJECTISANCESTOR},
    {"object_set_sprite", F_OBJECTSETSPRITE},
    {"object_set_solid", F_OBJECTSETSOLID},
    {"object_set_visible", F_OBJECTSETVISIBLE},
    {"object_set_depth", F_OBJECTSETDEPTH},
    {"object_set_persistent", F_OBJECTSETPERSISTENT},
    {"object_set_mask", F_OBJECTSETMASK},
    {"object_set_parent", F_OBJECTSETPARENT},
    {"object_add", F_OBJECTADD},
    {"object_delete", F_OBJECTDELETE},
    {"object_event_clear", F_OBJECTEVENTCLEAR},
    {"object_event_add", F_OBJECTEVENTADD},
    {"room_name", F_ROOMGETNAME},
    {"room_get_name", F_ROOMGETNAME},
    {"room_exists", F_ROOMEXISTS},
    {"room_set_width", F_ROOMSETWIDTH},
    {"room_set_height", F_ROOMSETHEIGHT},
    {"room_set_caption", F_ROOMSETCAPTION},
    {"room_set_persistent", F_ROOMSETPERSISTENT},
    {"room_set_code", F_ROOMSETCODE},
    {"room_set_background_color", F_ROOMSETBACKGROUNDCOLOR},
    {"room_set_background", F_ROOMSETBACKGROUND},
    {"room_set_view", F_ROOMSETVIEW},
    {"room_set_view_enabled", F_ROOMSETVIEWENABLED},
    {"room_add", F_ROOMADD},
    {"room_duplicate", F_ROOMDUPLICATE},
    {"room_assign", F_ROOMASSIGN},
    {"room_instance_add", F_ROOMINSTANCEADD},
    {"room_instance_clear", F_ROOMINSTANCECLEAR},
    {"room_tile_add", F_ROOMTILEADD},
    {"room_tile_add_ext", F_ROOMTILEADDEXT},
    {"room_tile_clear", F_ROOMTILECLEAR},
};
// The order check runs at compile time. Short and long names such as sprite_name and
// sprite_get_name have rows of their own that share a handler, and both rows must stand in their
// proper places.
static_assert(BUILTINS_IN_NAME_ORDER(kFunctions));

}  // namespace

// The only entry point of this code with a name visible outside; the handlers are reached through
// the pointers in the table, which lasts as long as the program.
std::span<const RBuiltinHandler> RESOURCE_FUNCTIONS() { return kFunctions; }

}  // namespace quon
