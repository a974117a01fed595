/*
 * Runs the rhythm analyses over a real recording of nearly a day and compares their results with
 * independent computations. The fixture loads the beats of the record afresh for each test. The
 * first test recomputes the heart-rate figures straight from the beat list and compares them down
 * to each half minute and hour. The second feeds seven analyses in a single run and checks the
 * counts of four of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "AnalysisTestSupport.h"
#include "WfdbAnnotations.h"
#include "analysis/AnalysisNames.h"
#include "analysis/TAbnormalBeatAnalysis.h"
#include "analysis/TArrhythmiaAnalysis.h"
#include "analysis/TBigeminyAnalysis.h"
#include "analysis/THeartRateAnalysis.h"
#include "analysis/TPauseAnalysis.h"
#include "analysis/TTrigeminyAnalysis.h"

using namespace zazudi;
using namespace zazudi::analysis;

namespace {

// What the heart-rate analysis should give, worked out directly from the beats.
struct Expected {
    int beatCount = 0;
    int hourCount = 0;
    std::vector<double> medians;  // per half minute, 0 without a rate
    double average = 0.0, minimum = 0.0, maximum = 0.0, minimumTime = 0.0, maximumTime = 0.0;
    std::vector<double> hourAverage, hourMinimum, hourMaximum, hourBeats;
};

// Deliberately plain reference: it loads all beats, takes a median rate per half minute, and
// derives the day's and hours' figures from those medians. The list must hold at least one beat,
// because the last one sets the hour count.
Expected computeDirectly(beats::TBeatList& beatList) {
    Expected expected;
    std::vector<beats::TBeat> beats(static_cast<std::size_t>(beatList.getCount()));
    for (int i = 0; i < beatList.getCount(); ++i) beatList.getBeat(i, beats[static_cast<std::size_t>(i)]);
    expected.beatCount = static_cast<int>(beats.size());
    // A started hour counts as a whole one, so a last beat at 22.4 hours gives 23 hours and 23 x
    // 120 = 2760 half minutes.
    expected.hourCount = static_cast<int>(std::ceil(beats.back().time / 3600.0));
    const int bins = expected.hourCount * 120;

    std::map<int, std::vector<double>> rates;
    for (const auto& beat : beats) {
        // Beats without a rate stay out, so they cannot drag a median down, and a map entry exists
        // only where there is at least one rate.
        if (beat.getValue(beats::TBeat::HeartRate) > 0.0)
            rates[static_cast<int>(std::floor(beat.time / 30.0))].push_back(beat.getValue(beats::TBeat::HeartRate));
    }
    expected.medians.assign(static_cast<std::size_t>(bins), 0.0);
    for (auto& [bin, values] : rates) {
        std::sort(values.begin(), values.end());
        // With an even number of rates this takes the upper of the two middle ones, without
        // averaging: 60, 62, 64, 70 gives 64. The exact comparison with the analysis depends on
        // this choice.
        if (bin < bins) expected.medians[static_cast<std::size_t>(bin)] = values[values.size() / 2];
    }

    expected.hourAverage.assign(static_cast<std::size_t>(expected.hourCount), 0.0);
    expected.hourMinimum = expected.hourAverage;
    expected.hourMaximum = expected.hourAverage;
    expected.hourBeats = expected.hourAverage;
    std::vector<int> hourBins(static_cast<std::size_t>(expected.hourCount), 0);
    double sum = 0.0;
    int n = 0;
    for (int bin = 0; bin < bins; ++bin) {
        const double median = expected.medians[static_cast<std::size_t>(bin)];
        // A median of 0 marks a half minute without any rate. Counting it would make 0 the minimum
        // and lower the averages.
        if (median == 0.0) continue;
        // The first median seeds the extremes. After that the strict comparisons keep the earliest
        // half minute among equals, and the time stored is the start of that bin, for example 150
        // s for bin 5.
        if (n == 0 || median < expected.minimum) {
            expected.minimum = median;
            expected.minimumTime = bin * 30.0;
        }
        if (n == 0 || median > expected.maximum) {
            expected.maximum = median;
            expected.maximumTime = bin * 30.0;
        }
        sum += median;
        ++n;
        const auto hour = static_cast<std::size_t>(bin / 120);
        // An hour's counter is still 0 at its first median, which then replaces the initial zeros.
        // The counter must therefore be raised only after both comparisons.
        if (hourBins[hour] == 0 || median < expected.hourMinimum[hour]) expected.hourMinimum[hour] = median;
        if (hourBins[hour] == 0 || median > expected.hourMaximum[hour]) expected.hourMaximum[hour] = median;
        // Holds the hour's sum until the loop below divides it by the number of half minutes that
        // had a rate.
        expected.hourAverage[hour] += median;
        ++hourBins[hour];
    }
    // Each half minute weighs the same, however many beats it holds, so this is neither the mean
    // over beats nor the mean of the hourly averages.
    expected.average = sum / n;
    for (std::size_t hour = 0; hour < hourBins.size(); ++hour)
        if (hourBins[hour] > 0) expected.hourAverage[hour] /= hourBins[hour];
    // Every beat counts here, including those without a rate that the medians leave out.
    for (const auto& beat : beats) expected.hourBeats[static_cast<std::size_t>(beat.time / 3600.0)] += 1.0;
    return expected;
}

} // namespace

// A real day: the 24-hour beat series nsr001 of the Normal Sinus Rhythm RR Interval Database.
class NsrDayTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto record = test::nsr2dbRecord("nsr001");
        // A fatal failure in SetUp keeps the test body from running, so a missing record is
        // reported by its path and not as a series of wrong figures.
        ASSERT_TRUE(std::filesystem::exists(record.string() + ".ecg")) << "no nsr2db record at " << record;
        study_.addWfdbBeats(record.string() + ".ecg", test::wfdbRecordRate(record.string() + ".hea"));
    }

    test::BeatStudy study_;
};

TEST_F(NsrDayTest, HeartRateMatchesADirectComputation) {
    const Expected expected = computeDirectly(study_.beatList());
    // Pins the reference to known totals. Otherwise a record read only in part could shorten both
    // sides alike and still match.
    ASSERT_EQ(expected.beatCount, 106460);  // N, V and A beats of the record
    ASSERT_EQ(expected.hourCount, 23);

    THeartRateAnalysis analysis;
    // The hour count is set before the run and determines the size of the trends checked below:
    // 120 half minutes for each hour.
    analysis.setHourCount(expected.hourCount);
    study_.run({&analysis});

    EXPECT_EQ(analysis.findResult<TValue>("TOTAL_BEAT_COUNT")->value, expected.beatCount);
    const auto& medians = *analysis.findResult<TGroupTrend>("BPM_TREND");
    ASSERT_EQ(medians.count(), expected.hourCount * 120);
    for (int bin = 0; bin < medians.count(); ++bin)
        ASSERT_EQ(medians.y(bin), expected.medians[static_cast<std::size_t>(bin)]) << "half minute " << bin;
    // An average may differ in its last bits with the order of summation, so it gets a tolerance
    // of a few units in the last place. The extremes are medians passed on unchanged and must
    // match exactly.
    EXPECT_DOUBLE_EQ(analysis.findResult<TValue>("AVG_BPM")->value, expected.average);
    EXPECT_EQ(analysis.findResult<TEvento>("MIN_BPM")->value, expected.minimum);
    EXPECT_EQ(analysis.findResult<TEvento>("MIN_BPM")->time, expected.minimumTime);
    EXPECT_EQ(analysis.findResult<TEvento>("MAX_BPM")->value, expected.maximum);
    EXPECT_EQ(analysis.findResult<TEvento>("MAX_BPM")->time, expected.maximumTime);
    // Makes sure the day varies, since a constant rate would hide a mix-up of minimum, average and
    // maximum.
    EXPECT_GT(expected.maximum, expected.average);
    EXPECT_LT(expected.minimum, expected.average);

    const auto& hourAverage = *analysis.findResult<TGroupTrend>("AVG_BPM_PER_HOUR");
    const auto& hourMinimum = *analysis.findResult<TGroupTrend>("MIN_BPM_PER_HOUR");
    const auto& hourMaximum = *analysis.findResult<TGroupTrend>("MAX_BPM_PER_HOUR");
    const auto& hourBeats = *analysis.findResult<TGroupTrend>("BEAT_COUNT_PER_HOUR");
    ASSERT_EQ(hourAverage.count(), expected.hourCount);
    for (int hour = 0; hour < expected.hourCount; ++hour) {
        const auto h = static_cast<std::size_t>(hour);
        EXPECT_DOUBLE_EQ(hourAverage.y(hour), expected.hourAverage[h]) << "hour " << hour;
        EXPECT_EQ(hourMinimum.y(hour), expected.hourMinimum[h]) << "hour " << hour;
        EXPECT_EQ(hourMaximum.y(hour), expected.hourMaximum[h]) << "hour " << hour;
        EXPECT_EQ(hourBeats.y(hour), expected.hourBeats[h]) << "hour " << hour;
    }
}

TEST_F(NsrDayTest, EveryRhythmAnalysisRunsOverTheDayInOnePass) {
    THeartRateAnalysis heartRate;
    TAbnormalBeatAnalysis pvc(1);
    TAbnormalBeatAnalysis psvc(3);
    TBigeminyAnalysis bigeminy;
    TTrigeminyAnalysis trigeminy;
    TPauseAnalysis pause(2.0);
    TArrhythmiaAnalysis arrhythmia(60, 120);
    // The list only points to the local analyses above, which must outlive the run. Their results
    // are read from the same objects afterwards.
    std::vector<TZazudiAnalysis*> all = {&arrhythmia, &bigeminy, &heartRate, &pause, &psvc, &pvc, &trigeminy};
    for (auto* analysis : all) analysis->setHourCount(23);
    study_.run(all);

    // The record's own annotations, counted directly: 68 V and 13 A beats.
    EXPECT_EQ(pvc.findResult<TValue>("TOTAL_COUNT")->value, 68.0);
    EXPECT_EQ(psvc.findResult<TValue>("TOTAL_COUNT")->value, 13.0);
    // Counts RR intervals strictly longer than 2.0 s, the same limit given to the pause analysis.
    // The loop ends when getBeat returns false past the last beat.
    double longRr = 0.0;
    beats::TBeat beat;
    for (int i = 0; study_.beatList().getBeat(i, beat); ++i) longRr += beat.getValue(beats::TBeat::RR) > 2.0 ? 1.0 : 0.0;
    EXPECT_EQ(pause.findResult<TValue>("PAUSE_COUNT")->value, longRr);
    EXPECT_EQ(pause.findResult<TEventList>("PAUSE_EVENTS")->events.size(), static_cast<std::size_t>(longRr));
    // The same total as when the heart-rate analysis runs alone, so sharing the pass with the
    // others does not cost it any beats.
    EXPECT_EQ(heartRate.findResult<TValue>("TOTAL_BEAT_COUNT")->value, 106460.0);
}
