#include "analysis/NnHistogram.h"

#include <cmath>
#include <vector>

namespace zazudi::analysis {
namespace {

using Error = std::int64_t;

Error squared(std::int64_t d) { return d * d; }

} // namespace

NnHistogram::NnHistogram(const TTrend& nnTrend) : intervalCount_(nnTrend.count()) {
    for (const double nn : nnTrend.yValues) {
        const double scaled = std::floor(nn * binsPerSecond);
        // The range test comes first: only a value inside the bins is converted to an integer.
        if (scaled >= 0.0 && scaled < binCount) ++counts_[static_cast<std::size_t>(scaled)];
    }
    for (int b = 1; b < binCount; ++b)
        if (count(b) > count(mode_)) mode_ = b;
}

double NnHistogram::triangularIndex() const {
    const int h = modeCount();
    return h > 0 ? static_cast<double>(intervalCount_ / h) : 0.0;
}

// The error of a triangle splits at the mode: bins up to p depend on n only, bins after p on m
// only. So the least error over all pairs is the least left error plus the least right error, and
// the first pair in (n, m) order that reaches it is the first n of least left error with the first
// m of least right error. Exact integer sums make this the very answer of trying every pair, in
// some 512 x 512 operations in place of p x (511 - p) x 512.
std::optional<NnHistogram::Triangle> NnHistogram::bestTriangle() const {
    const int p = mode_;
    if (p < 1 || p > binCount - 2) return std::nullopt;
    const std::int64_t h = modeCount();

    // zeroPart[j]: the error of bins 0 to j - 1 against a triangle that is 0 there.
    std::vector<Error> zeroPart(binCount + 1, 0);
    for (int j = 0; j < binCount; ++j) {
        const auto k = static_cast<std::size_t>(j);
        zeroPart[k + 1] = zeroPart[k] + squared(count(j));
    }

    Triangle best;
    Error bestLeft = 0;
    for (int n = 0; n < p; ++n) {
        Error left = zeroPart[static_cast<std::size_t>(n) + 1];
        for (int j = n + 1; j <= p; ++j) left += squared((j - n) * h / (p - n) - count(j));
        if (n == 0 || left < bestLeft) {
            bestLeft = left;
            best.n = n;
        }
    }
    Error bestRight = 0;
    for (int m = p + 1; m < binCount; ++m) {
        Error right = zeroPart[binCount] - zeroPart[static_cast<std::size_t>(m)];
        for (int j = p + 1; j < m; ++j) right += squared((m - j) * h / (m - p) - count(j));
        if (m == p + 1 || right < bestRight) {
            bestRight = right;
            best.m = m;
        }
    }
    best.error = bestLeft + bestRight;
    return best;
}

double NnHistogram::tinn() const {
    const auto triangle = bestTriangle();
    if (!triangle) return 0.0;
    return std::floor((triangle->m - triangle->n) * 1000.0 * (1.0 / binsPerSecond));
}

} // namespace zazudi::analysis
