#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "beats/DetectionChain.h"
#include "beats/TECGWaveletTransform.h"
#include "signal/TPacemakerRemovalFilter.h"
#include "workflow/WholeRecording.h"

namespace zazudi::workflow {

// The signals the road detects beats on, over a study's recording: the recording with its trailing
// partial block readable, brought to the analysis rate (resampled; or, at that rate from a recorder
// that marks pacemaker pulses, cleared of the marks), and the wavelet transform of that.
class RecordingDetectionChain : public beats::DetectionChain {
public:
    // input: the study's signal; not owned, it must outlive the chain. trailingFrames: as
    // readTrailingFrames gives them.
    RecordingDetectionChain(signal::TSignal* input, std::vector<signed char> trailingFrames, bool removePacemakerMarks);
    ~RecordingDetectionChain() override;

    // The same chain over a reader of its own of the recording file (read only), shaped as `like`,
    // the study's signal over that file: for another thread. Throws what opening the file throws.
    static std::unique_ptr<RecordingDetectionChain> overOwnReader(const std::filesystem::path& file, int headerBytes,
                                                                  const signal::TSignal& like,
                                                                  std::vector<signed char> trailingFrames,
                                                                  bool removePacemakerMarks);

    signal::TSignal& examined() override { return derived_ ? *derived_ : *recording_; }
    beats::TWaveletTransform& transform() override { return *transform_; }
    // The study's own samples, pacemaker marks and all.
    WholeRecording& recording() noexcept { return *recording_; }

private:
    RecordingDetectionChain(std::unique_ptr<signal::TSignal> ownInput, std::vector<signed char> trailingFrames,
                            bool removePacemakerMarks);

    // Declared in the order of building: each is destroyed before what it reads.
    std::unique_ptr<signal::TSignal> ownInput_;
    std::unique_ptr<WholeRecording> recording_;
    std::unique_ptr<signal::TPacemakerRemovalFilter<signed char, signed char>> removal_;
    std::unique_ptr<signal::TSignal> derived_;
    std::unique_ptr<beats::TECGWaveletTransform> transform_;
};

} // namespace zazudi::workflow
