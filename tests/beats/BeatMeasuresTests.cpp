/*
 * Checks how beat intervals, the QRS energy window and the beat's span are worked out from wave
 * positions, some of which may be missing. Each measure prefers marked onsets and ends, then falls
 * back on a peak shifted by a fixed time. The interval cases run through one parameterized test;
 * the window and span tests change their records step by step, so their later checks depend on the
 * earlier assignments.
 */
#include "beats/BeatMeasures.h"

#include <gtest/gtest.h>

#include <functional>

#include "DetectionTestSupport.h"

namespace zazudi::beats::measures {
namespace {

// Only the rate (250 Hz) of the signal matters here.
const test::ArraySignal<signed char>& signal250() {
    static const test::ArraySignal<signed char> signal({std::vector<signed char>(4096)});
    return signal;
}

// One sample lasts 0.004 s at this rate, so position 1000 lies at 4 s.
double sec(int position) { return position / 250.0; }

using Measure = std::optional<double> (*)(const BeatData&, const signal::TSignal&);

struct IntervalCase {
    const char* name;
    Measure measure;
    std::function<void(BeatData&)> set;  // the positions present
    std::optional<double> expected;
};

// Positions that the case does not set keep the record's defaults, and the measures must treat
// those as missing.
BeatData recordWith(const IntervalCase& row) {
    BeatData record;
    record.fiducial = 1000;
    row.set(record);
    return record;
}

class IntervalMeasure : public testing::TestWithParam<IntervalCase> {};

TEST_P(IntervalMeasure, TakesTheFirstApplicableRow) {
    const auto value = GetParam().measure(recordWith(GetParam()), signal250());
    // Stops here if only one side has a value, so the dereferences below never touch an empty
    // optional.
    ASSERT_EQ(value.has_value(), GetParam().expected.has_value());
    if (value) {
        EXPECT_DOUBLE_EQ(*value, *GetParam().expected);
    }
}

// A missing onset is taken 0.02 s before Q or 0.04 s before R, a missing end 0.02 s after S or
// 0.04 s after R. Several cases also set a less preferred position to prove it is ignored:
// OnsetAndEnd gives 4.06 - 3.96 = 0.10 s despite the S peak. Two peaks without an onset or end
// give no value, and position 0 counts as present.
INSTANTIATE_TEST_SUITE_P(
    QrsDuration, IntervalMeasure,
    testing::Values(
        IntervalCase{"OnsetAndEnd", qrsDurationS, [](BeatData& r) { r.qrsOnset = 990, r.qrsEnd = 1015, r.sPeak = 1010; },
                     sec(1015) - sec(990)},
        IntervalCase{"OnsetAndS", qrsDurationS, [](BeatData& r) { r.qrsOnset = 990, r.sPeak = 1010, r.rPeak = 1000; },
                     (sec(1010) + 0.02) - sec(990)},
        IntervalCase{"OnsetAndR", qrsDurationS, [](BeatData& r) { r.qrsOnset = 990, r.rPeak = 1000; }, (sec(1000) + 0.04) - sec(990)},
        IntervalCase{"EndAndQ", qrsDurationS, [](BeatData& r) { r.qrsEnd = 1015, r.qPeak = 995, r.rPeak = 1000; },
                     sec(1015) - (sec(995) - 0.02)},
        IntervalCase{"EndAndR", qrsDurationS, [](BeatData& r) { r.qrsEnd = 1015, r.rPeak = 1000; }, sec(1015) - (sec(1000) - 0.04)},
        IntervalCase{"NoRowApplies", qrsDurationS, [](BeatData& r) { r.sPeak = 1010, r.qPeak = 995; }, std::nullopt},
        IntervalCase{"ZeroIsAPosition", qrsDurationS, [](BeatData& r) { r.qrsOnset = 0, r.qrsEnd = 20; }, sec(20)}),
    [](const auto& info) { return std::string(info.param.name); });

// The shifts differ from those of the QRS duration: here the QRS onset is taken 0.01 s before Q or
// 0.02 s before R, and the P onset 0.01 s before the P peak. PAndR gives 3.98 - 3.83 = 0.15 s.
// Without any P position there is no value, even when the QRS onset is known.
INSTANTIATE_TEST_SUITE_P(
    PrInterval, IntervalMeasure,
    testing::Values(
        IntervalCase{"POnsetAndQrsOnset", prIntervalS, [](BeatData& r) { r.pOnset = 950, r.qrsOnset = 990, r.pPeak = 960; },
                     sec(990) - sec(950)},
        IntervalCase{"POnsetAndQ", prIntervalS, [](BeatData& r) { r.pOnset = 950, r.qPeak = 995; }, (sec(995) - 0.01) - sec(950)},
        IntervalCase{"QrsOnsetAndP", prIntervalS, [](BeatData& r) { r.pPeak = 960, r.qrsOnset = 990; }, sec(990) - (sec(960) - 0.01)},
        IntervalCase{"PAndQ", prIntervalS, [](BeatData& r) { r.pPeak = 960, r.qPeak = 995; }, (sec(995) - 0.01) - (sec(960) - 0.01)},
        IntervalCase{"PAndR", prIntervalS, [](BeatData& r) { r.pPeak = 960, r.rPeak = 1000; }, (sec(1000) - 0.02) - (sec(960) - 0.01)},
        IntervalCase{"NoP", prIntervalS, [](BeatData& r) { r.rPeak = 1000, r.qrsOnset = 990; }, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The QRS onset is estimated as for the PR interval, and a missing T end is taken 0.1 s after the
// T peak. TAndQ gives 4.42 - 3.97 = 0.45 s. The expected sums keep the shifts written out, so each
// case shows which fallback it exercises.
INSTANTIATE_TEST_SUITE_P(
    QtInterval, IntervalMeasure,
    testing::Values(
        IntervalCase{"TEndAndQrsOnset", qtIntervalS, [](BeatData& r) { r.tEnd = 1100, r.qrsOnset = 990, r.tPeak = 1080; },
                     sec(1100) - sec(990)},
        IntervalCase{"TEndAndQ", qtIntervalS, [](BeatData& r) { r.tEnd = 1100, r.qPeak = 995; }, sec(1100) - (sec(995) - 0.01)},
        IntervalCase{"TEndAndR", qtIntervalS, [](BeatData& r) { r.tEnd = 1100, r.rPeak = 1000; }, sec(1100) - (sec(1000) - 0.02)},
        IntervalCase{"TAndQrsOnset", qtIntervalS, [](BeatData& r) { r.tPeak = 1080, r.qrsOnset = 990; }, (sec(1080) + 0.1) - sec(990)},
        IntervalCase{"TAndQ", qtIntervalS, [](BeatData& r) { r.tPeak = 1080, r.qPeak = 995; }, (sec(1080) + 0.1) - (sec(995) - 0.01)},
        IntervalCase{"TAndR", qtIntervalS, [](BeatData& r) { r.tPeak = 1080, r.rPeak = 1000; }, (sec(1080) + 0.1) - (sec(1000) - 0.02)},
        IntervalCase{"NoT", qtIntervalS, [](BeatData& r) { r.rPeak = 1000; }, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BeatMeasures, QrsEnergyWindowFollowsTheRowsInSamples) {
    BeatData r;
    EXPECT_FALSE(qrsEnergyWindow(r, signal250()));
    // R stands in for the missing onset: 0.04 s is 10 samples, so the window starts at 1000 - 10.
    r.rPeak = 1000;
    r.qrsEnd = 1015;
    auto window = qrsEnergyWindow(r, signal250());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->first, 990);  // R - 0.04 s
    EXPECT_EQ(window->end, 1015);
    r.qPeak = 995;
    EXPECT_EQ(qrsEnergyWindow(r, signal250())->first, 990);  // Q - 0.02 s
    // A marked onset wins over both Q and R, while clearing the end forces the fallback on the
    // other side.
    r.qrsOnset = 992;
    r.qrsEnd = TQRSDetector::kMissing;
    window = qrsEnergyWindow(r, signal250());
    EXPECT_EQ(window->first, 992);
    EXPECT_EQ(window->end, 1010);  // R + 0.04 s
    // S is preferred to R for the end: 0.02 s is 5 samples, hence 1008 + 5.
    r.sPeak = 1008;
    EXPECT_EQ(qrsEnergyWindow(r, signal250())->end, 1013);  // S + 0.02 s
}

TEST(BeatMeasures, SpanRunsFromTheEarliestPToTheLatestTOverTheChannels) {
    std::array<BeatData, TQRSDetector::kMaxChannels> records{};
    for (BeatData& r : records) r.fiducial = 1000;
    // With no waves marked the span rests on the fiducial point alone, from 3.80 s to 4.25 s.
    Span span = beatSpan(records, 2, signal250());
    EXPECT_DOUBLE_EQ(span.timeS, sec(1000) - 0.2);
    EXPECT_DOUBLE_EQ(span.durationS, (sec(1000) + 0.25) - (sec(1000) - 0.2));

    // The two limits may come from different peaks: the earlier R gives 3.992 - 0.15 = 3.842 s,
    // and the S peak gives 4.04 + 0.15 = 4.19 s.
    records[0].rPeak = 1002;
    records[1].rPeak = 998;
    records[1].sPeak = 1010;
    span = beatSpan(records, 2, signal250());
    EXPECT_DOUBLE_EQ(span.timeS, sec(998) - 0.15);
    EXPECT_DOUBLE_EQ(span.timeS + span.durationS, sec(1010) + 0.15);

    // P and T now take over from R and S, giving 3.77 s to 4.46 s. Channel 2 would stretch the end
    // to 4.90 s if it were counted.
    records[0].pPeak = 960;
    records[1].pPeak = 955;
    records[0].tPeak = 1090;
    records[2].tPeak = 1200;  // beyond the channels counted
    span = beatSpan(records, 2, signal250());
    EXPECT_DOUBLE_EQ(span.timeS, sec(955) - 0.05);
    EXPECT_DOUBLE_EQ(span.timeS + span.durationS, sec(1090) + 0.1);
}

} // namespace
} // namespace zazudi::beats::measures
