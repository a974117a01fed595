#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"
#include "analysis/TQTAnalysis.h"
#include "beats/TBeat.h"

using namespace zazudi;
using namespace zazudi::analysis;

class TQTAnalysisTest : public ::testing::Test {
protected:
    TQTAnalysisTest() : study_(2) {
        analysis_.setHourCount(1);
        study_.add('x', t_);  // deleted: it reaches no analysis but gives the next beat its RR
    }

    // A beat rr after the previous one, with a QT on channel 0 when qt > 0.
    void addBeat(char kind, double rr, double qt) {
        t_ += rr;
        beats::TBeat beat = study_.make(kind, t_);
        if (qt > 0.0) beat.setMeasure(0, beats::TBeat::QtInterval, qt);
        study_.append(beat);
    }
    double average(std::size_t c) const {
        return (*analysis_.findResult<TChannelResult<TValue>>("QTINTERVAL_AVG"))[c].value;
    }
    const TAvgGroupTrend& perMinute(const char* key, std::size_t c) const {
        return (*analysis_.findResult<TChannelResult<TAvgGroupTrend>>(key))[c];
    }
    const TAvgGroupTrend& rr() const { return *analysis_.findResult<TAvgGroupTrend>("RR_TREND"); }

    double t_ = 9.19;
    test::BeatStudy study_;
    TQTAnalysis analysis_;
};

TEST_F(TQTAnalysisTest, CorrectsEachNormalBeatByItsOwnRr) {
    EXPECT_EQ(analysis_.results.size(), 4u);
    addBeat('N', 0.81, 0.36);
    study_.run({&analysis_});
    EXPECT_NEAR(perMinute("QT_TREND", 0).y(0), 0.36, 1e-12);
    EXPECT_NEAR(perMinute("QTC_TREND", 0).y(0), 0.4, 1e-12);
    EXPECT_NEAR(rr().y(0), 0.81, 1e-12);
    EXPECT_EQ(perMinute("QT_TREND", 1).y(0), 0.0);  // no QT on channel 1
    EXPECT_EQ(rr().count(), 60);
}

TEST_F(TQTAnalysisTest, OnlyNormalBeatsCount) {
    addBeat('N', 1.0, 0.38);
    addBeat('V', 1.0, 0.50);
    addBeat('0', 1.0, 0.50);
    addBeat('L', 1.0, 0.50);
    addBeat('N', 1.0, 0.40);
    addBeat('N', 1.0, 0.42);
    addBeat('N', 2.0, 0.0);  // normal without a QT: its RR still counts
    study_.run({&analysis_});
    EXPECT_NEAR(average(0), 0.40, 1e-12);
    EXPECT_NEAR(perMinute("QTC_TREND", 0).y(0), 0.40, 1e-12);  // RR 1.0: QTc equals QT
    EXPECT_NEAR(rr().y(0), 1.25, 1e-12);                        // 1, 1, 1 and 2
    EXPECT_EQ(average(1), 0.0);

    // A second run gives the mean of this run alone.
    study_.run({&analysis_});
    EXPECT_NEAR(average(0), 0.40, 1e-12);
}

TEST_F(TQTAnalysisTest, ABeatWithoutRrAddsAQtcOfZero) {
    addBeat('N', 1.0, 0.4);
    beats::TBeat noRr = study_.make('N', t_ += 1.0);
    noRr.setMeasure(0, beats::TBeat::QtInterval, 0.36);
    noRr.setValue(beats::TBeat::RR, 0.0);
    study_.append(noRr);
    study_.run({&analysis_});
    EXPECT_NEAR(average(0), 0.38, 1e-12);
    EXPECT_NEAR(perMinute("QT_TREND", 0).y(0), 0.38, 1e-12);
    EXPECT_NEAR(perMinute("QTC_TREND", 0).y(0), 0.2, 1e-12);  // 0.4 and 0
    EXPECT_NEAR(rr().y(0), 0.5, 1e-12);                        // 1.0 and 0
}
