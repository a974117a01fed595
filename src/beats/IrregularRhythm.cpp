#include "beats/IrregularRhythm.h"

#include <algorithm>
#include <cmath>

namespace zazudi::beats {

namespace {
// Fewer intervals say nothing about the rhythm of ten minutes.
constexpr std::size_t fewestIntervals = 30;
constexpr std::size_t longestLag = 3;

double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

bool irregular(const std::vector<double>& rr) {
    if (rr.size() < fewestIntervals) return false;
    const double medianRRS = median(rr);
    if (!(medianRRS > 0.0)) return false;
    for (std::size_t lag = 1; lag <= longestLag; ++lag) {
        std::vector<double> differences;
        differences.reserve(rr.size() - lag);
        for (std::size_t i = lag; i < rr.size(); ++i) differences.push_back(std::fabs(rr[i] - rr[i - lag]));
        if (median(std::move(differences)) <= IrregularRhythm::irregularShare * medianRRS) return false;
    }
    return true;
}
} // namespace

void IrregularRhythm::addInterval(double timeS, double rrS) {
    if (!(timeS >= 0.0) || !(rrS > 0.0)) return;
    const auto stretch = static_cast<std::size_t>(std::floor(timeS / stretchS));
    if (stretch >= intervals_.size()) intervals_.resize(stretch + 1);
    intervals_[stretch].push_back(rrS);
    judged_ = false;
}

void IrregularRhythm::judge() const {
    irregular_.assign(intervals_.size(), false);
    for (std::size_t s = 0; s < intervals_.size(); ++s) irregular_[s] = irregular(intervals_[s]);
    judged_ = true;
}

bool IrregularRhythm::irregularAt(double timeS) const {
    if (!judged_) judge();
    if (!(timeS >= 0.0)) return false;
    const auto stretch = static_cast<std::size_t>(std::floor(timeS / stretchS));
    return stretch < irregular_.size() && irregular_[stretch];
}

} // namespace zazudi::beats
