#pragma once

#include <cstdint>
#include <optional>

#include "beats/ScaleSamples.h"
#include "beats/TQRSDetector.h"

// The waves of one beat in one channel, found on the wavelet scales around its fiducial point:
// Q, R and S peaks with the QRS onset and end on scale 2^2 (w1), the P and T waves with their
// onsets and ends on scale 2^4 (w3). The levels of the beat (isoelectric, ST) are read on the
// samples themselves (SignalDelineation.h), where the scales' width does not blur the QRS end. A
// wave's peak is where its scale changes sign
// between a rising lobe (negative values) and a falling one (positive). Nothing fails: what is
// not found stays missing and later steps fall back on what is present.
namespace zazudi::beats {

struct DelineationScales {
    const ScaleSamples& w1;
    const ScaleSamples& w2;
    const ScaleSamples& w3;
    double thr1;  // the block's detection thresholds on w1 and w3
    double thr3;
    double rateHz;
};

struct Delineation {
    TQRSDetector::BeatData record;
    // The T end, or a substitute for it, that bounds the next beat's P-wave search.
    std::int32_t nextTEnd = 0;
};

// The beat at f, bounded on the right by the next beat's fiducial f2; positions relative to the
// scales' middle block. previousTEnd is what the beat before this one left.
Delineation delineateWaves(const DelineationScales& scales, std::int32_t f, std::int32_t f2, double averageRRS,
                           std::optional<std::int32_t> previousTEnd);

} // namespace zazudi::beats
