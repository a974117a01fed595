/*
 * Feeds synthetic beats with chosen times and rates through the heart rate analysis and checks the
 * figures it derives. A beat's rate enters a half-minute median, and the average, extremes and
 * hourly rates are built from those medians rather than from single beats. Totals and the RR
 * series take beats directly, so they also hold beats that have no rate or lie past the last hour.
 * Each test adds its beats first, then runs the study, then reads results by key.
 */
#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"
#include "analysis/THeartRateAnalysis.h"

using namespace zazudi;
using namespace zazudi::analysis;

class THeartRateAnalysisTest : public ::testing::Test {
protected:
    // Two hours give 240 half-minute slots and two hourly slots. A beat at 7200 s or later falls
    // outside both.
    THeartRateAnalysisTest() { analysis_.setHourCount(2); }

    // The key must be registered with the requested result class, because the lookup's pointer is
    // dereferenced unchecked.
    double value(const char* key) const { return analysis_.findResult<TValue>(key)->value; }
    const TEvento& event(const char* key) const { return *analysis_.findResult<TEvento>(key); }
    const TTrend& trend(const char* key) const { return *analysis_.findResult<TTrend>(key); }
    void run() { study_.run({&analysis_}); }

    test::BeatStudy study_;
    THeartRateAnalysis analysis_;
};

TEST_F(THeartRateAnalysisTest, RegistersElevenResultsOfTheDocumentedClasses) {
    EXPECT_EQ(analysis_.results.size(), 11u);
    for (const char* key : {"BPM_TREND", "RR_AVG_TREND"})
        EXPECT_NE(analysis_.findResult<TMedianGroupTrend>(key), nullptr) << key;
    for (const char* key : {"AVG_BPM", "TOTAL_BEAT_COUNT"}) EXPECT_NE(analysis_.findResult<TValue>(key), nullptr);
    for (const char* key : {"MIN_BPM", "MAX_BPM"}) EXPECT_NE(analysis_.findResult<TEvento>(key), nullptr);
    EXPECT_NE(analysis_.findResult<TAvgGroupTrend>("AVG_BPM_PER_HOUR"), nullptr);
    EXPECT_NE(analysis_.findResult<TMinGroupTrend>("MIN_BPM_PER_HOUR"), nullptr);
    EXPECT_NE(analysis_.findResult<TMaxGroupTrend>("MAX_BPM_PER_HOUR"), nullptr);
    EXPECT_NE(analysis_.findResult<TCountGroupTrend>("BEAT_COUNT_PER_HOUR"), nullptr);
    const TTrend* rr = analysis_.findResult<TTrend>("RR_TREND");
    // Stops here on a missing result: a dynamic_cast of null is also null, so the next check would
    // pass for the wrong reason.
    ASSERT_NE(rr, nullptr);
    EXPECT_EQ(dynamic_cast<const TGroupTrend*>(rr), nullptr);
}

TEST_F(THeartRateAnalysisTest, ARunWithoutBeatsLeavesEverythingEmpty) {
    run();
    EXPECT_EQ(value("TOTAL_BEAT_COUNT"), 0.0);
    EXPECT_EQ(value("AVG_BPM"), 0.0);
    for (const char* key : {"MIN_BPM", "MAX_BPM"}) {
        EXPECT_EQ(event(key).time, 0.0);
        EXPECT_EQ(event(key).value, 0.0);
    }
    EXPECT_EQ(trend("RR_TREND").count(), 0);
    // Grouped trends have their full length even without beats, 2 hours of 120 half minutes, while
    // the RR series has one point per beat.
    EXPECT_EQ(trend("BPM_TREND").count(), 240);
    for (int i = 0; i < 240; ++i) ASSERT_EQ(trend("BPM_TREND").y(i), 0.0);
}

TEST_F(THeartRateAnalysisTest, ExtremesAndAverageComeFromTheHalfMinuteMedians) {
    // Half minutes with the medians 70, 60, 60 and 80.
    for (double bpm : {70.0, 60.0, 90.0}) study_.addRate(1.0, bpm);  // median 70
    study_.addRate(31.0, 60.0);
    study_.addRate(61.0, 55.0);
    study_.addRate(62.0, 60.0);
    study_.addRate(63.0, 65.0);  // median 60
    study_.addRate(91.0, 80.0);
    study_.addRate(92.0, 60.0);  // two: the upper, 80
    run();
    EXPECT_EQ(trend("BPM_TREND").y(0), 70.0);
    EXPECT_EQ(trend("BPM_TREND").y(3), 80.0);
    // Single beats reach 55 and 90, but the extremes are taken from the medians, and their times
    // are the starts of the half minutes, not beat times.
    EXPECT_EQ(event("MIN_BPM").value, 60.0);
    EXPECT_EQ(event("MIN_BPM").time, 30.0);  // the earlier of the two equal half minutes
    EXPECT_EQ(event("MIN_BPM").duration, 0.0);
    EXPECT_EQ(event("MAX_BPM").value, 80.0);
    EXPECT_EQ(event("MAX_BPM").time, 90.0);
    // (70 + 60 + 60 + 80) / 4 = 67.5. A mean over the nine beats would be 600 / 9, about 66.7, so
    // this value tells the two apart.
    EXPECT_EQ(value("AVG_BPM"), 67.5);
    EXPECT_EQ(trend("AVG_BPM_PER_HOUR").y(0), 67.5);
    EXPECT_EQ(trend("MIN_BPM_PER_HOUR").y(0), 60.0);
    EXPECT_EQ(trend("MAX_BPM_PER_HOUR").y(0), 80.0);
    // The hour without beats reads 0 in every hourly result.
    for (const char* key : {"AVG_BPM_PER_HOUR", "MIN_BPM_PER_HOUR", "MAX_BPM_PER_HOUR", "BEAT_COUNT_PER_HOUR"})
        EXPECT_EQ(trend(key).y(1), 0.0) << key;
    EXPECT_EQ(trend("BEAT_COUNT_PER_HOUR").y(0), 9.0);
}

TEST_F(THeartRateAnalysisTest, BeatsWithoutARateCountButStayOutOfTheRates) {
    study_.addRate(10.0, 0.0);
    study_.addRate(11.0, -1.0);
    study_.addRate(12.0, 72.0);
    run();
    EXPECT_EQ(value("TOTAL_BEAT_COUNT"), 3.0);
    EXPECT_EQ(trend("BEAT_COUNT_PER_HOUR").y(0), 3.0);
    EXPECT_EQ(trend("RR_TREND").count(), 3);
    EXPECT_EQ(trend("RR_AVG_TREND").y(0), 0.0);  // every beat counts there: the median of 0, 0 and 60/72
    // Rates of 0 and -1 are left out before the median is taken. With them the sorted values would
    // be -1, 0, 72 and the median 0.
    EXPECT_EQ(trend("BPM_TREND").y(0), 72.0);
    EXPECT_EQ(value("AVG_BPM"), 72.0);
}

TEST_F(THeartRateAnalysisTest, BeatsPastTheLastHourCountOnlyInTheTotalAndTheRrSeries) {
    study_.addRate(7199.0, 60.0);
    study_.addRate(7200.0, 120.0);
    run();
    EXPECT_EQ(value("TOTAL_BEAT_COUNT"), 2.0);
    EXPECT_EQ(trend("RR_TREND").count(), 2);
    EXPECT_EQ(trend("RR_TREND").x(1), 7200.0);
    EXPECT_EQ(trend("RR_TREND").y(1), 0.5);
    EXPECT_EQ(trend("BEAT_COUNT_PER_HOUR").y(1), 1.0);
    // 7200 / 30 is slot 240, one past the last slot 239, so the rate of 120 never becomes a median
    // and cannot be the maximum.
    EXPECT_EQ(event("MAX_BPM").value, 60.0);
}

TEST_F(THeartRateAnalysisTest, WithoutHoursOnlyTheTotalAndTheRrSeriesFill) {
    analysis_.setHourCount(0);
    study_.addRate(5.0, 70.0);
    run();
    EXPECT_EQ(value("TOTAL_BEAT_COUNT"), 1.0);
    EXPECT_EQ(trend("RR_TREND").count(), 1);
    EXPECT_EQ(trend("BPM_TREND").count(), 0);
    // The average needs half-minute medians, and with no slots there are none, so it stays 0
    // despite the beat at 70.
    EXPECT_EQ(value("AVG_BPM"), 0.0);
    EXPECT_EQ(event("MAX_BPM").value, 0.0);
}

TEST_F(THeartRateAnalysisTest, ASecondRunGivesTheSameResults) {
    for (int i = 0; i < 200; ++i) study_.addRate(i * 0.9, 60.0 + i % 7);
    run();
    const double average = value("AVG_BPM");
    const double total = value("TOTAL_BEAT_COUNT");
    const int points = trend("RR_TREND").count();
    const double firstMedian = trend("BPM_TREND").y(0);
    // The same analysis object runs again over the same beats. Anything carried over from the
    // first run would show, for example as 400 beats in hour 0 instead of 200.
    run();
    EXPECT_EQ(value("AVG_BPM"), average);
    EXPECT_EQ(value("TOTAL_BEAT_COUNT"), total);
    EXPECT_EQ(trend("RR_TREND").count(), points);
    EXPECT_EQ(trend("BPM_TREND").y(0), firstMedian);
    EXPECT_EQ(trend("BEAT_COUNT_PER_HOUR").y(0), 200.0);
}
