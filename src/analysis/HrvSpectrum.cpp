#include "analysis/HrvSpectrum.h"

#include <algorithm>
#include <array>

#include "analysis/Fft512.h"
#include "analysis/NnPeriod.h"

namespace zazudi::analysis {
namespace {

// s^2 to ms^2 in two steps, a double after each, as the stored results were computed.
double toMs2(double s2) { return s2 * 1000.0 * 1000.0; }

// Band edges as bins of an n-point transform: the product truncated.
int bandEdge(int n, double hz) { return static_cast<int>(n * hz); }

double bandSum(const double spectrum[], int from, int to, double widthHz) {
    double sum = 0.0;
    for (int k = from; k < to; ++k) sum += spectrum[k];
    return sum * widthHz;
}

} // namespace

void computeSpectrum(double out[], int n, const TTrend& nnTrend, double start, double end) {
    const int half = n / 2;
    std::fill(out, out + half, 0.0);
    const NnPeriod period = selectPeriod(nnTrend, start, end);
    if (!period.hasValues() || n != fftLength) return;

    const auto& nn = nnTrend.yValues;
    double sum = 0.0;
    for (int i = 0; i < period.count; ++i) sum += nn[static_cast<std::size_t>(period.index(i))];
    const double mean = sum / period.count;

    std::array<double, fftLength> re;
    std::array<double, fftLength> im;
    std::array<double, fftLength> power;
    int segments = 0;
    for (int used = 0; used < period.count; used += n) {
        const int length = std::min(n, period.count - used);
        for (int i = 0; i < length; ++i)
            re[static_cast<std::size_t>(i)] = nn[static_cast<std::size_t>(period.index(used + i))] - mean;
        std::fill(re.begin() + length, re.end(), 0.0);
        im.fill(0.0);
        fft512Power(re.data(), im.data(), power.data(), n);
        for (int k = 0; k < half; ++k) out[k] += power[static_cast<std::size_t>(k)] / half;
        ++segments;
    }
    const double scale = (n / 4) * static_cast<double>(segments);
    for (int k = 0; k < half; ++k) out[k] /= scale;
}

BandPowers bandPowers(const double spectrum[], int n) {
    const int ulfEnd = bandEdge(n, 0.003);
    const int vlfEnd = bandEdge(n, 0.04);
    const int lfEnd = bandEdge(n, 0.15);
    const int hfEnd = bandEdge(n, 0.4);
    BandPowers bands;
    bands.ulf = bandSum(spectrum, 0, ulfEnd, 0.003);
    bands.vlf = bandSum(spectrum, ulfEnd, vlfEnd, 0.037);
    bands.lf = bandSum(spectrum, vlfEnd, lfEnd, 0.15 - 0.04);
    bands.hf = bandSum(spectrum, lfEnd, hfEnd, 0.25);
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
    const double aboveVlf = bands.total - bands.ulf - bands.vlf;
    if (aboveVlf > 0.0) {
        values.lfNorm = 100.0 * bands.lf / aboveVlf;
        values.hfNorm = 100.0 * bands.hf / aboveVlf;
    }
    if (bands.hf > 0.0) values.lfHfRatio = bands.lf / bands.hf;
    return values;
}

} // namespace zazudi::analysis
