// Action_Main_Qt.cpp: drawing an action's picture and list text.
#include "Forms/Action/Action_Main_Qt.h"

#include <QFontMetrics>
#include <QPainter>

#include "Forms/Action/Action_Main.h"
#include "Forms/Graphics/Graphics_SimpleImage_Qt.h"
#include "Library/Library_Main.h"

namespace vorge {

namespace {

// The action's list text on one line (the line breaks of a template show as blanks) and
// the font it is drawn in, made from the list's font.
QString lineText(const CAction& action, QFont& font)
{
    bool bold = false, italic = false;
    QString text = QString::fromStdString(ACTION_LISTTEXT(action, bold, italic));
    text.replace(QChar('\r'), QChar(' ')).replace(QChar('\n'), QChar(' '));
    font.setBold(bold);
    font.setItalic(italic);
    return text;
}

}  // namespace

int ACTION_LISTTEXTWIDTH(const CAction& action, const QFont& listFont)
{
    QFont font = listFont;
    const QString text = lineText(action, font);
    return QFontMetrics(font).horizontalAdvance(text) + 1;
}

void ACTION_DRAWLISTTEXT(const CAction& action, QPainter& canvas, int x, int y)
{
    QFont font = canvas.font();
    const QString text = lineText(action, font);
    canvas.save();
    canvas.setFont(font);
    const QFontMetrics metrics(font);
    canvas.drawText(QRect(x, y, metrics.horizontalAdvance(text) + 1, metrics.height()),
                    Qt::AlignLeft | Qt::AlignTop, text);
    canvas.restore();
}

void ACTION_DRAWIMAGE(const CAction& action, QPainter& canvas, int x, int y)
{
    const CActionDefinition* definition = action.GETDEFINITION();
    if (definition == nullptr || definition->S_IMAGELIST == nullptr) return;
    const QPixmap picture = IMAGELIST_PIXMAP(*definition->S_IMAGELIST, definition->S_IMAGEINDEX);
    if (!picture.isNull()) canvas.drawPixmap(x, y, picture);
}

}  // namespace vorge
