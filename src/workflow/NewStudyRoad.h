#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "workflow/RecordingInput.h"

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::workflow {

class IRoadObserver;
class StudyAnalyses;

// The road of a new study without its dialogs: the database creates the study from the recording
// input; the source is copied into the study's recording in 8192-byte reads; the pre-processing
// chain (no option chosen) writes a new recording that takes the place of the acquired one once it
// holds every frame of it; processing detects, clusters and classifies the beats; the study is
// saved processed, closed and opened again; its eleven analyses are made and the results update
// runs them; the study's files are written. Each stage logs the sentences of the workstation's
// road, on the calling thread.
//
// The study stays open with its analyses and results until close (or the road's end of life), for
// the caller to read. Single use.
class NewStudyRoad {
public:
    // The database must outlive the road; the observer may be null.
    NewStudyRoad(database::TZazudiDatabase& database, IRoadObserver* observer);
    // Closes the study as close does; a failure can only be logged here.
    ~NewStudyRoad();
    NewStudyRoad(const NewStudyRoad&) = delete;
    NewStudyRoad& operator=(const NewStudyRoad&) = delete;

    // True with the study processed and analysed. False when a cancel request stopped it: during
    // the acquisition the study is deleted (as an import does); later it stays stored acquired,
    // closed, its recording untouched by an unfinished pre-processing. A failure throws with the
    // study as far as it got: deleted, its records and files, when its creation or acquisition
    // failed (the study stored acquired included), otherwise stored and closed.
    bool run(RecordingInput input);
    // Stops the stage in hand after its current block, and the road after that stage.
    void requestCancel();
    // Threads the road may use, the calling one included (see PreProcessPipeline::setThreads and
    // ProcessingRun::setThreads); taken by the stages that start after the call.
    void setThreads(int threads) noexcept { threads_ = threads < 1 ? 1 : threads; }
    int getThreads() const noexcept { return threads_; }

    // The open study, null before the road made it and after close.
    study::TZazudiStudy* getStudy() const noexcept { return study_; }
    // The number of the study made, 0 before.
    std::int32_t getStudyId() const noexcept { return studyId_; }

    // Takes the analyses off the study and closes it, which writes its files; nothing when closed.
    void close();

private:
    class Reporter;

    void create(RecordingInput& input);
    bool acquire(signal::TSource& source);
    bool preProcess();
    bool process();
    void analyse();
    void save();
    void reopen();
    void closeAfterFailure() noexcept;
    // Removes the study before it was stored acquired; a failure can only be logged.
    void discard() noexcept;

    database::TZazudiDatabase& database_;
    std::unique_ptr<Reporter> reporter_;
    study::TZazudiStudy* study_ = nullptr;
    std::int32_t studyId_ = 0;
    std::unique_ptr<StudyAnalyses> analyses_;
    std::function<void()> cancelStage_;
    int threads_;
    bool cancelRequested_ = false;
};

} // namespace zazudi::workflow
