// Animation_Strip_Qt.cpp: the strip dialog's widgets.
#include "Forms/Animation/Animation_Strip_Qt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "Forms/Image/Image_Kept_Qt.h"
#include "Forms/Image/Image_Painter_Qt.h"

namespace vorge {

// The strip with its cells outlined; the mouse goes to the dialog.
class CStripPicture final : public QWidget {
public:
    explicit CStripPicture(TStripForm* form) : form(form) {}
    void show(const CBitmap* image)
    {
        // A null image gives an empty QImage of size 0 x 0, so the widget shrinks to nothing and
        // paintEvent draws nothing; DOIT uses this to drop the picture once the dialog has closed.
        shown = image ? IMAGE_TOQIMAGE(*image) : QImage();
        // The widget takes the picture's exact size, so a mouse position in the widget is a
        // picture pixel without any scaling.
        resize(shown.size());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!shown.isNull()) QPainter(this).drawImage(0, 0, shown);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint at = pixel(event);
        form->pictureDown(event->button() == Qt::LeftButton, at.x(), at.y());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint at = pixel(event);
        // Without mouse tracking Qt sends moves only while a button is held, and during such a
        // drag the position can lie outside the picture, even below zero.
        form->pictureMove(at.x(), at.y());
    }
    void mouseReleaseEvent(QMouseEvent*) override { form->pictureUp(); }

private:
    static QPoint pixel(const QMouseEvent* event)
    {
        // Rounds down rather than toward zero: -0.5 gives -1, where a plain cast would give 0 and
        // count a point left of the picture as its first column.
        return {int(std::floor(event->position().x())), int(std::floor(event->position().y()))};
    }

    TStripForm* form;
    QImage shown;
};

TStripForm::TStripForm()
{
    setWindowTitle("Loading a strip image");
    setModal(true);
    auto* form = new QFormLayout;
    // The fields stand at the same places as their entries in STRIP_FIELDS; FILLIN and setSizeFree
    // rely on that shared index.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const RStripField& f = STRIP_FIELDS[i];
        auto* box = new QSpinBox;
        box->setRange(0, f.most);
        auto* label = new QLabel(f.label);
        label->setBuddy(box);
        form->addRow(label, box);
        fields[i] = box;
        connect(box, &QSpinBox::valueChanged, this, [this, value = f.value](int v) {
            // FILLIN also sets off this signal. Without the test the strip would be redrawn for
            // each field while later fields still show old numbers.
            if (filling) return;
            cutter.settings.*value = v;
            DRAWIT();
        });
    }
    auto* okButton = new QPushButton("&OK");
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton("&Cancel");
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addLayout(buttons);
    left->addStretch();

    view = new CStripPicture(this);
    view->setCursor(Qt::CrossCursor);
    auto* scroller = new QScrollArea;
    scroller->setBackgroundRole(QPalette::Dark);
    // The scroll area becomes the picture's owner and, not being set to resize its widget, leaves
    // it the size that show gave it.
    scroller->setWidget(view);
    scroller->setMinimumSize(320, 240);

    auto* row = new QHBoxLayout(this);
    row->addLayout(left);
    row->addWidget(scroller, 1);
    resize(760, 480);
}

TStripForm::~TStripForm() = default;

QWidget* TStripForm::picture() const
{
    return view;
}

void TStripForm::setSizeFree(bool free)
{
    // A disabled spin box still accepts setValue, so FILLIN goes on showing the sprite's size in a
    // fixed field.
    fields[STRIP_WIDTHFIELD]->setEnabled(free);
    fields[STRIP_HEIGHTFIELD]->setEnabled(free);
}

void TStripForm::FILLIN()
{
    filling = true;
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i]->setValue(cutter.settings.*STRIP_FIELDS[i].value);
    filling = false;
}

void TStripForm::DRAWIT()
{
    const TBitmap24 shown = cutter.DRAWIT();
    view->show(shown.get());
}

void TStripForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    cutter.BUT = false;
    FILLIN();
    DRAWIT();
}

void TStripForm::pictureDown(bool left, int x, int y)
{
    if (!cutter.MOUSEDOWN(left, x, y)) return;
    FILLIN();
    DRAWIT();
}

void TStripForm::pictureMove(int x, int y)
{
    if (!cutter.MOUSEMOVE(x, y)) return;
    FILLIN();
    DRAWIT();
}

void TStripForm::pictureUp()
{
    cutter.MOUSEUP();
}

std::unique_ptr<TAnimation> TStripForm::DOIT(const std::string& fname)
{
    // The strip must be loaded before exec, because showEvent draws from the cutter as the dialog
    // appears.
    if (!cutter.LOAD(fname)) return nullptr;
    const bool ok = exec() == QDialog::Accepted;
    // The cells are cut before FREE lets go of the loaded strip.
    std::unique_ptr<TAnimation> cut = ok ? cutter.CUT() : nullptr;
    cutter.FREE();
    view->show(nullptr);
    return cut;
}

TStripForm& STRIPFORM()
{
    return IMAGE_KEPTWINDOW<TStripForm>();
}

std::unique_ptr<TAnimation> CREATEANIMATIONFROMSTRIP(const std::string& fname)
{
    TStripForm& form = STRIPFORM();
    // Both entry points share one dialog, so each sets this anew; an earlier call may have fixed
    // the size fields.
    form.setSizeFree(true);
    return form.DOIT(fname);
}

std::unique_ptr<TAnimation> ADDANIMATIONFROMSTRIP(const std::string& fname, std::int32_t ww, std::int32_t hh)
{
    TStripForm& form = STRIPFORM();
    // Set before DOIT, since showEvent copies the settings into the fields.
    form.rules().settings.W = ww;
    form.rules().settings.H = hh;
    form.setSizeFree(false);
    return form.DOIT(fname);
}

}  // namespace vorge
