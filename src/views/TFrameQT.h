#pragma once

#include <array>
#include <memory>

#include "views/ResultCharts.h"
#include "views/TQTcvsRRPlotGraphicValues.h"
#include "views/TQTvsRRPlotGraphicValues.h"
#include "views/ResultChartFrame.h"

class QAbstractButton;
class QScrollArea;
class QStackedWidget;

namespace zazudi::views {

class ChartRowsWidget;

// The QT interval of the whole recording on two pages, QT and rate-corrected QTc, switched by two
// exclusive buttons. Per ECG channel a page shows the interval against the RR interval minute by
// minute (a 240 × 240 plot) and the interval's trend (180 pixels high, following the view's width);
// the trend of the RR interval of normal beats lies below the channels' trends. Every chart reads
// the "QT" analysis and is redrawn after every results update; a time picked on a trend is reported
// (selectTime) for the ECG strip.
class TFrameQT : public ResultChartFrame {
    Q_OBJECT

public:
    static constexpr int kPlotSide = 240;
    static constexpr int kTrendHeight = 180;
    static constexpr int kButtonColumnWidth = 153;

    explicit TFrameQT(QWidget* parent = nullptr);
    ~TFrameQT() override;

    void updateGraphics() override;

    // The pages and their buttons.
    QAbstractButton* btGraphicsQT() const noexcept { return btGraphicsQT_; }
    QAbstractButton* btGraphicsQTc() const noexcept { return btGraphicsQTc_; }
    QScrollArea* scrollBoxQT() const noexcept { return scrollBoxQT_; }
    QScrollArea* scrollBoxQTc() const noexcept { return scrollBoxQTc_; }
    // Shows that page and presses its button.
    void showQTPage();
    void showQTcPage();

    // Null for a channel the recording lacks (or before setStudy).
    components::TPlotGraphic* qtPlot(int channel) const;
    components::TPlotGraphic* qtcPlot(int channel) const;
    components::TTrendGraphic* qtTrend(int channel) const;
    components::TTrendGraphic* qtcTrend(int channel) const;
    components::TTrendGraphic* rrTrendQT() const noexcept { return qtPage_.rrTrend.chart; }
    components::TTrendGraphic* rrTrendQTc() const noexcept { return qtcPage_.rrTrend.chart; }

private:
    // Both pages, ending on the QT page.
    void buildCharts(const study::TZazudiStudy& study) override;
    void releaseCharts() override;

    template <typename Values>
    struct ResultPlot {
        components::TPlotGraphic* chart = nullptr;
        std::unique_ptr<Values> values;
    };
    // One page's charts: a plot and a trend per channel, the RR trend below.
    template <typename Values>
    struct Page {
        ChartRowsWidget* rows = nullptr;
        std::array<ResultPlot<Values>, 4> plots;
        std::array<ResultTrend, 4> trends;
        ResultTrend rrTrend;
    };

    template <typename Values>
    void buildPage(Page<Values>& page, const study::TZazudiStudy& study, const char* key, const QString& plotTitle,
                   const QString& trendTitle);
    template <typename Values>
    void releasePage(Page<Values>& page);
    template <typename Values>
    void redrawPage(Page<Values>& page);

    QAbstractButton* btGraphicsQT_;
    QAbstractButton* btGraphicsQTc_;
    QStackedWidget* panelRight_;
    QScrollArea* scrollBoxQT_;
    QScrollArea* scrollBoxQTc_;
    Page<TQTvsRRPlotGraphicValues> qtPage_;
    Page<TQTcvsRRPlotGraphicValues> qtcPage_;
};

} // namespace zazudi::views
