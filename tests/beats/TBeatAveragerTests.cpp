/*
 * Checks which beats enter the running average, how their waveforms are aligned and how long they
 * stay in it. The fixture builds a signal with known spikes, and beatAt makes beats with chosen R
 * waves and RR values, which go straight to the averager without passing through the beat list.
 * The expected averages follow from the spike height and the window length, because each window
 * has its mean taken off.
 */
#include <gtest/gtest.h>

#include "BeatTestSupport.h"
#include "TestSupport.h"
#include "beats/FileMode.h"
#include "beats/TBeatAverager.h"
#include "beats/TBeatClass.h"
#include "beats/TRawFileBeatClassification.h"

using namespace zazudi::beats;
using zazudi::test::BasicLabels;
using zazudi::test::MemoryBeatList;

namespace {

constexpr int rate = 250;

// Channel 0 and 1 carry a spike of 100 at every whole second; channel 2 is flat.
int spikes(int channel, int index) { return channel < 2 && index % rate == 0 ? 100 : 0; }

class TBeatAveragerTest : public ::testing::Test {
protected:
    // The recording lasts 200 s; the averager keeps a range of 20 s.
    TBeatAveragerTest()
        : signal_(zazudi::test::makeSignal(folder_ / "s.ecg", 3, 200 * rate, spikes)),
          classification_(signal_.get(), &beats_, folder_ / "s.class", CreateNew),
          averager_(signal_.get(), &classification_, 20.0) {}

    // A regular beat whose R wave is at t and positive on the given channels.
    TBeat beatAt(double t, std::initializer_list<int> positive = {0, 1, 2}, double rr = 0.8, double averageRR = 0.8) {
        TBeat beat(0, signal_.get());
        // The beat starts 0.1 s before its R wave, so an average aligned on the start instead
        // would put the spike 25 samples off.
        beat.time = t - 0.1;
        beat.setValue(TBeat::RR, rr);
        beat.setValue(TBeat::AverageRR, averageRR);
        // Channels not listed as positive keep polarity -1 and get no R time.
        for (int c = 0; c < 3; ++c) beat.setMeasure(c, TBeat::QrsPolarity, -1);
        for (const int c : positive) {
            beat.setMeasure(c, TBeat::RTime, t);
            beat.setMeasure(c, TBeat::QrsPolarity, 1);
        }
        return beat;
    }

    // Members are built in this order: the signal needs the folder, the classification needs the
    // signal and the beat list, and the averager needs the classification.
    BasicLabels labels_;
    zazudi::test::TempFolder folder_;
    std::unique_ptr<zazudi::test::Signal> signal_;
    MemoryBeatList beats_;
    TRawFileBeatClassification classification_;
    TBeatAverager averager_;
};

} // namespace

TEST_F(TBeatAveragerTest, LayoutAndEmptyAverages) {
    // At 250 Hz the window is 0.8 s long and starts 0.3 s before the R wave.
    EXPECT_EQ(averager_.windowLength, 200);
    EXPECT_EQ(averager_.preSamples, 75);
    for (int c = 0; c < 3; ++c) {
        const auto average = averager_.getAverage(c);
        ASSERT_EQ(average.getCount(), 200);
        EXPECT_EQ(average.sumOfSquares(), 0.0);
    }
}

TEST_F(TBeatAveragerTest, AverageIsAlignedOnTheRWave) {
    ASSERT_TRUE(averager_.addBeat(beatAt(2.0)));
    ASSERT_TRUE(averager_.addBeat(beatAt(3.0)));
    EXPECT_EQ(averager_.getAveragedCount(), 2);
    const auto average = averager_.getAverage(0);
    // The window holds one spike of 100 in 200 samples, so its mean is 0.5. Both beats see the
    // same waveform, and averaging them changes nothing.
    EXPECT_DOUBLE_EQ(average[75], 100.0 - 0.5);
    EXPECT_DOUBLE_EQ(average[74], -0.5);
    EXPECT_EQ(averager_.getAverage(2).sumOfSquares(), 0.0);

    // Before 0.3 s the window begins before the recording: those positions read as 0.
    averager_.clear();
    ASSERT_TRUE(averager_.addBeat(beatAt(0.0)));
    // The 75 positions before the recording count in the mean: 100 / 200 = 0.5, where the 125 real
    // samples alone would give 0.8.
    EXPECT_DOUBLE_EQ(averager_.getAverage(1)[75], 100.0 - 0.5);
    EXPECT_DOUBLE_EQ(averager_.getAverage(1)[0], -0.5);
}

struct Selection {
    const char* name;
    double rr;
    double averageRR;
    int classType;  // basic type of the beat's class; -1 for class 0
    bool averaged;
};

class TBeatAveragerSelection : public TBeatAveragerTest, public ::testing::WithParamInterface<Selection> {};

TEST_P(TBeatAveragerSelection, OnlyRegularNonVentricularBeats) {
    const Selection& row = GetParam();
    TBeat beat = beatAt(5.0, {0, 1, 2}, row.rr, row.averageRR);
    // With -1 the beat keeps the class id it was built with.
    if (row.classType >= 0) {
        TBeatClass* beatClass = classification_.createNewClass();
        beatClass->setLabel(row.classType);
        beat.classId = beatClass->getId();
    }
    EXPECT_EQ(averager_.addBeat(beat), row.averaged);
    EXPECT_EQ(averager_.getAveragedCount(), row.averaged ? 1 : 0);
    if (!row.averaged) {
        EXPECT_EQ(averager_.getAverage(0).sumOfSquares(), 0.0);
    }
}

// The limits themselves are refused. Each limit row breaks one rule alone: RR 0.2 against an
// average of 0.2 has a ratio of 1, and RR 0.85 against 1.0 lies well inside the RR limits.
INSTANTIATE_TEST_SUITE_P(Cases, TBeatAveragerSelection,
                         ::testing::Values(Selection{"Regular", 0.8, 0.8, -1, true},
                                           Selection{"RRAtLowerLimit", 0.2, 0.2, -1, false},
                                           Selection{"RRAtUpperLimit", 2.0, 2.0, -1, false},
                                           Selection{"RatioAtLowerLimit", 0.85, 1.0, -1, false},
                                           Selection{"RatioAtUpperLimit", 1.2, 1.0, -1, false},
                                           Selection{"AverageRRUnset", 0.8, -1.0, -1, false},
                                           Selection{"VentricularClass", 0.8, 0.8, 1, false},
                                           Selection{"SupraventricularClass", 0.8, 0.8, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TBeatAveragerTest, KeepsOnlyTheLastRange) {
    // At 90 s the oldest beat is 15 s old, so all four stay. At 100 s the beat at 80 s is exactly
    // 20 s old and goes together with the one at 75 s.
    for (const double t : {75.0, 80.0, 85.0, 90.0}) averager_.addBeat(beatAt(t));
    EXPECT_EQ(averager_.getAveragedCount(), 4);
    averager_.addBeat(beatAt(100.0));
    EXPECT_EQ(averager_.getAveragedCount(), 3) << "80 s is dropped at 100 s, 85 s is kept";
}

TEST_F(TBeatAveragerTest, ReferenceChannelHasTheMostPositiveRWaves) {
    // After these two beats the positive R waves number 1, 2 and 2 on channels 0, 1 and 2; the two
    // later beats bring channel 0 to 3.
    averager_.addBeat(beatAt(2.0, {1, 2}));
    averager_.addBeat(beatAt(3.0, {0, 1, 2}));
    EXPECT_EQ(averager_.getReferenceChannel(), 1) << "a tie goes to the lower channel";
    averager_.addBeat(beatAt(4.0, {0}));
    averager_.addBeat(beatAt(5.0, {0}));
    EXPECT_EQ(averager_.getReferenceChannel(), 0);
    EXPECT_EQ(averager_.getAveragedCount(), 3) << "the beat without a positive R on channel 0 is left out";
}
