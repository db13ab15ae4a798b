// Image_Painter_Qt.cpp: the toolkit's painter on 24-bit images.
#include "Forms/Image/Image_Painter_Qt.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <cstring>

#include "Support/Support_Various.h"

namespace vorge {

namespace {

// Lets the toolkit draw on the editor's 24-bit images and converts pictures between the two. The
// drawing methods wrap the image's own rows in a QImage, so strokes land in the image with no
// copying back. Colours and fonts pass through IMAGE_QCOLOR and IMAGE_QFONT, which the measuring
// and the drawing of text share so that their sizes agree.
QString toQt(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The painter draws straight into the image's rows of B, G, R.
QImage over(CBitmap& image)
{
    // The row length is given because the rows have no padding: 5 pixels take 15 bytes, where
    // QImage would otherwise expect 16. The QImage only borrows the memory and must not outlive
    // the image.
    return QImage(image.row(0), image.width(), image.height(), qsizetype(image.width()) * 3, QImage::Format_BGR888);
}

}  // namespace

// Red is in the lowest byte: 0x804020 gives red 32, green 64 and blue 128.
QColor IMAGE_QCOLOR(TGraphicsColor col) { return QColor(col & 0xFF, (col >> 8) & 0xFF, (col >> 16) & 0xFF); }

QFont IMAGE_QFONT(std::string_view font)
{
    QFont chosen = QGuiApplication::font();
    if (font.empty()) {
        chosen.setPixelSize(11);
    } else {
        const RTextFont described = STRINGTOFONT(font);
        chosen.setFamily(toQt(described.name));
        // Qt refuses point sizes of 0 or less, hence the lower limit of 1.
        chosen.setPointSize(std::max(described.size, 1));
        chosen.setBold(described.bold);
        chosen.setItalic(described.italic);
        chosen.setStrikeOut(described.strikeOut);
        chosen.setUnderline(described.underline);
    }
    chosen.setStyleStrategy(QFont::NoAntialias);
    return chosen;
}

void CQtImagePainter::line(CBitmap& image, int x1, int y1, int x2, int y2, TGraphicsColor col, int width)
{
    if (image.empty()) return;
    QImage target = over(image);
    // Declared after the target, so the painter ends before the QImage it draws on goes.
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(IMAGE_QCOLOR(col), std::max(width, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (x1 == x2 && y1 == y2)
        painter.drawPoint(x1, y1);
    else
        painter.drawLine(x1, y1, x2, y2);
}

// Pixel centres lie half a pixel in: an outline through them covers the box's edge pixels.
void CQtImagePainter::shape(CBitmap& image, std::int32_t kind, const RImageRect& box, int pen,
                            TGraphicsColor penColor, std::optional<TGraphicsColor> fill)
{
    if (image.empty() || box.empty()) return;
    QImage target = over(image);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(IMAGE_QCOLOR(penColor), std::max(pen, 1), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(fill ? QBrush(IMAGE_QCOLOR(*fill)) : QBrush(Qt::NoBrush));
    // A box from 0 to 5 becomes a place from 0.5 to 4.5, the centres of pixels 0 and 4.
    const QRectF place(box.left + 0.5, box.top + 0.5, box.right - box.left - 1, box.bottom - box.top - 1);
    // A box one pixel wide or high has no extent between its pixel centres, so it is drawn as a
    // line whatever its kind.
    if (place.width() == 0 || place.height() == 0) {
        painter.drawLine(place.topLeft(), place.bottomRight());
        return;
    }
    switch (kind) {
    case MODE_ELLIPSE: painter.drawEllipse(place); break;
    case MODE_ROUNDRECT: painter.drawRoundedRect(place, 8, 8); break;
    default: painter.drawRect(place); break;
    }
}

RTextExtent CQtImagePainter::textExtent(std::string_view font, std::string_view text)
{
    const QFontMetrics metrics(IMAGE_QFONT(font));
    // The height is that of the font, so it does not depend on the text.
    return {metrics.horizontalAdvance(toQt(text)), metrics.height()};
}

void CQtImagePainter::text(CBitmap& image, std::string_view font, int x, int y, std::string_view text,
                           TGraphicsColor col)
{
    if (image.empty()) return;
    QImage target = over(image);
    QPainter painter(&target);
    const QFont chosen = IMAGE_QFONT(font);
    painter.setFont(chosen);
    painter.setPen(IMAGE_QCOLOR(col));
    // drawText takes the baseline, while y is the top of the text: with an ascent of 9, y = 10
    // puts the baseline at 19.
    painter.drawText(x, y + QFontMetrics(chosen).ascent(), toQt(text));
}

QImage IMAGE_TOQIMAGE(const CBitmap& image)
{
    CBitmap copy = image;
    // The wrapped QImage borrows the rows of a local that goes at the return, so copy() gives the
    // result pixels of its own.
    return over(copy).copy();
}

TBitmap24 IMAGE_FROMQIMAGE(const QImage& picture)
{
    if (picture.isNull() || !BITMAP24_SIZEFITS(picture.width(), picture.height(), 1)) return nullptr;
    const QImage rows = picture.convertToFormat(QImage::Format_BGR888);
    TBitmap24 image = BITMAP24_CREATE(rows.width(), rows.height());
    // Copied row by row because QImage pads its rows to 4 bytes, while only width * 3 bytes of
    // each belong to the picture.
    for (int y = 0; y < rows.height(); ++y)
        std::memcpy(image->row(y), rows.constScanLine(y), std::size_t(rows.width()) * 3);
    return image;
}

}  // namespace vorge
