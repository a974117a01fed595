/*
 * Checks which commands the shell enables and which it marks as checked in a given state. Helpers
 * put the whole command table through actionState and collect the commands that come back enabled
 * or checked, and the case tables compare those sets exactly. Enabling depends on an open study
 * window, on whether its results are valid and on the shell being busy, whereas the marks follow
 * the visible views and two settings. The last test pairs the view commands with one another.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/ActionStates.h"

namespace zazudi::app {
namespace {

using enum Command;

ViewSet shown(std::initializer_list<View> views) {
    ViewSet set;
    for (View view : views) {
        // The enum value of a view is its bit position in the set.
        set.set(static_cast<std::size_t>(view));
    }
    return set;
}

// A study window just opened: the ECG strip and the beat data pane, no view in the view area.
ShellState openedStudy(bool resultsValid) {
    ShellState state;
    state.studyWindow = true;
    state.resultsValid = resultsValid;
    state.visibleViews = shown({View::Ecg, View::Data});
    return state;
}

// Goes through the command table and not a list of its own, so a command added there is covered at
// once.
std::set<Command> enabledIn(const ShellState& state) {
    std::set<Command> enabled;
    for (const CommandInfo& info : commandTable()) {
        if (actionState(info.command, state).enabled) {
            enabled.insert(info.command);
        }
    }
    return enabled;
}

std::set<Command> checkedIn(const ShellState& state) {
    std::set<Command> checked;
    for (const CommandInfo& info : commandTable()) {
        if (actionState(info.command, state).checked) {
            checked.insert(info.command);
        }
    }
    return checked;
}

// Everything that works without a study window. The list is written out by hand, so a new command
// of this sort must be added here, or the cases without a study fail.
const std::set<Command> kWithoutStudy = {
    FileNew, FileOpen, FileOrganizer, FileCopyAndLoad, FileImport, FileImportLegacy, FileExit,
    ActionShowToolbar, ConfigAnalysis, ConfigInstitutionData, ConfigECGGain, ConfigECGLeads,
    ConfigFilter, ConfigColorCode, ConfigLanguage, ConfigAutoUpdateResults, UtilClearRecorder,
    HelpContents, HelpAbout,
};

// Starts from the full table, so a new command is expected to be enabled with a study open unless
// the case leaves it out.
std::set<Command> allBut(std::initializer_list<Command> left) {
    std::set<Command> commands;
    for (const CommandInfo& info : commandTable()) {
        commands.insert(info.command);
    }
    for (Command command : left) {
        commands.erase(command);
    }
    return commands;
}

struct EnabledCase {
    const char* name;
    ShellState state;
    std::set<Command> enabled;
};

class ActionStatesEnabled : public ::testing::TestWithParam<EnabledCase> {};

TEST_P(ActionStatesEnabled, EnablesExactlyTheCommandsTheStateAllows) {
    // Whole sets are compared, so a command enabled by mistake fails the test just as a missing
    // one does.
    EXPECT_EQ(enabledIn(GetParam().state), GetParam().enabled);
}

// The report is the only view shown here, yet the expected set equals that of any stale study: the
// visible views have no say in enabling.
ShellState reportShown() {
    ShellState state = openedStudy(false);
    state.visibleViews = shown({View::Report});
    return state;
}

ShellState staleWithoutWindow() {
    ShellState state;
    state.resultsValid = false;
    return state;
}

// Being busy disables every command, FileExit included, with or without a study, but does not
// touch the marks.
ShellState busyWith(ShellState state) {
    state.busy = true;
    return state;
}

// HelpIndex is in none of the expected sets. StudyUpdateResults is enabled only while an open
// study has results out of date, so the valid study leaves it out as well.
INSTANTIATE_TEST_SUITE_P(
    States, ActionStatesEnabled,
    ::testing::Values(
        EnabledCase{"NoStudy", ShellState{}, kWithoutStudy},
        // Results out of date without a window change nothing: there is no study to update.
        EnabledCase{"NoStudyStaleFlag", staleWithoutWindow(), kWithoutStudy},
        EnabledCase{"ValidStudy", openedStudy(true), allBut({HelpIndex, StudyUpdateResults})},
        EnabledCase{"StaleStudy", openedStudy(false), allBut({HelpIndex})},
        EnabledCase{"ReportShownStale", reportShown(), allBut({HelpIndex})},
        EnabledCase{"BusyWithoutStudy", busyWith(ShellState{}), {}},
        EnabledCase{"BusyWithStaleStudy", busyWith(openedStudy(false)), {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CheckedCase {
    const char* name;
    ShellState state;
    std::set<Command> checked;
};

class ActionStatesChecked : public ::testing::TestWithParam<CheckedCase> {};

// Marks are independent of enabling, so these cases vary the views and the two settings while the
// validity of the results plays no part.
TEST_P(ActionStatesChecked, ChecksTheShownViewsAndTheSettingsThatAreOn) {
    EXPECT_EQ(checkedIn(GetParam().state), GetParam().checked);
}

// The given views replace those already in the state. Both settings default to true, as they do in
// a new ShellState, so a case names them only to turn one off.
ShellState with(ShellState state, ViewSet views, bool toolbar = true, bool autoUpdate = true) {
    state.visibleViews = views;
    state.toolbarVisible = toolbar;
    state.autoUpdateResults = autoUpdate;
    return state;
}

INSTANTIATE_TEST_SUITE_P(
    States, ActionStatesChecked,
    ::testing::Values(
        CheckedCase{"NoStudy", ShellState{}, {ActionShowToolbar, ConfigAutoUpdateResults}},
        // A window that is gone leaves no view checked, whatever was last seen of it.
        CheckedCase{"NoStudyStaleViews", with(ShellState{}, shown({View::Ecg, View::Graphics})),
                    {ActionShowToolbar, ConfigAutoUpdateResults}},
        CheckedCase{"SettingsOff", with(ShellState{}, {}, false, false), {}},
        CheckedCase{"JustOpened", openedStudy(true),
                    {ShowECG, ShowData, ActionShowToolbar, ConfigAutoUpdateResults}},
        CheckedCase{"GraphicsShown",
                    with(openedStudy(true), shown({View::Ecg, View::Data, View::Graphics}), true, false),
                    {ShowECG, ShowData, ShowGraphics, ActionShowToolbar}},
        CheckedCase{"ReportShown", with(openedStudy(true), shown({View::Report}), false, true),
                    {ShowReport, ConfigAutoUpdateResults}},
        // Busy leaves the marks alone: they show what is on screen.
        CheckedCase{"Busy", busyWith(with(openedStudy(true), shown({View::QT}))),
                    {ShowQT, ActionShowToolbar, ConfigAutoUpdateResults}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each view command follows its own view and no other.
TEST(ActionStates, EachViewCommandIsCheckedByItsOwnViewOnly) {
    for (const CommandInfo& shownCommand : commandTable()) {
        // Commands without a view key, such as the settings, open no view and are passed over here
        // and in the inner loop.
        if (shownCommand.viewKey.empty()) {
            continue;
        }
        ShellState state = openedStudy(true);
        // Every key in the table must be one that viewOf knows, since its result is dereferenced
        // directly.
        state.visibleViews = shown({*viewOf(shownCommand.viewKey)});
        for (const CommandInfo& info : commandTable()) {
            if (!info.viewKey.empty()) {
                // With a single view shown, exactly one command may be checked in each round; two
                // commands sharing a view would fail here.
                EXPECT_EQ(actionState(info.command, state).checked, info.command == shownCommand.command)
                    << info.name << " with " << shownCommand.viewKey << " shown";
            }
        }
    }
}

} // namespace
} // namespace zazudi::app
