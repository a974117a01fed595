/*
 * Judges the filter tables by the frequency response computed from their taps, not by comparing
 * single coefficients. One helper gives the gain at a frequency, another sweeps it over a band for
 * the worst case, and the tests hold the results against limits for the pass band, the edges and
 * the mains.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <span>

#include "workflow/MainsFilterCoefficients.h"

namespace zazudi::workflow {
namespace {

namespace tables = mainsFilterCoefficients;

// Sums the taps, each turned by the phase its delay of k samples gives at this frequency, and
// returns the magnitude in decibels. A sum of exactly zero gives minus infinity, which still
// passes an upper limit.
double gainDb(std::span<const double> taps, double frequencyHz, double rateHz) {
    std::complex<double> sum;
    for (std::size_t k = 0; k < taps.size(); ++k) {
        sum += taps[k] * std::polar(1.0, -2.0 * std::numbers::pi * frequencyHz * static_cast<double>(k) / rateHz);
    }
    return 20.0 * std::log10(std::abs(sum));
}

// The worst gain over a band, in steps of 0.1 Hz: the highest when high, else the lowest.
double extremeDb(std::span<const double> taps, double rateHz, double fromHz, double toHz, bool high) {
    double extreme = high ? -1e9 : 1e9;
    // Adding 0.1 repeatedly gathers rounding error; the small slack keeps the last step from being
    // lost.
    for (double f = fromHz; f <= toHz + 1e-9; f += 0.1) {
        const double g = gainDb(taps, f, rateHz);
        extreme = high ? std::max(extreme, g) : std::min(extreme, g);
    }
    return extreme;
}

// At 0 Hz the phase is zero whatever the rate, so 1.0 merely avoids a division by zero.
double dc(std::span<const double> taps) { return std::pow(10.0, gainDb(taps, 0.0, 1.0) / 20.0); }

template <std::size_t N>
bool symmetric(const std::array<double, N>& taps) {
    for (std::size_t k = 0; k < N; ++k) {
        if (taps[k] != taps[N - 1 - k]) return false;
    }
    return true;
}

TEST(MainsFilterCoefficients, LowPassFor100Hz) {
    EXPECT_TRUE(symmetric(tables::lowPass100Hz));
    // A gain of 1.016 is about 0.138 dB, just inside the 0.15 dB ripple limit below.
    EXPECT_NEAR(dc(tables::lowPass100Hz), 1.016, 0.0005);
    EXPECT_LT(extremeDb(tables::lowPass100Hz, 100, 0, 40, true), 0.15);
    EXPECT_GT(extremeDb(tables::lowPass100Hz, 100, 0, 40, false), -0.15);
    EXPECT_NEAR(gainDb(tables::lowPass100Hz, 42.9, 100), -3.0, 0.1);
    EXPECT_NEAR(gainDb(tables::lowPass100Hz, 45, 100), -8.0, 0.2);
    EXPECT_LT(gainDb(tables::lowPass100Hz, 50, 100), -60.0);
}

struct NotchCase {
    const char* name;
    const std::array<double, 55>* taps;
    double mainsHz;
    double dcGain;
    double stopFromHz;  // below -3 dB from here
    double stopToHz;
};

class MainsNotch : public testing::TestWithParam<NotchCase> {};

TEST_P(MainsNotch, StopsTheMainsAndPassesTheRest) {
    const NotchCase& row = GetParam();
    const std::array<double, 55>& taps = *row.taps;
    EXPECT_TRUE(symmetric(taps));
    EXPECT_NEAR(dc(taps), row.dcGain, 0.00005);
    EXPECT_LT(extremeDb(taps, 250, row.mainsHz - 1, row.mainsHz + 1, true), -29.0);
    // The margins bracket the -3 dB crossing: for "Fifty" the lower one must lie between 43.9 and
    // 44.3 Hz.
    EXPECT_LT(extremeDb(taps, 250, row.stopFromHz + 0.1, row.stopToHz - 0.1, true), -3.0);
    EXPECT_GT(gainDb(taps, row.stopFromHz - 0.3, 250), -3.0);
    EXPECT_GT(gainDb(taps, row.stopToHz + 0.3, 250), -3.0);
    const double passBelow = row.mainsHz - 10;
    const double passAbove = row.mainsHz + 10;
    EXPECT_LT(extremeDb(taps, 250, 0, passBelow, true), 0.03);
    EXPECT_GT(extremeDb(taps, 250, 0, passBelow, false), -0.03);
    EXPECT_LT(extremeDb(taps, 250, passAbove, 125, true), 0.03);
    EXPECT_GT(extremeDb(taps, 250, passAbove, 125, false), -0.03);
}

INSTANTIATE_TEST_SUITE_P(Tables, MainsNotch,
                         testing::Values(NotchCase{"Fifty", &tables::notch50Hz, 50, 0.9975, 44.2, 55.8},
                                         NotchCase{"Sixty", &tables::notch60Hz, 60, 0.9978, 54.3, 65.7}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::workflow
