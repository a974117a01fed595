/*
 * Builds the stack of signals that beat detection reads, each layer holding a pointer to the one
 * below. WholeRecording joins the input with its trailing frames; over it comes a resampled or
 * mark-free signal when one is needed, and the wavelet transform reads whichever is on top. The
 * input is either borrowed from the caller or, through overOwnReader, a separate reader that the
 * chain owns.
 */
#include "workflow/RecordingDetectionChain.h"

#include <utility>

#include "signal/TGeneratedSignal.h"
#include "signal/TRawFileSignal.h"
#include "signal/TResampledSignal.h"
#include "workflow/ProcessingRun.h"

namespace zazudi::workflow {
namespace {

constexpr signed char kMark = static_cast<signed char>(signal::TSignal::kPacemakerMark);

} // namespace

RecordingDetectionChain::RecordingDetectionChain(signal::TSignal* input, std::vector<signed char> trailingFrames,
                                                 bool removePacemakerMarks)
    : recording_(std::make_unique<WholeRecording>(input, std::move(trailingFrames))) {
    // Resampling takes precedence: removePacemakerMarks has an effect only when the recording is
    // already at the analysis rate. At that rate without removal, derived_ stays empty and
    // examined() gives the recording itself.
    if (recording_->getSamplingRate() != ProcessingRun::kAnalysisRateHz) {
        derived_ = std::make_unique<signal::TResampledSignal<signed char>>(recording_.get(),
                                                                          ProcessingRun::kAnalysisRateHz);
    } else if (removePacemakerMarks) {
        removal_ = std::make_unique<signal::TPacemakerRemovalFilter<signed char, signed char>>(kMark);
        derived_ = std::make_unique<signal::TGeneratedSignal<signed char, signed char>>(recording_.get(), removal_.get());
    }
    // Must come last: examined() chooses by derived_, which has to be settled before the transform
    // takes its address.
    transform_ = std::make_unique<beats::TECGWaveletTransform>(&examined());
}

RecordingDetectionChain::RecordingDetectionChain(std::unique_ptr<signal::TSignal> ownInput,
                                                 std::vector<signed char> trailingFrames, bool removePacemakerMarks)
    : RecordingDetectionChain(ownInput.get(), std::move(trailingFrames), removePacemakerMarks) {
    // The pointer given to the delegated constructor stays valid, as the move changes the owner
    // and not the object. ownInput_ is the first member, so it is destroyed after the layers that
    // read it.
    ownInput_ = std::move(ownInput);
}

RecordingDetectionChain::~RecordingDetectionChain() = default;

std::unique_ptr<RecordingDetectionChain> RecordingDetectionChain::overOwnReader(const std::filesystem::path& file,
                                                                                int headerBytes,
                                                                                const signal::TSignal& like,
                                                                                std::vector<signed char> trailingFrames,
                                                                                bool removePacemakerMarks) {
    auto reader = signal::TRawFileSignal<signed char>::openReaderLike(file, headerBytes, like);
    // make_unique cannot reach the private constructor, hence the plain new, owned at once by the
    // unique_ptr.
    return std::unique_ptr<RecordingDetectionChain>(
        new RecordingDetectionChain(std::move(reader), std::move(trailingFrames), removePacemakerMarks));
}

} // namespace zazudi::workflow
