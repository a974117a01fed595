#include "beats/TECGWaveletTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "DetectionTestSupport.h"
#include "platform/ZazudiError.h"
#include "signal/TConvolutionFilter.h"
#include "signal/TGeneratedSignal.h"

namespace zazudi::beats {
namespace {

using InputSignal = test::ArraySignal<signed char>;

constexpr int kBlock = 4096;

std::vector<double> readAll(signal::TSignal* signal, int channel, int start, int count) {
    std::vector<double> values(static_cast<std::size_t>(count));
    signal->getSamples(channel, start, count, values.data());
    return values;
}

// One channel of `blocks` whole blocks at 250 Hz, sample i = sample(i).
template <typename F>
InputSignal makeSignal(int blocks, F sample, int rate = 250) {
    std::vector<signed char> values(static_cast<std::size_t>(blocks) * kBlock);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<signed char>(sample(static_cast<int>(i)));
    return InputSignal({values}, rate);
}

TEST(TECGWaveletTransform, RefusesOtherRatesWithTheExactText) {
    InputSignal input = makeSignal(1, [](int) { return 0; }, 500);
    try {
        TECGWaveletTransform transform(&input);
        FAIL() << "no exception";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), "TECGWaveletTransform : input signal must have 250hz sampling rate");
    }
}

TEST(TECGWaveletTransform, OffersFourScalesAndTheRebuiltSignalLikeTheInput) {
    InputSignal input({std::vector<signed char>(2 * kBlock), std::vector<signed char>(2 * kBlock)}, 250);
    input.setResolution(10);
    TECGWaveletTransform transform(&input);
    EXPECT_EQ(transform.getScale(-1), nullptr);
    EXPECT_EQ(transform.getScale(4), nullptr);
    std::vector<signal::TSignal*> outputs;
    for (int i = 0; i < 4; ++i) outputs.push_back(transform.getScale(i));
    outputs.push_back(transform.getSignal());
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        ASSERT_NE(outputs[i], nullptr);
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(outputs[i], outputs[j]);
        EXPECT_EQ(outputs[i]->getChannelCount(), 2);
        EXPECT_EQ(outputs[i]->getSamplingRate(), 250);
        EXPECT_EQ(outputs[i]->getBlockSize(), kBlock);
        EXPECT_EQ(outputs[i]->getSampleCount(), 2 * kBlock);
        EXPECT_EQ(outputs[i]->getResolution(), 10);
    }
    EXPECT_EQ(transform.getScale(0)->getBlockSampleType(), typeid(double));
    EXPECT_EQ(transform.getSignal()->getBlockSampleType(), typeid(signed char));
}

TEST(TECGWaveletTransform, ScaleFiltersAreTheQuadraticSplineCascade) {
    const std::vector<double> f1 = {-0.25, -0.75, -0.5, 0.5, 0.75, 0.25};
    const std::vector<double> f2 = {-0.03125, -0.09375, -0.1875, -0.3125, -0.34375, -0.28125, -0.125,
                                    0.125,    0.28125,  0.34375, 0.3125,  0.1875,   0.09375,  0.03125};
    EXPECT_EQ(TECGWaveletTransform::scaleFilter(0).elements(), (std::vector<double>{-2.0, 2.0}));
    EXPECT_EQ(TECGWaveletTransform::scaleFilter(1).elements(), f1);
    EXPECT_EQ(TECGWaveletTransform::scaleFilter(2).elements(), f2);
    const std::vector<int> taps = {2, 6, 14, 30};
    for (int i = 0; i < 4; ++i) {
        const auto filter = TECGWaveletTransform::scaleFilter(i).elements();
        ASSERT_EQ(static_cast<int>(filter.size()), taps[i]);
        for (std::size_t j = 0; j < filter.size(); ++j) {
            EXPECT_EQ(filter[j], -filter[filter.size() - 1 - j]) << "scale " << i << " tap " << j;
            if (j < filter.size() / 2) {
                EXPECT_LT(filter[j], 0.0);
            }
        }
    }
}

TEST(TECGWaveletTransform, RebuildingFilterIsTheSymmetricBandPass) {
    const auto r = TECGWaveletTransform::rebuildingFilter().elements();
    ASSERT_EQ(r.size(), 91u);
    EXPECT_NEAR(r[45], 0.132485, 5e-7);
    EXPECT_NEAR(r[44], 0.107285, 5e-7);
    EXPECT_NEAR(r[46], 0.107285, 5e-7);
    EXPECT_NEAR(r[43], 0.057274, 5e-7);
    for (std::size_t j = 0; j < r.size(); ++j) EXPECT_NEAR(r[j], r[90 - j], 1e-15) << j;
    EXPECT_NEAR(std::accumulate(r.begin(), r.end(), 0.0), 0.0, 1e-12);
    // Gain at frequency f: |sum r[j] e^{-i 2 pi f j / 250}|.
    auto gain = [&](double hz) {
        double re = 0.0, im = 0.0;
        for (std::size_t j = 0; j < r.size(); ++j) {
            re += r[j] * std::cos(2 * M_PI * hz * j / 250.0);
            im -= r[j] * std::sin(2 * M_PI * hz * j / 250.0);
        }
        return std::hypot(re, im);
    };
    EXPECT_NEAR(gain(11.5), 0.655, 0.01);
    EXPECT_GT(gain(6.5), 0.655 / std::sqrt(2.0));
    EXPECT_GT(gain(20.0), 0.655 / std::sqrt(2.0));
    EXPECT_LT(gain(4.0), 0.655 / std::sqrt(2.0));
    EXPECT_LT(gain(25.0), 0.655 / std::sqrt(2.0));
}

// A unit step at s, placed in the middle of a block and on a block border.
class UnitStep : public testing::TestWithParam<int> {};

TEST_P(UnitStep, GivesTheScaleValuesOfTheEdge) {
    const int s = GetParam();
    InputSignal input = makeSignal(3, [s](int i) { return i >= s ? 1 : 0; });
    TECGWaveletTransform transform(&input);
    const auto scale0 = readAll(transform.getScale(0), 0, s - 60, 120);
    for (int t = s - 60; t < s + 60; ++t) EXPECT_EQ(scale0[t - (s - 60)], t == s ? -2.0 : 0.0) << t;
    const auto scale1 = readAll(transform.getScale(1), 0, s - 2, 6);
    EXPECT_EQ(scale1, (std::vector<double>{-0.25, -1.0, -1.5, -1.0, -0.25, 0.0}));
    EXPECT_EQ(readAll(transform.getScale(1), 0, s - 3, 1)[0], 0.0);
}

INSTANTIATE_TEST_SUITE_P(Position, UnitStep, testing::Values(6000, 4096, 8191),
                         [](const auto& info) { return "at" + std::to_string(info.param); });

// The scales are summed in whole numbers: every value, at the block borders and the signal's ends
// too, is the very double the convolution of the scale filter in doubles gives, extremes included.
// Read as the detector reads them, block after block with the scales side by side, a block of one
// is computed with the others' (finest first, coarsest first, or every other scale only), and read
// one scale whole after another, each alone.
TEST(TECGWaveletTransform, ScalesAreTheDoubleConvolutionBitForBit) {
    std::mt19937 random(43);
    std::uniform_int_distribution<int> sample(-128, 127);
    InputSignal input = makeSignal(3, [&](int i) { return i % 997 < 40 ? (i % 2 ? 127 : -128) : sample(random); });
    std::vector<std::vector<double>> expected;
    for (int i = 0; i < TECGWaveletTransform::kScaleCount; ++i) {
        const auto taps = TECGWaveletTransform::scaleFilter(i);
        const signal::TConvolutionFilter<signed char, double> filter(taps.elements().data(), taps.getCount());
        signal::TGeneratedSignal<signed char, double> reference(&input, &filter);
        expected.push_back(readAll(&reference, 0, 0, 3 * kBlock));
    }
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 3}, {2, 0, 3}};
    for (const bool sideBySide : {true, false}) {
        for (const auto& order : orders) {
            TECGWaveletTransform transform(&input);
            std::vector<std::pair<int, int>> reads;  // scale, block
            for (int b = 0; b < 3; ++b) {
                for (const int i : order) reads.emplace_back(i, b);
            }
            if (!sideBySide) {
                std::stable_sort(reads.begin(), reads.end(), [](auto a, auto b) { return a.first < b.first; });
            }
            for (const auto& [i, b] : reads) {
                const auto actual = readAll(transform.getScale(i), 0, b * kBlock, kBlock);
                for (int t = 0; t < kBlock; ++t) {
                    const double want = expected[static_cast<std::size_t>(i)][static_cast<std::size_t>(b * kBlock + t)];
                    const int at = b * kBlock + t;
                    ASSERT_EQ(std::signbit(actual[t]), std::signbit(want)) << "scale " << i << " sample " << at;
                    ASSERT_EQ(actual[t], want) << "scale " << i << " sample " << at;
                }
            }
        }
    }
}

// The rebuilt signal's sums come through the scales' stages and are summed in doubles only where
// they leave the output in doubt: every output is the plain 91-tap filter's, at the rails, across
// block borders, in blocks that are not a multiple of the eight outputs taken side by side and in
// blocks shorter than eight.
TEST(TECGWaveletTransform, RebuiltSignalIsThePlainFiltersOutput) {
    const auto taps = TECGWaveletTransform::rebuildingFilter();
    const signal::TConvolutionFilter<signed char, signed char> plain(taps.elements().data(), taps.getCount());
    std::mt19937 random(47);
    std::uniform_int_distribution<int> sample(-128, 127);
    std::vector<signed char> values(3 * kBlock);
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<signed char>(i % 997 < 40 ? (i % 2 ? 127 : -128) : sample(random));
    }
    for (const int blockSize : {kBlock, 1001, 5}) {
        InputSignal input({values}, 250, blockSize);
        signal::TGeneratedSignal<signed char, signed char> reference(&input, &plain);
        TECGWaveletTransform transform(&input);
        const int count = input.getBlockCount() * blockSize;
        ASSERT_EQ(readAll(transform.getSignal(), 0, 0, count), readAll(&reference, 0, 0, count)) << blockSize;
    }
}

TEST(TECGWaveletTransform, ConstantInputGivesZerosAwayFromTheEdges) {
    InputSignal input = makeSignal(3, [](int) { return 40; });
    TECGWaveletTransform transform(&input);
    for (int i = 0; i < 4; ++i) {
        const auto values = readAll(transform.getScale(i), 0, 100, 3 * kBlock - 200);
        for (double v : values) ASSERT_EQ(v, 0.0) << "scale " << i;
        // The zeros read outside the signal make a falling step at its start.
        EXPECT_NE(readAll(transform.getScale(i), 0, 0, 1)[0], 0.0) << "scale " << i;
    }
    const auto rebuilt = readAll(transform.getSignal(), 0, 100, 3 * kBlock - 200);
    for (double v : rebuilt) ASSERT_EQ(v, 0.0);
}

TEST(TECGWaveletTransform, UprightPulseGivesANegativeThenAPositiveLobeAroundItsPeak) {
    const int peak = 5000;
    InputSignal input = makeSignal(3, [peak](int i) { return std::max(0, 100 - 10 * std::abs(i - peak)); });
    TECGWaveletTransform transform(&input);
    for (int scale = 1; scale < 4; ++scale) {
        const int from = peak - 40;
        const auto w = readAll(transform.getScale(scale), 0, from, 81);
        const auto minAt = std::min_element(w.begin(), w.end()) - w.begin() + from;
        const auto maxAt = std::max_element(w.begin(), w.end()) - w.begin() + from;
        EXPECT_LT(w[minAt - from], 0.0);
        EXPECT_GT(w[maxAt - from], 0.0);
        EXPECT_LT(minAt, peak) << "scale " << scale;
        EXPECT_GT(maxAt, peak) << "scale " << scale;
        // The sign change between the lobes lies within one sample of the peak.
        int crossing = static_cast<int>(minAt);
        while (w[crossing - from] < 0.0) ++crossing;
        EXPECT_LE(std::abs(crossing - peak), 1) << "scale " << scale;
    }
}

TEST(TECGWaveletTransform, RebuiltSignalSaturatesWithoutThePacemakerMark) {
    // The taps' absolute sum is just below 1, so only inputs that use -128 against the taps' signs
    // reach beyond the 8-bit range: output t = sum over j of r[j] x[t + 44 - j].
    const auto r = TECGWaveletTransform::rebuildingFilter().elements();
    const int up = 3000;
    const int down = 6000;
    InputSignal input = makeSignal(3, [&](int i) {
        for (int centre : {up, down}) {
            const int j = centre + 44 - i;
            if (j < 0 || j >= static_cast<int>(r.size())) continue;
            const bool high = (r[j] > 0.0) == (centre == up);
            return high ? 127 : -128;
        }
        return 0;
    });
    TECGWaveletTransform transform(&input);
    const auto rebuilt = readAll(transform.getSignal(), 0, 0, 3 * kBlock);
    EXPECT_EQ(rebuilt[up], 127.0);
    EXPECT_EQ(rebuilt[down], -127.0);
    EXPECT_EQ(*std::min_element(rebuilt.begin(), rebuilt.end()), -127.0);
}

} // namespace
} // namespace zazudi::beats
