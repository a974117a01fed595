/*
 * Checks the charts that the graphics view builds from a study's results: their time span and
 * titles, their order in the trend and histogram columns for different channel counts, and their
 * refresh after beats are deleted. Each test gives the frame a study, reads the state of its
 * charts, and passes a null study before the study is destroyed.
 */
#include <gtest/gtest.h>
#include <QLayout>
#include <QScrollArea>
#include <numeric>

#include "ChartStudy.h"
#include "ReviewStudy.h"
#include "WorkflowTestSupport.h"
#include "analysis/TTrend.h"
#include "views/TFrameGraphics.h"

namespace zazudi::views {
namespace {

// The charts of a column, top to bottom.
std::vector<QWidget*> column(QScrollArea* area) {
    std::vector<QWidget*> charts;
    QLayout* layout = area->widget()->layout();
    for (int i = 0; i < layout->count(); ++i) {
        // Layout items that hold no widget, such as spacers, return null here and are skipped.
        if (QWidget* chart = layout->itemAt(i)->widget()) charts.push_back(chart);
    }
    return charts;
}

int counted(const components::THistogramGraphic& histogram) {
    const std::vector<int>& bins = histogram.state().bins;
    return std::accumulate(bins.begin(), bins.end(), 0);
}

// The last beat 23 h 10 min after the start: the study has 24 hours, and every trend spans them.
TEST(TFrameGraphics, TheTrendsSpanTheRecordingInWholeHours) {
    // 23 * 3600 + 600 = 83400 s is about 23.17 h, which rounds up to the 24 hours expected below.
    test::ChartStudy chart(1, 23 * 3600.0 + 600.0);
    chart.addChartResults();
    TFrameGraphics frame;
    frame.setStudy(&chart.study);
    const double start = frame.recordingStart();
    // Times are in days: the fraction 9.5 / 24 puts the start at half past nine in the morning.
    ASSERT_DOUBLE_EQ(start, 45361.0 + 9.5 / 24.0);
    for (const components::TTrendGraphic* trend :
         {frame.bpmTrend(), frame.rrAvgTrend(), frame.pvcTrend(), frame.psvcTrend(), frame.stTrend(0)}) {
        EXPECT_EQ(trend->state().timeLimitStart, start);
        // EXPECT_EQ compares doubles exactly, so the end is written as hours times 1.0 / 24.0; a
        // plain start + 1.0 states the sum less closely to the hour count.
        EXPECT_EQ(trend->state().timeLimitEnd, start + 24 * (1.0 / 24.0));
    }
    EXPECT_EQ(frame.bpmTrend()->state().title, "Frecuencia cardíaca - tendencia 24 hs.");
    EXPECT_EQ(frame.rrAvgTrend()->state().title, "Intervalo RR promedio - tendencia 24hs");
    EXPECT_EQ(frame.rrHistogram()->state().title, "Intervalo RR - distribución 24hs");
    EXPECT_EQ(frame.stHistogram(0)->state().title, "Desnivel ST - distribución 24hs - Canal 1");
    // Every minute has its bar, with or without events.
    EXPECT_EQ(frame.pvcTrend()->state().values->count(), 24 * 60);
    frame.setStudy(nullptr);
}

TEST(TFrameGraphics, EachChannelGetsItsStPairInChannelOrder) {
    for (const int channels : {1, 3}) {
        SCOPED_TRACE(channels);
        test::ChartStudy chart(channels, 3600.0);
        chart.addChartResults();
        TFrameGraphics frame;
        frame.setStudy(&chart.study);
        // The expected columns begin with the charts that do not depend on the channels; the loop
        // appends one ST chart to each per channel.
        std::vector<QWidget*> trends{frame.bpmTrend(), frame.rrAvgTrend(), frame.pvcTrend(), frame.psvcTrend()};
        std::vector<QWidget*> histograms{frame.rrHistogram()};
        for (int c = 0; c < channels; ++c) {
            trends.push_back(frame.stTrend(c));
            histograms.push_back(frame.stHistogram(c));
            EXPECT_EQ(frame.stTrend(c)->state().title, "Desnivel ST por minuto - Canal " + std::to_string(c + 1));
        }
        EXPECT_EQ(column(frame.panelTrends()), trends);
        EXPECT_EQ(column(frame.panelHistograms()), histograms);
        // Channels count from zero, so this index is one past the last; the titles count from one.
        EXPECT_EQ(frame.stTrend(channels), nullptr);
        EXPECT_EQ(frame.stHistogram(channels), nullptr);
        frame.setStudy(nullptr);
    }
}

// After beats are deleted and the results recomputed, the RR histogram built before no longer
// counts them.
TEST(TFrameGraphics, AResultsUpdateRecountsTheHistograms) {
    test::WorkflowDatabase db;
    test::ReviewStudy review(db.database());
    TFrameGraphics frame;
    frame.setStudy(&review.study);
    const int before = counted(*frame.rrHistogram());
    ASSERT_GT(before, 0);
    // Beats near 100, 110 and 120 s go, and the total must fall by three, one for each. The frame
    // stays attached, so updateResults alone has to bring the new bins.
    for (int i = 0; i < 3; ++i) review.study.deleteBeat(review.beatAt(100.0 + 10.0 * i), false);
    review.study.updateResults(nullptr);
    EXPECT_EQ(counted(*frame.rrHistogram()), before - 3);
    frame.setStudy(nullptr);
}

} // namespace
} // namespace zazudi::views
