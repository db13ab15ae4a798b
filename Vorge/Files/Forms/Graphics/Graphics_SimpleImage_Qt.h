// Graphics_SimpleImage_Qt.h: TSimpleImage, a small control that paints one picture of an
// image list and nothing else: the palette's action buttons and the action's picture in
// the argument dialog.
#pragma once
#include <QPixmap>
#include <QWidget>
#include <cstdint>

namespace vorge {

class CImageList;

// Picture INDEX of LIST as the toolkit draws it, transparent where its mask says; a null
// pixmap for an index out of range.
QPixmap IMAGELIST_PIXMAP(const CImageList& list, std::int32_t index);

class TSimpleImage : public QWidget {
public:
    explicit TSimpleImage(QWidget* owner = nullptr);

    // The list to paint from; not owned.
    void SETIMGLIST(const CImageList* list);
    // Repaints only when the index changes.
    void SETIMGINDEX(std::int32_t i);
    const CImageList* FIMGLIST = nullptr;
    std::int32_t FIMGINDEX = -1;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vorge
