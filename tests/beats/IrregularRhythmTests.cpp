/*
 * Feeds made-up interval sequences to IrregularRhythm and checks which moments it calls irregular.
 * Repeating patterns must stay regular however much they swing, and random intervals must be
 * found, even when an episode straddles two stretches. Times are built by adding up intervals, so
 * each interval is entered at the time it ends, except in the steady 0.8 s runs, which enter the
 * time first and then advance.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "beats/IrregularRhythm.h"

using namespace zazudi::beats;

namespace {

// Intervals repeating the pattern from time 0 for the given seconds.
IrregularRhythm rhythmOf(const std::vector<double>& pattern, double seconds) {
    // The test is made before the interval is added, so the last one may end a little past the
    // given seconds.
    IrregularRhythm rhythm;
    double timeS = 0.0;
    for (std::size_t i = 0; timeS < seconds; ++i) {
        const double rrS = pattern[i % pattern.size()];
        timeS += rrS;
        rhythm.addInterval(timeS, rrS);
    }
    return rhythm;
}

// Atrial fibrillation: every interval drawn anew between 0.4 and 1.2 s.
std::vector<double> fibrillation(std::size_t count) {
    // The fixed seed repeats the same draws on each call, so a larger count only continues the
    // same sequence.
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> interval(0.4, 1.2);
    std::vector<double> intervals(count);
    for (double& rrS : intervals) rrS = interval(generator);
    return intervals;
}

struct RhythmCase {
    const char* name;
    std::vector<double> pattern;
    bool irregular;
};

class IrregularRhythmCases : public ::testing::TestWithParam<RhythmCase> {};

} // namespace

TEST_P(IrregularRhythmCases, OnlyFibrillationIsIrregular) {
    const RhythmCase& row = GetParam();
    EXPECT_EQ(rhythmOf(row.pattern, IrregularRhythm::stretchS).irregularAt(300.0), row.irregular);
}

// Bigeminy jumps 0.6 s at every beat and is still expected to be regular, so the size of the
// changes alone cannot decide. The 997 drawn intervals average 0.8 s, about 800 s before the
// pattern would repeat.
INSTANTIATE_TEST_SUITE_P(
    Rhythms, IrregularRhythmCases,
    ::testing::Values(RhythmCase{"Sinus", {0.80, 0.82, 0.79, 0.81, 0.80}, false},
                      RhythmCase{"SinusArrhythmia", {0.70, 0.75, 0.80, 0.85, 0.90, 0.85, 0.80, 0.75}, false},
                      RhythmCase{"Bigeminy", {0.50, 1.10}, false},
                      RhythmCase{"Trigeminy", {0.80, 0.50, 1.10}, false},
                      RhythmCase{"Fibrillation", fibrillation(997), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IrregularRhythm, EachStretchIsJudgedOnItsOwnAndAFewIntervalsSayNothing) {
    IrregularRhythm rhythm;
    double timeS = 0.0;
    for (const double rrS : fibrillation(800)) {
        if (timeS >= IrregularRhythm::stretchS) break;
        timeS += rrS;
        rhythm.addInterval(timeS, rrS);
    }
    // Time is set back to the exact boundary, so the steady rhythm begins with the second stretch
    // even if the last drawn interval ended beyond it.
    for (timeS = IrregularRhythm::stretchS; timeS < 2 * IrregularRhythm::stretchS; timeS += 0.8) {
        rhythm.addInterval(timeS, 0.8);
    }
    EXPECT_TRUE(rhythm.irregularAt(100.0));
    EXPECT_FALSE(rhythm.irregularAt(IrregularRhythm::stretchS + 100.0));
    // No interval was entered near this time, and an empty stretch must count as not irregular.
    EXPECT_FALSE(rhythm.irregularAt(5 * IrregularRhythm::stretchS));

    IrregularRhythm few;
    timeS = 0.0;
    // Twenty intervals of 0.4 to 1.2 s cover 8 to 24 s, so 5 s lies among them: the answer is
    // false for want of intervals, not of irregularity.
    for (const double rrS : fibrillation(20)) few.addInterval(timeS += rrS, rrS);
    EXPECT_FALSE(few.irregularAt(5.0));
}

// Fibrillation from the middle of one stretch to the middle of the next: half of each, so neither
// stretch alone shows it, while the sinus rhythm minutes away stays regular.
TEST(IrregularRhythm, AnEpisodeAcrossTwoStretchesIsFound) {
    const double stretch = IrregularRhythm::stretchS;
    IrregularRhythm rhythm;
    double timeS = 0.0;
    for (; timeS < 0.5 * stretch; timeS += 0.8) rhythm.addInterval(timeS, 0.8);
    // timeS runs on through the three loops, so the rhythms join without a gap. The 2000 draws
    // last about 1600 s on average, and the break cuts them off at 1.5 stretches.
    for (const double rrS : fibrillation(2000)) {
        if (timeS >= 1.5 * stretch) break;
        rhythm.addInterval(timeS += rrS, rrS);
    }
    for (; timeS < 2.5 * stretch; timeS += 0.8) rhythm.addInterval(timeS, 0.8);
    EXPECT_TRUE(rhythm.irregularAt(0.9 * stretch));
    EXPECT_TRUE(rhythm.irregularAt(1.1 * stretch));
    EXPECT_FALSE(rhythm.irregularAt(0.1 * stretch));
    EXPECT_FALSE(rhythm.irregularAt(2.2 * stretch));
}
