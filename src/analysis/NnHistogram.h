#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "analysis/TTrend.h"

namespace zazudi::analysis {

// The histogram of the NN intervals of a recording and the two geometric measures taken from it:
// 512 bins of 1/128 s (7.8125 ms), bin b holding the intervals from b/128 s up to (b + 1)/128 s, so
// intervals of 4 s or more fall into no bin.
class NnHistogram {
public:
    static constexpr int binCount = 512;
    static constexpr double binsPerSecond = 128.0;

    // The triangle q over the bins: 0 up to bin n, rising to the mode count H at the mode bin p,
    // falling to 0 at bin m, in integer arithmetic; its error is the sum of squared differences
    // from the counts over all 512 bins.
    struct Triangle {
        int n = 0;
        int m = 0;
        std::int64_t error = 0;
    };

    // y of every point of the series is an NN interval in seconds.
    explicit NnHistogram(const TTrend& nnTrend);

    int count(int bin) const { return counts_[static_cast<std::size_t>(bin)]; }
    // The first bin with the highest count (bin 0 when every bin is empty), and that count.
    int modeBin() const { return mode_; }
    int modeCount() const { return count(mode_); }

    // HRV triangular index: every interval of the series (also those in no bin) over the mode
    // count, rounded down; 0 for an empty histogram.
    double triangularIndex() const;

    // The triangle of least error among every n < mode < m, the first in the order n ascending,
    // then m ascending, on equal error; none when the mode lies in the first or last bin.
    std::optional<Triangle> bestTriangle() const;

    // TINN: the best triangle's base, m - n bins of 7.8125 ms, rounded down to whole milliseconds;
    // 0 without a triangle.
    double tinn() const;

private:
    std::array<int, binCount> counts_ {};
    int intervalCount_ = 0;
    int mode_ = 0;
};

} // namespace zazudi::analysis
