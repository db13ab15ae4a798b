// Vorge_Application_Qt.cpp: commands that run out of memory end with a box (or, without the
// memory for one, a line), not the editor, and painting never waits for a thread the system
// would not make.
#include "Main/Vorge_Application_Qt.h"

#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>

#include "SDL/SDL_Logger.h"
#include "Support/Support_Dialog.h"

namespace vorge {

namespace {

// The threads of this process, as the system lists them.
int threadsNow()
{
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end; it.increment(error))
        ++count;
    return count;
}

// The toolkit spreads large fills and picture conversions over its global thread pool and
// waits for every piece; a piece whose new thread the system refuses (no more threads
// allowed, no memory for a stack) is lost, and the painting waits forever. Made all now,
// while the system makes them, and kept for good, the pool never asks for another. Where
// the system makes fewer, the pool counts the lost ones as busy for good and paints with
// those it has.
void keepPaintingThreads()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int count = pool->maxThreadCount();
    pool->setExpiryTimeout(-1);
    // Each piece holds its thread until the rest are started, so that each gets a thread of
    // its own. The pool's own wait would end its threads: the pieces say when they are
    // through, and the last one out lets go of what they share. A thread the system refuses
    // never runs its piece: the pieces counted are those of the threads it made, which the
    // pool makes while it is given the pieces.
    struct RGate {
        std::atomic<int> arrived{0}, through{0};
        std::atomic<bool> go{false};
    };
    const auto gate = std::make_shared<RGate>();
    const int before = threadsNow();
    for (int i = 0; i < count; ++i)
        pool->start([gate] {
            ++gate->arrived;
            gate->arrived.notify_all();
            gate->go.wait(false);
            ++gate->through;
            gate->through.notify_all();
        });
    const int made = std::min(count, threadsNow() - before);
    for (int now; (now = gate->arrived.load()) < made;) gate->arrived.wait(now);
    gate->go = true;
    gate->go.notify_all();
    for (int now; (now = gate->through.load()) < made;) gate->through.wait(now);
}

// TEXT in the log and on standard error; where memory is too short for the log's line, on
// standard error alone, which takes it as it stands.
void sayInLog(const char* text)
{
    try {
        common::LOGERROR(text, "Memory");
    } catch (const std::bad_alloc&) {
        std::fputs(text, stderr);
        std::fputc('\n', stderr);
    }
}

}  // namespace

TEditorApplication::TEditorApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    keepPaintingThreads();
}

bool TEditorApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // What the command had built went with the unwinding, and the memory it held is free
        // again: mostly enough for the line and the box.
        sayInLog(kOutOfMemoryText);
        try {
            common::SHOWMESSAGE(kOutOfMemoryText, common::TDialogKind::Error);
        } catch (const std::bad_alloc&) {
            // Not for the box: the line is what is said, and the editor goes on.
            sayInLog(kNoBoxText);
        }
        return false;
    }
}

}  // namespace vorge
