#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zazudi::views {

// The event editor's start as the user reads and types it: the short date, a blank and the long
// time of the user's settings.
std::string eventStartText(double dateTime);

// What the event editor checks before OK may close it, in this order, stopping at the first fault:
// the start must read as a date and time, lie neither before the recording's start nor after its
// end (to the second: at either end is accepted), and the duration must be a whole number above 0
// that ends the event within the recording (a duration past the end would be kept as typed and
// show an event where there is no signal: it is refused, naming the seconds left).
struct EventEntryCheck {
    enum class Field { None, Start, Duration };

    Field faulty = Field::None;
    std::string message;                  // translated; empty when the entry is accepted
    std::optional<std::string> startText; // the nearest accepted start, for a start outside the recording
    double startTime = 0.0;               // days; read when the start was accepted
    int duration = 0;                     // seconds; read when the entry was accepted

    bool accepted() const noexcept { return faulty == Field::None; }
};

// recordingStart: days; recordingLength: whole seconds.
EventEntryCheck checkEventEntry(std::string_view startText, std::string_view durationText, double recordingStart,
                                int recordingLength);

} // namespace zazudi::views
