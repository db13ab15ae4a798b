// Animation_Strip_Qt.h: the strip dialog: the ten numbers of the grid beside the strip
// picture with the cells outlined, where a drag places the first cell's corner. Made at
// first use and kept, so that the numbers carry over from one strip to the next.
#pragma once
#include <QDialog>
#include <array>
#include <memory>
#include <string>

#include "Forms/Animation/Animation_Strip.h"

class QSpinBox;

namespace vorge {

class CStripPicture;

class TStripForm final : public QDialog {
public:
    TStripForm();
    ~TStripForm() override;

    CStripCutter& rules() { return cutter; }
    QSpinBox* field(int place) const { return fields.at(place); }
    QWidget* picture() const;
    // Loads the strip, shows the dialog modally and cuts the cells on OK; none for a file
    // that cannot be read ("Could not load the file."), Cancel, or no cell asked for.
    std::unique_ptr<TAnimation> DOIT(const std::string& fname);
    // The width and height fields can be changed, or are fixed to the sprite's size.
    void setSizeFree(bool free);

    // The mouse over the picture, in picture pixels.
    void pictureDown(bool left, int x, int y);
    void pictureMove(int x, int y);
    void pictureUp();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The settings into the fields, without counting as edits.
    void FILLIN();
    void DRAWIT();

    CStripCutter cutter;
    std::array<QSpinBox*, std::size(STRIP_FIELDS)> fields{};
    CStripPicture* view;
    bool filling = false;
};

TStripForm& STRIPFORM();

// A strip cut with a cell size of the user's choice.
std::unique_ptr<TAnimation> CREATEANIMATIONFROMSTRIP(const std::string& fname);
// A strip cut into cells of the sprite's size WW x HH, which the dialog keeps afterwards.
std::unique_ptr<TAnimation> ADDANIMATIONFROMSTRIP(const std::string& fname, std::int32_t ww, std::int32_t hh);

}  // namespace vorge
