#pragma once

#include "workflow/ProcessingParameters.h"

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::workflow {

class IProcessingObserver;

// What the processing dialog does at "Iniciar": brings the study's signal to the analysis rate of
// 250 Hz (resampled; or, at 250 Hz from a recorder of version 3 on, cleared of pacemaker marks),
// runs the wavelet QRS detector over the range block by block, lets the clustering classifier group
// the beats into classes and label them, and leaves the beats in the study's beat list and the
// classes in its classification. The study's state and its saving are the caller's.
//
// No user interface: the dialog hears the run through the observer and requests the cancel from
// there. A cancel ends the detection after the block in hand; the beats found so far are still
// classified, and the run reports false. Single use.
class ProcessingRun {
public:
    // The analysis rate of every beat, measure and analysis.
    static constexpr int kAnalysisRateHz = 250;
    // The caps of the examined range: 23 h 36 min for "24 hs." on a recording of more than 24
    // started hours, two days for a selection.
    static constexpr double kDayCapS = 84960.0;
    static constexpr double kTwoDaysCapS = 172800.0;

    ProcessingRun(study::TZazudiStudy& study, const ProcessingParameters& parameters)
        : study_(study), parameters_(parameters) {}

    // True when it ran to its end without a cancel request. A failure is logged and told to the
    // observer (which may be null), the beats appended so far stay, the classificator does not
    // finish, and the result is false. Never throws.
    bool run(IProcessingObserver* observer);
    void requestCancel() noexcept { cancelled_ = true; }
    // Threads the run may use, the calling one included: from 2 on, the channels' detection runs in
    // threads of its own beside the measuring and clustering; 1 runs everything in the calling
    // thread. The beats and classes are the same either way. By default, one per processor core.
    void setThreads(int threads) noexcept { threads_ = threads < 1 ? 1 : threads; }
    int getThreads() const noexcept { return threads_; }
    static int defaultThreads() noexcept;
    bool isCancelled() const noexcept { return cancelled_; }

    // The end of the examined range once the run has set it (0 replaced, caps applied), s.
    double getEndTime() const noexcept { return endTime_; }

    // Where the detection loop stops: the parameters' end, or the recording's duration for an end
    // of 0; with "24 hs." on a recording of more than 24 started hours at most kDayCapS after the
    // start; with a selection at most kTwoDaysCapS after it. "48 hs." examines every sample.
    static double examinedEndTime(const ProcessingParameters& parameters, double durationS, int signalHourCount);

private:
    void process(IProcessingObserver* observer);

    study::TZazudiStudy& study_;
    ProcessingParameters parameters_;
    double endTime_ = 0.0;
    int threads_ = defaultThreads();
    bool cancelled_ = false;
};

} // namespace zazudi::workflow
