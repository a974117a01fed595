#pragma once

#include <memory>

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::workflow {

class IRoadDialogs;
class IStudyWindowHost;
class StudyAnalyses;

// The road that runs the chain; it decides the log sentences and where the chain differs: the
// new-study road logs every stage, opens the study again after the manual ST measures and marks
// the heart-rate extremes; reprocessing logs the end of its pre-processing; opening logs nothing.
enum class ChainRoad { newStudy, opening, reprocessing, import };

// The stages from the process-now question to the display stage, shared by every road that
// brings a study to its window (and by the imports, which stop after processing): the question,
// pre-processing (its files as preProcessRecording handles them), processing with its question on
// an incomplete run, the manual ST measures, the analyses and their results, the heart-rate
// extreme events and the study window. Each stage works on the study the chain holds; a stage
// that ends the road closes the study and gives false, leaving it stored as the stage left it.
//
// Whatever ends the chain, a study that no study window holds is closed, its analyses first: at
// the latest when the chain goes (failures of that close are logged). Failures of the stages
// reach the caller. The dialogs, the boxes (platform prompts) and the window host are the shell's.
class PreparationChain {
public:
    PreparationChain(database::TZazudiDatabase& database, IRoadDialogs& dialogs, IStudyWindowHost& host,
                     ChainRoad road);
    ~PreparationChain();
    PreparationChain(const PreparationChain&) = delete;
    PreparationChain& operator=(const PreparationChain&) = delete;

    // The open study the stages work on (null for none); the chain closes it unless a window
    // takes it.
    void setStudy(study::TZazudiStudy* study) noexcept { study_ = study; }
    study::TZazudiStudy* getStudy() const noexcept { return study_; }
    // Whether the display stage handed the study to a window.
    bool isShown() const noexcept { return shown_; }

    // Every stage from the process-now question to the display stage; false when one ended it.
    bool runFromProcessNow();
    // Every stage from pre-processing to the display stage (reprocessing asks no question).
    bool runFromPreProcessing();
    // The analysis and display stages, for a study processed before. A study whose event file was
    // made anew gets the heart-rate extremes it lacks marked again from the new results.
    void runFromAnalysis(bool markMissingExtremes);

    bool askProcessNow();
    bool preProcess();
    // Sets the study processed and saves it, unless the run was incomplete and the user stops.
    bool process();
    void measureST();
    void analyse();
    void markExtremes();
    void display();

    // Closes the study unless a window holds it, its analyses first; failures are logged.
    void closeUnheld() noexcept;

private:
    void log(const char* text) const;
    void closeStudy();

    database::TZazudiDatabase& database_;
    IRoadDialogs& dialogs_;
    IStudyWindowHost& host_;
    ChainRoad road_;
    study::TZazudiStudy* study_ = nullptr;
    std::unique_ptr<StudyAnalyses> analyses_;
    bool shown_ = false;
};

} // namespace zazudi::workflow
