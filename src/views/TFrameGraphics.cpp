/*
 * Builds the result charts of a study and stacks them in two scrolling columns, histograms on the
 * left and trends on the right. buildCharts picks a series for each chart and hands it to addTrend
 * or addHistogram, which create the chart in its slot and insert it in its column. After a results
 * update the observer calls updateGraphics, which refreshes the existing charts without rebuilding
 * them. releaseCharts empties the same slots again.
 */
#include "views/TFrameGraphics.h"

#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "analysis/AnalysisNames.h"
#include "analysis/TAvgGroupTrend.h"
#include "components/Translate.h"
#include "study/TZazudiStudy.h"
#include "views/ResultSeries.h"

namespace zazudi::views {
namespace {

namespace names = analysis::analysisNames;

// Ignores the study it is given: the charts already hold their series, so the frame only has to
// refresh them.
class TFrameGraphicsZazudiStudyObserver : public FrameStudyObserver {
public:
    explicit TFrameGraphicsZazudiStudyObserver(TFrameGraphics* frame) : frame_(frame) {}
    void resultsUpdated(study::TZazudiStudy&) override { frame_->updateGraphics(); }

private:
    TFrameGraphics* frame_;
};

// A column of charts stacked from the top, as wide as its scroll area, scrolling when they do not
// fit.
QScrollArea* chartColumn(QVBoxLayout*& layout, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    // Lets the page follow the width of the viewport, which is why the horizontal scroll bar can
    // stay off.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(area);
    layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch takes the free height below the charts and must remain the last item: addTrend
    // and addHistogram insert just before it.
    layout->addStretch(1);
    area->setWidget(page);
    return area;
}

} // namespace

// chartColumn sets histogramColumn_ and trendColumn_ by reference while the panels are being
// initialised. Both pointers are declared after the panels and without an initialiser; giving them
// one, such as nullptr, would run later and wipe out the layouts stored here.
TFrameGraphics::TFrameGraphics(QWidget* parent)
    : ResultChartFrame(parent),
      splitter_(new QSplitter(Qt::Horizontal, this)),
      panelHistograms_(chartColumn(histogramColumn_, splitter_)),
      panelTrends_(chartColumn(trendColumn_, splitter_)) {
    listenWith(std::make_unique<TFrameGraphicsZazudiStudyObserver>(this));
    splitter_->addWidget(panelHistograms_);
    splitter_->addWidget(panelTrends_);
    // With stretch factors 0 and 1, extra width goes to the trends when the window grows, while
    // the histograms keep theirs.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({kHistogramColumnWidth, 1000});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);
}

TFrameGraphics::~TFrameGraphics() = default;

components::THistogramGraphic* TFrameGraphics::stHistogram(int channel) const {
    return chartOf(stHistograms_, channel);
}

components::TTrendGraphic* TFrameGraphics::stTrend(int channel) const {
    return chartOf(stTrends_, channel);
}

void TFrameGraphics::buildCharts(const study::TZazudiStudy& study) {
    // The hour count goes into the titles; the per-minute charts have titles without it.
    const int hours = study.getHourCount();
    const QString hoursText = QString::number(hours);
    const auto titled = [&hoursText](const QString& pattern) { return fillText(pattern, {hoursText}); };

    addTrend(bpmTrend_, {chartColours::blue, 0.0, 200.0, 10.0},
             resultSeries(study, names::heartRate, "BPM_TREND"), titled(_("Frecuencia cardíaca - tendencia %d hs.")));
    addHistogram(rrHistogram_, {chartColours::teal, 0.0, 2.0, 0.01},
                 resultSeries(study, names::heartRate, "RR_TREND"), titled(_("Intervalo RR - distribución %dhs")));
    addTrend(rrAvgTrend_, {chartColours::teal, 0.0, 2.0, 0.1},
             resultSeries(study, names::heartRate, "RR_AVG_TREND"), titled(_("Intervalo RR promedio - tendencia %dhs")));
    addTrend(pvcTrend_, {chartColours::red, 0.0, 25.0, 5.0, true},
             resultSeries(study, names::pvc, "EVENTS_PER_MINUTE"),
             _("Cantidad de eventos ventriculares por minuto"));
    addTrend(psvcTrend_, {chartColours::maroon, 0.0, 25.0, 5.0, true},
             resultSeries(study, names::psvc, "EVENTS_PER_MINUTE"),
             _("Cantidad de eventos supra ventriculares por minuto"));

    // The loop indexes the ST arrays without a check, so the count must not exceed their four
    // slots. With 3 channels, slots 0 to 2 get charts and slot 3 keeps a null chart.
    const int channels = chartChannelCount(study);
    for (int c = 0; c < channels; ++c) {
        const auto slot = static_cast<std::size_t>(c);
        const QString name = channelName(study, c);
        // An ST level has no natural bounds: a deep depression shows where it lies.
        addHistogram(stHistograms_[slot], {chartColours::green, -2.5, 2.5, 0.3, 0.1, "0.0", true},
                     channelSeries(study, names::st, "STLEVEL_TREND", c),
                     fillText(_("Desnivel ST - distribución %dhs - %s"), {hoursText, name}));
        addTrend(stTrends_[slot], {chartColours::green, -2.5, 2.5, 0.1, true},
                 channelSeries(study, names::st, "STLEVEL_PER_MINUTE", c),
                 fillText(QStringLiteral("%s - %s"), {_("Desnivel ST por minuto"), name}));
    }
}

void TFrameGraphics::addTrend(ResultTrend& slot, const TrendLook& look, const analysis::TTrend* series,
                              const QString& title) {
    // Reads study() and not a parameter, so the frame must already have its study when buildCharts
    // runs.
    slot = makeResultTrend(look, series, recordingStart(), study()->getHourCount(), title, this);
    slot.chart->setFixedHeight(kTrendHeight);
    // The index before the stretch: an empty column counts 1 item, so the first chart goes to 0;
    // with two charts it counts 3 and the next goes to 2. The charts therefore appear in the order
    // buildCharts adds them.
    trendColumn_->insertWidget(trendColumn_->count() - 1, slot.chart);
    // Trends have a time axis and are followed for picked times; histograms have none, so
    // addHistogram makes no such call.
    followTrend(*slot.chart);
}

void TFrameGraphics::addHistogram(ResultHistogram& slot, const HistogramLook& look, const analysis::TTrend* series,
                                  const QString& title) {
    slot = makeResultHistogram(look, series, title, this);
    slot.chart->setFixedHeight(kHistogramHeight);
    histogramColumn_->insertWidget(histogramColumn_->count() - 1, slot.chart);
}

// The chart pointers are tested because slots may be empty, as for channels the recording lacks. A
// trend only needs redrawing, whereas a histogram must be counted again from its series.
void TFrameGraphics::updateGraphics() {
    const auto redraw = [](ResultTrend& trend) {
        if (trend.chart) trend.chart->control().updateGraphic();
    };
    const auto recount = [](ResultHistogram& histogram) {
        if (histogram.chart) histogram.recount();
    };
    redraw(bpmTrend_);
    recount(rrHistogram_);
    redraw(rrAvgTrend_);
    redraw(pvcTrend_);
    redraw(psvcTrend_);
    // One index serves both arrays, which must keep the same size.
    for (std::size_t c = 0; c < stTrends_.size(); ++c) {
        recount(stHistograms_[c]);
        redraw(stTrends_[c]);
    }
}

// Goes through every slot, built or not, so a chart added to the class has to be listed here as
// well as in updateGraphics.
void TFrameGraphics::releaseCharts() {
    for (ResultTrend* trend : {&bpmTrend_, &rrAvgTrend_, &pvcTrend_, &psvcTrend_}) trend->release();
    rrHistogram_.release();
    for (ResultHistogram& histogram : stHistograms_) histogram.release();
    for (ResultTrend& trend : stTrends_) trend.release();
}

} // namespace zazudi::views
