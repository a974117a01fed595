/*
 * Checks the QT frame on studies filled by test::ChartStudy: where plots and trends are placed,
 * how two buttons switch between the QT and QTc pages, and which values the plots hold. Geometry
 * is read after show() and processEvents(), once the page has a width, while the values and titles
 * are read from a frame that was not shown. The test owns both study and frame, and detaches them
 * with setStudy(nullptr) before either goes out of scope.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <cmath>

#include "ChartStudy.h"
#include "analysis/AnalysisNames.h"
#include "analysis/TAvgGroupTrend.h"
#include "components/TPlotGraphic.h"
#include "views/TFrameQT.h"

namespace zazudi::views {
namespace {

TEST(TFrameQT, RowsArePlacedFromTheWidthThePageHasWhenShown) {
    for (const int channels : {1, 3, 4}) {
        SCOPED_TRACE(channels);
        test::ChartStudy chart(channels, 3600.0);
        chart.addChartResults();
        TFrameQT frame;
        frame.setStudy(&chart.study);
        frame.resize(1200, 600);
        frame.show();
        QApplication::processEvents();
        const int page = frame.scrollBoxQT()->widget()->width();
        // The expected trend widths are page - 260, the 240 of the plot column and 20 more, so a
        // page without a real width would make them meaningless.
        ASSERT_GT(page, 600);
        for (int c = 0; c < channels; ++c) {
            EXPECT_EQ(frame.qtPlot(c)->geometry(), QRect(0, 240 * c, 240, 240));
            EXPECT_EQ(frame.qtTrend(c)->geometry(), QRect(240, 180 * c, page - 260, 180));
        }
        EXPECT_EQ(frame.rrTrendQT()->geometry(), QRect(240, 180 * channels, page - 260, 180));
        // Plots step by 240 and trends by 180 with one RR row extra, so either column can be the
        // longer: one channel needs max(240, 360) = 360, four need max(960, 900) = 960.
        EXPECT_GE(frame.scrollBoxQT()->widget()->height(), std::max(240 * channels, 180 * (channels + 1)));

        frame.btGraphicsQTc()->click();
        QApplication::processEvents();
        // The QTc page is measured by itself, after the click and another round of events.
        const int qtcPage = frame.scrollBoxQTc()->widget()->width();
        EXPECT_EQ(frame.qtcPlot(channels - 1)->geometry(), QRect(0, 240 * (channels - 1), 240, 240));
        EXPECT_EQ(frame.rrTrendQTc()->geometry(), QRect(240, 180 * channels, qtcPage - 260, 180));
        frame.setStudy(nullptr);
    }
}

TEST(TFrameQT, ThePageButtonsShowOnePageAtATime) {
    test::ChartStudy chart(2, 3600.0);
    chart.addChartResults();
    TFrameQT frame;
    frame.setStudy(&chart.study);
    frame.show();
    // Kept to compare the pointer after switching there and back.
    components::TPlotGraphic* plot = frame.qtPlot(0);
    EXPECT_TRUE(frame.scrollBoxQT()->isVisible());
    EXPECT_TRUE(frame.btGraphicsQT()->isChecked());

    frame.btGraphicsQTc()->click();
    EXPECT_FALSE(frame.scrollBoxQT()->isVisible());
    EXPECT_TRUE(frame.scrollBoxQTc()->isVisible());
    EXPECT_FALSE(frame.btGraphicsQT()->isChecked());

    frame.btGraphicsQT()->click();
    EXPECT_TRUE(frame.scrollBoxQT()->isVisible());
    EXPECT_TRUE(frame.btGraphicsQT()->isChecked());
    EXPECT_EQ(frame.qtPlot(0), plot);  // not rebuilt
    frame.setStudy(nullptr);
}

// Point k of a channel's plot is (RR, QT) of minute k; a minute without both averages is no point
// (not numbers, which the chart skips).
TEST(TFrameQT, ThePlotsPairTheMinutesOfTheRrAndIntervalSeries) {
    // Two hours give 120 one-minute points. The values added at 125.0 s fall in minute 2 (120 to
    // 180 s), so they are read at index 2, and channel index 1 is the one titled "Canal 2".
    test::ChartStudy chart(2, 2 * 3600.0);
    chart.addChartResults();
    analysis::TZazudiAnalysis& qt = chart.analysis(analysis::analysisNames::qt);
    qt.findResult<analysis::TAvgGroupTrend>("RR_TREND")->add(125.0, 0.9);
    (*qt.findResult<analysis::TChannelResult<analysis::TAvgGroupTrend>>("QT_TREND"))[1].add(125.0, 0.38);
    (*qt.findResult<analysis::TChannelResult<analysis::TAvgGroupTrend>>("QTC_TREND"))[1].add(125.0, 0.4);
    TFrameQT frame;
    frame.setStudy(&chart.study);
    const components::PlotValues* qtPoints = frame.qtPlot(1)->state().values;
    const components::PlotValues* qtcPoints = frame.qtcPlot(1)->state().values;
    ASSERT_EQ(qtPoints->count(), 120);
    EXPECT_EQ(qtPoints->x(2), 0.9);
    EXPECT_EQ(qtPoints->y(2), 0.38);
    EXPECT_EQ(qtcPoints->y(2), 0.4);
    EXPECT_TRUE(std::isnan(qtPoints->x(3)));
    EXPECT_TRUE(std::isnan(qtPoints->y(3)));
    EXPECT_EQ(frame.qtPlot(1)->state().title, "QT vs. RR - Canal 2");
    EXPECT_EQ(frame.qtcTrend(1)->state().title, "Tendencia QTc 2 hs. - Canal 2");
    EXPECT_EQ(frame.rrTrendQT()->state().title, "Tendencia RR normal 2 hs.");
    frame.setStudy(nullptr);
}

} // namespace
} // namespace zazudi::views
