/*
 * Runs recordings through the filter chain that TECGFilter builds from the "filter/noise" and
 * "filter/baseline" settings and compares the output with the expected samples. The fixture writes
 * each synthetic signal to a raw file of three blocks, and the checks look at the middle block,
 * away from the ends of the recording. Settings are stored before a chain is constructed on the
 * recording and the database. The cases cover mains hum, baseline wander, sampling rates from 200
 * to 360 Hz, settings that give no stage, and pacemaker marks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "DatabaseTestSupport.h"
#include "database/TECGFilter.h"
#include "database/TRawFileZazudiDatabase.h"
#include "signal/TRawFileSignal.h"

using namespace zazudi;
using database::TECGFilter;

namespace {

constexpr int kBlock = 4096;
// Three whole blocks: the middle one is read with real samples on both sides.
constexpr int kLength = 3 * kBlock;
constexpr int kMiddleStart = kBlock;

// Members are constructed in the order they are declared, so folder_ is in place before database_
// opens its data folder, and it outlives the database on the way out.
class TECGFilterTest : public ::testing::Test {
protected:
    // A recording whose channel c holds sample(c, i) at index i.
    std::unique_ptr<signal::TSignal> recording(int rate, const std::function<signed char(int, int)>& sample,
                                               int channels = 2) {
        // The counter gives every recording a file of its own (rec0.ecg, rec1.ecg), since several
        // tests keep two recordings open at once.
        const auto path = folder_ / ("rec" + std::to_string(files_++) + ".ecg");
        auto signal = std::make_unique<signal::TRawFileSignal<signed char>>(
            path, channels, rate, 4096, signal::TRawFileSignal<signed char>::kCreate);
        std::vector<std::vector<signed char>> columns(static_cast<std::size_t>(channels));
        std::vector<const signed char*> arrays;
        for (int c = 0; c < channels; ++c) {
            for (int i = 0; i < kLength; ++i) columns[static_cast<std::size_t>(c)].push_back(sample(c, i));
            // The pointer is taken once the channel is full: a push_back after it could move the
            // samples and leave it dangling.
            arrays.push_back(columns[static_cast<std::size_t>(c)].data());
            signal->getChannel(c)->setName(c == 0 ? "II" : "V5");
        }
        signal->appendChannels(arrays.data(), kLength);
        return signal;
    }

    void settings(const char* noise, const char* baseline) {
        database_->setConfigValue("filter/noise", noise);
        database_->setConfigValue("filter/baseline", baseline);
    }

    test::DatabaseFolder folder_;
    std::unique_ptr<database::TRawFileZazudiDatabase> database_ = std::make_unique<database::TRawFileZazudiDatabase>();
    int files_ = 0;
};

signed char mainsSine(int, int i) {
    // 40 x sin(2 pi 50 i / 250), truncated: one period every five samples.
    static constexpr signed char kPeriod[5] = {0, 38, 23, -23, -38};
    // At 250 Hz a 50 Hz period lasts 250 / 50 = 5 samples. Index 1 is 40 x sin(72°) = 38.04,
    // stored as 38; index 2 is 40 x sin(144°) = 23.5, stored as 23.
    return kPeriod[i % 5];
}

TEST_F(TECGFilterTest, DefaultSettingsRemoveMainsAndBaseline) {
    auto sine = recording(250, mainsSine);
    TECGFilter sineChain(sine.get(), *database_);
    auto constant = recording(250, [](int, int) -> signed char { return 100; });
    TECGFilter constantChain(constant.get(), *database_);
    // With no setting stored the chain must still filter; an output equal to the input would mean
    // that no stage was built.
    ASSERT_NE(sineChain.getOutput(), sine.get());
    for (int i = kMiddleStart; i < kMiddleStart + kBlock; ++i) {
        ASSERT_EQ(sineChain.getOutput()->getSample(0, i), 0) << i;
        ASSERT_EQ(constantChain.getOutput()->getSample(1, i), 0) << i;
    }
    EXPECT_STREQ(sineChain.getOutput()->getChannel(1)->getName(), "V5");
}

TEST_F(TECGFilterTest, NotchAloneKeepsAConstantAndRemovesItsMains) {
    auto constant = recording(250, [](int, int) -> signed char { return 100; });
    auto sine = recording(250, mainsSine);
    // The settings go in before the chains are built. With the baseline stage off, the constant
    // has to survive, where the default settings take it down to 0.
    settings("notch50hz", "no");
    TECGFilter constantChain(constant.get(), *database_);
    TECGFilter sineChain(sine.get(), *database_);
    for (int i = kMiddleStart; i < kMiddleStart + kBlock; ++i) {
        ASSERT_EQ(constantChain.getOutput()->getSample(0, i), 100) << i;  // 100.25 truncated
        ASSERT_EQ(sineChain.getOutput()->getSample(0, i), 0) << i;
    }
}

TEST_F(TECGFilterTest, SixtyHertzNotchPassesFiftyHertz) {
    auto sine = recording(250, mainsSine);
    settings("notch60hz", "no");
    TECGFilter chain(sine.get(), *database_);
    int peak = 0;
    for (int i = kMiddleStart; i < kMiddleStart + kBlock; ++i) peak = std::max(peak, chain.getOutput()->getSample(0, i));
    // The input peaks at 38, so the 60 Hz notch may cost the 50 Hz wave one unit at most.
    EXPECT_GE(peak, 37);
}

TEST_F(TECGFilterTest, NoStageGivesTheInputItself) {
    auto input = recording(250, mainsSine);
    // Setting values are matched exactly, case included: "Notch50Hz", "Yes" and "lowpass35Hz"
    // select nothing, just like "no". The chain then hands back the input pointer itself, not a
    // copy.
    for (const auto& [noise, baseline] :
         {std::pair{"no", "no"}, std::pair{"Notch50Hz", "Yes"}, std::pair{"lowpass35Hz", "no"}}) {
        settings(noise, baseline);
        TECGFilter chain(input.get(), *database_);
        EXPECT_EQ(chain.getOutput(), input.get()) << noise << "/" << baseline;
    }
}

// A card at 200 Hz and a file at 360 Hz: a 10 Hz wave under mains hum and a slow baseline wander.
// The chain takes the hum and the wander away and gives the wave back, two samples later (each of
// its two stages reads one sample behind).
struct RateCase {
    const char* name;
    int rateHz;
    const char* noise;
    double mainsHz;
};

class TECGFilterAtRate : public TECGFilterTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(TECGFilterAtRate, RemovesHumAndWanderAtTheRecordingsRate) {
    const RateCase& row = GetParam();
    const auto wave = [&row](int i) { return 30.0 * std::sin(2.0 * std::numbers::pi * 10.0 * i / row.rateHz); };
    const auto noisy = [&row, wave](int, int i) -> signed char {
        const double t = static_cast<double>(i) / row.rateHz;
        const double hum = 35.0 * std::sin(2.0 * std::numbers::pi * row.mainsHz * t + 0.3);
        const double wander = 40.0 * std::sin(2.0 * std::numbers::pi * 0.1 * t);
        // The amplitudes add up to at most 30 + 35 + 40 = 105, so the sum fits a signed char
        // without wrapping.
        return static_cast<signed char>(std::lround(wave(i) + hum + wander));
    };
    auto input = recording(row.rateHz, noisy);
    settings(row.noise, "yes");
    TECGFilter chain(input.get(), *database_);
    signal::TSignal& output = *chain.getOutput();
    ASSERT_EQ(output.getSamplingRate(), row.rateHz);
    int worstBefore = 0;
    int worstAfter = 0;
    // The wander has a period of 10 s, which is 2000 samples at 200 Hz and 3600 at 360 Hz. The
    // 4096 samples of the block therefore hold at least one whole swing of it.
    for (int i = kMiddleStart; i < kMiddleStart + kBlock; ++i) {
        const int expected = static_cast<int>(std::lround(wave(i - 2)));
        worstBefore = std::max(worstBefore, std::abs(input->getSample(0, i - 2) - expected));
        worstAfter = std::max(worstAfter, std::abs(output.getSample(0, i) - expected));
    }
    // Guards the test itself: the raw input must be far from the wave, or the small error after
    // filtering would prove nothing.
    EXPECT_GE(worstBefore, 60);
    EXPECT_LE(worstAfter, 3);
}

INSTANTIATE_TEST_SUITE_P(Rates, TECGFilterAtRate,
                         ::testing::Values(RateCase{"Card200HzMains50", 200, "notch50hz", 50.0},
                                           RateCase{"Card200HzMains60", 200, "notch60hz", 60.0},
                                           RateCase{"File360HzMains50", 360, "notch50hz", 50.0},
                                           RateCase{"File360HzMains60", 360, "notch60hz", 60.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TECGFilterTest, LowPassAtAnotherRateKeepsTheBandAndTakesTheHum) {
    auto input = recording(360, [](int, int i) -> signed char {
        const double t = i / 360.0;
        return static_cast<signed char>(std::lround(30.0 * std::sin(2.0 * std::numbers::pi * 20.0 * t) +
                                                    30.0 * std::sin(2.0 * std::numbers::pi * 60.0 * t)));
    });
    settings("lowpass35hz", "no");
    TECGFilter chain(input.get(), *database_);
    for (int i = kMiddleStart; i < kMiddleStart + kBlock; ++i) {
        // A single stage is at work here, so the wave comes back one sample late, not two.
        const int expected = static_cast<int>(std::lround(30.0 * std::sin(2.0 * std::numbers::pi * 20.0 * (i - 1) / 360.0)));
        ASSERT_NEAR(chain.getOutput()->getSample(0, i), expected, 2) << i;
    }
}

TEST_F(TECGFilterTest, PacemakerMarksSurviveAndNeighboursSeeTheMeanOfTheirs) {
    constexpr int kPulse = kMiddleStart + 1000;
    // The values run from -30 to 30, so -128 appears at the pulse and nowhere else.
    const auto wave = [](int c, int i) -> signed char { return static_cast<signed char>((i * 7 + c * 13) % 61 - 30); };
    auto paced = recording(250, [&](int c, int i) -> signed char { return i == kPulse ? -128 : wave(c, i); });
    paced->setPacemaker(true);
    const int mean = (wave(0, kPulse - 1) + wave(0, kPulse + 1)) / 2;
    auto smoothed = recording(250, [&](int c, int i) -> signed char {
        // The second recording holds by hand what the filter should see in place of the mark. In
        // channel 0 the neighbours are 11 and 25, which gives 18; in channel 1 they are 24 and
        // -23, which gives 0 after integer division.
        return i == kPulse ? static_cast<signed char>((wave(c, i - 1) + wave(c, i + 1)) / 2) : wave(c, i);
    });
    ASSERT_EQ(smoothed->getSample(0, kPulse), mean);
    settings("lowpass35hz", "yes");
    TECGFilter pacedChain(paced.get(), *database_);
    TECGFilter smoothedChain(smoothed.get(), *database_);
    for (int c = 0; c < 2; ++c) {
        for (int i = kMiddleStart; i < kMiddleStart + kBlock; ++i) {
            // The mark comes out at its own index, without the delay of the filtered samples, and
            // all other samples must equal those of the smoothed recording.
            const int expected = i == kPulse ? -128 : smoothedChain.getOutput()->getSample(c, i);
            ASSERT_EQ(pacedChain.getOutput()->getSample(c, i), expected) << c << " " << i;
        }
    }
}

} // namespace
