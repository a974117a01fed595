#pragma once

#include <string>

namespace zazudi::views {

// What the event editor dialog is given and gives back: the caller fills every field, shows the
// dialog, and reads them back only after OK.
struct EventEditorFields {
    std::string description;
    double recordingStart = 0.0;  // date and time of the first sample (days)
    int recordingLength = 0;      // whole seconds of signal
    double startTime = 0.0;       // date and time of the event's start (days)
    int duration = 0;             // whole seconds
    bool showInReport = true;
};

} // namespace zazudi::views
