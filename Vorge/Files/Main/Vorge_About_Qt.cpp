// Vorge_About_Qt.cpp: the About box's picture, lines and link.
#include "Main/Vorge_About_Qt.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "Support/Support_Shell_Qt.h"
#include "Support/Support_Various.h"

namespace vorge {

namespace {

// The web site's address; a click opens it and leaves the box open.
class CLinkLabel final : public QLabel {
public:
    explicit CLinkLabel(QWidget* parent) : QLabel(QString::fromStdString(WEBPAGE_ADDRESS(TWebPage::Website)), parent)
    {
        setCursor(Qt::PointingHandCursor);
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
        QPalette blue = palette();
        blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
        setPalette(blue);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The base handler is not called. Accepting the press ends its delivery here; passed on to
        // the parent dialog, it would reach the handler that closes the box.
        WEBPAGE_OPEN(TWebPage::Website);
        event->accept();
    }
};

}  // namespace

TAboutDialog::TAboutDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle("About Velmora");
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    const QPixmap logo = SHELL_PICTURE(PICTURES_LOGO);
    // Doubles both sides, so the proportions stay: a 100 by 40 logo is shown at 200 by 80.
    picture->setPixmap(logo.scaled(logo.size() * 2));
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    for (const char* line : {"Velmora for Mac OS X", "Version 7.0",
                             "Makes two-dimensional games from sprites, sounds, objects and rooms, and plays them."}) {
        auto* label = new QLabel(QString::fromUtf8(line), this);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter);
        layout->addWidget(label);
    }
    layout->addWidget(new CLinkLabel(this), 0, Qt::AlignHCenter);
    // The layout holds the box at its size hint, so it follows its contents and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Replaces QDialog's own key handling, so Escape too ends the box as accepted, not rejected.
void TAboutDialog::keyPressEvent(QKeyEvent*)
{
    accept();
}

// Presses on the picture and the text lines arrive here as well, since a plain QLabel ignores them
// and Qt hands them to the parent.
void TAboutDialog::mousePressEvent(QMouseEvent*)
{
    accept();
}

}  // namespace vorge
