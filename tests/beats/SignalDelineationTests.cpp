#include "beats/SignalDelineation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "DetectionTestSupport.h"

namespace zazudi::beats::measures {
namespace {

using BeatData = TQRSDetector::BeatData;
using test::MeasuredMorphology;

constexpr int kOnset = 2000;
constexpr int kRate = 250;

// One channel holding the beat at kOnset, rounded to whole sample units as a recording holds it.
test::ArraySignal<signed char> oneBeat(const MeasuredMorphology& row) {
    std::vector<double> values(4096, row.offset);
    test::drawBeat(values, kOnset, row.beat);
    std::vector<signed char> samples;
    for (double v : values) samples.push_back(static_cast<signed char>(std::lround(v)));
    return test::ArraySignal<signed char>({samples});
}

BeatData recordOf(const MeasuredMorphology& row) {
    BeatData record;
    record.fiducial = kOnset + row.mainWave;
    if (row.rPeak) {
        record.rPeak = kOnset + *row.rPeak;
    } else {
        record.qPeak = record.sPeak = kOnset + row.mainWave;
    }
    return record;
}

class SignalMarksOf : public testing::TestWithParam<MeasuredMorphology> {};

TEST_P(SignalMarksOf, EdgesAndLevelsLieWhereTheBeatWasDrawn) {
    const MeasuredMorphology& row = GetParam();
    auto signal = oneBeat(row);
    const auto marks = findSignalMarks(recordOf(row), signal, 0);
    ASSERT_TRUE(marks.has_value());
    // Within 2 samples (8 ms) of the drawn edges; the levels within one sample unit (0.3 mm).
    EXPECT_NEAR(marks->qrsOnset, kOnset, 2);
    EXPECT_NEAR(marks->jPoint, kOnset + row.beat.jPoint(), 2);
    EXPECT_NEAR(marks->isoelectricLevel, row.offset, 1.0);
    const std::int32_t st = stPoint(*marks, 0.8, kRate);
    EXPECT_EQ(st, marks->jPoint + 20);  // J + 80 ms
    EXPECT_NEAR(levelAt(signal, 0, st) - marks->isoelectricLevel, row.beat.stLevel, 1.0);
    if (row.rPeak) {
        EXPECT_NEAR(rAmplitude(*marks, kOnset + *row.rPeak, signal, 0), row.rHeight, 1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Morphologies, SignalMarksOf, testing::ValuesIn(test::measuredMorphologies()),
                         [](const auto& info) { return std::string(info.param.name); });

// The noise level is the median slope of the excerpt: counted over whole sample differences, or
// selected among others. The same noisy beat as whole samples and as those samples times 1.5 (odd
// differences no longer whole, every slope and threshold scaled exactly) has the same edges.
TEST_P(SignalMarksOf, NoisyBeatHasTheSameEdgesWhateverTheSampleUnit) {
    const MeasuredMorphology& row = GetParam();
    std::mt19937 random(7u);
    std::uniform_int_distribution<int> noise(-3, 3);
    std::vector<double> values(4096, row.offset);
    test::drawBeat(values, kOnset, row.beat);
    std::vector<signed char> whole;
    std::vector<double> scaled;
    for (double v : values) {
        whole.push_back(static_cast<signed char>(std::clamp<long>(std::lround(v) + noise(random), -128, 127)));
        scaled.push_back(1.5 * whole.back());
    }
    test::ArraySignal<signed char> wholeSignal({whole});
    test::ArraySignal<double> scaledSignal({scaled});
    const auto expected = findSignalMarks(recordOf(row), wholeSignal, 0);
    const auto marks = findSignalMarks(recordOf(row), scaledSignal, 0);
    ASSERT_EQ(marks.has_value(), expected.has_value());
    if (!expected) return;
    EXPECT_EQ(marks->qrsOnset, expected->qrsOnset);
    EXPECT_EQ(marks->jPoint, expected->jPoint);
}

struct StPointCase {
    const char* name;
    double rrS;
    int afterJ;  // samples at 250 Hz
};

class StPoint : public testing::TestWithParam<StPointCase> {};

TEST_P(StPoint, LiesNearerTheJPointAbove100BeatsPerMinute) {
    SignalMarks marks;
    marks.jPoint = 1000;
    EXPECT_EQ(stPoint(marks, GetParam().rrS, kRate), 1000 + GetParam().afterJ);
}

INSTANTIATE_TEST_SUITE_P(Rows, StPoint,
                         testing::Values(StPointCase{"Slow", 1.2, 20}, StPointCase{"At100PerMinute", 0.6, 20},
                                         StPointCase{"Fast", 0.5, 15}, StPointCase{"UnknownRate", 0.0, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoQrsCase {
    const char* name;
    double (*value)(int index);
    std::int32_t rPeak;
};

class NoQrs : public testing::TestWithParam<NoQrsCase> {};

TEST_P(NoQrs, LeavesTheMarksToTheWaveletRecord) {
    std::vector<signed char> samples;
    for (int i = 0; i < 4096; ++i) samples.push_back(static_cast<signed char>(std::lround(GetParam().value(i))));
    test::ArraySignal<signed char> signal({samples});
    BeatData record;
    record.fiducial = record.rPeak = GetParam().rPeak;
    EXPECT_FALSE(findSignalMarks(record, signal, 0).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NoQrs,
    testing::Values(NoQrsCase{"FlatChannel", [](int) { return 12.0; }, 2000},
                    // Waves no steeper than those around them never flatten into a QRS.
                    NoQrsCase{"SlowSine", [](int i) { return 20.0 * std::sin(i * 0.1); }, 2000},
                    NoQrsCase{"TooNearTheStart", [](int i) { return i >= 40 && i < 50 ? 60.0 : 0.0; }, 45},
                    NoQrsCase{"BeyondTheReadableSamples", [](int) { return 0.0; }, 4000}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::beats::measures
