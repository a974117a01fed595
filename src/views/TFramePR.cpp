/*
 * Keeps one histogram and one trend per ECG channel in two arrays with a common index, so slot c
 * of both belongs to channel c and a null chart marks a slot without one. buildCharts is where the
 * study is read, for its hours, channel names and series; updateGraphics then works from the
 * arrays alone whenever the observer reports new results. The rows widget only arranges the
 * charts, and releaseCharts empties it before the slots.
 */
#include "views/TFramePR.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "analysis/AnalysisNames.h"
#include "analysis/TAvgGroupTrend.h"
#include "components/Translate.h"
#include "study/TZazudiStudy.h"
#include "views/ChartRowsWidget.h"
#include "views/ResultSeries.h"

namespace zazudi::views {
namespace {

class TFramePRZazudiStudyObserver : public FrameStudyObserver {
public:
    explicit TFramePRZazudiStudyObserver(TFramePR* frame) : frame_(frame) {}
    void resultsUpdated(study::TZazudiStudy&) override { frame_->updateGraphics(); }

private:
    TFramePR* frame_;
};

// Seconds: a PR of 0.3 s or more is not counted (nor drawn).
constexpr HistogramLook kHistogramLook{chartColours::gray, 0.0, 0.3, 0.01, 0.05, "0.00"};
constexpr TrendLook kTrendLook{chartColours::gray, 0.0, 0.3, 0.05, false, "0.00"};

} // namespace

// rows_ is created with scrollBox_ as its parent, so scrollBox_ has to stay declared before it in
// the class.
TFramePR::TFramePR(QWidget* parent)
    : ResultChartFrame(parent),
      scrollBox_(new QScrollArea(this)),
      rows_(new ChartRowsWidget(ChartRowsGeometry(kRowHeight, kRowHeight), scrollBox_)) {
    listenWith(std::make_unique<TFramePRZazudiStudyObserver>(this));
    scrollBox_->setWidgetResizable(true);
    scrollBox_->setWidget(rows_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollBox_);
}

TFramePR::~TFramePR() = default;

components::THistogramGraphic* TFramePR::prHistogram(int channel) const {
    return chartOf(prHistograms_, channel);
}

components::TTrendGraphic* TFramePR::prTrend(int channel) const {
    return chartOf(prTrends_, channel);
}

// The channel count must not exceed the four slots, since the index is not checked here. With two
// channels, slots 0 and 1 are filled and 2 and 3 stay as they were.
void TFramePR::buildCharts(const study::TZazudiStudy& study) {
    const int hours = study.getHourCount();
    const QString hoursText = QString::number(hours);
    const int channels = chartChannelCount(study);
    for (int c = 0; c < channels; ++c) {
        const auto slot = static_cast<std::size_t>(c);
        const QString name = channelName(study, c);
        prHistograms_[slot] =
            makeResultHistogram(kHistogramLook, channelSeries(study, analysis::analysisNames::pr, "PR_TREND", c),
                                fillText(_("Distribución PR %d hs. - %s"), {hoursText, name}), rows_);
        rows_->addSquare(prHistograms_[slot].chart);
        prTrends_[slot] = makeResultTrend(
            kTrendLook, channelSeries(study, analysis::analysisNames::pr, "PR_TREND_PER_MINUTE", c),
            recordingStart(), hours, fillText(_("Tendencia PR %d hs. (promedio por minuto) - %s"), {hoursText, name}),
            rows_);
        rows_->addStrip(prTrends_[slot].chart);
        // Only the trend is followed, as a histogram has no time axis on which a moment could be
        // picked.
        followTrend(*prTrends_[slot].chart);
    }
}

void TFramePR::updateGraphics() {
    // Without charts the null tests make this a no-op. A histogram has to count its values again
    // before it can show new results, while a trend is just told to redraw.
    for (std::size_t c = 0; c < prTrends_.size(); ++c) {
        if (prHistograms_[c].chart) prHistograms_[c].recount();
        if (prTrends_[c].chart) prTrends_[c].chart->control().updateGraphic();
    }
}

void TFramePR::releaseCharts() {
    rows_->clear();
    for (ResultHistogram& histogram : prHistograms_) histogram.release();
    for (ResultTrend& trend : prTrends_) trend.release();
}

} // namespace zazudi::views
