/*
 * Copies a study's recording through a PreProcessChain into another signal. The calls have an
 * order: setStudy loads the input and drops the old chain, rebuildFilterPipeline or changeOptions
 * builds one, and applyPipeline then appends one block of all channels at a time. The blocks come
 * from the chain itself or, with more than one thread, from PreProcessWorkers running twins of it.
 */
#include "workflow/PreProcessPipeline.h"

#include <array>

#include "database/StudyFiles.h"
#include "platform/Folders.h"
#include "platform/ZazudiError.h"
#include "study/TZazudiStudy.h"
#include "workflow/IProgressObserver.h"
#include "workflow/PreProcessWorkers.h"
#include "workflow/RecorderVersion.h"

namespace zazudi::workflow {

PreProcessPipeline::~PreProcessPipeline() = default;

bool PreProcessPipeline::holdsWholeRecording(const signal::TSignal& copy, const signal::TSignal& recording) {
    // Two empty signals have equal counts, so the first test is what refuses an empty copy.
    return copy.getSampleCount() > 0 && copy.getSampleCount() == recording.getSampleCount() &&
           copy.getChannelCount() == recording.getChannelCount();
}

void PreProcessPipeline::setStudy(study::TZazudiStudy* study) {
    // The chain points at the former study's signal, so it goes first. The frames are emptied too:
    // if reading the new ones throws, none of the former study remain.
    clearFilterPipeline();
    trailingFrames_.clear();
    study_ = study;
    if (!study_ || !study_->signal) return;
    trailingFrames_ = readTrailingFrames(database::studyFilePath(platform::dataFolder(), study_->studyID, ".ecg"),
                                         static_cast<int>(database::kEcgHeaderBytes), *study_->signal);
}

void PreProcessPipeline::rebuildFilterPipeline() {
    if (!study_ || !study_->signal) return;
    // Built before the chain it replaces goes, which thus stays when building throws.
    chain_ = std::make_unique<PreProcessChain>(study_->signal, trailingFrames_, options_, recorderVersion(*study_));
}

void PreProcessPipeline::changeOptions(const PreProcessOptions& options) {
    // A failed rebuild leaves the old chain in place, so the old options are put back to match it.
    const PreProcessOptions before = options_;
    options_ = options;
    try {
        rebuildFilterPipeline();
    } catch (...) {
        options_ = before;
        throw;
    }
}

bool PreProcessPipeline::applyPipeline(signal::TSignal& outputSignal, IProgressObserver* observer) {
    if (!getOutput()) throw platform::ZazudiError("TFormPreProcess::applyPipeline : no hay cadena de filtros");
    cancelRequested_ = false;
    const int wholeBlocks = study_->signal->getBlockCount();
    const int blockSize = study_->signal->getBlockSize();
    const int channels = study_->signal->getChannelCount();
    const int trailing = chain_->trailingFrameCount();
    // The partial block counts as one unit more: 10 whole blocks and 37 trailing frames make 11
    // units, and progress runs from 100 / 11 = 9 to 100. With no units the loop is skipped and the
    // result is true.
    const int units = wholeBlocks + (trailing > 0 ? 1 : 0);
    // Declared here, so that leaving by any way stops and joins them.
    const std::unique_ptr<PreProcessWorkers> workers = startWorkers(units);
    for (int i = 0; i < units && !cancelRequested_; ++i) {
        // Holds the shared blocks until the append is done, since arrays has only bare pointers
        // into them.
        std::array<signal::SharedBlock<signed char>, signal::TSignal::kMaxChannels> blocks;
        std::array<const signed char*, signal::TSignal::kMaxChannels> arrays{};
        for (int c = 0; c < channels; ++c) {
            const auto index = static_cast<std::size_t>(c);
            // The chain is asked anew for every block: the observer may have rebuilt it.
            blocks[index] = workers ? workers->take(c, i) : chain_->shareOutputBlock(c, i);
            arrays[index] = blocks[index].get();
        }
        outputSignal.appendChannels(arrays.data(), i < wholeBlocks ? blockSize : trailing);
        if (observer) observer->progress((i + 1) * 100 / units);
    }
    return !cancelRequested_;
}

std::unique_ptr<PreProcessWorkers> PreProcessPipeline::startWorkers(int blocks) const {
    // Null tells applyPipeline to compute the blocks itself.
    if (threads_ < 2 || blocks == 0) return nullptr;
    const auto file = database::studyFilePath(platform::dataFolder(), study_->studyID, ".ecg");
    const int headerBytes = static_cast<int>(database::kEcgHeaderBytes);
    // The lambda refers to local variables, so it may be called only while the PreProcessWorkers
    // constructor runs. One thread is taken off because the calling thread counts as one.
    return std::make_unique<PreProcessWorkers>([&] { return chain_->twinOverOwnReader(file, headerBytes); },
                                               threads_ - 1, study_->signal->getChannelCount(), blocks);
}

} // namespace zazudi::workflow
