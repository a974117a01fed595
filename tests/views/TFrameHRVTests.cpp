/*
 * Checks the heart rate variability view from the study's results to what it shows: two tables,
 * two pages of charts, the buttons that switch between them and the risk scale. Giving the frame a
 * study runs a refresh that fills labels, charts and tables; recomputed results run it again,
 * while a beat edit alone does not. Most tests build an HrvStudy, add samples where they need them
 * before setStudy, read the state of the widgets and pass a null study at the end, while the study
 * still exists.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTableWidget>
#include <string>
#include <vector>

#include "ChartStudy.h"
#include "ReviewStudy.h"
#include "WorkflowTestSupport.h"
#include "analysis/AnalysisNames.h"
#include "analysis/TTrend.h"
#include "analysis/TValue.h"
#include "analysis/TValueArray.h"
#include "components/THistogramGraphic.h"
#include "components/TPlot3DGraphic.h"
#include "components/TPlotGraphic.h"
#include "components/TTrendGraphic.h"
#include "platform/TDateTime.h"
#include "views/TFrameHRV.h"

namespace zazudi::views {
namespace {

namespace names = analysis::analysisNames;

// A study of the chosen length whose "HRV" analysis holds every key the view reads.
struct HrvStudy {
    explicit HrvStudy(double lastBeatS = 3600.0, const char* start = test::ChartStudy::kRecordingStart)
        : chart(1, lastBeatS, start) {
        chart.addHrvResults();
    }
    // Returns the stored result itself, so samples added through it are what the view reads later.
    // The pointer found is dereferenced unchecked: the key must exist and hold a T.
    template <typename T>
    T& result(const char* key) {
        return *chart.analysis(names::hrv).findResult<T>(key);
    }
    test::ChartStudy chart;
};

// In the order of the buttons in the first test, which pairs view v with button v.
std::vector<QWidget*> views(const TFrameHRV& frame) {
    return {frame.tableTime(), frame.scrollBoxTime(), frame.tableFreq(), frame.scrollBoxFreq()};
}

std::vector<components::TTrendGraphic*> trends(const TFrameHRV& frame) {
    return {frame.sdnnTrend(),  frame.rmssdTrend(), frame.pnn50Trend(), frame.avgNN5Trend(),
            frame.sdnn5Trend(), frame.vlfTrend(),   frame.lfTrend(),    frame.hfTrend()};
}

TEST(TFrameHRV, OpensOnTheTimeTableAndEachButtonShowsItsViewAlone) {
    HrvStudy hrv;
    TFrameHRV frame;
    frame.setStudy(&hrv.chart.study);
    // A child of a hidden window reports isVisible() as false, so the frame has to be shown before
    // the views can be told apart.
    frame.show();
    const std::vector<QAbstractButton*> buttons{frame.btTableTime(), frame.btGraphicsTime(), frame.btTableFreq(),
                                                frame.btGraphicsFreq()};
    EXPECT_TRUE(frame.btTableTime()->isChecked());
    QTableWidgetItem* cell = frame.tableTime()->item(0, 0);
    // Visits the other three views, presses the last button twice, then returns to the view it
    // opened on.
    for (const int shown : {1, 2, 3, 3, 0}) {
        SCOPED_TRACE(shown);
        buttons[static_cast<std::size_t>(shown)]->click();
        for (std::size_t v = 0; v < 4; ++v) {
            EXPECT_EQ(views(frame)[v]->isVisible(), static_cast<int>(v) == shown);
            EXPECT_EQ(buttons[v]->isChecked(), static_cast<int>(v) == shown);  // a second press keeps it down
        }
    }
    EXPECT_EQ(frame.tableTime()->item(0, 0), cell);  // a switch refills nothing
    frame.setStudy(nullptr);
}

// The rated level alone is bold, flat and silver; a level rated before gets its first look back.
TEST(TFrameHRV, TheRiskScaleHighlightsTheLatestLevelAlone) {
    TFrameHRV frame;
    QLabel* low = frame.levelLabel(RiskLevel::Low);
    QLabel* medium = frame.levelLabel(RiskLevel::Medium);
    // Taken before any rating, the look of the medium label serves as reference for all three, so
    // they must start out with the same font, colour and frame.
    const QFont formFont = medium->font();
    const QColor formColour = medium->palette().color(QPalette::Window);
    const int formFrame = medium->frameStyle();
    EXPECT_EQ(frame.ratedLevel(), nullptr);

    // The colour counts only together with autoFillBackground, without which Qt does not fill a
    // child widget with its own window colour.
    const auto highlighted = [](const QLabel* level) {
        return level->font().bold() && level->palette().color(QPalette::Window) == QColor(192, 192, 192) &&
               level->autoFillBackground();
    };
    const auto formLook = [&](const QLabel* level) {
        return level->font() == formFont && level->palette().color(QPalette::Window) == formColour &&
               level->frameStyle() == formFrame;
    };
    // No study is needed, as the value is passed in directly. 99 and 101 fall on either side of
    // the limit between medium and low, the higher value giving the lower risk.
    frame.updateRiskScale(99.0);
    EXPECT_TRUE(highlighted(medium));
    EXPECT_TRUE(formLook(low));
    frame.updateRiskScale(101.0);
    EXPECT_TRUE(highlighted(low));
    EXPECT_TRUE(formLook(medium));
    EXPECT_TRUE(formLook(frame.levelLabel(RiskLevel::High)));
    // Going back to a level rated earlier shows that its highlight can be set again after it was
    // taken away.
    frame.updateRiskScale(99.0);
    EXPECT_TRUE(highlighted(medium));
    EXPECT_TRUE(formLook(low));
    ASSERT_NE(frame.ratedLevel(), nullptr);
    EXPECT_EQ(*frame.ratedLevel(), RiskLevel::Medium);
}

// The five steps of a refresh, each seen as it runs.
class RecordingFrame : public TFrameHRV {
public:
    std::vector<std::string> steps;
    std::vector<bool> ratedBefore;

protected:
    // Each override records first and then runs the real step, so the log shows the state on entry
    // and the refresh still does its full work.
    void updateIndices() override { record("indices"); TFrameHRV::updateIndices(); }
    void updateTimeGraphics() override { record("timeGraphics"); TFrameHRV::updateTimeGraphics(); }
    void fillTimeTable() override { record("timeTable"); TFrameHRV::fillTimeTable(); }
    void updateFreqGraphics() override { record("freqGraphics"); TFrameHRV::updateFreqGraphics(); }
    void fillFreqTable() override { record("freqTable"); TFrameHRV::fillFreqTable(); }

private:
    // Keeps steps and ratedBefore the same length: entry i of one belongs to entry i of the other.
    void record(const char* step) {
        steps.emplace_back(step);
        ratedBefore.push_back(ratedLevel() != nullptr);
    }
};

TEST(TFrameHRV, ARefreshRunsItsStepsInOrderAndTheTimeTableRatesTheRisk) {
    HrvStudy hrv;
    RecordingFrame frame;
    frame.setStudy(&hrv.chart.study);
    const std::vector<std::string> order{"indices", "timeGraphics", "timeTable", "freqGraphics", "freqTable"};
    EXPECT_EQ(frame.steps, order);
    // The time table still enters unrated, and the step after it finds a level: the rating is made
    // inside fillTimeTable, not before it.
    EXPECT_EQ(frame.ratedBefore, (std::vector<bool>{false, false, false, true, true}));
    frame.setStudy(nullptr);
}

// A beat edit tells the study changed: nothing moves until the results are computed again, which
// refreshes labels, tables and charts; the shown view stays.
TEST(TFrameHRV, ABeatEditChangesNothingAndTheResultsUpdateRefreshesAll) {
    test::WorkflowDatabase db;
    test::ReviewStudy review(db.database());
    TFrameHRV frame;
    frame.setStudy(&review.study);
    // A view other than the opening one is chosen, so that the checks at the end can tell a kept
    // view from a reset one.
    frame.btGraphicsFreq()->click();
    // Three summary rows come first, then one row for each of the three hours; row 3 is therefore
    // the first hour, where the deleted beats lie.
    ASSERT_EQ(frame.tableTime()->rowCount(), 3 + 3);
    EXPECT_EQ(frame.tableTime()->item(0, 0)->text(), "3 hs.");
    const QString firstHourBeats = frame.tableTime()->item(3, 1)->text();
    const int nnPoints = frame.lorenzPlot()->state().values->count();
    ASSERT_GT(nnPoints, 1000);

    for (int i = 0; i < 3; ++i) review.study.deleteBeat(review.beatAt(100.0 + 10.0 * i), true);
    // The beats are already gone from the study here, yet the cell keeps its old text until
    // updateResults.
    EXPECT_EQ(frame.tableTime()->item(3, 1)->text(), firstHourBeats);

    review.study.updateResults(nullptr);
    EXPECT_NE(frame.tableTime()->item(3, 1)->text(), firstHourBeats);
    EXPECT_LT(frame.lorenzPlot()->state().values->count(), nnPoints);
    EXPECT_TRUE(frame.btGraphicsFreq()->isChecked());
    // The frame is never shown in this test, so isVisible() would be false; isVisibleTo asks
    // whether the page would appear if the frame did.
    EXPECT_TRUE(frame.scrollBoxFreq()->isVisibleTo(&frame));
    frame.setStudy(nullptr);
}

// The unset recording date (and any text that is no date) once made the view throw out of
// setStudy after it had registered its observer and before it connected a chart.
TEST(TFrameHRV, AStudyWithoutARecordingDateOpensTheViewWhole) {
    // An all-zero text, fourteen digits that form no date (month 13, day 41, 25:61:99), and a text
    // too short to be one.
    for (const char* start : {"00000000000000", "20241341256199", "abc"}) {
        SCOPED_TRACE(start);
        HrvStudy hrv(2 * 3600.0, start);
        // One hourly sample gives one hour row below the three summary rows, hence the four rows
        // expected in both tables.
        hrv.result<analysis::TTrend>("AVGNN_PER_HOUR").add(0.0, 800.0);
        TFrameHRV frame;
        ASSERT_NO_THROW(frame.setStudy(&hrv.chart.study));
        // Zero is midnight of day zero, so the first hour row is labelled 00:00.
        EXPECT_EQ(frame.recordingStart(), 0.0);
        EXPECT_EQ(frame.tableTime()->rowCount(), 4);
        EXPECT_EQ(frame.tableTime()->item(3, 0)->text(), "00:00");
        EXPECT_EQ(frame.tableFreq()->rowCount(), 4);
        for (components::TTrendGraphic* trend : trends(frame)) ASSERT_NE(trend->state().values, nullptr);
        EXPECT_NE(frame.psd3DPlot()->state().values, nullptr);
        EXPECT_EQ(frame.sdnnTrend()->state().title, "SDNN - 2 horas");
        EXPECT_TRUE(frame.btTableTime()->isChecked());
        frame.setStudy(nullptr);
    }
}

TEST(TFrameHRV, TheEightRetitledChartsCarryTheHourCountAndTheTrendsSpanIt) {
    // 47.5 h round up to 48 hours. Times are in days, so the trends and the 3D plot end at start +
    // 2.0, and the plot has 48 steps along y, one per hour.
    HrvStudy hrv(47.5 * 3600.0);
    TFrameHRV frame;
    frame.setStudy(&hrv.chart.study);
    const std::vector<std::string> titles{frame.sdnnTrend()->state().title,  frame.rmssdTrend()->state().title,
                                          frame.pnn50Trend()->state().title, frame.psdPlot()->state().title,
                                          frame.vlfTrend()->state().title,   frame.lfTrend()->state().title,
                                          frame.hfTrend()->state().title,    frame.psd3DPlot()->state().title};
    EXPECT_EQ(titles, (std::vector<std::string>{"SDNN - 48 horas", "RMSSD - 48 horas", "PNN50 - 48 horas",
                                                "Espectro de potencia - 48 horas",
                                                "Potencia VLF - tendencia 48 horas", "Potencia LF - tendencia 48 horas",
                                                "Potencia HF - tendencia 48 horas", "Espectro de potencia - 48 horas"}));
    // The plot for the waking hours keeps a title without an hour count.
    EXPECT_EQ(frame.psdAwakePlot()->state().title, "Espectro de potencia - vigilia");
    const double start = *platform::parseStudyDate(test::ChartStudy::kRecordingStart);
    for (components::TTrendGraphic* trend : trends(frame)) {
        EXPECT_EQ(trend->state().timeLimitStart, start);
        EXPECT_DOUBLE_EQ(trend->state().timeLimitEnd, start + 2.0);
    }
    EXPECT_EQ(frame.psd3DPlot()->state().values->yCount(), 48);
    EXPECT_DOUBLE_EQ(frame.psd3DPlot()->state().yMax, start + 2.0);
    frame.setStudy(nullptr);
}

// A study without the "HRV" analysis, or with a result of another kind under a key, leaves the
// charts empty instead of reading what is not there.
TEST(TFrameHRV, MissingOrMistypedResultsCountNothing) {
    test::ChartStudy bare(1, 3600.0);
    TFrameHRV frame;
    frame.setStudy(&bare.study);
    EXPECT_EQ(frame.lorenzPlot()->state().values->count(), 0);
    EXPECT_EQ(frame.psdPlot()->state().values->count(), 0);
    // The 3D plot still has values to ask, and they answer zero for a cell with no data behind it.
    EXPECT_EQ(frame.psd3DPlot()->state().values->z(0, 0), 0.0);
    // Without hourly samples only the summary rows remain.
    EXPECT_EQ(frame.tableTime()->rowCount(), 3);
    frame.setStudy(nullptr);

    test::ChartStudy mistyped(1, 3600.0);
    test::ResultsAnalysis& hrv = mistyped.analysis(names::hrv);
    // The keys exist but hold the wrong kind: a single value where the other tests keep a trend,
    // and a trend under "PSD". The charts must come out as empty as with no result at all.
    hrv.add<analysis::TValue>("NN_TREND");
    hrv.add<analysis::TTrend>("PSD");
    // The same frame takes a second study after letting go of the first.
    frame.setStudy(&mistyped.study);
    EXPECT_EQ(frame.lorenzPlot()->state().values->count(), 0);
    EXPECT_EQ(frame.nnHistogram()->state().values->count(), 0);
    EXPECT_EQ(frame.psdPlot()->state().values->count(), 0);
    frame.setStudy(nullptr);
}

// Let go of the study, no chart keeps an adapter over its results.
TEST(TFrameHRV, ReleasingTheStudyDisconnectsEveryChart) {
    HrvStudy hrv;
    // One sample makes the count 1 while connected, so the checks after the release see a real
    // change.
    hrv.result<analysis::TTrend>("NN_TREND").add(1.0, 0.8);
    TFrameHRV frame;
    frame.setStudy(&hrv.chart.study);
    EXPECT_EQ(frame.lorenzPlot()->state().values->count(), 1);
    frame.setStudy(nullptr);
    EXPECT_EQ(frame.lorenzPlot()->state().values, nullptr);
    EXPECT_EQ(frame.psd3DPlot()->state().values, nullptr);
    // Unlike the two plots above, whose values become null, the trends keep a values object that
    // is empty, so count() can still be called.
    for (components::TTrendGraphic* trend : trends(frame)) EXPECT_EQ(trend->state().values->count(), 0);
}

TEST(TFrameHRV, RowsAreShadedByIndexAlsoWithFewerThanThreeHours) {
    HrvStudy hrv;
    hrv.result<analysis::TTrend>("AVGNN_PER_HOUR").add(0.0, 800.0);
    TFrameHRV frame;
    frame.setStudy(&hrv.chart.study);
    for (QTableWidget* table : {frame.tableTime(), frame.tableFreq()}) {
        ASSERT_EQ(table->rowCount(), 4);
        // Row 0 has the darkest grey, rows 1 and 2 share a lighter one, and row 3, the single
        // hour, is white.
        const int shades[] = {221, 238, 238, 255};
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(table->item(r, 1)->background().color(), QColor(shades[r], shades[r], shades[r]));
        }
        EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
    frame.setStudy(nullptr);
}

// Built hidden, the stretching charts take their width from the page once it is shown.
TEST(TFrameHRV, StretchingChartsFollowThePagesWidth) {
    HrvStudy hrv;
    TFrameHRV frame;
    frame.setStudy(&hrv.chart.study);
    frame.resize(1200, 700);
    frame.show();
    frame.btGraphicsTime()->click();
    // Lets Qt deliver the pending resize and layout events; widths read before that could still be
    // those of the hidden page.
    QApplication::processEvents();
    const int page = frame.scrollBoxTime()->widget()->width();
    // Guards the sums below: with more than 600 pixels, even the narrowest stretching chart has a
    // positive width.
    ASSERT_GT(page, 600);
    EXPECT_EQ(frame.lorenzPlot()->geometry(), QRect(0, 320, 160, 160));
    // The left edge stays at 160 and the right edge lies 20 short of the page: 160 + (page - 180)
    // = page - 20. With a page of 1180 the chart is 1000 wide and ends at 1160. The other
    // stretching charts keep the same margin.
    EXPECT_EQ(frame.pnn50Trend()->geometry(), QRect(160, 320, page - 180, 160));
    EXPECT_EQ(frame.sdnn5Trend()->geometry(), QRect(0, 680, page - 20, 200));
    frame.btGraphicsFreq()->click();
    QApplication::processEvents();
    // Measured anew after the switch, as this page has a width of its own.
    const int freqPage = frame.scrollBoxFreq()->widget()->width();
    EXPECT_EQ(frame.psdAsleepPlot()->geometry(), QRect(0, 320, 240, 160));
    EXPECT_EQ(frame.hfTrend()->geometry(), QRect(240, 320, freqPage - 260, 160));
    EXPECT_EQ(frame.psd3DPlot()->geometry(), QRect(0, 480, freqPage - 20, 400));
    frame.setStudy(nullptr);
}

// A sample selected on any of the eight trends becomes the frame's pick before it is reported.
TEST(TFrameHRV, ATimePickedOnATrendIsReported) {
    HrvStudy hrv(2 * 3600.0);
    for (const char* key : {"SDNN_PER_HOUR", "LF_POWER_5MIN_TREND"}) {
        hrv.result<analysis::TTrend>(key).add(0.0, 50.0);
        hrv.result<analysis::TTrend>(key).add(3600.0, 60.0);
    }
    TFrameHRV frame;
    frame.setStudy(&hrv.chart.study);
    // Attached after setStudy, so that only the picks made below are counted.
    QSignalSpy picks(&frame, &TFrameHRV::selectTime);
    const double start = frame.recordingStart();
    for (components::TTrendGraphic* trend : {frame.sdnnTrend(), frame.lfTrend()}) {
        // The samples lie at 0 and 1 h. A time of 1.5 h matches neither, and the selection lands
        // on the one at 1 h, which is the value the frame must hold.
        trend->control().setSelectedTime(start + 1.5 / 24.0);
        EXPECT_DOUBLE_EQ(frame.selectedTime(), start + 1.0 / 24.0);
    }
    // Both trends pick the same time, and the second pick is reported although the frame already
    // held it.
    EXPECT_EQ(picks.count(), 2);
    frame.setStudy(nullptr);
}

} // namespace
} // namespace zazudi::views
