// Vorge_About_Qt.h: the About box: a borderless window with the logo and a few lines;
// a click on the link opens the web site, any other click or key closes it.
#pragma once
#include <QDialog>

namespace vorge {

class TAboutDialog final : public QDialog {
public:
    explicit TAboutDialog(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace vorge
