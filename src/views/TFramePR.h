#pragma once

#include <array>

#include "views/ResultCharts.h"
#include "views/ResultChartFrame.h"

class QScrollArea;

namespace zazudi::views {

class ChartRowsWidget;

// The PR interval of the whole recording, one row per ECG channel: the distribution of the beat-by-
// beat PR intervals (a 200 × 200 histogram) and the PR averaged per minute (a trend beside it that
// follows the view's width). Both read the "PR" analysis and are redrawn after every results
// update; a time picked on a trend is reported (selectTime) for the ECG strip.
class TFramePR : public ResultChartFrame {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 200;

    explicit TFramePR(QWidget* parent = nullptr);
    ~TFramePR() override;

    void updateGraphics() override;

    // Null for a channel the recording lacks (or before setStudy).
    components::THistogramGraphic* prHistogram(int channel) const;
    components::TTrendGraphic* prTrend(int channel) const;
    QScrollArea* scrollBox() const noexcept { return scrollBox_; }

private:
    void buildCharts(const study::TZazudiStudy& study) override;
    void releaseCharts() override;

    QScrollArea* scrollBox_;
    ChartRowsWidget* rows_;
    std::array<ResultHistogram, 4> prHistograms_;
    std::array<ResultTrend, 4> prTrends_;
};

} // namespace zazudi::views
