/*
 * Checks how TQRSDetector turns the marks of several channels into beats, with a scripted subclass
 * in place of real mark detection. A test calls build(), queues marks at positions counted from
 * the start of the recording, and calls run(), which goes through begin(), processNextBlock() for
 * each block and finish(). The detector writes the beats to list_ and tells recorder_, and the
 * tests compare the two with the expected times and measures. The saturation check and the running
 * averager are tested directly, without a recording.
 */
#include "beats/TQRSDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "BeatTestSupport.h"
#include "DetectionTestSupport.h"
#include "signal/TPacemakerFinder.h"

namespace zazudi::beats {
namespace {

using BeatData = TQRSDetector::BeatData;
using Samples = test::ArraySignal<signed char>;

// At 250 samples a second a block lasts 16.384 s.
constexpr int kBlock = 4096;
constexpr int kRate = 250;

// The positions of a record moved by delta; missing ones stay missing.
BeatData shifted(BeatData record, int delta) {
    // The record is a copy, so the caller's mark keeps its positions. The polarity is no position
    // and must stay out of this list.
    for (std::int32_t* position : {&record.fiducial, &record.pPeak, &record.qPeak, &record.rPeak, &record.sPeak,
                                   &record.tPeak, &record.qrsOnset, &record.qrsEnd,
                                   &record.pOnset, &record.pEnd, &record.tOnset, &record.tEnd}) {
        // Adding delta to the value that stands for a missing position would make it look like a
        // real one.
        if (BeatData::isPresent(*position)) *position += delta;
    }
    return record;
}

// A channel's mark at `position`: with a QRS (R peak at position + rOffset, onset and end 10
// samples around it) or, with polarity 0, the fiducial alone.
BeatData mark(int position, int polarity = 1, int rOffset = 0) {
    // The offset moves the R peak alone: mark(1205, 1, -5) has its R peak at 1200 but its QRS
    // still from 1195 to 1215. With polarity 0 the QRS fields keep the defaults of BeatData.
    BeatData record;
    record.fiducial = position;
    if (polarity != 0) {
        record.qrsPolarity = static_cast<std::int16_t>(polarity);
        record.rPeak = position + rOffset;
        record.qrsOnset = position - 10;
        record.qrsEnd = position + 10;
    }
    return record;
}

// A detector that reports marks given in advance, each in the block that holds its fiducial, with
// the many-marks flags and qualities the test sets.
class ScriptedDetector : public TQRSDetector {
public:
    // The signal is borrowed, and must outlive the detector's use of it.
    explicit ScriptedDetector(signal::TSignal* bandPassed) : bandPassed_(bandPassed) {}

    void addMark(int channel, const BeatData& record) { marks_[channel].push_back(record); }

    int detectBlock(int channel, int block, BeatData out[]) override {
        int n = 0;
        for (const BeatData& record : marks_[channel]) {
            // Results are relative to the block: a fiducial at 5096 belongs to block 1 and is
            // reported as 1000. The fiducial alone picks the block, so a QRS may begin before it:
            // a mark at 8192 is reported at 0 with its onset at -10.
            if (record.fiducial / kBlock == block) out[n++] = shifted(record, -block * kBlock);
        }
        // Set on each call, also for a block without marks, so the flags and qualities hold for
        // the whole recording.
        setBlockQuality(channel, manyMarks[static_cast<std::size_t>(channel)], quality[static_cast<std::size_t>(channel)]);
        return n;
    }
    signal::TSignal* getSignal() override { return bandPassed_; }

    // build() makes a new detector with these defaults, so a test must change them after build()
    // and before run().
    std::array<bool, kMaxChannels> manyMarks{true, true, true, true};
    std::array<int, kMaxChannels> quality{3, 3, 3, 3};

private:
    signal::TSignal* bandPassed_;
    std::map<int, std::vector<BeatData>> marks_;
};

struct BeatRecorder : IQRSDetectorObserver {
    // Stores a copy, which keeps the beat as it was at the moment of the call.
    void beatDetected(TQRSDetector*, TBeat& beat) override { beats.push_back(beat); }
    std::vector<TBeat> beats;
};

// n channels of four blocks: a gentle wave, neither flat nor saturated, in the recording and in
// the band-passed signal.
std::vector<std::vector<signed char>> gentleWave(int channels) {
    // Four blocks are 16384 samples, or 65.536 s; beats placed by the tests must lie within them.
    // The wave swings between about -20 and 20.
    std::vector<std::vector<signed char>> values(static_cast<std::size_t>(channels), std::vector<signed char>(4 * kBlock));
    for (auto& channel : values) {
        for (std::size_t i = 0; i < channel.size(); ++i) channel[i] = static_cast<signed char>(20 * std::sin(i * 0.1));
    }
    return values;
}

class QRSDetectorTest : public testing::Test {
protected:
    void build(int channels) {
        build(gentleWave(channels), gentleWave(channels));
    }
    void build(std::vector<std::vector<signed char>> recording, std::vector<std::vector<signed char>> bandPassed) {
        // Emptying the list and the recorder lets one test build twice, as the RR test does. Both
        // are reused in place, so their addresses stay the same for the detector.
        list_ = test::MemoryBeatList();
        recorder_.beats.clear();
        signal_ = std::make_unique<Samples>(std::move(recording));
        bandPassed_ = std::make_unique<Samples>(std::move(bandPassed));
        detector_ = std::make_unique<ScriptedDetector>(bandPassed_.get());
        detector_->setBeatList(&list_);
        detector_->addObserver(&recorder_);
    }
    // A beat at `position` in every channel, with per-channel QRS polarities and R offsets.
    void addBeat(int position, std::vector<int> polarities, std::vector<int> rOffsets = {}) {
        // Entry c belongs to channel c, and a missing R offset counts as 0. A polarity of 0 still
        // adds a mark, one with a fiducial but no QRS.
        for (std::size_t c = 0; c < polarities.size(); ++c) {
            detector_->addMark(static_cast<int>(c), mark(position, polarities[c], c < rOffsets.size() ? rOffsets[c] : 0));
        }
    }
    // Regular beats with a QRS in every channel, from `first` every `interval` samples; returns
    // the position of the last one.
    int addRegularBeats(int channels, int first, int interval, int count) {
        for (int i = 0; i < count; ++i) addBeat(first + i * interval, std::vector<int>(static_cast<std::size_t>(channels), 1));
        // For example, 12 beats from 500 every 200 samples end at 500 + 11 * 200 = 2700. The count
        // must be at least 1.
        return first + (count - 1) * interval;
    }
    // The default end of 0 is not after the start, which makes the detector examine everything
    // from the start on.
    void run(double startS = 0.0, double endS = 0.0) {
        detector_->begin(signal_.get(), startS, endS, -1);
        while (detector_->getCurrentTime() < signal_->getDuration()) detector_->processNextBlock();
        // Marks are still queued after the last block, and become beats only here.
        detector_->finish();
    }
    std::vector<TBeat> listed() {
        // Reads by id, so beat i is at index i, deleted beats included.
        std::vector<TBeat> beats(static_cast<std::size_t>(list_.getCount()));
        for (int i = 0; i < list_.getCount(); ++i) list_.getBeat(i, beats[static_cast<std::size_t>(i)]);
        return beats;
    }
    // Many tests compare times for exact equality, so this must stay a plain division in doubles.
    static double sec(int position) { return position / static_cast<double>(kRate); }

    std::unique_ptr<Samples> signal_;
    std::unique_ptr<Samples> bandPassed_;
    std::unique_ptr<ScriptedDetector> detector_;
    test::MemoryBeatList list_;
    BeatRecorder recorder_;
};

TEST_F(QRSDetectorTest, BeginStartsAtTheBlockThatHoldsTheStart) {
    build(1);
    // 20 s is sample 5000, which lies in block 1, and 4096 / 250 = 16.384 s.
    detector_->begin(signal_.get(), 20.0, 0.0, -1);
    EXPECT_DOUBLE_EQ(detector_->getCurrentTime(), 16.384);
}

TEST_F(QRSDetectorTest, AnEndNotAfterTheStartExaminesTheWholeSignal) {
    build(1);
    addRegularBeats(1, 1000, 250, 40);
    run(0.0, 0.0);
    const std::size_t all = recorder_.beats.size();
    EXPECT_EQ(all, 40u);
    recorder_.beats.clear();
    // Assigning a new list into the same object keeps the detector's pointer to it good for the
    // second run.
    list_ = test::MemoryBeatList();
    run(10.0, 10.0);
    EXPECT_EQ(recorder_.beats.back().getMeasure(0, TBeat::Fiducial), sec(1000 + 39 * 250));
    // The start still applies when the end does not. Sample 2500, exactly 10 s, is a beat (1000 +
    // 6 * 250) and is kept; the six beats before it are dropped.
    EXPECT_EQ(recorder_.beats.front().getMeasure(0, TBeat::Fiducial), 10.0);
}

TEST_F(QRSDetectorTest, DropsBeatsOutsideTheRange) {
    build(1);
    addRegularBeats(1, 1000, 250, 40);
    run(10.0, 20.0);
    // Without this the loop below would pass on an empty result.
    ASSERT_FALSE(recorder_.beats.empty());
    for (const TBeat& beat : recorder_.beats) {
        EXPECT_GE(beat.getMeasure(0, TBeat::Fiducial), 10.0);
        EXPECT_LE(beat.getMeasure(0, TBeat::Fiducial), 20.0);
    }
}

// One row for the joining test: a single mark in each channel, and what the first beat should make
// of them.
struct JoinCase {
    const char* name;
    std::vector<int> fiducials;  // per channel
    int expectedFiducial;         // of the first beat
    std::vector<int> joined;      // channels whose record took part (QRS polarity kept)
};

class QRSDetectorJoin : public QRSDetectorTest, public testing::WithParamInterface<JoinCase> {};

TEST_P(QRSDetectorJoin, JoinsMarksWithinTheLimitAtTheirMedian) {
    const JoinCase& row = GetParam();
    const int channels = static_cast<int>(row.fiducials.size());
    build(channels);
    // The marks carry a QRS of polarity 1, which tells afterwards whether a channel's record was
    // used.
    for (int c = 0; c < channels; ++c) detector_->addMark(c, mark(row.fiducials[static_cast<std::size_t>(c)]));
    run();
    ASSERT_FALSE(recorder_.beats.empty());
    const TBeat& beat = recorder_.beats.front();
    for (int c = 0; c < channels; ++c) {
        // A channel left out of the join still gets the beat's fiducial, but its polarity reads 0.
        EXPECT_EQ(beat.getMeasure(c, TBeat::Fiducial), sec(row.expectedFiducial)) << "channel " << c;
        const bool joined = std::find(row.joined.begin(), row.joined.end(), c) != row.joined.end();
        EXPECT_EQ(beat.getMeasure(c, TBeat::QrsPolarity), joined ? 1.0 : 0.0) << "channel " << c;
    }
}

// The limit is 18 samples, 72 ms, counted from the earliest mark. In the last row 1000 leads: 1012
// is near enough, 1030 is not, and the median of the two is 1006. An even count takes the mean of
// the middle pair, cut to a whole sample: 1000 and 1005 give 1002.
INSTANTIATE_TEST_SUITE_P(
    Rows, QRSDetectorJoin,
    testing::Values(JoinCase{"EighteenApartJoin", {1000, 1018}, 1009, {0, 1}},
                    JoinCase{"NineteenApartDoNot", {1000, 1019}, 1000, {0}},
                    JoinCase{"ThreeChannelsTakeTheMiddle", {1000, 1004, 1010}, 1004, {0, 1, 2}},
                    JoinCase{"TwoChannelsTakeTheTruncatedMean", {1000, 1005}, 1002, {0, 1}},
                    JoinCase{"TheEarliestChannelLeads", {1030, 1000, 1012}, 1006, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QRSDetectorTest, MarksOfOneChannelWaitUntilThreeAreQueued) {
    build(1);
    // Two marks fall in block 0 and the third in block 1. The first block therefore leaves two in
    // the queue and no beat; the second brings the third mark and releases the one at 1000. The
    // last two wait for finish().
    for (int position : {1000, 2000, kBlock + 1000}) detector_->addMark(0, mark(position));
    detector_->begin(signal_.get(), 0.0, 0.0, -1);
    detector_->processNextBlock();
    EXPECT_TRUE(recorder_.beats.empty());
    detector_->processNextBlock();
    ASSERT_EQ(recorder_.beats.size(), 1u);
    EXPECT_EQ(recorder_.beats[0].getMeasure(0, TBeat::Fiducial), sec(1000));
    detector_->finish();
    EXPECT_EQ(recorder_.beats.size(), 3u);
}

TEST_F(QRSDetectorTest, WithoutABeatListNothingIsMeasuredOrTold) {
    build(1);
    // build() attaches the list, so it has to be taken away afterwards. The recorder stays
    // attached and must still hear nothing.
    detector_->setBeatList(nullptr);
    addRegularBeats(1, 1000, 250, 10);
    run();
    EXPECT_TRUE(recorder_.beats.empty());
}

TEST_F(QRSDetectorTest, BeatIdsComeFromTheList) {
    build(1);
    // These two take the ids 0 and 1, so the first detected beat gets 2.
    list_.addBeat(TBeat());
    list_.addBeat(TBeat());
    addRegularBeats(1, 1000, 250, 3);
    run();
    ASSERT_EQ(recorder_.beats.size(), 3u);
    EXPECT_EQ(recorder_.beats[0].id, 2);
    EXPECT_EQ(recorder_.beats[2].id, 4);
}

TEST_F(QRSDetectorTest, ObserversAreToldInOrderAndMayLeaveDuringTheCall) {
    // Removes itself from inside the notification, which changes the detector's observers while
    // they are being told.
    struct Leaving : IQRSDetectorObserver {
        void beatDetected(TQRSDetector* sender, TBeat&) override {
            ++calls;
            sender->removeObserver(this);
        }
        int calls = 0;
    } leaving;
    build(1);
    detector_->addObserver(&leaving);
    // build() has already added the recorder, so it now stands both before and after the leaving
    // observer. Two beats told twice make four calls, which also shows that the removal did not
    // make the detector skip the observer behind it.
    detector_->addObserver(&recorder_);
    addRegularBeats(1, 1000, 250, 2);
    run();
    EXPECT_EQ(leaving.calls, 1);
    EXPECT_EQ(recorder_.beats.size(), 4u);  // added twice, told twice per beat
    // One call removes both entries, as the silent second run shows.
    detector_->removeObserver(&recorder_);
    recorder_.beats.clear();
    list_ = test::MemoryBeatList();
    run();
    EXPECT_TRUE(recorder_.beats.empty());
}

TEST_F(QRSDetectorTest, ABeatWithin200MsOfTheLastIsDropped) {
    build(1);
    detector_->addMark(0, mark(1000));
    // 49 samples are 196 ms, too close to the beat at 1000. The pair further on is 51 samples
    // apart, 204 ms, and both of its beats stay.
    detector_->addMark(0, mark(1049));
    detector_->addMark(0, mark(2000));
    detector_->addMark(0, mark(2051));
    run();
    std::vector<double> times;
    for (const TBeat& beat : listed()) times.push_back(beat.getMeasure(0, TBeat::Fiducial));
    EXPECT_EQ(times, (std::vector<double>{sec(1000), sec(2000), sec(2051)}));
}

TEST_F(QRSDetectorTest, RRIsTheUpperMedianOfTheChannelsIntervals) {
    build(3);
    addBeat(1000, {1, 1, 1});
    // The R peaks lie at 1200, 1205 and 1210, so the intervals from 1000 are 0.80, 0.82 and 0.84 s
    // with 0.82 in the middle. With the two channels below, 0.80 and 0.84 remain and the larger
    // one is taken, not their mean.
    addBeat(1205, {1, 1, 1}, {-5, 0, 5});
    run();
    ASSERT_EQ(list_.getCount(), 2);
    EXPECT_NEAR(listed()[1].getValue(TBeat::RR), 0.82, 1e-9);

    build(2);
    addBeat(1000, {1, 1});
    addBeat(1205, {1, 1}, {-5, 5});
    run();
    EXPECT_NEAR(listed()[1].getValue(TBeat::RR), 0.84, 1e-9);
}

TEST_F(QRSDetectorTest, TheFirstBeatHasNoInterval) {
    build(1);
    addRegularBeats(1, 1000, 225, 3);
    run();
    const TBeat first = listed()[0];
    // The interval values are set to 0 rather than left unset at -1; the pacemaker pulse stays
    // unset.
    EXPECT_EQ(first.getValue(TBeat::RR), 0.0);
    EXPECT_EQ(first.getValue(TBeat::AverageRR), 0.0);
    EXPECT_EQ(first.getValue(TBeat::HeartRate), 0.0);
    EXPECT_FALSE(first.hasValue(TBeat::PacemakerPulse));
}

TEST_F(QRSDetectorTest, AnIntervalFarFromTheSettledAverageStaysOutOfIt) {
    build(1);
    const int last = addRegularBeats(1, 500, 200, 12);
    // 300 samples make an interval of 1.2 s after eleven of 0.8 s.
    detector_->addMark(0, mark(last + 300));
    run();
    const auto beats = listed();
    ASSERT_EQ(beats.size(), 13u);
    EXPECT_NEAR(beats[11].getValue(TBeat::AverageRR), 0.8, 1e-12);
    EXPECT_NEAR(beats[12].getValue(TBeat::RR), 1.2, 1e-12);
    EXPECT_NEAR(beats[12].getValue(TBeat::AverageRR), 0.8, 1e-12);
    // The rate follows the average, 60 / 0.8 = 75, not the beat's own interval, which would give
    // 50.
    EXPECT_NEAR(beats[12].getValue(TBeat::HeartRate), 75.0, 1e-9);
}

// Ten regular beats 0.9 s apart in three channels, then an early beat seen (with a QRS) in
// channel 0 only.
class EarlyBeat : public QRSDetectorTest {
protected:
    // The regular beats run from 500 to 2525. The other two channels mark the early beat's
    // fiducial but show no QRS, which leaves channel 0 alone in seeing it. Returns the early
    // position.
    int regularThenEarly(int earlyAfter) {
        build(3);
        last_ = addRegularBeats(3, 500, 225, 10);
        addBeat(last_ + earlyAfter, {1, 0, 0});
        return last_ + earlyAfter;
    }
    std::vector<double> fiducials() {
        std::vector<double> result;
        for (const TBeat& beat : listed()) result.push_back(beat.getMeasure(0, TBeat::Fiducial));
        return result;
    }
    int last_ = 0;
};

TEST_F(EarlyBeat, FarTooEarlyIsDropped) {
    regularThenEarly(125);  // 0.5 s < 0.6 x 0.9 s
    // A beat on schedule, 0.9 s after the last regular one, follows the early one. Ten regular
    // beats and this one make the expected eleven.
    addBeat(last_ + 225, {1, 1, 1});
    run();
    EXPECT_EQ(list_.getCount(), 11);
    EXPECT_EQ(fiducials().back(), sec(last_ + 225));
}

TEST_F(EarlyBeat, AHeldBeatCloseBeforeTheNextVanishes) {
    const int early = regularThenEarly(175);  // 0.7 s < 0.85 x 0.9 s: held
    addBeat(early + 30, {1, 1, 1});             // 0.12 s later
    run();
    EXPECT_EQ(list_.getCount(), 11);
    EXPECT_EQ(fiducials().back(), sec(early + 30));
    // The observers must not hear of the held beat either, so it may not be told before the next
    // beat decides its fate.
    for (const TBeat& beat : recorder_.beats) EXPECT_NE(beat.getMeasure(0, TBeat::Fiducial), sec(early));
}

TEST_F(EarlyBeat, AHeldBeatIsGenuineWhenTheNextComesTwoIntervalsLater) {
    const int early = regularThenEarly(175);
    addBeat(last_ + 450, {1, 1, 1});  // 1.8 s after the last: ratio 2.0
    run();
    const auto beats = listed();
    ASSERT_EQ(beats.size(), 12u);
    EXPECT_EQ(beats[10].getMeasure(0, TBeat::Fiducial), sec(early));
    EXPECT_TRUE(beats[10].valid);
    // The interval is measured from the held beat, since it was accepted: 450 - 175 = 275 samples,
    // 1.1 s.
    EXPECT_NEAR(beats[11].getValue(TBeat::RR), 1.8 - 0.7, 1e-9);
}

TEST_F(EarlyBeat, AHeldBeatIsHandedOnDeletedOtherwise) {
    const int early = regularThenEarly(175);
    // The next beat comes neither close behind the held one nor near two intervals after the last
    // regular one. The held beat then stays in the list, marked invalid with class -1, and the
    // observers are told of it in that state.
    addBeat(last_ + 270, {1, 1, 1});  // 1.08 s after the last: ratio 1.2
    run();
    const auto beats = listed();
    ASSERT_EQ(beats.size(), 12u);
    EXPECT_EQ(beats[10].getMeasure(0, TBeat::Fiducial), sec(early));
    EXPECT_FALSE(beats[10].valid);
    EXPECT_EQ(beats[10].classId, -1);
    ASSERT_EQ(recorder_.beats.size(), 12u);
    EXPECT_FALSE(recorder_.beats[10].valid);
    EXPECT_TRUE(beats[11].valid);
}

TEST_F(QRSDetectorTest, ABeatWithoutAGoodChannelIsDropped) {
    build(2);
    addRegularBeats(2, 1000, 250, 5);
    // Quality 1 is not enough here although both channels show a QRS at each beat.
    detector_->quality = {1, 1, 1, 1};
    run();
    EXPECT_EQ(list_.getCount(), 0);
}

// A QRS seen on one channel of quality 1 only, the other channel of quality 2 seeing none: the
// beat stands when that other channel is flat (the only evidence there is) and is dropped when it
// is not (a poor channel's QRS outvoted).
struct LoneChannelCase {
    const char* name;
    bool otherChannelFlat;
    int expectedBeats;
};

class LoneChannelInANoisyBlock : public QRSDetectorTest, public testing::WithParamInterface<LoneChannelCase> {};

TEST_P(LoneChannelInANoisyBlock, StandsOnlyWhenNoOtherChannelIsUsable) {
    auto bandPassed = gentleWave(2);
    // Only the band-passed signal of channel 0 is flattened; its recording keeps the wave. That is
    // enough for the channel to count as flat.
    if (GetParam().otherChannelFlat) std::fill(bandPassed[0].begin(), bandPassed[0].end(), 0);
    build(gentleWave(2), std::move(bandPassed));
    // Channel 0 has the better quality but marks without a QRS; channel 1 has the QRS but only
    // quality 1.
    detector_->quality = {2, 1, 1, 1};
    for (int i = 0; i < 5; ++i) addBeat(1000 + 500 * i, {0, 1});
    run();
    EXPECT_EQ(list_.getCount(), GetParam().expectedBeats);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoneChannelInANoisyBlock,
                         testing::Values(LoneChannelCase{"OtherChannelFlat", true, 5},
                                         LoneChannelCase{"OtherChannelUsable", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QRSDetectorTest, ScreeningClearsChannelsWithoutManyMarksFlatOrSaturated) {
    auto recording = gentleWave(4);
    auto bandPassed = gentleWave(4);
    // The first sample of block 2, so the disturbed stretches below reach across a block border.
    const int beat = 2 * kBlock;
    // Channel 1: the band-passed signal spans 7 units around the beat; channel 2: the recording
    // is pinned at +127 for 0.4 s; channel 3: no many-marks flag.
    for (int i = beat - 3 * kRate; i < beat + 3 * kRate; ++i) bandPassed[1][static_cast<std::size_t>(i)] = i % 8 == 0 ? 7 : 0;
    for (int i = beat - 50; i < beat + 50; ++i) recording[2][static_cast<std::size_t>(i)] = 127;
    build(std::move(recording), std::move(bandPassed));
    detector_->manyMarks[3] = false;
    // The measures are checked on the second beat; channel 0 is left undisturbed for comparison.
    addBeat(beat - 250, {1, 1, 1, 1});
    addBeat(beat, {1, 1, 1, 1});
    run();
    const auto beats = listed();
    ASSERT_EQ(beats.size(), 2u);
    EXPECT_EQ(beats[1].getMeasure(0, TBeat::QrsPolarity), 1.0);
    EXPECT_GT(beats[1].getMeasure(0, TBeat::QrsEnergy), 0.0);
    // A screened channel loses its QRS, energy and R time, but keeps the fiducial, which belongs
    // to the whole beat.
    for (int c = 1; c < 4; ++c) {
        EXPECT_EQ(beats[1].getMeasure(c, TBeat::QrsPolarity), 0.0) << c;
        EXPECT_EQ(beats[1].getMeasure(c, TBeat::QrsEnergy), 0.0) << c;
        EXPECT_FALSE(beats[1].hasMeasure(c, TBeat::RTime)) << c;
        EXPECT_EQ(beats[1].getMeasure(c, TBeat::Fiducial), sec(beat)) << c;
    }
}

TEST_F(QRSDetectorTest, QrsEnergyIsTheSumOfSquaresOverTheQrsOfTheBandPassedSignal) {
    build(1);
    addBeat(1000, {1});
    run();
    ASSERT_EQ(list_.getCount(), 1);
    double expected = 0.0;
    // The onset 990 is included and the end 1010 is not: 20 samples, which also gives the duration
    // of 20 / 250 = 0.08 s.
    for (int i = 990; i < 1010; ++i) expected += bandPassed_->getSample(0, i) * bandPassed_->getSample(0, i);
    const TBeat beat = listed()[0];
    EXPECT_DOUBLE_EQ(beat.getMeasure(0, TBeat::QrsEnergy), expected);
    EXPECT_EQ(beat.getMeasure(0, TBeat::QrsEnergyMean), 0.0);  // nothing before it
    EXPECT_NEAR(beat.getMeasure(0, TBeat::QrsDuration), 0.08, 1e-12);
    EXPECT_EQ(beat.getMeasure(0, TBeat::RTime), sec(1000));
}

TEST_F(QRSDetectorTest, APacemakerPulseInTheSpanIsRecorded) {
    auto recording = gentleWave(1);
    // The finder is told to look for -128, a value the gentle wave does not reach, so this is the
    // only pulse.
    recording[0][1260] = -128;
    build(std::move(recording), gentleWave(1));
    // Made after build() because it reads the new recording, and kept alive until run() is over
    // because the detector gets only its address.
    const signal::TPacemakerFinder finder(signal_.get(), -128);
    detector_->setPacemakerFinder(&finder);
    addBeat(1000, {1});
    addBeat(1250, {1});
    addBeat(1500, {1});
    run();
    const auto beats = listed();
    ASSERT_EQ(beats.size(), 3u);
    // The pulse is stored as a sample position, not in seconds. It lies 10 samples after the
    // fiducial at 1250 and goes to that beat, not to the one at 1500.
    EXPECT_EQ(beats[1].getValue(TBeat::PacemakerPulse), 1260.0);
    EXPECT_FALSE(beats[2].hasValue(TBeat::PacemakerPulse));
}

struct SaturationCase {
    const char* name;
    std::vector<std::pair<int, int>> runs;  // (first sample, length) pinned at +127
    bool saturated;
};

class Saturation : public testing::TestWithParam<SaturationCase> {};

TEST_P(Saturation, CountsRunsAtTheExtremes) {
    // A ramp from -30 to 30: one short run near its minimum, none near the pinned maximum.
    std::vector<double> values(kRate);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = -30 + 60.0 * i / kRate;
    // Pinned runs replace part of the ramp, so the window's maximum becomes 127 in the rows that
    // have any.
    for (const auto& [first, length] : GetParam().runs) {
        for (int i = first; i < first + length; ++i) values[static_cast<std::size_t>(i)] = 127;
    }
    EXPECT_EQ(TQRSDetector::isSaturated(signal::VectorPropio(values), kRate, 8), GetParam().saturated);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Saturation,
    testing::Values(SaturationCase{"SmallWave", {}, false},
                    SaturationCase{"PinnedForATenthOfASecond", {{50, 25}}, false},
                    SaturationCase{"PinnedFor400Ms", {{50, 100}}, true},
                    SaturationCase{"PinnedFor88Samples", {{50, 88}}, true},
                    SaturationCase{"PinnedFor87Samples", {{50, 87}}, false},
                    SaturationCase{"ThreeShortRuns", {{10, 3}, {60, 3}, {110, 3}}, false},
                    SaturationCase{"FourShortRuns", {{10, 3}, {60, 3}, {110, 3}, {160, 3}}, true},
                    SaturationCase{"FourRunsOfOneSample", {{10, 1}, {60, 1}, {110, 1}, {160, 1}}, false},
                    SaturationCase{"ARunOpenAtTheEnd", {{10, 3}, {60, 3}, {110, 3}, {247, 3}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A second of flat baseline with one beat whose tall R (2/3 of the range, 3 mV on a 4 mV card)
// reaches past half the range, as in a lead with big complexes; its own S, if pinned at the
// range's floor for 0.4 s instead, is clipping.
TEST(SaturationOfATallBeat, OnlyAnExtremeBeyondHalfTheRangeCounts) {
    std::vector<double> values(kRate, 0.0);
    // Six samples of complex: 40, 40, 96, 96, 40, 40. The peak passes half the range but lasts
    // only two samples, while the minimum is the baseline itself at 0.
    for (std::size_t i = 120; i < 126; ++i) values[i] = i == 122 || i == 123 ? 96 : 40;
    // The baseline lies within 2 of the window's minimum for far longer than 0.35 s.
    EXPECT_FALSE(TQRSDetector::isSaturated(signal::VectorPropio(values), kRate, 8));
    // 100 samples, 0.4 s, at -127. The minimum now lies beyond half the range, so a long stay near
    // it counts, unlike the stay at the baseline before.
    for (std::size_t i = 130; i < 230; ++i) values[i] = -127;
    EXPECT_TRUE(TQRSDetector::isSaturated(signal::VectorPropio(values), kRate, 8));
}

TEST(TQRSDetectorAverager, ReturnsTheMeanOfTheEarlierPositiveValues) {
    TQRSDetector::TAverager averager(8);
    // add() returns the mean of what was there before, so a new interval can be compared with an
    // average it has not influenced. The first call has nothing to average and gives 0.
    EXPECT_EQ(averager.add(0.8), 0.0);
    EXPECT_EQ(averager.add(0.8), 0.8);
    EXPECT_EQ(averager.add(0.9), 0.8);
    // Repeats the mean that the last add() returned; the 0.9 just added is not in it yet.
    EXPECT_EQ(averager.getAverage(), 0.8);
    EXPECT_DOUBLE_EQ(averager.add(1.0), (0.8 + 0.8 + 0.9) / 3);
    averager.reset();
    EXPECT_EQ(averager.getAverage(), 0.0);
    EXPECT_EQ(averager.add(0.5), 0.0);
}

TEST(TQRSDetectorAverager, AZeroTakesAPlaceAndOverwritesTheOldest) {
    TQRSDetector::TAverager averager(2);
    averager.add(1.0);
    averager.add(3.0);
    // The mean of 1.0 and 3.0 is taken before the zero goes in. After that the places hold 0 and
    // 3.0, and the zero is left out of both sum and count, so the next mean is 3.0 rather than
    // 1.5.
    EXPECT_EQ(averager.add(0.0), 2.0);  // overwrites 1.0
    EXPECT_EQ(averager.add(5.0), 3.0);  // overwrites 3.0; only 3.0 counted
    EXPECT_EQ(averager.add(0.0), 5.0);
}

} // namespace
} // namespace zazudi::beats
