/*
 * Checks how the bigeminy and trigeminy analyses find episodes in beat sequences written as
 * strings, one letter per beat. A table of cases drives one shared test that picks the analysis,
 * runs the sequence and compares the count, the hourly count and each event's start and length. An
 * episode is recorded only once an established pattern breaks, so a pattern still running at the
 * end of the beats yields nothing. Separate tests cover the registered results, hour boundaries
 * and repeated runs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AnalysisTestSupport.h"
#include "analysis/TBigeminyAnalysis.h"
#include "analysis/TTrigeminyAnalysis.h"

using namespace zazudi;
using namespace zazudi::analysis;

namespace {

constexpr double kStart = 10.0;  // time of the first beat; one beat a second

// The index is the letter's position in the sequence string. A deleted beat 'x' takes up a
// position and a second too.
double beatTime(int index) { return kStart + index; }

} // namespace

struct PatternCase {
    const char* name;
    bool trigeminy;
    const char* beats;
    std::vector<std::pair<int, int>> episodes;  // per episode: index of its first V, of the beat marking its end
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages.
void PrintTo(const PatternCase& row, std::ostream* out) { *out << row.name; }

class PatternSequences : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternSequences, RecordAnEpisodeWhenTheEstablishedPatternBreaks) {
    const PatternCase& row = GetParam();
    test::BeatStudy study;
    std::unique_ptr<TZazudiAnalysis> analysis;
    if (row.trigeminy)
        analysis = std::make_unique<TTrigeminyAnalysis>();
    else
        analysis = std::make_unique<TBigeminyAnalysis>();
    const std::string name = row.trigeminy ? "TRIGEMINY" : "BIGEMINY";
    // Normal beats ahead of the first V that belong to the episode: one in bigeminy, two in
    // trigeminy.
    const double durations = row.trigeminy ? 2.0 : 1.0;
    analysis->setHourCount(1);
    study.addSequence(row.beats, kStart, 1.0);
    study.run({analysis.get()});

    const auto& events = analysis->findResult<TEventList>(name + "_EVENTS")->events;
    // The loop below indexes the expected episodes by event number, so a differing size must stop
    // the test here.
    ASSERT_EQ(events.size(), row.episodes.size());
    EXPECT_EQ(analysis->findResult<TValue>(name + "_COUNT")->value, static_cast<double>(row.episodes.size()));
    EXPECT_EQ(analysis->findResult<TGroupTrend>(name + "_COUNT_PER_HOUR")->y(0), static_cast<double>(row.episodes.size()));
    for (std::size_t i = 0; i < events.size(); ++i) {
        // For NVNVNN the first V is at 11 s, so the start is 11 s less one default duration. The
        // end mark is beat 5 at 15 s, and the length runs from that start to 15 s.
        const double start = beatTime(row.episodes[i].first) - durations * test::BeatStudy::defaultDuration;
        EXPECT_DOUBLE_EQ(events[i].time, start) << "episode " << i;
        EXPECT_DOUBLE_EQ(events[i].duration, beatTime(row.episodes[i].second) - start) << "episode " << i;
        EXPECT_EQ(events[i].value, 0.0);
        EXPECT_TRUE(events[i].caption.empty());
    }
}

// The end mark is not always the breaking beat. In NVNVNN it is, at index 5, but in NVNVNVV the
// second V in a row breaks the pattern and the end stays at the last fitting V, index 5. In
// NNVNNVNNN the third N breaks it at 8, and the end is the N at 7. Case names become test names,
// so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PatternSequences,
    ::testing::Values(
        PatternCase {"BigeminyBrokenByN", false, "NVNVNN", {{1, 5}}},
        PatternCase {"BigeminyBrokenByTwoV", false, "NVNVNVV", {{1, 5}}},
        PatternCase {"BigeminyNotYetEstablished", false, "NVNVS", {}},
        PatternCase {"BigeminyLongRunEndsAtTheLastV", false, "NVNVNVNVNVNV0", {{1, 11}}},
        PatternCase {"BigeminyDeletedBeatIsNotSeen", false, "NVNxVNN", {{1, 6}}},
        PatternCase {"BigeminyStillRunningAtTheEnd", false, "NVNVNVN", {}},
        PatternCase {"BigeminyStartsAtTheLastNBeforeV", false, "NNNVNVNF", {{3, 7}}},
        PatternCase {"BigeminyUnlabelledClassBreaks", false, "NVNVNL", {{1, 5}}},
        PatternCase {"TrigeminyBrokenByThirdN", true, "NNVNNVNNN", {{2, 7}}},
        PatternCase {"TrigeminyLastTwoNBeginTheNext", true, "NNVNNVNNNVNNVNS", {{2, 7}, {9, 14}}},
        PatternCase {"TrigeminyNotYetEstablished", true, "NNVNNVF", {}},
        PatternCase {"TrigeminyBrokenByVInTheEndState", true, "NNVNNVNV", {{2, 7}}},
        PatternCase {"TrigeminyDeletedBeatIsNotSeen", true, "NNVNxNVNNN", {{2, 8}}},
        PatternCase {"TrigeminyStillRunningAtTheEnd", true, "NNVNNVNNVNNVN", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TBigeminyAnalysis, RegistersItsThreeResults) {
    TBigeminyAnalysis bigeminy;
    EXPECT_EQ(bigeminy.results.size(), 3u);
    EXPECT_NE(bigeminy.findResult<TValue>("BIGEMINY_COUNT"), nullptr);
    EXPECT_NE(bigeminy.findResult<TCountGroupTrend>("BIGEMINY_COUNT_PER_HOUR"), nullptr);
    EXPECT_NE(bigeminy.findResult<TEventList>("BIGEMINY_EVENTS"), nullptr);
    TTrigeminyAnalysis trigeminy;
    EXPECT_EQ(trigeminy.results.size(), 3u);
    EXPECT_NE(trigeminy.findResult<TValue>("TRIGEMINY_COUNT"), nullptr);
}

TEST(TBigeminyAnalysis, AnEpisodeCountsInTheHourOfItsStartAndAgainOnlyInItsOwnRun) {
    test::BeatStudy study;
    TBigeminyAnalysis analysis;
    analysis.setHourCount(4);
    // The first beat is at 10795.5 s and the first V at 10796.5 s, before the hour boundary at
    // 10800 s. The final N, which breaks the pattern, is at 10804.5 s.
    study.addSequence("NVNVNVNVNN", 3600.0 * 3 - 4.5, 1.0);  // starts in hour 2, ends in hour 3
    study.run({&analysis});
    study.run({&analysis});
    // This reference is read again after the hour count changes and another run, so the result
    // object must stay in place.
    const auto& perHour = *analysis.findResult<TGroupTrend>("BIGEMINY_COUNT_PER_HOUR");
    EXPECT_EQ(perHour.y(2), 1.0);
    EXPECT_EQ(perHour.y(3), 0.0);
    EXPECT_EQ(analysis.findResult<TValue>("BIGEMINY_COUNT")->value, 1.0);
    EXPECT_EQ(analysis.findResult<TEventList>("BIGEMINY_EVENTS")->events.size(), 1u);

    // Without hours there is no slot to count in, yet the episode still reaches the total.
    analysis.setHourCount(0);
    study.run({&analysis});
    EXPECT_EQ(perHour.count(), 0);
    EXPECT_EQ(analysis.findResult<TValue>("BIGEMINY_COUNT")->value, 1.0);
}
