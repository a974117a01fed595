#include "beats/IrregularRhythm.h"

#include <algorithm>
#include <cmath>

namespace zazudi::beats {

namespace {
// Fewer intervals say nothing about the rhythm of ten minutes.
constexpr std::size_t fewestIntervals = 30;
constexpr std::size_t longestLag = 3;

double median(std::vector<double>& values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The intervals rr[first, last) in time order; scratch holds working copies.
bool irregular(const std::vector<double>& rr, std::size_t first, std::size_t last, std::vector<double>& scratch) {
    if (last - first < fewestIntervals) return false;
    scratch.assign(rr.begin() + static_cast<std::ptrdiff_t>(first), rr.begin() + static_cast<std::ptrdiff_t>(last));
    const double medianRRS = median(scratch);
    if (!(medianRRS > 0.0)) return false;
    for (std::size_t lag = 1; lag <= longestLag; ++lag) {
        scratch.clear();
        for (std::size_t i = first + lag; i < last; ++i) scratch.push_back(std::fabs(rr[i] - rr[i - lag]));
        if (median(scratch) <= IrregularRhythm::irregularShare * medianRRS) return false;
    }
    return true;
}
} // namespace

void IrregularRhythm::addInterval(double timeS, double rrS) {
    if (!(timeS >= 0.0) || !(rrS > 0.0)) return;
    const auto block = static_cast<std::size_t>(std::floor(timeS / blockS));
    while (blockStart_.size() <= block) blockStart_.push_back(rr_.size());
    rr_.push_back(rrS);
    judged_ = false;
}

// An episode of fibrillation starts and ends anywhere: one that lies half in each of two stretches
// is irregular in neither, so each block is also judged by the stretch centred on it. The fixed
// stretches stay: a centred one at the episode's edge holds sinus rhythm as well.
void IrregularRhythm::judge() const {
    const std::size_t blocks = blockStart_.size();
    irregular_.assign(blocks, false);
    std::vector<double> scratch;
    const auto judgeBlocks = [&](std::size_t first, std::size_t end) {
        const std::size_t last = end < blocks ? blockStart_[end] : rr_.size();
        return irregular(rr_, blockStart_[first], last, scratch);
    };
    for (std::size_t first = 0; first < blocks; first += stretchBlocks) {
        const std::size_t end = std::min(blocks, first + stretchBlocks);
        if (judgeBlocks(first, end)) {
            std::fill(irregular_.begin() + static_cast<std::ptrdiff_t>(first),
                      irregular_.begin() + static_cast<std::ptrdiff_t>(end), true);
        }
    }
    for (std::size_t block = 0; block < blocks; ++block) {
        if (irregular_[block]) continue;
        const std::size_t first = block >= stretchBlocks / 2 ? block - stretchBlocks / 2 : 0;
        irregular_[block] = judgeBlocks(first, std::min(blocks, block + stretchBlocks / 2 + 1));
    }
    judged_ = true;
}

bool IrregularRhythm::irregularAt(double timeS) const {
    if (!judged_) judge();
    if (!(timeS >= 0.0)) return false;
    const auto block = static_cast<std::size_t>(std::floor(timeS / blockS));
    return block < irregular_.size() && irregular_[block];
}

} // namespace zazudi::beats
