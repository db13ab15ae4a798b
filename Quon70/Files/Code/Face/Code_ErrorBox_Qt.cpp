// Code_ErrorBox_Qt.cpp: the error box's window.
#include "Code/Face/Code_ErrorBox_Qt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cstdlib>

#include "Support/Support_Dialog.h"

namespace quon {

namespace {

// Shows an error in a modal dialog and returns the answer of the button pressed. The form takes
// its text and buttons from the same functions the unattended box logs from, so both offer the
// same choices. Asking first rules out the cases that go to the unattended box, then runs the form
// until it closes and reads its answer.
QString toQt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// The starting answer is what remains when the dialog closes without a button, since only a
// button's click changes it.
TErrorBoxForm::TErrorBoxForm(std::string_view text, bool ends, QWidget* parent)
    : QDialog(parent), chosen(ends ? TErrorAnswer::EndGame : TErrorAnswer::Ignore)
{
    setWindowTitle(ERRORBOX_CAPTION);
    // The game's window stays under it while the game waits.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    auto* icon = new QLabel;
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);

    // The text keeps its lines: the source line and the position under it line up in a
    // fixed-width font.
    view = new QPlainTextEdit;
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setPlainText(toQt(ERRORBOX_TEXT(text)));
    view->setMinimumSize(420, 180);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(view, 1);

    auto* box = new QDialogButtonBox;
    for (std::size_t i = 0; i < ERRORBOX_BUTTONCOUNT(ends); ++i) {
        const RErrorButton& b = ERRORBOX_BUTTON(ends, i);
        // A button of ActionRole does not close the dialog by itself, so the click handler below
        // stores the answer and calls accept.
        QPushButton* button = box->addButton(toQt(b.text), QDialogButtonBox::ActionRole);
        const TErrorAnswer answer = b.answer;
        connect(button, &QPushButton::clicked, this, [this, answer] {
            chosen = answer;
            accept();
        });
        buttons.push_back(button);
    }
    // There is at least one button even when ends is set; the first is then End the game,
    // otherwise Ignore.
    buttons.front()->setDefault(true);
    buttons.front()->setFocus();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addWidget(box);
    resize(sizeHint().expandedTo(QSize(560, 300)));
}

QPushButton* TErrorBoxForm::button(std::string_view text) const
{
    for (QPushButton* b : buttons)
        if (b->text() == toQt(text)) return b;
    return nullptr;
}

CQtErrorBox::CQtErrorBox(std::function<void()> ensure) : ensureApplication(std::move(ensure)) {}

TErrorAnswer CQtErrorBox::ask(std::string_view text, bool ends)
{
    // Tested before ensureApplication, so that an unattended run does not make an application it
    // has no use for.
    if (common::DIALOG_NONINTERACTIVE() || std::getenv(ERRORBOX_ANSWER_VARIABLE))
        return unattended.ask(text, ends);
    if (ensureApplication) ensureApplication();
    // The cast gives null both without an application and for a plain QCoreApplication, which
    // cannot show widgets.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return unattended.ask(text, ends);
    TErrorBoxForm form(text, ends);
    form.exec();
    return form.answer();
}

}  // namespace quon
