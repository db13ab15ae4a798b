// ErrorRecords.h: game_errors.log read back: the local date and time that starts each record,
// and the text without them, so that tests compare what the records say apart from when.
#pragma once
#include <cctype>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct RErrorRecords {
    // The file with the time and its blank taken from the start of each record.
    std::string text;
    // Each record's time, in the order of the file.
    std::vector<std::time_t> times;
};

// The time that starts LINE ("2026-12-17 21:51:20 "), as the local time it names; -1 when the
// line starts with none.
inline std::time_t recordTimeAt(std::string_view line)
{
    constexpr std::string_view shape = "dddd-dd-dd dd:dd:dd ";
    if (line.size() < shape.size()) return -1;
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(line[i])) : line[i] != shape[i]) return -1;
    const auto number = [&](std::size_t at, std::size_t digits) {
        int n = 0;
        for (std::size_t i = at; i < at + digits; ++i) n = n * 10 + (line[i] - '0');
        return n;
    };
    std::tm local{};
    local.tm_year = number(0, 4) - 1900;
    local.tm_mon = number(5, 2) - 1;
    local.tm_mday = number(8, 2);
    local.tm_hour = number(11, 2);
    local.tm_min = number(14, 2);
    local.tm_sec = number(17, 2);
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// A record starts the file and every line after a blank one that starts with a time; the
// records' own blank lines are followed by text.
inline RErrorRecords readErrorRecords(std::string_view file)
{
    RErrorRecords out;
    bool afterBlank = true;
    while (!file.empty()) {
        const std::size_t end = file.find('\n');
        std::string_view line = file.substr(0, end == std::string_view::npos ? file.size() : end + 1);
        file.remove_prefix(line.size());
        if (afterBlank) {
            const std::time_t when = recordTimeAt(line);
            if (when != -1) {
                out.times.push_back(when);
                line.remove_prefix(20);
            }
        }
        afterBlank = line == "\n";
        out.text += line;
    }
    return out;
}

}  // namespace testing_support
