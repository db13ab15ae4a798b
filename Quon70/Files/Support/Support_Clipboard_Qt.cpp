// Support_Clipboard_Qt.cpp: strings are bytes to scripts; Latin-1 keeps every byte as one
// character both ways.
#include "Support/Support_Clipboard_Qt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

namespace quon {

namespace {

// Gives null while no application object exists, even after ensureApp has run; hasText then
// answers false and setText does nothing.
QClipboard* systemClipboard(const std::function<void()>& ensureApp)
{
    if (ensureApp) ensureApp();
    return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace

bool CQtClipboard::hasText()
{
    QClipboard* c = systemClipboard(ensureApp);
    const QMimeData* data = c ? c->mimeData() : nullptr;
    return data && data->hasText();
}

std::string CQtClipboard::getText()
{
    if (!hasText()) return {};
    // hasText has just found a clipboard, so the pointer is used untested. Characters outside
    // Latin-1 do not survive the conversion.
    const QByteArray bytes = systemClipboard(ensureApp)->text().toLatin1();
    // The explicit size keeps zero bytes inside the text.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void CQtClipboard::setText(std::string_view text)
{
    if (QClipboard* c = systemClipboard(ensureApp))
        c->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace quon
