#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "database/PatientData.h"
#include "database/StudyData.h"

namespace zazudi::signal {
class TSignal;
class TSource;
} // namespace zazudi::signal
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::workflow {

// How the acquisition, pre-processing and processing dialogs close (Ignore only from
// pre-processing: go on with the unchanged recording).
enum class DialogResult { ok = 1, cancel = 2, ignore = 5 };

// What the study data dialog shows of a new recording before the study exists.
struct NewStudyDataRequest {
    std::string recordingStart;  // "yyyymmddhhnnss"
    std::string recordingLength;
    std::string recordingSource;
    std::string recordingBattery;
};

// The records the study data dialog gives back when accepted.
struct StudyDataAnswer {
    database::StudyData study;
    database::PatientData patient;
};

// The modal dialogs of the roads that make, open and reprocess studies. The shell maps each to its
// dialog, shown through the modal runner; tests script them. Each call shows its dialog once and
// returns when it has closed. The study handed over is open in the database and stays the caller's.
class IRoadDialogs {
public:
    // The open-study dialog: the number of the stored study chosen, nothing when cancelled.
    virtual std::optional<std::int32_t> chooseStudy() = 0;
    // The study data dialog for a new study: the records as accepted, nothing when not accepted.
    virtual std::optional<StudyDataAnswer> newStudyData(const NewStudyDataRequest& request) = 0;
    // The acquisition dialog copies the source into the study's signal: ok when it was read to
    // its end, cancel when it was cancelled, aborted or failed (what was copied stays). The source
    // is shared: a read that hangs past an abort keeps its share until it returns, so the caller
    // lets go of its own and never frees the source under it.
    virtual DialogResult acquire(study::TZazudiStudy& study, std::shared_ptr<signal::TSource> source) = 0;
    // The patient event download into the study's event list: true when a download was tried
    // (whether it succeeded or not), false when declined. The road does not look at it.
    virtual bool downloadEvents(study::TZazudiStudy& study) = 0;
    // The card clearing dialog; its result is not looked at.
    virtual void clearRecorder() = 0;
    // The pre-processing dialog writes the study's pre-processed recording into output: ok when
    // written to its end, cancel, or ignore (go on without it).
    virtual DialogResult preProcess(study::TZazudiStudy& study, signal::TSignal& output) = 0;
    // The processing dialog: ok when processed to the end, cancel when incomplete.
    virtual DialogResult process(study::TZazudiStudy& study) = 0;
    // The manual ST dialog: true when a measuring pass was started in it.
    virtual bool measureST(study::TZazudiStudy& study) = 0;

protected:
    ~IRoadDialogs() = default;
};

} // namespace zazudi::workflow
