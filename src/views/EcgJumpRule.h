#pragma once

#include <optional>
#include <string_view>

namespace zazudi::views {

// The seconds of the day of a clock time "hh:mm" as the jump edit gives it (hour 0..23 in one or two
// digits, two digits of minutes, blanks around ignored); nothing for a blank or impossible time.
std::optional<int> clockSecondsOf(std::string_view text);

// The strip's jump to a clock time. Unedited text (the first time, or again after a jump) steps
// the strip on by one day while the recording reaches that far; otherwise, and when the recording
// ends before, the typed time is found in the first 24 hours from the recording start (the minute
// the recording starts in is its first second; a time before that minute lies on the next day).
// Times are seconds from the first sample.
struct EcgJump {
    double startS = 0.0;
    bool dayStep = false;  // the unedited step: the edit's text was not used
};

// Nothing when the text had to be read and is no clock time: the strip stays where it is.
// recordingStart is the date and time of the first sample (days; 0 counts from midnight).
std::optional<EcgJump> jumpTarget(std::string_view text, bool edited, double stripStartS, double recordingS,
                                  double recordingStart);

} // namespace zazudi::views
