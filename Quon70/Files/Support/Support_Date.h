// Support_Date.h: date-time values as day serials (day 0 is 30 December 1899, the time
// of day the fraction) on the Gregorian calendar for the years 1 to 9999, and the wall
// clock with its time zone, which tests replace.
#pragma once
#include <cstdint>
#include <memory>

namespace quon {

// The wall clock and the local time zone.
class IDateClock {
public:
    virtual ~IDateClock() = default;
    // Milliseconds since 1 January 1970, UTC.
    virtual std::int64_t unixMilliseconds() = 0;
    // Seconds local time is ahead of UTC at that moment.
    virtual std::int64_t localOffsetSeconds(std::int64_t unixSeconds) = 0;
};

// Installs a clock (nullptr: the system's clock and zone) and gives back the previous one.
std::unique_ptr<IDateClock> DATE_SET_CLOCK(std::unique_ptr<IDateClock> clock);
IDateClock& DATE_CLOCK();
// The current local date and time, to the millisecond.
double DATE_NOW();

inline constexpr std::int32_t DATE_MIN_YEAR = 1;
inline constexpr std::int32_t DATE_MAX_YEAR = 9999;

struct RDateParts {
    std::int32_t year = 1899, month = 12, day = 30;
    std::int32_t hour = 0, minute = 0, second = 0, millisecond = 0;
};

bool DATE_LEAP_YEAR(std::int64_t year);
std::int32_t DATE_DAYS_IN_MONTH(std::int64_t year, std::int32_t month);
bool DATE_VALID(std::int64_t year, std::int64_t month, std::int64_t day);
// Also exactly 24:00:00.
bool DATE_TIME_VALID(std::int64_t hour, std::int64_t minute, std::int64_t second);
// The day serial of a valid date.
std::int64_t DATE_DAY_SERIAL(std::int32_t year, std::int32_t month, std::int32_t day);
// A day serial and a time of day as one value: the fraction takes the sign of the day.
double DATE_COMBINE(std::int64_t daySerial, double timeFraction);
// The calendar parts of a value, the time rounded to the millisecond. NaN, infinities and
// days outside the years 1 to 9999 read as day 0 at midnight.
RDateParts DATE_DECODE(double value);
// The day serial DATE_DECODE reads the date from.
std::int64_t DATE_DECODE_DAY(double value);
// 1 for Sunday to 7 for Saturday.
std::int32_t DATE_WEEKDAY(std::int64_t daySerial);
// The ISO 8601 week number, 1 to 53.
std::int32_t DATE_ISO_WEEK(std::int64_t daySerial);

}  // namespace quon
