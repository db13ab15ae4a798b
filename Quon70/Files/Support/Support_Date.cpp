// Support_Date.cpp: calendar arithmetic on day serials and the system's wall clock.
#include "Support/Support_Date.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace quon {

namespace {

// Day serial of 1 January 1970.
constexpr std::int64_t UNIX_EPOCH_SERIAL = 25569;
constexpr double MS_PER_DAY = 86400000.0;

class CSystemClock final : public IDateClock {
public:
    std::int64_t unixMilliseconds() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    std::int64_t localOffsetSeconds(std::int64_t unixSeconds) override
    {
        const std::time_t t = static_cast<std::time_t>(unixSeconds);
        std::tm local{};
        // If the time cannot be converted, local time is taken to equal UTC.
        if (!localtime_r(&t, &local)) return 0;
        return local.tm_gmtoff;
    }
};

std::unique_ptr<IDateClock>& installed()
{
    static std::unique_ptr<IDateClock> clock = std::make_unique<CSystemClock>();
    return clock;
}

// Days since 1 January 1970 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d)
{
    // January and February count as months of the year before, which puts the leap day at the end
    // of the counted year.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years: -1 gives era -1, not
    // 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 1 March of year 0 and 1
    // January 1970. For 1 January 1970 the era is 4 and doe is 135080, so 584388 + 135080 - 719468
    // gives 0.
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil, counting years from March in the same way.
void civilFromDays(std::int64_t z, std::int32_t& year, std::int32_t& month, std::int32_t& day)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives the year of the era.
    // Day 0 has doe 135080, which gives 134991 / 365 = 369.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are numbered from March as 0, so 10 and 11 are January and February; these belong to
    // the next calendar year, which the last line adds.
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<std::int32_t>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<std::int32_t>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<std::int32_t>(yoe + era * 400 + (month <= 2));
}

std::int64_t firstSerial() { return DATE_DAY_SERIAL(DATE_MIN_YEAR, 1, 1); }
std::int64_t lastSerial() { return DATE_DAY_SERIAL(DATE_MAX_YEAR, 12, 31); }

}  // namespace

std::unique_ptr<IDateClock> DATE_SET_CLOCK(std::unique_ptr<IDateClock> clock)
{
    std::unique_ptr<IDateClock> previous = std::move(installed());
    installed() = clock ? std::move(clock) : std::make_unique<CSystemClock>();
    return previous;
}

IDateClock& DATE_CLOCK() { return *installed(); }

double DATE_NOW()
{
    IDateClock& clock = DATE_CLOCK();
    const std::int64_t ms = clock.unixMilliseconds();
    // Rounds down for times before 1970 too: -1 ms is second -1, where plain division would give
    // 0.
    const std::int64_t seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    const std::int64_t local = ms + clock.localOffsetSeconds(seconds) * 1000;
    const std::int64_t dayMs = static_cast<std::int64_t>(MS_PER_DAY);
    std::int64_t days = local / dayMs;
    std::int64_t rest = local % dayMs;
    // The remainder takes the sign of the time, so a negative one is moved into the day before: -1
    // ms becomes day -1 with 86399999 ms.
    if (rest < 0) {
        rest += dayMs;
        --days;
    }
    return DATE_COMBINE(days + UNIX_EPOCH_SERIAL, static_cast<double>(rest) / MS_PER_DAY);
}

bool DATE_LEAP_YEAR(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::int32_t DATE_DAYS_IN_MONTH(std::int64_t year, std::int32_t month)
{
    static constexpr std::int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && DATE_LEAP_YEAR(year) ? 29 : days[month - 1];
}

bool DATE_VALID(std::int64_t year, std::int64_t month, std::int64_t day)
{
    // The month is tested before DATE_DAYS_IN_MONTH is called, so the narrowing cast gets only 1
    // to 12.
    return year >= DATE_MIN_YEAR && year <= DATE_MAX_YEAR && month >= 1 && month <= 12 && day >= 1 &&
           day <= DATE_DAYS_IN_MONTH(year, static_cast<std::int32_t>(month));
}

bool DATE_TIME_VALID(std::int64_t hour, std::int64_t minute, std::int64_t second)
{
    if (hour == 24 && minute == 0 && second == 0) return true;
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

std::int64_t DATE_DAY_SERIAL(std::int32_t year, std::int32_t month, std::int32_t day)
{
    return daysFromCivil(year, month, day) + UNIX_EPOCH_SERIAL;
}

double DATE_COMBINE(std::int64_t daySerial, double timeFraction)
{
    const double d = static_cast<double>(daySerial);
    // Before day 0 the fraction is subtracted, so that its size is still the time of day: day -1
    // at 18:00 is -1.75, not -0.25.
    return daySerial >= 0 ? d + timeFraction : d - timeFraction;
}

std::int64_t DATE_DECODE_DAY(double value)
{
    if (!std::isfinite(value)) return 0;
    const double day = std::trunc(value);
    // The range is compared as doubles before the cast, since casting a value that does not fit an
    // integer is undefined. A result of 0 stands both for the real day 0 and for a rejected value.
    if (day < static_cast<double>(firstSerial()) || day > static_cast<double>(lastSerial())) return 0;
    return static_cast<std::int64_t>(day);
}

RDateParts DATE_DECODE(double value)
{
    RDateParts p;
    std::int64_t day = DATE_DECODE_DAY(value);
    std::int64_t ms = 0;
    // Tells a real day 0, whose value lies between -1 and 1, from a rejected value, which keeps
    // midnight.
    if (day != 0 || (std::isfinite(value) && std::fabs(value) < 1)) {
        // The fraction is used without its sign: -1.75 gives 0.75 of a day, 64800000 ms, so 18:00.
        ms = std::llround(std::fabs(value - std::trunc(value)) * MS_PER_DAY);
        // A time that rounds up to a whole day is the next day's midnight.
        if (ms >= static_cast<std::int64_t>(MS_PER_DAY)) {
            ms = 0;
            day += value < 0 ? -1 : 1;
            // Rounding up on the last day of year 9999 would leave the calendar range, so that
            // value reads as day 0.
            if (day < firstSerial() || day > lastSerial()) day = 0;
        }
    }
    civilFromDays(day - UNIX_EPOCH_SERIAL, p.year, p.month, p.day);
    p.hour = static_cast<std::int32_t>(ms / 3600000);
    p.minute = static_cast<std::int32_t>(ms / 60000 % 60);
    p.second = static_cast<std::int32_t>(ms / 1000 % 60);
    p.millisecond = static_cast<std::int32_t>(ms % 1000);
    return p;
}

std::int32_t DATE_WEEKDAY(std::int64_t daySerial)
{
    // Day 1 (31 December 1899) was a Sunday; a non-negative remainder keeps earlier days right.
    std::int64_t r = (daySerial - 1) % 7;
    // Day 0 gives -1 and then 6, so the result is 7, a Saturday.
    if (r < 0) r += 7;
    return static_cast<std::int32_t>(1 + r);
}

std::int32_t DATE_ISO_WEEK(std::int64_t daySerial)
{
    const std::int64_t z = daySerial - UNIX_EPOCH_SERIAL;
    // 1 January 1970 was a Thursday; ISO days run Monday 1 to Sunday 7.
    std::int64_t r = (z + 3) % 7;
    if (r < 0) r += 7;
    // The Thursday of the same Monday-to-Sunday week decides which year the week belongs to. For
    // Friday 1 January 2021 that is 31 December 2020, 365 days after 1 January 2020, so the week
    // is 365 / 7 + 1 = 53.
    const std::int64_t thursday = z - (r + 1) + 4;
    std::int32_t y = 0, m = 0, d = 0;
    civilFromDays(thursday, y, m, d);
    return static_cast<std::int32_t>((thursday - daysFromCivil(y, 1, 1)) / 7 + 1);
}

}  // namespace quon
