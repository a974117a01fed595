/*
 * Feeds hand-made beat sequences to TAbnormalBeatAnalysis and checks how it groups consecutive
 * beats of one class into isolated beats, pairs, triplets and runs. Each test puts beats on a
 * BeatStudy, runs the analysis through it and reads the results back by key. The hour count has to
 * be set before the run, since the run fills the hour and minute bins it defines. The study keeps
 * its beats between runs, so a second run sees the earlier beats again together with those added
 * since.
 */
#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"
#include "analysis/TAbnormalBeatAnalysis.h"

using namespace zazudi;
using namespace zazudi::analysis;

namespace {

// The key must name a result registered as a TValue, because the pointer is dereferenced straight
// away; the two helpers below ask the same of their classes.
double value(const TZazudiAnalysis& analysis, const char* key) { return analysis.findResult<TValue>(key)->value; }

const TGroupTrend& trend(const TZazudiAnalysis& analysis, const char* key) {
    return *analysis.findResult<TGroupTrend>(key);
}

const std::vector<TEvento>& events(const TZazudiAnalysis& analysis, const char* key) {
    return analysis.findResult<TEventList>(key)->events;
}

// Sums all bins, so a test can check how many entries landed in a trend without knowing where. A
// trend without bins gives 0.
double binTotal(const TGroupTrend& trend) {
    double total = 0.0;
    for (int i = 0; i < trend.count(); ++i) total += trend.y(i);
    return total;
}

} // namespace

struct SequenceCase {
    const char* name;
    int beatType;
    const char* beats;  // kind letters, one second apart
    // closedSequences counts isolated beats too: with beat type 1, "VSVN" holds two sequences of
    // one beat each, so it is 2 while pairs, triplets and runs stay 0.
    double total, pairs, triplets, runs, closedSequences;
};

void PrintTo(const SequenceCase& row, std::ostream* out) { *out << row.name; }

class AbnormalBeatSequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(AbnormalBeatSequences, GroupConsecutiveMatchingBeats) {
    const SequenceCase& row = GetParam();
    test::BeatStudy study;
    TAbnormalBeatAnalysis analysis(row.beatType);
    analysis.setHourCount(1);
    study.addSequence(row.beats, 1.0, 1.0);
    study.run({&analysis});
    EXPECT_EQ(value(analysis, "TOTAL_COUNT"), row.total);
    EXPECT_EQ(value(analysis, "PAIR_COUNT"), row.pairs);
    EXPECT_EQ(value(analysis, "TRIPLET_COUNT"), row.triplets);
    EXPECT_EQ(value(analysis, "RUN_COUNT"), row.runs);
    // Every closed sequence adds one entry here whatever its length, whereas the hourly total
    // below adds one per matching beat.
    EXPECT_EQ(binTotal(trend(analysis, "EVENTS_PER_MINUTE")), row.closedSequences);
    EXPECT_EQ(binTotal(trend(analysis, "TOTAL_COUNT_PER_HOUR")), row.total);
    EXPECT_EQ(events(analysis, "PAIR_EVENTS").size(), row.pairs);
    EXPECT_EQ(events(analysis, "TRIPLET_EVENTS").size(), row.triplets);
    EXPECT_EQ(events(analysis, "RUN_EVENTS").size(), row.runs);
}

// The total counts beats as they match, but a sequence is classified only when another beat closes
// it. In "NVVNVVV" the total is 5, yet only the pair is recorded because nothing follows the last
// three.
INSTANTIATE_TEST_SUITE_P(
    Sequences, AbnormalBeatSequences,
    ::testing::Values(SequenceCase {"PairVVN", 1, "VVN", 2, 1, 0, 0, 1}, SequenceCase {"IsolatedVN", 1, "VN", 1, 0, 0, 0, 1},
                      SequenceCase {"TripletIsNoRun", 1, "NVVVN", 3, 0, 1, 0, 1},
                      SequenceCase {"RunOfFour", 1, "VVVVN", 4, 0, 0, 1, 1},
                      SequenceCase {"PvcSeesVSVNAsTwoIsolated", 1, "VSVN", 2, 0, 0, 0, 2},
                      SequenceCase {"PsvcSeesVSVNAsOneIsolated", 3, "VSVN", 1, 0, 0, 0, 1},
                      SequenceCase {"DeletedBeatInsideAPair", 1, "VxVN", 2, 1, 0, 0, 1},
                      SequenceCase {"UnclassifiedBeatSplitsAPair", 1, "V0VN", 2, 0, 0, 0, 2},
                      SequenceCase {"UnlabelledAndMissingClassesMatchNothing", 1, "VL?VVN", 3, 1, 0, 0, 2},
                      SequenceCase {"OpenAtTheEndIsNotClosed", 1, "NVVNVVV", 5, 1, 0, 0, 1},
                      SequenceCase {"NonMatchingAfterNonMatchingRecordsNothing", 1, "NNFNP", 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class TAbnormalBeatAnalysisTest : public ::testing::Test {
protected:
    // Two hours cover the times from 0 s up to, but not including, 7200 s.
    TAbnormalBeatAnalysisTest() { pvc_.setHourCount(2); }
    test::BeatStudy study_;
    TAbnormalBeatAnalysis pvc_ {1};
};

TEST_F(TAbnormalBeatAnalysisTest, ASequenceRunsFromItsFirstBeatToTheClosingBeat) {
    study_.add('N', 10.0);
    study_.add('V', 11.0);
    study_.add('x', 11.5);  // deleted: not seen, does not close
    study_.add('V', 12.0);
    study_.add('N', 13.25);
    study_.run({&pvc_});
    ASSERT_EQ(events(pvc_, "PAIR_EVENTS").size(), 1u);
    const TEvento& pair = events(pvc_, "PAIR_EVENTS")[0];
    EXPECT_EQ(pair.time, 11.0);
    // Measured up to the closing beat, 13.25 - 11.0, and not to the last matching beat at 12.0.
    EXPECT_EQ(pair.duration, 2.25);
    EXPECT_EQ(pair.value, 2.0);
    EXPECT_EQ(pair.tag, 0);
    EXPECT_TRUE(pair.caption.empty());
}

TEST_F(TAbnormalBeatAnalysisTest, TheFirstOfTheLongestRunsStays) {
    study_.addSequence("VVVVVN", 100.0, 1.0);
    study_.addSequence("VVVVVN", 200.0, 1.0);
    study_.run({&pvc_});
    EXPECT_EQ(value(pvc_, "RUN_COUNT"), 2.0);
    // The pointer is read again after the second run below, so this test also needs the result
    // object to stay in place and be updated there.
    const auto* maxRun = pvc_.findResult<TEvento>("MAX_RUN");
    EXPECT_EQ(maxRun->time, 100.0);
    EXPECT_EQ(maxRun->duration, 5.0);
    EXPECT_EQ(maxRun->value, 5.0);
    ASSERT_EQ(events(pvc_, "RUN_EVENTS").size(), 2u);
    EXPECT_EQ(events(pvc_, "RUN_EVENTS")[1].time, 200.0);

    // The study now holds runs of 5, 5 and 6 beats. Only a strictly longer run replaces the
    // maximum, so the third one takes over from the first.
    study_.addSequence("VVVVVVN", 300.0, 1.0);
    study_.run({&pvc_});
    EXPECT_EQ(maxRun->time, 300.0);
    EXPECT_EQ(maxRun->value, 6.0);
    EXPECT_EQ(value(pvc_, "RUN_COUNT"), 3.0);  // a second run starts from nothing
}

TEST_F(TAbnormalBeatAnalysisTest, APairAcrossAnHourCountsInTheHourOfItsFirstBeat) {
    study_.add('V', 3599.9);
    study_.add('V', 3600.5);
    study_.add('N', 3601.2);
    study_.run({&pvc_});
    // Single beats are binned by their own time, one in each hour, while the pair goes as a whole
    // to hour 0 and to minute 59, where 3599.9 s lies.
    const TGroupTrend& total = trend(pvc_, "TOTAL_COUNT_PER_HOUR");
    EXPECT_EQ(total.y(0), 1.0);
    EXPECT_EQ(total.y(1), 1.0);
    EXPECT_EQ(trend(pvc_, "PAIR_COUNT_PER_HOUR").y(0), 1.0);
    EXPECT_EQ(trend(pvc_, "PAIR_COUNT_PER_HOUR").y(1), 0.0);
    EXPECT_EQ(trend(pvc_, "EVENTS_PER_MINUTE").y(59), 1.0);
    EXPECT_EQ(binTotal(trend(pvc_, "EVENTS_PER_MINUTE")), 1.0);
    EXPECT_NEAR(events(pvc_, "PAIR_EVENTS")[0].duration, 1.3, 1e-9);
}

TEST_F(TAbnormalBeatAnalysisTest, BeatsOutsideTheHoursCountOnlyInTheTotals) {
    study_.addSequence("VVN", 7200.0, 1.0);
    study_.run({&pvc_});
    EXPECT_EQ(value(pvc_, "TOTAL_COUNT"), 2.0);
    EXPECT_EQ(value(pvc_, "PAIR_COUNT"), 1.0);
    EXPECT_EQ(binTotal(trend(pvc_, "TOTAL_COUNT_PER_HOUR")), 0.0);
    EXPECT_EQ(binTotal(trend(pvc_, "PAIR_COUNT_PER_HOUR")), 0.0);

    // With no hours there are no bins at all, but the counts and the event lists do not depend on
    // them.
    pvc_.setHourCount(0);
    study_.run({&pvc_});
    EXPECT_EQ(trend(pvc_, "EVENTS_PER_MINUTE").count(), 0);
    EXPECT_EQ(value(pvc_, "PAIR_COUNT"), 1.0);
    EXPECT_EQ(events(pvc_, "PAIR_EVENTS").size(), 1u);
}

TEST_F(TAbnormalBeatAnalysisTest, WithoutARunMaxRunStaysEmpty) {
    // Three beats are a triplet, one short of a run, so MAX_RUN keeps its zeros.
    study_.addSequence("NVVVN", 1.0, 1.0);
    study_.run({&pvc_});
    const auto* maxRun = pvc_.findResult<TEvento>("MAX_RUN");
    EXPECT_EQ(maxRun->time, 0.0);
    EXPECT_EQ(maxRun->duration, 0.0);
    EXPECT_EQ(maxRun->value, 0.0);
}
