#pragma once

#include <optional>
#include <string_view>

// The awake and asleep periods of the "HRV" analysis are set as clock times ("12:00") and passed to
// it as seconds from the recording start; these turn one into the other.
namespace zazudi::analysis {

inline constexpr int secondsPerDay = 86400;

// The second of the day of a clock time "hh:mm" or "hh:mm:ss". The separator is whatever the
// third character is, so "12.00" is noon too, while "9:30" cannot be read. Nothing for a text that
// is no time of day.
std::optional<int> readClockTime(std::string_view text);

// Seconds from the recording start to the next occurrence of the clock time, both given as the
// second of their day. A clock time not later than the start's time of day is taken on the
// following day: the result lies above 0 and at most one day (a time equal to the start's gives a
// whole day), so a period's end may come before its start.
double secondsToNextClockTime(int clockSecondOfDay, int startSecondOfDay);

} // namespace zazudi::analysis
