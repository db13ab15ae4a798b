// Graphics_Bitmap32.h: CBitmap32, a 32-bit image of pixel words 0xAARRGGBB, rows from
// the top, with its stream record, its builders (from records, pictures, platform
// bitmaps, a colour or a gradient) and the operations that give it transparency.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Support/Support_Color.h"
#include "Support/Support_Rect.h"
#include "Support/Support_Stream.h"

namespace common {

class CBitmap;
struct RPicture;

class CBitmap32 {
public:
    CBitmap32() = default;
    // An image of the given size with every word zero; a side below 1 gives an empty,
    // not created image.
    CBitmap32(int width, int height);

    // The same size, state and pixel words.
    bool operator==(const CBitmap32&) const = default;

    // Replaces the contents by a width x height image of zero words.
    void CREATE(int width, int height);
    void CLEAR();

    int WIDTH() const { return w; }
    int HEIGHT() const { return h; }
    bool CREATED() const { return created; }
    std::uint32_t* DATA() { return words.data(); }
    const std::uint32_t* DATA() const { return words.data(); }
    std::vector<std::uint32_t>& WORDS() { return words; }
    const std::vector<std::uint32_t>& WORDS() const { return words; }

    // Pixel access; points outside the image read 0 and are not written.
    std::uint32_t PIXEL(int x, int y) const;
    void SETPIXEL(int x, int y, std::uint32_t word);

    // Builders. Each gives a new image, not created where it fails.
    // Reads an image record; false for another version or damaged data (the image then
    // stays not created; after a wrong version the stream stands just past it).
    static bool CREATEFROMSTREAM(CStream& str, CBitmap32& out);
    // Writes the image record CREATEFROMSTREAM reads; a not created image writes its flag only.
    bool SAVETOSTREAM(CStream& str, int level = PACK_DEFAULT) const;
    static CBitmap32 CREATEDUPLICATE(const CBitmap32& source) { return source; }
    static CBitmap32 CREATEDUPLICATEPART(const CBitmap32& source, int x, int y, int width, int height);
    static CBitmap32 CREATECOLOR(int width, int height, TGraphicsColor col);
    static CBitmap32 CREATEGRADIENT(int width, int height, TGraphicsColor col1, TGraphicsColor col2, int kind);
    static CBitmap32 CREATEFROMGRAPHICS(const RPicture& picture, bool masked, bool smooth, bool useAlpha);
    static CBitmap32 CREATEFROMBITMAP(const CBitmap* bitmap, bool masked, bool smooth);
    static CBitmap32 CREATEFROMBITMAP24(const CBitmap* bitmap, bool masked, bool smooth);
    // Makes this image the one CREATEFROMBITMAP24 gives, in the room its words already
    // have: a writer converting many pictures one after the other allocates once.
    void ASSIGNBITMAP24(const CBitmap* bitmap, bool masked, bool smooth);
    static CBitmap32 CREATEFROMBITMAP32(const CBitmap* bitmap, bool masked, bool smooth);

    // Operations; each does nothing on an image that is not created.
    void REMOVEBACKGROUND();
    void IMPROVEBOUNDARY();
    void SMOOTHEDGES();
    void SETALPHAFROMBITMAP(const CBitmap32& other);
    void STRETCH(int newWidth, int newHeight);
    TRect BOUNDINGBOX() const;
    // A 24-bit platform bitmap of the colours (alpha dropped); none when not created.
    std::unique_ptr<CBitmap> CREATEBITMAP24() const;

private:
    int w = 0;
    int h = 0;
    bool created = false;
    std::vector<std::uint32_t> words;
};

// The image of a platform bitmap with its alpha: a 32-bit bitmap as it is, any other
// converted to 32 bits (opaque) first.
CBitmap32 bitmap32WithAlpha(const CBitmap& bitmap, bool masked, bool smooth);

// The opaque pixel word of a colour value 0x00BBGGRR.
constexpr std::uint32_t BITMAP32_WORD(TGraphicsColor col)
{
    const auto c = static_cast<std::uint32_t>(col);
    return 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// The colour that shows through the transparent parts of a picture made masked, so
// that background removal picks it up.
inline constexpr std::uint32_t BITMAP32_MASK_WORD = 0xFF408000u;

}  // namespace common
