#include <gtest/gtest.h>

#include "analysis/TValueArray.h"
#include "views/TPSDPlotGraphicValues.h"

namespace zazudi::views {
namespace {

TEST(TPSDPlotGraphicValues, SpansZeroTo0_498046875HzOverA256ValueSpectrum) {
    analysis::TValueArray spectrum;
    spectrum.values.assign(256, 0.0);
    spectrum.values[255] = 0.0004;
    const TPSDPlotGraphicValues values(&spectrum);
    ASSERT_EQ(values.count(), 256);
    EXPECT_EQ(values.x(0), 0.0);
    EXPECT_EQ(values.x(1), 1.0 / 512.0);
    EXPECT_EQ(values.x(255), 0.498046875);
    EXPECT_EQ(values.y(255), 0.0004);
    EXPECT_EQ(values.y(256), 0.0);
}

// A key the analysis lacks, or holding another kind of result, reaches the adapter as null.
TEST(TPSDPlotGraphicValues, NoSpectrumHasNoPoints) {
    const TPSDPlotGraphicValues values(nullptr);
    EXPECT_EQ(values.count(), 0);
    EXPECT_EQ(values.y(0), 0.0);
}

} // namespace
} // namespace zazudi::views
