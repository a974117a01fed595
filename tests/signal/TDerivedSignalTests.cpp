/*
 * Checks two signals that compute their samples from another signal: one runs each input block
 * through filters, the other changes the sampling rate by linear interpolation. A test builds an
 * in-memory input, wraps it by pointer, and compares what the wrapper returns with values worked
 * out from the sample index. Blocks are computed on reading and then kept, so the order of reading
 * and growing the input matters in the growth tests. Inputs are declared before their wrappers, so
 * they are destroyed after them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MemorySignal.h"
#include "platform/ZazudiError.h"
#include "signal/TAmplifyFilter.h"
#include "signal/TConvolutionFilter.h"
#include "signal/TGeneratedSignal.h"
#include "signal/TResampledSignal.h"

using namespace zazudi;
using signal::TGeneratedSignal;
using signal::TResampledSignal;
using test::MemorySignal;
using test::patternSample;
using Filter8 = signal::TFilter<signed char, signed char>;

namespace {

class CountingObserver : public signal::TSignalObserver {
public:
    void signalChanged() override { ++calls; }
    int calls = 0;
};

// Asks for the channel's full sample count, so the result also covers the tail past the last whole
// block, which the tests expect to be zero.
std::vector<double> readAll(signal::TSignal& signal, int channel) {
    std::vector<double> out(static_cast<std::size_t>(signal.getSampleCount()));
    signal.getSamples(channel, 0, signal.getSampleCount(), out.data());
    return out;
}

} // namespace

TEST(TGeneratedSignal, TakesTheInputsShapeAndChannels) {
    MemorySignal input(test::patternChannels(3, 10000), 200);
    input.getChannel(1)->setName("Canal 2");
    input.getChannel(1)->setRange(-4.0, 4.0);
    input.setResolution(8);
    input.setPacemakerMark(signal::TSignal::kPacemakerMark);
    input.setPacemaker(true);
    const signal::TAmplifyFilter<signed char, signed char> gain(2.0);
    TGeneratedSignal<signed char, signed char> generated(&input, &gain);
    EXPECT_EQ(generated.getChannelCount(), 3);
    EXPECT_EQ(generated.getSamplingRate(), 200);
    EXPECT_EQ(generated.getSampleCount(), 10000);
    // 10000 / 4096 leaves two whole blocks, so samples 0 to 8191 are readable, while 8192 to 9999
    // count towards the length but read as 0.
    EXPECT_EQ(generated.getBlockCount(), 2);
    EXPECT_EQ(generated.getBlockSize(), 4096);
    EXPECT_STREQ(generated.getChannel(1)->getName(), "Canal 2");
    // The range of 8 units spread over the 256 steps of 8 bits gives 8 / 256 = 0.03125 for each
    // step.
    EXPECT_DOUBLE_EQ(generated.getChannel(1)->getScale(), 0.03125);
    EXPECT_EQ(generated.getPacemakerMark(), signal::TSignal::kPacemakerMark);
    // This sample reaches the limit: (700 + 62) mod 251 - 125 = -116, doubled to -232 and held at
    // -127.
    EXPECT_EQ(generated.getSample(2, 100), std::clamp(2 * patternSample(2, 100), -127, 127));
    EXPECT_EQ(generated.getSample(2, 8192), 0);
    EXPECT_EQ(generated.getSample(2, 9999), 0);
}

TEST(TGeneratedSignal, PerChannelFiltersAndCopies) {
    MemorySignal input(test::patternChannels(3, 4096), 250);
    const signal::TAmplifyFilter<signed char, signed char> invert(-1.0), silence(0.0);
    // One filter per channel, in channel order; a null entry copies its channel, and a null in
    // place of the filters copies them all.
    const Filter8* filters[] = {&invert, nullptr, &silence};
    TGeneratedSignal<signed char, signed char> generated(&input, filters);
    TGeneratedSignal<signed char, signed char> copy(&input, nullptr);
    for (int i = 0; i < 4096; i += 97) {
        EXPECT_EQ(generated.getSample(0, i), -patternSample(0, i));
        EXPECT_EQ(generated.getSample(1, i), patternSample(1, i));
        EXPECT_EQ(generated.getSample(2, i), 0);
        EXPECT_EQ(copy.getSample(2, i), patternSample(2, i));
    }
}

TEST(TGeneratedSignal, DoubleOutputTruncatesOnlySingleSampleReads) {
    MemorySignal input({{10, -10, 3, 0}}, 250, 4);
    const double tap[] = {0.25};  // one tap: w[i - 1] x 0.25
    const signal::TConvolutionFilter<signed char, double> filter(tap, 1);
    TGeneratedSignal<signed char, double> generated(&input, &filter);
    double out[4];
    generated.getSamples(0, 0, 4, out);
    EXPECT_EQ(std::vector<double>(out, out + 4), (std::vector<double>{0.0, 2.5, -2.5, 0.75}));
    // getSample returns whole numbers, so 2.5 becomes 2 and -2.5 becomes -2, whereas getSamples
    // above keeps the fractions.
    EXPECT_EQ(generated.getSample(0, 1), 2);
    EXPECT_EQ(generated.getSample(0, 2), -2);
}

TEST(TGeneratedSignal, FollowsItsInputsGrowthOnly) {
    MemorySignal input(test::patternChannels(1, 4000), 250);
    TGeneratedSignal<signed char, signed char> first(&input, nullptr);
    TGeneratedSignal<signed char, signed char> second(&first, nullptr);
    CountingObserver observer;
    first.addObserver(&observer);
    EXPECT_EQ(first.getSample(0, 100), 0);  // no whole block yet
    // Growth takes the input from no whole block to two (9000 / 4096), and the wrapper has to take
    // over both the length and the block count.
    input.grow(test::patternChannels(1, 5000));
    EXPECT_EQ(first.getSampleCount(), 9000);
    EXPECT_EQ(first.getBlockCount(), 2);
    // The added samples start their pattern again at index 0, so sample 4100 is number 4100 - 4000
    // = 100 of them. It lies in block 1, which has not been read before.
    EXPECT_EQ(first.getSample(0, 4100), patternSample(0, 100));
    // The wrapper updates itself without notifying its own observers, which is why the second
    // signal below still has its old length.
    EXPECT_EQ(observer.calls, 0);
    EXPECT_EQ(second.getSampleCount(), 4000);  // growth does not travel down a chain
}

TEST(TGeneratedSignal, DestroyedSignalIsNoLongerNotified) {
    MemorySignal input(test::patternChannels(2, 4096), 250);
    CountingObserver after;
    {
        // Both wrappers end with this inner scope while the input lives on, so their destructors
        // must take them off its observer list.
        TGeneratedSignal<signed char, signed char> filtered(&input, nullptr);
        TResampledSignal<signed char> resampled(&input, 125);
        input.addObserver(&after);
    }
    // Under the address sanitizer a call into either destroyed signal would fail here.
    input.grow(test::patternChannels(2, 4096));
    // The observer added after the two wrappers is still called exactly once, so their removal
    // leaves the other entries intact.
    EXPECT_EQ(after.calls, 1);
}

TEST(TResampledSignal, UpsamplingCountsAndReadableBlocks) {
    MemorySignal short1000(test::patternChannels(1, 1000), 200);
    TResampledSignal<signed char> a(&short1000, 250);
    // 1000 x 250 / 200 = 1250 output samples, fewer than one block of 4096.
    EXPECT_EQ(a.getSampleCount(), 1250);
    EXPECT_EQ(a.getBlockCount(), 0);

    // 4096 output samples make a readable block, but the input has no whole block to read yet.
    MemorySignal short3277(test::patternChannels(1, 3277), 200);
    TResampledSignal<signed char> b(&short3277, 250);
    // 3277 x 1.25 = 4096.25 is cut to 4096, just enough for one output block.
    EXPECT_EQ(b.getSampleCount(), 4096);
    EXPECT_EQ(b.getBlockCount(), 1);
    EXPECT_EQ(readAll(b, 0), std::vector<double>(4096, 0.0));
    // 819 more samples complete the input's first block. A signal made now computes from it, while
    // b keeps the zeros it computed in the read above.
    short3277.grow(test::patternChannels(1, 819));
    EXPECT_EQ(b.getSampleCount(), 5120);
    TResampledSignal<signed char> grown(&short3277, 250);
    EXPECT_EQ(grown.getSample(0, 0), patternSample(0, 0));
    EXPECT_EQ(b.getSample(0, 0), 0);  // a block already computed is kept

    MemorySignal long10000(test::patternChannels(1, 10000), 200);
    TResampledSignal<signed char> c(&long10000, 250);
    EXPECT_EQ(c.getSampleCount(), 12500);
    EXPECT_EQ(c.getBlockCount(), 3);
    const std::vector<double> out = readAll(c, 0);
    // Output 10238 lies at input 8190.4, between two readable samples. From output 10240 on, the
    // position is 8192 or more, past the input's two whole blocks, so the rest of the third output
    // block is zero.
    EXPECT_NE(out[10239 - 1], 0.0);
    for (int j = 10240; j < 12288; ++j) ASSERT_EQ(out[j], 0.0) << j;
    // Step 0.8: output 1 lies at input 0.8.
    EXPECT_EQ(out[1], static_cast<int>((1 - 0.8) * patternSample(0, 0) + 0.8 * patternSample(0, 1)));
}

TEST(TResampledSignal, InterpolationTruncatesTowardZero) {
    MemorySignal input({std::vector<signed char>{-3, -2, 0, 0}}, 100, 4);
    TResampledSignal<signed char> resampled(&input, 200);
    // The exact value is -2.5; rounding down would give -3, so a negative value is needed to tell
    // the two rules apart.
    EXPECT_EQ(resampled.getSample(0, 1), -2);  // halfway between -3 and -2
}

TEST(TResampledSignal, DownsamplingByAnIntegerKeepsEveryStepthSample) {
    MemorySignal input(test::patternChannels(2, 8 * 4096), 1000);
    TResampledSignal<signed char> resampled(&input, 250);
    EXPECT_EQ(resampled.getSampleCount(), 8192);
    // At step 4 each output falls exactly on an input sample and nothing is interpolated. The 8192
    // outputs fill two blocks, each drawn from four input blocks.
    for (int j = 0; j < 8192; ++j) ASSERT_EQ(resampled.getSample(1, j), patternSample(1, 4 * j)) << j;
}

TEST(TResampledSignal, EqualRatesCopyBlocks) {
    MemorySignal input(test::patternChannels(3, 9000), 250);
    TResampledSignal<signed char> resampled(&input, 250);
    EXPECT_EQ(resampled.getSampleCount(), 9000);
    // The comparison includes samples 8192 to 8999, which lie past the whole blocks of both
    // signals and must read alike.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(readAll(resampled, c), readAll(input, c));
}

TEST(TResampledSignal, RefusesRatesThatAreNotPositive) {
    MemorySignal input(test::patternChannels(1, 10), 250);
    EXPECT_THROW(TResampledSignal<signed char>(&input, 0), platform::ZazudiError);
    // An input can be built with rate 0, so the refusal has to come from the resampler, which
    // checks the input's rate as well as the requested one.
    MemorySignal stopped(test::patternChannels(1, 10), 0);
    EXPECT_THROW(TResampledSignal<signed char>(&stopped, 250), platform::ZazudiError);
}
