#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

class TECGFilterTest : public ::testing::Test {
protected:
    // A recording whose channel c holds sample(c, i) at index i.
    std::unique_ptr<signal::TSignal> recording(int rate, const std::function<signed char(int, int)>& sample,
                                               int channels = 2) {
        const auto path = folder_ / ("rec" + std::to_string(files_++) + ".ecg");
        auto signal = std::make_unique<signal::TRawFileSignal<signed char>>(
            path, channels, rate, 4096, signal::TRawFileSignal<signed char>::kCreate);
        std::vector<std::vector<signed char>> columns(static_cast<std::size_t>(channels));
        std::vector<const signed char*> arrays;
        for (int c = 0; c < channels; ++c) {
            for (int i = 0; i < kLength; ++i) columns[static_cast<std::size_t>(c)].push_back(sample(c, i));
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
    return kPeriod[i % 5];
}

TEST_F(TECGFilterTest, DefaultSettingsRemoveMainsAndBaseline) {
    auto sine = recording(250, mainsSine);
    TECGFilter sineChain(sine.get(), *database_);
    auto constant = recording(250, [](int, int) -> signed char { return 100; });
    TECGFilter constantChain(constant.get(), *database_);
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
    EXPECT_GE(peak, 37);
}

TEST_F(TECGFilterTest, NoStageGivesTheInputItself) {
    auto input = recording(250, mainsSine);
    for (const auto& [noise, baseline] :
         {std::pair{"no", "no"}, std::pair{"Notch50Hz", "Yes"}, std::pair{"lowpass35Hz", "no"}}) {
        settings(noise, baseline);
        TECGFilter chain(input.get(), *database_);
        EXPECT_EQ(chain.getOutput(), input.get()) << noise << "/" << baseline;
    }
}

TEST_F(TECGFilterTest, OtherRatesAreShownUnfiltered) {
    auto input = recording(200, mainsSine);
    TECGFilter chain(input.get(), *database_);
    EXPECT_EQ(chain.getOutput(), input.get());
}

TEST_F(TECGFilterTest, PacemakerMarksSurviveAndNeighboursSeeTheMeanOfTheirs) {
    constexpr int kPulse = kMiddleStart + 1000;
    const auto wave = [](int c, int i) -> signed char { return static_cast<signed char>((i * 7 + c * 13) % 61 - 30); };
    auto paced = recording(250, [&](int c, int i) -> signed char { return i == kPulse ? -128 : wave(c, i); });
    paced->setPacemaker(true);
    const int mean = (wave(0, kPulse - 1) + wave(0, kPulse + 1)) / 2;
    auto smoothed = recording(250, [&](int c, int i) -> signed char {
        return i == kPulse ? static_cast<signed char>((wave(c, i - 1) + wave(c, i + 1)) / 2) : wave(c, i);
    });
    ASSERT_EQ(smoothed->getSample(0, kPulse), mean);
    settings("lowpass35hz", "yes");
    TECGFilter pacedChain(paced.get(), *database_);
    TECGFilter smoothedChain(smoothed.get(), *database_);
    for (int c = 0; c < 2; ++c) {
        for (int i = kMiddleStart; i < kMiddleStart + kBlock; ++i) {
            const int expected = i == kPulse ? -128 : smoothedChain.getOutput()->getSample(c, i);
            ASSERT_EQ(pacedChain.getOutput()->getSample(c, i), expected) << c << " " << i;
        }
    }
}

} // namespace
