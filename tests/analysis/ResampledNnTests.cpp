#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "AnalysisTestSupport.h"
#include "WfdbAnnotations.h"
#include "analysis/HrvSpectrum.h"
#include "analysis/ResampledNn.h"
#include "analysis/THRVAnalysis.h"
#include "analysis/TValueArray.h"

using namespace zazudi;
using namespace zazudi::analysis;

namespace {

using Spectrum = std::array<double, spectrumBins>;

Spectrum spectrumAlone(const TTrend& nn, const TimeSpans& spans) {
    Spectrum out;
    computeSpectrum(out.data(), nn, spans);
    return out;
}

Spectrum spectrumSliced(const ResampledNn& resampled, const TimeSpans& spans) {
    Spectrum out;
    computeSpectrum(out.data(), resampled, spans);
    return out;
}

SpectralValues valuesOf(const Spectrum& psd) { return spectralValues(bandPowers(psd.data())); }

double relative(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-9); }

// The largest relative difference of the total, LF and HF powers and of LF/HF.
double largestChange(const SpectralValues& a, const SpectralValues& b) {
    return std::max({relative(a.total, b.total), relative(a.lf, b.lf), relative(a.hf, b.hf),
                     relative(a.lfHfRatio, b.lfHfRatio)});
}

// Modulated NN intervals at about 75 bpm from 1 s, with a gap of 30 s (more than 10 s: the series
// is cut there) after 1000 s, up to 2000 s.
TTrend seriesWithAGap() {
    TTrend series;
    for (double t = 1.0; t < 2000.0;) {
        const double nn = 0.8 + 0.03 * std::sin(2.0 * std::numbers::pi * 0.1 * t) +
                          0.03 * std::sin(2.0 * std::numbers::pi * 0.25 * t) + 0.01 * std::sin(0.7 * t * t / 1000.0);
        t += nn;
        if (t > 1000.0 && t < 1030.0) continue;
        series.add(t, nn);
    }
    return series;
}

enum class Expect { SameBits, NoPower, Within };

struct SliceCase {
    std::string name;
    TimeSpans spans;
    Expect expect;
};

void PrintTo(const SliceCase& row, std::ostream* out) { *out << row.name; }

class ResampledNnSlice : public testing::TestWithParam<SliceCase> {};

} // namespace

// A spectrum read from the series interpolated once over the whole record against the same span
// interpolated alone: the same where the span holds every stretch it touches whole, nothing where
// the span keeps less than two minutes or four intervals of a stretch, and within 1 % otherwise
// (the two splines differ near the span's first and last intervals only).
TEST_P(ResampledNnSlice, ReadsASpanAsThatSpanResampledAlone) {
    const SliceCase& c = GetParam();
    const TTrend series = seriesWithAGap();
    const ResampledNn resampled(series, spanBetween(0.0, 3600.0));
    const Spectrum alone = spectrumAlone(series, c.spans);
    const Spectrum sliced = spectrumSliced(resampled, c.spans);
    switch (c.expect) {
    case Expect::SameBits: EXPECT_EQ(sliced, alone); break;
    case Expect::NoPower: EXPECT_EQ(sliced, Spectrum {}); break;
    case Expect::Within:
        EXPECT_GT(valuesOf(alone).hf, 0.0);
        EXPECT_LT(largestChange(valuesOf(sliced), valuesOf(alone)), 0.01);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ResampledNn, ResampledNnSlice,
    testing::Values(SliceCase {"WholeRecording", spanBetween(0.0, 3600.0), Expect::SameBits},
                    SliceCase {"BothStretchesWhole", spanBetween(0.5, 2500.0), Expect::SameBits},
                    SliceCase {"SecondStretchWholeFromInsideTheGap", spanBetween(1010.0, 2100.0), Expect::SameBits},
                    SliceCase {"FiveMinutesInside", spanBetween(400.0, 700.0), Expect::Within},
                    SliceCase {"AnHourAcrossTheGap", spanBetween(700.0, 1500.0), Expect::Within},
                    SliceCase {"TwoSpansOfOneStretch", {{100.0, 400.0}, {500.0, 900.0}}, Expect::Within},
                    SliceCase {"LessThanTwoMinutesOfAStretch", spanBetween(900.0, 1015.0), Expect::NoPower},
                    SliceCase {"ThreeIntervals", spanBetween(500.0, 502.5), Expect::NoPower},
                    SliceCase {"OnlyTheGap", spanBetween(1001.0, 1029.0), Expect::NoPower}),
    [](const testing::TestParamInfo<SliceCase>& info) { return info.param.name; });

// The 24-hour series nsr001: the analysis interpolates the day once. Its day spectrum is the one
// the day resampled alone gives, bit for bit; each hour, five minutes and period stays within a
// small part of its spectrum resampled alone (measured at most 0.05 % for an hour, 0.5 % for five
// minutes, 0.006 % for a period).
TEST(ResampledNn, TheDaysSpansStayCloseToEachSpanResampledAlone) {
    const auto record = test::nsr2dbRecord("nsr001");
    ASSERT_TRUE(std::filesystem::exists(record.string() + ".ecg")) << "no nsr2db record at " << record;
    test::BeatStudy study;
    study.addWfdbBeats(record.string() + ".ecg", test::wfdbRecordRate(record.string() + ".hea"));
    constexpr int kHours = 23;
    constexpr double kDayS = kHours * 3600.0;
    THRVAnalysis analysis(79200.0, 14400.0, 36000.0, 57600.0);
    analysis.setHourCount(kHours);
    study.run({&analysis});
    const TTrend& nn = *analysis.findResult<TTrend>("NN_TREND");
    ASSERT_GT(nn.count(), 100000);

    const std::vector<double>& psd = analysis.findResult<TValueArray>("PSD")->values;
    const Spectrum day = spectrumAlone(nn, spanBetween(0.0, kDayS));
    EXPECT_TRUE(std::equal(day.begin(), day.end(), psd.begin()));

    const auto hourly = [&](const std::string& key, int h) { return analysis.findResult<TTrend>(key)->y(h); };
    for (int h = 0; h < kHours; ++h) {
        const SpectralValues alone = valuesOf(spectrumAlone(nn, spanBetween(h * 3600.0, (h + 1) * 3600.0)));
        SpectralValues read;
        read.total = hourly("TOTAL_POWER_PER_HOUR", h);
        read.lf = hourly("LF_POWER_PER_HOUR", h);
        read.hf = hourly("HF_POWER_PER_HOUR", h);
        read.lfHfRatio = hourly("LF_HF_RATIO_PER_HOUR", h);
        EXPECT_LT(largestChange(read, alone), 0.001) << "hour " << h;
    }
    const TTrend& total5 = *analysis.findResult<TTrend>("TOTAL_POWER_5MIN_TREND");
    const TTrend& lf5 = *analysis.findResult<TTrend>("LF_POWER_5MIN_TREND");
    const TTrend& hf5 = *analysis.findResult<TTrend>("HF_POWER_5MIN_TREND");
    ASSERT_EQ(total5.count(), kHours * 12);
    for (int j = 0; j < total5.count(); ++j) {
        const SpectralValues alone = valuesOf(spectrumAlone(nn, spanBetween(j * 300.0, (j + 1) * 300.0)));
        EXPECT_LT(relative(total5.y(j), alone.total), 0.01) << "five minutes " << j;
        EXPECT_LT(relative(lf5.y(j), alone.lf), 0.01) << "five minutes " << j;
        EXPECT_LT(relative(hf5.y(j), alone.hf), 0.01) << "five minutes " << j;
    }
    const auto period = [&](const std::string& suffix, const TimeSpans& spans) {
        const SpectralValues alone = valuesOf(spectrumAlone(nn, spans));
        SpectralValues read;
        read.total = analysis.findResult<TValue>("TOTAL_POWER" + suffix)->value;
        read.lf = analysis.findResult<TValue>("LF_POWER" + suffix)->value;
        read.hf = analysis.findResult<TValue>("HF_POWER" + suffix)->value;
        read.lfHfRatio = analysis.findResult<TValue>("LF_HF_RATIO" + suffix)->value;
        EXPECT_GT(alone.hf, 0.0) << suffix;
        EXPECT_LT(largestChange(read, alone), 0.0001) << suffix;
    };
    period("_AWAKE", dailySpans(79200.0, 14400.0, kDayS));
    period("_ASLEEP", dailySpans(36000.0, 57600.0, kDayS));
}
