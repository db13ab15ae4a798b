// Path_Form_Qt.h: the path editor: a sub-window of the main window's area with the path's
// settings and point list on the left, a tool bar of transforms and view moves, the drawing
// area in which the mouse adds, drags, inserts and deletes points, and a status bar; and the
// maker the path list uses.
#pragma once
#include <functional>
#include <memory>

#include <QWidget>

#include "Forms/Image/Image_Painter_Qt.h"
#include "Forms/Path/Path_Form.h"
#include "Forms/Resource/Resource_Form_Qt.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace vorge {

// The drawing area: shows the rules' canvas and passes the mouse on in area pixels.
class CPathArea final : public QWidget {
public:
    explicit CPathArea(const CBitmap& canvas) : canvas(canvas) {}
    std::function<void(QMouseEvent*)> pressed, moved, released;
    std::function<void(int w, int h)> resized;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const CBitmap& canvas;
};

class TPathForm final : public TPropertiesForm {
public:
    explicit TPathForm(std::int32_t index);

    CPathProperties& rules() { return props; }
    void FILLINFORM();
    void FILLINLIST();
    void SHOWPOINT();
    // The canvas shown again, with the status bar's area and room.
    void REDRAW();
    // The room shown behind the path follows changes of rooms and of what they show.
    void followChange(const RChange& change);

    // The parts, for the tests.
    QLineEdit* NAMEEDIT;
    QButtonGroup* KINDBUTTONS;
    QCheckBox* CLOSEDCHECK;
    QListWidget* POINTLIST;
    QSpinBox *XVALUE, *YVALUE, *SPEEDVALUE, *PRECISIONVALUE, *HSNAPVALUE, *VSNAPVALUE;
    QPushButton *ADDBTN, *INSERTBTN, *DELETEBTN, *BTNOK;
    QAction *OKBTN, *UNDOBTN, *CLEARBTN, *REVERSEBTN, *SHIFTBTN, *MIRRORBTN, *FLIPBTN, *ROTATEBTN, *SCALEBTN,
        *VIEWLEFTBTN, *VIEWRIGHTBTN, *VIEWTOPBTN, *VIEWBOTTOMBTN, *CENTERBTN, *GRIDBTN, *ROOMBTN;
    CPathArea* PATHIMAGE;
    QLabel* STATUS[4];

protected:
    bool CLOSEQUERY(bool closedWithOk) override { return props.CLOSEQUERY(closedWithOk); }
    void CLOSED() override;

private:
    void buildPointColumn(QVBoxLayout* left);
    void buildToolBars(QVBoxLayout* toolRows);
    void connectControls();
    // After a change of the points: the list, the shown point and the drawing.
    void pointsChanged();
    CQtImagePainter painter;
    CPathProperties props;
    bool busy = false;
};

std::unique_ptr<IResourceForm> PATH_SHOWFORM(std::int32_t index);

}  // namespace vorge
