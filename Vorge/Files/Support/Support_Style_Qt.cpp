// Support_Style_Qt.cpp: the extension arrows from the toolkit's pictures without its plugins.
#include "Support/Support_Style_Qt.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>

namespace vorge {

namespace {

// The toolkit's pictures of the two arrows, each in its three sizes.
constexpr const char* kPictureFolder = ":/qt-project.org/styles/commonstyle/images/";
constexpr const char* kHorizontalArrow[] = {"toolbar-ext-h-8.png", "toolbar-ext-h-16.png", "toolbar-ext-h-32.png"};
constexpr const char* kVerticalArrow[] = {"toolbar-ext-v-5.png", "toolbar-ext-v-10.png", "toolbar-ext-v-20.png"};

// The icon of the pictures NAMES, read as PNG with no guessing of the format, which is what
// would ask the plugins; empty when one of them cannot be read.
QIcon iconOf(const char* const (&names)[3])
{
    QIcon icon;
    for (const char* name : names) {
        QFile file(QString::fromLatin1(kPictureFolder) + QString::fromLatin1(name));
        QImageReader reader(&file, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage picture = reader.read();
        if (picture.isNull()) return {};
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

}  // namespace

CEditorStyle::CEditorStyle() : QProxyStyle(nullptr) {}

QIcon CEditorStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    const bool rightToLeft =
        (option ? option->direction : widget ? widget->layoutDirection() : QApplication::layoutDirection()) ==
        Qt::RightToLeft;
    if (!rightToLeft && which == SP_ToolBarHorizontalExtensionButton) {
        if (horizontalArrow.isNull()) horizontalArrow = iconOf(kHorizontalArrow);
        if (!horizontalArrow.isNull()) return horizontalArrow;
    }
    if (which == SP_ToolBarVerticalExtensionButton) {
        if (verticalArrow.isNull()) verticalArrow = iconOf(kVerticalArrow);
        if (!verticalArrow.isNull()) return verticalArrow;
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

void STYLE_START()
{
    if (!dynamic_cast<CEditorStyle*>(QApplication::style())) QApplication::setStyle(new CEditorStyle());
}

}  // namespace vorge
