/*
 * Presents a study's heart rate variability results as four stacked pages, a table and a page of
 * charts each for the time and the frequency domain, beside a panel with indices, page buttons and
 * a risk scale. The charts are created once, empty, by the constructor. setStudy detaches them
 * from the old study, connects them to the new one's result objects through adapters and calls
 * updateView, which the observer calls again after each results update. The adapters refer to data
 * the study owns, so they must be detached before that data goes.
 */
#include "views/TFrameHRV.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <span>

#include "analysis/AnalysisNames.h"
#include "analysis/TTrend.h"
#include "analysis/TValueArray.h"
#include "analysis/TZazudiAnalysis.h"
#include "components/DensityScale.h"
#include "components/Guarded.h"
#include "components/TPlot3DGraphic.h"
#include "components/TPlotGraphic.h"
#include "components/Translate.h"
#include "study/TZazudiStudy.h"
#include "views/AnchoredChartsWidget.h"
#include "views/HrvTables.h"
#include "views/ViewWidgets.h"
#include "views/TLorenzPlotGraphicValues.h"
#include "views/TPSDPlot3DGraphicValues.h"
#include "views/TPSDPlotGraphicValues.h"

namespace zazudi::views {
namespace {

class TFrameHRVZazudiStudyObserver : public FrameStudyObserver {
public:
    explicit TFrameHRVZazudiStudyObserver(TFrameHRV* frame) : frame_(frame) {}
    // A beat edit changes nothing here until the results are computed again.
    void resultsUpdated(study::TZazudiStudy&) override { frame_->updateView(); }

private:
    TFrameHRV* frame_;
};

// Width inside the scroll area's frame; createLeftPanel adds the frame on both sides.
constexpr int kPanelWidth = 160;
constexpr int kLevelHeight = 25;
constexpr int kSpectrumBins = 256;
// On the axis from 0 to 0.5 this step makes ten intervals.
constexpr double kSpectrumHzStep = 0.05;
constexpr const char* kSpectrumHzPattern = "0.00";
constexpr double kThirtyMinutes = 30.0 / 1440.0;
// Times are counted in days, so an hour is 1/24 and a recording of 24 hours spans 1.0 on the
// hourly spectra's time axis.
constexpr double kOneHour = 1.0 / 24.0;
// The title the retitled charts carry until a study gives its hour count.
const QString kDayHours = QStringLiteral("24");

// One number names a page in the stack and its button, so the order here must match the addWidget
// calls in the constructor and the captions in createLeftPanel.
enum View { TableTime, GraphicsTime, TableFreq, GraphicsFreq };

// Time-domain page: three squares at the left, three hourly trends beside them, two 5-minute
// trends across below.
constexpr AnchoredPlace kNnHistogramPlace{0, 0, 160, 160};
constexpr AnchoredPlace kNnDiffHistogramPlace{0, 160, 160, 160};
constexpr AnchoredPlace kLorenzPlace{0, 320, 160, 160};
constexpr AnchoredPlace kHourlyTrendPlaces[] = {{160, 0, 0, 160, true}, {160, 160, 0, 160, true}, {160, 320, 0, 160, true}};
// The three rows above are 160 high and end at 480, where the first of these starts; it is 200
// high, so the second starts at 680. A changed height means moving every place below it.
constexpr AnchoredPlace kFiveMinuteTrendPlaces[] = {{0, 480, 0, 200, true}, {0, 680, 0, 200, true}};
// Frequency-domain page: the three spectra at the left, the band-power trends beside them, the
// hourly spectra across below.
constexpr AnchoredPlace kSpectrumPlaces[] = {{0, 0, 240, 160}, {0, 160, 240, 160}, {0, 320, 240, 160}};
constexpr AnchoredPlace kPowerTrendPlaces[] = {{240, 0, 0, 160, true}, {240, 160, 0, 160, true}, {240, 320, 0, 160, true}};
// Starts at 480, below three rows of 160.
constexpr AnchoredPlace kPsd3DPlace{0, 480, 0, 400, true};

constexpr TrendLook kHourlyMsLook{chartColours::gray, 0.0, 300.0, 50.0, true, "###0"};
constexpr TrendLook kHourlyPercentLook{chartColours::gray, 0.0, 100.0, 10.0, true, "###0"};
constexpr TrendLook kAverageNnLook{0, 0.0, 2000.0, 100.0, false, "###0"};
constexpr TrendLook kSdnn5Look{0, 0.0, 300.0, 50.0, false, "###0"};
constexpr TrendLook kPowerLook{chartColours::gray, 0.0, 2000.0, 100.0, true, "0"};
constexpr HistogramLook kNnLook{chartColours::gray, 0.0, 2.0, 0.01, 0.1, "0.0"};
// Differences between neighbouring intervals take both signs, so the range is centred on zero.
constexpr HistogramLook kNnDiffLook{chartColours::gray, -0.25, 0.25, 0.01, 0.05, "0.00"};

// Translates the pattern first and fills in the hours afterwards. The other way round the lookup
// would be for a text like "SDNN - 23 horas", which changes with each recording.
QString hoursTitle(const char* msgid, const QString& hours) { return fillText(_(msgid), {hours}); }

QScrollArea* chartPage(AnchoredChartsWidget* charts, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    // The scroll area takes ownership of the charts widget; createGraphics gets it back through
    // widget().
    area->setWidget(charts);
    return area;
}

QTableWidget* newHrvTable(HrvTable which, QWidget* parent) {
    const std::vector<HrvColumn>& columns = hrvColumns(which);
    QStringList captions;
    for (const HrvColumn& column : columns) captions << _(column.caption);
    QTableWidget* table = newResultTable(captions, parent);
    // The designed width, widened where a translated caption needs more.
    const QHeaderView& header = *table->horizontalHeader();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        // A designed width of 0 or less stands for none, and the header's default is used. A
        // column designed 50 wide whose caption needs 72 becomes 72; one designed 90 wide stays at
        // 90.
        const int designed = columns[static_cast<std::size_t>(c)].width;
        const int width = designed > 0 ? designed : header.defaultSectionSize();
        table->setColumnWidth(c, std::max(width, header.sectionSizeHint(c)));
    }
    return table;
}

// Each fill replaces every row; the row's shade tells the whole recording, the periods and the hours.
void fillHrvTable(QTableWidget& table, const std::vector<std::vector<std::string>>& rows) {
    // Removes the cells but keeps the column titles set by newHrvTable.
    table.clearContents();
    table.setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The same value is used for red, green and blue, so the background is a grey.
        const int shade = hrvRowShade(static_cast<int>(r));
        const QColor background(shade, shade, shade);
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(rows[r][c]));
            // The first column is set to the left and the others to the right, so that figures
            // line up.
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            item->setBackground(background);
            // The table owns the item from here on.
            table.setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    // Rows are never picked: no cell stands out as the current one.
    table.setCurrentItem(nullptr);
}

// Sets only the frequency axis; the value axis depends on the results and is set by
// updateFreqGraphics.
components::TPlotGraphic* newSpectrumPlot(const QString& title, QWidget* parent) {
    auto* plot = new components::TPlotGraphic(parent);
    components::PlotControl& control = plot->control();
    control.setXValueLimits(0.0, 0.5);
    control.setStyle(components::TPlotGraphic::gsLine);
    control.setTitle(title.toStdString());
    return plot;
}

// Null becomes an empty span, so a missing spectrum still gets a scale for its axis.
components::DensityScale densityScaleOf(const analysis::TValueArray* spectra) {
    return components::densityScale(spectra ? std::span<const double>(spectra->values) : std::span<const double>());
}

const analysis::TZazudiAnalysis* hrvOf(const study::TZazudiStudy& study) {
    return study.getAnalysis(analysis::analysisNames::hrv);
}

// Null when the study has no such analysis or the analysis has no such result. Callers pass the
// null on to the charts and adapters instead of testing for it.
template <typename Result>
const Result* hrvResult(const study::TZazudiStudy& study, const std::string& key) {
    const analysis::TZazudiAnalysis* hrv = hrvOf(study);
    return hrv ? hrv->findResult<Result>(key) : nullptr;
}

} // namespace

// The order matters: createGraphics finds its pages through the scroll areas made here, and
// showView checks a button that createLeftPanel has to create first.
TFrameHRV::TFrameHRV(QWidget* parent) : TimePickingFrame(parent), panelRight_(new QStackedWidget(this)) {
    listenWith(std::make_unique<TFrameHRVZazudiStudyObserver>(this));
    tableTime_ = newHrvTable(HrvTable::Time, panelRight_);
    tableFreq_ = newHrvTable(HrvTable::Frequency, panelRight_);
    auto* timeCharts = new AnchoredChartsWidget;
    auto* freqCharts = new AnchoredChartsWidget;
    scrollBoxTime_ = chartPage(timeCharts, panelRight_);
    scrollBoxFreq_ = chartPage(freqCharts, panelRight_);
    // Stack positions follow this order, which has to be that of the View enum.
    for (QWidget* view : {static_cast<QWidget*>(tableTime_), static_cast<QWidget*>(scrollBoxTime_),
                          static_cast<QWidget*>(tableFreq_), static_cast<QWidget*>(scrollBoxFreq_)}) {
        panelRight_->addWidget(view);
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createLeftPanel());
    layout->addWidget(panelRight_, 1);
    createGraphics();
    showView(TableTime);
}

// The adapters are members and are destroyed before the child widgets, which the base class
// deletes later. Detaching them here keeps the plots from holding pointers to destroyed adapters
// in between.
TFrameHRV::~TFrameHRV() { disconnectGraphics(); }

QWidget* TFrameHRV::createLeftPanel() {
    auto* scrollBoxRiskHRV = new QScrollArea(this);
    scrollBoxRiskHRV->setWidgetResizable(true);
    // The horizontal scroll bar is off, so the frame's width is added on both sides to leave the
    // panel its full 160.
    scrollBoxRiskHRV->setFixedWidth(kPanelWidth + 2 * scrollBoxRiskHRV->frameWidth());
    scrollBoxRiskHRV->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 6, 4, 6);

    auto* indices = new QGridLayout;
    indices->setHorizontalSpacing(6);
    indices->setVerticalSpacing(2);
    // updateIndices walks indexLabels_ and reads hrvIndexRows() at the same positions, so the two
    // must have the same length.
    for (std::size_t r = 0; r < hrvIndexRows().size(); ++r) {
        auto* caption = new QLabel(_(hrvIndexRows()[r].caption), panel);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        auto* value = new QLabel(panel);
        // A label does not paint its background by default; without this the white set below would
        // not show.
        value->setAutoFillBackground(true);
        QPalette white = value->palette();
        white.setColor(QPalette::Window, Qt::white);
        value->setPalette(white);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(49);
        value->setContentsMargins(2, 0, 2, 0);
        indices->addWidget(caption, static_cast<int>(r), 0);
        indices->addWidget(value, static_cast<int>(r), 1);
        indexLabels_[r] = value;
    }
    column->addLayout(indices);
    column->addSpacing(8);

    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    const char* captions[] = {"Tabla (tiempo)", "Gráficos (tiempo)", "Tabla (frec.)", "Gráficos (frec.)"};
    for (int b = 0; b < 4; ++b) {
        QToolButton* button = pageButton(_(captions[b]), panel);
        // The button's id is its View number, the same b that the click handler passes to
        // showView.
        group->addButton(button, b);
        column->addWidget(button);
        buttons_[static_cast<std::size_t>(b)] = button;
        connect(button, &QAbstractButton::clicked, this, components::guardedSlot([this, b] { showView(b); }));
    }
    column->addSpacing(12);

    auto* title = new QLabel(_("Riesgo"), panel);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    // The marks stand at the levels' edges: each mark's middle on the border it bounds.
    const int markHeight = fontMetrics().height();
    auto* marks = new QVBoxLayout;
    marks->setSpacing(0);
    const char* markTexts[] = {"150", "100", "50", "0"};
    for (int m = 0; m < 4; ++m) {
        // Makes the distance from one mark's middle to the next equal to one level's height: with
        // a font 17 high the gap is 25 - 17 = 8, and 17 + 8 = 25.
        if (m > 0) marks->addSpacing(kLevelHeight - markHeight);
        auto* mark = new QLabel(QString::fromLatin1(markTexts[m]), panel);
        mark->setFixedHeight(markHeight);
        mark->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        marks->addWidget(mark);
    }
    auto* levels = new QVBoxLayout;
    levels->setSpacing(0);
    // Moves the first level's top edge down to the middle of the "150" mark.
    levels->addSpacing(markHeight / 2);
    // From top to bottom between the marks 150, 100, 50 and 0. updateRiskScale casts the position
    // to RiskLevel, so this order must be that of the enumerators.
    const char* levelTexts[] = {"BAJO", "MEDIO", "ALTO"};
    for (std::size_t l = 0; l < levels_.size(); ++l) {
        auto* level = new QLabel(_(levelTexts[l]), panel);
        level->setAlignment(Qt::AlignCenter);
        level->setFrameStyle(QFrame::Box | QFrame::Plain);
        level->setFixedHeight(kLevelHeight);
        level->setMinimumWidth(71);
        levels->addWidget(level);
        levels_[l] = level;
    }
    // The rest of the mark's height, including the odd pixel lost in halving, so that both columns
    // end level. With marks 17 high the levels take 8 + 75 + 9 = 92, and the marks 4 * 17 + 3 * 8
    // = 92.
    levels->addSpacing(markHeight - markHeight / 2);
    // The plain look is saved before any level is highlighted, so updateRiskScale can put it back.
    // All three labels are made alike, so the first one speaks for all.
    levelLook_ = {levels_[0]->font(), levels_[0]->frameStyle(), levels_[0]->lineWidth(), levels_[0]->palette(),
                  levels_[0]->autoFillBackground()};
    auto* scale = new QHBoxLayout;
    scale->setSpacing(4);
    scale->addLayout(marks);
    scale->addLayout(levels, 1);
    column->addLayout(scale);
    column->addStretch(1);

    scrollBoxRiskHRV->setWidget(panel);
    return scrollBoxRiskHRV;
}

// Creates every chart without data and with fixed places, which is why the other methods use the
// chart pointers without testing them. The charts stay for the life of the frame; a new study only
// changes their values and titles.
void TFrameHRV::createGraphics() {
    // The casts hold because the constructor gave both scroll areas an AnchoredChartsWidget.
    auto* timeCharts = static_cast<AnchoredChartsWidget*>(scrollBoxTime_->widget());
    auto* freqCharts = static_cast<AnchoredChartsWidget*>(scrollBoxFreq_->widget());

    nnHistogram_ = makeResultHistogram(kNnLook, nullptr, _("Intervalos NN"), timeCharts);
    timeCharts->add(nnHistogram_.chart, kNnHistogramPlace);
    nnDiffHistogram_ = makeResultHistogram(kNnDiffLook, nullptr, _("Diferencia NN(i) - NN(i-1)"), timeCharts);
    timeCharts->add(nnDiffHistogram_.chart, kNnDiffHistogramPlace);
    lorenzPlot_ = new components::TPlotGraphic(timeCharts);
    components::PlotControl& lorenz = lorenzPlot_->control();
    lorenz.setXValueLimits(0.0, 2.0);
    lorenz.setYValueLimits(0.0, 2.0);
    lorenz.setScaleInterval(0.5, 0.5);
    lorenz.setNumberFormat("0.0", "0.0");
    lorenz.setColor(chartColours::gray);
    lorenz.setTitle(_("Lorenz - NN(i)/NN(i-1)").toStdString());
    timeCharts->add(lorenzPlot_, kLorenzPlace);

    // Starts each trend with no series, no start time and no hours; connectGraphics supplies them.
    // followTrend is called once per chart here, so changing studies does not connect it again.
    const auto trend = [this](ResultTrend& slot, const TrendLook& look, const QString& title,
                              AnchoredChartsWidget* page, const AnchoredPlace& place) {
        slot = makeResultTrend(look, nullptr, 0.0, 0, title, page);
        page->add(slot.chart, place);
        followTrend(*slot.chart);
    };
    trend(sdnnTrend_, kHourlyMsLook, hoursTitle("SDNN - %d horas", kDayHours), timeCharts, kHourlyTrendPlaces[0]);
    trend(rmssdTrend_, kHourlyMsLook, hoursTitle("RMSSD - %d horas", kDayHours), timeCharts, kHourlyTrendPlaces[1]);
    trend(pnn50Trend_, kHourlyPercentLook, hoursTitle("PNN50 - %d horas", kDayHours), timeCharts,
          kHourlyTrendPlaces[2]);
    trend(avgNN5Trend_, kAverageNnLook, _("NN promedio - segmentos 5 min."), timeCharts, kFiveMinuteTrendPlaces[0]);
    trend(sdnn5Trend_, kSdnn5Look, _("SDNN - segmentos 5 min."), timeCharts, kFiveMinuteTrendPlaces[1]);

    // The first title is used again for the hourly spectra below.
    const QString spectrumTitles[] = {hoursTitle("Espectro de potencia - %d horas", kDayHours),
                                      _("Espectro de potencia - vigilia"), _("Espectro de potencia - sueño")};
    for (std::size_t p = 0; p < psdPlots_.size(); ++p) {
        psdPlots_[p] = newSpectrumPlot(spectrumTitles[p], freqCharts);
        freqCharts->add(psdPlots_[p], kSpectrumPlaces[p]);
    }
    trend(vlfTrend_, kPowerLook, hoursTitle("Potencia VLF - tendencia %d horas", kDayHours), freqCharts,
          kPowerTrendPlaces[0]);
    trend(lfTrend_, kPowerLook, hoursTitle("Potencia LF - tendencia %d horas", kDayHours), freqCharts,
          kPowerTrendPlaces[1]);
    trend(hfTrend_, kPowerLook, hoursTitle("Potencia HF - tendencia %d horas", kDayHours), freqCharts,
          kPowerTrendPlaces[2]);

    psd3DPlot_ = new components::TPlot3DGraphic(freqCharts);
    components::Plot3DControl& surface = psd3DPlot_->control();
    surface.setXValueLimits(0.0, 0.5);
    surface.setStyle(components::TPlot3DGraphic::gsLine);
    surface.setInteraction(components::TPlot3DGraphic::giZoom);
    surface.setTitle(spectrumTitles[0].toStdString());
    freqCharts->add(psd3DPlot_, kPsd3DPlace);
}

// Detaching comes first, while the old study's results are still what the adapters refer to. With
// null the method ends there and the charts stay empty.
void TFrameHRV::setStudy(study::TZazudiStudy* study) {
    disconnectGraphics();
    // The kit's start: an unset or damaged recording date gives 0 and never throws.
    TimePickingFrame::setStudy(study);
    if (!study) return;
    connectGraphics(*study);
    // Must follow connectGraphics, since the redraws and the axis scales read the adapters made
    // there.
    updateView();
    showView(TableTime);
}

// The adapters read the analysis' result objects, which every results update refills in place:
// connected once, the charts follow each update through updateView's redraws. An adapter over a
// result the analysis lacks (or of another kind) has no values.
void TFrameHRV::connectGraphics(const study::TZazudiStudy& study) {
    // Assumes disconnectGraphics has just run: the assignments below destroy any earlier adapter,
    // and no plot may still be holding it.
    const double start = recordingStart();
    const int hours = study.getHourCount();
    const QString hoursText = QString::number(hours);
    const auto series = [&study](const char* key) { return hrvResult<analysis::TTrend>(study, key); };

    nnHistogram_.show(series("NN_TREND"));
    nnDiffHistogram_.show(series("NN_DIFF_TREND"));
    // The Lorenz plot and the NN histogram read the same series.
    lorenzValues_ = std::make_unique<TLorenzPlotGraphicValues>(series("NN_TREND"));
    lorenzPlot_->control().setValues(lorenzValues_.get());

    const auto trend = [&](ResultTrend& slot, const char* key, const char* title) {
        slot.show(series(key), start, hours);
        // The 5-minute trends pass a null title and keep the one from createGraphics, which names
        // no hours.
        if (title) slot.chart->control().setTitle(hoursTitle(title, hoursText).toStdString());
    };
    trend(sdnnTrend_, "SDNN_PER_HOUR", "SDNN - %d horas");
    trend(rmssdTrend_, "RMSSD_PER_HOUR", "RMSSD - %d horas");
    trend(pnn50Trend_, "PNN50_PER_HOUR", "PNN50 - %d horas");
    trend(avgNN5Trend_, "AVGNN5_TREND", nullptr);
    trend(sdnn5Trend_, "SDNN5_TREND", nullptr);

    const char* spectrumKeys[] = {"PSD", "PSD_AWAKE", "PSD_ASLEEP"};
    for (std::size_t p = 0; p < psdPlots_.size(); ++p) {
        // The adapter is stored before the plot gets its bare pointer; psdValues_ keeps ownership.
        psdValues_[p] = std::make_unique<TPSDPlotGraphicValues>(hrvResult<analysis::TValueArray>(study, spectrumKeys[p]));
        psdPlots_[p]->control().setValues(psdValues_[p].get());
    }
    // Only the first spectrum names the hours; those for waking and sleep keep their titles.
    psdPlots_[0]->control().setTitle(hoursTitle("Espectro de potencia - %d horas", hoursText).toStdString());
    trend(vlfTrend_, "VLF_POWER_5MIN_TREND", "Potencia VLF - tendencia %d horas");
    trend(lfTrend_, "LF_POWER_5MIN_TREND", "Potencia LF - tendencia %d horas");
    trend(hfTrend_, "HF_POWER_5MIN_TREND", "Potencia HF - tendencia %d horas");

    const analysis::TZazudiAnalysis* hrv = hrvOf(study);
    // The hour count comes from the analysis that filled the array, not from the study, and is 0
    // when there is no analysis. The bin count goes with it because the spectra lie in one array
    // of values.
    psd3DValues_ = std::make_unique<TPSDPlot3DGraphicValues>(hrvResult<analysis::TValueArray>(study, "PSD_PER_HOUR"),
                                                             kSpectrumBins, start, hrv ? hrv->getHourCount() : 0);
    components::Plot3DControl& surface = psd3DPlot_->control();
    surface.setValues(psd3DValues_.get());
    // The axis covers the whole recording in days: 12 hours run from start to start + 0.5.
    surface.setYValueLimits(start, start + hours * kOneHour);
    surface.setTitle(hoursTitle("Espectro de potencia - %d horas", hoursText).toStdString());
}

// Each plot lets go of its adapter before the adapter is destroyed. Calling this with nothing
// connected does no harm to the adapters, as resetting an empty pointer has no effect; setStudy
// relies on that the first time.
void TFrameHRV::disconnectGraphics() {
    for (ResultHistogram* histogram : {&nnHistogram_, &nnDiffHistogram_}) histogram->show(nullptr);
    for (ResultTrend* trend :
         {&sdnnTrend_, &rmssdTrend_, &pnn50Trend_, &avgNN5Trend_, &sdnn5Trend_, &vlfTrend_, &lfTrend_, &hfTrend_}) {
        trend->show(nullptr, 0.0, 0);
    }
    lorenzPlot_->control().setValues(nullptr);
    lorenzValues_.reset();
    for (std::size_t p = 0; p < psdPlots_.size(); ++p) {
        psdPlots_[p]->control().setValues(nullptr);
        psdValues_[p].reset();
    }
    psd3DPlot_->control().setValues(nullptr);
    psd3DValues_.reset();
}

// The index must be from 0 to 3, as buttons_ is read without a check. The group is exclusive, so
// checking one button releases the others, and setChecked does not emit clicked, so this method is
// not entered again.
void TFrameHRV::showView(int index) {
    panelRight_->setCurrentIndex(index);
    buttons_[static_cast<std::size_t>(index)]->setChecked(true);
}

// Refreshes all four pages, hidden ones included, so showView only has to switch. The risk scale
// has no call here: fillTimeTable updates it.
void TFrameHRV::updateView() {
    updateIndices();
    updateTimeGraphics();
    fillTimeTable();
    updateFreqGraphics();
    fillFreqTable();
}

void TFrameHRV::updateIndices() {
    if (!study()) return;
    for (std::size_t r = 0; r < indexLabels_.size(); ++r) {
        const HrvIndexRow& row = hrvIndexRows()[r];
        indexLabels_[r]->setText(QString::fromStdString(hrvIndexText(row, hrvValue(*study(), row.key))));
    }
}

// Histograms count their series again, while the Lorenz plot and the trends read their values anew
// when redrawn.
void TFrameHRV::updateTimeGraphics() {
    nnHistogram_.recount();
    nnDiffHistogram_.recount();
    lorenzPlot_->control().updateGraphic();
    for (ResultTrend* trend : {&sdnnTrend_, &rmssdTrend_, &pnn50Trend_, &avgNN5Trend_, &sdnn5Trend_}) {
        trend->chart->control().updateGraphic();
    }
}

void TFrameHRV::fillTimeTable() {
    if (!study()) return;
    fillHrvTable(*tableTime_, hrvTableRows(*study(), HrvTable::Time, recordingStart()));
    // The level comes from the SDNN of the whole result, not from a row of the table just filled.
    updateRiskScale(hrvValue(*study(), "SDNN"));
}

// Each update may change a spectrum's height by orders of magnitude: the value axes follow it.
void TFrameHRV::updateFreqGraphics() {
    for (std::size_t p = 0; p < psdPlots_.size(); ++p) {
        components::PlotControl& plot = psdPlots_[p]->control();
        // Before a study is connected there is no adapter, and null then stands for its spectrum.
        const components::DensityScale scale = densityScaleOf(psdValues_[p] ? psdValues_[p]->spectrum : nullptr);
        // The maximum, the interval and the number pattern come from one scale and have to be set
        // together, or the labels would not suit the range.
        plot.setYValueLimits(0.0, scale.maximum);
        plot.setScaleInterval(kSpectrumHzStep, scale.interval);
        plot.setNumberFormat(kSpectrumHzPattern, scale.pattern);
        plot.updateGraphic();
    }
    for (ResultTrend* trend : {&vlfTrend_, &lfTrend_, &hfTrend_}) trend->chart->control().updateGraphic();
    components::Plot3DControl& surface = psd3DPlot_->control();
    const components::DensityScale heights = densityScaleOf(psd3DValues_ ? psd3DValues_->spectra : nullptr);
    surface.setZValueLimits(0.0, heights.maximum);
    // The three steps are for frequency, time and height: 0.05, one hour as a fraction of a day,
    // and the interval worked out from the spectra. The time labels therefore fall an hour apart.
    surface.setScaleInterval(kSpectrumHzStep, kOneHour, heights.interval);
    surface.setNumberFormat(kSpectrumHzPattern, "hh:mm", heights.pattern);
    surface.updateGraphic();
}

// Unlike fillTimeTable it leaves the risk scale alone, which depends on SDNN only.
void TFrameHRV::fillFreqTable() {
    if (!study()) return;
    fillHrvTable(*tableFreq_, hrvTableRows(*study(), HrvTable::Frequency, recordingStart()));
}

// Sets the look of all three levels each time, so the one highlighted before returns to plain
// without being remembered. If the rating moves from the third level to the first, the first gets
// the bold font and silver ground and the third gets levelLook_ back.
void TFrameHRV::updateRiskScale(double sdnnMs) {
    ratedLevel_ = riskLevelOf(sdnnMs);
    rated_ = true;
    for (std::size_t l = 0; l < levels_.size(); ++l) {
        QLabel& level = *levels_[l];
        if (static_cast<RiskLevel>(l) == ratedLevel_) {
            // Bold alone, whatever else the form's font had; a flat frame on silver.
            QFont font = levelLook_.font;
            font.setBold(true);
            font.setItalic(false);
            font.setUnderline(false);
            font.setStrikeOut(false);
            level.setFont(font);
            level.setFrameStyle(QFrame::Panel | QFrame::Plain);
            level.setLineWidth(2);
            QPalette silver = levelLook_.palette;
            silver.setColor(QPalette::Window, QColor(192, 192, 192));
            level.setPalette(silver);
            // Needed for the silver to be painted; the plain look restores the saved setting.
            level.setAutoFillBackground(true);
        } else {
            level.setFont(levelLook_.font);
            level.setFrameStyle(levelLook_.frameStyle);
            level.setLineWidth(levelLook_.lineWidth);
            level.setPalette(levelLook_.palette);
            level.setAutoFillBackground(levelLook_.autoFill);
        }
    }
}

} // namespace zazudi::views
