/*
 * Checks how a beat class gathers its members and decides whether another beat belongs to it. The
 * fixture's addBeat stores a beat in the shared list and returns its id; the class takes that id,
 * reads the beat from the list and writes its own id back into it. Changes to a beat must
 * therefore reach the list before the class adds it. Waveforms come from a signal that repeats
 * every second, so beats on whole seconds look alike and the expected sums and templates can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BeatTestSupport.h"
#include "TestSupport.h"
#include "beats/TBeatClass.h"

using namespace zazudi::beats;
using zazudi::test::BasicLabels;
using zazudi::test::MemoryBeatList;

namespace {

constexpr int rate = 250;

// A triangle of height 100 and half-width 5 samples at every whole second on channels 0 and 2,
// pointing down on channel 1; the stretch after 16 s is flat.
int spikes(int channel, int index) {
    // The triangle at 16 s is cut at its peak: sample 3998 still has height 60, sample 4000 is
    // already 0.
    if (index >= 16 * rate) return 0;
    // Distance to the nearest whole second: index 249 gives 374 % 250 - 125 = -1, so 1, and index
    // 250 gives 0.
    const int distance = std::abs((index + rate / 2) % rate - rate / 2);
    const int height = std::max(0, 100 - 20 * distance);
    return channel == 1 ? -height : height;
}

class TBeatClassTest : public ::testing::Test {
protected:
    TBeatClassTest() : signal_(zazudi::test::makeSignal(folder_ / "s.ecg", 3, 20 * rate, spikes)) {}

    // A beat whose fiducial point is at t on every channel, with the polarities of the spikes.
    int addBeat(double t, double rr = 1.0, double averageRR = 1.0, std::array<int, 3> polarity = {1, -1, 1}) {
        // The id passed here is a placeholder; callers use the one that the list returns.
        TBeat beat(0, signal_.get());
        beat.time = t - 0.1;
        beat.duration = 0.5;
        beat.setValue(TBeat::RR, rr);
        beat.setValue(TBeat::AverageRR, averageRR);
        for (int c = 0; c < 3; ++c) {
            beat.setMeasure(c, TBeat::Fiducial, t);
            beat.setMeasure(c, TBeat::QrsPolarity, polarity[c]);
        }
        return beats_.addBeat(beat);
    }

    // Returns a copy, so a change to it counts only after updateBeat.
    TBeat beat(int id) {
        TBeat read;
        beats_.getBeat(id, read);
        return read;
    }

    // The folder must come before the signal, whose file is created in it.
    BasicLabels labels_;
    zazudi::test::TempFolder folder_;
    std::unique_ptr<zazudi::test::Signal> signal_;
    MemoryBeatList beats_;
};

} // namespace

TEST_F(TBeatClassTest, WindowStartsATenthOfASecondBeforeTheFiducialPoint) {
    const auto single = zazudi::test::makeSignal(folder_ / "one.ecg", 1, 4096,
                                                 [](int, int i) { return i == 2475 || i == 0 ? 100 : 0; });
    TBeatClass beatClass(1, single.get(), &beats_);
    EXPECT_EQ(beatClass.getTemplateLength(), 125);
    TBeat beat(0, single.get());

    // The start is cut, not rounded: 2476 would miss the spike at 2475. One spike of 100 in 125
    // samples gives the mean of 0.8 taken off below.
    beat.setMeasure(0, TBeat::Fiducial, 10.003);  // (10.003 - 0.1) x 250 = 2475.75: starts at 2475
    auto window = beatClass.getBeatWaveform(beat, 0);
    ASSERT_EQ(window.getCount(), 125);
    EXPECT_DOUBLE_EQ(window[0], 100.0 - 0.8);
    EXPECT_DOUBLE_EQ(window[1], -0.8);

    // (0.05 - 0.1) x 250 = -12.5 is cut towards zero. Rounding down to -13 would put sample 0 at
    // position 13 instead of 12.
    beat.setMeasure(0, TBeat::Fiducial, 0.05);  // starts at -12: twelve positions before the signal
    window = beatClass.getBeatWaveform(beat, 0);
    EXPECT_DOUBLE_EQ(window[11], -0.8);
    EXPECT_DOUBLE_EQ(window[12], 100.0 - 0.8);
}

TEST_F(TBeatClassTest, SumsFollowAddRemoveAndMerge) {
    TBeatClass first(1, signal_.get(), &beats_);
    const int a = addBeat(1.0, 0.8, 1.0);
    const int b = addBeat(2.0, 1.2, 1.0);
    TBeat withWidth = beat(b);
    withWidth.setMeasure(0, TBeat::QrsDuration, 0.1);
    withWidth.setValue(TBeat::PacemakerPulse, 500.0);
    // Must come before the class adds b, since the class gets only the id and takes the width and
    // the pacemaker pulse from the list.
    beats_.updateBeat(withWidth);

    first.addBeat(a);
    first.addBeat(b);
    // The same beat may be a member twice, and it then counts twice in every sum.
    first.addBeat(a);
    EXPECT_EQ(first.getBeatCount(), 3);
    EXPECT_DOUBLE_EQ(first.getAverageRR(), (0.8 + 1.2 + 0.8) / 3);
    // The difference is RR minus the average RR: -0.2 for a and 0.2 for b.
    EXPECT_DOUBLE_EQ(first.getAverageRRDifference(), (-0.2 + 0.2 - 0.2) / 3);
    EXPECT_DOUBLE_EQ(first.getAverageQRSDuration(0), 0.1 / 3) << "divided by every member";
    // The three members sum to -3 on this channel; the polarity is only the sign.
    EXPECT_EQ(first.getPolarity(1), -1);
    EXPECT_EQ(first.getPolaritySum(2), 3);
    EXPECT_TRUE(first.isPaced());
    EXPECT_EQ(beat(a).classId, 1);

    first.removeBeat(a);
    EXPECT_EQ(first.getBeatIds(), (std::vector<std::int32_t>{b, a})) << "only the first occurrence goes";
    EXPECT_DOUBLE_EQ(first.getAverageRR(), (1.2 + 0.8) / 2);
    // An id that is not a member changes nothing.
    first.removeBeat(77);
    EXPECT_EQ(first.getBeatCount(), 2);
    first.removeBeat(b);
    first.removeBeat(a);
    EXPECT_EQ(first.getBeatCount(), 0);
    EXPECT_EQ(first.getAverageRR(), 0.0);
    // Adding and subtracting doubles can leave a tiny rest in the sum, while the average of an
    // empty class is exactly 0.
    EXPECT_NEAR(first.getRRSum(), 0.0, 1e-12);
    EXPECT_TRUE(first.isPaced()) << "paced is never cleared";
    EXPECT_EQ(first.getTemplate(0).sumOfSquares(), 0.0);

    first.addBeat(a);
    const int c = addBeat(6.0);
    TBeatClass second(2, signal_.get(), &beats_);
    second.addBeat(c);
    second.mergeFrom(first);
    EXPECT_EQ(second.getBeatIds(), (std::vector<std::int32_t>{c, a}));
    EXPECT_EQ(first.getBeatIds(), (std::vector<std::int32_t>{a})) << "the source keeps its members";
    // Both classes now list a, but the beat itself names the class it was merged into.
    EXPECT_EQ(beat(a).classId, 2);
    EXPECT_DOUBLE_EQ(second.getRRSum(), 1.0 + 0.8);
    EXPECT_EQ(second.getPolaritySum(0), 2);
    EXPECT_FALSE(second.isPaced()) << "merging does not carry the paced flag";
}

// Polarity sums come from the class file as they stand: the largest a damaged file can hold must
// stay at the limit through merging, adding and removing, keeping its sign.
TEST_F(TBeatClassTest, PolaritySumsFromAFileSaturateInsteadOfWrapping) {
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    TBeatClass first(1, signal_.get(), &beats_);
    TBeatClass second(2, signal_.get(), &beats_);
    // Sets the sums directly, as a class file could hold them, without members behind them.
    first.setPolaritySum(0, most);
    second.setPolaritySum(0, most);
    first.setPolaritySum(1, least);
    second.setPolaritySum(1, least);
    // Doubling either sum would leave the 32-bit range, so each stays at its limit.
    first.mergeFrom(second);
    const int added = addBeat(3.0);
    first.addBeat(added);
    EXPECT_EQ(first.getPolaritySum(0), most);
    EXPECT_EQ(first.getPolaritySum(1), least);
    // The added beat left the sums at their limits, yet removing it takes its 1 and -1 off again.
    // Add and remove thus do not cancel out at a limit.
    first.removeBeat(added);
    EXPECT_EQ(first.getPolaritySum(0), most - 1);
    EXPECT_EQ(first.getPolaritySum(1), least + 1);
    EXPECT_EQ(first.getPolarity(0), 1);
    EXPECT_EQ(first.getPolarity(1), -1);
}

TEST_F(TBeatClassTest, TemplateIsTheUnitNormAverageWaveform) {
    TBeatClass beatClass(1, signal_.get(), &beats_);
    beatClass.addBeat(addBeat(3.0));
    beatClass.addBeat(addBeat(4.0));
    // Both members have the same waveform, so their average is that of either one. Id 0 is the
    // first beat put in the list.
    auto expected = beatClass.getBeatWaveform(beat(0), 2);
    expected.normalize();
    const auto actual = beatClass.getTemplate(2);
    EXPECT_NEAR(actual.sumOfSquares(), 1.0, 1e-12);
    for (int i = 0; i < actual.getCount(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12);
}

struct MatchCase {
    const char* name;
    double fiducialS;
    double rr;
    double averageRR;
    std::array<int, 3> polarity;
    bool matches;
};

class TBeatClassMatch : public TBeatClassTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(TBeatClassMatch, PolarityThenRRThenShape) {
    const MatchCase& row = GetParam();
    TBeatClass beatClass(1, signal_.get(), &beats_);
    // Two members with RR equal to their average RR give the class an average RR of 0.25 s and a
    // difference of 0.
    beatClass.addBeat(addBeat(1.0, 0.25, 0.25));
    beatClass.addBeat(addBeat(2.0, 0.25, 0.25));
    // The candidate goes into the list but not into the class. In RROffBy025 its RR is 0.25 s off,
    // over the limit of 0.2, while its difference stays 0. In RRDifferenceOver the RR agrees, but
    // 0.25 - 0.1 = 0.15 is over 0.1. One channel of other polarity is enough to refuse, and at
    // 17.5 s the window is all flat, leaving no shape to compare.
    EXPECT_EQ(beatClass.matches(beat(addBeat(row.fiducialS, row.rr, row.averageRR, row.polarity))), row.matches);
}

// The class's average RR is 0.25 s and its average RR difference 0. The limits are exact doubles
// here (0.45 - 0.25 == 0.2, 0.25 - 0.15 == 0.1): a difference equal to a limit passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, TBeatClassMatch,
    ::testing::Values(MatchCase{"SameBeat", 5.0, 0.25, 0.25, {1, -1, 1}, true},
                      MatchCase{"RROffBy015", 5.0, 0.4, 0.4, {1, -1, 1}, true},
                      MatchCase{"RROffByTheLimit", 5.0, 0.45, 0.45, {1, -1, 1}, true},
                      MatchCase{"RROffBy025", 5.0, 0.5, 0.5, {1, -1, 1}, false},
                      MatchCase{"RRDifferenceAtTheLimit", 5.0, 0.25, 0.15, {1, -1, 1}, true},
                      MatchCase{"RRDifferenceOver", 5.0, 0.25, 0.1, {1, -1, 1}, false},
                      MatchCase{"OtherPolarity", 5.0, 0.25, 0.25, {1, 1, 1}, false},
                      MatchCase{"FlatWaveform", 17.5, 0.25, 0.25, {1, -1, 1}, false}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST_F(TBeatClassTest, EmptyClassMatchesNothing) {
    TBeatClass beatClass(1, signal_.get(), &beats_);
    EXPECT_FALSE(beatClass.matches(beat(addBeat(3.0))));
    // A beat with polarity 0 on every channel is refused too, so the refusal does not depend on
    // the beat having a QRS sign.
    EXPECT_FALSE(beatClass.matches(beat(addBeat(3.0, 1.0, 1.0, {0, 0, 0}))));
}

TEST_F(TBeatClassTest, LabelIsTheBasicLabelAndTheSubtype) {
    TBeatClass beatClass(1, signal_.get(), &beats_);
    // Until a label is set the basic type is -1 and the label is empty.
    EXPECT_EQ(beatClass.getBasicType(), -1);
    EXPECT_EQ(beatClass.getLabel(), "");
    beatClass.setLabel(5, "RR prematuro");
    EXPECT_EQ(beatClass.getLabel(), "U/RR prematuro");
    // Setting a label replaces the subtype as well; an empty one leaves no slash behind.
    beatClass.setLabel(0, "");
    EXPECT_EQ(beatClass.getLabel(), "N");
    EXPECT_EQ(beatClass.getSubtype(), "");
}
