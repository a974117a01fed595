/*
 * Runs MainWindowCommands against a fake main window and a fake study window, and checks the views
 * shown, the log, the results updates and the errors that follow. A test sets the state the rules
 * read, such as resultsValid or busy, then calls execute, which gives false for a refused command,
 * or refresh, which may start an automatic update. It then reads the counters and lists kept by
 * the fakes. An explicit command lets a failed update reach its caller, while an automatic one
 * shows the error and waits. The parameterised cases build their own fakes, so each starts from a
 * newly opened window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandFakes.h"
#include "TestLog.h"
#include "app/MainWindowCommands.h"
#include "app/ViewStepping.h"

namespace zazudi::app {
namespace {

using enum Command;
using test::FakeMainWindow;
using test::FakeStudyWindow;

class MainWindowCommandsTest : public ::testing::Test {
protected:
    // A null window stands for no open study, so a test that needs that state sets main.window
    // back to null.
    MainWindowCommandsTest() { main.window = &window; }

    // Chooses the command n times and gives the views shown after each choice.
    std::vector<std::string> press(Command command, int n) {
        std::vector<std::string> seen;
        for (int i = 0; i < n; ++i) {
            // Cannot be an ASSERT, which returns without a value and so does not compile in a
            // function that gives back a vector.
            EXPECT_TRUE(commands.execute(command));
            seen.push_back(window.shownKeys());
        }
        return seen;
    }

    // A refresh of the actions, as after any change of state.
    void refresh() { commands.refresh(); }

    // The order of these three matters: commands is built from main, so both fakes must exist
    // before it and be destroyed after it.
    FakeStudyWindow window;
    FakeMainWindow main;
    MainWindowCommands commands{main};
};

// ---- view switching -------------------------------------------------------------------------

TEST_F(MainWindowCommandsTest, NextViewWalksTheCycleFromTheCompressedEcg) {
    window.showView("compressedEcg");
    // The cycle has twelve stops: eleven views and one with the view area empty, seen here as "ecg
    // data". Twelve steps therefore end where they began, and the strip and the data pane stay
    // shown all the way.
    EXPECT_EQ(press(ActionNextView, 12),
              (std::vector<std::string>{
                  "ecg data classification", "ecg data arrhythmia", "ecg data average",
                  "ecg data graphics", "ecg data tables", "ecg data events", "ecg data conclusion",
                  "ecg data pr", "ecg data hrv", "ecg data qt", "ecg data", "ecg data compressedEcg"}));
}

TEST_F(MainWindowCommandsTest, PreviousViewWalksTheCycleBackFromTheCompressedEcg) {
    window.showView("compressedEcg");
    // Going back, the empty area comes right after the compressed ECG and before "qt", the mirror
    // of the forward walk.
    EXPECT_EQ(press(ActionPreviousView, 12),
              (std::vector<std::string>{
                  "ecg data", "ecg data qt", "ecg data hrv", "ecg data pr", "ecg data conclusion",
                  "ecg data events", "ecg data tables", "ecg data graphics", "ecg data average",
                  "ecg data arrhythmia", "ecg data classification", "ecg data compressedEcg"}));
}

struct StepCase {
    const char* name;
    std::vector<std::string> before;  // views shown, in order, on a freshly opened window
    std::string afterNext;
    std::string afterPrevious;
};

class ViewStepFromEveryPosition : public ::testing::TestWithParam<StepCase> {};

TEST_P(ViewStepFromEveryPosition, NextAndPrevious) {
    // Each direction gets fakes of its own, because the first step would move the position from
    // which the second has to start.
    for (const Command command : {ActionNextView, ActionPreviousView}) {
        FakeStudyWindow window;
        FakeMainWindow main;
        main.window = &window;
        MainWindowCommands commands(main);
        for (const std::string& key : GetParam().before) {
            window.showView(key);
        }
        ASSERT_TRUE(commands.execute(command));
        EXPECT_EQ(window.shownKeys(),
                  command == ActionNextView ? GetParam().afterNext : GetParam().afterPrevious)
            << commandInfo(command).name;
    }
}

// The empty area lies between "qt" and "compressedEcg". So a window just opened steps forward to
// "compressedEcg" and back to "qt", and a step forward from "qt" empties the area again.
INSTANTIATE_TEST_SUITE_P(
    Positions, ViewStepFromEveryPosition,
    ::testing::Values(
        StepCase{"JustOpened", {}, "ecg data compressedEcg", "ecg data qt"},
        StepCase{"CompressedEcg", {"compressedEcg"}, "ecg data classification", "ecg data"},
        StepCase{"Classification", {"classification"}, "ecg data arrhythmia", "ecg data compressedEcg"},
        StepCase{"Arrhythmia", {"arrhythmia"}, "ecg data average", "ecg data classification"},
        StepCase{"Average", {"average"}, "ecg data graphics", "ecg data arrhythmia"},
        StepCase{"Graphics", {"graphics"}, "ecg data tables", "ecg data average"},
        StepCase{"Tables", {"tables"}, "ecg data events", "ecg data graphics"},
        StepCase{"Events", {"events"}, "ecg data conclusion", "ecg data tables"},
        StepCase{"Conclusion", {"conclusion"}, "ecg data pr", "ecg data events"},
        StepCase{"PR", {"pr"}, "ecg data hrv", "ecg data conclusion"},
        StepCase{"HRV", {"hrv"}, "ecg data qt", "ecg data pr"},
        StepCase{"QT", {"qt"}, "ecg data", "ecg data hrv"},
        // The report is outside the cycle: both steps start over, the strip and pane stay hidden.
        StepCase{"Report", {"report"}, "compressedEcg", "qt"},
        StepCase{"ReportThenEcg", {"report", "ecg"}, "ecg compressedEcg", "ecg qt"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a window the commands must give false and not reach for a view. This holds for the two
// steps, for a view command and for the report alike.
TEST_F(MainWindowCommandsTest, ViewStepsWithoutAStudyWindowAreRefused) {
    main.window = nullptr;
    EXPECT_FALSE(commands.execute(ActionNextView));
    EXPECT_FALSE(commands.execute(ActionPreviousView));
    EXPECT_FALSE(commands.execute(ShowGraphics));
    EXPECT_FALSE(commands.execute(ShowReport));
}

// The state carries over from one check to the next. Three presses of ShowGraphics show, hide and
// show it; ShowTables then takes its place, as the area holds one view at a time. Flipping the
// strip or the pane twice leaves the tables where they are.
TEST_F(MainWindowCommandsTest, AViewCommandFlipsItsView) {
    EXPECT_EQ(press(ShowGraphics, 3),
              (std::vector<std::string>{"ecg data graphics", "ecg data", "ecg data graphics"}));
    EXPECT_EQ(press(ShowTables, 1), (std::vector<std::string>{"ecg data tables"}));
    EXPECT_EQ(press(ShowECG, 2), (std::vector<std::string>{"data tables", "ecg data tables"}));
    EXPECT_EQ(press(ShowData, 2), (std::vector<std::string>{"ecg tables", "ecg data tables"}));
}

TEST_F(MainWindowCommandsTest, ReportHidesStripAndPaneAndBringsTheStripBack) {
    window.showView("graphics");
    // The first press leaves the report alone on screen. The second brings back only the strip:
    // neither the data pane nor the graphics shown before return. No update is counted, because
    // the fake study starts with valid results.
    EXPECT_EQ(press(ShowReport, 2), (std::vector<std::string>{"report", "ecg"}));
    EXPECT_EQ(main.updates, 0);
}

// The flag in the main window and the check mark of the action must change together, so both are
// read after each flip.
TEST_F(MainWindowCommandsTest, ToolbarFlipsWithOrWithoutAStudy) {
    main.window = nullptr;
    EXPECT_TRUE(commands.execute(ActionShowToolbar));
    EXPECT_FALSE(main.toolbar);
    EXPECT_FALSE(commands.actionState(ActionShowToolbar).checked);
    EXPECT_TRUE(commands.execute(ActionShowToolbar));
    EXPECT_TRUE(main.toolbar);
    EXPECT_TRUE(commands.actionState(ActionShowToolbar).checked);
}

// ---- log lines ------------------------------------------------------------------------------

TEST_F(MainWindowCommandsTest, ReportLogsItsLinesInOrder) {
    // Stale results make the first press log an update line between the click and the showing of
    // the report. The second press only hides the report, so it adds two lines and not three.
    window.study.resultsValid = false;
    // The log may already hold lines from other tests, so only those added after this point are
    // compared.
    const std::size_t before = test::loggedTexts().size();
    press(ShowReport, 2);
    const std::vector<std::string> all = test::loggedTexts();
    const std::vector<std::string> lines(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Click en fMain.Informe", "BORRARfMain.Actualiza los resultados del informe",
                         "BORRARfMain.Muestra el informe", "Click en fMain.Informe",
                         "BORRARfMain.Oculta el informe"}));
}

TEST_F(MainWindowCommandsTest, ACommandLogsItsLineOnceAndARefusedOneNothing) {
    for (const CommandInfo& info : commandTable()) {
        if (info.logLine.empty()) {
            continue;
        }
        const std::string line(info.logLine);
        // Counts before and after are compared, as the same line may have been logged earlier.
        // With no study open, only commands marked Enabling::Always run; each must add one line,
        // and a refused one none.
        const int before = test::countLogged(line);
        main.window = nullptr;
        const bool ran = commands.execute(info.command);
        EXPECT_EQ(test::countLogged(line), before + (ran ? 1 : 0)) << info.name;
        EXPECT_EQ(ran, info.enabling == Enabling::Always) << info.name;
    }
}

TEST_F(MainWindowCommandsTest, CommandsOutsideTheRulesGoToTheWindowOnce) {
    window.study.resultsValid = false;
    const std::vector<Command> handedOn = {
        FileNew, FileOpen, FileClose, FileOrganizer, FileCopyAndLoad, FileImport, FileImportLegacy,
        FileExit, StudyData, StudyReprocess, ConfigAnalysis, ConfigInstitutionData,
        ConfigECGGain, ConfigECGLeads, ConfigFilter, ConfigColorCode, ConfigLanguage,
        UtilClearRecorder, UtilDumpRecorderEvents, HelpContents, HelpAbout};
    // The whole table runs against one window, so a command may find a state left by those before
    // it. Only the calls of runCommand are compared: they must come in table order, one for each
    // listed command, and no other command may get there.
    for (const CommandInfo& info : commandTable()) {
        commands.execute(info.command);
    }
    EXPECT_EQ(main.ranCommands, handedOn);
}

// Busy goes before all other conditions, so even commands that need no study are refused, and none
// is handed to the window.
TEST_F(MainWindowCommandsTest, BusyRefusesEveryCommand) {
    main.busy = true;
    for (const CommandInfo& info : commandTable()) {
        EXPECT_FALSE(commands.execute(info.command)) << info.name;
    }
    EXPECT_TRUE(main.ranCommands.empty());
}

// ---- results updates ------------------------------------------------------------------------

TEST_F(MainWindowCommandsTest, UpdateResultsCommandUpdatesAndFlushes) {
    EXPECT_FALSE(commands.execute(StudyUpdateResults));  // results valid: nothing to do
    window.study.resultsValid = false;
    EXPECT_TRUE(commands.execute(StudyUpdateResults));
    EXPECT_EQ(main.updates, 1);
    // A successful update is flushed once. It also makes the results valid, which disables the
    // command until they go stale again.
    EXPECT_EQ(main.flushes, 1);
    EXPECT_TRUE(window.study.resultsValid);
    EXPECT_FALSE(commands.actionState(StudyUpdateResults).enabled);
}

// The exception leaves execute before the flush, so a study whose update failed is not flushed.
// Its results stay invalid, which keeps the command enabled for another try.
TEST_F(MainWindowCommandsTest, AFailedUpdateCommandIsNotFlushedAndReachesTheCaller) {
    window.study.resultsValid = false;
    main.failUpdates = true;
    EXPECT_THROW(commands.execute(StudyUpdateResults), std::runtime_error);
    EXPECT_EQ(main.flushes, 0);
    EXPECT_TRUE(commands.actionState(StudyUpdateResults).enabled);
}

// "Recalcular mediciones ST": the results follow a measuring pass that was started, and only one.
TEST_F(MainWindowCommandsTest, RecalcSTUpdatesTheResultsOnlyAfterAStartedPass) {
    for (const bool started : {false, true}) {
        main.updates = 0;
        main.stPassStarted = started;
        // True means that the dialog was shown, not that the results were updated: the command
        // gives true for both answers of the dialog. Unlike StudyUpdateResults, it does not flush
        // after its update.
        EXPECT_TRUE(commands.execute(StudyRecalcST));
        EXPECT_EQ(main.updates, started ? 1 : 0);
        EXPECT_EQ(main.flushes, 0);
    }
    // Counts one dialog for each turn of the loop. The refused command below must not open a
    // third.
    EXPECT_EQ(main.stDialogs, 2);
    main.window = nullptr;
    EXPECT_FALSE(commands.execute(StudyRecalcST));
    EXPECT_EQ(main.stDialogs, 2);
}

struct AutoCase {
    const char* name;
    const char* view;    // shown in the view area; empty: none
    bool autoUpdate;
    int updates;         // after three refreshes
};

class AutomaticUpdateByView : public ::testing::TestWithParam<AutoCase> {};

// Three refreshes show that the update runs once: the first makes the results valid, and the other
// two find nothing to do. Where no update is due, the results must still be stale at the end.
TEST_P(AutomaticUpdateByView, RunsOnceForAShownResultsViewWithTheSettingOn) {
    FakeStudyWindow window;
    FakeMainWindow main;
    main.window = &window;
    MainWindowCommands commands(main);
    commands.setAutoUpdateResults(GetParam().autoUpdate);
    // Reads the first character, which is the closing zero for an empty name, so no view is shown
    // for that row.
    if (*GetParam().view) {
        window.showView(GetParam().view);
    }
    window.study.resultsValid = false;
    for (int i = 0; i < 3; ++i) {
        commands.refresh();
    }
    EXPECT_EQ(main.updates, GetParam().updates);
    EXPECT_EQ(window.study.resultsValid, GetParam().updates == 1);
}

// Seven views call for fresh results by themselves: arrhythmia, average, graphics, tables, pr, hrv
// and qt. A shown report does not, since its results are brought up to date when a command builds
// it. The two "Off" rows use views from the seven, so only the setting can hold the update back.
INSTANTIATE_TEST_SUITE_P(
    Views, AutomaticUpdateByView,
    ::testing::Values(
        AutoCase{"Arrhythmia", "arrhythmia", true, 1}, AutoCase{"Average", "average", true, 1},
        AutoCase{"Graphics", "graphics", true, 1}, AutoCase{"Tables", "tables", true, 1},
        AutoCase{"PR", "pr", true, 1}, AutoCase{"HRV", "hrv", true, 1}, AutoCase{"QT", "qt", true, 1},
        AutoCase{"NoView", "", true, 0}, AutoCase{"CompressedEcg", "compressedEcg", true, 0},
        AutoCase{"Classification", "classification", true, 0}, AutoCase{"Events", "events", true, 0},
        AutoCase{"Conclusion", "conclusion", true, 0}, AutoCase{"Report", "report", true, 0},
        AutoCase{"GraphicsOff", "graphics", false, 0}, AutoCase{"QTOff", "qt", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowCommandsTest, AutomaticUpdateOncePerEdit) {
    window.showView("graphics");
    for (int edit = 1; edit <= 3; ++edit) {
        window.study.resultsValid = false;
        // An edit is both stale results and this call. Of the two refreshes after it, the first
        // updates and the second does nothing, so the count equals the number of edits.
        commands.studyEdited(window.study);
        refresh();
        refresh();
        EXPECT_EQ(main.updates, edit);
    }
}

// A failure is remembered, or each refresh would run the analysis again and show the same error
// again. Five refreshes therefore give one update and one error. The exception does not leave
// refresh(); it is shown to the user, which is why ShownErrors has to be alive here.
TEST_F(MainWindowCommandsTest, AFailedAutomaticUpdateWaitsForTheNextEdit) {
    test::ShownErrors shown;
    window.showView("graphics");
    window.study.resultsValid = false;
    main.failUpdates = true;
    for (int i = 0; i < 5; ++i) {
        refresh();
    }
    EXPECT_EQ(main.updates, 1);
    ASSERT_EQ(shown.errors().size(), 1u);
    EXPECT_NE(shown.errors()[0].find("analysis failed"), std::string::npos);
    EXPECT_FALSE(window.study.resultsValid);
    EXPECT_TRUE(commands.actionState(StudyUpdateResults).enabled);

    // Switching views does not bring it back either.
    press(ShowTables, 1);
    refresh();
    EXPECT_EQ(main.updates, 1);

    // The results were invalid already, so it is this call that allows another try. That try fails
    // as well, and the second refresh is held back again: two updates and two errors in all.
    commands.studyEdited(window.study);
    refresh();
    refresh();
    EXPECT_EQ(main.updates, 2);
    EXPECT_EQ(shown.errors().size(), 2u);

    // An explicit command still tries; once it succeeds the next failure is shown again.
    main.failUpdates = false;
    EXPECT_TRUE(commands.execute(StudyUpdateResults));
    EXPECT_EQ(main.updates, 3);
    EXPECT_TRUE(window.study.resultsValid);
}

// The explicit command hands its exception to the caller and shows no error itself. The failure is
// remembered all the same, so the refresh with the setting back on starts nothing and the count
// stays at 1.
TEST_F(MainWindowCommandsTest, AFailedExplicitUpdateAlsoStopsTheAutomaticOne) {
    test::ShownErrors shown;
    window.showView("graphics");
    window.study.resultsValid = false;
    main.failUpdates = true;
    // With the setting off, the one update counted below can only come from the command.
    commands.setAutoUpdateResults(false);
    EXPECT_THROW(commands.execute(StudyUpdateResults), std::runtime_error);
    commands.setAutoUpdateResults(true);
    refresh();
    EXPECT_EQ(main.updates, 1);
    EXPECT_TRUE(shown.errors().empty());
}

// Being busy puts the update off and does not use it up: the results stay stale, and the first
// refresh after the work ends starts it.
TEST_F(MainWindowCommandsTest, AutomaticUpdateWaitsWhileBusy) {
    window.showView("hrv");
    window.study.resultsValid = false;
    main.busy = true;
    refresh();
    EXPECT_EQ(main.updates, 0);
    main.busy = false;
    refresh();
    EXPECT_EQ(main.updates, 1);
}

// The update tells the study's observers, whose refresh of the actions comes back here while the
// update still runs: it must not start a second one.
TEST_F(MainWindowCommandsTest, AutomaticUpdateIsNotStartedInsideAnUpdate) {
    window.showView("tables");
    window.study.resultsValid = false;
    // An update started from this refresh would run the hook again and be counted, so a total of 1
    // shows that the inner refresh was turned away.
    main.duringUpdate = [this] { commands.refresh(); };
    refresh();
    EXPECT_EQ(main.updates, 1);

    // The second half repeats this for an update started by a command. It also shows that the
    // block ends with the first update, or this one could not run.
    window.study.resultsValid = false;
    EXPECT_TRUE(commands.execute(StudyUpdateResults));
    EXPECT_EQ(main.updates, 2);
}

TEST_F(MainWindowCommandsTest, AutomaticUpdateForgetsAClosedStudy) {
    window.showView("graphics");
    window.study.resultsValid = false;
    main.failUpdates = true;
    test::ShownErrors shown;
    refresh();
    // Closing drops the failure remembered for this study. The same object is still in the window,
    // yet the next refresh tries again and makes the second update, so a study opened later at the
    // same address would not inherit the block.
    commands.studyClosed(&window.study);
    refresh();
    EXPECT_EQ(main.updates, 2);
}

struct ReportCase {
    const char* name;
    Command command;
    bool reportShown;
    bool resultsValid;
    int updates;
    // Keys the study window must have been sent, in order; empty for a command that only shows or
    // hides the report.
    std::vector<std::string> windowCommands;
    std::string shownAfter;
};

class ReportCommands : public ::testing::TestWithParam<ReportCase> {};

// The report is never built from stale results, whatever the automatic setting (off here); a
// report already on screen is saved or printed as it stands.
TEST_P(ReportCommands, UpdateOnlyWhenTheReportIsBuiltFromStaleResults) {
    FakeStudyWindow window;
    FakeMainWindow main;
    main.window = &window;
    MainWindowCommands commands(main);
    // The graphics view shown below would call for an automatic update, so the setting is off and
    // the count comes from the report commands alone.
    commands.setAutoUpdateResults(false);
    window.showView("graphics");
    if (GetParam().reportShown) {
        window.showView("report");
    }
    window.study.resultsValid = GetParam().resultsValid;
    EXPECT_TRUE(commands.execute(GetParam().command));
    EXPECT_EQ(main.updates, GetParam().updates);
    EXPECT_EQ(window.commands, GetParam().windowCommands);
    EXPECT_EQ(window.shownKeys(), GetParam().shownAfter);
}

// Saving or printing with no report on screen shows it first, so "SaveStale" updates once, then
// sends "saveReport" and leaves "report" shown. "SaveShownStale" sends the same key without an
// update. "HideStale" builds nothing, so it does not update either.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportCommands,
    ::testing::Values(
        ReportCase{"ShowStale", ShowReport, false, false, 1, {}, "report"},
        ReportCase{"ShowValid", ShowReport, false, true, 0, {}, "report"},
        ReportCase{"HideStale", ShowReport, true, false, 0, {}, "ecg"},
        ReportCase{"SaveStale", FileSaveReport, false, false, 1, {"saveReport"}, "report"},
        ReportCase{"SaveValid", FileSaveReport, false, true, 0, {"saveReport"}, "report"},
        ReportCase{"SaveShownStale", FileSaveReport, true, false, 0, {"saveReport"}, "report"},
        ReportCase{"PrintStale", FilePrintReport, false, false, 1, {"printReport"}, "report"},
        ReportCase{"PrintShownStale", FilePrintReport, true, false, 0, {"printReport"}, "report"}),
    [](const auto& info) { return std::string(info.param.name); });

// The update comes before any change to the window. When it throws, nothing is sent to be saved
// and the strip and the pane are still there, as in a window just opened.
TEST_F(MainWindowCommandsTest, AFailedReportUpdateShowsNoReport) {
    window.study.resultsValid = false;
    main.failUpdates = true;
    EXPECT_THROW(commands.execute(FileSaveReport), std::runtime_error);
    EXPECT_TRUE(window.commands.empty());
    EXPECT_EQ(window.shownKeys(), "ecg data");
}

// The setting starts on, so the first flip gives false and the second true. The check mark of the
// action follows it each time.
TEST_F(MainWindowCommandsTest, AutomaticSettingFlipsAndLogsNothing) {
    const std::size_t before = test::loggedTexts().size();
    EXPECT_TRUE(commands.execute(ConfigAutoUpdateResults));
    EXPECT_FALSE(commands.autoUpdateResults());
    EXPECT_FALSE(commands.actionState(ConfigAutoUpdateResults).checked);
    EXPECT_TRUE(commands.execute(ConfigAutoUpdateResults));
    EXPECT_TRUE(commands.autoUpdateResults());
    EXPECT_EQ(test::loggedTexts().size(), before);
}

} // namespace
} // namespace zazudi::app
