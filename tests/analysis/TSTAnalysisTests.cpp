#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AnalysisTestSupport.h"
#include "analysis/TSTAnalysis.h"
#include "beats/TBeat.h"
#include "signal/TChannel.h"

using namespace zazudi;
using namespace zazudi::analysis;

// Three channels of 8-bit samples: channels 0 and 2 span -4 to 4 mV (0.3125 mm per sample unit),
// channel 1 spans -2 to 2 mV (0.15625 mm per unit). Limits: depression 1.5 mm, elevation 1.0 mm.
class TSTAnalysisTest : public ::testing::Test {
protected:
    TSTAnalysisTest() : study_(3), analysis_(1.5, 1.0) {
        study_.signal().setResolution(8);
        study_.signal().setRange(-4.0, 4.0);
        study_.signal().getChannel(1)->setRange(-2.0, 2.0);
        analysis_.setHourCount(2);
    }

    // A beat with ST levels (sample units) on the channels that have one.
    void addBeat(char kind, double t, const std::vector<std::optional<int>>& levels) {
        beats::TBeat beat = study_.make(kind, t);
        for (std::size_t c = 0; c < levels.size(); ++c)
            if (levels[c]) beat.setMeasure(static_cast<int>(c), beats::TBeat::StLevel, *levels[c]);
        study_.append(beat);
    }
    // Beats 1 s apart from t with these levels on channel 0.
    void addMinute(double t, const std::vector<int>& levels) {
        for (const int level : levels) addBeat('N', t++, {level});
    }
    void run() { study_.run({&analysis_}); }

    template <typename T>
    const T& slot(const char* key, std::size_t c) const {
        return (*analysis_.findResult<TChannelResult<T>>(key))[c];
    }

    test::BeatStudy study_;
    TSTAnalysis analysis_;
};

TEST_F(TSTAnalysisTest, RegistersTenPerChannelResults) {
    EXPECT_EQ(analysis_.results.size(), 10u);
    for (const char* key : {"STLEVEL_AVG", "EVENT_COUNT"})
        EXPECT_NE(analysis_.findResult<TChannelResult<TValue>>(key), nullptr) << key;
    EXPECT_NE(analysis_.findResult<TChannelResult<TTrend>>("STLEVEL_TREND"), nullptr);
    for (const char* key : {"STLEVEL_PER_MINUTE", "STLEVEL_PER_HOUR"})
        EXPECT_NE(analysis_.findResult<TChannelResult<TAvgGroupTrend>>(key), nullptr) << key;
    EXPECT_NE(analysis_.findResult<TChannelResult<TCountGroupTrend>>("EVENT_COUNT_PER_HOUR"), nullptr);
    for (const char* key : {"MAX_ELEVATION", "MAX_DEPRESSION"})
        EXPECT_NE(analysis_.findResult<TChannelResult<TEvento>>(key), nullptr) << key;
    for (const char* key : {"MAX_ELEVATION_PER_HOUR", "MAX_DEPRESSION_PER_HOUR"})
        EXPECT_NE(analysis_.findResult<TChannelResult<TMaxGroupTrend>>(key), nullptr) << key;
    EXPECT_EQ(analysis_.getDepressionLimit(), 1.5);
    EXPECT_EQ(analysis_.getElevationLimit(), 1.0);
}

TEST_F(TSTAnalysisTest, LevelsAreMillimetresFromTheChannelScale) {
    addBeat('N', 10.0, {-3, -3, 4});
    addBeat('N', 11.0, {-1, std::nullopt, 4});  // channel 1 unmeasured: only its slot stays
    run();
    EXPECT_EQ(slot<TTrend>("STLEVEL_TREND", 0).y(0), -0.9375);
    EXPECT_EQ(slot<TTrend>("STLEVEL_TREND", 0).x(0), 10.0);
    EXPECT_EQ(slot<TTrend>("STLEVEL_TREND", 1).y(0), -0.46875);
    EXPECT_EQ(slot<TTrend>("STLEVEL_TREND", 1).count(), 1);
    EXPECT_EQ(slot<TTrend>("STLEVEL_TREND", 2).count(), 2);
    EXPECT_EQ(slot<TValue>("STLEVEL_AVG", 0).value, -0.625);
    EXPECT_EQ(slot<TValue>("STLEVEL_AVG", 1).value, -0.46875);
    EXPECT_EQ(slot<TValue>("STLEVEL_AVG", 2).value, 1.25);
    EXPECT_EQ(slot<TAvgGroupTrend>("STLEVEL_PER_MINUTE", 0).y(0), -0.625);
    EXPECT_EQ(slot<TAvgGroupTrend>("STLEVEL_PER_HOUR", 2).y(0), 1.25);
    // The fourth slot: no channel behind it.
    EXPECT_EQ(slot<TTrend>("STLEVEL_TREND", 3).count(), 0);
    EXPECT_EQ(slot<TAvgGroupTrend>("STLEVEL_PER_MINUTE", 3).count(), 120);
    EXPECT_EQ(slot<TValue>("STLEVEL_AVG", 3).value, 0.0);
}

TEST_F(TSTAnalysisTest, VentricularBeatsAloneAreLeftOut) {
    addBeat('V', 10.0, {8});
    addBeat('0', 11.0, {1});  // unclassified, unlabelled, unknown class and ectopic beats count
    addBeat('L', 12.0, {2});
    addBeat('?', 13.0, {3});
    addBeat('S', 14.0, {4});
    run();
    const TTrend& levels = slot<TTrend>("STLEVEL_TREND", 0);
    ASSERT_EQ(levels.count(), 4);
    EXPECT_EQ(levels.x(0), 11.0);
    EXPECT_EQ(slot<TValue>("STLEVEL_AVG", 0).value, 2.5 * 0.3125);
}

TEST_F(TSTAnalysisTest, EveryMinuteBeyondALimitIsOneEvent) {
    addMinute(0.0, {3, 3, 3, 3, 4});        // 1.0 mm: at the elevation limit, no event
    addMinute(60.0, {4});                   // 1.25: event
    addMinute(120.0, {-5, -5, -5, -5, -4}); // -1.5: at the depression limit, no event
    addMinute(180.0, {-4});                 // -1.25: within the depression limit, no event
    addMinute(4200.0, {8});                 // minute 70, hour 1: 2.5, event
    addMinute(4260.0, {8});                 // the same elevation a minute later: event
    addMinute(4320.0, {-6});                // -1.875: event, the greatest depression
    run();

    EXPECT_EQ(slot<TValue>("EVENT_COUNT", 0).value, 4.0);
    EXPECT_EQ(slot<TCountGroupTrend>("EVENT_COUNT_PER_HOUR", 0).y(0), 1.0);
    EXPECT_EQ(slot<TCountGroupTrend>("EVENT_COUNT_PER_HOUR", 0).y(1), 3.0);

    const TEvento& elevation = slot<TEvento>("MAX_ELEVATION", 0);
    EXPECT_EQ(elevation.time, 4200.0);  // the earlier of two equal minutes
    EXPECT_EQ(elevation.duration, 0.0);
    EXPECT_EQ(elevation.value, 2.5);
    const TEvento& depression = slot<TEvento>("MAX_DEPRESSION", 0);
    EXPECT_EQ(depression.time, 4320.0);
    EXPECT_EQ(depression.value, 1.875);  // positive millimetres

    EXPECT_EQ(slot<TMaxGroupTrend>("MAX_ELEVATION_PER_HOUR", 0).y(0), 1.25);
    EXPECT_EQ(slot<TMaxGroupTrend>("MAX_ELEVATION_PER_HOUR", 0).y(1), 2.5);
    EXPECT_EQ(slot<TMaxGroupTrend>("MAX_DEPRESSION_PER_HOUR", 0).y(0), 1.5);
    EXPECT_EQ(slot<TMaxGroupTrend>("MAX_DEPRESSION_PER_HOUR", 0).y(1), 1.875);

    // Channels without a level: no event, maxima 0.
    EXPECT_EQ(slot<TValue>("EVENT_COUNT", 1).value, 0.0);
    EXPECT_EQ(slot<TEvento>("MAX_ELEVATION", 1).value, 0.0);
    EXPECT_EQ(slot<TEvento>("MAX_DEPRESSION", 1).time, 0.0);

    // A second run over the same beats gives the same figures, not doubled ones.
    run();
    EXPECT_EQ(slot<TValue>("EVENT_COUNT", 0).value, 4.0);
    EXPECT_EQ(slot<TTrend>("STLEVEL_TREND", 0).count(), 15);
    EXPECT_EQ(slot<TEvento>("MAX_ELEVATION", 0).time, 4200.0);
}

TEST_F(TSTAnalysisTest, OnlyDepressionsLeaveTheElevationsAtZero) {
    addMinute(0.0, {-2});
    addMinute(60.0, {-8});
    run();
    const TEvento& elevation = slot<TEvento>("MAX_ELEVATION", 0);
    EXPECT_EQ(elevation.time + elevation.duration + elevation.value, 0.0);
    EXPECT_EQ(slot<TMaxGroupTrend>("MAX_ELEVATION_PER_HOUR", 0).y(0), 0.0);
    EXPECT_EQ(slot<TMaxGroupTrend>("MAX_DEPRESSION_PER_HOUR", 0).y(0), 2.5);
    EXPECT_EQ(slot<TEvento>("MAX_DEPRESSION", 0).time, 60.0);
}

TEST_F(TSTAnalysisTest, BeatsAfterTheLastHourCountOnlyInTheMeanAndTheTrend) {
    addMinute(7200.0, {8});
    run();
    EXPECT_EQ(slot<TValue>("STLEVEL_AVG", 0).value, 2.5);
    EXPECT_EQ(slot<TTrend>("STLEVEL_TREND", 0).count(), 1);
    EXPECT_EQ(slot<TValue>("EVENT_COUNT", 0).value, 0.0);
    EXPECT_EQ(slot<TEvento>("MAX_ELEVATION", 0).value, 0.0);

    analysis_.setHourCount(0);
    run();
    EXPECT_EQ(slot<TAvgGroupTrend>("STLEVEL_PER_MINUTE", 0).count(), 0);
    EXPECT_EQ(slot<TMaxGroupTrend>("MAX_ELEVATION_PER_HOUR", 0).count(), 0);
    EXPECT_EQ(slot<TValue>("STLEVEL_AVG", 0).value, 2.5);
}
