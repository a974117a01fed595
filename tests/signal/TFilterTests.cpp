#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "MemorySignal.h"
#include "signal/TAmplifyFilter.h"
#include "signal/TConvolutionFilter.h"
#include "signal/SampleLimit.h"
#include "signal/TFilterWindow.h"
#include "signal/WindowLayout.h"
#include "signal/ConvolutionSums.h"

using namespace zazudi;
using signal::TFilterWindow;
using test::MemorySignal;

namespace {

// One channel of the given samples in blocks of four.
MemorySignal smallBlocks(const std::vector<signed char>& samples) { return MemorySignal({samples}, 250, 4); }

// The window rule, read the slow way: what every filter must see.
int windowValue(const std::vector<signed char>& samples, int blockSize, int blockCount, int block, int k) {
    if (k < -blockSize || k >= 2 * blockSize) return 0;
    const int index = block * blockSize + k;
    if (index < 0 || index >= blockCount * blockSize) return 0;
    return samples[static_cast<std::size_t>(index)];
}

} // namespace

// Every count of outputs, whole blocks of registers, registers left over and single outputs, gives
// each output's sum of its own steps, bit for bit, in doubles and in floats.
TEST(ConvolutionSums, EveryCountGivesEachOutputsOwnSum) {
    std::mt19937 random(9u);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    const auto check = [&](auto zero) {
        using Value = decltype(zero);
        constexpr std::size_t taps = 7;
        std::vector<Value> h(taps);
        for (Value& tap : h) tap = static_cast<Value>(value(random));
        for (std::size_t count = 0; count <= 150; ++count) {
            std::vector<Value> x(count + taps - 1);
            for (Value& sample : x) sample = static_cast<Value>(value(random));
            std::vector<Value> sums(count + 1, Value{99});
            signal::convolutionSums(x.data(), h.data(), taps, count, sums.data());
            for (std::size_t i = 0; i < count; ++i) {
                Value expected = 0;
                for (std::size_t j = 0; j < taps; ++j) expected = expected + x[i + taps - 1 - j] * h[j];
                ASSERT_EQ(sums[i], expected) << i << " of " << count;
            }
            EXPECT_EQ(sums[count], Value{99}) << count;
        }
    };
    check(0.0);
    check(0.0F);
}

// Every byte value keeps its sign and size in each wide type, whatever the count's remainder past
// the registers, and nothing past the count is written.
TEST(WindowLayout, WidensEveryByteValueInEachType) {
    std::vector<signed char> bytes;
    for (int value = -128; value <= 127; ++value) bytes.push_back(static_cast<signed char>(value));
    const auto check = [&](auto zero) {
        using Value = decltype(zero);
        for (const std::ptrdiff_t count : {0, 1, 7, 15, 16, 17, 31, 255, 256}) {
            std::vector<Value> out(static_cast<std::size_t>(count) + 1, Value{99});
            signal::widen(bytes.data(), count, out.data());
            for (std::ptrdiff_t i = 0; i < count; ++i) ASSERT_EQ(out[i], Value(bytes[i])) << i << " of " << count;
            EXPECT_EQ(out[count], Value{99});
        }
    };
    check(0.0);
    check(0.0F);
    check(std::int32_t{0});
}

TEST(TFilterWindow, ReadsNeighbouringBlocksAndZerosBeyondThem) {
    const std::vector<signed char> samples = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    MemorySignal signal = smallBlocks(samples);  // three whole blocks; 13 is unreadable
    for (int block = 0; block < 3; ++block) {
        const TFilterWindow<signed char> window(&signal, 0, block);
        EXPECT_EQ(window.getLength(), 4);
        for (int k = -6; k < 10; ++k) {
            ASSERT_EQ(window[k], windowValue(samples, 4, 3, block, k)) << "block " << block << ", k " << k;
        }
    }
    const TFilterWindow<signed char> empty;
    EXPECT_EQ(empty[0], 0);
}

TEST(TFilterWindow, HoldsOnlyTheBlocksItShows) {
    MemorySignal signal(test::patternChannels(1, 100 * 4096), 250);
    TFilterWindow<signed char> window(&signal);
    EXPECT_EQ(window.getBlock(), -1);
    window.moveTo(0, 1);
    window.moveTo(0, 2);  // blocks 1, 2 and 3: 1 and 2 stay, 0 is released
    const int loads = signal.loads();
    EXPECT_EQ(loads, 4);
    for (int block = 10; block < 90; ++block) signal.getSample(0, block * 4096);
    for (int block = 1; block <= 3; ++block) signal.getSample(0, block * 4096);
    EXPECT_EQ(signal.loads(), loads + 80);
    signal.getSample(0, 0);
    EXPECT_EQ(signal.loads(), loads + 81);
}

struct GainCase {
    const char* name;
    double gain;
    signed char in;
    signed char out;
};

class TAmplifyFilterCases : public ::testing::TestWithParam<GainCase> {};

TEST_P(TAmplifyFilterCases, MultipliesAndLimits) {
    const GainCase c = GetParam();
    MemorySignal signal = smallBlocks({c.in, 0, 0, 0});
    const signal::TAmplifyFilter<signed char, signed char> filter(c.gain);
    const TFilterWindow<signed char> window(&signal, 0, 0);
    signed char out[4] = {9, 9, 9, 9};
    filter.filter(&window, out);
    EXPECT_EQ(out[0], c.out);
    EXPECT_EQ(out[1], 0);
}

INSTANTIATE_TEST_SUITE_P(Gains, TAmplifyFilterCases,
                         ::testing::Values(GainCase{"Doubles", 2.0, 60, 120}, GainCase{"LimitsHigh", 2.0, 64, 127},
                                           GainCase{"LimitsLowAtMinus127", 2.0, -70, -127},
                                           GainCase{"InvertsTheMark", -1.0, -128, 127},
                                           GainCase{"TruncatesTowardZero", 0.5, -3, -1},
                                           GainCase{"Silences", 0.0, -100, 0}),
                         [](const ::testing::TestParamInfo<GainCase>& info) { return std::string(info.param.name); });

// Every byte value, in registers of samples and one by one after them, follows the rule, for the
// gains a channel is kept, inverted or cleared with (taken a register at a time) and for others.
TEST(TAmplifyFilter, EveryByteValueFollowsTheRule) {
    std::vector<signed char> samples;
    for (int round = 0; round < 2; ++round) {
        for (int value = -128; value < 128; ++value) samples.push_back(static_cast<signed char>(value));
    }
    samples.resize(samples.size() + 37, -128);
    for (const double gain : {1.0, -1.0, 0.0, 2.0, 0.5, -0.75}) {
        const signal::TAmplifyFilter<signed char, signed char> filter(gain);
        std::vector<signed char> out(samples.size());
        filter.filterArrays(samples.data(), out.data(), nullptr, nullptr, static_cast<int>(samples.size()));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            ASSERT_EQ(out[i], signal::storeSample<signed char>(samples[i] * gain)) << "gain " << gain << " at " << i;
        }
    }
}

namespace {

// out[i] for every block of the signal through the filter, laid end to end.
template <typename Out>
std::vector<Out> filterEveryBlock(MemorySignal& signal, const signal::TFilter<signed char, Out>& filter) {
    std::vector<Out> result(static_cast<std::size_t>(signal.getBlockCount() * signal.getBlockSize()));
    for (int block = 0; block < signal.getBlockCount(); ++block) {
        const TFilterWindow<signed char> window(&signal, 0, block);
        filter.filter(&window, result.data() + block * signal.getBlockSize());
    }
    return result;
}

} // namespace

TEST(TConvolutionFilter, SingleTapShiftsByOneSample) {
    const std::vector<signed char> samples = {1, 2, 3, 4, 5, 6, 7, 8};
    MemorySignal signal = smallBlocks(samples);
    const double tap[] = {1.0};
    const std::vector<signed char> out = filterEveryBlock(signal, signal::TConvolutionFilter<signed char, signed char>(tap, 1));
    EXPECT_EQ(out, (std::vector<signed char>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(TConvolutionFilter, ThreeTapsWeighTheCurrentAndEarlierSamples) {
    MemorySignal signal = smallBlocks({4, 8, -4, 100, 0, 0, 0, 0});
    const double taps[] = {0.25, 0.5, 0.25};
    const std::vector<signed char> out = filterEveryBlock(signal, signal::TConvolutionFilter<signed char, signed char>(taps, 3));
    // out[i] = 0.25 w[i] + 0.5 w[i-1] + 0.25 w[i-2], truncated toward zero.
    EXPECT_EQ(out, (std::vector<signed char>{1, 4, 4, 25, 49, 25, 0, 0}));
}

TEST(TConvolutionFilter, DoubleOutputIsNotLimited) {
    MemorySignal signal = smallBlocks({127, -128, 3, 0});
    const double tap[] = {10.0};
    const std::vector<double> out = filterEveryBlock(signal, signal::TConvolutionFilter<signed char, double>(tap, 1));
    EXPECT_EQ(out, (std::vector<double>{0.0, 1270.0, -1280.0, 30.0}));
}

TEST(TConvolutionFilter, LongFilterEqualsTheStepByStepSumAcrossBlockBorders) {
    // The baseline-sized 382 taps over blocks of 4096: the first block sees zeros before sample 0,
    // the last readable block zeros after it although a partial block follows.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-127, 127);
    std::uniform_real_distribution<double> coefficient(-0.05, 0.05);
    std::vector<signed char> samples(3 * 4096 + 1000);
    for (auto& s : samples) s = static_cast<signed char>(sample(random));
    std::vector<double> taps(382);
    for (auto& t : taps) t = coefficient(random);
    taps[191] = 1.0;
    MemorySignal signal({samples}, 250);
    const signal::TConvolutionFilter<signed char, double> filter(taps.data(), 382);
    const std::vector<double> out = filterEveryBlock(signal, filter);
    const int centre = 382 / 2 - 1;
    for (int block = 0; block < 3; ++block) {
        for (int i = 0; i < 4096; ++i) {
            double sum = 0.0;
            for (int j = 0; j < 382; ++j) sum = sum + windowValue(samples, 4096, 3, block, i + centre - j) * taps[j];
            ASSERT_EQ(out[block * 4096 + i], sum) << "block " << block << ", sample " << i;
        }
    }
}

namespace {

// A day's worth of samples in miniature: random, with a stretch at the rails every 3000 as a
// clipped recording gives, in 4096-sample blocks.
std::vector<signed char> railedSamples(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> sample(-128, 127);
    std::vector<signed char> samples(3 * 4096 + 700);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<signed char>(i % 3000 < 200 ? (i % 2 ? 127 : -128) : sample(random));
    }
    return samples;
}

// The sum in doubles, step by step, of output i of block `block` (4096-sample blocks, three).
double stepByStepSum(const std::vector<signed char>& samples, const std::vector<double>& taps, int block, int i) {
    const int n = static_cast<int>(taps.size());
    double sum = 0.0;
    for (int j = 0; j < n; ++j) {
        sum = sum + windowValue(samples, 4096, 3, block, i + n / 2 - 1 - j) * taps[static_cast<std::size_t>(j)];
    }
    return sum;
}

// Every output of the three whole blocks is the output rule applied to its step-by-step sum.
void expectRuleOfStepByStepSums(const std::vector<signed char>& samples, const std::vector<double>& taps,
                                const std::vector<signed char>& out) {
    for (int block = 0; block < 3; ++block) {
        for (int i = 0; i < 4096; ++i) {
            const double sum = stepByStepSum(samples, taps, block, i);
            ASSERT_EQ(out[static_cast<std::size_t>(block * 4096 + i)], signal::storeSample<signed char>(sum))
                << taps.size() << " taps, block " << block << ", sample " << i << ", sum " << sum;
        }
    }
}

// A caller's estimate: the exact sums moved by `offset`, up on even outputs and down on odd ones,
// or `constant` wherever that is set; it claims to lie within `deviation`.
class OffsetEstimate : public signal::ConvolutionEstimate {
public:
    OffsetEstimate(std::vector<double> taps, double offset, double deviation, std::optional<double> constant = {})
        : taps_(std::move(taps)), offset_(offset), deviation_(deviation), constant_(constant) {}

    double deviation() const override { return deviation_; }

    void estimate(const std::int32_t* x, std::size_t length, double* estimates) const override {
        for (std::size_t i = 0; i < length; ++i) {
            long double sum = 0.0L;
            for (std::size_t j = 0; j < taps_.size(); ++j) {
                sum += x[i + taps_.size() - 1 - j] * static_cast<long double>(taps_[j]);
            }
            estimates[i] = constant_ ? *constant_ : static_cast<double>(sum) + (i % 2 ? -offset_ : offset_);
        }
    }

private:
    std::vector<double> taps_;
    double offset_;
    double deviation_;
    std::optional<double> constant_;
};

std::vector<double> bandPassLike(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coefficient(-0.15, 0.15);
    std::vector<double> taps(91);
    for (auto& t : taps) t = coefficient(random);
    return taps;
}

} // namespace

// 8-bit outputs come from sums estimated in single precision and taken again in doubles where the
// estimate lies near a whole step: every output must still be the rule applied to the step-by-step
// sum in doubles. Thirds sum to a hair below the whole number in doubles, sixteenths land on whole
// numbers exactly, and the band-pass-like taps give sums anywhere.
TEST(TConvolutionFilter, EightBitOutputsAreTheRuleOfTheStepByStepSum) {
    const std::vector<signed char> samples = railedSamples(11);
    const std::vector<std::vector<double>> tapSets = {bandPassLike(12), std::vector<double>(3, 1.0 / 3.0),
                                                      std::vector<double>(16, 0.0625), {0.1, 0.2, 0.3, 0.4}};
    MemorySignal signal({samples}, 250);
    for (const std::vector<double>& taps : tapSets) {
        const signal::TConvolutionFilter<signed char, signed char> filter(taps.data(), static_cast<int>(taps.size()));
        expectRuleOfStepByStepSums(samples, taps, filterEveryBlock(signal, filter));
    }
}

// A caller's estimate takes the place of the single-precision one. Off by up to its deviation, it
// still gives every output of the step-by-step sum (those it leaves in doubt are summed in
// doubles); where it claims none, its outputs are taken as they come; and one whose deviation
// could reach a whole step is not used at all.
TEST(TConvolutionFilter, CallersEstimateDecidesOnlyWithinItsDeviation) {
    const std::vector<signed char> samples = railedSamples(13);
    const std::vector<double> taps = bandPassLike(14);
    const int n = static_cast<int>(taps.size());
    MemorySignal signal({samples}, 250);
    const auto filtered = [&](std::unique_ptr<const signal::ConvolutionEstimate> estimate) {
        const signal::TConvolutionFilter<signed char, signed char> filter(taps.data(), n, std::move(estimate));
        return filterEveryBlock(signal, filter);
    };
    expectRuleOfStepByStepSums(samples, taps, filtered(std::make_unique<OffsetEstimate>(taps, 0.009, 0.01)));
    const std::vector<signed char> taken = filtered(std::make_unique<OffsetEstimate>(taps, 0.0, 0.0, 50.5));
    EXPECT_EQ(std::count(taken.begin(), taken.end(), 50), static_cast<std::ptrdiff_t>(taken.size()));
    expectRuleOfStepByStepSums(samples, taps, filtered(std::make_unique<OffsetEstimate>(taps, 0.0, 0.2, 50.5)));
}

// Taps that reach past the neighbouring blocks on both sides read zeros there, as the window does.
TEST(TConvolutionFilter, TapsBeyondTheNeighbouringBlocksReadZeros) {
    const std::vector<signed char> samples = {3, -7, 11, 2, 5, -1, 9, 4, -6, 8, 1, -3};
    MemorySignal signal = smallBlocks(samples);
    std::vector<double> taps(14);
    for (std::size_t j = 0; j < taps.size(); ++j) taps[j] = 0.125 * static_cast<double>(j + 1);
    const std::vector<double> out = filterEveryBlock(signal, signal::TConvolutionFilter<signed char, double>(taps.data(), 14));
    const int centre = 14 / 2 - 1;
    for (int block = 0; block < 3; ++block) {
        for (int i = 0; i < 4; ++i) {
            double sum = 0.0;
            for (int j = 0; j < 14; ++j) sum = sum + windowValue(samples, 4, 3, block, i + centre - j) * taps[static_cast<std::size_t>(j)];
            EXPECT_EQ(out[static_cast<std::size_t>(block * 4 + i)], sum) << "block " << block << ", sample " << i;
        }
    }
}

// Every 8-bit output follows the output rule, whatever sum it comes from: the outputs are limited
// several at a time, so a block of 37 takes both the grouped and the single path.
TEST(TConvolutionFilter, EightBitOutputsFollowTheOutputRule) {
    const double sums[] = {127.0, 126.999, 127.5, -127.0, -127.5, -128.0, 1e300, -1e300, 3.7, -3.7, 0.5, -0.5, -0.0,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
    const std::vector<signed char> ones(37, 1);
    for (const double sum : sums) {
        signed char out[37];
        signal::TConvolutionFilter<signed char, signed char>(&sum, 1).filterArrays(ones.data(), out, ones.data(), nullptr, 37);
        for (int i = 0; i < 37; ++i) ASSERT_EQ(out[i], signal::storeSample<signed char>(sum)) << sum << " at " << i;
    }
}

TEST(TConvolutionFilter, PlainArraysGiveTheWindowsResult) {
    const signed char previous[] = {10, 20, 30, 40};
    const signed char current[] = {-5, 5, -5, 5};
    const double taps[] = {0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625};
    const signal::TConvolutionFilter<signed char, signed char> filter(taps, 6);
    signed char out[4];
    filter.filterArrays(current, out, previous, nullptr, 4);
    MemorySignal signal = smallBlocks({10, 20, 30, 40, -5, 5, -5, 5});
    const std::vector<signed char> windowed = filterEveryBlock(signal, filter);
    EXPECT_EQ(std::vector<signed char>(out, out + 4), std::vector<signed char>(windowed.begin() + 4, windowed.end()));
}
