/*
 * Converts between calendar fields and a day count held in a double, and reads a study's 14-digit
 * text into either. A text goes through readStudyDateFields, which checks only length and digits;
 * parseStudyDate then checks the ranges before encodeDateTime does its unchecked arithmetic.
 * decodeDateTime goes the other way and mirrors the encoder's sign rule for days before
 * 1899-12-30. The functions share no changing state, so they can be called in any order.
 */
#include "platform/TDateTime.h"

#include <chrono>
#include <cmath>
#include <cstdint>

namespace zazudi::platform {

namespace {

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

// Days from 1899-12-30 to 1970-01-01, the epoch of std::chrono::sys_days.
constexpr int kDaysBeforeUnixEpoch = 25'569;

// 9999-12-31 and a little: the years a date can have. Beyond (or not a number) nothing is decoded.
constexpr double kLargestDay = 2'958'466.0;

// The range must lie inside text and hold ASCII digits; nothing is checked here. In
// "20240315101500", from 4 and width 2 read '0' and '3' and give 3.
int digits(std::string_view text, std::size_t from, std::size_t width) {
    int value = 0;
    for (std::size_t i = from; i < from + width; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

} // namespace

double encodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const std::chrono::sys_days date{std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                                     std::chrono::day(static_cast<unsigned>(day))};
    // sys_days counts from 1970-01-01, so that day becomes 25569 and 1899-12-30 becomes 0.
    const double days = static_cast<double>(date.time_since_epoch().count() + kDaysBeforeUnixEpoch);
    const double time =
        static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + millisecond) / kMillisecondsPerDay;
    // Before 1899-12-30 the time of day still counts forward from the day's midnight.
    return days < 0.0 ? days - time : days + time;
}

DateTimeParts decodeDateTime(double dateTime) {
    // The comparison is negated so that a NaN, for which it is false, also returns here. The limit
    // keeps the product below far inside the range of llround.
    if (!(std::fabs(dateTime) < kLargestDay)) return {};
    const auto total = static_cast<std::int64_t>(std::llround(dateTime * static_cast<double>(kMillisecondsPerDay)));
    // Division and remainder both cut toward zero, so -1.25 gives day -1 and a remainder of
    // -21,600,000 ms; without its sign that is 06:00 on 1899-12-29.
    const std::int64_t days = total / kMillisecondsPerDay;
    std::int64_t time = total % kMillisecondsPerDay;
    if (time < 0) time = -time;
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{days - kDaysBeforeUnixEpoch}}};
    DateTimeParts parts;
    parts.year = static_cast<int>(date.year());
    parts.month = static_cast<int>(static_cast<unsigned>(date.month()));
    parts.day = static_cast<int>(static_cast<unsigned>(date.day()));
    parts.millisecond = static_cast<int>(time % 1000);
    time /= 1000;
    parts.second = static_cast<int>(time % 60);
    time /= 60;
    parts.minute = static_cast<int>(time % 60);
    parts.hour = static_cast<int>(time / 60);
    return parts;
}

std::optional<DateTimeParts> readStudyDateFields(std::string_view fourteenDigits) {
    if (fourteenDigits.size() != 14) return std::nullopt;
    for (const char c : fourteenDigits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    DateTimeParts parts;
    parts.year = digits(fourteenDigits, 0, 4);
    parts.month = digits(fourteenDigits, 4, 2);
    parts.day = digits(fourteenDigits, 6, 2);
    parts.hour = digits(fourteenDigits, 8, 2);
    parts.minute = digits(fourteenDigits, 10, 2);
    parts.second = digits(fourteenDigits, 12, 2);
    return parts;
}

bool isValidDate(int year, int month, int day) {
    // The ranges come first because chrono's month and day hold only small unsigned values; ok()
    // then refuses days the month lacks, such as 30 February.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    return std::chrono::year_month_day{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                       std::chrono::day(static_cast<unsigned>(day))}
        .ok();
}

bool isValidTime(int hour, int minute, int second) {
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::optional<double> parseStudyDate(std::string_view fourteenDigits) {
    const std::optional<DateTimeParts> parts = readStudyDateFields(fourteenDigits);
    if (!parts) return std::nullopt;
    // Must come before the date check, which would refuse month 0 and day 0.
    if (fourteenDigits == "00000000000000") return 0.0;
    if (!isValidDate(parts->year, parts->month, parts->day)) return std::nullopt;
    if (!isValidTime(parts->hour, parts->minute, parts->second)) return std::nullopt;
    return encodeDateTime(parts->year, parts->month, parts->day, parts->hour, parts->minute, parts->second, 0);
}

} // namespace zazudi::platform
