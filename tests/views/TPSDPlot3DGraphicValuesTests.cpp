/*
 * Checks that the adapter lays a flat array of spectra out as a grid, with frequency bins across
 * and hours down. The cell at column i and row j comes from index j * 4 + i, and reads 0 outside
 * the grid or past the stored values. The tests share one nine-value array, so an expected z is
 * the flat index plus one.
 */
#include <gtest/gtest.h>
#include <string>

#include "analysis/TValueArray.h"
#include "views/TPSDPlot3DGraphicValues.h"

namespace zazudi::views {
namespace {

constexpr double kStart = 45361.0 + 9.5 / 24.0;  // 10 March 2024 09:30:00

// Two hours of 4-bin spectra, value k = k + 1, and one more stored value past the hours.
analysis::TValueArray twoHours() {
    analysis::TValueArray spectra;
    for (int k = 0; k < 9; ++k) spectra.values.push_back(k + 1.0);
    return spectra;
}

TEST(TPSDPlot3DGraphicValues, ColumnsAreFrequenciesAndRowsTheHoursStarts) {
    const analysis::TValueArray spectra = twoHours();
    const TPSDPlot3DGraphicValues values(&spectra, 4, kStart, 2);
    EXPECT_EQ(values.xCount(), 4);
    EXPECT_EQ(values.yCount(), 2);
    // Four bins share 0.5 Hz, so bin 3 lies at 3 × 0.125 = 0.375, exact in binary.
    EXPECT_EQ(values.x(3), 0.375);
    EXPECT_EQ(values.y(0), kStart);
    EXPECT_EQ(values.y(1), kStart + 1.0 / 24.0);
}

struct CellCase {
    const char* name;
    int i;
    int j;
    double z;
};

class TPSDPlot3DCellTest : public testing::TestWithParam<CellCase> {};

TEST_P(TPSDPlot3DCellTest, IsTheHoursValueOrZeroOutsideTheGrid) {
    const analysis::TValueArray spectra = twoHours();
    const CellCase& c = GetParam();
    EXPECT_EQ(TPSDPlot3DGraphicValues(&spectra, 4, kStart, 2).z(c.i, c.j), c.z);
}

// Bin 3 of hour 1 is index 1 * 4 + 3 = 7, value 8. Both coordinates need their own check: (4, 0)
// would otherwise reach index 4 and read 5, and (-1, 1) index 3 and read 4.
INSTANTIATE_TEST_SUITE_P(
    Cells, TPSDPlot3DCellTest,
    testing::Values(CellCase{"FirstHourFirstBin", 0, 0, 1.0}, CellCase{"SecondHourLastBin", 3, 1, 8.0},
                    CellCase{"NegativeBin", -1, 1, 0.0}, CellCase{"BinPastTheSpectrum", 4, 0, 0.0},
                    CellCase{"NegativeHour", 0, -1, 0.0}, CellCase{"HourPastTheRows", 0, 2, 0.0}),
    [](const testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

// Rows the analysis did not store (a short array) and no array at all read 0.
TEST(TPSDPlot3DGraphicValues, PastTheStoredValuesIsZero) {
    const analysis::TValueArray spectra = twoHours();
    const TPSDPlot3DGraphicValues values(&spectra, 4, kStart, 5);
    // Cell (0, 2) is index 8, the last stored value; (1, 2) is index 9, one past it.
    EXPECT_EQ(values.z(0, 2), 9.0);
    EXPECT_EQ(values.z(1, 2), 0.0);
    EXPECT_EQ(values.z(0, 4), 0.0);
    EXPECT_EQ(TPSDPlot3DGraphicValues(nullptr, 4, kStart, 5).z(0, 0), 0.0);
}

} // namespace
} // namespace zazudi::views
