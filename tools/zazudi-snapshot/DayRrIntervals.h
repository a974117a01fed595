#pragma once

#include <vector>

#include "components/HistogramValues.h"

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::tools {

// The RR intervals (s) of a processed study's valid beats, taken once, as the trend and histogram
// view hands them to its RR histogram.
class DayRrIntervals : public components::HistogramValues {
public:
    explicit DayRrIntervals(study::TZazudiStudy& study);

    int count() const override { return static_cast<int>(values_.size()); }
    double value(int i) const override { return values_[static_cast<std::size_t>(i)]; }

private:
    std::vector<double> values_;
};

} // namespace zazudi::tools
