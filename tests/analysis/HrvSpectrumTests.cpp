#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "analysis/HrvSpectrum.h"

using namespace zazudi::analysis;

namespace {

using Spectrum = std::array<double, spectrumBins>;

struct Modulation {
    double hz;
    double amplitudeS;  // of the NN intervals; the power of the tone is amplitude^2 / 2
};

// NN intervals modulated by tones in time, from t = 1 s for the given seconds, as beats give them:
// each interval stands at the time of the beat that ends it.
TTrend modulatedSeries(double meanNnS, std::vector<Modulation> tones, double seconds, double from = 1.0) {
    TTrend series;
    for (double t = from; t < from + seconds;) {
        double nn = meanNnS;
        for (const Modulation& tone : tones) nn += tone.amplitudeS * std::sin(2.0 * std::numbers::pi * tone.hz * t);
        t += nn;
        series.add(t, nn);
    }
    return series;
}

Spectrum spectrumOf(const TTrend& nn, const TimeSpans& spans) {
    Spectrum out;
    out.fill(-1.0);
    computeSpectrum(out.data(), nn, spans);
    return out;
}

SpectralValues valuesOf(const TTrend& nn, const TimeSpans& spans) {
    const Spectrum psd = spectrumOf(nn, spans);
    return spectralValues(bandPowers(psd.data()));
}

int peakBin(const Spectrum& psd) {
    int peak = 0;
    for (int k = 1; k < spectrumBins; ++k)
        if (psd[k] > psd[peak]) peak = k;
    return peak;
}

} // namespace

// Tones of 30 ms at 0.1 and 0.25 Hz: 450 ms^2 in LF and in HF, whatever the heart rate, over an
// hour, a 5-minute period and a whole day. (Below 60 bpm a breath at 0.25 Hz spans fewer than four
// beats and the interpolation loses several percent of HF: the beats sample the rhythm.)
TEST(HrvSpectrum, TonesOfKnownPowerReadTheirPowerInTheirBandsAtEveryHeartRate) {
    const std::vector<Modulation> tones {{0.1, 0.030}, {0.25, 0.030}};
    for (const double seconds : {300.0, 3600.0, 86400.0}) {
        for (const double bpm : {60.0, 75.0, 100.0, 120.0}) {
            const TTrend nn = modulatedSeries(60.0 / bpm, tones, seconds);
            const SpectralValues values = valuesOf(nn, spanBetween(0.0, seconds + 10.0));
            SCOPED_TRACE(testing::Message() << seconds << " s at " << bpm << " bpm");
            EXPECT_NEAR(values.lf, 450.0, 0.05 * 450.0);
            EXPECT_NEAR(values.hf, 450.0, 0.05 * 450.0);
            EXPECT_NEAR(values.lfHfRatio, 1.0, 0.05);
            EXPECT_NEAR(values.lfNorm, 50.0, 2.5);
            EXPECT_LT(values.vlf, 10.0);
            EXPECT_NEAR(values.total, values.ulf + values.vlf + values.lf + values.hf, 1e-9);
        }
    }
}

TEST(HrvSpectrum, ATonePeaksAtItsFrequency) {
    for (const double hz : {0.02, 0.1, 0.25, 0.35}) {
        const Spectrum psd = spectrumOf(modulatedSeries(0.8, {{hz, 0.02}}, 3600.0), spanBetween(0.0, 3700.0));
        EXPECT_NEAR(peakBin(psd) * spectrumBinHz, hz, spectrumBinHz) << hz << " Hz";
    }
}

TEST(HrvSpectrum, EqualIntervalsHaveNoPower) {
    TTrend nn;
    for (int i = 1; i <= 4000; ++i) nn.add(0.8 * i, 0.8);
    const SpectralValues values = valuesOf(nn, spanBetween(0.0, 4000.0));
    EXPECT_LT(values.total, 1e-6);
    EXPECT_EQ(values.lfHfRatio, 0.0);
    EXPECT_EQ(values.lfNorm, 0.0);
}

TEST(HrvSpectrum, LongGapsAndShortStretchesTakeNoPart) {
    const std::vector<Modulation> tone {{0.25, 0.03}};
    // Two stretches of ten minutes 60 s apart: each is analysed on its own, and the step between
    // their levels does not leak into the bands as it would if the gap were interpolated.
    TTrend split = modulatedSeries(0.8, tone, 600.0);
    const TTrend later = modulatedSeries(1.0, tone, 600.0, split.xValues.back() + 60.0);
    for (int i = 0; i < later.count(); ++i) split.add(later.x(i), later.y(i));
    const SpectralValues values = valuesOf(split, spanBetween(0.0, 2000.0));
    EXPECT_NEAR(values.hf, 450.0, 0.05 * 450.0);
    EXPECT_LT(values.vlf + values.ulf, 10.0);

    // A stretch under two minutes, or fewer than two intervals, leaves the spectrum empty.
    for (const double seconds : {100.0, 1.0})
        for (const double bin : spectrumOf(modulatedSeries(0.8, tone, seconds), spanBetween(0.0, 200.0)))
            EXPECT_EQ(bin, 0.0) << seconds;
    for (const double bin : spectrumOf(split, {})) EXPECT_EQ(bin, 0.0);
}

TEST(HrvSpectrum, APeriodReadsOnlyItsSpans) {
    // LF in the first hour, HF in the second: each hour finds its own tone only.
    TTrend nn = modulatedSeries(0.8, {{0.1, 0.03}}, 3600.0);
    const TTrend second = modulatedSeries(0.8, {{0.25, 0.03}}, 3600.0, nn.xValues.back());
    for (int i = 0; i < second.count(); ++i) nn.add(second.x(i), second.y(i));
    const double split = second.x(0);
    const SpectralValues first = valuesOf(nn, spanBetween(0.0, split - 1.0));
    const SpectralValues last = valuesOf(nn, spanBetween(split + 1.0, 7300.0));
    EXPECT_NEAR(first.lf, 450.0, 0.05 * 450.0);
    EXPECT_LT(first.hf, 10.0);
    EXPECT_NEAR(last.hf, 450.0, 0.05 * 450.0);
    EXPECT_LT(last.lf, 10.0);
}

TEST(HrvSpectrum, BinsCountInTheBandOfTheirFrequency) {
    Spectrum psd {};
    // Bin k stands for k/512 Hz: 1 (0.00195) is ULF, 2 VLF; 20 (0.0391) VLF, 21 LF; 76 (0.1484) LF,
    // 77 HF; 204 (0.3984) HF, 205 in no band.
    const int bins[] = {1, 2, 20, 21, 76, 77, 204, 205};
    for (int i = 0; i < 8; ++i) psd[bins[i]] = 1.0 + i;
    const BandPowers bands = bandPowers(psd.data());
    EXPECT_DOUBLE_EQ(bands.ulf, 1.0 * spectrumBinHz);
    EXPECT_DOUBLE_EQ(bands.vlf, (2.0 + 3.0) * spectrumBinHz);
    EXPECT_DOUBLE_EQ(bands.lf, (4.0 + 5.0) * spectrumBinHz);
    EXPECT_DOUBLE_EQ(bands.hf, (6.0 + 7.0) * spectrumBinHz);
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
