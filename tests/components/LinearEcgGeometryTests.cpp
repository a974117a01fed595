/*
 * Checks the arithmetic behind a drawn ECG strip: resampling samples onto pixel columns, and
 * placing traces, beats, labels, grid and clip marks. Tests that depend on a strip's contents set
 * the strip or state up completely, build a LinearEcgGeometry from that state plus a width and
 * height, and then query it. Pure rules such as colours, label steps and grid density are called
 * as static functions with plain numbers. Most strips show 10 s on 1000 columns, so one second is
 * 100 columns, and the expected positions follow from that. Parameterised suites keep their cases
 * in tables, one struct per rule.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "StripFixture.h"
#include "TestSupport.h"
#include "beats/FileMode.h"
#include "beats/TBeatClass.h"
#include "beats/TRawFileBeatClassification.h"
#include "components/CubicResample.h"
#include "components/LinearEcgGeometry.h"

namespace zazudi::components {
namespace {

// cubicResample of samples[1 .. count] (samples[0] and the last two are the neighbours).
std::vector<double> resample(const std::vector<double>& samples, int n) {
    // Filling with NaN makes an unwritten column detectable, because no interpolation of finite
    // samples here should give NaN. A zero fill could pass for a real value.
    std::vector<double> out(static_cast<std::size_t>(n), std::numeric_limits<double>::quiet_NaN());
    // The count leaves out one neighbour in front and two behind, so six values give three samples
    // to spread. The vector must hold more than three values, or the count is zero or negative.
    cubicResample(samples, static_cast<int>(samples.size()) - 3, 0, n, out.data());
    return out;
}

// Three samples do not divide seven columns evenly, so the last column falls between samples at 6
// x 3 / 7 = 18/7, about 2.57. It lies beyond the last counted sample (t = 2) and therefore needs
// both trailing neighbours.
TEST(CubicResampleTest, ThreeSamplesOnSevenColumnsWriteAllSeven) {
    const std::vector<double> out = resample({5, 1, 4, 2, 8, 3}, 7);
    for (double value : out) EXPECT_TRUE(std::isfinite(value));
    // The last column, at t = 18/7, comes from the cubic through samples 1 .. 4 (a = 2).
    const double t = 18.0 / 7;
    // The cubic e + bt + ct² + dt³ is solved from differences of the values 4, 2, 8, 3 at t = 1 ..
    // 4. The third difference, 3 - 24 + 6 - 4 = -19, equals 6d.
    const double d = (3 - 3 * 8 + 3 * 2 - 4) / 6.0;
    // The second difference around a is 8 = 2c + 6ad, which gives c = (8 + 38) / 2 = 23.
    const double c = ((8 - 2 * 2 + 4) - 6 * 2 * d) * 0.5;
    // The step from t = 1 to t = 2 is -2 = b + 3c + 7d, here solved for b.
    const double b = (1 - 4) * c + (2 - 4) + (3 * 2 * (1 - 2) - 1) * d;
    // Fixing the value 4 at t = 1 gives the constant, 33. At t = 2 the cubic then returns 2, the
    // sample there.
    const double e = 4 - 1 * b - 1 * c - 1 * d;
    EXPECT_DOUBLE_EQ(out[6], e + b * t + c * t * t + d * t * t * t);
}

TEST(CubicResampleTest, PassesThroughTheSamplesAtWholeTimes) {
    // Three samples on nine columns put columns 0, 3 and 6 exactly on the samples 10, -20 and 30.
    const std::vector<double> out = resample({0, 10, -20, 30, 5, 0}, 9);  // t = column / 3
    EXPECT_DOUBLE_EQ(out[0], 10);
    EXPECT_NEAR(out[3], -20, 1e-9);
    EXPECT_NEAR(out[6], 30, 1e-9);
}

TEST(CubicResampleTest, KeepsAStraightLineStraight) {
    // Samples 0, 2, 4, 6 (value 2t at t = 0 .. 3) on 8 columns: column i is at t = i / 2.
    const std::vector<double> out = resample({-2, 0, 2, 4, 6, 8, 10}, 8);
    // The neighbours -2, 8 and 10 continue the same line. Other values there would bend the curve
    // in the first and last intervals.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[static_cast<std::size_t>(i)], i, 1e-9) << i;
}

TEST(CubicResampleTest, WritesNothingWhenThereAreMoreSamplesThanColumns) {
    // Three counted samples do not fit two columns, so the NaN fill has to survive.
    const std::vector<double> out = resample({0, 1, 2, 3, 4, 5}, 2);
    EXPECT_TRUE(std::isnan(out[0]));
}

// Y: on a 1000-pixel, 10-s strip (M = 40) of an 8-bit channel spanning -4 .. 4 mV (gain 2048), with
// the trace's mean 0 and its baseline at 210.
struct YCase {
    // The generator lambda turns this into the test's suffix, so it must be unique within the
    // suite and hold only letters, digits and underscores.
    std::string name;
    int value;
    // Divides the amplitude: at 2, the 32 units of one millivolt move the trace 20 pixels instead
    // of 40.
    double heightUnit;
    int y;
};

class TraceYTest : public ::testing::TestWithParam<YCase> {};

// One unit is 1/32 mV, or 1.25 pixels at M = 40. Value -127 is -158.75 pixels, which the shift
// takes to -159, giving y = 210 + 159 = 369; truncation toward zero would give 368.
TEST_P(TraceYTest, ShiftsArithmetically) {
    test::StripFixture strip(30);
    strip.control.setHeightUnit(GetParam().heightUnit);
    const LinearEcgGeometry geometry(strip.control.state(), 1000, 420);
    // The expected y values hold only for this scale, so the test stops here if it differs.
    ASSERT_EQ(geometry.tenMillimetres(), 40);
    EXPECT_EQ(geometry.y(0, GetParam().value), GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Values, TraceYTest,
                         ::testing::Values(YCase{"Zero", 0, 1, 210}, YCase{"OneUp", 1, 1, 209},
                                           // -8 x 40 >> 8 is -2: the shift rounds toward minus infinity.
                                           YCase{"OneDownRoundsAway", -1, 1, 212},
                                           YCase{"OneMillivoltIsTenMillimetres", 32, 1, 170},
                                           YCase{"HalfAmplitude", 32, 2, 190},
                                           YCase{"FullNegative", -127, 1, 369}),
                         [](const auto& info) { return info.param.name; });

TEST(LinearEcgGeometryTest, AnExtremeHeightUnitDoesNotOverflow) {
    test::StripFixture strip(30);
    // Since the height unit divides the amplitude, this value asks for a scale far beyond the
    // range of an int.
    strip.control.setHeightUnit(1e-300);
    const LinearEcgGeometry geometry(strip.control.state(), 1000, 420);
    EXPECT_NO_FATAL_FAILURE(geometry.y(0, 127));
}

struct DrawingCase {
    std::string name;
    double viewTime;
    int width;
    // View time multiplied by 250 samples per second: 10 s gives 2500 and 1 s gives 250.
    int samples;
    bool compressed;
};

class DrawingChoiceTest : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(DrawingChoiceTest, CompressesWhenTheWindowHasAtLeastOneSamplePerColumn) {
    test::StripFixture strip(30);
    strip.control.setViewTime(GetParam().viewTime);
    const LinearEcgGeometry geometry(strip.control.state(), GetParam().width, 420);
    EXPECT_EQ(geometry.sampleCount(), GetParam().samples);
    // Equality counts as compressed. With 966 columns, 2500 samples are squeezed together and 250
    // are spread out.
    EXPECT_EQ(geometry.sampleCount() >= GetParam().width, GetParam().compressed);
}

INSTANTIATE_TEST_SUITE_P(Windows, DrawingChoiceTest,
                         ::testing::Values(DrawingCase{"TenSecondsOn966", 10, 966, 2500, true},
                                           DrawingCase{"OneSecondOn966", 1, 966, 250, false}),
                         [](const auto& info) { return info.param.name; });

TEST(LinearEcgGeometryTest, ChannelMeansAreWholeWindowMeans) {
    std::vector<std::vector<signed char>> samples(1, std::vector<signed char>(30 * 250, 0));
    // Only the first 10 s of the 30 s carry values. Their mean is 1.5, cut to 1, while a mean over
    // the whole recording would be 3750 / 7500, cut to 0, so the result shows that the window
    // alone is averaged.
    for (int i = 0; i < 2500; ++i) samples[0][static_cast<std::size_t>(i)] = static_cast<signed char>(i % 2 == 0 ? 3 : 0);
    test::MemorySignal signal(samples, 250);
    LinearEcgState state;
    state.signal = &signal;
    const LinearEcgGeometry geometry(state, 1000, 420);
    EXPECT_EQ(geometry.mean(0), 1);  // 3750 / 2500, integer division
}

struct RrColourCase {
    std::string name;
    double rr;
    double average;
    // The low byte is red and the next one is green, so 127 << 8 is pure green and 254 pure red.
    TColor colour;
};

class RrColourTest : public ::testing::TestWithParam<RrColourCase> {};

TEST_P(RrColourTest, RunsFromGreenToRed) {
    EXPECT_EQ(LinearEcgGeometry::rrColor(GetParam().rr, GetParam().average), GetParam().colour);
}

// The colour depends on how many seconds the beat comes before the average, not on a ratio. It
// reaches full red at 0.5 s early and stays there, and late beats stay green. In the coloured
// cases green plus half of red is 127: a quarter second early gives 64 + 126 / 2. An RR of zero or
// less has no colour on the scale and gets silver.
INSTANTIATE_TEST_SUITE_P(Beats, RrColourTest,
                         ::testing::Values(RrColourCase{"AtTheAverageGreen", 0.8, 0.8, 127 << 8},
                                           RrColourCase{"LateGreen", 1.2, 0.8, 127 << 8},
                                           RrColourCase{"HalfSecondEarlyRed", 0.3, 0.8, 254},
                                           RrColourCase{"VeryEarlyRed", 0.1, 0.9, 254},
                                           RrColourCase{"QuarterSecondEarly", 0.55, 0.8, (64 << 8) | 126},
                                           RrColourCase{"NoRrSilver", -1, 0.8, 12632256},
                                           RrColourCase{"ZeroRrSilver", 0, 0.8, 12632256}),
                         [](const auto& info) { return info.param.name; });

struct StepCase {
    std::string name;
    double value;
    int step;
};

class TimeLabelStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(TimeLabelStepTest, RoundsUpToAClockStep) {
    EXPECT_EQ(LinearEcgGeometry::timeLabelStep(GetParam().value), GetParam().step);
}

// A value that already is a step is kept, and one just above it moves to the next. 1.01 goes to 5
// and 12 goes to 30, so 2, 15 and 20 are not steps.
INSTANTIATE_TEST_SUITE_P(Steps, TimeLabelStepTest,
                         ::testing::Values(StepCase{"UnderASecond", 0.7, 1}, StepCase{"OneSecond", 1, 1},
                                           StepCase{"JustOverOne", 1.01, 5}, StepCase{"Ten", 10, 10},
                                           StepCase{"Twelve", 12, 30}, StepCase{"Long", 45, 60}),
                         [](const auto& info) { return info.param.name; });

TEST(LinearEcgGeometryTest, FirstClockLabelIsTheNextWholeStep) {
    EXPECT_EQ(LinearEcgGeometry::firstTimeLabel(3600, 1), 3600);
    EXPECT_EQ(LinearEcgGeometry::firstTimeLabel(37397.3, 5), 37400);
    // The fraction is dropped before rounding up to a multiple of the step. 37400.9 therefore
    // gives 37400, slightly before the time passed in, and not 37405.
    EXPECT_EQ(LinearEcgGeometry::firstTimeLabel(37400.9, 5), 37400);
}

struct ScrollStepCase {
    std::string name;
    double visible;
    double step;
};

class ScrollStepTest : public ::testing::TestWithParam<ScrollStepCase> {};

TEST_P(ScrollStepTest, IsATenthOfTheWindowOrOneSecond) {
    EXPECT_DOUBLE_EQ(LinearEcgGeometry::scrollStep(GetParam().visible), GetParam().step);
}

// The rule is not a tenth with a minimum of one second: a 5 s window moves by 0.5 s, while a 1 s
// window moves by a whole second.
INSTANTIATE_TEST_SUITE_P(Windows, ScrollStepTest,
                         ::testing::Values(ScrollStepCase{"Ten", 10, 1}, ScrollStepCase{"Five", 5, 0.5},
                                           ScrollStepCase{"One", 1, 1}, ScrollStepCase{"Sixty", 60, 6}),
                         [](const auto& info) { return info.param.name; });

struct GridCase {
    std::string name;
    double square;
    LinearEcgGeometry::MinorGrid minor;
    bool major;
};

class GridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridTest, ThinsOutAsTheSquareShrinks) {
    EXPECT_EQ(LinearEcgGeometry::minorGrid(GetParam().square), GetParam().minor);
    EXPECT_EQ(LinearEcgGeometry::majorGrid(GetParam().square), GetParam().major);
}

// 20 still gets dots and 19.9 does not, so that limit is inclusive. The major lines outlast the
// minor grid and are gone by 9.9.
INSTANTIATE_TEST_SUITE_P(Squares, GridTest,
                         ::testing::Values(GridCase{"Large", 50, LinearEcgGeometry::MinorGrid::DottedLines, true},
                                           GridCase{"Medium", 20, LinearEcgGeometry::MinorGrid::Dots, true},
                                           GridCase{"Small", 19.9, LinearEcgGeometry::MinorGrid::None, true},
                                           GridCase{"Tiny", 9.9, LinearEcgGeometry::MinorGrid::None, false}),
                         [](const auto& info) { return info.param.name; });

TEST(LinearEcgGeometryTest, ABeatSectionIsCutAtTheWindow) {
    test::StripFixture strip(30);
    strip.control.setStartTime(5);
    const LinearEcgGeometry geometry(strip.control.state(), 1000, 420);
    beats::TBeat beat;
    beat.time = 4.75;
    beat.duration = 0.5;
    // The beat runs from 4.75 to 5.25 s, columns -25 to 25, and the part left of the window is cut
    // off.
    EXPECT_EQ(geometry.section(beat), std::make_pair(0, 25));
    beat.time = 14.875;
    // The start at 9.875 s into the window is column 987.5, cut to 987. The end would be column
    // 1037 and is held at the width.
    EXPECT_EQ(geometry.section(beat), std::make_pair(987, 1000));
    beat.time = 15;
    // A beat starting exactly at the window's end lies outside it and gives the empty section (0,
    // 0).
    EXPECT_EQ(geometry.section(beat), std::make_pair(0, 0));
}

TEST(LinearEcgGeometryTest, HatchesTheGapBeforeEveryBeatWithoutAValidRr) {
    test::StripFixture strip(30);
    strip.addBeats(12);
    beats::TBeat beat;
    strip.beatList.getBeat(0, beat);
    beat.setValue(beats::TBeat::RR, -1);
    strip.beatList.updateBeat(beat);
    strip.beatList.getBeat(4, beat);
    beat.setValue(beats::TBeat::RR, 0);
    strip.beatList.updateBeat(beat);
    const LinearEcgGeometry geometry(strip.control.state(), 1000, 420);
    // Beat 0 has no predecessor, so its gap starts at the left edge and ends at its own start,
    // column 20. Beat 4's gap runs from the end of beat 3 at 380 to its start at 420. An RR of -1
    // and one of 0 both count as not valid.
    const std::vector<std::pair<int, int>> expected = {{0, 20}, {380, 420}};
    EXPECT_EQ(geometry.missingBeatHatches(), expected);
}

// Beats every period seconds over the fixture's 30 s, the strip showing its first 10 s on 1000
// columns.
void addBeatsEvery(test::StripFixture& strip, double period) {
    int id = 0;
    for (double t = 0.2; t < 29.0; t += period, ++id) {
        beats::TBeat beat(id, &strip.signal);
        beat.time = t;
        // Limiting the length to half the period keeps fast beats from overlapping: at 0.24 s a
        // beat lasts 0.12 s, which still contains the fiducial point at 0.05 s.
        beat.duration = std::min(0.2, period / 2);
        beat.setValue(beats::TBeat::RR, period);
        beat.setValue(beats::TBeat::AverageRR, period);
        beat.setMeasure(0, beats::TBeat::Fiducial, t + 0.05);
        strip.beatList.addBeat(beat);
    }
    strip.control.setBeatList(&strip.beatList);
}

struct RrLabelCase {
    const char* name;
    double period;        // seconds between beats
    LabelBox leadName;    // reserved
    // A lower bound, so that a layout avoiding collisions by dropping nearly all labels fails. At
    // 0.3 s, 50-column labels fit on every second beat, 60 columns apart, which leaves room for
    // about 16.
    int fewestLabels;     // of the 10-second window
};

class RrLabelsTest : public ::testing::TestWithParam<RrLabelCase> {};

// At 200 bpm (30 columns between beats) a 50-column label met its neighbours and cut them to
// "RR 0,3", and the first label ran under the lead's name ("Canal 173").
TEST_P(RrLabelsTest, NoTwoLabelsNorALabelAndANameMeet) {
    const RrLabelCase& c = GetParam();
    test::StripFixture strip(30);
    addBeatsEvery(strip, c.period);
    const LinearEcgGeometry geometry(strip.control.state(), 1000, 420);
    const std::vector<RrLabel> labels = geometry.rrLabels(50, 14, 8, {c.leadName});
    EXPECT_GE(static_cast<int>(labels.size()), c.fewestLabels);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const LabelBox& box = labels[i].box;
        EXPECT_GE(box.left, 0);
        EXPECT_LE(box.left + box.width, 1000);
        // Boxes are compared in both directions, so a name on rows below the labels need not cost
        // a label, as in the NameBelowTheLabels case.
        EXPECT_FALSE(box.meets(c.leadName)) << "label " << i << " at " << box.left;
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(box.meets(labels[j].box)) << "labels " << i << " and " << j;
        // A label shows its own beat's RR even when neighbours were dropped: 0.3 and not the 0.6
        // between two drawn labels.
        EXPECT_DOUBLE_EQ(labels[i].rr, c.period);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, RrLabelsTest,
    ::testing::Values(RrLabelCase{"Sixty", 1.0, {5, 10, 60, 14}, 9},
                      RrLabelCase{"TwoHundred", 0.3, {5, 10, 60, 14}, 12},
                      RrLabelCase{"TwoHundredFifty", 0.24, {5, 10, 60, 14}, 10},
                      RrLabelCase{"NameBelowTheLabels", 0.3, {5, 40, 60, 14}, 12}),
    [](const auto& info) { return std::string(info.param.name); });

// Each beat is probed near its middle, since beat n covers columns 100n + 20 to 100n + 80. The
// argument 7 is an otherwise unused colour, so finding it proves the fallback to the trace colour,
// while -1 marks a column without a beat to colour.
TEST(LinearEcgGeometryTest, ColumnsTakeTheColourOfTheBeatType) {
    test::BasicLabels labels;
    test::TempFolder folder;
    test::StripFixture strip(30);
    strip.addBeats(5);
    beats::TRawFileBeatClassification classification(&strip.signal, &strip.beatList, folder / "s.class", beats::FileMode::CreateNew);
    classification.createClass(1)->setLabel(1, "x");  // "V/x"
    classification.createClass(2)->setLabel(0);       // "N"
    classification.createClass(3)->setLabel(2);       // "F"
    classification.getClass(1)->addBeat(1);
    classification.getClass(2)->addBeat(2);
    classification.getClass(3)->addBeat(4);
    // The deletion leaves the ids of the other beats as they were, so beat 4 is still found at
    // column 450.
    strip.beatList.deleteBeat(3);
    strip.control.setBeatClassification(&classification);
    strip.control.setColorCode("V", 255);
    strip.control.setColorCode("Normal", 65280);
    const LinearEcgGeometry geometry(strip.control.state(), 1000, 420);
    const std::vector<TColor> colours = geometry.columnColors(7);
    EXPECT_EQ(colours[10], -1);     // before beat 0
    EXPECT_EQ(colours[50], 7);      // beat 0, unclassified: the trace colour
    EXPECT_EQ(colours[150], 255);   // beat 1, "V/x": the code under its label
    EXPECT_EQ(colours[250], 65280); // beat 2, "N": the table's name of its type
    EXPECT_EQ(colours[350], -1);    // beat 3, deleted
    EXPECT_EQ(colours[450], 7);     // beat 4, "F": no "Fusion" code in the strip's defaults
}

} // namespace
} // namespace zazudi::components

namespace zazudi::components {
namespace {

// Per column the highest and lowest y of the traces on a strip 100 pixels high; kNone marks a
// column without trace.
constexpr int kNone = std::numeric_limits<int>::max();

struct ClipCase {
    std::string name;
    // The highest point is the smallest y, because y grows downward. A negative value lies past
    // the top edge, while 0 is still inside.
    std::vector<int> highest;
    // With a height of 100, row 99 is the last one inside and 100 is already past the bottom edge.
    std::vector<int> lowest;
    // First and last column, both inclusive, then true for the top edge and false for the bottom
    // one.
    std::vector<ClipRun> runs;
};

class ClippedRunsTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClippedRunsTest, GathersTheColumnsPastEachEdge) {
    const ClipCase& c = GetParam();
    std::vector<int> lowest = c.lowest;
    for (std::size_t i = 0; i < lowest.size(); ++i) {
        // The tables write a plain 0 for columns without trace. Replacing it with the smallest int
        // completes the empty range, so that such a column passes neither edge.
        if (c.highest[i] == kNone) lowest[i] = std::numeric_limits<int>::min();
    }
    EXPECT_EQ(LinearEcgGeometry::clippedRuns(c.highest, lowest, 100), c.runs);
}

// An uncut column ends a run, which is why TwoWavesApart gives two. A column cut at both edges
// yields one run for each, the top one first.
INSTANTIATE_TEST_SUITE_P(
    Columns, ClippedRunsTest,
    ::testing::Values(ClipCase{"InsideTheStrip", {0, 10, 50}, {20, 99, 60}, {}},
                      ClipCase{"ATallWave", {50, -3, -40, -1, 50}, {50, 60, 50, 50, 50}, {{1, 3, true}}},
                      ClipCase{"TwoWavesApart", {-1, 10, -5, -6}, {20, 20, 20, 20}, {{0, 0, true}, {2, 3, true}}},
                      ClipCase{"UpAndDownInOneColumn", {40, -2, 40}, {60, 100, 60}, {{1, 1, true}, {1, 1, false}}},
                      ClipCase{"ADeepWaveAtTheLastColumn", {40, 40, 40}, {60, 60, 130}, {{2, 2, false}}},
                      ClipCase{"NoTraceIsNoCut", {kNone, -5, kNone}, {0, 10, 0}, {{1, 1, true}}}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return info.param.name; });

} // namespace
} // namespace zazudi::components
