#pragma once

#include <array>

#include "views/ResultCharts.h"
#include "views/ResultChartFrame.h"

class QScrollArea;
class QSplitter;
class QVBoxLayout;

namespace zazudi::views {

// The trends and histograms of the study's results over the whole recording: on the right the
// heart rate, the average RR, the ventricular and supraventricular events per minute and the ST
// level per minute of each channel; on the left the distributions of the RR intervals and of each
// channel's ST levels. Every chart reads one result series of the analyses "HEART_RATE", "PVC",
// "PSVC" and "ST" and is redrawn after every results update; a time picked on a trend is reported
// (selectTime) for the ECG strip, and a double click brings a trend back to the whole recording.
class TFrameGraphics : public ResultChartFrame {
    Q_OBJECT

public:
    static constexpr int kTrendHeight = 200;
    static constexpr int kHistogramHeight = 150;
    static constexpr int kHistogramColumnWidth = 280;

    explicit TFrameGraphics(QWidget* parent = nullptr);
    ~TFrameGraphics() override;

    void updateGraphics() override;

    // The charts, null until built; the ST charts of channels the recording lacks stay null.
    components::TTrendGraphic* bpmTrend() const noexcept { return bpmTrend_.chart; }
    components::THistogramGraphic* rrHistogram() const noexcept { return rrHistogram_.chart; }
    components::TTrendGraphic* rrAvgTrend() const noexcept { return rrAvgTrend_.chart; }
    components::TTrendGraphic* pvcTrend() const noexcept { return pvcTrend_.chart; }
    components::TTrendGraphic* psvcTrend() const noexcept { return psvcTrend_.chart; }
    components::THistogramGraphic* stHistogram(int channel) const;
    components::TTrendGraphic* stTrend(int channel) const;

    QScrollArea* panelHistograms() const noexcept { return panelHistograms_; }
    QScrollArea* panelTrends() const noexcept { return panelTrends_; }

private:
    void buildCharts(const study::TZazudiStudy& study) override;
    void releaseCharts() override;
    void addTrend(ResultTrend& slot, const TrendLook& look, const analysis::TTrend* series, const QString& title);
    void addHistogram(ResultHistogram& slot, const HistogramLook& look, const analysis::TTrend* series,
                      const QString& title);

    QSplitter* splitter_;
    QScrollArea* panelHistograms_;
    QScrollArea* panelTrends_;
    QVBoxLayout* histogramColumn_;
    QVBoxLayout* trendColumn_;

    ResultTrend bpmTrend_;
    ResultHistogram rrHistogram_;
    ResultTrend rrAvgTrend_;
    ResultTrend pvcTrend_;
    ResultTrend psvcTrend_;
    std::array<ResultHistogram, 4> stHistograms_;
    std::array<ResultTrend, 4> stTrends_;
};

} // namespace zazudi::views
