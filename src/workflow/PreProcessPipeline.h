#pragma once

#include <array>
#include <memory>
#include <vector>

#include "signal/TAmplifyFilter.h"
#include "signal/TConvolutionFilter.h"
#include "signal/TGeneratedSignal.h"
#include "signal/TPacemakerCopyFilter.h"
#include "signal/TPacemakerRemovalFilter.h"
#include "workflow/PreProcessOptions.h"
#include "workflow/WholeRecording.h"

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::workflow {

class IProgressObserver;

// The machinery behind the pre-processing dialog: a chain of lazily computed stages over the
// study's signal, built from the dialog's options, and the loop that copies the chain's output into
// the new recording file. Stages, each present only when needed and each reading the one before:
//   1. pacemaker marks replaced by the mean of their neighbours (recorders from version 3 on);
//   2. every channel amplified by its gain factor (always; -128 becomes -127);
//   3. the mains filter ("Filtrar señal");
//   4. the marks of the study's signal copied back, into channels that were not cleared.
// Building creates objects only; a block is computed when the preview draws it or the loop copies
// it. The chain starts from the study's recording with its trailing partial block readable, so
// the copy holds every frame of the recording, not only its whole blocks.
//
// No user interface: the dialog passes its options, shows getOutput() after each rebuild and hears
// the copy's progress through an observer, from which it may request the cancel. Single-threaded.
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

    // Discards the chain and builds it anew from the options and the study; nothing without a
    // study. Sets the study signal's pacemaker mark from the recorder version. "Filtrar señal" on a
    // recording of neither 100 nor 250 Hz throws "TFormPreProcess::rebuildFilterPipeline :
    // unsupported sampling rate" before anything is discarded.
    void rebuildFilterPipeline();
    // Deletes every stage, later stages first, each signal before the filter it uses.
    void clearFilterPipeline() noexcept;
    // The last present stage: what the preview shows and the copy writes; null without a chain.
    signal::TSignal* getOutput() const noexcept;

    // Appends the chain's output to outputSignal block by block (the channels of one block per
    // append), the frames of the trailing partial block last, telling the observer after each.
    // The output is taken anew for every block, so a rebuild from the observer is safe. Clears an
    // earlier cancel request first; true when it ran to the end, false when a cancel request made
    // it stop after the block in hand. Throws when there is no chain.
    bool applyPipeline(signal::TSignal& outputSignal, IProgressObserver* observer);
    void requestCancel() noexcept { cancelRequested_ = true; }
    bool isCancelRequested() const noexcept { return cancelRequested_; }

    // Whether a written copy may take the place of the recording: it holds as many frames as the
    // recording, and at least one.
    static bool holdsWholeRecording(const signal::TSignal& copy, const signal::TSignal& recording);

private:
    using Stage = signal::TGeneratedSignal<signed char, signed char>;

    void buildStages();
    void appendBlock(signal::TSignal& source, int block, int frames, signal::TSignal& outputSignal) const;

    study::TZazudiStudy* study_ = nullptr;
    std::vector<signed char> trailingFrames_;
    PreProcessOptions options_;
    bool cancelRequested_ = false;

    std::unique_ptr<WholeRecording> input_;
    std::unique_ptr<signal::TPacemakerRemovalFilter<signed char, signed char>> pacemakerRemovalFilter_;
    std::unique_ptr<Stage> pacemakerRemovalSignal_;
    std::array<std::unique_ptr<signal::TAmplifyFilter<signed char, signed char>>, signal::TSignal::kMaxChannels>
        amplifyFilters_;
    std::unique_ptr<Stage> amplifySignal_;
    std::unique_ptr<signal::TConvolutionFilter<signed char, signed char>> noiseFilter_;
    std::unique_ptr<Stage> noiseSignal_;
    std::unique_ptr<signal::TPacemakerCopyFilter<signed char, signed char>> pacemakerCopyFilter_;
    std::unique_ptr<Stage> pacemakerCopySignal_;
};

} // namespace zazudi::workflow
