// LogCapture.cpp: installs a log listener for the lifetime of the object.
#include "support/LogCapture.h"

namespace testing_support {

// Collects log entries through a listener that captures this object's address, so the object must
// stay where it was built. The constructor keeps the listener it replaced and the destructor puts
// that one back, so nested captures must end in reverse order.
LogCapture::LogCapture()
{
    previous = common::LOG_SETLISTENER([this](common::TLogKind kind, const std::string& m, const std::string& l) {
        log.push_back({kind, m, l});
    });
}

LogCapture::~LogCapture() { common::LOG_SETLISTENER(previous); }

std::string LogCapture::lastReported() const
{
    if (log.empty()) return "";
    const std::string& m = log.back().message;
    // The last blank line counts: "a\r\n\r\nb" gives "b", and a message without one comes back
    // whole.
    const std::size_t p = m.rfind("\r\n\r\n");
    return p == std::string::npos ? m : m.substr(p + 4);
}

std::vector<std::string> LogCapture::messages() const
{
    std::vector<std::string> out;
    for (const RLogEntry& e : log) out.push_back(e.message);
    return out;
}

std::vector<std::string> LogCapture::lines() const
{
    std::vector<std::string> out;
    for (const RLogEntry& e : log) out.push_back(e.message + " @ " + e.location);
    return out;
}

std::vector<std::string> LogCapture::errors() const
{
    std::vector<std::string> out;
    for (const RLogEntry& e : log)
        if (e.kind == common::TLogKind::Error) out.push_back(e.location + ": " + e.message);
    return out;
}

}  // namespace testing_support
