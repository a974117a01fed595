#pragma once

#include <vector>

#include "beats/TBeat.h"
#include "components/TrendValues.h"

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::tools {

// One value of every valid beat of a processed study over clock time (the beat's time from the
// recording's start), taken once: the per-beat RR intervals or heart rates as a trend chart shows
// them. Beats without a heart rate (0) are left out of the heart rates.
class DayBeatTrend : public components::TrendValues {
public:
    // signalStart: the recording's first sample as a date and time (days).
    DayBeatTrend(study::TZazudiStudy& study, double signalStart, beats::TBeat::Value which);

    int count() const override { return static_cast<int>(times_.size()); }
    double time(int i) const override { return times_[static_cast<std::size_t>(i)]; }
    double value(int i) const override { return values_[static_cast<std::size_t>(i)]; }

private:
    std::vector<double> times_;
    std::vector<double> values_;
};

} // namespace zazudi::tools
