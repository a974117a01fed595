/*
 * Stacks a QT page and a QTc page, and the two buttons at the left choose which one is visible.
 * Both pages run through the same templates: buildPage creates the charts, redrawPage refreshes
 * them and releasePage takes them down, each working on the page it is given. A results update
 * arrives through the observer and redraws both pages, so the hidden one is already current when
 * its button is clicked.
 */
#include "views/TFrameQT.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/AnalysisNames.h"
#include "analysis/TAvgGroupTrend.h"
#include "components/Guarded.h"
#include "components/TPlotGraphic.h"
#include "components/Translate.h"
#include "study/TZazudiStudy.h"
#include "views/ChartRowsWidget.h"
#include "views/ViewWidgets.h"
#include "views/ResultSeries.h"

namespace zazudi::views {
namespace {

namespace names = analysis::analysisNames;

class TFrameQTZazudiStudyObserver : public FrameStudyObserver {
public:
    explicit TFrameQTZazudiStudyObserver(TFrameQT* frame) : frame_(frame) {}
    void resultsUpdated(study::TZazudiStudy&) override { frame_->updateGraphics(); }

private:
    TFrameQT* frame_;
};

// Seconds on every axis.
constexpr TrendLook kIntervalTrendLook{chartColours::gray, 0.0, 0.8, 0.1};
constexpr TrendLook kRrTrendLook{chartColours::gray, 0.0, 2.0, 0.1};

// The rows widget comes in without a parent; setWidget hands it to the scroll area, which deletes
// it from then on.
QScrollArea* page(ChartRowsWidget* rows, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setWidget(rows);
    return area;
}

} // namespace

TFrameQT::TFrameQT(QWidget* parent)
    : ResultChartFrame(parent),
      btGraphicsQT_(pageButton(_("Gráficos QT"), this)),
      btGraphicsQTc_(pageButton(_("Gráficos QTc"), this)),
      panelRight_(new QStackedWidget(this)) {
    listenWith(std::make_unique<TFrameQTZazudiStudyObserver>(this));
    const ChartRowsGeometry geometry(kPlotSide, kTrendHeight);
    qtPage_.rows = new ChartRowsWidget(geometry);
    qtcPage_.rows = new ChartRowsWidget(geometry);
    scrollBoxQT_ = page(qtPage_.rows, panelRight_);
    scrollBoxQTc_ = page(qtcPage_.rows, panelRight_);
    panelRight_->addWidget(scrollBoxQT_);
    panelRight_->addWidget(scrollBoxQTc_);

    auto* buttons = new QButtonGroup(this);
    // Exclusive, so checking one button unchecks the other and the two show methods need to set
    // only their own.
    buttons->setExclusive(true);
    buttons->addButton(btGraphicsQT_);
    buttons->addButton(btGraphicsQTc_);
    connect(btGraphicsQT_, &QAbstractButton::clicked, this, components::guardedSlot([this] { showQTPage(); }));
    connect(btGraphicsQTc_, &QAbstractButton::clicked, this, components::guardedSlot([this] { showQTcPage(); }));

    auto* panel1 = new QWidget(this);
    panel1->setFixedWidth(kButtonColumnWidth);
    auto* column = new QVBoxLayout(panel1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(btGraphicsQT_);
    column->addWidget(btGraphicsQTc_);
    column->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel1);
    layout->addWidget(panelRight_, 1);
    // Has to come after the stack is filled, and makes the visible page and the checked button
    // agree before the first click.
    showQTPage();
}

TFrameQT::~TFrameQT() = default;

components::TPlotGraphic* TFrameQT::qtPlot(int channel) const {
    return chartOf(qtPage_.plots, channel);
}

components::TPlotGraphic* TFrameQT::qtcPlot(int channel) const {
    return chartOf(qtcPage_.plots, channel);
}

components::TTrendGraphic* TFrameQT::qtTrend(int channel) const {
    return chartOf(qtPage_.trends, channel);
}

components::TTrendGraphic* TFrameQT::qtcTrend(int channel) const {
    return chartOf(qtcPage_.trends, channel);
}

// Also called from the constructor and buildCharts, where no click has checked the button, hence
// the setChecked. That call does not emit clicked, so the slot is not entered again.
void TFrameQT::showQTPage() {
    panelRight_->setCurrentWidget(scrollBoxQT_);
    btGraphicsQT_->setChecked(true);
}

void TFrameQT::showQTcPage() {
    panelRight_->setCurrentWidget(scrollBoxQTc_);
    btGraphicsQTc_->setChecked(true);
}

void TFrameQT::buildCharts(const study::TZazudiStudy& study) {
    buildPage(qtPage_, study, "QT_TREND", _("QT vs. RR - %s"), _("Tendencia QT %d hs. - %s"));
    buildPage(qtcPage_, study, "QTC_TREND", _("QTc vs. RR - %s"), _("Tendencia QTc %d hs. - %s"));
    // Building returns the view to the QT page even if QTc was showing before.
    showQTPage();
}

void TFrameQT::releaseCharts() {
    releasePage(qtPage_);
    releasePage(qtcPage_);
}

// The key selects the series of each channel, while the RR series is shared by the whole page.
// Three channels give three plots, three trends and one closing RR trend, seven charts in all. The
// trend title takes the hours first and the name second, in the order of its placeholders.
template <typename Values>
void TFrameQT::buildPage(Page<Values>& page, const study::TZazudiStudy& study, const char* key,
                         const QString& plotTitle, const QString& trendTitle) {
    const int hours = study.getHourCount();
    const QString hoursText = QString::number(hours);
    const analysis::TTrend* rrSeries = resultSeries(study, names::qt, "RR_TREND");
    const int channels = chartChannelCount(study);
    for (int c = 0; c < channels; ++c) {
        const auto slot = static_cast<std::size_t>(c);
        const QString name = channelName(study, c);
        const analysis::TTrend* series = channelSeries(study, names::qt, key, c);

        ResultPlot<Values>& plot = page.plots[slot];
        // The slot owns the adapter and the chart's control receives only a raw pointer to it, so
        // the adapter must live as long as the chart can read from it.
        plot.values = std::make_unique<Values>(series, rrSeries);
        plot.chart = new components::TPlotGraphic(page.rows);
        components::PlotControl& control = plot.chart->control();
        control.setXValueLimits(0.0, 2.0);
        control.setYValueLimits(0.0, 2.0);
        control.setScaleInterval(0.1, 0.1);
        control.setColor(chartColours::gray);
        control.setTitle(fillText(plotTitle, {name}).toStdString());
        control.setValues(plot.values.get());
        page.rows->addSquare(plot.chart);

        page.trends[slot] = makeResultTrend(kIntervalTrendLook, series, recordingStart(), hours,
                                            fillText(trendTitle, {hoursText, name}), page.rows);
        page.rows->addStrip(page.trends[slot].chart);
        followTrend(*page.trends[slot].chart);
    }
    // Outside the loop because RR belongs to no single channel; it is made even when the channel
    // count is zero.
    page.rrTrend = makeResultTrend(kRrTrendLook, rrSeries, recordingStart(), hours,
                                   fillText(_("Tendencia RR normal %d hs."), {hoursText}), page.rows);
    page.rows->addStrip(page.rrTrend.chart);
    followTrend(*page.rrTrend.chart);
}

// The order matters: the rows forget the charts first, then each chart is deleted, and only then
// the adapter it reads. The deletes rely on clear() leaving the charts alive.
template <typename Values>
void TFrameQT::releasePage(Page<Values>& page) {
    page.rows->clear();
    for (ResultPlot<Values>& plot : page.plots) {
        delete plot.chart;
        // A null pointer makes redrawPage skip the slot and turns a second release into a harmless
        // delete of null.
        plot.chart = nullptr;
        plot.values.reset();
    }
    for (ResultTrend& trend : page.trends) trend.release();
    page.rrTrend.release();
}

// One index runs over plots and trends, so the trends array must be at least as long as the plots
// array. The null tests cover unused channels and a page that has not been built yet.
template <typename Values>
void TFrameQT::redrawPage(Page<Values>& page) {
    for (std::size_t c = 0; c < page.plots.size(); ++c) {
        if (page.plots[c].chart) page.plots[c].chart->control().updateGraphic();
        if (page.trends[c].chart) page.trends[c].chart->control().updateGraphic();
    }
    if (page.rrTrend.chart) page.rrTrend.chart->control().updateGraphic();
}

void TFrameQT::updateGraphics() {
    redrawPage(qtPage_);
    redrawPage(qtcPage_);
}

} // namespace zazudi::views
