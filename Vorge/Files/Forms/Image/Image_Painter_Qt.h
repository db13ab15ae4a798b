// Image_Painter_Qt.h: the toolkit's painter on the editor's 24-bit images (lines, shapes
// and texts without smoothing), and images passed between the two.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>

#include "Forms/Image/Image_EditForm.h"

namespace vorge {

class CQtImagePainter final : public IImagePainter {
public:
    void line(CBitmap& image, int x1, int y1, int x2, int y2, TGraphicsColor col, int width) override;
    void shape(CBitmap& image, std::int32_t kind, const RImageRect& box, int pen, TGraphicsColor penColor,
               std::optional<TGraphicsColor> fill) override;
    RTextExtent textExtent(std::string_view font, std::string_view text) override;
    void text(CBitmap& image, std::string_view font, int x, int y, std::string_view text, TGraphicsColor col) override;
};

QColor IMAGE_QCOLOR(TGraphicsColor col);
// The font a text is drawn in: the comma text of FONTTOSTRING, or for "" the toolkit's
// font with characters 11 pixels high; letters are not smoothed.
QFont IMAGE_QFONT(std::string_view font);
// A copy of a 24-bit image as the toolkit's, and back; none for an empty picture or one
// too large for an editor image.
QImage IMAGE_TOQIMAGE(const CBitmap& image);
TBitmap24 IMAGE_FROMQIMAGE(const QImage& picture);

}  // namespace vorge
