// Library_Main_Qt.h: the action palette in a tab widget an editor owns: one page per
// library with its action buttons, separators and labels; and what a drag of an action
// carries, from a palette button or from an action list.
#pragma once
#include <QPointer>
#include <cstdint>
#include <functional>

#include "Forms/Graphics/Graphics_SimpleImage_Qt.h"
#include "Library/Library_Main.h"

class QMimeData;
class QTabWidget;

namespace vorge {

// What a dragged action brings along: from the palette the ids of its definition; from an
// action list that list, the line the drag started on and whether Alt was held then.
struct RActionDrag {
    enum class TSource { Palette, List } source = TSource::Palette;
    std::int32_t libraryId = 0;
    std::int32_t actionId = 0;
    QPointer<QObject> list;
    std::int32_t item = -1;
    bool copy = false;
};

// The data of a drag that starts now, under the editor's own type; reading gives the drag
// back, and false for the data of any other drag.
QMimeData* ACTIONDRAG_MIMEDATA(const RActionDrag& drag);
bool ACTIONDRAG_READ(const QMimeData* data, RActionDrag& drag);

class TPaletteButton;
// Called when a mouse button is released over a palette button.
using TPaletteHandler = std::function<void(TPaletteButton& button, Qt::MouseButton which)>;

// An action button: its picture, its hint, and a drag of its action when the left button
// moves it.
class TPaletteButton final : public TSimpleImage {
public:
    TPaletteButton(QWidget* parent, std::int32_t libraryId, std::int32_t actionId, std::int32_t tag,
                   TPaletteHandler handler);

    std::int32_t libraryId() const { return library; }
    std::int32_t actionId() const { return action; }
    std::int32_t Tag() const { return tag; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::int32_t library, action, tag;
    TPaletteHandler handler;
    QPoint pressedAt;
    bool pressed = false;
};

// Fills PAGES with the palette of the loaded libraries (advanced ones in advanced mode),
// COLUMNS buttons to a row; every button calls HANDLER when a mouse button is released
// over it.
void LIBRARY_CREATE_PANEL(QTabWidget* pages, const TPaletteHandler& handler, int columns = PALETTE_COLUMNS);
// Hides PAGES and removes every page with its buttons.
void LIBRARY_DESTROY_PANEL(QTabWidget* pages);

}  // namespace vorge
