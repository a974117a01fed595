#pragma once

#include <array>
#include <optional>

#include "beats/TQRSDetector.h"

namespace zazudi::signal {
class TSignal;
}

// The interval measures of one channel's delineated beat, each from the first of its rows whose
// positions are present, and the span of a beat over all its channels. Positions become seconds
// through the signal (index / rate); the fixed offsets stand in for wave edges that were not found.
namespace zazudi::beats::measures {

using BeatData = TQRSDetector::BeatData;

std::optional<double> qrsDurationS(const BeatData& record, const signal::TSignal& signal);
std::optional<double> prIntervalS(const BeatData& record, const signal::TSignal& signal);
std::optional<double> qtIntervalS(const BeatData& record, const signal::TSignal& signal);

// The samples [first, end) over which the QRS energy is summed; none when no row applies.
struct SampleWindow {
    int first = 0;
    int end = 0;
};
std::optional<SampleWindow> qrsEnergyWindow(const BeatData& record, const signal::TSignal& signal);

// Start and length of a beat, s: from a little before its earliest P wave (else Q, R, fiducial)
// to a little after its latest T wave (else S, R, fiducial), over the first channelCount records.
struct Span {
    double timeS = 0.0;
    double durationS = 0.0;
};
Span beatSpan(const std::array<BeatData, TQRSDetector::kMaxChannels>& records, int channelCount,
              const signal::TSignal& signal);

} // namespace zazudi::beats::measures
