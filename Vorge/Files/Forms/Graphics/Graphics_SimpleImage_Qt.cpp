// Graphics_SimpleImage_Qt.cpp: painting a picture of an image list.
#include "Forms/Graphics/Graphics_SimpleImage_Qt.h"

#include <QImage>
#include <QPainter>

#include "Library/Library_Library.h"

namespace vorge {

// Builds a pixmap from one masked picture of an image list and paints it at a widget's top left
// corner. The setters store the list and index and ask for a repaint; paintEvent then builds the
// pixmap anew.
QPixmap IMAGELIST_PIXMAP(const CImageList& list, std::int32_t index)
{
    if (index < 0 || index >= list.COUNT()) return {};
    const CImageList::RMasked& item = list.ITEM(index);
    QImage image(CImageList::SIZE, CImageList::SIZE, QImage::Format_ARGB32);
    for (int y = 0; y < CImageList::SIZE; ++y)
        for (int x = 0; x < CImageList::SIZE; ++x) {
            const bool clear = item.mask[std::size_t(y) * CImageList::SIZE + std::size_t(x)];
            // A set mask entry gives 0, fully transparent; otherwise alpha is forced to 255, so
            // 0x102030 is stored as 0xFF102030.
            image.setPixel(x, y, clear ? 0u : 0xFF000000u | item.image.rgbAt(x, y));
        }
    return QPixmap::fromImage(image);
}

TSimpleImage::TSimpleImage(QWidget* owner) : QWidget(owner) { resize(32, 32); }

void TSimpleImage::SETIMGLIST(const CImageList* list)
{
    if (list == FIMGLIST) return;
    FIMGLIST = list;
    update();
}

void TSimpleImage::SETIMGINDEX(std::int32_t i)
{
    if (i == FIMGINDEX) return;
    FIMGINDEX = i;
    update();
}

void TSimpleImage::paintEvent(QPaintEvent*)
{
    if (FIMGLIST == nullptr || FIMGINDEX < 0) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, IMAGELIST_PIXMAP(*FIMGLIST, FIMGINDEX));
}

}  // namespace vorge
