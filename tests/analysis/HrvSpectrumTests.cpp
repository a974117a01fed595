#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "analysis/Fft512.h"
#include "analysis/HrvSpectrum.h"

using namespace zazudi::analysis;

namespace {

constexpr double kFloorPsd = 0.0005 / 32768;  // the power floor of a bin, scaled like a spectrum
constexpr double kPi = 3.141592653589793;

using Spectrum = std::array<double, fftLength / 2>;

// Intervals placed one after another from t = 1 s, as beats give them.
TTrend nnSeries(const std::vector<double>& nn) {
    TTrend series;
    double t = 1.0;
    for (const double interval : nn) {
        series.add(t, interval);
        t += interval;
    }
    return series;
}

Spectrum spectrumOf(const TTrend& nn, double start, double end) {
    Spectrum out;
    out.fill(-1.0);
    computeSpectrum(out.data(), fftLength, nn, start, end);
    return out;
}

std::vector<double> cosineIntervals(int count) {
    std::vector<double> nn;
    for (int n = 0; n < count; ++n) nn.push_back(0.8 + 0.05 * std::cos(2 * kPi * 51 * n / 512));
    return nn;
}

} // namespace

TEST(HrvSpectrum, EqualIntervalsLeaveOnlyTheFloor) {
    const Spectrum psd = spectrumOf(nnSeries(std::vector<double>(300, 0.8)), 0.0, 3600.0);
    for (const double bin : psd) EXPECT_DOUBLE_EQ(bin, kFloorPsd);
    EXPECT_EQ(kFloorPsd, 1.52587890625e-08);

    const SpectralValues values = spectralValues(bandPowers(psd.data(), fftLength));
    EXPECT_NEAR(values.ulf, 4.57763671875e-05, 1e-17);
    EXPECT_NEAR(values.vlf, 0.0107269287109375, 1e-15);
    EXPECT_NEAR(values.lf, 0.093994140625, 1e-14);
    EXPECT_NEAR(values.hf, 0.48828125, 1e-14);
    EXPECT_NEAR(values.total, 0.593048095703125, 1e-14);
    EXPECT_NEAR(values.lfNorm, 16.1426, 1e-4);
    EXPECT_NEAR(values.hfNorm, 83.8574, 1e-4);
    EXPECT_NEAR(values.lfHfRatio, 0.1925, 1e-4);
}

TEST(HrvSpectrum, ACosineOfTheIntervalsLandsInItsBin) {
    const Spectrum psd = spectrumOf(nnSeries(cosineIntervals(512)), 0.0, 3600.0);
    for (int k = 0; k < fftLength / 2; ++k) {
        if (k == 51) EXPECT_NEAR(psd[k], 0.005, 1e-15);  // 2 x 0.05^2
        else EXPECT_NEAR(psd[k], kFloorPsd, 1e-20) << "bin " << k;
    }
    const SpectralValues values = spectralValues(bandPowers(psd.data(), fftLength));
    EXPECT_NEAR(values.lf, 550.0923, 1e-4);
    EXPECT_NEAR(values.hf, 0.48828125, 1e-14);
}

TEST(HrvSpectrum, SegmentsAreAveragedAndTheLastIsPaddedWithZeros) {
    const std::vector<double> nn = cosineIntervals(513);
    double mean = 0.0;
    for (const double interval : nn) mean += interval;
    mean /= 513;

    // The two segments by hand: 512 intervals, then 1 interval and 511 zeros, one mean for both.
    Spectrum expected {};
    for (int segment = 0; segment < 2; ++segment) {
        std::array<double, fftLength> re {}, im {}, power, phase;
        const int length = segment == 0 ? 512 : 1;
        for (int i = 0; i < length; ++i) re[i] = nn[static_cast<std::size_t>(segment * 512 + i)] - mean;
        fft512(re.data(), im.data(), power.data(), phase.data(), fftLength);
        for (int k = 0; k < fftLength / 2; ++k) expected[k] += power[k] / 256;
    }
    const Spectrum psd = spectrumOf(nnSeries(nn), 0.0, 3600.0);
    for (int k = 0; k < fftLength / 2; ++k) EXPECT_EQ(psd[k], expected[k] / (128.0 * 2)) << "bin " << k;
}

TEST(HrvSpectrum, APeriodReadsOnlyItsOwnIntervals) {
    std::vector<double> nn = cosineIntervals(400);
    const TTrend whole = nnSeries(nn);
    // The intervals of points 100 to 299, and the same intervals as a series of their own.
    const double start = whole.x(99);
    const double end = whole.x(300);
    const TTrend part = nnSeries(std::vector<double>(nn.begin() + 100, nn.begin() + 300));
    EXPECT_EQ(spectrumOf(whole, start, end), spectrumOf(part, 0.0, 3600.0));

    // Wrapped: points 300 to 399, then 0 to 49, in that order.
    std::vector<double> wrapped(nn.begin() + 300, nn.end());
    wrapped.insert(wrapped.end(), nn.begin(), nn.begin() + 50);
    EXPECT_EQ(spectrumOf(whole, whole.x(299), whole.x(50)), spectrumOf(nnSeries(wrapped), 0.0, 3600.0));
}

TEST(HrvSpectrum, APeriodOfFewerThanTwoIntervalsIsAllZeros) {
    const TTrend nn = nnSeries({0.8, 0.9, 0.7});
    const Spectrum psd = spectrumOf(nn, 1.5, 3600.0 * 2);  // two intervals
    EXPECT_GT(psd[1], 0.0);
    for (const double bin : spectrumOf(nn, 2.0, 2.5)) EXPECT_EQ(bin, 0.0);
    for (const double bin : spectrumOf(nn, 10.0, 10.0)) EXPECT_EQ(bin, 0.0);
}

TEST(HrvSpectrum, BinsFrom204OnAreInNoBand) {
    Spectrum psd {};
    psd[0] = 1.0;
    psd[1] = 2.0;
    psd[19] = 3.0;
    psd[20] = 4.0;
    psd[75] = 5.0;
    psd[76] = 6.0;
    psd[203] = 7.0;
    for (int k = 204; k < fftLength / 2; ++k) psd[k] = 1000.0;
    const BandPowers bands = bandPowers(psd.data(), fftLength);
    EXPECT_DOUBLE_EQ(bands.ulf, 1.0 * 0.003);
    EXPECT_DOUBLE_EQ(bands.vlf, 5.0 * 0.037);
    EXPECT_DOUBLE_EQ(bands.lf, 9.0 * (0.15 - 0.04));
    EXPECT_DOUBLE_EQ(bands.hf, 13.0 * 0.25);
    EXPECT_DOUBLE_EQ(bands.total, bands.ulf + bands.vlf + bands.lf + bands.hf);
}

TEST(HrvSpectrum, ZeroDenominatorsGiveZeroRatios) {
    BandPowers onlySlow;
    onlySlow.ulf = 1.0;
    onlySlow.vlf = 2.0;
    onlySlow.total = 3.0;
    const SpectralValues slow = spectralValues(onlySlow);
    EXPECT_EQ(slow.total, 3.0e6);
    EXPECT_EQ(slow.lfNorm, 0.0);
    EXPECT_EQ(slow.hfNorm, 0.0);
    EXPECT_EQ(slow.lfHfRatio, 0.0);

    BandPowers noHf;
    noHf.lf = 0.5;
    noHf.total = 0.5;
    const SpectralValues lfOnly = spectralValues(noHf);
    EXPECT_EQ(lfOnly.lfNorm, 100.0);
    EXPECT_EQ(lfOnly.lfHfRatio, 0.0);
}
