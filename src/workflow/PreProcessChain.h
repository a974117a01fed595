#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "signal/SharedBlock.h"
#include "signal/TAmplifyFilter.h"
#include "signal/TConvolutionFilter.h"
#include "signal/TGeneratedSignal.h"
#include "signal/TPacemakerCopyFilter.h"
#include "signal/TPacemakerRemovalFilter.h"
#include "workflow/PreProcessOptions.h"
#include "workflow/WholeRecording.h"

namespace zazudi::workflow {

// Whether "Filtrar señal" has a mains filter for recordings of this rate: 100 and 250 Hz, the
// recorders' rates.
bool filtersMainsAt(int samplingRateHz);

// The pre-processing stages over a study's recording, each present only when needed and each
// reading the one before:
//   1. pacemaker marks replaced by the mean of their neighbours (recorders from version 3 on);
//   2. every channel amplified by its gain factor (always; -128 becomes -127);
//   3. the mains filter ("Filtrar señal");
//   4. the marks of the recording copied back, into channels that were not cleared.
// The chain starts from the recording with its trailing partial block readable, so its output
// holds every frame of the recording, not only its whole blocks. Building creates objects only; a
// block is computed when a reader first locks it. A channel's output depends on that channel
// alone. Single-threaded, as its signals are: another thread takes a twin of its own.
class PreProcessChain {
public:
    // recording: the study's signal; not owned, it must outlive the chain. Its pacemaker mark is set
    // from recorderVersion first, since every stage takes the mark over from the one it reads.
    // trailingFrames: as readTrailingFrames gives them. "Filtrar señal" on a recording at a rate
    // filtersMainsAt refuses throws, translated, that the signal cannot be filtered, before the
    // recording is touched.
    PreProcessChain(signal::TSignal* recording, std::vector<signed char> trailingFrames,
                    const PreProcessOptions& options, std::string_view recorderVersion);
    ~PreProcessChain();
    PreProcessChain(const PreProcessChain&) = delete;
    PreProcessChain& operator=(const PreProcessChain&) = delete;

    // The same chain over a reader of its own of the recording file (read only, the samples after
    // headerBytes), shaped as this chain's recording: for another thread. Throws what opening the
    // file throws.
    std::unique_ptr<PreProcessChain> twinOverOwnReader(const std::filesystem::path& file, int headerBytes) const;

    // The last stage.
    signal::TSignal& output() noexcept { return *output_; }
    // The output's block of a channel, held for the caller; throws "error reading file" where the
    // output has no such block.
    signal::SharedBlock<signed char> shareOutputBlock(int channel, int block);
    // Frames of the trailing partial block that the output holds, 0 when none.
    int trailingFrameCount() const noexcept { return input_->getTrailingFrameCount(); }

private:
    using Stage = signal::TGeneratedSignal<signed char, signed char>;

    PreProcessChain(std::unique_ptr<signal::TSignal> ownRecording, std::vector<signed char> trailingFrames,
                    const PreProcessOptions& options, std::string_view recorderVersion);

    PreProcessOptions options_;
    std::string recorderVersion_;
    // Declared in the order of building: each is destroyed before what it reads.
    std::unique_ptr<signal::TSignal> ownRecording_;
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
    Stage* output_ = nullptr;
};

} // namespace zazudi::workflow
