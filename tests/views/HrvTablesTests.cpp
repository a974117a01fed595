/*
 * Checks the time and frequency tables of heart rate variability, from the text of one cell to
 * whole rows. The row tests share a fixture whose study starts with its results in place but
 * without hourly points; each test fills in the few it needs and compares the finished texts. Rows
 * 0 to 2 sum up the whole recording, the awake and the asleep period, and the hours follow from
 * row 3 on.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

#include "CellTextCase.h"
#include "ChartStudy.h"
#include "analysis/AnalysisNames.h"
#include "analysis/TCountGroupTrend.h"
#include "analysis/TTrend.h"
#include "analysis/TValue.h"
#include "platform/TDateTime.h"
#include "views/HrvTables.h"

namespace zazudi::views {
namespace {

namespace names = analysis::analysisNames;

// The rule is the number pattern.
using CellCase = test::CellTextCase<const char*>;

class HrvCellTextTest : public testing::TestWithParam<CellCase> {};

TEST_P(HrvCellTextTest, ShowsValuesAboveZeroByThePattern) { test::expectCellTexts(GetParam(), hrvCellText); }

// The dash is chosen by the value and not by its rounded text: 0.004 is above zero and shows
// "0.00", while a true 0, a negative or a NaN shows "-". Halves go up, so 812.5 gives "813".
INSTANTIATE_TEST_SUITE_P(
    Cells, HrvCellTextTest,
    testing::Values(CellCase{"Zero", "0", 0.0, "-", "-"}, CellCase{"Negative", "0", -4.0, "-", "-"},
                    CellCase{"NotANumber", "0", std::nan(""), "-", "-"},
                    CellCase{"SmallAboveZero", "0", 0.3, "0", "0"}, CellCase{"HalfGoesUp", "0", 812.5, "813", "813"},
                    CellCase{"BelowHalf", "0", 812.49, "812", "812"},
                    CellCase{"NoGrouping", "0", 1250.4, "1250", "1250"},
                    CellCase{"RatioTwoDecimals", "0.00", 2.5, "2.50", "2,50"},
                    CellCase{"RatioRounds", "0.00", 1.237, "1.24", "1,24"},
                    CellCase{"RatioTinyAboveZero", "0.00", 0.004, "0.00", "0,00"},
                    CellCase{"RatioZero", "0.00", 0.0, "-", "-"}),
    test::cellCaseName<const char*>);

// The loop starts at 1 because column 0 holds the row label and has no number to format.
TEST(HrvColumns, TimeHasSixAndFrequencyElevenWithTheRatioOnTwoDecimals) {
    EXPECT_EQ(hrvColumns(HrvTable::Time).size(), 6U);
    const std::vector<HrvColumn>& frequency = hrvColumns(HrvTable::Frequency);
    ASSERT_EQ(frequency.size(), 11U);
    for (std::size_t c = 1; c < frequency.size(); ++c) {
        EXPECT_STREQ(frequency[c].pattern, std::string(frequency[c].caption) == "LF/HF" ? "0.00" : "0");
    }
}

// The shade follows from the row index alone: the darkest grey for row 0, a lighter one for rows 1
// and 2, and white (255) from row 3 on.
TEST(HrvRowShade, GreysTheSummaryRowsWhateverTheRowCount) {
    const int shades[] = {221, 238, 238, 255, 255};
    for (int row = 0; row < 5; ++row) EXPECT_EQ(hrvRowShade(row), shades[row]);
}

class HrvTableRowsTest : public testing::Test {
protected:
    // 23 h 10 min of beats: 24 hours.
    test::ChartStudy chart_{1, 23 * 3600.0 + 600.0};

    // Runs before each test, so the results exist by the time result() looks them up.
    void SetUp() override { chart_.addHrvResults(); }
    test::ResultsAnalysis& hrv() { return chart_.analysis(names::hrv); }
    template <typename T>
    T& result(const std::string& key) {
        // The key must exist with exactly the kind T, as the found result is dereferenced at once.
        return *hrv().findResult<T>(key);
    }
    double startAt(const char* text) { return *platform::parseStudyDate(text); }
};

TEST_F(HrvTableRowsTest, WithoutHourlyPointsOnlyTheThreeSummaryRows) {
    for (const HrvTable table : {HrvTable::Time, HrvTable::Frequency}) {
        const auto rows = hrvTableRows(chart_.study, table, 0.0);
        ASSERT_EQ(rows.size(), 3U);
        EXPECT_EQ(rows[0][0], "24 hs.");
        EXPECT_EQ(rows[1][0], "Vigilia");
        EXPECT_EQ(rows[2][0], "Sueño");
        for (const auto& row : rows) EXPECT_EQ(row[1], "-");  // the summary rows count no beats
    }
}

// Hour rows follow "AVGNN_PER_HOUR"; their labels the start of each bin of "NN_COUNT_PER_HOUR"
// from the recording start, seconds dropped and the clock wrapping at midnight; row 0 keeps the
// study's hour count.
TEST_F(HrvTableRowsTest, HourRowsAreLabelledFromTheStartAndRow0ReadsTheHourCount) {
    // Two points make two hour rows, so the table has 3 + 2 = 5 rows.
    for (int h = 0; h < 2; ++h) result<analysis::TTrend>("AVGNN_PER_HOUR").add(3600.0 * h, 800.0 + h);
    // Second 3700 falls in the second hour (3700 / 3600 = 1), so hour 0 counts no beats and shows
    // "-" while hour 1 shows "1". The first hour still gets its label although nothing was counted
    // in it.
    result<analysis::TCountGroupTrend>("NN_COUNT_PER_HOUR").add(3700.0, 1.0);
    result<analysis::TTrend>("LF_HF_RATIO_PER_HOUR").add(0.0, 1.237);
    result<analysis::TValue>("AVGNN").value = 812.0;
    result<analysis::TValue>("SDNN").value = 131.6;
    // The start is 23:40:15, so the labels are "23:40" and, one hour later and past midnight,
    // "00:40".
    const double start = startAt("20240310234015");

    const auto time = hrvTableRows(chart_.study, HrvTable::Time, start);
    ASSERT_EQ(time.size(), 5U);
    EXPECT_EQ(time[0][0], "24 hs.");
    EXPECT_EQ(time[0][3], "132");
    EXPECT_EQ(time[2][5], "-");
    EXPECT_EQ(time[3], (std::vector<std::string>{"23:40", "-", "800", "-", "-", "-"}));
    EXPECT_EQ(time[4], (std::vector<std::string>{"00:40", "1", "801", "-", "-", "-"}));

    const auto frequency = hrvTableRows(chart_.study, HrvTable::Frequency, start);
    ASSERT_EQ(frequency.size(), 5U);
    EXPECT_EQ(frequency[3][9], "1.24");
    // A per-hour series shorter than the hours shows "-" past its end.
    EXPECT_EQ(frequency[4][9], "-");
}

// The cells are the analysis' own numbers: the summary rows read their values by period.
TEST_F(HrvTableRowsTest, SummaryRowsReadTheirPeriodsValues) {
    // The key's ending selects the row: none for row 0, "_AWAKE" for row 1 and "_ASLEEP" for row
    // 2. The numbers are rounded but not rescaled, so 250.5 gives "251" and 3100.2 gives "3100".
    result<analysis::TValue>("TOTAL_POWER").value = 1500.0;
    result<analysis::TValue>("LF_NORM").value = 61.2;
    result<analysis::TValue>("TOTAL_POWER_AWAKE").value = 900.0;
    result<analysis::TValue>("HF_POWER_AWAKE").value = 250.5;
    result<analysis::TValue>("TOTAL_POWER_ASLEEP").value = 3100.2;
    const auto rows = hrvTableRows(chart_.study, HrvTable::Frequency, 0.0);
    EXPECT_EQ(rows[0][6], "61");
    EXPECT_EQ(rows[1][7], "251");
    EXPECT_EQ(rows[2][10], "3100");
}

// A study of half an hour after midnight has no awake period: its figures stay 0, which must not
// read as measures, while a measured 0 (no successive difference above 50 ms) is one.
TEST_F(HrvTableRowsTest, APeriodWithoutDataShowsDashesAndAMeasuredZeroShowsZero) {
    // Only the whole recording and the asleep period get figures; the "_AWAKE" results keep their
    // 0.
    for (const char* suffix : {"", "_ASLEEP"}) {
        result<analysis::TValue>(std::string("AVGNN") + suffix).value = 760.0;
        result<analysis::TValue>(std::string("SDNN") + suffix).value = 21.0;
        result<analysis::TValue>(std::string("RMSSD") + suffix).value = 18.0;
        result<analysis::TValue>(std::string("TOTAL_POWER") + suffix).value = 480.0;
        result<analysis::TValue>(std::string("LF_HF_RATIO") + suffix).value = 1.8;
    }
    const auto time = hrvTableRows(chart_.study, HrvTable::Time, 0.0);
    EXPECT_EQ(time[1], (std::vector<std::string>{"Vigilia", "-", "-", "-", "-", "-"}));
    // The last cell was never set either, but the other figures of this period show that it was
    // measured, so its 0 is printed. The same 0 in the awake row above becomes a dash. The beat
    // count stays "-" as in each summary row.
    EXPECT_EQ(time[2], (std::vector<std::string>{"Sueño", "-", "760", "21", "18", "0"}));
    const auto frequency = hrvTableRows(chart_.study, HrvTable::Frequency, 0.0);
    EXPECT_EQ(frequency[1], (std::vector<std::string>{"Vigilia", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}));
    // The ratio keeps two decimals in the summary rows too, so 1.8 reads "1.80".
    EXPECT_EQ(frequency[0][9], "1.80");
    EXPECT_EQ(frequency[2][10], "480");
}

} // namespace
} // namespace zazudi::views
