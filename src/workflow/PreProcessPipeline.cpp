#include "workflow/PreProcessPipeline.h"

#include "database/StudyFiles.h"
#include "platform/Folders.h"
#include "platform/ZazudiError.h"
#include "study/TZazudiStudy.h"
#include "workflow/IProgressObserver.h"
#include "workflow/MainsFilterCoefficients.h"
#include "workflow/RecorderVersion.h"

namespace zazudi::workflow {
namespace {

constexpr signed char kMark = static_cast<signed char>(signal::TSignal::kPacemakerMark);

// The mains table for a rate; null for a rate the recorders do not use.
const std::vector<double>* mainsTable(int samplingRateHz, PreProcessOptions::Mains mains) {
    static const std::vector<double> lowPass(mainsFilterCoefficients::lowPass100Hz.begin(),
                                             mainsFilterCoefficients::lowPass100Hz.end());
    static const std::vector<double> notch50(mainsFilterCoefficients::notch50Hz.begin(),
                                             mainsFilterCoefficients::notch50Hz.end());
    static const std::vector<double> notch60(mainsFilterCoefficients::notch60Hz.begin(),
                                             mainsFilterCoefficients::notch60Hz.end());
    if (samplingRateHz == 100) return &lowPass;
    if (samplingRateHz == 250) return mains == PreProcessOptions::Mains::hz50 ? &notch50 : &notch60;
    return nullptr;
}

// Holds one block of every channel of a signal locked for as long as it lives.
class LockedBlocks {
public:
    LockedBlocks(signal::TSignal& source, int block) : source_(source), block_(block) {
        for (int c = 0; c < source_.getChannelCount(); ++c) {
            const auto* values = static_cast<const signed char*>(source_.lockBlock(c, block_));
            if (!values) throw platform::ZazudiError("error reading file", "bloque de la señal pre-procesada");
            channels_[static_cast<std::size_t>(c)] = values;
            ++locked_;
        }
    }
    ~LockedBlocks() {
        for (int c = 0; c < locked_; ++c) source_.unlockBlock(c, block_);
    }
    LockedBlocks(const LockedBlocks&) = delete;
    LockedBlocks& operator=(const LockedBlocks&) = delete;

    const signed char* const* arrays() const noexcept { return channels_.data(); }

private:
    signal::TSignal& source_;
    int block_;
    int locked_ = 0;
    std::array<const signed char*, signal::TSignal::kMaxChannels> channels_{};
};

} // namespace

PreProcessPipeline::~PreProcessPipeline() { clearFilterPipeline(); }

bool PreProcessPipeline::holdsWholeRecording(const signal::TSignal& copy, const signal::TSignal& recording) {
    return copy.getSampleCount() > 0 && copy.getSampleCount() == recording.getSampleCount() &&
           copy.getChannelCount() == recording.getChannelCount();
}

void PreProcessPipeline::setStudy(study::TZazudiStudy* study) {
    clearFilterPipeline();
    trailingFrames_.clear();
    study_ = study;
    if (!study_ || !study_->signal) return;
    trailingFrames_ = readTrailingFrames(database::studyFilePath(platform::dataFolder(), study_->studyID, ".ecg"),
                                         static_cast<int>(database::kEcgHeaderBytes), *study_->signal);
}

signal::TSignal* PreProcessPipeline::getOutput() const noexcept {
    if (pacemakerCopySignal_) return pacemakerCopySignal_.get();
    if (noiseSignal_) return noiseSignal_.get();
    return amplifySignal_.get();
}

void PreProcessPipeline::rebuildFilterPipeline() {
    if (!study_ || !study_->signal) return;
    if (options_.denoise && !mainsTable(study_->signal->getSamplingRate(), options_.mains)) {
        throw platform::ZazudiError("TFormPreProcess::rebuildFilterPipeline : unsupported sampling rate");
    }
    clearFilterPipeline();
    try {
        buildStages();
    } catch (...) {
        clearFilterPipeline();
        throw;
    }
}

void PreProcessPipeline::buildStages() {
    signal::TSignal& recording = *study_->signal;
    const std::string_view version = recorderVersion(*study_);
    const bool pacemaker = handlesPacemaker(version);
    // Every stage takes the mark over from the one it reads, so the study signal gets it first.
    recording.setDeviceVersion(std::string(version));
    input_ = std::make_unique<WholeRecording>(&recording, trailingFrames_);
    signal::TSignal* current = input_.get();

    if (pacemaker) {
        pacemakerRemovalFilter_ = std::make_unique<signal::TPacemakerRemovalFilter<signed char, signed char>>(kMark);
        pacemakerRemovalSignal_ = std::make_unique<Stage>(current, pacemakerRemovalFilter_.get());
        current = pacemakerRemovalSignal_.get();
    }

    std::array<const signal::TFilter<signed char, signed char>*, signal::TSignal::kMaxChannels> perChannel{};
    for (int c = 0; c < recording.getChannelCount(); ++c) {
        const auto index = static_cast<std::size_t>(c);
        amplifyFilters_[index] = std::make_unique<signal::TAmplifyFilter<signed char, signed char>>(options_.gainFactor(c));
        perChannel[index] = amplifyFilters_[index].get();
    }
    amplifySignal_ = std::make_unique<Stage>(
        current, std::span<const signal::TFilter<signed char, signed char>* const>(
                     perChannel.data(), static_cast<std::size_t>(recording.getChannelCount())));
    current = amplifySignal_.get();

    if (options_.denoise) {
        const std::vector<double>& table = *mainsTable(recording.getSamplingRate(), options_.mains);
        noiseFilter_ = std::make_unique<signal::TConvolutionFilter<signed char, signed char>>(
            table.data(), static_cast<int>(table.size()));
        noiseSignal_ = std::make_unique<Stage>(current, noiseFilter_.get());
        current = noiseSignal_.get();
    }

    if (pacemaker) {
        // A cleared channel gets no marks back.
        int mask = 0;
        for (int c = 0; c < recording.getChannelCount(); ++c) {
            if (options_.gainFactor(c) != 0.0) mask |= 1 << c;
        }
        pacemakerCopyFilter_ = std::make_unique<signal::TPacemakerCopyFilter<signed char, signed char>>(
            kMark, input_.get(), mask);
        pacemakerCopySignal_ = std::make_unique<Stage>(current, pacemakerCopyFilter_.get());
    }
}

void PreProcessPipeline::clearFilterPipeline() noexcept {
    pacemakerCopySignal_.reset();
    pacemakerCopyFilter_.reset();
    noiseSignal_.reset();
    noiseFilter_.reset();
    amplifySignal_.reset();
    for (auto& filter : amplifyFilters_) filter.reset();
    pacemakerRemovalSignal_.reset();
    pacemakerRemovalFilter_.reset();
    input_.reset();
}

bool PreProcessPipeline::applyPipeline(signal::TSignal& outputSignal, IProgressObserver* observer) {
    if (!getOutput()) throw platform::ZazudiError("TFormPreProcess::applyPipeline : no hay cadena de filtros");
    cancelRequested_ = false;
    const int wholeBlocks = study_->signal->getBlockCount();
    const int blockSize = study_->signal->getBlockSize();
    const int trailing = input_->getTrailingFrameCount();
    const int units = wholeBlocks + (trailing > 0 ? 1 : 0);
    for (int i = 0; i < units && !cancelRequested_; ++i) {
        appendBlock(*getOutput(), i, i < wholeBlocks ? blockSize : trailing, outputSignal);
        if (observer) observer->progress((i + 1) * 100 / units);
    }
    return !cancelRequested_;
}

void PreProcessPipeline::appendBlock(signal::TSignal& source, int block, int frames,
                                     signal::TSignal& outputSignal) const {
    const LockedBlocks locked(source, block);
    outputSignal.appendChannels(locked.arrays(), frames);
}

} // namespace zazudi::workflow
