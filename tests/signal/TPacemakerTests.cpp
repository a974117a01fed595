#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "MemorySignal.h"
#include "signal/TAmplifyFilter.h"
#include "signal/TGeneratedSignal.h"
#include "signal/TPacemakerCopyFilter.h"
#include "signal/TPacemakerFinder.h"
#include "signal/TPacemakerRemovalFilter.h"

using namespace zazudi;
using signal::TFilterWindow;
using test::MemorySignal;

namespace {

std::vector<signed char> removeMarks(const std::vector<signed char>& samples, int block) {
    MemorySignal signal({samples}, 250, 4);
    const signal::TPacemakerRemovalFilter<signed char, signed char> filter(static_cast<signed char>(128));
    const TFilterWindow<signed char> window(&signal, 0, block);
    std::vector<signed char> out(4);
    filter.filter(&window, out.data());
    return out;
}

} // namespace

TEST(TPacemakerRemovalFilter, ReplacesMarksByTheMeanOfTheirNeighbours) {
    EXPECT_EQ(removeMarks({10, -128, 20, 0}, 0), (std::vector<signed char>{10, 15, 20, 0}));
    EXPECT_EQ(removeMarks({-5, -128, 0, 0}, 0), (std::vector<signed char>{-5, -2, 0, 0}));
    // Two marks in a row: each takes the other as it is.
    EXPECT_EQ(removeMarks({10, -128, -128, 20}, 0), (std::vector<signed char>{10, -59, -54, 20}));
    // At index 0 of the first block the left neighbour is 0; across a border it is the last sample
    // of the previous block.
    EXPECT_EQ(removeMarks({-128, 40, 0, 0}, 0), (std::vector<signed char>{20, 40, 0, 0}));
    EXPECT_EQ(removeMarks({0, 0, 0, 30, -128, 50, 0, 0}, 1), (std::vector<signed char>{40, 50, 0, 0}));
}

// Blocks long enough to be taken many samples at a time: marks in runs, next to the extremes and
// at the borders still follow the rule read sample by sample.
TEST(TPacemakerRemovalFilter, LongBlocksFollowTheRuleAtEverySample) {
    constexpr int kBlock = 53;
    std::mt19937 random(17u);
    std::uniform_int_distribution<int> value(-128, 127);
    std::bernoulli_distribution marked(0.3);
    std::vector<signed char> samples(3 * kBlock);
    for (auto& sample : samples) sample = static_cast<signed char>(marked(random) ? -128 : value(random));
    MemorySignal signal({samples}, 250, kBlock);
    const signal::TPacemakerRemovalFilter<signed char, signed char> filter(static_cast<signed char>(128));
    const auto at = [&](int index) { return index < 0 || index >= 3 * kBlock ? 0 : samples[static_cast<std::size_t>(index)]; };
    for (int block = 0; block < 3; ++block) {
        const TFilterWindow<signed char> window(&signal, 0, block);
        signed char out[kBlock];
        filter.filter(&window, out);
        for (int i = 0; i < kBlock; ++i) {
            const int k = block * kBlock + i;
            const int expected = at(k) == -128 ? (at(k - 1) + at(k + 1)) / 2 : at(k);
            ASSERT_EQ(out[i], expected) << "block " << block << ", sample " << i;
        }
    }
}

TEST(TPacemakerCopyFilter, PutsTheSourcesMarksBackOnMarkedChannels) {
    MemorySignal source({{5, -128, 7, 8}, {-128, 2, 3, 4}}, 250, 4);
    const signal::TAmplifyFilter<signed char, signed char> gain(10.0);
    signal::TGeneratedSignal<signed char, signed char> filtered(&source, &gain);
    const signal::TPacemakerCopyFilter<signed char, signed char> copy(-128, &source, 0x1);
    signal::TGeneratedSignal<signed char, signed char> output(&filtered, &copy);
    std::vector<double> channel0(4), channel1(4);
    output.getSamples(0, 0, 4, channel0.data());
    output.getSamples(1, 0, 4, channel1.data());
    EXPECT_EQ(channel0, (std::vector<double>{50, -128, 70, 80}));
    // Bit 1 clear: the filtered block unchanged, the source's mark not restored.
    EXPECT_EQ(channel1, (std::vector<double>{-127, 20, 30, 40}));
}

// Blocks long enough to be taken many samples at a time, with a source longer and one shorter
// than the filtered signal (a missing block on either side): every sample follows the rule read
// sample by sample, the source's mark or the filtered sample, a missing block reading as zeros.
TEST(TPacemakerCopyFilter, LongBlocksFollowTheRuleAtEverySample) {
    constexpr int kBlock = 53;
    std::mt19937 random(23u);
    std::uniform_int_distribution<int> value(-128, 127);
    std::bernoulli_distribution marked(0.3);
    std::vector<signed char> marks(4 * kBlock);
    std::vector<signed char> filtered(3 * kBlock);
    for (auto& sample : marks) sample = static_cast<signed char>(marked(random) ? -128 : value(random));
    for (auto& sample : filtered) sample = static_cast<signed char>(value(random));
    MemorySignal input({filtered, filtered}, 250, kBlock);
    for (const int sourceBlocks : {4, 2}) {
        SCOPED_TRACE(sourceBlocks);
        const std::vector<signed char> sourceMarks(marks.begin(), marks.begin() + sourceBlocks * kBlock);
        MemorySignal source({sourceMarks, sourceMarks}, 250, kBlock);
        const signal::TPacemakerCopyFilter<signed char, signed char> copy(-128, &source, 0x1);
        for (int channel = 0; channel < 2; ++channel) {
            for (int block = -1; block < 5; ++block) {
                const TFilterWindow<signed char> window(&input, channel, block);
                signed char out[kBlock];
                copy.filter(&window, out);
                for (int i = 0; i < kBlock; ++i) {
                    const int k = block * kBlock + i;
                    const int sample = k >= 0 && k < 3 * kBlock ? filtered[static_cast<std::size_t>(k)] : 0;
                    const bool mark = channel == 0 && k >= 0 && k < sourceBlocks * kBlock &&
                                      sourceMarks[static_cast<std::size_t>(k)] == -128;
                    ASSERT_EQ(out[i], mark ? -128 : sample) << "channel " << channel << ", block " << block << ", sample " << i;
                }
            }
        }
    }
}

TEST(TPacemakerFinder, FindsTheFirstMarkOfTheLowestChannel) {
    std::vector<std::vector<signed char>> samples(2, std::vector<signed char>(5000, 0));
    samples[1][300] = -128;
    samples[0][500] = -128;
    samples[0][4500] = -128;  // in the partial last block: not readable
    MemorySignal signal(samples, 250);
    const signal::TPacemakerFinder finder(&signal, -128);
    EXPECT_EQ(finder.find(0, 1000), 500);
    EXPECT_EQ(finder.find(501, 1000), 0);
    EXPECT_EQ(finder.find(0, 300), 0);  // a mark exactly at end is not found
    EXPECT_EQ(finder.find(0, 301), 300);
    EXPECT_EQ(finder.find(4096, 6000), 0);
}
