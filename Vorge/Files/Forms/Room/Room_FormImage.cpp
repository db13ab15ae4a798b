// Room_FormImage.cpp: the room editor's image: its layout in the panel and the room drawn into
// it with the grid and the views.
#include "Forms/Room/Room_Form.h"

#include <algorithm>

#include "Forms/Room/Room_FormParts.h"
#include "Room/Room_Draw.h"

namespace vorge {

using namespace roomparts;

namespace {

bool isEmpty(const common::TRect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// A rectangle outline in copy mode, PEN pixels wide around the line of a one pixel pen.
void frame(CBitmap& canvas, std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, TGraphicsColor col, int pen)
{
    auto c = [](std::int64_t v, int limit) { return int(std::clamp<std::int64_t>(v, -16, std::int64_t(limit) + 16)); };
    const int w = canvas.width(), h = canvas.height();
    for (int d = -(pen / 2); d <= pen / 2; ++d) {
        const std::int64_t left = l + d, top = t + d, right = r - 1 - d, bottom = b - 1 - d;
        if (right < left || bottom < top) continue;
        BITMAP24_FILLRECT(canvas, c(left, w), c(top, h), c(right + 1, w), c(top + 1, h), col);
        BITMAP24_FILLRECT(canvas, c(left, w), c(bottom, h), c(right + 1, w), c(bottom + 1, h), col);
        BITMAP24_FILLRECT(canvas, c(left, w), c(top, h), c(left + 1, w), c(bottom + 1, h), col);
        BITMAP24_FILLRECT(canvas, c(right, w), c(top, h), c(right + 1, w), c(bottom + 1, h), col);
    }
}

}  // namespace

// ---- The image ----

RRoomImageLayout CRoomEditor::ADAPTIMAGE(std::int32_t panelW, std::int32_t panelH, std::int32_t barWidth,
                                         std::int32_t barHeight)
{
    const RRoomImageLayout layout =
        ROOM_ADAPTIMAGE(THEROOM->R_WIDTH, THEROOM->R_HEIGHT, panelW, panelH, barWidth, barHeight, XOFFSET, YOFFSET);
    if (IMAGE.width() != layout.width || IMAGE.height() != layout.height) IMAGE = CBitmap(layout.width, layout.height, 24);
    XOFFSET = layout.xoffset;
    YOFFSET = layout.yoffset;
    return layout;
}

void CRoomEditor::DRAWROOM()
{
    DRAWROOMPART(common::TRect{XOFFSET, YOFFSET, XOFFSET + IMAGE.width(), YOFFSET + IMAGE.height()});
}

bool CRoomEditor::backgroundsTabForeground() const
{
    return THEROOM->R_BACKGROUND[std::size_t(CURRENTBACKGROUND)].FOREGROUND;
}

void CRoomEditor::DRAWROOMPART(const common::TRect& r)
{
    if (isEmpty(r) || IMAGE.empty()) return;
    // The clip: the part of R that is visible.
    const common::TRect v{std::max(r.left, XOFFSET), std::max(r.top, YOFFSET),
                          clampToInt(std::min<std::int64_t>(r.right, std::int64_t(XOFFSET) + IMAGE.width())),
                          clampToInt(std::min<std::int64_t>(r.bottom, std::int64_t(YOFFSET) + IMAGE.height()))};
    if (isEmpty(v)) return;
    const bool whole = v.left == XOFFSET && v.top == YOFFSET && v.right - v.left == IMAGE.width() &&
                       v.bottom - v.top == IMAGE.height();
    if (!whole && (scratch.width() != v.right - v.left || scratch.height() != v.bottom - v.top))
        scratch = CBitmap(v.right - v.left, v.bottom - v.top, 24);
    CBitmap& canvas = whole ? IMAGE : scratch;
    const std::int32_t ox = v.left, oy = v.top;
    const int w = canvas.width(), h = canvas.height();

    const bool backgroundsTab = TAB == TRoomTab::Backgrounds;
    if (!SHOW_BACKGROUNDS) BITMAP24_FILLRECT(canvas, 0, 0, w, h, kBlack);
    if (SHOW_BACKGROUNDS || (backgroundsTab && !backgroundsTabForeground())) {
        BITMAP24_FILLRECT(canvas, 0, 0, w, h, THEROOM->R_SHOWCOLOR ? THEROOM->R_COLOR : kBlack);
        ROOM_DRAWLAYERS(*THEROOM, canvas, ox, oy, false);
    }
    RRoomDrawOptions options;
    options.objects = SHOW_OBJECTS || TAB == TRoomTab::Objects;
    options.tiles = SHOW_TILES;
    options.onlyLayer = TAB == TRoomTab::Tiles;
    options.layerDepth = TILELAYERDEPTH;
    options.limited = true;
    options.area = v;
    options.placeholder = PLACEHOLDER.get();
    ROOM_DRAWOBJECTS(*THEROOM, canvas, ox, oy, options);
    if (SHOW_FOREGROUNDS || (backgroundsTab && backgroundsTabForeground())) ROOM_DRAWLAYERS(*THEROOM, canvas, ox, oy, true);
    if (SHOW_GRID) drawGrid(canvas, ox, oy, v);
    if (SHOW_VIEWS || TAB == TRoomTab::Views) drawViews(canvas, ox, oy);

    if (!whole) {
        const std::size_t bytes = std::size_t(w) * 3;
        for (int y = 0; y < h; ++y)
            std::copy_n(scratch.row(y), bytes, IMAGE.row(y + v.top - YOFFSET) + std::size_t(v.left - XOFFSET) * 3);
    }
    if (imageChanged) imageChanged();
}

void CRoomEditor::drawGrid(CBitmap& canvas, std::int32_t ox, std::int32_t oy, const common::TRect& r) const
{
    // Every line is worked out in room coordinates, so a part drawn alone inverts the same
    // pixels as the whole image does.
    const std::int32_t h = atLeastOne(THEROOM->R_HSNAP), v = atLeastOne(THEROOM->R_VSNAP);
    if (!THEROOM->R_ISOMETRIC) {
        if (h >= 4)
            for (std::int64_t i = r.left / h; i <= r.right / h; ++i)
                BITMAP24_XORLINE(canvas, int(h * i - ox), r.top - oy, int(h * i - ox), r.bottom - oy, kWhite);
        if (v >= 4)
            for (std::int64_t j = r.top / v; j <= r.bottom / v; ++j)
                BITMAP24_XORLINE(canvas, r.left - ox, int(v * j - oy), r.right - ox, int(v * j - oy), kWhite);
        return;
    }
    if (h < 4 || v < 4) return;
    // A diamond reaches the first pixel of the next cell: one cell more on each side.
    for (std::int64_t i = r.left / h - 1; i <= r.right / h; ++i)
        for (std::int64_t j = r.top / v - 1; j <= r.bottom / v; ++j) {
            const std::int64_t x = h * i + h / 2 - ox, y = v * j + v / 2 - oy;
            if (x + h / 2 < 0 || x - h / 2 > canvas.width() || y + v / 2 < 0 || y - v / 2 > canvas.height()) continue;
            const int cx = int(x), cy = int(y);
            const int px[4] = {cx, cx + h / 2, cx, cx - h / 2};
            const int py[4] = {cy - v / 2, cy, cy + v / 2, cy};
            for (int k = 0; k < 4; ++k)
                BITMAP24_XORLINE(canvas, px[k], py[k], px[(k + 1) % 4], py[(k + 1) % 4], kWhite);
        }
}

void CRoomEditor::drawViews(CBitmap& canvas, std::int32_t ox, std::int32_t oy) const
{
    if (!THEROOM->R_ENABLEVIEWS) return;
    for (const RView& view : THEROOM->R_VIEW) {
        if (!view.VISIBLE) continue;
        const std::int64_t l = std::int64_t(view.XVIEW) - ox, t = std::int64_t(view.YVIEW) - oy;
        const std::int64_t r = l + view.WVIEW, b = t + view.HVIEW;
        frame(canvas, l, t, r, b, kBlack, 3);
        frame(canvas, l, t, r, b, kWhite, 1);
    }
}

}  // namespace vorge
