/*
 * Checks the figures of the heart rate variability panel: the risk level given to an SDNN, the
 * text of each index with its unit, the order of the rows, and the reading of a result from the
 * study. The first two run on plain numbers; only the last needs a ChartStudy, to which results
 * are added step by step.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>

#include "ChartStudy.h"
#include "analysis/AnalysisNames.h"
#include "analysis/TTrend.h"
#include "analysis/TValue.h"
#include "views/HrvIndices.h"

namespace zazudi::views {
namespace {

struct RiskCase {
    const char* name;
    double sdnnMs;
    RiskLevel level;
};

class RiskLevelTest : public testing::TestWithParam<RiskCase> {};

TEST_P(RiskLevelTest, RatesTheSdnn) { EXPECT_EQ(riskLevelOf(GetParam().sdnnMs), GetParam().level); }

// A higher SDNN means a lower risk, and each bound belongs to the better level: 100 is still Low
// and 50 still Medium. Values beyond 150 stay Low, and a NaN rates High so that a failed figure
// does not look reassuring.
INSTANTIATE_TEST_SUITE_P(
    Bounds, RiskLevelTest,
    testing::Values(RiskCase{"UpperMark", 150.0, RiskLevel::Low}, RiskCase{"JustAboveTheScale", 150.1, RiskLevel::Low},
                    RiskCase{"FarAboveTheScale", 400.0, RiskLevel::Low}, RiskCase{"LowBound", 100.0, RiskLevel::Low},
                    RiskCase{"JustBelowLow", 99.9, RiskLevel::Medium}, RiskCase{"MediumBound", 50.0, RiskLevel::Medium},
                    RiskCase{"JustBelowMedium", 49.9, RiskLevel::High}, RiskCase{"Zero", 0.0, RiskLevel::High},
                    RiskCase{"NotANumber", std::nan(""), RiskLevel::High}),
    [](const testing::TestParamInfo<RiskCase>& info) { return std::string(info.param.name); });

struct IndexCase {
    const char* name;
    int row;  // hrvIndexRows order
    double value;
    const char* text;
};

class HrvIndexTextTest : public testing::TestWithParam<IndexCase> {};

TEST_P(HrvIndexTextTest, IsWholeWithItsUnitAndNoPoint) {
    const IndexCase& c = GetParam();
    EXPECT_EQ(hrvIndexText(hrvIndexRows()[static_cast<std::size_t>(c.row)], c.value), c.text);
}

// Halves go up, also where rounding to even would go down: 52.5 gives 53 and 12.5 gives 13. A 0 is
// printed as a number here, not as the dash of the tables.
INSTANTIATE_TEST_SUITE_P(
    Rows, HrvIndexTextTest,
    testing::Values(IndexCase{"SdnnHalfGoesUp", 0, 52.5, "53 ms"}, IndexCase{"SdnnBelowHalf", 0, 52.49, "52 ms"},
                    IndexCase{"SdnnZeroIsANumber", 0, 0.0, "0 ms"}, IndexCase{"TinnRounds", 6, 300.6, "301 ms"},
                    IndexCase{"Pnn50HalfGoesUp", 4, 12.5, "13 %"}, IndexCase{"Pnn50Zero", 4, 0.0, "0 %"},
                    IndexCase{"HrvIndexHasNoUnit", 5, 27.5, "28"}),
    [](const testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.name); });

// The order matters beyond the display, because the cases above pick their row by position: 0 is
// SDNN, 4 PNN50, 5 HRV_INDEX and 6 TINN_INDEX.
TEST(HrvIndexRows, ReadTheSevenResultsInPanelOrder) {
    const char* keys[] = {"SDNN", "SDNN_IDX", "SDANN_IDX", "RMSSD", "PNN50", "HRV_INDEX", "TINN_INDEX"};
    for (std::size_t r = 0; r < hrvIndexRows().size(); ++r) EXPECT_STREQ(hrvIndexRows()[r].key, keys[r]);
}

// A study without the analysis, a missing key or a result of another kind reads 0 instead of
// failing the view.
TEST(HrvValue, IsZeroForWhatTheStudyLacks) {
    test::ChartStudy chart(1, 3600.0);
    EXPECT_EQ(hrvValue(chart.study, "SDNN"), 0.0);
    test::ResultsAnalysis& hrv = chart.analysis(analysis::analysisNames::hrv);
    // The key now exists but as a trend, which has no single value to read, so the answer must
    // still be 0.
    hrv.add<analysis::TTrend>("SDNN");
    EXPECT_EQ(hrvValue(chart.study, "SDNN"), 0.0);
    EXPECT_EQ(hrvValue(chart.study, "RMSSD"), 0.0);
    hrv.add<analysis::TValue>("RMSSD").value = 41.5;
    EXPECT_EQ(hrvValue(chart.study, "RMSSD"), 41.5);
}

} // namespace
} // namespace zazudi::views
