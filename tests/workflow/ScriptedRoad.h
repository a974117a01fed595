#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "workflow/IRoadDialogs.h"
#include "workflow/IStudyWindowHost.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::database {
class TZazudiDatabase;
}

// The roads' dialogs and window host for tests: dialogs that answer from a script (the acquisition,
// pre-processing and processing dialogs do their work headless, as the real ones would before
// closing with that answer), and a host whose "windows" hold the studies until the host goes.
namespace zazudi::test {

class ScriptedRoadDialogs : public workflow::IRoadDialogs {
public:
    std::optional<std::int32_t> chosenStudy;
    // Runs while the open-study dialog is shown.
    std::function<void()> onChooseStudy;
    bool acceptStudyData = true;
    // Runs as the study data dialog closes (the card taken out, a fault armed).
    std::function<void()> onStudyData;
    bool completeAcquisition = true;  // otherwise the copy is cancelled after its first block
    bool acquisitionThrows = false;   // the card or the file gives way before the copy
    // Leaves on the study what the user chose in the pre-processing dialog (pacemaker analysis, gains).
    std::function<void(study::TZazudiStudy&)> preProcessChoices;
    workflow::DialogResult preProcessResult = workflow::DialogResult::ok;
    // Runs as the pre-processing dialog closes.
    std::function<void()> onPreProcessed;
    workflow::DialogResult processResult = workflow::DialogResult::ok;

    // What was shown.
    std::vector<workflow::NewStudyDataRequest> studyDataRequests;
    int acquisitions = 0, eventDownloads = 0, cardClearings = 0, preProcessings = 0, processings = 0, stDialogs = 0;

    std::optional<std::int32_t> chooseStudy() override {
        if (onChooseStudy) onChooseStudy();
        return chosenStudy;
    }
    std::optional<workflow::StudyDataAnswer> newStudyData(const workflow::NewStudyDataRequest& request) override;
    workflow::DialogResult acquire(study::TZazudiStudy& study, std::shared_ptr<signal::TSource> source) override;
    bool downloadEvents(study::TZazudiStudy&) override {
        ++eventDownloads;
        return true;
    }
    void clearRecorder() override { ++cardClearings; }
    workflow::DialogResult preProcess(study::TZazudiStudy& study, signal::TSignal& output) override;
    workflow::DialogResult process(study::TZazudiStudy& study) override;
    bool measureST(study::TZazudiStudy&) override {
        ++stDialogs;
        return false;
    }
};

class FakeWindowHost : public workflow::IStudyWindowHost {
public:
    explicit FakeWindowHost(database::TZazudiDatabase& database) : database_(database) {}
    // Closes the windows' studies, analyses first, as closing the windows would.
    ~FakeWindowHost();
    FakeWindowHost(const FakeWindowHost&) = delete;
    FakeWindowHost& operator=(const FakeWindowHost&) = delete;

    void showStudy(study::TZazudiStudy& study, std::unique_ptr<workflow::StudyAnalyses> analyses) override;
    study::TZazudiStudy* activeStudy() override;
    void updateStudyResults(study::TZazudiStudy& study) override;
    bool closeStudyWindow(study::TZazudiStudy& study) override;
    void repaintHome() override { ++homeRepaints; }
    void setBusy(bool busy) override { busyChanges.push_back(busy); }

    struct Window {
        study::TZazudiStudy* study;
        std::unique_ptr<workflow::StudyAnalyses> analyses;
    };
    std::vector<Window> windows;
    int resultsUpdates = 0;
    int homeRepaints = 0;
    std::vector<bool> busyChanges;

private:
    database::TZazudiDatabase& database_;
};

} // namespace zazudi::test
