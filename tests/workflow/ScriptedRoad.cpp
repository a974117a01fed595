/*
 * Plays the user's part in the road tests, without a screen. The dialogs count each call and do
 * the real work of copying, filtering and processing when their script says so, then return the
 * scripted result. The host keeps each shown study together with its analyses, and closes them in
 * the order a window would: analyses first, then the study they were made for.
 */
#include "ScriptedRoad.h"

#include "database/TZazudiDatabase.h"
#include "platform/ZazudiError.h"
#include "study/TZazudiStudy.h"
#include "workflow/AcquisitionRun.h"
#include "workflow/IAnalysisProgressPanel.h"
#include "workflow/IProgressObserver.h"
#include "workflow/PreProcessPipeline.h"
#include "workflow/ProcessingRun.h"
#include "workflow/ResultsUpdate.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::test {
namespace {

// Cancels the copy once it has reported its first block.
class CancelAfterFirstBlock : public workflow::IProgressObserver {
public:
    explicit CancelAfterFirstBlock(workflow::AcquisitionRun& run) : run_(run) {}
    // Called from inside the copy, so the request is made while the run is under way.
    void progress(int) override { run_.requestCancel(); }

private:
    workflow::AcquisitionRun& run_;
};

class NoPanel : public workflow::IAnalysisProgressPanel {
public:
    void setRange(int, int maximum) override { maximum_ = maximum; }
    void setPosition(int) override {}
    int getMaximum() const override { return maximum_; }
    void showPanel() override {}
    void hidePanel() override {}

private:
    int maximum_ = 0;
};

} // namespace

std::optional<workflow::StudyDataAnswer> ScriptedRoadDialogs::newStudyData(const workflow::NewStudyDataRequest& request) {
    studyDataRequests.push_back(request);
    // Runs before the answer is chosen, so also for a dialog that is then refused.
    if (onStudyData) onStudyData();
    if (!acceptStudyData) return std::nullopt;
    workflow::StudyDataAnswer answer;
    answer.study.recordingDateTime = request.recordingStart;
    answer.patient.name = "Ana";
    answer.patient.surname = "Pérez";
    return answer;
}

workflow::DialogResult ScriptedRoadDialogs::acquire(study::TZazudiStudy& study,
                                                    std::shared_ptr<signal::TSource> source) {
    ++acquisitions;
    if (acquisitionThrows) throw platform::ZazudiError("error reading file", "la grabación se cortó");
    workflow::AcquisitionRun run(*source, *study.signal);
    CancelAfterFirstBlock cancel(run);
    // Without an observer nobody asks to cancel, and the copy runs to its end.
    const auto outcome = run.run(completeAcquisition ? nullptr : &cancel);
    return outcome == workflow::AcquisitionRun::Outcome::completed ? workflow::DialogResult::ok
                                                                    : workflow::DialogResult::cancel;
}

workflow::DialogResult ScriptedRoadDialogs::preProcess(study::TZazudiStudy& study, signal::TSignal& output) {
    ++preProcessings;
    if (preProcessChoices) preProcessChoices(study);
    // With another result the output signal is left as it was given.
    if (preProcessResult == workflow::DialogResult::ok) {
        workflow::PreProcessPipeline pipeline;
        pipeline.setStudy(&study);
        pipeline.rebuildFilterPipeline();
        pipeline.applyPipeline(output, nullptr);
    }
    // The output is already written here, and the hook runs whatever the result.
    if (onPreProcessed) onPreProcessed();
    return preProcessResult;
}

workflow::DialogResult ScriptedRoadDialogs::process(study::TZazudiStudy& study) {
    ++processings;
    // A cancelled processing leaves the study untouched.
    if (processResult == workflow::DialogResult::ok) workflow::ProcessingRun(study, {}).run(nullptr);
    return processResult;
}

FakeWindowHost::~FakeWindowHost() {
    for (Window& window : windows) {
        // The analyses go first, so that they do not outlive their study.
        window.analyses.reset();
        database_.closeStudy(window.study);
    }
}

void FakeWindowHost::showStudy(study::TZazudiStudy& study, std::unique_ptr<workflow::StudyAnalyses> analyses) {
    windows.push_back({&study, std::move(analyses)});
}

// The study shown last counts as the active one; null when there is no window.
study::TZazudiStudy* FakeWindowHost::activeStudy() { return windows.empty() ? nullptr : windows.back().study; }

void FakeWindowHost::updateStudyResults(study::TZazudiStudy& study) {
    ++resultsUpdates;
    NoPanel panel;
    workflow::updateStudyResults(study, panel);
}

bool FakeWindowHost::closeStudyWindow(study::TZazudiStudy& study) {
    for (auto it = windows.begin(); it != windows.end(); ++it) {
        if (it->study != &study) continue;
        it->analyses.reset();
        database_.closeStudy(it->study);
        // Erasing invalidates the iterator, so the method returns at once. False tells that no
        // window held the study.
        windows.erase(it);
        return true;
    }
    return false;
}

} // namespace zazudi::test
