#pragma once

#include <optional>
#include <vector>

#include "beats/TBeatList.h"

namespace zazudi::report::graphics {

// One beat of a report strip as it is copied: its fiducial time (s from the start of the
// recording) and its RR interval (s).
struct StripBeat {
    double time = 0.0;
    double rr = 0.0;
    bool operator==(const StripBeat&) const = default;
};

// The valid beats of [start, start + duration) of a beat list: from the beat whose span holds the
// start (else the first after it) while beats begin before the end.
std::vector<StripBeat> copyStripBeats(beats::TBeatList& list, double start, double duration);

// The strip's heart rate in beats per minute: 60 x the number of beats whose RR lies strictly
// between 0 and 2 s over the sum of those intervals; none without such a beat.
std::optional<double> stripHeartRate(const std::vector<StripBeat>& beats);

// The copied beats as a beat list over the signal they were copied with, so that the strip
// renderer marks them as it marks a study's. Each beat is valid, spans no time and runs at its own
// RR. Read only.
class StripBeatList : public beats::TBeatList {
public:
    StripBeatList(const std::vector<StripBeat>& beats, signal::TSignal* signal) : beats_(beats), signal_(signal) {}

    std::int32_t getCount() override { return static_cast<std::int32_t>(beats_.size()); }
    bool getBeat(std::int32_t i, beats::TBeat& out) override;
    bool getNextBeat(std::int32_t i, beats::TBeat& out) override { return getBeat(i + 1, out); }
    bool getPreviousBeat(std::int32_t i, beats::TBeat& out) override { return getBeat(i - 1, out); }
    bool getFirstBeat(beats::TBeat& out) override { return getBeat(0, out); }
    bool getLastBeat(beats::TBeat& out) override { return getBeat(getCount() - 1, out); }
    std::int32_t addBeat(const beats::TBeat&) override { return -1; }
    void updateBeat(const beats::TBeat&) override {}
    void deleteBeat(std::int32_t) override {}
    void undeleteBeat(std::int32_t) override {}
    void flush() override {}

private:
    const std::vector<StripBeat>& beats_;
    signal::TSignal* signal_;
};

} // namespace zazudi::report::graphics
