// Support_Style_Qt.h: the editor's look: the toolkit's own style, with the tool bars' and
// the menu bar's extension arrows read straight from the toolkit's pictures by its built-in
// PNG reader, so that building the main window's bars does not load every image-format
// plugin the system has (the style's own way asks each of them about the pictures).
#pragma once
#include <QIcon>
#include <QProxyStyle>

namespace vorge {

class CEditorStyle final : public QProxyStyle {
public:
    // Wraps the application's style as the toolkit chose it.
    CEditorStyle();
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    // Read on first use; empty until then.
    mutable QIcon horizontalArrow, verticalArrow;
};

// Gives the application the editor's style once; later calls change nothing.
void STYLE_START();

}  // namespace vorge
