#pragma once

namespace zazudi::analysis {

// The stretch of the recording an event covered, kept when the physician deletes an event that no
// beat edit can keep from being found again (a bradycardia or tachycardia episode).
struct EventStretch {
    // Beat times are whole milliseconds; the end of an event summed from its start and length in
    // another order stays far closer than half of one.
    static constexpr double kToleranceS = 0.0005;

    double startS = 0.0;
    double durationS = 0.0;

    // Whether an event from startS to startS + durationS lies within this stretch: the deleted event
    // itself, or what is left of it after later beat edits shortened or split it. An event reaching
    // beyond the stretch holds time the physician never saw as an event, and is not covered.
    bool covers(double eventStartS, double eventDurationS) const {
        return eventStartS >= startS - kToleranceS &&
               eventStartS + eventDurationS <= startS + durationS + kToleranceS;
    }

    bool operator==(const EventStretch&) const = default;
};

} // namespace zazudi::analysis
