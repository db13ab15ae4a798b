// Library_Main_Qt.cpp: the palette's pages and buttons, and the drag data of actions.
#include "Forms/Library/Library_Main_Qt.h"

#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QFrame>
#include <QIODevice>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <algorithm>

#include "Library/Library_Library.h"
#include "Library/Library_Main.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

constexpr const char* kMimeType = "application/x-velmora-action";

// The drag in progress. Its data carries only a number that names it, so data dropped
// from another program never stands for a list of ours.
RActionDrag currentDrag;
quint64 currentToken = 0;

}  // namespace

QMimeData* ACTIONDRAG_MIMEDATA(const RActionDrag& drag)
{
    currentDrag = drag;
    ++currentToken;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << currentToken;
    auto* data = new QMimeData;
    data->setData(kMimeType, bytes);
    return data;
}

bool ACTIONDRAG_READ(const QMimeData* data, RActionDrag& drag)
{
    if (data == nullptr || !data->hasFormat(kMimeType) || currentToken == 0) return false;
    QDataStream in(data->data(kMimeType));
    quint64 token = 0;
    in >> token;
    if (in.status() != QDataStream::Ok || token != currentToken) return false;
    drag = currentDrag;
    return true;
}

TPaletteButton::TPaletteButton(QWidget* parent, std::int32_t libraryId, std::int32_t actionId, std::int32_t tag,
                               TPaletteHandler handler)
    : TSimpleImage(parent), library(libraryId), action(actionId), tag(tag), handler(std::move(handler))
{
}

void TPaletteButton::paintEvent(QPaintEvent* event)
{
    // The definition is looked up at every paint, so a library reloaded under an open
    // palette never leaves the button with a picture list that has gone.
    const CActionDefinition* d = LIBRARY_FINDACTION(library, action);
    FIMGLIST = d ? d->S_IMAGELIST : nullptr;
    FIMGINDEX = d ? d->S_IMAGEINDEX : -1;
    TSimpleImage::paintEvent(event);
}

void TPaletteButton::mousePressEvent(QMouseEvent* event)
{
    pressed = event->button() == Qt::LeftButton;
    pressedAt = event->position().toPoint();
}

void TPaletteButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - pressedAt).manhattanLength() < QApplication::startDragDistance()) return;
    pressed = false;
    RActionDrag drag;
    drag.libraryId = library;
    drag.actionId = action;
    auto* qdrag = new QDrag(this);
    qdrag->setMimeData(ACTIONDRAG_MIMEDATA(drag));
    qdrag->setPixmap(grab());
    qdrag->exec(Qt::CopyAction);
}

void TPaletteButton::mouseReleaseEvent(QMouseEvent* event)
{
    pressed = false;
    if (handler && rect().contains(event->position().toPoint())) handler(*this, event->button());
}

void LIBRARY_CREATE_PANEL(QTabWidget* pages, const TPaletteHandler& handler, int columns)
{
    for (const RPalettePage& page : LIBRARY_PALETTE(PREF_ADVANCED, columns)) {
        auto* sheet = new QWidget;
        // The grid's extent: the sheet is never smaller, so that no button is cut off.
        QSize extent(0, 0);
        for (const RPaletteItem& item : page.items) {
            QWidget* made = nullptr;
            switch (item.kind) {
            case RPaletteItem::TKind::Bevel: {
                auto* bevel = new QFrame(sheet);
                bevel->setFrameShape(QFrame::HLine);
                bevel->setFrameShadow(QFrame::Sunken);
                bevel->setGeometry(item.x, item.y, item.width, item.height);
                made = bevel;
                break;
            }
            case RPaletteItem::TKind::Label: {
                auto* label = new QLabel(QString::fromStdString(item.caption), sheet);
                label->setAutoFillBackground(true);
                label->adjustSize();
                label->move(item.x, item.y);
                made = label;
                break;
            }
            case RPaletteItem::TKind::Button: {
                auto* button = new TPaletteButton(sheet, item.libraryId, item.actionId, item.Tag, handler);
                // A button shows at least its whole picture.
                button->setGeometry(item.x, item.y, std::max(item.width, CImageList::SIZE),
                                    std::max(item.height, CImageList::SIZE));
                button->setToolTip(QString::fromStdString(item.caption));
                button->setAccessibleName(QString::fromStdString(item.caption));
                made = button;
                break;
            }
            }
            extent = extent.expandedTo(QSize(made->geometry().right() + 1, made->geometry().bottom() + 1));
        }
        sheet->setMinimumSize(extent);
        // A page taller than the window scrolls; its width always shows the whole grid.
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidgetResizable(true);
        scroll->setWidget(sheet);
        scroll->setMinimumWidth(extent.width() + scroll->verticalScrollBar()->sizeHint().width());
        scroll->setAccessibleName(QString::fromStdString(page.caption));
        pages->addTab(scroll, QString::fromStdString(page.caption));
    }
    pages->setVisible(true);
}

void LIBRARY_DESTROY_PANEL(QTabWidget* pages)
{
    pages->setVisible(false);
    for (int i = pages->count() - 1; i >= 0; --i) {
        QWidget* sheet = pages->widget(i);
        pages->removeTab(i);
        delete sheet;
    }
}

}  // namespace vorge
