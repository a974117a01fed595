#include <gtest/gtest.h>
#include <QApplication>
#include <QScrollArea>
#include <numeric>

#include "ChartStudy.h"
#include "analysis/AnalysisNames.h"
#include "analysis/TTrend.h"
#include "views/TFramePR.h"

namespace zazudi::views {
namespace {

// The study window builds its views hidden, where a frame has no width yet: the rows are placed
// when the frame is shown, and follow its width after that.
TEST(TFramePR, RowsArePlacedFromTheWidthTheFrameHasWhenShown) {
    for (const int channels : {1, 3, 4}) {
        SCOPED_TRACE(channels);
        test::ChartStudy chart(channels, 3600.0);
        chart.addChartResults();
        TFramePR frame;
        frame.setStudy(&chart.study);
        frame.resize(900, 500);
        frame.show();
        QApplication::processEvents();
        for (const int width : {900, 1300}) {
            frame.resize(width, 500);
            QApplication::processEvents();
            const int page = frame.scrollBox()->widget()->width();
            ASSERT_GT(page, 600);
            for (int c = 0; c < channels; ++c) {
                EXPECT_EQ(frame.prHistogram(c)->geometry(), QRect(0, 200 * c, 200, 200));
                EXPECT_EQ(frame.prTrend(c)->geometry(), QRect(200, 200 * c, page - 220, 200));
            }
        }
        // The fourth row lies below a 500-pixel view: the page scrolls to it.
        EXPECT_EQ(frame.scrollBox()->widget()->height() >= 200 * channels, true);
        frame.setStudy(nullptr);
    }
}

TEST(TFramePR, APrOf300MillisecondsOrMoreIsNotCounted) {
    test::ChartStudy chart(2, 3600.0);
    chart.addChartResults();
    auto* perBeat = chart.analysis(analysis::analysisNames::pr).findResult<analysis::TChannelResult<analysis::TTrend>>("PR_TREND");
    for (const double pr : {0.12, 0.299, 0.3, 0.31}) (*perBeat)[1].add(10.0, pr);
    TFramePR frame;
    frame.setStudy(&chart.study);
    const std::vector<int>& bins = frame.prHistogram(1)->state().bins;
    EXPECT_EQ(std::accumulate(bins.begin(), bins.end(), 0), 2);
    EXPECT_EQ(frame.prHistogram(1)->state().title, "Distribución PR 1 hs. - Canal 2");
    EXPECT_EQ(frame.prTrend(1)->state().title, "Tendencia PR 1 hs. (promedio por minuto) - Canal 2");
    frame.setStudy(nullptr);
}

} // namespace
} // namespace zazudi::views
