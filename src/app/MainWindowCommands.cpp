/*
 * Decides what the main window does with a command and when a study's results are recomputed
 * without being asked. A command is checked against a fresh snapshot of the window, logged, and
 * then either handled by the rules here or handed to the surface. Manual, automatic and report
 * updates go through one function, which marks the update as running and remembers the studies
 * whose update failed. That memory keeps the automatic update from repeating a failure until the
 * study is edited or an update succeeds.
 */
#include "app/MainWindowCommands.h"

#include <exception>
#include <string>

#include "app/IMainWindowSurface.h"
#include "app/IStudyWindowView.h"
#include "app/ViewStepping.h"
#include "log/Traza.h"
#include "platform/Translator.h"
#include "platform/UserMessages.h"
#include "study/TZazudiStudy.h"

namespace zazudi::app {

namespace {

void logLine(const char* text) {
    log::Traza::getInstance().printText(log::modules::GUI, text);
}

// Sets a flag for its scope, also when the scope is left by an exception.
class FlagScope {
public:
    // Clears the flag at the end instead of restoring an earlier value, so two scopes over the
    // same flag must not be nested.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

} // namespace

ShellState MainWindowCommands::state() const {
    ShellState state;
    state.toolbarVisible = surface_.isToolbarVisible();
    state.autoUpdateResults = autoUpdateResults_;
    state.busy = surface_.isBusy();
    if (IStudyWindowView* window = surface_.currentStudyWindow()) {
        state.studyWindow = true;
        state.resultsValid = window->shownStudy().resultsValid;
        // The bit number is the View's value, the same numbering automaticUpdateDue uses to walk
        // the views.
        for (std::size_t i = 0; i < kViewCount; ++i) {
            state.visibleViews.set(i, window->isViewVisible(viewKey(static_cast<View>(i))));
        }
    }
    return state;
}

ActionState MainWindowCommands::actionState(Command command) const {
    return app::actionState(command, state());
}

bool MainWindowCommands::automaticUpdateDue() const {
    // The updating_ test stops a refresh that arrives while results are being recomputed from
    // starting a second run inside the first.
    if (updating_ || !autoUpdateResults_ || surface_.isBusy()) {
        return false;
    }
    IStudyWindowView* window = surface_.currentStudyWindow();
    if (!window) {
        return false;
    }
    const study::TZazudiStudy& study = window->shownStudy();
    // A failed study stays out of date, so without the second test each refresh would run the
    // update and show its error again.
    if (study.resultsValid || failedSinceEdit_.contains(&study)) {
        return false;
    }
    for (std::size_t i = 0; i < kViewCount; ++i) {
        const auto view = static_cast<View>(i);
        // Stale results are left alone while no visible view presents them; the work waits until
        // such a view is shown.
        if (presentsResults(view) && window->isViewVisible(viewKey(view))) {
            return true;
        }
    }
    return false;
}

void MainWindowCommands::refresh() {
    if (!automaticUpdateDue()) {
        return;
    }
    // The window needs no null test here: automaticUpdateDue returns true only when there is one.
    study::TZazudiStudy& study = surface_.currentStudyWindow()->shownStudy();
    std::string failure;
    try {
        updateResults(study);
        return;
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = platform::tr("Error no especificado");
    }
    log::Traza::getInstance().print(log::modules::GUI, "Actualizacion automatica de resultados fallida: %s",
                                    failure.c_str());
    // The failure ends here as a message, unlike in a command the user gave, where the exception
    // leaves execute. By now updateResults has recorded the study, so the next refresh keeps
    // quiet.
    platform::userMessages().showError(platform::tr("Error al actualizar los resultados: ") + failure);
}

bool MainWindowCommands::execute(Command command) {
    if (!actionState(command).enabled) {
        return false;
    }
    const CommandInfo& info = commandInfo(command);
    if (!info.logLine.empty()) {
        // Logged before the command acts, so the line is there even if run throws.
        log::Traza::getInstance().printText(log::modules::GUI, info.logLine);
    }
    run(command);
    return true;
}

void MainWindowCommands::studyEdited(const study::TZazudiStudy& study) {
    failedSinceEdit_.erase(&study);
}

void MainWindowCommands::studyClosed(const study::TZazudiStudy* study) {
    // The pointer serves only as a key and is not dereferenced. It must go when the study does, or
    // a later study at the same address would inherit the failure.
    failedSinceEdit_.erase(study);
}

void MainWindowCommands::run(Command command) {
    const CommandInfo& info = commandInfo(command);
    IStudyWindowView* window = surface_.currentStudyWindow();
    // ShowReport has a view key too, so its case must come before the general toggle below, which
    // would show the report without updating the results.
    switch (command) {
    case Command::ShowReport:
        if (!window) {
            logLine("BORRARfMain.Falla al crear child");
            return;
        }
        showReport(*window);
        return;
    case Command::ActionNextView:
    case Command::ActionPreviousView:
        if (window) {
            stepView(command, *window);
        }
        return;
    case Command::ActionShowToolbar:
        surface_.setToolbarVisible(!surface_.isToolbarVisible());
        return;
    case Command::ConfigAutoUpdateResults:
        autoUpdateResults_ = !autoUpdateResults_;
        return;
    case Command::FileSaveReport:
        if (window) {
            runReportCommand(*window, "saveReport");
        }
        return;
    case Command::FilePrintReport:
        if (window) {
            runReportCommand(*window, "printReport");
        }
        return;
    case Command::StudyUpdateResults:
        if (window) {
            study::TZazudiStudy& study = window->shownStudy();
            updateResults(study);
            // Reached only when the update succeeded; an exception skips the write to the files.
            surface_.flushStudy(study);
        }
        return;
    case Command::StudyRecalcST:
        // A pass started changes the beats' ST measures however it ended: the results follow.
        if (window && surface_.measureST(window->shownStudy())) {
            updateResults(window->shownStudy());
        }
        return;
    default:
        break;
    }
    if (!info.viewKey.empty()) {
        if (window) {
            toggleView(command, *window);
        }
        return;
    }
    surface_.runCommand(command);
}

void MainWindowCommands::toggleView(Command command, IStudyWindowView& window) {
    const std::string_view key = commandInfo(command).viewKey;
    if (window.isViewVisible(key)) {
        window.hideView(key);
    } else {
        window.showView(key);
    }
}

void MainWindowCommands::stepView(Command command, IStudyWindowView& window) {
    // Takes a fresh snapshot, so the step starts from the views visible now.
    const ShellState now = state();
    const ViewStep step = command == Command::ActionNextView ? nextViewStep(now.visibleViews)
                                                             : previousViewStep(now.visibleViews);
    if (step.action == ViewStep::Action::Show) {
        window.showView(viewKey(step.view));
    } else {
        window.hideView(viewKey(step.view));
    }
}

void MainWindowCommands::showReport(IStudyWindowView& window) {
    const std::string_view report = viewKey(View::Report);
    if (window.isViewVisible(report)) {
        logLine("BORRARfMain.Oculta el informe");
        window.hideView(report);
        return;
    }
    // The report is always built from up-to-date results, whatever the automatic setting says.
    study::TZazudiStudy& study = window.shownStudy();
    if (!study.resultsValid) {
        logLine("BORRARfMain.Actualiza los resultados del informe");
        // If this throws, the report is not shown.
        updateResults(study);
    }
    logLine("BORRARfMain.Muestra el informe");
    window.showView(report);
}

void MainWindowCommands::runReportCommand(IStudyWindowView& window, const char* key) {
    const std::string_view report = viewKey(View::Report);
    // A report already shown is saved or printed as it stands; otherwise it is built first, from
    // up-to-date results.
    if (!window.isViewVisible(report)) {
        study::TZazudiStudy& study = window.shownStudy();
        if (!study.resultsValid) {
            updateResults(study);
        }
        // The report view stays open after the save or print.
        window.showView(report);
    }
    window.executeCommand(key);
}

void MainWindowCommands::updateResults(study::TZazudiStudy& study) {
    FlagScope updating(updating_);
    try {
        surface_.updateStudyResults(study);
    } catch (...) {
        // Recorded for updates the user asked for as well, so the automatic one does not retry
        // right after them.
        failedSinceEdit_.insert(&study);
        throw;
    }
    failedSinceEdit_.erase(&study);
}

} // namespace zazudi::app
