// Support_Signal_Qt.h: a signal caught (Support_Signal) reaches a program's Qt event loop,
// which then ends the program as it does when closed.
#pragma once
#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace common {

class CSignalNotifier final : public QObject {
public:
    // ENDING runs in the event loop once a signal is caught, with the signal; made after
    // SIGNAL_START, and without a QCoreApplication it waits for nothing.
    explicit CSignalNotifier(std::function<void(int signal)> ending);
    ~CSignalNotifier() override;

private:
    std::function<void(int)> ending;
    std::unique_ptr<QSocketNotifier> notifier;
};

}  // namespace common
