#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <ostream>
#include <span>
#include <string>

#include "database/EcgFilterTables.h"

using namespace zazudi::database;

namespace {

constexpr double kRateHz = 250.0;

double gainAt(std::span<const double> taps, double frequencyHz) {
    std::complex<double> sum = 0.0;
    const double step = 2.0 * std::numbers::pi * frequencyHz / kRateHz;
    for (std::size_t k = 0; k < taps.size(); ++k) sum += taps[k] * std::polar(1.0, -step * static_cast<double>(k));
    return std::abs(sum);
}

struct ResponseCase {
    std::string name;
    std::span<const double> (*table)();
    double fromHz;
    double toHz;  // the band is scanned every 0.05 Hz
    double minimum;
    double maximum;
};

void PrintTo(const ResponseCase& row, std::ostream* out) { *out << row.name; }

class EcgFilterResponse : public ::testing::TestWithParam<ResponseCase> {};

TEST_P(EcgFilterResponse, StaysWithinItsBounds) {
    const ResponseCase& row = GetParam();
    const std::span<const double> taps = row.table();
    for (double f = row.fromHz; f <= row.toHz + 1e-9; f += 0.05) {
        const double gain = gainAt(taps, f);
        EXPECT_GE(gain, row.minimum) << f << " Hz";
        EXPECT_LE(gain, row.maximum) << f << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EcgFilterTables, EcgFilterResponse,
    ::testing::Values(
        ResponseCase{"Notch50AtMains", notch50HzTable, 50.0, 50.0, 0.0, 0.005},
        ResponseCase{"Notch50Within1Hz", notch50HzTable, 49.0, 51.0, 0.0, 0.13},
        ResponseCase{"Notch50At48", notch50HzTable, 48.0, 48.0, 0.40, 0.46},
        ResponseCase{"Notch50At52", notch50HzTable, 52.0, 52.0, 0.40, 0.46},
        ResponseCase{"Notch50HalfPowerBelow", notch50HzTable, 47.15, 47.15, 0.66, 0.75},
        ResponseCase{"Notch50HalfPowerAbove", notch50HzTable, 52.85, 52.85, 0.66, 0.75},
        ResponseCase{"Notch50PassBelow", notch50HzTable, 0.0, 45.0, 0.9974, 1.0026},
        ResponseCase{"Notch50PassAbove", notch50HzTable, 55.0, 125.0, 0.9974, 1.0026},
        ResponseCase{"Notch60AtMains", notch60HzTable, 60.0, 60.0, 0.0, 0.005},
        ResponseCase{"Notch60Within1Hz", notch60HzTable, 59.0, 61.0, 0.0, 0.13},
        ResponseCase{"Notch60At58", notch60HzTable, 58.0, 58.0, 0.40, 0.46},
        ResponseCase{"Notch60At62", notch60HzTable, 62.0, 62.0, 0.40, 0.46},
        ResponseCase{"Notch60PassBelow", notch60HzTable, 0.0, 55.0, 0.9974, 1.0026},
        ResponseCase{"Notch60PassAbove", notch60HzTable, 65.0, 125.0, 0.9974, 1.0026},
        ResponseCase{"LowPassFlat", lowPass35HzTable, 0.0, 35.0, 0.9993, 1.0013},
        ResponseCase{"LowPassAt36", lowPass35HzTable, 36.0, 36.0, 0.98, 1.0},
        ResponseCase{"LowPassAt40", lowPass35HzTable, 40.0, 40.0, 0.77, 0.81},
        ResponseCase{"LowPassAt45", lowPass35HzTable, 45.0, 45.0, 0.19, 0.23},
        ResponseCase{"LowPassAt48", lowPass35HzTable, 48.0, 48.0, 0.02, 0.04},
        ResponseCase{"LowPassStop", lowPass35HzTable, 50.0, 125.0, 0.0, 0.00096},
        ResponseCase{"BaselineAtZero", baselineTable, 0.0, 0.0, 0.0, 1e-8},
        ResponseCase{"BaselineAtHalfHz", baselineTable, 0.5, 0.5, 0.27, 0.29},
        ResponseCase{"BaselineAt1Hz", baselineTable, 1.0, 1.0, 0.75, 0.77},
        ResponseCase{"BaselineFrom2Hz", baselineTable, 2.0, 125.0, 0.99, 1.011}),
    [](const ::testing::TestParamInfo<ResponseCase>& info) { return info.param.name; });

TEST(EcgFilterTables, DesignedTablesAreSymmetricWithTheirLengthsAndSums) {
    struct Table {
        std::span<const double> taps;
        std::size_t length;
        double sum;
    };
    for (const Table& table : {Table{notch50HzTable(), 109, 1.0025}, Table{notch60HzTable(), 109, 1.0023},
                               Table{lowPass35HzTable(), 62, 1.0}}) {
        ASSERT_EQ(table.taps.size(), table.length);
        for (std::size_t k = 0; k < table.length; ++k) EXPECT_EQ(table.taps[k], table.taps[table.length - 1 - k]) << k;
        EXPECT_NEAR(std::accumulate(table.taps.begin(), table.taps.end(), 0.0), table.sum, 1e-4);
    }
}

TEST(EcgFilterTables, BaselineTableFollowsItsRule) {
    const std::span<const double> taps = baselineTable();
    ASSERT_EQ(taps.size(), 382u);
    EXPECT_EQ(taps[0], -0.0000004768);
    EXPECT_EQ(taps[381], -0.0000004768);
    EXPECT_EQ(taps[190], -0.005859375);
    EXPECT_EQ(taps[191], 0.994140625);
    EXPECT_EQ(taps[189], -0.0058584213);
    EXPECT_EQ(taps[192], -0.0058584213);
    EXPECT_NEAR(std::accumulate(taps.begin(), taps.end(), 0.0), 0.0, 1e-8);
}

} // namespace
