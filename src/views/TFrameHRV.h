#pragma once

#include <QFont>
#include <QPalette>
#include <array>
#include <memory>

#include "views/HrvIndices.h"
#include "views/ResultCharts.h"
#include "views/TimePickingFrame.h"

class QAbstractButton;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QTableWidget;

namespace zazudi::components {
class TPlot3DGraphic;
class TPlotGraphic;
} // namespace zazudi::components

namespace zazudi::views {

class AnchoredChartsWidget;
class TLorenzPlotGraphicValues;
class TPSDPlot3DGraphicValues;
class TPSDPlotGraphicValues;

// The heart-rate variability view: at the left the seven whole-recording indices, four buttons
// that show one of the four views at the right (time-domain table and charts, frequency-domain
// table and charts) and the risk scale rated from the SDNN; every number is the "HRV" analysis'
// own. The fifteen charts are made once with the frame and read the study's results through
// adapters the frame owns from setStudy to the next; after every results update the view is
// refreshed whole, shown or not (updateView). A time picked on one of the eight trends is
// reported (selectTime) for the ECG strip.
class TFrameHRV : public TimePickingFrame {
    Q_OBJECT

public:
    explicit TFrameHRV(QWidget* parent = nullptr);
    ~TFrameHRV() override;

    // Connects the charts, refreshes everything and shows the time-domain table; a study whose
    // recording date is unset or damaged opens all the same, its clock times counted from
    // midnight. Null disconnects the charts and lets go of the study.
    void setStudy(study::TZazudiStudy* study) override;
    // In this order: the index labels, the time-domain charts, the time-domain table (which rates
    // the risk scale), the frequency-domain charts, the frequency-domain table.
    void updateView();

    // The four views and their buttons; each button shows its own view alone.
    QAbstractButton* btTableTime() const noexcept { return buttons_[0]; }
    QAbstractButton* btGraphicsTime() const noexcept { return buttons_[1]; }
    QAbstractButton* btTableFreq() const noexcept { return buttons_[2]; }
    QAbstractButton* btGraphicsFreq() const noexcept { return buttons_[3]; }
    QTableWidget* tableTime() const noexcept { return tableTime_; }
    QScrollArea* scrollBoxTime() const noexcept { return scrollBoxTime_; }
    QTableWidget* tableFreq() const noexcept { return tableFreq_; }
    QScrollArea* scrollBoxFreq() const noexcept { return scrollBoxFreq_; }

    // The value label of an index row (hrvIndexRows order) and the level texts of the risk scale.
    QLabel* indexLabel(int row) const { return indexLabels_.at(static_cast<std::size_t>(row)); }
    QLabel* levelLabel(RiskLevel level) const { return levels_[static_cast<std::size_t>(level)]; }
    // The level rated last; none before the first rating.
    const RiskLevel* ratedLevel() const noexcept { return rated_ ? &ratedLevel_ : nullptr; }
    // Highlights the level of that SDNN (ms) and gives the other two back the look they were made with.
    void updateRiskScale(double sdnnMs);

    // The charts, in the order of the two pages.
    components::THistogramGraphic* nnHistogram() const noexcept { return nnHistogram_.chart; }
    components::THistogramGraphic* nnDiffHistogram() const noexcept { return nnDiffHistogram_.chart; }
    components::TPlotGraphic* lorenzPlot() const noexcept { return lorenzPlot_; }
    components::TTrendGraphic* sdnnTrend() const noexcept { return sdnnTrend_.chart; }
    components::TTrendGraphic* rmssdTrend() const noexcept { return rmssdTrend_.chart; }
    components::TTrendGraphic* pnn50Trend() const noexcept { return pnn50Trend_.chart; }
    components::TTrendGraphic* avgNN5Trend() const noexcept { return avgNN5Trend_.chart; }
    components::TTrendGraphic* sdnn5Trend() const noexcept { return sdnn5Trend_.chart; }
    components::TPlotGraphic* psdPlot() const noexcept { return psdPlots_[0]; }
    components::TPlotGraphic* psdAwakePlot() const noexcept { return psdPlots_[1]; }
    components::TPlotGraphic* psdAsleepPlot() const noexcept { return psdPlots_[2]; }
    components::TTrendGraphic* vlfTrend() const noexcept { return vlfTrend_.chart; }
    components::TTrendGraphic* lfTrend() const noexcept { return lfTrend_.chart; }
    components::TTrendGraphic* hfTrend() const noexcept { return hfTrend_.chart; }
    components::TPlot3DGraphic* psd3DPlot() const noexcept { return psd3DPlot_; }

protected:
    // The five steps of updateView, each on its own so that a test sees their order.
    virtual void updateIndices();
    virtual void updateTimeGraphics();
    virtual void fillTimeTable();
    virtual void updateFreqGraphics();
    virtual void fillFreqTable();

private:
    // What the form gives a level of the risk scale, kept to give it back.
    struct LevelLook {
        QFont font;
        int frameStyle = 0;
        int lineWidth = 1;
        QPalette palette;
        bool autoFill = false;
    };

    QWidget* createLeftPanel();
    void createGraphics();
    void connectGraphics(const study::TZazudiStudy& study);
    // Every chart reads nothing from the study any more; the adapters over it go.
    void disconnectGraphics();
    void showView(int index);

    std::array<QAbstractButton*, 4> buttons_{};
    std::array<QLabel*, 7> indexLabels_{};
    std::array<QLabel*, 3> levels_{};
    LevelLook levelLook_;
    RiskLevel ratedLevel_ = RiskLevel::High;
    bool rated_ = false;

    QStackedWidget* panelRight_ = nullptr;
    QTableWidget* tableTime_ = nullptr;
    QScrollArea* scrollBoxTime_ = nullptr;
    QTableWidget* tableFreq_ = nullptr;
    QScrollArea* scrollBoxFreq_ = nullptr;

    // The charts are children of their pages; each keeps the adapter it reads here, so that the
    // adapter outlives the chart's reads (the destructor disconnects the charts first).
    ResultHistogram nnHistogram_;
    ResultHistogram nnDiffHistogram_;
    components::TPlotGraphic* lorenzPlot_ = nullptr;
    std::unique_ptr<TLorenzPlotGraphicValues> lorenzValues_;
    ResultTrend sdnnTrend_;
    ResultTrend rmssdTrend_;
    ResultTrend pnn50Trend_;
    ResultTrend avgNN5Trend_;
    ResultTrend sdnn5Trend_;
    std::array<components::TPlotGraphic*, 3> psdPlots_{};
    std::array<std::unique_ptr<TPSDPlotGraphicValues>, 3> psdValues_;
    ResultTrend vlfTrend_;
    ResultTrend lfTrend_;
    ResultTrend hfTrend_;
    components::TPlot3DGraphic* psd3DPlot_ = nullptr;
    std::unique_ptr<TPSDPlot3DGraphicValues> psd3DValues_;
};

} // namespace zazudi::views
