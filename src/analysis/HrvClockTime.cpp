/*
 * Reads a clock time such as 10:30 or 10:30:15 into seconds of the day, and tells how long after a
 * start time that clock time next comes round.
 */
#include "analysis/HrvClockTime.h"

namespace zazudi::analysis {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A field of one or two digits from pos, up to the separator or the end; pos moves past it.
std::optional<int> readField(std::string_view text, std::size_t& pos, char separator) {
    int value = 0;
    std::size_t digits = 0;
    while (pos < text.size() && text[pos] != separator) {
        if (!isDigit(text[pos]) || ++digits > 2) return std::nullopt;
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (digits == 0) return std::nullopt;
    return value;
}

} // namespace

std::optional<int> readClockTime(std::string_view text) {
    if (text.size() < 4 || !isDigit(text[0]) || !isDigit(text[1])) return std::nullopt;
    const char separator = text[2];
    // Any character but a digit can separate the fields; the same one must then stand before the
    // seconds.
    if (isDigit(separator)) return std::nullopt;
    const int hour = (text[0] - '0') * 10 + (text[1] - '0');
    std::size_t pos = 3;
    const auto minute = readField(text, pos, separator);
    int second = 0;
    if (minute && pos < text.size()) {
        // The text goes on after the minutes, so seconds must follow: a separator with nothing
        // behind it is refused.
        ++pos;
        const auto seconds = readField(text, pos, separator);
        if (!seconds || pos < text.size()) return std::nullopt;
        second = *seconds;
    }
    if (!minute || hour > 23 || *minute > 59 || second > 59) return std::nullopt;
    return (hour * 60 + *minute) * 60 + second;
}

double secondsToNextClockTime(int clockSecondOfDay, int startSecondOfDay) {
    const int offset = clockSecondOfDay - startSecondOfDay;
    // A start at 10:00 and a clock time of 08:00 give an offset of -7200, so 22 hours; equal times
    // give a whole day, not zero.
    return offset > 0 ? offset : offset + secondsPerDay;
}

} // namespace zazudi::analysis
