#include "analysis/HrvSpectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "analysis/Fft.h"

namespace zazudi::analysis {
namespace {

constexpr double kSampleHz = 4.0;
constexpr int kSegmentSamples = 2048;  // 512 s: bins 1/512 Hz apart
constexpr int kSegmentHop = kSegmentSamples / 2;
constexpr double kLongestGapS = 10.0;
constexpr double kShortestStretchS = 120.0;

static_assert(kSampleHz / kSegmentSamples == spectrumBinHz);

// Below this a band holds rounding, not rhythm (10^-6 ms^2): no ratio is formed over it.
constexpr double kNegligibleS2 = 1.0e-12;

double toMs2(double s2) { return s2 * 1.0e6; }

// Welch's sums over the segments: the squared magnitudes of the one-sided bins and the density
// scale, so that segments of different lengths weigh by their window energy.
struct WelchSums {
    std::vector<double> power = std::vector<double>(spectrumBins, 0.0);
    double scale = 0.0;
};

// The natural cubic spline through (x[i], y[i]), x strictly increasing, sampled every 1/kSampleHz
// from x[0] to x.back().
std::vector<double> splineSamples(const std::vector<double>& x, const std::vector<double>& y) {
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
    for (std::size_t i = n - 2; i >= 1; --i) m[i] -= c[i] * m[i + 1];

    const auto count = static_cast<std::size_t>((x.back() - x.front()) * kSampleHz) + 1;
    std::vector<double> samples(count);
    std::size_t i = 0;
    for (std::size_t s = 0; s < count; ++s) {
        const double t = x.front() + static_cast<double>(s) / kSampleHz;
        while (i + 2 < n && t > x[i + 1]) ++i;
        const double h = x[i + 1] - x[i];
        const double a = (x[i + 1] - t) / h;
        const double b = (t - x[i]) / h;
        samples[s] = a * y[i] + b * y[i + 1] + ((a * a * a - a) * m[i] + (b * b * b - b) * m[i + 1]) * h * h / 6.0;
    }
    return samples;
}

void addSegment(WelchSums& sums, const double* samples, int length) {
    double mean = 0.0;
    for (int i = 0; i < length; ++i) mean += samples[i];
    mean /= length;
    std::vector<std::complex<double>> values(kSegmentSamples);
    double windowEnergy = 0.0;
    for (int i = 0; i < length; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (length - 1));
        values[static_cast<std::size_t>(i)] = (samples[i] - mean) * w;
        windowEnergy += w * w;
    }
    // One table of twiddles for every segment of every run.
    static const Fft fft(kSegmentSamples);
    fft.transform(values);
    for (int k = 0; k < spectrumBins; ++k) {
        // One-sided: every bin but the mean's also holds its mirror above the Nyquist frequency.
        const double folded = k == 0 ? 1.0 : 2.0;
        sums.power[static_cast<std::size_t>(k)] += folded * std::norm(values[static_cast<std::size_t>(k)]);
    }
    sums.scale += kSampleHz * windowEnergy;
}

// Segments spread evenly from the first sample to the last, overlapping by at least half, so
// that the end of a stretch counts as much as its beginning.
void addStretch(WelchSums& sums, const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() < 4 || x.back() - x.front() < kShortestStretchS) return;
    const std::vector<double> samples = splineSamples(x, y);
    const int count = static_cast<int>(samples.size());
    if (count <= kSegmentSamples) {
        addSegment(sums, samples.data(), count);
        return;
    }
    const int segments = (count - kSegmentSamples + kSegmentHop - 1) / kSegmentHop + 1;
    for (int j = 0; j < segments; ++j) {
        const long long offset = static_cast<long long>(j) * (count - kSegmentSamples) / (segments - 1);
        addSegment(sums, samples.data() + offset, kSegmentSamples);
    }
}

double bandPower(const double spectrum[], Band band) {
    double sum = 0.0;
    for (int k = 0; k < spectrumBins; ++k) {
        const double hz = k * spectrumBinHz;
        if (hz >= band.fromHz && hz < band.toHz) sum += spectrum[k];
    }
    return sum * spectrumBinHz;
}

} // namespace

void computeSpectrum(double out[], const TTrend& nnTrend, const TimeSpans& spans) {
    std::fill(out, out + spectrumBins, 0.0);
    WelchSums sums;
    std::vector<double> x;
    std::vector<double> y;
    const auto closeStretch = [&] {
        addStretch(sums, x, y);
        x.clear();
        y.clear();
    };
    for (const NnPeriod::Run& run : selectPeriod(nnTrend, spans).runs) {
        for (int i = run.first; i < run.first + run.count; ++i) {
            const double t = nnTrend.xValues[static_cast<std::size_t>(i)];
            if (!x.empty() && t - x.back() > kLongestGapS) closeStretch();
            if (!x.empty() && !(t > x.back())) continue;  // a spline needs strictly rising times
            x.push_back(t);
            y.push_back(nnTrend.yValues[static_cast<std::size_t>(i)]);
        }
        closeStretch();
    }
    if (!(sums.scale > 0.0)) return;
    for (int k = 0; k < spectrumBins; ++k) out[k] = sums.power[static_cast<std::size_t>(k)] / sums.scale;
}

BandPowers bandPowers(const double spectrum[]) {
    BandPowers bands;
    bands.ulf = bandPower(spectrum, ulfBand);
    bands.vlf = bandPower(spectrum, vlfBand);
    bands.lf = bandPower(spectrum, lfBand);
    bands.hf = bandPower(spectrum, hfBand);
    bands.total = bands.ulf + bands.vlf + bands.lf + bands.hf;
    return bands;
}

SpectralValues spectralValues(const BandPowers& bands) {
    SpectralValues values;
    values.total = toMs2(bands.total);
    values.ulf = toMs2(bands.ulf);
    values.vlf = toMs2(bands.vlf);
    values.lf = toMs2(bands.lf);
    values.hf = toMs2(bands.hf);
    const double aboveVlf = bands.lf + bands.hf;
    if (aboveVlf > kNegligibleS2) {
        values.lfNorm = 100.0 * bands.lf / aboveVlf;
        values.hfNorm = 100.0 * bands.hf / aboveVlf;
    }
    if (bands.hf > kNegligibleS2) values.lfHfRatio = bands.lf / bands.hf;
    return values;
}

} // namespace zazudi::analysis
