#pragma once

#include <string>

namespace zazudi::workflow {

// Hears a processing run, synchronously on the thread that runs it. The processing dialog moves
// its gauge, changes its status line and lets the message queue run from here (a click on
// "Cancelar" then reaches the run's cancel request); in the background it also sleeps here, 50 ms
// per detection block and 100 ms per classification report.
class IProcessingObserver {
public:
    // After every detection block: (time reached - start) x 100 / (end - start), truncated. The
    // last block may end after the end, so the value can pass 100.
    virtual void detectionProgress(int percent) = 0;
    // Detection is over; the beats still pending are emitted and the classes made (busy cursor).
    virtual void classificationStarted() = 0;
    // A finishing phase of the classificator: "merge", "classes" or "labeling", percent 0 to 100.
    virtual void classificationPhase(const std::string& phase, double percent) = 0;
    virtual void classificationFinished() = 0;
    // The run is about to release its objects ("Finalizando procesamiento - por favor espere...").
    virtual void finishing() = 0;
    // The run failed; the failure is logged, and message is the text for the user.
    virtual void failed(const std::string& message) = 0;

protected:
    ~IProcessingObserver() = default;
};

} // namespace zazudi::workflow
