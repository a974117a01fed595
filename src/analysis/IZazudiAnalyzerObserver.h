#pragma once

namespace zazudi::analysis {

// Hears one analyzer pass: the main window's progress bar. Called synchronously on the thread
// that runs the pass, in the order the observers were added.
class IZazudiAnalyzerObserver {
public:
    // The pass starts, every analysis already begun. total: the beats of the classification's
    // morphology classes (unclassified beats are not in it, so progress may pass it).
    virtual void begin(int total) = 0;
    // count valid beats analysed so far; only at multiples of 1000.
    virtual void progress(int count) = 0;
    // The pass is over, every analysis already ended.
    virtual void end() = 0;

protected:
    // The analyzer never deletes an observer.
    ~IZazudiAnalyzerObserver() = default;
};

} // namespace zazudi::analysis
