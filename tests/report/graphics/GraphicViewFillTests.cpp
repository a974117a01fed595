// What the report's graphic views keep when they are filled: the copied span, the names, the
// beats and heart rate, the setters' refusals, the histogram's bins and a trend's end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MemorySignal.h"
#include "analysis/TAvgGroupTrend.h"
#include "analysis/TTrend.h"
#include "components/CompressedEcgGeometry.h"
#include "components/HistogramBars.h"
#include "report/graphics/CopiedSignal.h"
#include "report/graphics/StripBeats.h"
#include "report/graphics/TfrxEcgView.h"
#include "report/graphics/TfrxFullDisclosureView.h"
#include "report/graphics/TfrxHistogramView.h"
#include "report/graphics/TfrxPlot3DView.h"
#include "report/graphics/TfrxPlotView.h"
#include "report/graphics/TfrxSignalView.h"
#include "report/graphics/TfrxTrendView.h"
#include "signal/TChannel.h"

namespace zazudi::report::graphics {
namespace {

using test::MemorySignal;
using test::patternChannels;
using test::patternSample;

TEST(CopiedSignal, ReadsItsSpanAtTheSourceIndicesAndZeroElsewhere) {
    MemorySignal source(patternChannels(3, 8192), 250);
    const CopiedSignal copy(source, {0, 2}, 100, 50);
    auto& readable = const_cast<CopiedSignal&>(copy);
    EXPECT_EQ(copy.getChannelCount(), 2);
    EXPECT_EQ(copy.sampleBytes(), 100u);  // 8-bit recording: one byte a sample
    struct Case {
        int channel;
        int index;
        int expected;
    };
    for (const Case& c : {Case{0, 100, patternSample(0, 100)}, Case{1, 149, patternSample(2, 149)},
                          Case{1, 120, patternSample(2, 120)}, Case{0, 99, 0}, Case{0, 150, 0}, Case{2, 120, 0}}) {
        EXPECT_EQ(readable.getSample(c.channel, c.index), c.expected) << c.channel << " " << c.index;
    }
}

TEST(CopiedSignal, SpanBeforeTheRecordingCopiesZeros) {
    MemorySignal source(patternChannels(1, 4096), 250);
    CopiedSignal copy(source, {0}, -10, 20);
    for (int i = -10; i < 0; ++i) EXPECT_EQ(copy.getSample(0, i), 0) << i;
    EXPECT_EQ(copy.getSample(0, 5), patternSample(0, 5));
}

TEST(CopiedSignal, ChannelNamesKeepThirtyOneBytesCutBetweenCharacters) {
    struct Case {
        std::string name;
        std::string kept;
    };
    const std::string forty(40, 'A');
    // "è" is two bytes: at bytes 30-31 it would be split by a cut at 31.
    const std::string accentAtCut = std::string(30, 'x') + "\xC3\xA8" + "yz";
    for (const Case& c : {Case{"V5 \"\xC3\xA8&<", "V5 \"\xC3\xA8&<"}, Case{forty, std::string(31, 'A')},
                          Case{accentAtCut, std::string(30, 'x')}, Case{"", ""}}) {
        EXPECT_EQ(cutChannelName(c.name), c.kept) << c.name;
    }
}

TEST(CopiedSignal, MarkupAndLongNamesReachTheDrawnStripWhole) {
    MemorySignal source(patternChannels(2, 4096), 250);
    source.getChannel(0)->setName("V5 \"\xC3\xA8&<");
    source.getChannel(1)->setName(std::string(40, 'B'));
    TfrxEcgView view("Strip");
    view.setSignal(source, nullptr, {1, 1});
    // The names travel as they are: nothing escapes or cuts them but the 31-byte limit, and the
    // samples after them are all there.
    EXPECT_STREQ(view.copiedSignal()->getChannel(0)->getName(), "V5 \"\xC3\xA8&<");
    EXPECT_EQ(std::string(view.copiedSignal()->getChannel(1)->getName()), std::string(31, 'B'));
    EXPECT_EQ(view.copiedSignal()->count(), 2500);
}

TEST(StripBeats, HeartRateCountsOnlyIntervalsBetweenZeroAndTwoSeconds) {
    struct Case {
        std::vector<double> rrs;
        double expected;  // 0: no heart rate
    };
    for (const Case& c : {Case{{1.0, 1.0}, 60.0}, Case{{0.5, -0.2, 0.0}, 120.0}, Case{{0.75, 2.0, 3.5}, 80.0},
                          Case{{0.0, -1.0, 2.0}, 0.0}, Case{{}, 0.0}}) {
        std::vector<StripBeat> beats;
        for (double rr : c.rrs) beats.push_back({1.0, rr});
        const std::optional<double> rate = stripHeartRate(beats);
        if (c.expected == 0.0) {
            EXPECT_FALSE(rate.has_value());
        } else {
            ASSERT_TRUE(rate.has_value());
            EXPECT_DOUBLE_EQ(*rate, c.expected);
        }
    }
}

TEST(TfrxEcgView, ColumnsTakeTheirShareOfChannelsAndNoneWithoutARow) {
    using Shown = std::array<bool, 4>;
    struct Case {
        int channels;
        int columns;
        int column;
        Shown shown;
    };
    for (const Case& c : {Case{0, 2, 0, {}}, Case{1, 2, 0, {}}, Case{1, 2, 1, {}}, Case{1, 1, 0, {true}},
                          Case{2, 2, 0, {true}}, Case{2, 2, 1, {false, true}}, Case{3, 1, 0, {true, true, true}},
                          Case{4, 2, 1, {false, false, true, true}}, Case{3, 2, 1, {false, true}}}) {
        EXPECT_EQ(TfrxEcgView::columnChannels(c.channels, c.columns, c.column), c.shown)
            << c.channels << " channels, column " << c.column << " of " << c.columns;
    }
}

TEST(TfrxEcgView, SettersRefuseWhatThePageCannotUse) {
    TfrxEcgView strip("Strip");
    EXPECT_DOUBLE_EQ(strip.duration(), 10.0);
    strip.setDuration(0.05);
    EXPECT_DOUBLE_EQ(strip.duration(), 10.0);
    strip.setDuration(0.1);
    EXPECT_DOUBLE_EQ(strip.duration(), 0.1);

    TfrxFullDisclosureView page("Page");
    EXPECT_EQ(page.lineCount(), 40);
    EXPECT_DOUBLE_EQ(page.lineLength(), 30.0);
    EXPECT_DOUBLE_EQ(page.gain(), 2.5);
    page.setLineLength(5);
    EXPECT_DOUBLE_EQ(page.lineLength(), 30.0);
    page.setLineLength(10);
    EXPECT_DOUBLE_EQ(page.lineLength(), 10.0);
    page.setLineCount(0);
    EXPECT_EQ(page.lineCount(), 40);
}

TEST(TfrxEcgView, CopiesFlaggedChannelsAndTheValidBeatsOfItsSpan) {
    MemorySignal source(patternChannels(3, 8192), 250);
    TfrxEcgView strip("Strip");
    strip.setStartTime(2.0);
    strip.setDuration(4.0);
    strip.setSignal(source, nullptr, {0, 0, 1});
    ASSERT_EQ(strip.channelCount(), 1);
    EXPECT_EQ(strip.copiedSignal()->first(), 500);
    EXPECT_EQ(strip.copiedSignal()->count(), 1000);
    EXPECT_EQ(const_cast<CopiedSignal*>(strip.copiedSignal())->getSample(0, 700), patternSample(2, 700));
    EXPECT_TRUE(strip.beats().empty());
    strip.setSignal(source, nullptr, {0, 0, 0});
    EXPECT_EQ(strip.channelCount(), 0);
}

TEST(TfrxFullDisclosureView, CopiesLineCountTimesLineLengthFromItsStart) {
    MemorySignal source(patternChannels(2, 40960), 250);
    TfrxFullDisclosureView page("Page");
    page.setStartTime(20.0);
    page.setLineCount(3);
    page.setLineLength(10.0);
    page.setSignal(source, {1, 1});
    ASSERT_EQ(page.channelCount(), 2);
    EXPECT_EQ(page.copiedSignal()->first(), 5000);
    EXPECT_EQ(page.copiedSignal()->count(), 7500);
}

// A 7,500-sample line over 700 columns: ten samples a column, the rest spread one by one, and
// every sample looked at (stride 1), so a one-sample spike anywhere shows in its column.
TEST(TfrxFullDisclosureView, EnvelopeOfALineLooksAtEverySample) {
    for (int spike : {0, 9, 10, 3333, 7499}) {
        std::vector<std::vector<signed char>> samples(1, std::vector<signed char>(8192, 0));
        samples[0][static_cast<std::size_t>(spike)] = 100;
        MemorySignal source(samples, 250);
        CopiedSignal copy(source, {0}, 0, 7500);
        std::vector<int> minima(700);
        std::vector<int> maxima(700);
        copy.getChannel(0)->getMinMax(0, 7500, minima.data(), maxima.data(), 0, 700, copy.getPacemakerMark(), false);
        int peaks = 0;
        for (int value : maxima) peaks += value == 100 ? 1 : 0;
        EXPECT_GE(peaks, 1) << "spike at " << spike;
    }
}

// 16-bit samples at a typed gain of 10 on a 1200-dpi page: the product of sample and amplitude
// scale passes 2^31, and still lands where 64-bit arithmetic with a flooring shift puts it.
TEST(TfrxFullDisclosureView, ExtremeSamplesLandWhereWideArithmeticPutsThem) {
    const int band = 1200 * 2500 / 254 / 30 / 3;  // a third of a 30-line, 250-mm page at 1200 dpi
    const std::int64_t scale = components::CompressedEcgGeometry::amplitudeScale(band, 10.0);
    ASSERT_GT(scale * 32767, std::int64_t(1) << 31);
    struct Case {
        int value;
        int row;
    };
    const int centre = 5000;
    for (const Case& c : {Case{32767, centre - static_cast<int>((scale * 32767) >> 24)},
                          Case{-32767, centre - static_cast<int>((scale * -32767) >> 24)}, Case{0, centre},
                          Case{-1, centre + 1}}) {
        EXPECT_EQ(components::CompressedEcgGeometry::rowOf(centre, scale, c.value, 16), c.row) << c.value;
    }
    EXPECT_LT(components::CompressedEcgGeometry::rowOf(centre, scale, 32767, 16), centre);
    EXPECT_GT(components::CompressedEcgGeometry::rowOf(centre, scale, -32767, 16), centre);
}

TEST(TfrxHistogramView, BinCountFollowsTheExtendedQuotient) {
    struct Case {
        double minimum;
        double maximum;
        double binSize;
        int bins;
    };
    for (const Case& c : {Case{0.0, 2.0, 0.01, 199}, Case{-0.25, 0.25, 0.01, 49}, Case{0.0, 0.3, 0.01, 29},
                          Case{-2.5, 2.5, 0.3, 16}}) {
        TfrxHistogramView view("Histogram");
        view.setMaxValue(c.maximum);  // the maximum first: a minimum at or above 1.0 would be refused
        view.setMinValue(c.minimum);
        view.setBinSize(c.binSize);
        view.setValues(analysis::TTrend());
        EXPECT_EQ(static_cast<int>(view.chartState().bins.size()), c.bins) << c.minimum << " .. " << c.maximum;
    }
    // A bar of half the tallest count, in pure red, is drawn at 191.
    EXPECT_EQ(components::histogramBarColour(255, 5, 10), 191);
}

TEST(TfrxHistogramView, CountsValuesIntoTheirBinsAndRefusesCrossedLimits) {
    TfrxHistogramView view("Histogram");
    view.setMaxValue(2.0);
    view.setMinValue(2.0);  // not below the maximum: refused
    EXPECT_DOUBLE_EQ(view.chartState().minValue, 0.0);
    view.setMaxValue(-1.0);  // not above the minimum: refused
    EXPECT_DOUBLE_EQ(view.chartState().maxValue, 2.0);
    view.setBinSize(0.01);
    analysis::TTrend series;
    for (double v : {-0.005, 0.0, 1.995, 2.0, 2.5, -0.5}) series.add(0.0, v);
    view.setValues(series);
    const std::vector<int>& bins = view.chartState().bins;
    ASSERT_EQ(bins.size(), 199u);
    EXPECT_EQ(bins.front(), 2);  // -0.005 truncates toward zero into bin 0
    EXPECT_EQ(bins.back(), 1);
    int total = 0;
    for (int n : bins) total += n;
    EXPECT_EQ(total, 3);  // 2.0 and above, and a bin or more below the minimum, are not counted
}

// A minute without beats has no average to count, where a 0 would fill the lowest bin.
TEST(TfrxHistogramView, EmptyBinsOfASeriesAreNotCounted) {
    TfrxHistogramView view("Histogram");
    view.setMaxValue(2.0);
    view.setBinSize(0.5);
    analysis::TAvgGroupTrend means;
    means.init(60.0, 3);
    means.add(70.0, 0.95);
    view.setValues(means);
    const std::vector<int>& bins = view.chartState().bins;
    ASSERT_EQ(bins.size(), 4u);
    EXPECT_EQ(bins[0], 0);
    EXPECT_EQ(bins[1], 1);
}

TEST(TfrxPlotViews, ValuesAreCopiedAndANonPositiveCountEmpties) {
    const double xs[] = {1.0, 2.0, 3.0};
    const double ys[] = {4.0, 5.0, 6.0};
    TfrxPlotView plot("Plot");
    plot.setValues(3, xs, ys);
    EXPECT_EQ(plot.count(), 3);
    plot.setValues(0, xs, ys);
    EXPECT_EQ(plot.count(), 0);

    TfrxPlot3DView surface("Surface");
    const double zs[] = {1, 2, 3, 4, 5, 6};
    surface.setValues(3, 2, xs, ys, zs);
    EXPECT_EQ(surface.xCount(), 3);
    EXPECT_EQ(surface.yCount(), 2);
    surface.setValues(3, 0, xs, nullptr, nullptr);
    EXPECT_EQ(surface.yCount(), 0);
    surface.setValues(0, 2, xs, ys, zs);
    EXPECT_EQ(surface.xCount(), 0);
    EXPECT_EQ(surface.yCount(), 0);
}

// A 30-minute recording's hour of minute means: the bins after the recording's end are empty and
// read 0, which is no measurement; the copy ends with the bin the recording's last seconds fell in,
// so no line drops to 0. Without an end every bin is copied.
TEST(TfrxTrendView, CopyEndsWhereTheRecordingEnds) {
    analysis::TAvgGroupTrend means;
    means.init(60.0, 60);
    for (int second = 0; second < 1805; second += 5) means.add(second, 0.4);
    const double start = 36525.5;
    TfrxTrendView view("Trend");
    view.setValues(start, means, 1805.6);
    EXPECT_EQ(view.count(), 31);
    EXPECT_DOUBLE_EQ(view.endTime(), start + 1800.0 / 86400.0);
    EXPECT_DOUBLE_EQ(view.startTime(), start);

    view.setValues(start, means);
    EXPECT_EQ(view.count(), 60);
}

// The ST histogram's fixed -2.5 .. 2.5 mm dropped every level below -2.5 without a sign: a view
// that takes in its values widens by whole scale steps and counts them all; what lies beyond its
// reach is counted off the scale, and a view that does not keeps its range.
TEST(TfrxHistogramView, TakesInItsValuesWhenAskedTo) {
    analysis::TTrend levels;
    for (double v : {-5.7, -5.65, 0.3, 1.2, 2.5}) levels.add(0.0, v);
    for (const bool takes : {true, false}) {
        SCOPED_TRACE(takes);
        TfrxHistogramView view("Histogram");
        view.setMinValue(-2.5);
        view.setMaxValue(2.5);
        view.setBinSize(0.3);
        view.setScaleInterval(0.1);
        view.setTakesInValues(takes);
        view.setValues(levels);
        int total = 0;
        for (int n : view.chartState().bins) total += n;
        EXPECT_EQ(total, takes ? 5 : 2);
        EXPECT_NEAR(view.chartState().minValue, takes ? -5.7 : -2.5, 1e-9);
        EXPECT_NEAR(view.chartState().maxValue, takes ? 2.6 : 2.5, 1e-9);
        EXPECT_EQ(view.chartState().belowScale, 0);
    }
    analysis::TTrend wild;
    for (double v : {-60.0, 0.3}) wild.add(0.0, v);
    TfrxHistogramView view("Histogram");
    view.setMinValue(-2.5);
    view.setMaxValue(2.5);
    view.setBinSize(0.3);
    view.setScaleInterval(0.1);
    view.setTakesInValues(true);
    view.setValues(wild);
    EXPECT_NEAR(view.chartState().minValue, -12.5, 1e-9);
    EXPECT_EQ(view.chartState().belowScale, 1);
}

// The ST trend's -2.5 .. 2.5 mm printed a mean of -5.7 mm as a bar to the frame's edge: the
// printed scale takes in the values the view copies, and stays as set where they fit.
TEST(TfrxTrendView, ValueScaleTakesInTheCopiedValues) {
    analysis::TAvgGroupTrend means;
    means.init(60.0, 3);
    means.add(10, -5.7);
    means.add(70, 0.5);
    means.add(130, 1.0);
    TfrxTrendView view("Trend");
    view.chartState().setValueLimits(-2.5, 2.5);
    view.chartState().setScaleInterval(1.0 / 48.0, 0.1);
    view.setValues(36525.5, means);
    EXPECT_NEAR(view.chartState().valueLimitMin, -5.7, 1e-9);
    EXPECT_EQ(view.chartState().valueLimitMax, 2.5);

    analysis::TAvgGroupTrend inside;
    inside.init(60.0, 1);
    inside.add(10, -1.0);
    view.chartState().setValueLimits(-2.5, 2.5);
    view.setValues(36525.5, inside);
    EXPECT_EQ(view.chartState().valueLimitMin, -2.5);
}

} // namespace
} // namespace zazudi::report::graphics
