/*
 * Measures the ECG filter tables by their effect: the gain of a table is computed at a series of
 * frequencies and compared with lower and upper bounds. The first half covers the fixed tables for
 * 250 Hz, together with their lengths, sums and single taps. The second half puts tables designed
 * for other rates through the same measurement, then checks that a design for 250 Hz equals the
 * fixed table and that a filter with nothing to do comes back empty. Both halves are driven by
 * rows of cases, and a row's name becomes the name of its test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <complex>
#include <numbers>
#include <numeric>
#include <ostream>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "database/EcgFilterTables.h"

using namespace zazudi::database;

namespace {

constexpr double kRateHz = 250.0;

// Magnitude of the filter's frequency response: each tap is multiplied by a unit vector turned by
// the phase the frequency gains per sample, and the products are summed. At 50 Hz and 250 samples
// per second that phase is 0.4 pi per tap. At 0 Hz the vectors are all 1, so the gain is the
// absolute sum of the taps. Taking the magnitude drops the filter's delay.
double gainAt(std::span<const double> taps, double frequencyHz, double rateHz = kRateHz) {
    std::complex<double> sum = 0.0;
    const double step = 2.0 * std::numbers::pi * frequencyHz / rateHz;
    for (std::size_t k = 0; k < taps.size(); ++k) sum += taps[k] * std::polar(1.0, -step * static_cast<double>(k));
    return std::abs(sum);
}

struct ResponseCase {
    std::string name;
    // A pointer to the table's function, so the table is fetched when the test runs and not when
    // the rows are built.
    std::span<const double> (*table)();
    double fromHz;
    double toHz;  // the band is scanned every 0.05 Hz
    double minimum;
    double maximum;
};

// GoogleTest finds this overload through the type's namespace and prints the name in its messages
// instead of the raw bytes of the row.
void PrintTo(const ResponseCase& row, std::ostream* out) { *out << row.name; }

class EcgFilterResponse : public ::testing::TestWithParam<ResponseCase> {};

TEST_P(EcgFilterResponse, StaysWithinItsBounds) {
    const ResponseCase& row = GetParam();
    const std::span<const double> taps = row.table();
    // Repeated adding of 0.05 gathers rounding errors; the small slack keeps the upper end in the
    // scan. A row whose two ends are equal is measured once.
    for (double f = row.fromHz; f <= row.toHz + 1e-9; f += 0.05) {
        const double gain = gainAt(taps, f);
        EXPECT_GE(gain, row.minimum) << f << " Hz";
        EXPECT_LE(gain, row.maximum) << f << " Hz";
    }
}

// Rows whose two ends are equal pin a point on a slope, the others a whole band. The half-power
// rows bracket 0.707, the gain at which half the power is left. Bands that run to 125 Hz end at
// half of the 250 Hz rate. Names may hold only letters, digits and underscores and must be unique
// within the suite.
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
    // Each sum is also the gain at 0 Hz, so 1.0025 and 1.0023 fit under the 1.0026 allowed in the
    // pass bands above.
    for (const Table& table : {Table{notch50HzTable(), 109, 1.0025}, Table{notch60HzTable(), 109, 1.0023},
                               Table{lowPass35HzTable(), 62, 1.0}}) {
        // Stops the test on a wrong length, since the loop below indexes by the expected one.
        ASSERT_EQ(table.taps.size(), table.length);
        // Mirrored taps delay every frequency by the same time, which keeps the shape of the
        // waves. They are compared exactly, not within a tolerance.
        for (std::size_t k = 0; k < table.length; ++k) EXPECT_EQ(table.taps[k], table.taps[table.length - 1 - k]) << k;
        EXPECT_NEAR(std::accumulate(table.taps.begin(), table.taps.end(), 0.0), table.sum, 1e-4);
    }
}

TEST(EcgFilterTables, BaselineTableFollowsItsRule) {
    const std::span<const double> taps = baselineTable();
    ASSERT_EQ(taps.size(), 382u);
    EXPECT_EQ(taps[0], -0.0000004768);
    EXPECT_EQ(taps[381], -0.0000004768);
    // The table is a single 1 minus a smoothing kernel. The kernel's two middle weights are both
    // 0.005859375, and the 1 sits on tap 191 only: 1 - 0.005859375 = 0.994140625. Taps 189 and 192
    // are equal again, so the kernel is symmetric but the table as a whole is not.
    EXPECT_EQ(taps[190], -0.005859375);
    EXPECT_EQ(taps[191], 0.994140625);
    EXPECT_EQ(taps[189], -0.0058584213);
    EXPECT_EQ(taps[192], -0.0058584213);
    // The weights of the kernel add up to 1 and cancel the single 1, so a constant offset in the
    // signal is removed.
    EXPECT_NEAR(std::accumulate(taps.begin(), taps.end(), 0.0), 0.0, 1e-8);
}

// ---- The same filters designed for a recording at another rate

enum class Designed { notch50, notch60, lowPass, baseline };

// Gives the four designs one signature so that a row can choose its filter by value. The return
// after the switch serves only a value outside the enumeration.
std::vector<double> designed(Designed filter, int rateHz) {
    switch (filter) {
    case Designed::notch50: return notchTable(rateHz, 50);
    case Designed::notch60: return notchTable(rateHz, 60);
    case Designed::lowPass: return lowPass35HzTable(rateHz);
    case Designed::baseline: return baselineTable(rateHz);
    }
    return {};
}

struct DesignedCase {
    std::string name;
    Designed filter;
    int rateHz;
    double fromHz;
    double toHz;  // capped at half the rate; scanned every 0.05 Hz
    double minimum;
    double maximum;
};

void PrintTo(const DesignedCase& row, std::ostream* out) { *out << row.name; }

class DesignedFilterResponse : public ::testing::TestWithParam<DesignedCase> {};

TEST_P(DesignedFilterResponse, StaysWithinItsBounds) {
    const DesignedCase& row = GetParam();
    const std::vector<double> taps = designed(row.filter, row.rateHz);
    // An empty table would measure as gain 0 everywhere and pass the rows that expect nothing to
    // get through.
    ASSERT_FALSE(taps.empty());
    // The baseline kernel of an even average length has its centre between two taps, as at 250 Hz.
    if (row.filter != Designed::baseline) {
        for (std::size_t k = 0; k < taps.size(); ++k) ASSERT_EQ(taps[k], taps[taps.size() - 1 - k]) << k;
    }
    // Beyond half the rate the response only mirrors itself. The cap lets a row say 1000 Hz for
    // the end of the band: at 200 samples per second its scan stops at 100 Hz.
    for (double f = row.fromHz; f <= std::min(row.toHz, row.rateHz / 2.0) + 1e-9; f += 0.05) {
        const double gain = gainAt(taps, f, row.rateHz);
        EXPECT_GE(gain, row.minimum) << f << " Hz";
        EXPECT_LE(gain, row.maximum) << f << " Hz";
    }
}

// Per rate the notches, the low-pass and the baseline filter keep the shape the fixed tables have at
// 250 Hz: the mains frequency gone, the ECG's band kept.
std::vector<DesignedCase> designedCases() {
    std::vector<DesignedCase> cases;
    // Each rate adds four rows for either notch and six for the other two filters, 14 in all. The
    // rate is part of the name, as in Notch50AtMains200Hz, because names have to stay unique.
    for (const int rate : {200, 360, 500}) {
        const std::string at = std::to_string(rate) + "Hz";
        for (const auto& [filter, mains, name] : {std::tuple{Designed::notch50, 50.0, "Notch50"},
                                                  std::tuple{Designed::notch60, 60.0, "Notch60"}}) {
            cases.push_back({name + std::string("AtMains") + at, filter, rate, mains, mains, 0.0, 1e-9});
            cases.push_back({name + std::string("Within1Hz") + at, filter, rate, mains - 1, mains + 1, 0.0, 0.25});
            cases.push_back({name + std::string("PassBelow") + at, filter, rate, 0.0, mains - 5, 0.9995, 1.0005});
            cases.push_back({name + std::string("PassAbove") + at, filter, rate, mains + 5, 1000.0, 0.9995, 1.0005});
        }
        cases.push_back({"LowPassFlat" + at, Designed::lowPass, rate, 0.0, 35.0, 0.9997, 1.0003});
        cases.push_back({"LowPassStop" + at, Designed::lowPass, rate, 48.0, 1000.0, 0.0, 0.0003});
        cases.push_back({"BaselineAtZero" + at, Designed::baseline, rate, 0.0, 0.0, 0.0, 1e-8});
        cases.push_back({"BaselineAtHalfHz" + at, Designed::baseline, rate, 0.5, 0.5, 0.26, 0.30});
        cases.push_back({"BaselineAt1Hz" + at, Designed::baseline, rate, 1.0, 1.0, 0.74, 0.78});
        cases.push_back({"BaselineFrom2Hz" + at, Designed::baseline, rate, 2.0, 1000.0, 0.99, 1.011});
    }
    // At 100 Hz the 60 Hz mains shows at 40 Hz and the 50 Hz mains at the limit of the band.
    cases.push_back({"Notch60FoldedTo40Hz", Designed::notch60, 100, 40.0, 40.0, 0.0, 1e-9});
    // The pass band ends 5 Hz below the folded frequency of 40 Hz, the same margin the other notch
    // rows keep from the mains.
    cases.push_back({"Notch60FoldedPassBelow", Designed::notch60, 100, 0.0, 35.0, 0.9995, 1.0005});
    cases.push_back({"Notch50AtHalfTheRate", Designed::notch50, 100, 50.0, 50.0, 0.0, 1e-9});
    cases.push_back({"Notch50AtHalfTheRatePass", Designed::notch50, 100, 0.0, 45.0, 0.9995, 1.0005});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EcgFilterTables, DesignedFilterResponse, ::testing::ValuesIn(designedCases()),
                         [](const ::testing::TestParamInfo<DesignedCase>& info) { return info.param.name; });

TEST(EcgFilterTables, At250HzTheFixedTablesStand) {
    const auto same = [](std::span<const double> fixed, const std::vector<double>& made) {
        // The form with four iterators also compares the lengths, so a longer or shorter table is
        // not taken as equal.
        return std::equal(fixed.begin(), fixed.end(), made.begin(), made.end());
    };
    EXPECT_TRUE(same(notch50HzTable(), notchTable(250, 50)));
    EXPECT_TRUE(same(notch60HzTable(), notchTable(250, 60)));
    EXPECT_TRUE(same(lowPass35HzTable(), lowPass35HzTable(250)));
    EXPECT_TRUE(same(baselineTable(), baselineTable(250)));
}

TEST(EcgFilterTables, NothingToRemoveGivesNoTable) {
    EXPECT_TRUE(lowPass35HzTable(80).empty());  // nothing above 40 Hz is recorded
    EXPECT_TRUE(notchTable(100, 100).empty());  // the mains folds onto 0 Hz, the ECG's baseline
    // A rate of zero has to give an empty table as well, before anything is divided by it.
    EXPECT_TRUE(notchTable(0, 50).empty());
    EXPECT_TRUE(baselineTable(0).empty());
    // At 100 Hz the recorded band reaches 50 Hz, so there is something above 35 Hz to remove.
    EXPECT_FALSE(lowPass35HzTable(100).empty());
}

} // namespace
