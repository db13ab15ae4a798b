// Support_EditorDialog_Qt.cpp: input, values, button, colour and font dialogs, popup menus,
// the busy cursor and the progress window with Qt widgets.
#include "Support/Support_EditorDialog_Qt.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include "Support/Support_Dialog.h"

namespace vorge {

namespace {

bool canShow()
{
    return !common::DIALOG_NONINTERACTIVE() && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QString toQt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Each chosen action carries the tag of its item; groups become submenus.
void fillMenu(QMenu& menu, const std::vector<RMenuItem>& items)
{
    for (const RMenuItem& item : items) {
        if (item.caption == "-") {
            menu.addSeparator();
        } else if (!item.children.empty()) {
            fillMenu(*menu.addMenu(toQt(item.caption)), item.children);
        } else {
            QAction* action = menu.addAction(toQt(item.caption));
            action->setData(item.clickable ? QVariant(item.tag) : QVariant());
        }
    }
}

}  // namespace

CQtEditorDialogs::CQtEditorDialogs() = default;
CQtEditorDialogs::~CQtEditorDialogs() = default;

std::optional<std::string> CQtEditorDialogs::input(std::string_view caption, std::string_view prompt,
                                                   std::string_view text)
{
    if (!canShow()) return headless.input(caption, prompt, text);
    bool ok = false;
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), toQt(caption), toQt(prompt),
                                                 QLineEdit::Normal, toQt(text), &ok);
    if (!ok) return {};
    return answer.toStdString();
}

bool CQtEditorDialogs::values(std::string_view caption, const std::vector<std::string>& labels,
                              std::vector<std::int32_t>& values)
{
    if (!canShow()) return headless.values(caption, labels, values);
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(toQt(caption));
    auto* form = new QFormLayout(&dialog);
    std::vector<QSpinBox*> boxes;
    values.resize(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        auto* box = new QSpinBox(&dialog);
        box->setRange(0, 9999);
        box->setValue(values[i]);
        form->addRow(toQt(labels[i]), box);
        boxes.push_back(box);
    }
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttonBox);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return false;
    for (std::size_t i = 0; i < boxes.size(); ++i) values[i] = boxes[i]->value();
    return true;
}

int CQtEditorDialogs::buttons(std::string_view caption, std::string_view text, const std::vector<std::string>& captions,
                              int defaultButton)
{
    if (!canShow()) return headless.buttons(caption, text, captions, defaultButton);
    QMessageBox box(QMessageBox::NoIcon, toQt(caption), toQt(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    std::vector<QPushButton*> pushed;
    for (const std::string& c : captions) pushed.push_back(box.addButton(toQt(c), QMessageBox::ActionRole));
    if (defaultButton >= 0 && defaultButton < static_cast<int>(pushed.size())) box.setDefaultButton(pushed[defaultButton]);
    box.exec();
    for (std::size_t i = 0; i < pushed.size(); ++i)
        if (box.clickedButton() == pushed[i]) return static_cast<int>(i);
    return defaultButton;
}

std::optional<std::int32_t> CQtEditorDialogs::colour(std::int32_t start)
{
    if (!canShow()) return headless.colour(start);
    const QColor chosen = QColorDialog::getColor(QColor(start & 0xFF, (start >> 8) & 0xFF, (start >> 16) & 0xFF),
                                                 QApplication::activeWindow());
    if (!chosen.isValid()) return {};
    return chosen.red() + 256 * chosen.green() + 65536 * chosen.blue();
}

std::optional<std::string> CQtEditorDialogs::font(std::string_view start)
{
    if (!canShow()) return headless.font(start);
    // Only the name and size travel through the toolkit's dialog; the rest stays as given.
    const QStringList fields = toQt(start).split(',');
    QFont initial(fields.value(0), fields.value(1).toInt() > 0 ? fields.value(1).toInt() : 12);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
    if (!ok) return {};
    QStringList out = fields;
    while (out.size() < 7) out.append("0");
    out[0] = chosen.family();
    out[1] = QString::number(chosen.pointSize());
    out[3] = chosen.bold() ? "1" : "0";
    out[4] = chosen.italic() ? "1" : "0";
    out[5] = chosen.strikeOut() ? "1" : "0";
    out[6] = chosen.underline() ? "1" : "0";
    return out.join(',').toStdString();
}

std::int32_t CQtEditorDialogs::popupMenu(const std::vector<RMenuItem>& items)
{
    if (!canShow()) return headless.popupMenu(items);
    QMenu menu;
    fillMenu(menu, items);
    // Submenus report their choice through the top menu's signal as well.
    QAction* chosen = nullptr;
    QObject::connect(&menu, &QMenu::triggered, [&chosen](QAction* action) { chosen = action; });
    QAction* returned = menu.exec(QCursor::pos());
    if (!chosen) chosen = returned;
    if (!chosen || !chosen->data().isValid()) return MENU_NOCHOICE;
    return chosen->data().toInt();
}

void CQtEditorDialogs::busy(bool on)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void CQtEditorDialogs::progressShow(std::string_view caption)
{
    if (!canShow()) return;
    progress = std::make_unique<QProgressDialog>(toQt(caption), QString(), 0, 100, QApplication::activeWindow());
    progress->setMinimumDuration(0);
    progress->setValue(0);
}

void CQtEditorDialogs::progressSet(int percent)
{
    if (progress) progress->setValue(percent);
}

void CQtEditorDialogs::progressHide()
{
    progress.reset();
}

int CQtEditorSystem::screenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : CPlainEditorSystem::screenWidth();
}

int CQtEditorSystem::screenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : CPlainEditorSystem::screenHeight();
}

void EDITORDIALOGS_USEQT()
{
    EDITORDIALOGS_SET(std::make_unique<CQtEditorDialogs>());
    EDITORSYSTEM_SET(std::make_unique<CQtEditorSystem>());
}

}  // namespace vorge
