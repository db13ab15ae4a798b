// editor_typing: key presses in a game information text of about 1 MB, in the information
// window as the editor shows it (offscreen): each press with the events it posts and the
// repaint it asks for. Beside it, what converting the whole document to rich text costs,
// which no key press may pay.
#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchTime.h"
#include "Forms/Help/Help_Form_Qt.h"
#include "Help/Help_Main.h"
#include "Help/Help_Rtf.h"

using namespace vorge;

namespace {

constexpr std::size_t kTextBytes = 1 << 20;
constexpr int kPresses = 100;

// Paragraphs of plain and bold words, about as a long game description is written.
std::string longText()
{
    RRtfDocument rtf;
    std::size_t bytes = 0;
    for (int p = 0; bytes < kTextBytes; ++p) {
        RRtfParagraph paragraph;
        RRtfRun plain;
        plain.text = "Level " + std::to_string(p) + ": the player runs and jumps over the walls, collects the coins and ";
        RRtfRun bold = plain;
        bold.bold = true;
        bold.text = "avoids the enemies";
        RRtfRun end = plain;
        end.text = " before the time runs out.";
        bytes += plain.text.size() + bold.text.size() + end.text.size() + 1;
        paragraph.runs = {plain, bold, end};
        rtf.paragraphs.push_back(std::move(paragraph));
    }
    return RTF_WRITE(rtf);
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    HELP_SETTINGS.text = longText();
    auto* form = new THelpForm();
    form->showForm();
    QTextEdit* edit = form->editor();
    QCoreApplication::processEvents();
    const std::size_t characters = static_cast<std::size_t>(edit->document()->characterCount());

    // Typing in the middle of the text.
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(static_cast<int>(characters / 2));
    edit->setTextCursor(cursor);
    std::vector<double> presses;
    for (int i = 0; i < kPresses; ++i) {
        const int key = Qt::Key_A + i % 26;
        const QString text(QChar('a' + i % 26));
        const auto start = std::chrono::steady_clock::now();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &release);
        QCoreApplication::processEvents();
        presses.push_back(msSince(start));
    }
    if (!form->textChanged()) {
        std::printf("the key presses changed nothing\n");
        return 1;
    }
    const double converting = bench::bestMs(3, [&] { static_cast<void>(RTF_WRITE(HELP_FROMQT(*edit->document()))); });
    std::sort(presses.begin(), presses.end());
    std::printf("text %.2f MiB of rich text, %zu characters\n", double(HELP_SETTINGS.text.size()) / 1048576.0,
                characters);
    std::printf("whole document to rich text %.1f ms\n", converting);
    std::printf("key press: median %.2f ms, slowest %.2f ms of %d\n", presses[presses.size() / 2], presses.back(),
                kPresses);
    std::printf("info_key_ms=%.2f\n", presses[presses.size() / 2]);
    delete form;
    return 0;
}
