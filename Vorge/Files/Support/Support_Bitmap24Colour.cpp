// Support_Bitmap24Colour.cpp: pixel-by-pixel colour changes, the dithered transparency,
// the filter and blur, combinations of two images and outlines, a row at a time.
#include "Support/Support_Bitmap24Colour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vorge {

namespace {

// Builds new 24-bit images by recolouring, dithering, blurring, merging or outlining their
// sources. The public operations first pass their images through ISVALIDBITMAP and return none
// when it refuses, so the helpers here rely on valid images. The colour changes run through
// eachPixel, the HSV ones by way of the cache in eachHsv, while the operations on two images share
// the merge table or the tile mask. The transparent colour is read from the source before the
// result is written, since the bottom-left pixel that defines it may itself change. Sources may
// have 3 or 4 bytes a pixel, so code that steps by a fixed 3 must first get a 24-bit copy.
constexpr int kTile = 16;
// The number of pixels in one tile (16 x 16), and also the whole of an amount: a merge by 256 /
// 256.0 gives exactly the second image.
constexpr std::int32_t kFull = 256;

using TMask = std::array<std::array<bool, kTile>, kTile>;

// The braces fill TRGB in the order B, G, R, the byte order of a row. A fourth byte, if there is
// one, is not read, so this serves 32-bit sources too.
TRGB pixelOf(const std::uint8_t* p) { return TRGB{p[0], p[1], p[2]}; }
void put(std::uint8_t* p, TRGB rgb)
{
    p[0] = rgb.B;
    p[1] = rgb.G;
    p[2] = rgb.R;
}
// Compares the three colour bytes only, so in a 32-bit source the fourth byte has no say in
// whether a pixel is transparent.
bool isColour(const std::uint8_t* p, TRGB rgb) { return p[0] == rgb.B && p[1] == rgb.G && p[2] == rgb.R; }
// Returns a value, not a reference: callers go on comparing with it after the bottom-left pixel of
// their result has been overwritten.
TRGB keyOf(const CBitmap& image) { return BITMAP24_PIXEL(image, 0, image.height() - 1); }

// A 24-bit copy to change in place.
TBitmap24 copyOf(const CBitmap& image)
{
    if (image.bitsPerPixel() == 24) return std::make_unique<CBitmap>(image);
    return BITMAP24_CREATECOPY(&image);
}

// Every pixel through CHANGE, or with transp every pixel but tc.
template <class TChange>
TBitmap24 eachPixel(const CBitmap& image, bool transp, TChange change)
{
    // The copy has 24 bits whatever the source had, which is why the loop may step by 3. CHANGE
    // sees a pixel's colour but not its place, so equal colours must come out equal.
    TBitmap24 out = copyOf(image);
    const TRGB tc = keyOf(image);
    for (int y = 0; y < out->height(); ++y) {
        std::uint8_t* p = out->row(y);
        for (int x = 0; x < out->width(); ++x, p += 3)
            if (!transp || !isColour(p, tc)) put(p, change(pixelOf(p)));
    }
    return out;
}

// Pixels of one picture often share their colours; the HSV round trip is worth keeping.
template <class TChange>
TBitmap24 eachHsv(const CBitmap& image, bool transp, TChange change)
{
    // 4096 is 2 to the 12th and goes with the shift by 20 below, which leaves 12 of 32 bits.
    // Changing one without the other would index past the cache or leave slots idle.
    constexpr std::size_t kSlots = 4096;
    struct RSlot {
        // Marks an empty slot: a colour packed from three bytes is not negative, so the first
        // lookup in a slot cannot match by accident.
        std::int32_t colour = -1;
        TRGB result;
    };
    std::vector<RSlot> cache(kSlots);
    return eachPixel(image, transp, [&](TRGB rgb) {
        const std::int32_t colour = common::COLOR_RGBTOCOLOR(rgb);
        // Multiplicative hashing, wrapping at 32 bits, sends neighbouring colours to distant
        // slots: colour 1 goes to slot 2531 and colour 2 to slot 966.
        RSlot& slot = cache[(std::uint32_t(colour) * 2654435761u) >> 20];
        // The full colour is compared, so two colours sharing a slot only push each other out and
        // cost a recalculation. This holds as long as CHANGE depends on nothing but the HSV value
        // it is given.
        if (slot.colour != colour) {
            slot.colour = colour;
            slot.result = common::COLOR_HSVTORGB(change(common::COLOR_RGBTOHSV(rgb)));
        }
        return slot.result;
    });
}

// The value rule on one HSV channel: towards 0 or 255 by V (held to 0 to 255).
TBitmap24 channelChanged(const CBitmap& image, std::uint8_t common::THSV::*channel, std::int32_t v, bool transp)
{
    // D is odd and runs from -255 to 255, its sign choosing the direction. For a channel of 200
    // and V = 64, d is -127 and the result 128 * 200 / 255 = 100. For 100 and V = 192, d is 129
    // and the result 100 + 155 * 129 / 255 = 178. V = 128 gives d = 1, which changes only a
    // channel of 0, to 1. Results stay within 0 to 255, so the cast loses nothing.
    const std::int32_t d = 2 * std::clamp(v, 0, 255) - 255;
    return eachHsv(image, transp, [=](common::THSV hsv) {
        const std::int32_t x = hsv.*channel;
        hsv.*channel = static_cast<std::uint8_t>(d <= 0 ? (d + 255) * x / 255 : x + (255 - x) * d / 255);
        return hsv;
    });
}

// Marks AMOUNT pixels of the WIDTH-square at (left, top): each quarter takes a quarter of
// them, the odd ones going top-left, bottom-right, top-right in that order, so that marks
// spread evenly at every count.
void fillMask(TMask& mask, int left, int top, int width, std::int32_t amount)
{
    // AMOUNT must not exceed WIDTH squared; the split keeps this true for the quarters. Raising
    // AMOUNT by one adds a mark and moves none, so the marks of a smaller amount are among those
    // of a larger one. With 5 on the full tile, the top-left quarter takes 2 and the others 1: (0,
    // 0), (4, 4), (8, 8), (8, 0) and (0, 8).
    if (amount == 0) return;
    if (width == 1) {
        mask[top][left] = true;
        return;
    }
    const std::int32_t q = amount / 4, r = amount % 4;
    const int h = width / 2;
    fillMask(mask, left, top, h, q + (r > 0 ? 1 : 0));
    fillMask(mask, left + h, top + h, h, q + (r > 1 ? 1 : 0));
    fillMask(mask, left + h, top, h, q + (r > 2 ? 1 : 0));
    fillMask(mask, left, top + h, h, q);
}

// Holding the amount to 0 to 256 meets the limit fillMask needs. The mask is indexed by row first,
// then column.
TMask createMask(std::int32_t amount)
{
    TMask mask{};
    fillMask(mask, 0, 0, kTile, std::clamp(amount, 0, kFull));
    return mask;
}

std::int32_t amountOf(std::int32_t amount) { return std::clamp(amount, 0, kFull); }

// COLOR_MERGERGB's channel rule for one fraction, worked out once for every pair of
// channel values: an image has far more pixels than there are pairs.
class CMergeTable {
public:
    // The first image's channel selects the run of 256 entries and the second's the entry in it,
    // so the order of the arguments matters: f = 0 gives the first, f = 1 the second. Callers keep
    // f within 0 to 1.
    explicit CMergeTable(double f) : values(256 * 256)
    {
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) values[std::size_t(a) * 256 + b] = common::COLOR_ROUNDBYTE((1 - f) * a + f * b);
    }
    // A channel is read from both sources before it is written, so OUT may be P1 itself, as
    // BITMAP24_BLEND has it.
    void merge(const std::uint8_t* p1, const std::uint8_t* p2, std::uint8_t* out) const
    {
        for (int c = 0; c < 3; ++c) out[c] = values[std::size_t(p1[c]) * 256 + p2[c]];
    }

private:
    std::vector<std::uint8_t> values;
};

// The morph of two valid images.
TBitmap24 morphed(const CBitmap& image1, const CBitmap& image2, std::int32_t amount, bool transp)
{
    amount = amountOf(amount);
    const TRGB tc1 = keyOf(image1), tc2 = keyOf(image2);
    // Filling with tc1 first lets the loop leave a pixel transparent simply by skipping it. It
    // also means that parts of image1 beyond image2's sides come out as tc1, not as image1.
    TBitmap24 out = BITMAP24_CREATECOLOR(image1.width(), image1.height(), common::COLOR_RGBTOCOLOR(tc1));
    const int w = std::min(image1.width(), image2.width()), h = std::min(image1.height(), image2.height());
    const int step1 = image1.bytesPerPixel(), step2 = image2.bytesPerPixel();
    const CMergeTable table(amount / 256.0);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p1 = image1.row(y);
        const std::uint8_t* p2 = image2.row(y);
        std::uint8_t* o = out->row(y);
        for (int x = 0; x < w; ++x, p1 += step1, p2 += step2, o += 3) {
            if (transp) {
                const bool clear1 = isColour(p1, tc1), clear2 = isColour(p2, tc2);
                // Where only one image is opaque, the pixel switches at the middle instead of
                // mixing a transparent colour into it. Image1 clear, image2 opaque: amount 100
                // leaves tc1, 128 and 200 give image2's pixel. Image1 opaque, image2 clear: 100
                // and 128 keep image1's pixel, 200 gives tc1.
                if ((clear1 && amount < 128) || (clear2 && amount > 128) || (clear1 && clear2)) continue;
                if (clear1) {
                    put(o, pixelOf(p2));
                    continue;
                }
                if (clear2) {
                    put(o, pixelOf(p1));
                    continue;
                }
            }
            table.merge(p1, p2, o);
        }
    }
    return out;
}

// The box blur by running sums: the same means as the filter of ones, in time that does
// not grow with the radius. Sources are counted, and with transp the opaque ones apart.
TBitmap24 boxBlurred(const CBitmap& source, int r, bool transp)
{
    // SOURCE must have 24 bits, as its pixels are read 3 bytes apart, and R must not be negative.
    // The blur is split into a pass along the rows and one down the columns, which together give
    // the sums of the whole square.
    const int w = source.width(), h = source.height();
    const TRGB tc = keyOf(source);
    // Sums along each row over [x - r, x + r]: B, G, R and the opaque count per pixel.
    std::vector<std::uint32_t> across(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = source.row(y);
        std::uint32_t* sums = across.data() + std::size_t(y) * w * 4;
        std::uint32_t b = 0, g = 0, red = 0, n = 0;
        // Adds a column to the window or takes it out with sign -1. The sums are unsigned and
        // wrap, but as what is removed was added before under the same transparency test, they
        // come back to the exact value.
        const auto take = [&](int x, int sign) {
            const std::uint8_t* p = row + std::size_t(x) * 3;
            if (transp && isColour(p, tc)) return;
            b += sign * p[0];
            g += sign * p[1];
            red += sign * p[2];
            n += sign;
        };
        // Loads the columns before r, as the loop adds column x + r itself. With r = 2, columns 0
        // and 1 are loaded, x = 0 adds 2, and x = 3 adds 5 and drops 0, leaving 1 to 5.
        for (int x = 0; x < std::min(r, w); ++x) take(x, 1);
        for (int x = 0; x < w; ++x) {
            if (x + r < w) take(x + r, 1);
            if (x - r - 1 >= 0) take(x - r - 1, -1);
            std::uint32_t* s = sums + std::size_t(x) * 4;
            s[0] = b;
            s[1] = g;
            s[2] = red;
            s[3] = n;
        }
    }
    auto out = std::make_unique<CBitmap>(w, h, 24);
    // Running column sums of those over [y - r, y + r].
    std::vector<std::uint64_t> down(std::size_t(w) * 4, 0);
    // Adds or removes a whole row of the first pass, so the window moves down as it moved across:
    // r rows loaded first, then one in and one out for each result row.
    const auto addRow = [&](int y, int sign) {
        const std::uint32_t* s = across.data() + std::size_t(y) * w * 4;
        for (std::size_t i = 0; i < down.size(); ++i) down[i] += std::int64_t(sign) * s[i];
    };
    for (int y = 0; y < std::min(r, h); ++y) addRow(y, 1);
    for (int y = 0; y < h; ++y) {
        if (y + r < h) addRow(y + r, 1);
        if (y - r - 1 >= 0) addRow(y - r - 1, -1);
        // The rows of the window that lie inside the image; near the edges there are fewer than 2r
        // + 1. In a corner with r = 1, 2 rows by 2 columns give 4 sources, and the mean is taken
        // over those alone.
        const std::int64_t rows = std::min(y + r, h - 1) - std::max(y - r, 0) + 1;
        std::uint8_t* o = out->row(y);
        for (int x = 0; x < w; ++x, o += 3) {
            const std::uint64_t* s = down.data() + std::size_t(x) * 4;
            const std::uint64_t all = rows * (std::min(x + r, w - 1) - std::max(x - r, 0) + 1);
            const std::uint64_t opaque = s[3];
            // ALL - OPAQUE is the number of transparent sources. Of 4 sources, 2 opaque ones are
            // enough for a mean and 1 is not. The division is by the opaque count, so tc does not
            // bleed into the means, and this test also keeps a count of 0 from BITMAP24_MEAN.
            // Without transp the two counts are equal and no pixel takes this way.
            if (opaque == 0 || opaque < all - opaque) {
                put(o, tc);
                continue;
            }
            o[0] = BITMAP24_MEAN(s[0], opaque);
            o[1] = BITMAP24_MEAN(s[1], opaque);
            o[2] = BITMAP24_MEAN(s[2], opaque);
        }
    }
    return out;
}

}  // namespace

TBitmap24 BITMAP24_BW(const CBitmap* image, bool transp)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_BW")) return nullptr;
    return eachPixel(*image, transp, [](TRGB rgb) {
        // The sum is formed as int, so it does not overflow a byte, and the division truncates:
        // 100, 150 and 201 add up to 451 and give 150.
        const auto grey = static_cast<std::uint8_t>((rgb.R + rgb.G + rgb.B) / 3);
        return TRGB{grey, grey, grey};
    });
}

TBitmap24 BITMAP24_INVERT(const CBitmap* image)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_Invert")) return nullptr;
    // The transparent pixels are inverted with the rest, and so is the bottom-left one. As
    // different colours stay different, the same pixels remain transparent under the new colour.
    return eachPixel(*image, false, [](TRGB rgb) {
        return TRGB{std::uint8_t(255 - rgb.B), std::uint8_t(255 - rgb.G), std::uint8_t(255 - rgb.R)};
    });
}

TBitmap24 BITMAP24_SETHUE(const CBitmap* image, std::int32_t hue, bool transp)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_SetHue")) return nullptr;
    return eachHsv(*image, transp, [hue](common::THSV hsv) {
        hsv.H = std::uint8_t(hue);
        return hsv;
    });
}

TBitmap24 BITMAP24_SETHUEPARTIAL(const CBitmap* image, std::int32_t from, std::int32_t till, std::int32_t hue,
                                 bool transp)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_SetHuePartial")) return nullptr;
    // Folds a range that runs off one end into two bounds within 0 to 255: FROM -10 becomes 245,
    // and a TILL of 265 becomes 10.
    if (from < 0) from += 255;
    if (till > 255) till -= 255;
    return eachHsv(*image, transp, [=](common::THSV hsv) {
        // After folding, -10 to 20 is FROM 245 and TILL 20. TILL is then the smaller, so the
        // second test applies and takes the hues 0 to 20 and 245 to 255.
        const bool inRange = till >= from ? hsv.H >= from && hsv.H <= till : hsv.H <= till || hsv.H >= from;
        if (inRange) hsv.H = std::uint8_t(hue);
        return hsv;
    });
}

TBitmap24 BITMAP24_SHIFTHUE(const CBitmap* image, std::int32_t hue, bool transp)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_ShiftHue")) return nullptr;
    return eachHsv(*image, transp, [hue](common::THSV hsv) {
        // The cast to a byte closes the circle at 256 steps: hue 250 shifted by 10 gives 4, and
        // hue 4 shifted by -10 gives 250.
        hsv.H = std::uint8_t(hsv.H + hue);
        return hsv;
    });
}

TBitmap24 BITMAP24_CHANGEVALUE(const CBitmap* image, std::int32_t value, bool transp)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_ChangeValue")) return nullptr;
    return channelChanged(*image, &common::THSV::V, value, transp);
}

TBitmap24 BITMAP24_CHANGESATURATION(const CBitmap* image, std::int32_t sat, bool transp)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_ChangeSaturation")) return nullptr;
    // A saturation of 0 is raised like any other: at SAT = 192 it becomes 129.
    return channelChanged(*image, &common::THSV::S, sat, transp);
}

TBitmap24 BITMAP24_FADE(const CBitmap* image, TGraphicsColor col, std::int32_t amount, bool transp)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_Fade")) return nullptr;
    const TRGB colour = common::COLOR_COLORTORGB(col);
    // With transp the target keeps tc where the image has it, including the bottom-left pixel, so
    // both images have the same transparent colour and those pixels stay tc in the morph. Without
    // transp the target is COL throughout and, being of the same size, is merged over the whole
    // image.
    const TBitmap24 target = eachPixel(*image, transp, [colour](TRGB) { return colour; });
    return morphed(*image, *target, amount, transp);
}

TBitmap24 BITMAP24_CHANGECOLOR(const CBitmap* image, TGraphicsColor col1, TGraphicsColor col2)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_ChangeColor")) return nullptr;
    const TRGB from = common::COLOR_COLORTORGB(col1), to = common::COLOR_COLORTORGB(col2);
    // Tc is replaced like any other colour. If COL1 is tc, the result's transparent colour is
    // COL2, and pixels that were already COL2 then count as transparent too.
    return eachPixel(*image, false, [=](TRGB rgb) { return rgb == from ? to : rgb; });
}

TBitmap24 BITMAP24_TRANSPARENCY(const CBitmap* image, std::int32_t amount)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_Transparency")) return nullptr;
    TBitmap24 out = copyOf(*image);
    if (amount <= 0) return out;
    const TMask mask = createMask(amount);
    // The marks are painted in the input's own tc, so the bottom-left pixel keeps its colour
    // whether marked or not, and the result has the same transparent colour.
    const TRGB tc = keyOf(*image);
    for (int y = 0; y < out->height(); ++y) {
        const auto& marks = mask[y % kTile];
        std::uint8_t* p = out->row(y);
        for (int x = 0; x < out->width(); ++x, p += 3)
            if (marks[x % kTile]) put(p, tc);
    }
    return out;
}

TBitmap24 BITMAP24_FILTER(const CBitmap* image, std::int32_t fw, std::int32_t fh, std::span<const double> filter,
                          bool transp)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_Filter")) return nullptr;
    // Negative sides count as 0. With no weights at all the total weight stays 0 everywhere, and
    // the result is tc throughout.
    fw = std::max(fw, 0);
    fh = std::max(fh, 0);
    // The product is formed in 64 bits, where two sides of up to 31 bits cannot overflow, so this
    // check holds for the largest sides and guards the copy of the weights below.
    if (filter.size() < std::uint64_t(fw) * std::uint64_t(fh)) return nullptr;
    TBitmap24 holder;
    const CBitmap& source = BITMAP24_ROWS24(*image, holder);
    const std::vector<double> weights(filter.begin(), filter.begin() + std::size_t(fw) * fh);
    const int w = source.width(), h = source.height();
    const TRGB tc = keyOf(source);
    auto out = std::make_unique<CBitmap>(w, h, 24);
    // One result row at a time, every weight added over the columns it reaches, in the
    // order of the weights.
    std::vector<double> b(w), g(w), r(w), weight(w);
    std::vector<std::int32_t> opaque(w), transparent(w);
    for (int y = 0; y < h; ++y) {
        std::fill(b.begin(), b.end(), 0.0);
        std::fill(g.begin(), g.end(), 0.0);
        std::fill(r.begin(), r.end(), 0.0);
        std::fill(weight.begin(), weight.end(), 0.0);
        std::fill(opaque.begin(), opaque.end(), 0);
        std::fill(transparent.begin(), transparent.end(), 0);
        for (std::int64_t j = 0; j < fh; ++j) {
            // The row this weight row reads. A height of 3 covers y - 1 to y + 1; an even height
            // of 4 reaches further up than down, y - 2 to y + 1.
            const std::int64_t sy = y + j - fh / 2;
            if (sy < 0 || sy >= h) continue;
            const std::uint8_t* row = source.row(static_cast<int>(sy));
            for (std::int64_t i = 0; i < fw; ++i) {
                const std::int64_t dx = i - fw / 2;
                const double wt = weights[std::size_t(j * fw + i)];
                // Limits x to the columns where x + dx is inside the image, so the inner loop
                // needs no test. For dx = -1 it runs from 1 to w - 1, for dx = 1 from 0 to w - 2;
                // for a dx of w or more either way it is empty.
                const int first = static_cast<int>(std::clamp<std::int64_t>(-dx, 0, w));
                const int last = static_cast<int>(std::clamp<std::int64_t>(w - dx, 0, w));
                for (int x = first; x < last; ++x) {
                    const std::uint8_t* p = row + std::size_t(x + dx) * 3;
                    // Sources are counted by number, whatever their weight: a transparent one
                    // under a weight of 0 still counts against the opaque ones.
                    if (transp && isColour(p, tc)) {
                        ++transparent[x];
                        continue;
                    }
                    b[x] += wt * p[0];
                    g[x] += wt * p[1];
                    r[x] += wt * p[2];
                    weight[x] += wt;
                    ++opaque[x];
                }
            }
        }
        std::uint8_t* o = out->row(y);
        for (int x = 0; x < w; ++x, o += 3) {
            // The first test also protects the divisions. Weights that add up to 0 or less
            // therefore give tc, with or without transp; an equal number of opaque and transparent
            // sources still gives a mean.
            if (weight[x] > 0 && opaque[x] >= transparent[x])
                put(o, TRGB{common::COLOR_ROUNDBYTE(b[x] / weight[x]), common::COLOR_ROUNDBYTE(g[x] / weight[x]),
                            common::COLOR_ROUNDBYTE(r[x] / weight[x])});
            else
                put(o, tc);
        }
    }
    return out;
}

TBitmap24 BITMAP24_BLUR(const CBitmap* image, std::int32_t amount, bool transp)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_Blur")) return nullptr;
    TBitmap24 holder;
    // HOLDER owns the 24-bit copy when one is made, so it has to live as long as SOURCE is in use.
    const CBitmap& source = BITMAP24_ROWS24(*image, holder);
    // A radius past the image's larger side takes in the whole image, as that side does.
    const int most = std::max(source.width(), source.height()) - 1;
    // The limit also keeps x + r and y + r small: for a 640 x 480 image the radius is at most 639,
    // however large AMOUNT is.
    return boxBlurred(source, std::clamp(amount, 0, most), transp);
}

TBitmap24 BITMAP24_OVERLAY(const CBitmap* image1, const CBitmap* image2, std::int32_t amount)
{
    if (!ISVALIDBITMAP(image1, "Bitmap24_Overlay1") || !ISVALIDBITMAP(image2, "Bitmap24_Overlay2")) return nullptr;
    TBitmap24 out = copyOf(*image1);
    // The mask is laid from (0, 0) as in BITMAP24_TRANSPARENCY. A marked pixel is one where image1
    // shows through, so an empty mask lays the most of image2.
    const TMask mask = createMask(amount);
    const TRGB tc2 = keyOf(*image2);
    const int w = std::min(out->width(), image2->width()), h = std::min(out->height(), image2->height());
    const int step2 = image2->bytesPerPixel();
    for (int y = 0; y < h; ++y) {
        const auto& marks = mask[y % kTile];
        const std::uint8_t* p2 = image2->row(y);
        std::uint8_t* o = out->row(y);
        for (int x = 0; x < w; ++x, p2 += step2, o += 3)
            if (!marks[x % kTile] && !isColour(p2, tc2)) put(o, pixelOf(p2));
    }
    return out;
}

TBitmap24 BITMAP24_BLEND(const CBitmap* image1, const CBitmap* image2, std::int32_t alpha, bool transp)
{
    if (!ISVALIDBITMAP(image1, "Bitmap24_Blend1") || !ISVALIDBITMAP(image2, "Bitmap24_Blend2")) return nullptr;
    // Starts as image1 and is merged in place, so what lies outside the shared area stays image1,
    // unlike in a morph.
    TBitmap24 out = copyOf(*image1);
    const TRGB tc2 = keyOf(*image2);
    const CMergeTable table(amountOf(alpha) / 256.0);
    const int w = std::min(out->width(), image2->width()), h = std::min(out->height(), image2->height());
    const int step2 = image2->bytesPerPixel();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p2 = image2->row(y);
        std::uint8_t* o = out->row(y);
        // Only image2's tc is spared. Pixels of image1 in its own transparent colour are merged
        // like the others.
        for (int x = 0; x < w; ++x, p2 += step2, o += 3)
            if (!transp || !isColour(p2, tc2)) table.merge(o, p2, o);
    }
    return out;
}

TBitmap24 BITMAP24_MORPH(const CBitmap* image1, const CBitmap* image2, std::int32_t amount, bool transp)
{
    if (!ISVALIDBITMAP(image1, "Bitmap24_Morph1") || !ISVALIDBITMAP(image2, "Bitmap24_Morph2")) return nullptr;
    return morphed(*image1, *image2, amount, transp);
}

TBitmap24 BITMAP24_OUTLINE(const CBitmap* image, TGraphicsColor col, bool inside, bool replace)
{
    if (!ISVALIDBITMAP(image, "Bitmap24_Outline")) return nullptr;
    TBitmap24 holder;
    const CBitmap& source = BITMAP24_ROWS24(*image, holder);
    const TRGB tc = keyOf(source), colour = common::COLOR_COLORTORGB(col);
    const int w = source.width(), h = source.height();
    TBitmap24 out = replace ? BITMAP24_CREATECOLOR(w, h, common::COLOR_RGBTOCOLOR(tc)) : copyOf(source);
    // Per row, whether each pixel is transparent, and whether any of the three across
    // from it is transparent or opaque.
    std::vector<std::uint8_t> clear(std::size_t(w) * h), anyClear(clear.size()), anyOpaque(clear.size());
    // The search of the 3 x 3 square is split: this pass looks across a row, the last one combines
    // three rows. For one row of a transparent and three opaque pixels, CLEAR is 1 0 0 0 and
    // ANYCLEAR 1 1 0 0, so with INSIDE only the second pixel is painted.
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p = source.row(y);
        std::uint8_t* c = clear.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x, p += 3) c[x] = isColour(p, tc) ? 1 : 0;
        for (int x = 0; x < w; ++x) {
            const int from = std::max(x - 1, 0), to = std::min(x + 1, w - 1);
            std::uint8_t someClear = 0, someOpaque = 0;
            for (int i = from; i <= to; ++i) {
                someClear |= c[i];
                someOpaque |= c[i] ^ 1;
            }
            anyClear[std::size_t(y) * w + x] = someClear;
            anyOpaque[std::size_t(y) * w + x] = someOpaque;
        }
    }
    // Holds the opposite kind to the pixels that may be painted, so a pixel's own entry in its
    // square cannot make it touch itself.
    const std::vector<std::uint8_t>& wanted = inside ? anyClear : anyOpaque;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* o = out->row(y);
        const std::uint8_t* c = clear.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x, o += 3) {
            // Inside: opaque pixels with a transparent neighbour; outside: the reverse.
            if ((c[x] != 0) == inside) continue;
            bool touches = false;
            // Rows outside the image are not looked at, nor are columns in the first pass, so an
            // opaque pixel at the edge gets no outline merely for being at the edge.
            for (int j = std::max(y - 1, 0); j <= std::min(y + 1, h - 1) && !touches; ++j)
                touches = wanted[std::size_t(j) * w + x] != 0;
            // The tests use CLEAR and its sums, taken from the source beforehand, so painted
            // pixels do not count as neighbours and the outline stays one pixel thick.
            if (touches) put(o, colour);
        }
    }
    return out;
}

}  // namespace vorge
