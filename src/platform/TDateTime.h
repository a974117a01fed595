#pragma once

#include <optional>
#include <string_view>

// Dates and times as days since 1899-12-30 00:00 in a double, the fraction being the time of day
// (1.5 is 1899-12-31 12:00). Before that day the whole part counts back and the fraction still
// counts forward from midnight (-1.25 is 1899-12-29 06:00).
namespace zazudi::platform {

struct DateTimeParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The fields must name a real date and time (month 1..12, day within the month, hour 0..23, minute
// and second 0..59, millisecond 0..999); parseStudyDate checks texts from outside before they get here.
double encodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond);

// Taken to the nearest millisecond first, so 23:59:59.9996 is midnight of the next day. A value that
// is not a number or lies beyond the year 9999 gives the parts of 0.0 (1899-12-30 00:00).
DateTimeParts decodeDateTime(double dateTime);

// A study's 14-digit date "yyyymmddhhnnss". The unset "00000000000000" is a valid "no date" and
// gives 0.0 (the date-time that every display treats as "not set"); a text that is not 14 digits or
// does not name a real date and time gives nothing. Never throws.
std::optional<double> parseStudyDate(std::string_view fourteenDigits);

// The six fields of a study's 14-digit date, unchecked (the unset text gives all zeros); nothing for a
// text that is not 14 digits. For readers that need one part valid without the other.
std::optional<DateTimeParts> readStudyDateFields(std::string_view fourteenDigits);
// A day of the years 1 to 9999 that the month has (29 February in leap years only).
bool isValidDate(int year, int month, int day);
// Hour 0..23, minute and second 0..59.
bool isValidTime(int hour, int minute, int second);

} // namespace zazudi::platform
