#pragma once

#include <memory>
#include <vector>

#include "signal/TSignal.h"
#include "workflow/PreProcessChain.h"
#include "workflow/PreProcessOptions.h"

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::workflow {

class IProgressObserver;
class PreProcessWorkers;

// The machinery behind the pre-processing dialog: a PreProcessChain over the study's signal, built
// from the dialog's options, and the loop that copies the chain's output into the new recording
// file, block by block.
//
// No user interface: the dialog passes its options, shows getOutput() after each rebuild and hears
// the copy's progress through an observer, from which it may request the cancel. The calling
// thread alone touches the pipeline; with setThreads, worker threads of the copy's own compute
// blocks ahead, and they end before applyPipeline returns or throws.
class PreProcessPipeline {
public:
    PreProcessPipeline() = default;
    ~PreProcessPipeline();
    PreProcessPipeline(const PreProcessPipeline&) = delete;
    PreProcessPipeline& operator=(const PreProcessPipeline&) = delete;

    // The study whose signal is the chain's input, or null. Reads the trailing frames of the
    // study's recording file in the data folder (see readTrailingFrames, whose errors it throws).
    // Does not rebuild.
    void setStudy(study::TZazudiStudy* study);
    study::TZazudiStudy* getStudy() const noexcept { return study_; }
    // Taken at the next rebuild.
    void setOptions(const PreProcessOptions& options) { options_ = options; }
    const PreProcessOptions& getOptions() const noexcept { return options_; }

    // Builds the chain anew from the options and the study, in place of the one it had; nothing
    // without a study. Sets the study signal's pacemaker mark from the recorder version.
    // "Filtrar señal" on a recording at a rate without a mains filter throws that the signal cannot
    // be filtered (translated) and keeps the chain it had.
    void rebuildFilterPipeline();
    // The options and the chain built from them; when the chain cannot be built, both stay as they
    // were, so that what is shown and written never differ from the options.
    void changeOptions(const PreProcessOptions& options);
    void clearFilterPipeline() noexcept { chain_.reset(); }
    // The last present stage: what the preview shows and the copy writes; null without a chain.
    signal::TSignal* getOutput() const noexcept { return chain_ ? &chain_->output() : nullptr; }

    // Threads the copy may use, the calling one included; 1 (the default) computes every block in
    // the calling thread. With more, up to min(threads - 1, channel count) workers compute the
    // channels' blocks ahead, each over a reader of its own of the study's recording file, and
    // the calling thread appends them: the copy is the same, byte for byte. They copy the chain
    // as it stood when the copy began, so a rebuild from the observer does not reach them.
    void setThreads(int threads) noexcept { threads_ = threads < 1 ? 1 : threads; }

    // Appends the chain's output to outputSignal block by block (the channels of one block per
    // append), the frames of the trailing partial block last, telling the observer after each.
    // The output is taken anew for every block, so a rebuild from the observer is safe. Clears an
    // earlier cancel request first; true when it ran to the end, false when a cancel request made
    // it stop after the block in hand. Throws when there is no chain, and what computing or
    // appending a block throws, at that block.
    bool applyPipeline(signal::TSignal& outputSignal, IProgressObserver* observer);
    void requestCancel() noexcept { cancelRequested_ = true; }
    bool isCancelRequested() const noexcept { return cancelRequested_; }

    // Whether a written copy may take the place of the recording: it holds as many frames as the
    // recording, and at least one.
    static bool holdsWholeRecording(const signal::TSignal& copy, const signal::TSignal& recording);

private:
    std::unique_ptr<PreProcessWorkers> startWorkers(int blocks) const;

    study::TZazudiStudy* study_ = nullptr;
    std::vector<signed char> trailingFrames_;
    PreProcessOptions options_;
    int threads_ = 1;
    bool cancelRequested_ = false;
    std::unique_ptr<PreProcessChain> chain_;
};

} // namespace zazudi::workflow
