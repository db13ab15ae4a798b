// LogCapture.h: records the run's log entries while a test runs.
#pragma once
#include <string>
#include <vector>

#include "SDL/SDL_Logger.h"

namespace testing_support {

struct RLogEntry {
    common::TLogKind kind;
    std::string message;
    std::string location;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<RLogEntry>& entries() const { return log; }
    // The messages alone, in order.
    std::vector<std::string> messages() const;
    // Each entry as "message @ location", in order.
    std::vector<std::string> lines() const;
    // The errors alone, each as "location: message", in order.
    std::vector<std::string> errors() const;
    // The last message without the action a built-in's error names in front ("" for none).
    std::string lastReported() const;
    void clear() { log.clear(); }

private:
    std::vector<RLogEntry> log;
    common::TLogListener previous;
};

}  // namespace testing_support
