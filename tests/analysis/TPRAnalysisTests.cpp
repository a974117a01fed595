#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"
#include "analysis/TPRAnalysis.h"
#include "beats/TBeat.h"

using namespace zazudi;
using namespace zazudi::analysis;

class TPRAnalysisTest : public ::testing::Test {
protected:
    TPRAnalysisTest() : study_(3) { analysis_.setHourCount(1); }

    void addBeat(char kind, double t, int channel, double pr) {
        beats::TBeat beat = study_.make(kind, t);
        beat.setMeasure(channel, beats::TBeat::PrInterval, pr);
        study_.append(beat);
    }
    const TTrend& trend(std::size_t c) const { return (*analysis_.findResult<TChannelResult<TTrend>>("PR_TREND"))[c]; }
    const TAvgGroupTrend& minutes(std::size_t c) const {
        return (*analysis_.findResult<TChannelResult<TAvgGroupTrend>>("PR_TREND_PER_MINUTE"))[c];
    }

    test::BeatStudy study_;
    TPRAnalysis analysis_;
};

TEST_F(TPRAnalysisTest, CollectsEveryMeasuredIntervalPerChannelAndMinute) {
    EXPECT_EQ(analysis_.results.size(), 2u);
    addBeat('N', 12.0, 0, 0.16);
    addBeat('V', 47.5, 0, 0.18);     // a ventricular beat is collected like a normal one
    addBeat('N', 50.0, 1, 0.2);      // channel 1 only
    addBeat('N', 59.99, 2, 0.15);    // the last moment of minute 0
    addBeat('N', 60.0, 2, 0.25);     // minute 1
    addBeat('N', 3600.0, 0, 0.3);    // after the last hour: a point, no minute
    study_.run({&analysis_});

    ASSERT_EQ(trend(0).count(), 3);
    EXPECT_EQ(trend(0).x(1), 47.5);
    EXPECT_NEAR(trend(0).y(1), 0.18, 1e-12);
    EXPECT_NEAR(minutes(0).y(0), 0.17, 1e-12);
    EXPECT_EQ(trend(1).count(), 1);
    EXPECT_NEAR(minutes(1).y(0), 0.2, 1e-12);
    EXPECT_NEAR(minutes(2).y(0), 0.15, 1e-12);
    EXPECT_NEAR(minutes(2).y(1), 0.25, 1e-12);
    EXPECT_EQ(minutes(0).count(), 60);
    // The fourth slot has no channel behind it.
    EXPECT_EQ(trend(3).count(), 0);
    EXPECT_EQ(minutes(3).y(0), 0.0);

    // Another run over the same beats: the same series, not doubled ones.
    study_.run({&analysis_});
    EXPECT_EQ(trend(0).count(), 3);
    EXPECT_NEAR(minutes(0).y(0), 0.17, 1e-12);

    analysis_.setHourCount(0);
    study_.run({&analysis_});
    EXPECT_EQ(minutes(0).count(), 0);
    EXPECT_EQ(trend(0).count(), 3);
}
