#include <gtest/gtest.h>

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

TEST_F(RrPairedPlotValuesTest, PointKPairsTheAveragesOfMinuteK) {
    const TQTvsRRPlotGraphicValues qt(&qt_, &rr_);
    const TQTcvsRRPlotGraphicValues qtc(&qtc_, &rr_);
    const struct {
        double rr, qt, qtc;
    } expected[] = {{0.9, 0.38, 0.41}, {1.2, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    ASSERT_EQ(qt.count(), 3);
    ASSERT_EQ(qtc.count(), 3);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_DOUBLE_EQ(qt.x(k), expected[k].rr);
        EXPECT_DOUBLE_EQ(qt.y(k), expected[k].qt);
        EXPECT_DOUBLE_EQ(qtc.x(k), expected[k].rr);
        EXPECT_DOUBLE_EQ(qtc.y(k), expected[k].qtc);
    }
}

TEST_F(RrPairedPlotValuesTest, AMissingSeriesCountsZero) {
    const TQTvsRRPlotGraphicValues withoutRr(&qt_, nullptr);
    EXPECT_EQ(withoutRr.count(), 0);
    const TQTvsRRPlotGraphicValues withoutQt(nullptr, &rr_);
    ASSERT_EQ(withoutQt.count(), 3);
    EXPECT_DOUBLE_EQ(withoutQt.x(0), 0.9);
    EXPECT_EQ(withoutQt.y(0), 0.0);
}

} // namespace
} // namespace zazudi::views
