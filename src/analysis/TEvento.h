#pragma once

#include "analysis/TResult.h"

namespace zazudi::analysis {

// An event of a recording: where it starts, how long it lasts and the magnitude its analysis
// attaches to it (a heart rate, a number of beats, an RR interval...). A value: copies share nothing.
class TEvento : public TResult {
public:
    explicit TEvento(std::int32_t tag = 0, std::string caption = {});
    TEvento(const TEvento&) = default;
    TEvento& operator=(const TEvento&) = default;

    // Every member, caption included, compared exactly: the arrhythmia view finds the event the
    // user chose in its list by this test.
    bool operator==(const TEvento& other) const;

    void set(double startTime, double length, double magnitude);
    // Back to the state of a new event: time, duration and value 0 (tag and caption stay).
    void reset() { set(0.0, 0.0, 0.0); }

    double time = 0.0;      // s from the start of the recording
    double duration = 0.0;  // s; 0 for an event that marks an instant
    double value = 0.0;
};

} // namespace zazudi::analysis
