#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"
#include "analysis/TPauseAnalysis.h"

using namespace zazudi;
using namespace zazudi::analysis;

class TPauseAnalysisTest : public ::testing::Test {
protected:
    TPauseAnalysisTest() { analysis_.setHourCount(2); }

    // A beat of that kind at time t carrying the RR interval rr and its channel-0 fiducial time.
    void addBeat(char kind, double t, double rr, double fiducial) {
        beats::TBeat beat = study_.make(kind, t);
        beat.setValue(beats::TBeat::RR, rr);
        beat.setMeasure(0, beats::TBeat::Fiducial, fiducial);
        study_.append(beat);
    }
    double count() const { return analysis_.findResult<TValue>("PAUSE_COUNT")->value; }
    const std::vector<TEvento>& events() const { return analysis_.findResult<TEventList>("PAUSE_EVENTS")->events; }
    const TGroupTrend& perHour() const { return *analysis_.findResult<TGroupTrend>("PAUSE_COUNT_PER_HOUR"); }

    test::BeatStudy study_;
    TPauseAnalysis analysis_ {2.0};
};

TEST_F(TPauseAnalysisTest, OnlyAnIntervalLongerThanTheLimitIsAPause) {
    addBeat('N', 10.0, 2.0, 10.04);
    addBeat('N', 20.0, 2.001, 20.04);
    addBeat('N', 30.0, 0.0, 30.04);
    addBeat('N', 40.0, -1.0, 40.04);
    addBeat('N', 50.0, std::numeric_limits<double>::quiet_NaN(), 50.04);
    study_.run({&analysis_});
    EXPECT_EQ(count(), 1.0);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].duration, 2.001);
    EXPECT_EQ(events()[0].value, 2.001);
    EXPECT_EQ(analysis_.pauseInterval, 2.0);
}

TEST_F(TPauseAnalysisTest, ThePauseEndsAtTheFiducialPointOfChannelZero) {
    addBeat('N', 100.3, 3.0, 100.4);
    study_.run({&analysis_});
    ASSERT_EQ(events().size(), 1u);
    EXPECT_DOUBLE_EQ(events()[0].time, 97.4);
    EXPECT_EQ(events()[0].duration, 3.0);
    EXPECT_EQ(events()[0].value, 3.0);
    EXPECT_TRUE(events()[0].caption.empty());
}

TEST_F(TPauseAnalysisTest, ConsecutiveLongIntervalsOfAnyKindAreSeparatePauses) {
    addBeat('N', 10.0, 2.5, 10.0);
    addBeat('V', 12.6, 2.6, 12.6);
    addBeat('0', 15.3, 2.7, 15.3);
    addBeat('x', 18.0, 2.7, 18.0);  // deleted: never seen
    study_.run({&analysis_});
    EXPECT_EQ(count(), 3.0);
    ASSERT_EQ(events().size(), 3u);
    EXPECT_EQ(events()[1].value, 2.6);
    EXPECT_EQ(perHour().y(0), 3.0);
}

TEST_F(TPauseAnalysisTest, APauseCountsInTheHourOfTheBeatThatEndsIt) {
    addBeat('N', 3600.3, 2.5, 3600.3);
    addBeat('N', 7200.0, 2.5, 7200.0);  // past the last hour: counted, listed, not binned
    study_.run({&analysis_});
    EXPECT_EQ(perHour().y(0), 0.0);
    EXPECT_EQ(perHour().y(1), 1.0);
    EXPECT_EQ(count(), 2.0);
    EXPECT_EQ(events().size(), 2u);
    EXPECT_LT(events()[0].time, 3600.0);
}

TEST_F(TPauseAnalysisTest, WithoutHoursOrPausesTheResultsStayConsistent) {
    study_.addSequence("NNN", 1.0, 0.8);
    study_.run({&analysis_});
    EXPECT_EQ(count(), 0.0);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(perHour().count(), 2);
    EXPECT_EQ(perHour().y(0) + perHour().y(1), 0.0);

    addBeat('N', 10.0, 4.0, 10.0);
    analysis_.setHourCount(0);
    study_.run({&analysis_});
    study_.run({&analysis_});
    EXPECT_EQ(perHour().count(), 0);
    EXPECT_EQ(count(), 1.0);
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(TPauseAnalysisTest, APauseBeyondTheLongestStoredIntervalIsStillReported) {
    // The beat file holds intervals in 16-bit milliseconds: a 40-s pause is kept as 32.767 s, the
    // longest interval it can hold, never wrapped into a negative one; the pause itself is
    // measured from the previous beat, so its length and start are the real ones.
    study_.add('N', 100.0);
    study_.add('N', 140.0);
    study_.add('N', 140.8);
    study_.reopen();
    study_.run({&analysis_});
    EXPECT_EQ(count(), 1.0);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_NEAR(events()[0].duration, 40.0, 1e-9);
    EXPECT_NEAR(events()[0].time, 100.0 + test::BeatStudy::fiducialOffset, 1e-9);
    EXPECT_EQ(perHour().y(0), 1.0);
}
