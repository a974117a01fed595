#include <gtest/gtest.h>

#include <cmath>

#include "analysis/TAvgGroupTrend.h"
#include "views/TQTcvsRRPlotGraphicValues.h"
#include "views/TQTvsRRPlotGraphicValues.h"

namespace zazudi::views {
namespace {

// Three minutes: normal beats with QT in the first; normal beats without a QT measure in the
// second; no normal beat in the third.
class RrPairedPlotValuesTest : public testing::Test {
protected:
    RrPairedPlotValuesTest() {
        for (analysis::TAvgGroupTrend* series : {&rr_, &qt_, &qtc_}) series->init(60.0, 3);
        rr_.add(10.0, 0.8);
        rr_.add(20.0, 1.0);
        rr_.add(70.0, 1.2);
        qt_.add(10.0, 0.36);
        qt_.add(20.0, 0.40);
        qtc_.add(10.0, 0.41);
    }

    analysis::TAvgGroupTrend rr_;
    analysis::TAvgGroupTrend qt_;
    analysis::TAvgGroupTrend qtc_;
};

// Only minute 0 has both averages: the others are no point (not numbers, which the chart skips)
// rather than a QT of 0 s, or an RR of 0 s, plotted as a measure.
TEST_F(RrPairedPlotValuesTest, PointKPairsTheAveragesOfMinuteK) {
    const TQTvsRRPlotGraphicValues qt(&qt_, &rr_);
    const TQTcvsRRPlotGraphicValues qtc(&qtc_, &rr_);
    ASSERT_EQ(qt.count(), 3);
    ASSERT_EQ(qtc.count(), 3);
    EXPECT_DOUBLE_EQ(qt.x(0), 0.9);
    EXPECT_DOUBLE_EQ(qt.y(0), 0.38);
    EXPECT_DOUBLE_EQ(qtc.x(0), 0.9);
    EXPECT_DOUBLE_EQ(qtc.y(0), 0.41);
    for (int k = 1; k < 3; ++k) {
        SCOPED_TRACE(k);
        for (const RrPairedPlotValues* values : {static_cast<const RrPairedPlotValues*>(&qt),
                                                  static_cast<const RrPairedPlotValues*>(&qtc)}) {
            EXPECT_TRUE(std::isnan(values->x(k)));
            EXPECT_TRUE(std::isnan(values->y(k)));
        }
    }
}

TEST_F(RrPairedPlotValuesTest, AMissingSeriesHasNoPoint) {
    const TQTvsRRPlotGraphicValues withoutRr(&qt_, nullptr);
    EXPECT_EQ(withoutRr.count(), 0);
    const TQTvsRRPlotGraphicValues withoutQt(nullptr, &rr_);
    ASSERT_EQ(withoutQt.count(), 3);
    EXPECT_TRUE(std::isnan(withoutQt.x(0)));
    EXPECT_TRUE(std::isnan(withoutQt.y(0)));
}

} // namespace
} // namespace zazudi::views
