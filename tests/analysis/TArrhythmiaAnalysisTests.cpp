/*
 * Checks how TArrhythmiaAnalysis turns beat rates into bradycardia and tachycardia episodes. An
 * episode opens at a beat beyond a limit, closes at the first beat that no longer qualifies, and
 * is kept if it lasts at least five seconds and no deleted stretch covers it. The tests add beats
 * with chosen rates to a BeatStudy, set the hour count and any source of deleted stretches, run
 * the analysis, and then compare the event lists, totals and hourly trends, which have to agree
 * with each other.
 */
#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"
#include "analysis/TArrhythmiaAnalysis.h"

using namespace zazudi;
using namespace zazudi::analysis;

class TArrhythmiaAnalysisTest : public ::testing::Test {
protected:
    TArrhythmiaAnalysisTest() { analysis_.setHourCount(2); }

    double value(const char* key) const { return analysis_.findResult<TValue>(key)->value; }
    const std::vector<TEvento>& events(const char* key) const { return analysis_.findResult<TEventList>(key)->events; }
    const TGroupTrend& trend(const char* key) const { return *analysis_.findResult<TGroupTrend>(key); }

    // Beats at rate bpm every spacing seconds from start while below end; returns the next time.
    double addRun(double start, double end, double bpm, double spacing = 0.7) {
        double t = start;
        // The small margin keeps rounding in the repeated additions from producing an extra beat
        // at end. From 0 to 10 s at 0.7 s spacing this adds 15 beats, the last at 9.8 s, and 10.5
        // is returned, ready for the closing beat.
        for (; t < end - 1e-9; t += spacing) study_.addRate(t, bpm);
        return t;
    }

    test::BeatStudy study_;
    TArrhythmiaAnalysis analysis_ {60, 120};
};

struct DurationCase {
    const char* name;
    double start;
    // Time of the beat that ends the episode. It counts towards the duration but not towards the
    // episode's beats.
    double closing;
    bool recorded;
};

void PrintTo(const DurationCase& row, std::ostream* out) { *out << row.name; }

class ArrhythmiaDurations : public ::testing::TestWithParam<DurationCase> {};

TEST_P(ArrhythmiaDurations, AnEpisodeNeedsFiveSecondsUpToItsClosingBeat) {
    const DurationCase& row = GetParam();
    test::BeatStudy study;
    TArrhythmiaAnalysis analysis(60, 120);
    analysis.setHourCount(1);
    study.addRate(row.start, 59.5);
    study.addRate((row.start + row.closing) / 2.0, 59.5);
    // A rate equal to the limit is no longer bradycardia, so this beat closes the episode opened
    // at 59.5.
    study.addRate(row.closing, 60.0);
    study.run({&analysis});
    const auto& brady = analysis.findResult<TEventList>("BRADY_EVENTS")->events;
    EXPECT_EQ(brady.size(), row.recorded ? 1u : 0u);
    EXPECT_EQ(analysis.findResult<TValue>("BRADY_COUNT")->value, row.recorded ? 1.0 : 0.0);
    EXPECT_EQ(analysis.findResult<TGroupTrend>("BRADY_COUNT_PER_HOUR")->y(0), row.recorded ? 1.0 : 0.0);
    // Beats reach the hourly trend only with a recorded episode: the two slow ones if it is long
    // enough, otherwise none.
    EXPECT_EQ(analysis.findResult<TGroupTrend>("BRADY_BEAT_COUNT_PER_HOUR")->y(0), row.recorded ? 2.0 : 0.0);
    if (row.recorded) {
        EXPECT_DOUBLE_EQ(brady[0].time, row.start);
        EXPECT_DOUBLE_EQ(brady[0].duration, row.closing - row.start);
        EXPECT_EQ(brady[0].value, 59.5);
    }
}

// The last two cases bound the tolerance of the five-second test: it must absorb rounding in the
// subtraction, yet still reject 4.999 s, one millisecond short.
INSTANTIATE_TEST_SUITE_P(Durations, ArrhythmiaDurations,
                         ::testing::Values(DurationCase {"FourPointNine", 10.0, 14.9, false},
                                           DurationCase {"FivePointZero", 10.0, 15.0, true},
                                           // 8.014 - 3.014 is a few ulps below 5 in doubles
                                           DurationCase {"FiveFromMillisecondTimes", 3.014, 8.014, true},
                                           DurationCase {"FourPointNineNineNine", 3.014, 8.013, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TArrhythmiaAnalysisTest, ARateAtALimitIsNeitherBradycardiaNorTachycardia) {
    // Both stretches last 10 s, long enough to be recorded if a limit itself counted as beyond the
    // limit.
    addRun(0.0, 10.0, 60.0);
    addRun(10.0, 20.0, 120.0);
    study_.addRate(20.0, 90.0);
    study_.run({&analysis_});
    EXPECT_EQ(value("BRADY_COUNT"), 0.0);
    EXPECT_EQ(value("TACHY_COUNT"), 0.0);
}

TEST_F(TArrhythmiaAnalysisTest, TheClosingBeatOpensAnEpisodeOfTheOtherKind) {
    study_.addRate(0.0, 50.0);
    study_.addRate(3.0, 45.0);
    study_.addRate(6.0, 130.0);  // closes the bradycardia episode and opens a tachycardia one
    study_.addRate(9.0, 150.0);
    study_.addRate(11.0, 100.0);
    study_.run({&analysis_});
    ASSERT_EQ(events("BRADY_EVENTS").size(), 1u);
    EXPECT_EQ(events("BRADY_EVENTS")[0].time, 0.0);
    EXPECT_EQ(events("BRADY_EVENTS")[0].duration, 6.0);
    EXPECT_EQ(events("BRADY_EVENTS")[0].value, 45.0);  // the lowest rate, the opening beat included
    ASSERT_EQ(events("TACHY_EVENTS").size(), 1u);
    EXPECT_EQ(events("TACHY_EVENTS")[0].time, 6.0);
    // The duration of 5 s, from 6.0 to 11.0, is just enough. Were the episode opened only at the
    // beat at 9.0, it would last 2 s and be dropped.
    EXPECT_EQ(events("TACHY_EVENTS")[0].duration, 5.0);
    EXPECT_EQ(events("TACHY_EVENTS")[0].value, 150.0);
    EXPECT_EQ(trend("TACHY_BEAT_COUNT_PER_HOUR").y(0), 2.0);
    EXPECT_EQ(trend("BRADY_BEAT_COUNT_PER_HOUR").y(0), 2.0);
}

TEST_F(TArrhythmiaAnalysisTest, ABeatWithoutARateSplitsAnEpisode) {
    double t = addRun(100.0, 107.0, 140.0);
    // A rate of 0 stands for no rate and closes the episode after about 7 s. The second part runs
    // from about 107.7 to 111.2 s, only 3.5 s, and is dropped.
    study_.addRate(t, 0.0);
    t = addRun(t + 0.7, t + 4.0, 140.0);
    study_.addRate(t, 80.0);
    study_.run({&analysis_});
    ASSERT_EQ(events("TACHY_EVENTS").size(), 1u);  // the second part lasted less than 5 s
    EXPECT_EQ(events("TACHY_EVENTS")[0].time, 100.0);
    EXPECT_EQ(value("TACHY_COUNT"), 1.0);
}

TEST_F(TArrhythmiaAnalysisTest, AnEpisodeCountsWhollyInTheHourOfItsClosingBeat) {
    // The beats run from 3590 s and the closing one falls at 3620 s. Although 14 of the 40 lie
    // before 3600 s, all are counted in hour 1; TAbnormalBeatAnalysis, in contrast, files a pair
    // under the hour of its first beat.
    const double closing = addRun(3590.0, 3620.0, 130.0, 0.75);  // 40 beats
    study_.addRate(closing, 90.0);
    study_.run({&analysis_});
    EXPECT_EQ(trend("TACHY_COUNT_PER_HOUR").y(0), 0.0);
    EXPECT_EQ(trend("TACHY_COUNT_PER_HOUR").y(1), 1.0);
    EXPECT_EQ(trend("TACHY_BEAT_COUNT_PER_HOUR").y(0), 0.0);
    EXPECT_EQ(trend("TACHY_BEAT_COUNT_PER_HOUR").y(1), 40.0);
}

TEST_F(TArrhythmiaAnalysisTest, AnEpisodeStillOpenAtTheEndIsNotRecorded) {
    // Thirty seconds would be long enough, but without a closing beat the episode has no end and
    // leaves neither event nor count.
    addRun(0.0, 30.0, 40.0);
    study_.run({&analysis_});
    EXPECT_TRUE(events("BRADY_EVENTS").empty());
    EXPECT_EQ(value("BRADY_COUNT"), 0.0);
}

TEST_F(TArrhythmiaAnalysisTest, ClosingOutsideTheHoursKeepsTheEventButNotTheHourlyCounts) {
    // The episode begins within hour 1, but its closing beat falls at about 7201.2 s, past the two
    // hours, so there is no bin to count it in.
    const double closing = addRun(7190.0, 7201.0, 45.0);
    study_.addRate(closing, 70.0);
    study_.run({&analysis_});
    EXPECT_EQ(value("BRADY_COUNT"), 1.0);
    EXPECT_EQ(trend("BRADY_COUNT_PER_HOUR").y(1), 0.0);
    EXPECT_EQ(trend("BRADY_BEAT_COUNT_PER_HOUR").y(1), 0.0);
}

TEST_F(TArrhythmiaAnalysisTest, ASecondRunGivesTheSameResults) {
    double t = addRun(0.0, 20.0, 45.0);
    t = addRun(t, 40.0, 150.0, 0.4);
    study_.addRate(t, 80.0);
    study_.run({&analysis_});
    // Running again over the same beats must start from empty lists and zeroed counts;
    // carried-over state would double the figures below.
    study_.run({&analysis_});
    EXPECT_EQ(events("BRADY_EVENTS").size(), 1u);
    EXPECT_EQ(events("TACHY_EVENTS").size(), 1u);
    EXPECT_EQ(value("BRADY_COUNT"), 1.0);
    EXPECT_EQ(value("TACHY_COUNT"), 1.0);
    EXPECT_EQ(trend("TACHY_COUNT_PER_HOUR").y(0), 1.0);
    EXPECT_EQ(analysis_.bradycardiaBPMLimit, 60);
    EXPECT_EQ(analysis_.tachycardiaBPMLimit, 120);
}

// A bradycardia episode from 10 s to its closing beat at 20 s, nine beats, and a stretch the
// physician deleted.
struct DeletedCase {
    const char* name;
    const char* eventsKey;
    // Start time and duration in seconds, not start and end: {8.0, 14.0} reaches from 8 to 22 s.
    EventStretch stretch;
    bool recorded;
};

void PrintTo(const DeletedCase& row, std::ostream* out) { *out << row.name; }

class ArrhythmiaDeletedEpisodes : public ::testing::TestWithParam<DeletedCase> {};

TEST_P(ArrhythmiaDeletedEpisodes, AnEpisodeWithinADeletedStretchLeavesNoTrace) {
    const DeletedCase& row = GetParam();
    test::BeatStudy study;
    TArrhythmiaAnalysis analysis(60, 120);
    analysis.setHourCount(1);
    // Ten slow beats at 10 to 19 s; the beat at 20 s closes them, which gives the count of 10
    // expected below.
    for (int k = 0; k < 10; ++k) study.addRate(10.0 + k, k == 4 ? 42.0 : 45.0);
    study.addRate(20.0, 80.0);
    // The callback is called during the run with the key of an event list, so it has to be set
    // beforehand. The captured row outlives that run.
    analysis.setDeletedEpisodes([&row](std::string_view key) {
        return key == row.eventsKey ? std::vector<EventStretch>{row.stretch} : std::vector<EventStretch>{};
    });
    study.run({&analysis});
    EXPECT_EQ(analysis.findResult<TEventList>("BRADY_EVENTS")->events.size(), row.recorded ? 1u : 0u);
    EXPECT_EQ(analysis.findResult<TValue>("BRADY_COUNT")->value, row.recorded ? 1.0 : 0.0);
    EXPECT_EQ(analysis.findResult<TGroupTrend>("BRADY_COUNT_PER_HOUR")->y(0), row.recorded ? 1.0 : 0.0);
    EXPECT_EQ(analysis.findResult<TGroupTrend>("BRADY_BEAT_COUNT_PER_HOUR")->y(0), row.recorded ? 10.0 : 0.0);
}

// A stretch removes an episode only if it covers it from start to closing beat and belongs to the
// same list. From 8 to 22 s covers 10 to 20 s, but 10 to 19 s and 11 to 20 s each leave a second
// uncovered, so the episode stays whole. The second case lies 0.4 microseconds inside at both ends
// and still counts as covering.
INSTANTIATE_TEST_SUITE_P(
    Deleted, ArrhythmiaDeletedEpisodes,
    ::testing::Values(DeletedCase {"TheEpisodeItself", "BRADY_EVENTS", {10.0, 10.0}, false},
                      // both ends a little inside half a millisecond off
                      DeletedCase {"WithinHalfAMillisecond", "BRADY_EVENTS", {10.0000004, 9.9999992}, false},
                      // what a later edit left of a longer deleted episode
                      DeletedCase {"ShortenedSince", "BRADY_EVENTS", {8.0, 14.0}, false},
                      DeletedCase {"ReachesPastTheEnd", "BRADY_EVENTS", {10.0, 9.0}, true},
                      DeletedCase {"BeginsBeforeTheStart", "BRADY_EVENTS", {11.0, 9.0}, true},
                      DeletedCase {"ATachycardiaStretch", "TACHY_EVENTS", {10.0, 10.0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TArrhythmiaAnalysisTest, DeletionsAreAskedForAtEveryRun) {
    double t = addRun(0.0, 20.0, 45.0);
    t = addRun(t, 40.0, 150.0, 0.4);
    study_.addRate(t, 80.0);
    std::vector<EventStretch> deletedTachy;
    int asked = 0;
    // Captures by reference, so a stretch added to deletedTachy later is seen by the next run
    // without setting the callback again.
    analysis_.setDeletedEpisodes([&](std::string_view key) {
        ++asked;
        return key == "TACHY_EVENTS" ? deletedTachy : std::vector<EventStretch>{};
    });
    study_.run({&analysis_});
    ASSERT_EQ(events("TACHY_EVENTS").size(), 1u);
    // A copy, because the next run rebuilds the list this event comes from.
    const TEvento tachycardia = events("TACHY_EVENTS")[0];

    deletedTachy.push_back({tachycardia.time, tachycardia.duration});
    study_.run({&analysis_});
    EXPECT_TRUE(events("TACHY_EVENTS").empty());
    EXPECT_EQ(value("TACHY_COUNT"), 0.0);
    EXPECT_EQ(trend("TACHY_COUNT_PER_HOUR").y(0), 0.0);
    // The deletion was given for the tachycardia list only, so the bradycardia episode stays.
    EXPECT_EQ(events("BRADY_EVENTS").size(), 1u);
    // Two runs, each asking once for the bradycardia and once for the tachycardia list.
    EXPECT_EQ(asked, 4);  // each list once a run, not once an episode
}
