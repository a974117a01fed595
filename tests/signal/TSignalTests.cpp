/*
 * Checks how TSignal serves samples from blocks of 4096 through a limited cache, and how TChannel
 * condenses them into display envelopes. MemorySignal supplies the data from memory and counts
 * loads, which is how the tests tell a cached block from one fetched again. patternSample gives
 * the expected value for a channel and position, so a block put in the wrong place shows up as
 * wrong samples. Further tests cover locking and sharing of blocks, pacemaker marks, unit
 * conversion, scaling and observers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ErrorText.h"
#include "MemorySignal.h"
#include "TestSupport.h"
#include "platform/ZazudiError.h"
#include "signal/SignalErrors.h"
#include "signal/TSignal.h"
#include "signal/VectorPropio.h"

using namespace zazudi;
using signal::TSignal;
using test::MemorySignal;
using test::patternSample;

namespace {

// 10000 samples: two whole blocks and a partial third.
MemorySignal partialSignal() { return MemorySignal(test::patternChannels(2, 10000), 250); }

} // namespace

// 10000 / 4096 gives 2 whole blocks, 8192 samples, and the 1808 left over read as zero. The sample
// count and the duration, 10000 / 250 = 40 s, still include them. The run from 8190 crosses that
// limit: two real samples, then two zeros.
TEST(TSignal, PartialLastBlockIsCountedButReadsZero) {
    MemorySignal signal = partialSignal();
    EXPECT_EQ(signal.getSampleCount(), 10000);
    EXPECT_EQ(signal.getBlockCount(), 2);
    EXPECT_DOUBLE_EQ(signal.getDuration(), 40.0);
    EXPECT_EQ(signal.getSample(1, 8191), patternSample(1, 8191));
    EXPECT_EQ(signal.getSample(1, 8192), 0);
    EXPECT_EQ(signal.getSample(1, 9999), 0);
    std::vector<double> out(4, -1.0);
    signal.getSamples(0, 8190, 4, out.data());
    EXPECT_EQ(out, (std::vector<double>{double(patternSample(0, 8190)), double(patternSample(0, 8191)), 0.0, 0.0}));
}

TEST(TSignal, ReadsOfAMissingChannelGiveZero) {
    MemorySignal signal = partialSignal();
    for (int channel : {-1, 2, 4, 100}) {
        EXPECT_EQ(signal.getSample(channel, 10), 0);
        // Filled with -1 to prove that a missing channel has zeros written for it and does not
        // leave the caller's buffer as it was.
        std::vector<double> out(3, -1.0);
        signal.getSamples(channel, 0, 3, out.data());
        EXPECT_EQ(out, std::vector<double>(3, 0.0));
        EXPECT_EQ(signal.lockBlock(channel, 0), nullptr);
        EXPECT_EQ(signal.getChannel(channel), nullptr);
    }
}

struct RunCase {
    const char* name;
    int start;
    int count;
};

class TSignalRuns : public ::testing::TestWithParam<RunCase> {};

// Every run, whatever its position, equals sample-by-sample reading.
TEST_P(TSignalRuns, MatchSingleSampleReads) {
    MemorySignal signal = partialSignal();
    const RunCase run = GetParam();
    // One element more than the run needs; its 99 must survive, which shows that nothing is
    // written past count.
    std::vector<double> out(static_cast<std::size_t>(run.count) + 1, 99.0);
    signal.getSamples(1, run.start, run.count, out.data());
    for (int k = 0; k < run.count; ++k) {
        // Added in 64 bits so that a start near the top of int cannot overflow in the test's own
        // arithmetic.
        const long long index = static_cast<long long>(run.start) + k;
        const int expected = index >= 0 && index < 8192 ? patternSample(1, static_cast<int>(index)) : 0;
        ASSERT_EQ(out[k], expected) << "position " << k;
    }
    EXPECT_EQ(out[run.count], 99.0) << "written past count";
}

// The range of a run is what minMax gives over the samples the run reads, zeros included.
TEST_P(TSignalRuns, RangeIsTheRangeOfTheSamplesRead) {
    MemorySignal signal = partialSignal();
    const RunCase run = GetParam();
    // Channel 2 does not exist: its samples read as zeros, so its range must come out as 0 to 0.
    for (int channel : {0, 1, 2}) {
        signal::VectorPropio samples(run.count);
        signal.getSamples(channel, run.start, run.count, &samples[0]);
        double expectedMin = 0.0;
        double expectedMax = 0.0;
        samples.minMax(expectedMin, expectedMax);
        // A start value outside what a signed char sample can hold, so an output left unwritten
        // cannot pass for a result.
        double min = -1000.0;
        double max = -1000.0;
        signal.getSampleRange(channel, run.start, run.count, min, max);
        EXPECT_EQ(min, expectedMin) << "channel " << channel;
        EXPECT_EQ(max, expectedMax) << "channel " << channel;
    }
}

// The positions sit around the two limits that matter, 4096 between blocks and 8192 where readable
// data ends. IntoPartialBlock, for example, reads 8000 to 8499: 192 real samples and then 308
// zeros. AroundTheWholeSignal has zeros on both sides.
INSTANTIATE_TEST_SUITE_P(
    Positions, TSignalRuns,
    ::testing::Values(RunCase{"InsideOneBlock", 10, 100}, RunCase{"AcrossBlocks", 4000, 200},
                      RunCase{"WholeReadableRange", 0, 8192}, RunCase{"BeforeStartIntoSignal", -5, 20},
                      RunCase{"EntirelyBeforeStart", -50, 20}, RunCase{"IntoPartialBlock", 8000, 500},
                      RunCase{"EntirelyAfterReadable", 8192, 30}, RunCase{"FarBeyond", 2000000000, 10},
                      RunCase{"AroundTheWholeSignal", -10, 12000}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// A run of no sample reads nothing and writes nothing; its range is not asked for (a range is of
// at least one sample).
TEST(TSignal, AnEmptyRunWritesNothing) {
    MemorySignal signal = partialSignal();
    double out = 99.0;
    signal.getSamples(1, 5, 0, &out);
    EXPECT_EQ(out, 99.0);
}

// Locks are counted, so a block needs as many unlocks as it had locks before it can be evicted.
// The load counter shows whether block 0 stayed: locking it again after 80 other blocks must not
// add a load.
TEST(TSignal, LockedBlocksAreNeverEvicted) {
    MemorySignal signal(test::patternChannels(1, 100 * 4096), 250);
    // Block 0 locked twice, unlocked once: still held while 80 other blocks pass through.
    ASSERT_NE(signal.lockBlock(0, 0), nullptr);
    signal.lockBlock(0, 0);
    signal.unlockBlock(0, 0);
    for (int block = 1; block <= 80; ++block) signal.getSample(0, block * 4096);
    const int loads = signal.loads();
    // This lock brings the count of block 0 back to two, which the two unlocks after the checks
    // take down to zero.
    const auto* held = static_cast<const signed char*>(signal.lockBlock(0, 0));
    EXPECT_EQ(signal.loads(), loads);
    EXPECT_EQ(held[5], patternSample(0, 5));
    signal.unlockBlock(0, 0);
    signal.unlockBlock(0, 0);
    // Unlocking an unlocked block leaves its count at 0: it is evictable again, not "negative".
    signal.unlockBlock(0, 0);
    for (int block = 1; block <= 80; ++block) signal.getSample(0, block * 4096);
    signal.getSample(0, 0);
    // Eighty other blocks do not fit in the cache, so going round them again loads each one anew,
    // and block 0 makes 81. Were block 0 still held, the count would stop at loads + 80.
    EXPECT_GT(signal.loads(), loads + 80);
}

// The cache has to grow past its usual size when nothing in it can be evicted. Pointers handed out
// by lockBlock must stay the same and keep their contents for as long as the lock is held.
TEST(TSignal, SixtySixLockedBlocksStayLoaded) {
    MemorySignal signal(test::patternChannels(1, 70 * 4096), 250);
    std::vector<const void*> blocks;
    for (int block = 0; block < 66; ++block) blocks.push_back(signal.lockBlock(0, block));
    signal.lockBlock(0, 66);  // a load with 66 cached and all locked evicts nothing
    signal.unlockBlock(0, 66);
    for (int block = 0; block < 66; ++block) {
        EXPECT_EQ(signal.lockBlock(0, block), blocks[block]);
        EXPECT_EQ(static_cast<const signed char*>(blocks[block])[1], patternSample(0, block * 4096 + 1));
    }
    // One load for each of the 66 blocks and one for block 66; the second round of locks was
    // served from the cache.
    EXPECT_EQ(signal.loads(), 67);
    // Each block was locked twice, once in each loop, so it takes two unlocks to free it.
    for (int block = 0; block < 66; ++block) {
        signal.unlockBlock(0, block);
        signal.unlockBlock(0, block);
    }
}

// After 100 loads the cache holds blocks 35 to 99, which is 65 blocks. Reading those again costs
// nothing, while block 34, the newest one evicted, has to be loaded once more.
TEST(TSignal, CacheKeepsTheSixtyFiveNewestUnlockedBlocks) {
    MemorySignal signal(test::patternChannels(1, 100 * 4096), 250);
    for (int block = 0; block < 100; ++block) signal.getSample(0, block * 4096);
    EXPECT_EQ(signal.loads(), 100);
    for (int block = 35; block < 100; ++block) signal.getSample(0, block * 4096);
    EXPECT_EQ(signal.loads(), 100);
    signal.getSample(0, 34 * 4096);
    EXPECT_EQ(signal.loads(), 101);
}

// A twin's block takes the place of a load; a block already cached keeps its values, and a block
// the signal cannot read takes nothing.
TEST(TSignal, AdoptedBlocksAreReadWithoutLoading) {
    MemorySignal twin(test::patternChannels(2, 3 * 4096), 250);
    MemorySignal signal(test::patternChannels(2, 3 * 4096), 250);
    signal.adoptBlock(1, 2, twin.shareBlock(1, 2));
    EXPECT_EQ(signal.getSample(1, 2 * 4096 + 5), patternSample(1, 2 * 4096 + 5));
    EXPECT_EQ(signal.loads(), 0);

    signal.getSample(0, 0);
    // The twin's block 1 is offered for place 0 on purpose: its different values would be seen if
    // adoption replaced the block already cached.
    signal.adoptBlock(0, 0, twin.shareBlock(0, 1));
    EXPECT_EQ(signal.getSample(0, 0), patternSample(0, 0));

    EXPECT_FALSE(twin.shareBlock(0, 3));
    // Block 3 begins at sample 12288, just past the end of the signal. Although the offered block
    // is a real one, it is ignored, and the sample reads as zero without a load.
    signal.adoptBlock(0, 3, twin.shareBlock(0, 2));
    EXPECT_EQ(signal.getSample(0, 3 * 4096), 0);
    EXPECT_EQ(signal.loads(), 1);
}

// A block held elsewhere is not taken back for the twin's next loads once its cache lets it go,
// and outlives the twin: a detection thread's chain evicts and is destroyed while the calling
// thread still reads what it handed over.
TEST(TSignal, SharedBlocksOutliveTheirTwin) {
    auto twin = std::make_unique<MemorySignal>(test::patternChannels(1, 100 * 4096), 250);
    signal::SharedBlock<signed char> held = twin->shareBlock(0, 3);
    ASSERT_TRUE(held);
    // A hundred blocks push block 3 out of the twin's cache. If its memory were then reused for a
    // later block, the comparison below would find that block's samples in held.
    for (int block = 0; block < 100; ++block) twin->getSample(0, block * 4096);
    EXPECT_GT(twin->loads(), 99);
    twin.reset();
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(held[static_cast<std::size_t>(i)], patternSample(0, 3 * 4096 + i)) << i;
}

// The channel limit is checked on construction and the block limit when the length is set. A
// refused length must leave the earlier one in force, so the block count is still 2.
TEST(TSignal, RefusesWhatItCannotHold) {
    EXPECT_THROW(MemorySignal(test::patternChannels(5, 10), 250), platform::ZazudiError);
    MemorySignal signal = partialSignal();
    EXPECT_EQ(test::errorText([&] { signal.setLengthForTest(TSignal::kMaxBlocks * 4096 + 4096, TSignal::kMaxBlocks + 1); }),
              signal::errors::kRecordingTooLong);
    EXPECT_EQ(signal.getBlockCount(), 2);
}

struct VersionCase {
    const char* name;
    const char* version;
    int mark;
};

class TSignalDeviceVersion : public ::testing::TestWithParam<VersionCase> {};

// A version above 3 selects -128; 3 itself, lower numbers and text that does not start as a number
// select -8192. A parser that followed a comma locale would stop at the point, read "3.5" as 3 and
// choose the wrong mark.
TEST_P(TSignalDeviceVersion, ChoosesThePacemakerMark) {
    // The recorder's "3.5" must read as 3.5 also where the user's decimal separator is a comma.
    for (const char* locale : {"C", "es_ES.UTF-8"}) {
        const test::GlobalLocale scope(locale);
        MemorySignal signal = partialSignal();
        signal.setDeviceVersion(GetParam().version);
        EXPECT_EQ(signal.getPacemakerMark(), GetParam().mark) << locale;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Versions, TSignalDeviceVersion,
    ::testing::Values(VersionCase{"Three", "3", -8192}, VersionCase{"ThreePointZero", "3.0", -8192},
                      VersionCase{"Empty", "", -8192}, VersionCase{"Letters", "v4", -8192},
                      VersionCase{"ThreePointOne", "3.1", -128}, VersionCase{"Four", "4", -128},
                      VersionCase{"FourWithBlanks", "  4.0 ", -128}, VersionCase{"ThreePointFive", "3.5", -128}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

// The results fit adding a half and cutting toward zero: 0.002 s is 0.5 samples and gives 1, while
// -0.1 s is -25 samples and gives -24, since -24.5 is cut to -24. Negative times therefore come
// out one sample higher than plain rounding would give.
TEST(TSignal, ConvertsBetweenSecondsAndSamples) {
    MemorySignal signal = partialSignal();
    EXPECT_EQ(signal.secondsToSamples(1.0), 250);
    EXPECT_EQ(signal.secondsToSamples(0.002), 1);
    EXPECT_EQ(signal.secondsToSamples(-0.1), -24);
    EXPECT_DOUBLE_EQ(signal.samplesToSeconds(125), 0.5);
}

// Scale is the width of the range divided by 2 to the power of the resolution: 8 / 256 = 0.03125.
// Setting the range on the signal reaches its channels, and one channel may then differ. A later
// change of resolution keeps each channel's own range.
TEST(TSignal, ScaleFollowsRangeAndResolution) {
    MemorySignal signal = partialSignal();
    signal.setResolution(8);
    signal.setRange(-4.0, 4.0);
    EXPECT_DOUBLE_EQ(signal.getChannel(1)->getScale(), 0.03125);
    signal.getChannel(1)->setRange(-2.0, 2.0);
    signal.setResolution(10);
    EXPECT_DOUBLE_EQ(signal.getChannel(0)->getScale(), 8.0 / 1024);
    EXPECT_DOUBLE_EQ(signal.getChannel(1)->getScale(), 4.0 / 1024);
}

TEST(TChannel, NameMayBeSetFromItself) {
    MemorySignal signal = partialSignal();
    signal::TChannel* channel = signal.getChannel(0);
    EXPECT_STREQ(channel->getName(), "");
    channel->setName("Canal 1");
    // The argument points into the channel's own name, so setName must not discard the old text
    // before it has copied the new one.
    channel->setName(channel->getName());
    EXPECT_STREQ(channel->getName(), "Canal 1");
}

namespace {

// Notes its id in a list shared by several observers, which reveals the order of the calls. With
// removeSelfFrom set it also unregisters while the signal is still notifying, so the signal's loop
// has to withstand its list changing under it.
class RecordingObserver : public signal::TSignalObserver {
public:
    RecordingObserver(std::vector<int>& calls, int id) : calls_(calls), id_(id) {}
    void signalChanged() override {
        calls_.push_back(id_);
        if (removeSelfFrom) removeSelfFrom->removeObserver(this);
    }
    TSignal* removeSelfFrom = nullptr;

private:
    std::vector<int>& calls_;
    int id_;
};

} // namespace

// An observer added twice is called twice, in the order of registration, and one removeObserver
// drops both entries. The third removes itself during the first round, so when grow notifies again
// the second is the only one left.
TEST(TSignal, NotifiesObserversInOrderAndForgetsRemovedOnes) {
    MemorySignal signal = partialSignal();
    std::vector<int> calls;
    RecordingObserver first(calls, 1), second(calls, 2), third(calls, 3);
    signal.addObserver(&first);
    signal.addObserver(&second);
    signal.addObserver(&first);
    signal.addObserver(&third);
    third.removeSelfFrom = &signal;
    signal.notifyChanged();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 3}));
    calls.clear();
    signal.removeObserver(&first);
    signal.grow(test::patternChannels(2, 10));
    EXPECT_EQ(calls, (std::vector<int>{2}));
}

namespace {

// The envelope computed the way the display reads it: column k covers the samples up to its end,
// starting from the last value of the column before.
struct Envelope {
    std::vector<int> min, max;
};

// Columns begin at 999, which no signed char sample can reach, so a column that getMinMax skipped
// is noticed.
Envelope envelopeOf(const signal::TChannel& channel, int start, int length, int columns, int skip) {
    Envelope result{std::vector<int>(columns, 999), std::vector<int>(columns, 999)};
    channel.getMinMax(start, length, result.min.data(), result.max.data(), 0, columns, skip, false);
    return result;
}

} // namespace

TEST(TChannel, EnvelopeCoversEverySampleOfShortColumns) {
    // length 1000 over 300 columns: 3 or 4 new samples per column, step 1, so each column's
    // extremes are exactly those of its samples and the last value of the column before.
    MemorySignal signal(test::patternChannels(1, 4096), 250);
    const Envelope envelope = envelopeOf(*signal.getChannel(0), 100, 1000, 300, TSignal::kNoPacemakerMark);
    int position = 100, end = 100, carry = 0;
    int last = patternSample(0, 100);
    for (int k = 0; k < 300; ++k) {
        // 1000 / 300 is 3 with 100 left over. The remainder is carried, and each third column
        // takes a fourth sample: the ends run 103, 106, 110. After 300 columns the carries have
        // added exactly the missing 100, so no sample is lost at the end.
        end += 3;
        carry += 100;
        if (carry >= 300) {
            carry -= 300;
            ++end;
        }
        int min = last, max = last;
        for (; position < end; ++position) {
            last = patternSample(0, position);
            min = std::min(min, last);
            max = std::max(max, last);
        }
        // One step back makes the next column begin with the sample before its own, the same value
        // that last holds, which joins neighbouring columns on the display.
        position = end - 1;
        ASSERT_EQ(envelope.min[k], min) << "column " << k;
        ASSERT_EQ(envelope.max[k], max) << "column " << k;
    }
    EXPECT_EQ(end, 1100);
}

// A long column is sampled and not searched in full, so a short peak between two looks is missed.
// Positions 0, 21, 42 and so on are read: the 100 at position 1 leaves the maximum at 0, while the
// -100 at 21 is found.
TEST(TChannel, EnvelopeOfLongColumnsSamplesWithAStride) {
    // length 100000 over 300 columns: 333 samples per column, looked at every 21st.
    std::vector<std::vector<signed char>> flat(1, std::vector<signed char>(25 * 4096, 0));
    flat[0][1] = 100;    // off the stride of column 0: not seen
    flat[0][21] = -100;  // on it
    MemorySignal signal(flat, 250);
    const Envelope envelope = envelopeOf(*signal.getChannel(0), 0, 100000, 300, TSignal::kNoPacemakerMark);
    EXPECT_EQ(envelope.max[0], 0);
    EXPECT_EQ(envelope.min[0], -100);
}

TEST(TChannel, EnvelopeSkipsPacemakerMarks) {
    // A whole block, although ten samples are examined: a shorter signal would be a partial block
    // and read as zeros.
    std::vector<std::vector<signed char>> marked(1, std::vector<signed char>(4096, 10));
    marked[0][5] = -128;
    marked[0][6] = 20;
    MemorySignal signal(marked, 250);
    const Envelope skipped = envelopeOf(*signal.getChannel(0), 0, 10, 1, TSignal::kPacemakerMark);
    EXPECT_EQ(skipped.min[0], 10);
    EXPECT_EQ(skipped.max[0], 20);
    const Envelope unmarked = envelopeOf(*signal.getChannel(0), 0, 10, 1, TSignal::kNoPacemakerMark);
    EXPECT_EQ(unmarked.min[0], -128);
}

// No samples, no columns, or fewer samples than columns (4 over 5) leave the output untouched.
// Callers must not read it as a result in those cases. The initializer sets the first element
// alone to 999, which is why just that one is checked.
TEST(TChannel, EnvelopeNeedsAtLeastOneSamplePerColumn) {
    MemorySignal signal = partialSignal();
    for (const auto& [length, columns] : std::vector<std::pair<int, int>>{{0, 5}, {10, 0}, {4, 5}}) {
        int min[5] = {999}, max[5] = {999};
        signal.getChannel(0)->getMinMax(0, length, min, max, 0, columns, 0, false);
        EXPECT_EQ(min[0], 999) << length << " over " << columns;
        EXPECT_EQ(max[0], 999) << length << " over " << columns;
    }
}
