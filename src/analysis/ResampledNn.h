#pragma once

#include <cstddef>
#include <vector>

#include "analysis/NnPeriod.h"
#include "analysis/TTrend.h"

namespace zazudi::analysis {

// The NN series interpolated once for every spectrum of a run: the series is cut into stretches
// where two intervals lie more than 10 s apart (an artefact, a run of ectopic beats) and where the
// spans it was taken over end; each stretch of at least four intervals over two minutes or more is
// a natural cubic spline through its intervals (each at the time of the beat that ends it),
// sampled every 0.25 s from its first interval. A spectrum of a shorter span reads the samples of
// the span's own intervals from it, on the stretch's grid (up to 0.25 s from the span's first
// interval): a spline of the span alone differs from it near the span's ends only, since the end
// condition of a natural spline weighs about four times less at every interval inward, and the
// spline is solved once a run instead of once a span.
class ResampledNn {
public:
    static constexpr double sampleHz = 4.0;
    static constexpr double longestGapS = 10.0;
    // A spectrum takes no part of a stretch shorter than these.
    static constexpr std::size_t shortestStretchIntervals = 4;
    static constexpr double shortestStretchS = 120.0;

    struct Stretch {
        std::vector<double> times;    // the intervals' times, strictly rising
        std::vector<double> samples;  // sample s at times.front() + s / sampleHz; empty when too short
    };

    ResampledNn(const TTrend& nnTrend, const TimeSpans& spans);

    const std::vector<Stretch>& stretches() const { return stretches_; }

private:
    std::vector<Stretch> stretches_;
};

} // namespace zazudi::analysis
