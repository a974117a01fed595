/*
 * Cuts an NN series into stretches and interpolates those that are long enough. The constructor
 * walks the runs that selectPeriod finds, collects times and values in x and y, and at a gap or
 * the end of a run calls closeStretch, which has splineSamples do the interpolation and stores the
 * stretch.
 */
#include "analysis/ResampledNn.h"

#include <utility>
#include <vector>

namespace zazudi::analysis {
namespace {

// The natural cubic spline through (x[i], y[i]), x strictly increasing, sampled every
// 1 / sampleHz from x[0] to x.back().
std::vector<double> splineSamples(const std::vector<double>& x, const std::vector<double>& y) {
    // At least two points are needed, or n - 2 below would wrap round; closeStretch passes no
    // fewer than four.
    const std::size_t n = x.size();
    // Second derivatives by the tridiagonal system of the natural spline (Thomas algorithm).
    std::vector<double> m(n, 0.0);
    std::vector<double> c(n, 0.0);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double h0 = x[i] - x[i - 1];
        const double h1 = x[i + 1] - x[i];
        const double rhs = 6.0 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0);
        const double diagonal = 2.0 * (h0 + h1) - h0 * c[i - 1];
        c[i] = h1 / diagonal;
        m[i] = (rhs - h0 * m[i - 1]) / diagonal;
    }
    // m[0] and m[n - 1] stay 0, the natural end condition.
    for (std::size_t i = n - 2; i >= 1; --i) m[i] -= c[i] * m[i + 1];

    // The whole quarter seconds that fit, plus the sample at x[0]: 120.3 s gives 481 + 1 samples,
    // the last at 120.25 s.
    const auto count = static_cast<std::size_t>((x.back() - x.front()) * ResampledNn::sampleHz) + 1;
    std::vector<double> samples(count);
    std::size_t i = 0;
    for (std::size_t s = 0; s < count; ++s) {
        const double t = x.front() + static_cast<double>(s) / ResampledNn::sampleHz;
        while (i + 2 < n && t > x[i + 1]) ++i;
        const double h = x[i + 1] - x[i];
        const double a = (x[i + 1] - t) / h;
        const double b = (t - x[i]) / h;
        samples[s] = a * y[i] + b * y[i + 1] + ((a * a * a - a) * m[i] + (b * b * b - b) * m[i + 1]) * h * h / 6.0;
    }
    return samples;
}

} // namespace

ResampledNn::ResampledNn(const TTrend& nnTrend, const TimeSpans& spans) {
    std::vector<double> x;
    std::vector<double> y;
    const auto closeStretch = [&] {
        Stretch stretch;
        if (x.size() >= shortestStretchIntervals && x.back() - x.front() >= shortestStretchS)
            stretch.samples = splineSamples(x, y);
        if (!x.empty()) {
            stretch.times = std::move(x);
            stretches_.push_back(std::move(stretch));
        }
        // The move leaves x in an unspecified state; clearing makes it usable for the next
        // stretch.
        x.clear();
        y.clear();
    };
    for (const NnPeriod::Run& run : selectPeriod(nnTrend, spans).runs) {
        for (int i = run.first; i < run.first + run.count; ++i) {
            const double t = nnTrend.xValues[static_cast<std::size_t>(i)];
            if (!x.empty() && t - x.back() > longestGapS) closeStretch();
            if (!x.empty() && !(t > x.back())) continue;  // a spline needs strictly rising times
            x.push_back(t);
            y.push_back(nnTrend.yValues[static_cast<std::size_t>(i)]);
        }
        closeStretch();
    }
}

} // namespace zazudi::analysis
