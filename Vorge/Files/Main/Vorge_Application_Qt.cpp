// Vorge_Application_Qt.cpp: commands that run out of memory end with a box, not the editor,
// and painting never waits for a thread the system would not make.
#include "Main/Vorge_Application_Qt.h"

#include <QThreadPool>
#include <latch>
#include <memory>
#include <new>

#include "SDL/SDL_Logger.h"
#include "Support/Support_Dialog.h"

namespace vorge {

namespace {

// The toolkit spreads large fills and picture conversions over its global thread pool and
// waits for every piece; a piece whose new thread the system refuses (no more threads
// allowed, no memory for a stack) is lost, and the painting waits forever. Made all now,
// while the system makes them, and kept for good, the pool never asks for another.
void keepPaintingThreads()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int count = pool->maxThreadCount();
    pool->setExpiryTimeout(-1);
    // Each piece holds its thread until all have one, so that each gets a thread of its own.
    // The pool's own wait would end its threads: the pieces say when they are through, and
    // the last one out lets go of what they share.
    struct RGate {
        std::latch started, through;
        explicit RGate(int count) : started(count), through(count) {}
    };
    const auto gate = std::make_shared<RGate>(count);
    for (int i = 0; i < count; ++i)
        pool->start([gate] {
            gate->started.arrive_and_wait();
            gate->through.count_down();
        });
    gate->through.wait();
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
        // again: enough for the line and the box.
        common::LOGERROR(kOutOfMemoryText, "Memory");
        common::SHOWMESSAGE(kOutOfMemoryText, common::TDialogKind::Error);
        return false;
    }
}

}  // namespace vorge
