// Resource_Form_Qt.h: what the properties windows share: a 24-bit image shown at its own
// size with the mouse over it in image pixels, closing with or without the question, and
// the handle through which a resource list owns a window in the main window's area.
#pragma once
#include <QLabel>
#include <QPointer>
#include <functional>

#include <QMdiSubWindow>

#include "Resource/Resource_List.h"
#include "Support/Support_Bitmap24.h"

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace vorge {

class CPictureLabel final : public QLabel {
public:
    // The image, or nothing for none.
    void showImage(const CBitmap* image);
    // A press or a move with the left button held, in image pixels.
    std::function<void(int x, int y)> leftMouse;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// What the list owns of an open window: the name it shows, bringing it to the front, and
// when the list lets go (the window closed, or the game went) the window goes too.
class CFormHandle final : public IResourceForm {
public:
    CFormHandle(QWidget* form, QLineEdit* nameEdit);
    ~CFormHandle() override;
    void showName(std::string_view name) override;
    void toFront() override;
    QMdiSubWindow* window() const { return sub; }
    QWidget* widget() const { return form; }
    // While the list holds the window, it hears every change of the game through SHOWN.
    void follow(std::function<void(const RChange&)> shown);

private:
    QPointer<QWidget> form;
    QPointer<QLineEdit> nameEdit;
    QPointer<QMdiSubWindow> sub;
    CChangeNotice::CListening listening;
};

// A properties window: "&OK" closes it without asking; any other close asks the rules
// first and, when they let it close, tells the list, whose handle then takes it away. Its
// name row and its picture look the same in every window.
class TPropertiesForm : public QWidget {
public:
    // Closes the way the close box does (the sub-window holding it asks the window first),
    // with the modal result OK.
    void OKBTNCLICK();

protected:
    // The "&Name:" row added to LAYOUT; its field, with the tip HINT, takes the window's
    // focus first.
    QLineEdit* addNameRow(QBoxLayout* layout, const char* hint);
    // The window's default "&OK" button added to LAYOUT; pressing it runs OKBTNCLICK.
    QPushButton* addOkButton(QBoxLayout* layout);
    // Return and Enter anywhere in the window press OK, as in the windows whose lists
    // and fields would otherwise keep the key.
    void okOnEnter();
    // PICTURE in a scroll area of the windows' least size.
    static QScrollArea* pictureArea(CPictureLabel* picture);
    void closeEvent(QCloseEvent* event) override;
    // Whether the window may close; OK asks nothing.
    virtual bool CLOSEQUERY(bool closedWithOk) = 0;
    // The window has closed: the list forgets it.
    virtual void CLOSED() = 0;

private:
    bool closedWithOk = false;
    bool closed = false;
};

// The name field of a window that opens takes the keys with its whole name selected, so that
// what the user types first replaces the name the editor gave.
void FORM_TAKENAME(QLineEdit* name);

// Makes the window of a resource and the handle its list keeps.
template <class TForm> std::unique_ptr<IResourceForm> FORM_SHOW(std::int32_t index)
{
    auto* form = new TForm(index);
    auto handle = std::make_unique<CFormHandle>(form, form->NAMEEDIT);
    if constexpr (requires(const RChange& change) { form->followChange(change); })
        handle->follow([form = QPointer<TForm>(form)](const RChange& change) {
            if (form) form->followChange(change);
        });
    return handle;
}

}  // namespace vorge
