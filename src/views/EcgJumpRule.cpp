/*
 * Turns the text of the jump edit into a strip position in seconds from the first sample.
 * jumpTarget first tries the one-day step for unedited text, and otherwise has clockSecondsOf read
 * the time and shifts it by the recording's own time of day.
 */
#include "views/EcgJumpRule.h"

#include <cmath>

namespace zazudi::views {
namespace {

constexpr int kDayS = 24 * 60 * 60;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<int> clockSecondsOf(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    // The mask leaves a blank where the hour's optional first digit was not typed.
    const std::string_view hourText = trimmed(text.substr(0, colon));
    const std::string_view minuteText = trimmed(text.substr(colon + 1));
    // One hour digit is enough, but minutes need two: "9:05" is read, "9:5" is not.
    if (hourText.empty() || hourText.size() > 2 || minuteText.size() != 2) return std::nullopt;
    int hour = 0;
    for (const char c : hourText) {
        if (!isDigit(c)) return std::nullopt;
        hour = hour * 10 + (c - '0');
    }
    if (!isDigit(minuteText[0]) || !isDigit(minuteText[1])) return std::nullopt;
    const int minute = (minuteText[0] - '0') * 10 + (minuteText[1] - '0');
    if (hour > 23 || minute > 59) return std::nullopt;
    return hour * 3600 + minute * 60;
}

std::optional<EcgJump> jumpTarget(std::string_view text, bool edited, double stripStartS, double recordingS,
                                  double recordingStart) {
    // The comparison is strict: a recording that ends exactly one day on has nothing to show
    // there, so the text is read instead.
    if (!edited && recordingS > stripStartS + kDayS) return EcgJump{stripStartS + kDayS, true};
    const std::optional<int> clock = clockSecondsOf(text);
    if (!clock) return std::nullopt;
    // The fraction of the day number is the time of day; rounding to whole seconds removes
    // floating-point residue.
    const double startOfDayS = std::round((recordingStart - std::floor(recordingStart)) * kDayS);
    double startS = *clock - startOfDayS;
    // The minute the recording starts in is its first second; an earlier time lies on the next day.
    if (startS < 0.0) startS = startS > -60.0 ? 0.0 : startS + kDayS;
    return EcgJump{startS, false};
}

} // namespace zazudi::views
