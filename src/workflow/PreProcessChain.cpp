/*
 * Builds a line of generated signals over a recording, in which each stage pulls its blocks from
 * the one before. The constructor moves a pointer along as it adds stages, so one that is left out
 * leaves the pointer where it was. Pacemaker marks are taken out first and copied back last from
 * input_, because gain and convolution would otherwise compute with a mark as if it were a sample.
 * A twin repeats the same construction over a reader of its own.
 */
#include "workflow/PreProcessChain.h"

#include <span>
#include <utility>

#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "signal/TRawFileSignal.h"
#include "workflow/MainsFilterCoefficients.h"
#include "workflow/RecorderVersion.h"

namespace zazudi::workflow {
namespace {

constexpr signed char kMark = static_cast<signed char>(signal::TSignal::kPacemakerMark);

// The mains table for a rate; null for a rate the recorders do not use.
const std::vector<double>* mainsTable(int samplingRateHz, PreProcessOptions::Mains mains) {
    // Static, because callers get a pointer into these vectors; they are filled once, on the first
    // call.
    static const std::vector<double> lowPass(mainsFilterCoefficients::lowPass100Hz.begin(),
                                             mainsFilterCoefficients::lowPass100Hz.end());
    static const std::vector<double> notch50(mainsFilterCoefficients::notch50Hz.begin(),
                                             mainsFilterCoefficients::notch50Hz.end());
    static const std::vector<double> notch60(mainsFilterCoefficients::notch60Hz.begin(),
                                             mainsFilterCoefficients::notch60Hz.end());
    if (samplingRateHz == 100) return &lowPass;
    // At 100 Hz the mains choice has no effect. At 250 Hz whatever is not hz50 takes the 60 Hz
    // table, so unset gives notch60.
    if (samplingRateHz == 250) return mains == PreProcessOptions::Mains::hz50 ? &notch50 : &notch60;
    return nullptr;
}

} // namespace

// Whether a table exists depends on the rate alone, so either mains value would do for the
// question.
bool filtersMainsAt(int samplingRateHz) { return mainsTable(samplingRateHz, PreProcessOptions::Mains::hz50) != nullptr; }

PreProcessChain::PreProcessChain(signal::TSignal* recording, std::vector<signed char> trailingFrames,
                                 const PreProcessOptions& options, std::string_view recorderVersion)
    : options_(options), recorderVersion_(recorderVersion) {
    // May be null from here on when denoise is off; it is dereferenced only under denoise, where
    // the throw below has ruled null out.
    const std::vector<double>* table = mainsTable(recording->getSamplingRate(), options_.mains);
    if (options_.denoise && !table) {
        throw platform::ZazudiError(
            platform::trWith("La señal de %s Hz no puede filtrarse: el filtro de red es para grabaciones de 100 y 250 Hz.",
                             {platform::formatInt(recording->getSamplingRate())}));
    }
    const bool pacemaker = handlesPacemaker(recorderVersion_);
    recording->setDeviceVersion(recorderVersion_);
    input_ = std::make_unique<WholeRecording>(recording, std::move(trailingFrames));
    signal::TSignal* current = input_.get();

    if (pacemaker) {
        pacemakerRemovalFilter_ = std::make_unique<signal::TPacemakerRemovalFilter<signed char, signed char>>(kMark);
        pacemakerRemovalSignal_ = std::make_unique<Stage>(current, pacemakerRemovalFilter_.get());
        current = pacemakerRemovalSignal_.get();
    }

    const int channels = recording->getChannelCount();
    // Entries from the channel count on stay null; the span below covers only the channels the
    // recording has.
    std::array<const signal::TFilter<signed char, signed char>*, signal::TSignal::kMaxChannels> perChannel{};
    for (int c = 0; c < channels; ++c) {
        const auto index = static_cast<std::size_t>(c);
        amplifyFilters_[index] = std::make_unique<signal::TAmplifyFilter<signed char, signed char>>(options_.gainFactor(c));
        perChannel[index] = amplifyFilters_[index].get();
    }
    // Built even when each factor is 1.0, so output_ is set in every chain that gets built.
    amplifySignal_ = std::make_unique<Stage>(
        current, std::span<const signal::TFilter<signed char, signed char>* const>(perChannel.data(),
                                                                                  static_cast<std::size_t>(channels)));
    output_ = amplifySignal_.get();

    if (options_.denoise) {
        noiseFilter_ = std::make_unique<signal::TConvolutionFilter<signed char, signed char>>(
            table->data(), static_cast<int>(table->size()));
        noiseSignal_ = std::make_unique<Stage>(output_, noiseFilter_.get());
        output_ = noiseSignal_.get();
    }

    if (pacemaker) {
        // A cleared channel gets no marks back.
        int mask = 0;
        for (int c = 0; c < channels; ++c) {
            // One bit per channel that keeps its samples. With channel 1 of three cleared the
            // factors are 1.0, 0.0 and 1.0, and the mask is 1 | 4 = 5. An inverted channel has
            // -1.0 and still gets its marks.
            if (options_.gainFactor(c) != 0.0) mask |= 1 << c;
        }
        pacemakerCopyFilter_ = std::make_unique<signal::TPacemakerCopyFilter<signed char, signed char>>(
            kMark, input_.get(), mask);
        pacemakerCopySignal_ = std::make_unique<Stage>(output_, pacemakerCopyFilter_.get());
        output_ = pacemakerCopySignal_.get();
    }
}

PreProcessChain::PreProcessChain(std::unique_ptr<signal::TSignal> ownRecording, std::vector<signed char> trailingFrames,
                                 const PreProcessOptions& options, std::string_view recorderVersion)
    : PreProcessChain(ownRecording.get(), std::move(trailingFrames), options, recorderVersion) {
    // The parameter owns the reader while the other constructor runs, so the reader is freed if
    // that one throws, after the stages built over it. A delegating constructor cannot initialise
    // members itself, hence the move here.
    ownRecording_ = std::move(ownRecording);
}

PreProcessChain::~PreProcessChain() = default;

std::unique_ptr<PreProcessChain> PreProcessChain::twinOverOwnReader(const std::filesystem::path& file,
                                                                   int headerBytes) const {
    // Shaped after the recording itself, not after input_, which adds the trailing frames; those
    // are passed on from memory below.
    auto reader = signal::TRawFileSignal<signed char>::openReaderLike(file, headerBytes, *input_->getInput());
    // Plain new, because make_unique cannot reach the private constructor.
    return std::unique_ptr<PreProcessChain>(
        new PreProcessChain(std::move(reader), input_->getTrailingFrames(), options_, recorderVersion_));
}

signal::SharedBlock<signed char> PreProcessChain::shareOutputBlock(int channel, int block) {
    auto values = output_->shareBlock(channel, block);
    // A missing block becomes an exception here, so callers can use the result without testing it.
    if (!values) throw platform::ZazudiError("error reading file", platform::tr("bloque de la señal pre-procesada"));
    return values;
}

} // namespace zazudi::workflow
