// Resource_Form_Qt.cpp: the picture label, the window handle and the properties windows'
// shared parts.
#include "Forms/Resource/Resource_Form_Qt.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>

#include "Forms/Image/Image_Painter_Qt.h"
#include "Support/Support_Shell_Qt.h"

namespace vorge {

// Holds properties windows inside the main window's area and routes their closing through one
// path. CFormHandle wraps a form in a sub-window, brings it to the front and can pass game changes
// on to it. OK, Return and the close box all end in closeEvent, which asks CLOSEQUERY and then
// calls CLOSED once. When the list drops its handle, the destructor hides the window and deletes
// it later.
void CPictureLabel::showImage(const CBitmap* image)
{
    if (!image) {
        clear();
        resize(0, 0);
        return;
    }
    setPixmap(QPixmap::fromImage(IMAGE_TOQIMAGE(*image)));
    setFixedSize(image->width(), image->height());
}

void CPictureLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && leftMouse)
        leftMouse(int(event->position().x()), int(event->position().y()));
    QLabel::mousePressEvent(event);
}

void CPictureLabel::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && leftMouse)
        leftMouse(int(event->position().x()), int(event->position().y()));
    QLabel::mouseMoveEvent(event);
}

CFormHandle::CFormHandle(QWidget* form, QLineEdit* nameEdit) : form(form), nameEdit(nameEdit)
{
    sub = SHELL_ADDWINDOW(form);
    // Shown, placed, and made the active window of the area, so that it takes the keys.
    toFront();
    CORRECTMDIPOSITION(form);
    // A window whose keys go to its name first; the room window opens on another page.
    if (nameEdit && form->focusProxy() == nameEdit) FORM_TAKENAME(nameEdit);
}

CFormHandle::~CFormHandle()
{
    // Listening ends first, so no change is passed on to a form that is going away.
    listening.stop();
    // The window may be closing itself; it goes once its events are done.
    QWidget* shown = sub ? static_cast<QWidget*>(sub.data()) : form.data();
    if (!shown) return;
    shown->hide();
    shown->deleteLater();
}

void CFormHandle::showName(std::string_view name)
{
    const QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
    // The text is set only when it differs, because setText moves the cursor to the end; a name
    // typed in this very field comes back equal and leaves the cursor alone.
    if (nameEdit && nameEdit->text() != text) nameEdit->setText(text);
}

void CFormHandle::follow(std::function<void(const RChange&)> shown)
{
    listening = CHANGES().LISTEN(std::move(shown));
}

void CFormHandle::toFront()
{
    if (sub) {
        sub->show();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        sub->raise();
        // The keys go to the window also when the main window takes them back later.
        if (form) form->setFocus();
    } else if (form) {
        form->show();
        form->raise();
        form->activateWindow();
    }
}

void FORM_TAKENAME(QLineEdit* name)
{
    if (!name) return;
    name->setFocus();
    name->selectAll();
}

QLineEdit* TPropertiesForm::addNameRow(QBoxLayout* layout, const char* hint)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel("&Name:");
    auto* edit = new QLineEdit;
    edit->setToolTip(hint);
    label->setBuddy(edit);
    setFocusProxy(edit);
    row->addWidget(label);
    row->addWidget(edit);
    layout->addLayout(row);
    return edit;
}

QScrollArea* TPropertiesForm::pictureArea(CPictureLabel* picture)
{
    auto* scroll = new QScrollArea;
    scroll->setWidget(picture);
    scroll->setMinimumSize(100, 100);
    return scroll;
}

QPushButton* TPropertiesForm::addOkButton(QBoxLayout* layout)
{
    auto* ok = new QPushButton("&OK");
    ok->setDefault(true);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &TPropertiesForm::OKBTNCLICK);
    return ok;
}

void TPropertiesForm::okOnEnter()
{
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* ok = new QShortcut(key, this);
        // The shortcut works only while the focus is in this window or one of its children, so
        // other open windows keep their own Return.
        ok->setContext(Qt::WidgetWithChildrenShortcut);
        connect(ok, &QShortcut::activated, this, &TPropertiesForm::OKBTNCLICK);
    }
}

void TPropertiesForm::OKBTNCLICK()
{
    // The flag holds just for the close call, which runs closeEvent before it returns. It is reset
    // afterwards so that, if CLOSEQUERY refuses, a later click on the close box counts as a plain
    // close.
    closedWithOk = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
    closedWithOk = false;
}

void TPropertiesForm::closeEvent(QCloseEvent* event)
{
    // A second close event after a finished close passes without asking again, and CLOSED is not
    // run twice.
    if (closed) return;
    if (!CLOSEQUERY(closedWithOk)) {
        event->ignore();
        return;
    }
    event->accept();
    // Set before CLOSED, so a close that arrives while the list lets go of the window already
    // finds it closed.
    closed = true;
    CLOSED();
}

}  // namespace vorge
