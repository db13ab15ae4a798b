// Support_Signal_Qt.cpp: the signals' descriptor watched by the event loop.
#include "Support/Support_Signal_Qt.h"

#include <QSocketNotifier>

#include "Support/Support_Signal.h"

namespace common {

CSignalNotifier::CSignalNotifier(std::function<void(int signal)> ending) : ending(std::move(ending))
{
    const int descriptor = SIGNAL_DESCRIPTOR();
    if (descriptor < 0) return;
    notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, [this] {
        // The byte stays in the pipe: the signal counts once, and nothing waits on it again.
        notifier->setEnabled(false);
        if (this->ending) this->ending(SIGNAL_CAUGHT());
    });
}

CSignalNotifier::~CSignalNotifier() = default;

}  // namespace common
