#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zazudi::signal {
class TSignal;
}

namespace zazudi::study {

// A marked stretch of a recording with a description: an event the patient marked on the
// recorder, a heart-rate extreme found by the analyses, or a stretch the physician marked. Only
// its list creates and destroys it; callers change it in place through the pointer the list gives.
class TZazudiEvent {
public:
    TZazudiEvent(std::int32_t id, signal::TSignal* signal) : id(id), signal(signal) {}
    TZazudiEvent(const TZazudiEvent&) = delete;
    TZazudiEvent& operator=(const TZazudiEvent&) = delete;

    // Any length in memory; the event file keeps what fits its field.
    void setText(std::string_view description) { text.assign(description); }

    std::int32_t id;          // the list's count when the event was added
    signal::TSignal* signal;  // the study's signal; not owned
    double time = 0.0;        // start, seconds from the start of the recording
    double duration = 0.0;    // seconds
    std::string text;         // the description, UTF-8
    bool inReport = true;     // printed in the report as ECG strips
};

} // namespace zazudi::study
