/*
 * Runs a whole study window, TMDIChild, on a study in a test database and checks how its frames
 * act on each other. The fixture fills the study with beats and events, creates the analyses,
 * hands both to the window and shows it. Tests then switch views by key, pick beats, events or
 * times in one frame and read the strip's state, or close the window and look at what was asked,
 * stored and released. Log lines are checked by the growth of their count, and answers to prompts
 * are queued before the call that asks.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <cerrno>
#include <functional>
#include <tuple>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FailWrites.h"
#include "ScriptedPrompts.h"
#include "TestLog.h"
#include "WorkflowTestSupport.h"
#include "analysis/AnalysisNames.h"
#include "app/TMDIChild.h"
#include "beats/TBeat.h"
#include "beats/TBeatList.h"
#include "components/RtfTextEdit.h"
#include "components/TLinearEcgDisplay.h"
#include "database/PhraseLibrary.h"
#include "database/StudyData.h"
#include "database/StudyFiles.h"
#include "platform/FileFaults.h"
#include "platform/Folders.h"
#include "platform/Prompts.h"
#include "report/ReportPageView.h"
#include "report/TFrameReport.h"
#include "report/form/TFormReportProgress.h"
#include "study/TXmlFileZazudiEditedResults.h"
#include "study/TZazudiEvent.h"
#include "study/TZazudiEventList.h"
#include "views/TFrameArrhythmia.h"
#include "views/TFrameAverage.h"
#include "views/MorphologyTree.h"
#include "views/TFrameClassification.h"
#include "views/TFrameCompressedECG.h"
#include "views/TFrameConclusionView.h"
#include "views/TFrameData.h"
#include "views/TFrameDataView.h"
#include "views/TFrameECG.h"
#include "views/TFrameEvents.h"
#include "views/TFrameGraphics.h"
#include "views/TFrameHRV.h"
#include "views/TFramePR.h"
#include "views/TFrameQT.h"
#include "views/TFrameRichEdit.h"
#include "views/TFrameTables.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::app {
namespace {

namespace names = analysis::analysisNames;

// Samples per second; over the 4200 s recording this makes 1,050,000 samples.
constexpr int kRateHz = 250;
constexpr int kRecordingS = 4200;  // 1 h 10 min: the second hour row of the tables is inside it
// Beat i of the fixture's loop lies at 1.0 + i * 0.8 s, so the last one, i = 699, is at 560.2 s.
constexpr double kBeatEveryS = 0.8;
constexpr int kBeats = 700;        // the first 9 minutes and a half
// Centring the strip on a time means starting it half a span earlier: time 130 gives a start of
// 125.
constexpr double kVisibleS = 10.0;  // the strip's span at its default speed
// Seconds in a day. The frames' clock times count in days, so 300 s is 300 / 86400 of one.
constexpr double kDay = 24.0 * 60 * 60;

// Lets every file operation through but the phrase library's save, the last of a close's writes:
// the study's files were flushed before it.
class FailPhraseSave : public platform::IFileFaultHook {
public:
    // The hook is one global slot. The destructor empties it instead of restoring an earlier hook,
    // so two such objects must not overlap.
    FailPhraseSave() { platform::setFileFaultHook(this); }
    ~FailPhraseSave() override { platform::setFileFaultHook(nullptr); }
    int beforeOperation(platform::FileOperation) override { return 0; }
    int beforeFileOperation(platform::FileOperation operation, const std::filesystem::path& file) override {
        // A non-zero return is the errno the operation fails with, here a full disk; 0 lets it
        // run. Both the operation and the start of the file name must match, so renames of the
        // study's own files succeed.
        return operation == platform::FileOperation::Rename && file.filename().string().starts_with("SENTENCES") ? ENOSPC : 0;
    }
};

// A study window on a study of the test's own database: a flat recording of 1 h 10 min with a beat
// every 0.8 s in its first minutes, three events and its eleven analyses; the window 1000 x 700.
class TMDIChildTest : public testing::Test {
protected:
    // Order matters here: the study gets its signal, then beats and events, then its analyses, and
    // only then goes to the window. The sample callback returns 0 for each channel and sample,
    // which gives the flat recording.
    TMDIChildTest()
        : study_(db_.createStudy(kRateHz, kRateHz * kRecordingS, [](int, int) { return static_cast<signed char>(0); })),
          studyId_(study_.studyID),
          prompts_(std::make_shared<test::ScriptedPrompts>()),
          scopedPrompts_(prompts_) {
        for (int i = 0; i < kBeats; ++i) {
            // Each beat takes channel 0 and the study's signal; only its time and fiducial point
            // are filled in, so it carries no class.
            beats::TBeat beat(0, study_.signal);
            beat.time = 1.0 + i * kBeatEveryS;
            // The strip centres a beat on its fiducial point on the first channel.
            beat.setMeasure(0, beats::TBeat::Fiducial, beat.time);
            study_.beatList->addBeat(beat);
        }
        // Start, duration and text. The tests rely on these numbers: row 1 runs from 120 to 140 s,
        // with its middle at 130.
        for (const auto& [time, duration, text] : {std::tuple{60.0, 5.0, "Palpitaciones"},
                                                   std::tuple{120.0, 20.0, "Mareo"},
                                                   std::tuple{300.0, 2.0, "Dolor"}}) {
            study::TZazudiEvent* event = study_.eventList->addEvent();
            event->time = time;
            event->duration = duration;
            event->setText(text);
        }
        auto analyses = std::make_unique<workflow::StudyAnalyses>(study_);
        analyses->createAnalyses(db_.database());
        window_ = std::make_unique<TMDIChild>(db_.database(), std::make_shared<database::PhraseLibrary>(platform::dataFolder(), "ES"));
        window_->resize(1000, 700);
        // Ownership of the analyses passes to the window, so from here on they are reached through
        // window_->analyses().
        window_->setStudy(study_, std::move(analyses));
        window_->show();
        // Lets the pending show and layout events run, so that sizes read by the tests are
        // settled.
        QApplication::processEvents();
    }
    // The window goes first, while the study, the database and the scripted prompts it uses still
    // exist.
    ~TMDIChildTest() override { window_.reset(); }

    components::LinearEcgControl& strip() { return window_->frameECG().ecgDisplay().control(); }
    // For an id without a beat this records a failure and returns the time of a default beat.
    double beatTime(int id) {
        beats::TBeat beat;
        EXPECT_TRUE(study_.beatList->getBeat(id, beat));
        return beat.time;
    }
    // Turns seconds from the start of the recording into the day-based time that the pickTime
    // methods take: at(300) is the recording's start plus 300 / 86400.
    double at(double seconds) { return window_->frameECG().recordingStart() + seconds / kDay; }

    // The frames of the view area by their key.
    std::vector<std::pair<std::string, QWidget*>> viewAreaFrames() {
        TMDIChild& w = *window_;
        // Keys as showView takes them. The beat data, the strip and the summary beside the
        // conclusion are left out, because they are not views of this area and follow rules of
        // their own.
        return {{"compressedEcg", &w.frameCompressedECG()}, {"classification", &w.frameClassification()},
                {"graphics", &w.frameGraphics()},           {"events", &w.frameEvents()},
                {"tables", &w.frameTables()},               {"conclusion", &w.frameConclusion()},
                {"arrhythmia", &w.frameArrhythmia()},       {"average", &w.frameAverage()},
                {"hrv", &w.frameHRV()},                     {"qt", &w.frameQT()},
                {"pr", &w.framePR()},                       {"report", &w.frameReport()}};
    }
    // Asks whether the widget would show if the window did, so a hidden parent between the two
    // counts but the window's own visibility does not.
    bool seen(QWidget& widget) { return widget.isVisibleTo(window_.get()); }
    // The tables view with its hour row computed and the edit grid open on it.
    views::TFrameTables& openHourlyEditor() {
        // The hourly results have to exist before the view is shown and row 0 selected, as the
        // editor opens on the selected row.
        study_.updateResults(nullptr);
        window_->showView("tables");
        QApplication::processEvents();
        views::TFrameTables& tables = window_->frameTables();
        tables.table(views::HourlyTable::General).selectRow(0);
        tables.openEditor();
        return tables;
    }

    // Declaration order is construction order: the study comes from db_, the id from the study,
    // and scopedPrompts_ needs prompts_. window_ stands last because it uses the others.
    test::WorkflowDatabase db_;
    study::TZazudiStudy& study_;
    // A copy, since a successful close ends the study; after that the tests look it up or reopen
    // it by this id and no longer touch study_.
    const std::int32_t studyId_;
    std::shared_ptr<test::ScriptedPrompts> prompts_;
    platform::ScopedPrompts scopedPrompts_;
    std::unique_ptr<TMDIChild> window_;
};

// With no view chosen the current key is empty and the strip takes the window's full height.
TEST_F(TMDIChildTest, StudySetStripFillsTheWindowBesideTheBeatData) {
    EXPECT_TRUE(seen(window_->frameECG()));
    EXPECT_TRUE(seen(window_->frameData()));
    for (const auto& [key, frame] : viewAreaFrames()) EXPECT_FALSE(seen(*frame)) << key;
    EXPECT_FALSE(seen(window_->frameDataView()));
    EXPECT_EQ(window_->frameECG().height(), window_->height());
    EXPECT_GT(window_->frameECG().width(), 600);
    EXPECT_EQ(window_->currentView(), "");
}

TEST_F(TMDIChildTest, EveryViewKeyShowsItsFrameAndNoOther) {
    // Goes from one view straight to the next without hiding any, so each step also checks that
    // the frame before it is put away.
    for (const auto& [key, shown] : viewAreaFrames()) {
        window_->showView(key);
        QApplication::processEvents();
        EXPECT_EQ(window_->currentView(), key);
        EXPECT_TRUE(window_->isViewVisible(key)) << key;
        for (const auto& [other, frame] : viewAreaFrames()) EXPECT_EQ(seen(*frame), frame == shown) << key << " " << other;
        EXPECT_GT(shown->height(), 100) << key;
        EXPECT_EQ(seen(window_->frameDataView()), key == "conclusion") << key;
    }
}

TEST_F(TMDIChildTest, ViewAreaAboveTheStripAtItsRememberedHeight) {
    window_->showView("graphics");
    QApplication::processEvents();
    EXPECT_EQ(window_->frameECG().height(), StudyWindowLayout::kDesignEcgHeight);
    window_->hideView("graphics");
    QApplication::processEvents();
    EXPECT_EQ(window_->frameECG().height(), window_->height());
    // Made taller while the strip fills the window. The strip must still return to its design
    // height, so the extra 100 pixels go to the view area.
    window_->resize(1000, 800);
    window_->showView("tables");
    QApplication::processEvents();
    EXPECT_EQ(window_->frameECG().height(), StudyWindowLayout::kDesignEcgHeight);
}

TEST_F(TMDIChildTest, ReportTakesTheWindowAndListsTheHeadings) {
    db_.database().headings.assign(2, database::HeadingData{});
    db_.database().headings[0].name = "Clínica Norte";
    db_.database().headings[1].name = "Hospital Sur";
    // The configured institution name picks the entry in the headings list, here the second of the
    // two.
    db_.database().setConfigValue("institution/name", "Hospital Sur");
    const char* lines[] = {"BORRARfChildWin.Oculta frame conclusiones", "BORRARfChildWin.Oculta frame ECG",
                           "BORRARfChildWin.Oculta frame data",         "BORRARfChildWin.Muestra frame reporte",
                           "BORRARfChildWin.Completa combo con encabezado", "BORRARfChildWin.Muestra el informe"};
    // The log is shared with other tests, so the count before is kept and each line must have
    // grown by exactly one.
    std::vector<int> before;
    for (const char* line : lines) before.push_back(test::countLogged(line));
    window_->showView("report");
    for (std::size_t i = 0; i < std::size(lines); ++i) EXPECT_EQ(test::countLogged(lines[i]), before[i] + 1) << lines[i];
    QComboBox& headings = window_->frameReport().headings();
    ASSERT_EQ(headings.count(), 2);
    EXPECT_EQ(headings.currentText().toStdString(), "Hospital Sur");
    EXPECT_FALSE(seen(window_->frameECG()));
    EXPECT_FALSE(seen(window_->frameData()));

    // A name that matches no heading has to clear the choice: index -1, not the entry selected by
    // the earlier call.
    db_.database().setConfigValue("institution/name", "Otra");
    window_->showView("report");
    EXPECT_EQ(headings.currentIndex(), -1);
}

// The report is prepared under the start-up table's page counter, a child of the main window: it
// counts up to the last sheet and is down again once the report shows.
TEST_F(TMDIChildTest, ReportCountsItsSheetsOnTheStartUpPageCounter) {
    // Created as a child of the window and owned by it, so the test never deletes it.
    auto* counter = new report::form::TFormReportProgress(window_.get());
    window_->showView("report");
    const report::engine::PreparedReport* built = window_->frameReport().currentReport();
    ASSERT_NE(built, nullptr);
    // The label keeps the last number counted to, so it can still be compared with the number of
    // sheets after the counter is hidden.
    EXPECT_EQ(counter->lbPage().text(), QString::number(built->sheets().size()));
    EXPECT_FALSE(counter->isVisible());
}

TEST_F(TMDIChildTest, WheelScrollsTheReportOnlyWithoutTheStrip) {
    window_->showView("report");
    QApplication::processEvents();
    QScrollBar* bar = window_->frameReport().preview().verticalScrollBar();
    // The range must go beyond 120. If it ended there, the second turn of the wheel would leave
    // 120 even if it did scroll.
    ASSERT_GT(bar->maximum(), 120);
    const auto wheelDown = [this] {
        // An angle delta of -120 is one ordinary wheel notch downwards. The event goes to the
        // window itself, which has to pass it on to the report's preview.
        QWheelEvent event(QPointF(500, 20), QPointF(500, 20), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(window_.get(), &event);
    };
    wheelDown();
    EXPECT_EQ(bar->value(), 120);
    // Brings the strip back, and from then on the same wheel turn must leave the report where it
    // was.
    window_->showView("ecg");
    wheelDown();
    EXPECT_EQ(bar->value(), 120);
}

TEST_F(TMDIChildTest, ConclusionShowsTheSummaryThatDatosToggles) {
    window_->showView("conclusion");
    QToolButton& datos = window_->frameConclusion().dataButton();
    EXPECT_TRUE(datos.isChecked());
    EXPECT_TRUE(seen(window_->frameDataView()));
    // The summary is filled once when the view opens and once per click on the button, including
    // the click that hides it: 1, 2, 3.
    EXPECT_EQ(window_->frameDataView().updates(), 1);
    datos.click();
    EXPECT_FALSE(seen(window_->frameDataView()));
    EXPECT_EQ(window_->frameDataView().updates(), 2);
    datos.click();
    EXPECT_TRUE(seen(window_->frameDataView()));
    EXPECT_EQ(window_->frameDataView().updates(), 3);
}

TEST_F(TMDIChildTest, BeatPickedElsewhereIsSelectedCentredAndShown) {
    int stripReports = 0;
    // Counts the strip's own reports of a new current beat. A pick in another frame must lead to
    // one report, not to a loop between the frames.
    QObject::connect(&window_->frameECG(), &views::TFrameECG::selectBeat, [&stripReports] { ++stripReports; });
    window_->frameCompressedECG().pickBeat(100);
    EXPECT_EQ(strip().state().selectedBeatId, 100);
    EXPECT_DOUBLE_EQ(strip().state().startTime, beatTime(100) - kVisibleS / 2);
    EXPECT_EQ(window_->frameData().beatId(), 100);
    EXPECT_EQ(window_->frameAverage().beatId(), 0);  // hidden: not rebuilt
    EXPECT_EQ(stripReports, 1);

    // The strip's current beat picked again: the strip centres on it again and reports nothing.
    strip().setStartTime(0);
    window_->frameClassification().pickBeat(100);
    EXPECT_DOUBLE_EQ(strip().state().startTime, beatTime(100) - kVisibleS / 2);
    EXPECT_EQ(stripReports, 1);

    // An id that names no beat changes nothing.
    window_->frameCompressedECG().pickBeat(kBeats + 5);
    EXPECT_EQ(strip().state().selectedBeatId, 100);
    EXPECT_EQ(stripReports, 1);
}

TEST_F(TMDIChildTest, ShownAverageFollowsTheStripsBeat) {
    window_->showView("average");
    // Two different empty states: -1 is an average frame that was shown while the strip had no
    // beat, and 0 is one not filled yet.
    EXPECT_EQ(window_->frameAverage().beatId(), -1);  // the strip has no current beat yet
    window_->frameClassification().pickBeat(50);
    EXPECT_EQ(window_->frameAverage().beatId(), 50);
    window_->hideView("average");
    // While hidden the average keeps beat 50; showing it again makes it catch up with the strip's
    // beat, 60.
    window_->frameClassification().pickBeat(60);
    EXPECT_EQ(window_->frameAverage().beatId(), 50);
    window_->showView("average");
    EXPECT_EQ(window_->frameAverage().beatId(), 60);
}

TEST_F(TMDIChildTest, DoubleClickOnTheStripShowsTheBeatsClass) {
    int changes = 0;
    // Counts view changes the window makes by itself. The test's own showView calls add nothing,
    // which is why the totals stay at 1 and 2.
    QObject::connect(window_.get(), &TMDIChild::viewsChanged, [&changes] { ++changes; });
    window_->showView("graphics");
    window_->frameECG().showBeat(30);
    // The signal is raised by hand here, without a mouse, to check the window's reaction apart
    // from the strip's handling of the click.
    emit window_->frameECG().showBeatClass();
    EXPECT_EQ(window_->currentView(), "classification");
    // The beats of this study are all unclassified.
    EXPECT_EQ(window_->frameClassification().selectedNode(), views::morphologyNode::kUnclassified);
    EXPECT_EQ(changes, 1);

    // A real double click: the strip takes it as a press, then the frame asks for the class.
    window_->showView("tables");
    // Starts from another view, so that the classification showing afterwards can only come from
    // the double click.
    components::TLinearEcgDisplay& display = window_->frameECG().ecgDisplay();
    const QPointF middle(display.width() / 2.0, display.height() / 3.0);
    QMouseEvent click(QEvent::MouseButtonDblClick, middle, display.mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&display, &click);
    EXPECT_EQ(window_->currentView(), "classification");
    EXPECT_EQ(changes, 2);
}

TEST_F(TMDIChildTest, EventRowCentresTheStripAndHighlightsTheEvent) {
    ASSERT_EQ(window_->frameEvents().rowCount(), 3);
    window_->frameEvents().selectRow(1);
    // Event 1 runs from 120 to 140 s. The strip centres on its middle, 130, and so starts at 125,
    // while the highlight covers the whole event.
    EXPECT_DOUBLE_EQ(strip().state().startTime, 130.0 - kVisibleS / 2);
    EXPECT_DOUBLE_EQ(strip().state().highlightStart, 120.0);
    EXPECT_DOUBLE_EQ(strip().state().highlightEnd, 140.0);
}

TEST_F(TMDIChildTest, RowThatNamesNoEventMovesNothing) {
    // Gives the strip a known state, start 57.5 and highlight 60 to 65, which the row without an
    // event must leave alone.
    window_->frameEvents().selectRow(0);
    // The list is not filled again after the last event went: its row names no event.
    study_.eventList->deleteEvent(2);
    const int logged = test::countLogged("Fila 2 de eventos sin evento");
    window_->frameEvents().selectRow(2);
    // The view does take the selection; it is the strip that ignores it, and a log line records
    // why.
    EXPECT_EQ(window_->frameEvents().selectedEvent(), 2);
    EXPECT_DOUBLE_EQ(strip().state().startTime, 62.5 - kVisibleS / 2);
    EXPECT_DOUBLE_EQ(strip().state().highlightStart, 60.0);
    EXPECT_DOUBLE_EQ(strip().state().highlightEnd, 65.0);
    EXPECT_EQ(test::countLogged("Fila 2 de eventos sin evento"), logged + 1);

    // The command fills the view from the list again, which brings the row count down to the two
    // events left.
    window_->executeCommand("updateEvents");
    EXPECT_EQ(window_->frameEvents().rowCount(), 2);
}

TEST_F(TMDIChildTest, ArrhythmiaEventCentresTheStripAndHighlightsIt) {
    // An interval from 100 to 110 s has its middle at 105, so the 10 s strip starts exactly at
    // 100.
    window_->frameArrhythmia().focusEvent(100.0, 110.0);
    EXPECT_DOUBLE_EQ(strip().state().startTime, 105.0 - kVisibleS / 2);
    EXPECT_DOUBLE_EQ(strip().state().highlightStart, 100.0);
    EXPECT_DOUBLE_EQ(strip().state().highlightEnd, 110.0);
}

// Each pick with where it puts the strip's start; the highlight of an event chosen before stays.
TEST_F(TMDIChildTest, TimesPickedInTheResultViewsMoveTheStrip) {
    // Sets the highlight that each row below must leave untouched.
    window_->frameArrhythmia().focusEvent(100.0, 110.0);
    const struct {
        const char* view;
        std::function<void()> pick;
        double start;
    } rows[] = {
        {"graphics centres", [this] { window_->frameGraphics().pickTime(at(300)); }, 300 - kVisibleS / 2},
        {"tables start at the hour", [this] { window_->frameTables().selectHourRow(1); }, 3600},
        {"tables first hour", [this] { window_->frameTables().selectHourRow(0); }, 0},
        {"hrv starts", [this] { window_->frameHRV().pickTime(at(200)); }, 200},
        {"qt starts", [this] { window_->frameQT().pickTime(at(400)); }, 400},
        {"pr starts", [this] { window_->framePR().pickTime(at(450)); }, 450},
    };
    // The rows share one window, so each starts from where the one before left the strip.
    // Neighbouring rows have different targets, so a pick that does nothing shows up as a failure.
    for (const auto& row : rows) {
        row.pick();
        // Times that pass through a day-based value lose their last digits, so a tenth of a
        // millisecond is allowed instead of an exact match.
        EXPECT_NEAR(strip().state().startTime, row.start, 1e-4) << row.view;
        EXPECT_DOUBLE_EQ(strip().state().highlightStart, 100.0) << row.view;
        EXPECT_DOUBLE_EQ(strip().state().highlightEnd, 110.0) << row.view;
    }
}

TEST_F(TMDIChildTest, CloseDeletesTheAnalysesTheStudyHas) {
    window_->analyses()->deleteAnalysis(names::pvc);
    window_->analyses()->deleteAnalysis(names::hrv);
    // True for the nine analyses still present, false for the two deleted above. The names must
    // match the log text letter by letter, "Arrhytmia" included.
    const std::map<std::string, bool> deleted = {
        {"Heart Rate", true}, {"PVC", false}, {"PSVC", true}, {"ST", true},         {"Bigeminy", true}, {"Trigeminy", true},
        {"Pause", true},      {"Arrhytmia", true}, {"PR", true}, {"HRV", false}, {"QT", true}};
    std::map<std::string, int> before;
    // Counted after the two deletions above, so that lines they may have logged are not taken for
    // the close's.
    for (const auto& [name, expected] : deleted) before[name] = test::countLogged("BORRARfChildWin.delete analysis " + name);
    const std::string closedLine = "Estudio cerrado Id: " + std::to_string(studyId_);
    const int closedBefore = test::countLogged(closedLine);
    const int freeBefore = test::countLogged("BORRARfChildWin.Action = caFree");
    int closedSignals = 0;
    QObject::connect(window_.get(), &TMDIChild::studyClosed, [&closedSignals] { ++closedSignals; });

    EXPECT_TRUE(window_->close());
    for (const auto& [name, expected] : deleted)
        EXPECT_EQ(test::countLogged("BORRARfChildWin.delete analysis " + name), before[name] + (expected ? 1 : 0)) << name;
    EXPECT_EQ(test::countLogged(closedLine), closedBefore + 1);
    EXPECT_EQ(test::countLogged("BORRARfChildWin.Action = caFree"), freeBefore + 1);
    EXPECT_FALSE(db_.database().isStudyOpen(studyId_));
    EXPECT_EQ(window_->study(), nullptr);
    EXPECT_EQ(window_->analyses(), nullptr);
    EXPECT_EQ(closedSignals, 1);
    EXPECT_TRUE(prompts_->messages().empty());
    // The strip must have let go of the signal too, as it belongs to the study that was just
    // closed.
    EXPECT_FALSE(window_->frameECG().ecgDisplay().state().signal);
}

// The close asks about a changed conclusion before the study goes, and Yes stores it with the study.
TEST_F(TMDIChildTest, CloseAsksAboutAChangedConclusionFirst) {
    window_->showView("conclusion");
    views::TFrameConclusionView& view = window_->frameConclusion();
    view.FrameEnter();
    view.frmConclusionEdit().richEditText().insertPlainText("Ritmo sinusal");
    // Queued beforehand, because the question is asked and answered inside close().
    prompts_->answer(platform::MessageButton::Yes);
    EXPECT_TRUE(window_->close());
    ASSERT_FALSE(prompts_->messages().empty());
    EXPECT_NE(prompts_->messages()[0].find("Desea guardar los cambios?"), std::string::npos);
    // Reads the study back from the database, which shows that the text was stored and not merely
    // kept in the editor. The property is searched for the words, so any formatting stored around
    // them does not matter.
    study::TZazudiStudy* reopened = db_.database().openStudy(studyId_);
    ASSERT_NE(reopened, nullptr);
    EXPECT_NE(reopened->properties["conclusion"].find("Ritmo sinusal"), std::string::npos);
    db_.database().closeStudy(reopened);
}

// A conclusion the study cannot keep is refused at the close, and the window stays open with the
// study and the typed text, so that the user can shorten it.
TEST_F(TMDIChildTest, CloseWithAConclusionTooLongToKeepStaysOpen) {
    window_->showView("conclusion");
    views::TFrameConclusionView& view = window_->frameConclusion();
    view.FrameEnter();
    // Each x is one byte, so the bare text is already as long as kConclusionBytes.
    const QString tooLong(static_cast<qsizetype>(database::kConclusionBytes), QLatin1Char('x'));
    view.frmConclusionEdit().richEditText().insertPlainText(tooLong);
    prompts_->answer(platform::MessageButton::Yes);
    EXPECT_FALSE(window_->close());
    // The first message is the question whether to save, the second the refusal. The later close
    // adds only a third, the question again.
    ASSERT_EQ(prompts_->messages().size(), 2u);
    EXPECT_NE(prompts_->messages()[1].find("La conclusión es demasiado larga"), std::string::npos);
    EXPECT_EQ(window_->study(), &study_);
    EXPECT_TRUE(db_.database().isStudyOpen(studyId_));
    // The refusal must not cost the user any text: the editor still holds all of it.
    EXPECT_EQ(view.frmConclusionEdit().richEditText().toPlainText(), tooLong);

    // Shortened, the next close asks again and stores it.
    view.frmConclusionEdit().richEditText().selectAll();
    view.frmConclusionEdit().richEditText().insertPlainText("Ritmo sinusal");
    prompts_->answer(platform::MessageButton::Yes);
    EXPECT_TRUE(window_->close());
    ASSERT_EQ(prompts_->messages().size(), 3u);
    study::TZazudiStudy* reopened = db_.database().openStudy(studyId_);
    ASSERT_NE(reopened, nullptr);
    EXPECT_NE(reopened->properties["conclusion"].find("Ritmo sinusal"), std::string::npos);
    db_.database().closeStudy(reopened);
}

// Closing with the hourly edit grid open keeps what was typed in it, with the study's files.
TEST_F(TMDIChildTest, CloseKeepsTheHourlyValuesTypedInTheEditGrid) {
    views::TFrameTables& tables = openHourlyEditor();
    ASSERT_TRUE(tables.rowEdit());
    // Types 64 into column 3 of the open grid without confirming it, so the close itself has to
    // take the value over.
    tables.cellEdited(3, "64");
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(prompts_->messages().empty());
    // Opened from the study's file after the close. Index 0 is the first hour, matching row 0 that
    // the editor was opened on.
    study::TXmlFileZazudiEditedResults saved(database::studyFilePath(db_.dataFolder(), studyId_, ".results"), false);
    EXPECT_DOUBLE_EQ(saved.getGroupValue("HEART_RATE/AVG_BPM_PER_HOUR", 0), 64.0);
}

// A typed value that cannot be kept is asked about; going back keeps the window, its study and the
// grid.
TEST_F(TMDIChildTest, CloseAsksAboutATypedValueThatIsNoNumberAndMayStayOpen) {
    views::TFrameTables& tables = openHourlyEditor();
    ASSERT_TRUE(tables.rowEdit());
    // Begins with digits but is not a number as a whole, so it must not be kept as 64.
    tables.cellEdited(3, "64x");
    // No goes back to the grid. The Yes further down gives the value up and lets the window close.
    prompts_->answer(platform::MessageButton::No);
    EXPECT_FALSE(window_->close());
    EXPECT_EQ(window_->study(), &study_);
    EXPECT_TRUE(db_.database().isStudyOpen(studyId_));
    EXPECT_TRUE(tables.rowEdit());
    ASSERT_EQ(prompts_->messages().size(), 1u);

    prompts_->answer(platform::MessageButton::Yes);
    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(db_.database().isStudyOpen(studyId_));
}

TEST_F(TMDIChildTest, FailedFlushKeepsTheWindowWithItsAnalyses) {
    const std::string closedLine = "Estudio cerrado Id: " + std::to_string(studyId_);
    const int closedBefore = test::countLogged(closedLine);
    {
        // Writes fail only inside this block; the second close below runs with a working disk.
        test::FailWrites fullDisk;
        EXPECT_FALSE(window_->close());
    }
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->study(), &study_);
    ASSERT_NE(window_->analyses(), nullptr);
    // The close must not have deleted analyses before it knew that the files were written: all
    // eleven are still there.
    EXPECT_EQ(study_.analyses.size(), 11u);
    EXPECT_TRUE(db_.database().isStudyOpen(studyId_));
    EXPECT_EQ(test::countLogged(closedLine), closedBefore);
    ASSERT_EQ(prompts_->messages().size(), 1u);
    // rfind with position 0 can only match at the very start, so this tests that the message
    // begins with the sentence.
    EXPECT_EQ(prompts_->messages()[0].rfind("No se pudieron guardar los cambios del estudio.", 0), 0u);
    // The file that could not be written, in the data folder, and why: never the file layer's bare words.
    EXPECT_NE(prompts_->messages()[0].find("\nNo se pudo guardar el archivo " + db_.dataFolder().string()),
              std::string::npos)
        << prompts_->messages()[0];
    EXPECT_NE(prompts_->messages()[0].find(": el disco está lleno.\nLibere espacio en ese disco"), std::string::npos);
    // The window still works, and closes once the disk takes the files.
    window_->frameCompressedECG().pickBeat(10);
    EXPECT_EQ(window_->frameData().beatId(), 10);
    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(db_.database().isStudyOpen(studyId_));
    // Still the one message from the failed attempt: the successful close adds none.
    EXPECT_EQ(prompts_->messages().size(), 1u);
}

TEST_F(TMDIChildTest, FailureAfterTheFlushStillEndsTheStudyAndIsReported) {
    {
        FailPhraseSave closeFails;
        // Unlike a failed flush, this error comes when the study's files are already written, so
        // the close goes through and the error is only reported.
        EXPECT_TRUE(window_->close());
    }
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(window_->study(), nullptr);
    EXPECT_EQ(window_->analyses(), nullptr);
    ASSERT_EQ(prompts_->messages().size(), 1u);
    EXPECT_EQ(prompts_->messages()[0].rfind("El estudio se cerró con errores.", 0), 0u);
}

// Does without the fixture, since that sets a study. No setStudy call is made, so the close has no
// study or analyses to deal with.
TEST(TMDIChild, WindowWithoutStudyClosesQuietly) {
    test::WorkflowDatabase db;
    TMDIChild window(db.database(), std::make_shared<database::PhraseLibrary>(platform::dataFolder(), "ES"));
    window.show();
    EXPECT_TRUE(window.close());
    EXPECT_EQ(window.study(), nullptr);
}

} // namespace
} // namespace zazudi::app
