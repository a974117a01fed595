#include "analysis/HrvSpectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "analysis/Fft.h"

namespace zazudi::analysis {
namespace {

constexpr double kSampleHz = ResampledNn::sampleHz;
constexpr int kSegmentSamples = 2048;  // 512 s: bins 1/512 Hz apart
constexpr int kSegmentHop = kSegmentSamples / 2;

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

double hann(int i, int length) { return 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (length - 1)); }

// The window of a whole segment, computed once by the same expression (the same bits): the
// segments of an hour and more are all whole, and their cosines took a fifth of a day's run.
const double* wholeSegmentWindow() {
    static const std::vector<double> window = [] {
        std::vector<double> w(kSegmentSamples);
        for (int i = 0; i < kSegmentSamples; ++i) w[static_cast<std::size_t>(i)] = hann(i, kSegmentSamples);
        return w;
    }();
    return window.data();
}

void addSegment(WelchSums& sums, const double* samples, int length) {
    double mean = 0.0;
    for (int i = 0; i < length; ++i) mean += samples[i];
    mean /= length;
    std::vector<std::complex<double>> values(kSegmentSamples);
    const double* window = length == kSegmentSamples ? wholeSegmentWindow() : nullptr;
    double windowEnergy = 0.0;
    for (int i = 0; i < length; ++i) {
        const double w = window ? window[i] : hann(i, length);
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
void addStretch(WelchSums& sums, const double* samples, int count) {
    if (count <= kSegmentSamples) {
        addSegment(sums, samples, count);
        return;
    }
    const int segments = (count - kSegmentSamples + kSegmentHop - 1) / kSegmentHop + 1;
    for (int j = 0; j < segments; ++j) {
        const long long offset = static_cast<long long>(j) * (count - kSegmentSamples) / (segments - 1);
        addSegment(sums, samples + offset, kSegmentSamples);
    }
}

// The samples of a stretch from its first interval after the span's start to its last before the
// span's end, when those are at least four intervals over two minutes; a stretch the span holds
// whole gives all its samples.
void addSlice(WelchSums& sums, const ResampledNn::Stretch& stretch, const TimeSpan& span) {
    const std::vector<double>& times = stretch.times;
    if (stretch.samples.empty() || !(times.back() > span.from) || !(times.front() < span.to)) return;
    const auto indexOf = [&times](auto found) { return static_cast<std::size_t>(found - times.begin()); };
    const std::size_t first = indexOf(std::upper_bound(times.begin(), times.end(), span.from));
    const std::size_t end = indexOf(std::lower_bound(times.begin(), times.end(), span.to));
    if (end < first + ResampledNn::shortestStretchIntervals) return;
    const std::size_t last = end - 1;
    if (times[last] - times[first] < ResampledNn::shortestStretchS) return;
    const std::size_t sampleCount = stretch.samples.size();
    // The grid's own times, as the spline was sampled: the first sample at or after the first
    // interval, the last at or before the last one.
    const auto sampleTime = [&](std::size_t s) { return times.front() + static_cast<double>(s) / kSampleHz; };
    std::size_t from = 0;
    if (first > 0) {
        from = static_cast<std::size_t>(std::max(0.0, std::ceil((times[first] - times.front()) * kSampleHz)));
        while (from > 0 && sampleTime(from - 1) >= times[first]) --from;
        while (from < sampleCount && sampleTime(from) < times[first]) ++from;
    }
    std::size_t to = sampleCount - 1;
    if (last + 1 < times.size()) {
        to = std::min(sampleCount - 1, static_cast<std::size_t>((times[last] - times.front()) * kSampleHz));
        while (to + 1 < sampleCount && sampleTime(to + 1) <= times[last]) ++to;
        while (to > from && sampleTime(to) > times[last]) --to;
    }
    if (to <= from) return;
    addStretch(sums, stretch.samples.data() + from, static_cast<int>(to - from + 1));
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

void computeSpectrum(double out[], const ResampledNn& resampled, const TimeSpans& spans) {
    std::fill(out, out + spectrumBins, 0.0);
    WelchSums sums;
    for (const TimeSpan& span : spans)
        for (const ResampledNn::Stretch& stretch : resampled.stretches()) addSlice(sums, stretch, span);
    if (!(sums.scale > 0.0)) return;
    for (int k = 0; k < spectrumBins; ++k) out[k] = sums.power[static_cast<std::size_t>(k)] / sums.scale;
}

void computeSpectrum(double out[], const TTrend& nnTrend, const TimeSpans& spans) {
    computeSpectrum(out, ResampledNn(nnTrend, spans), spans);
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
