/*
 * Makes the last, partly filled block of a recording readable along with its whole blocks.
 * readTrailingFrames fetches the leftover frames from the file, and WholeRecording serves them as
 * one extra block after those it copies from its input. displayedRecording joins the two and falls
 * back to the whole blocks when the file cannot be read. The input is borrowed and observed, so it
 * has to outlive the object built over it.
 */
#include "workflow/WholeRecording.h"

#include <algorithm>
#include <cstdint>

#include "database/StudyFiles.h"
#include "log/Traza.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "signal/TChannel.h"
#include "study/TZazudiStudy.h"

namespace zazudi::workflow {

std::vector<signed char> readTrailingFrames(const std::filesystem::path& recordingFile, int dataOffset,
                                            const signal::TSignal& recording) {
    const auto channels = static_cast<std::uint64_t>(recording.getChannelCount());
    const auto wholeFrames =
        static_cast<std::uint64_t>(recording.getBlockCount()) * static_cast<std::uint64_t>(recording.getBlockSize());
    const auto frames = static_cast<std::uint64_t>(recording.getSampleCount());
    // Returns before the file is opened, so a recording that ends on a block border needs no
    // readable file here.
    if (channels == 0 || frames <= wholeFrames) return {};

    const platform::BinaryFile file(recordingFile, platform::BinaryFile::Mode::ReadOnly);
    const std::uint64_t size = file.size();
    const auto offset = static_cast<std::uint64_t>(std::max(dataOffset, 0));
    // The size is compared with the offset first, as the unsigned subtraction would wrap around.
    // The division drops an incomplete last frame: with 3 channels, 3001 sample bytes count as
    // 1000 frames.
    if (size < offset || (size - offset) / channels != frames) {
        throw platform::ZazudiError(
            "error reading file",
            platform::trWith("%s: %s bytes no contienen las muestras del registro",
                             {recordingFile.string(), platform::formatInt(static_cast<long long>(size))}));
    }
    std::vector<signed char> tail(static_cast<std::size_t>((frames - wholeFrames) * channels));
    if (file.readAt(offset + wholeFrames * channels, tail.data(), tail.size()) != tail.size()) {
        throw platform::ZazudiError("error reading file", recordingFile.string());
    }
    return tail;
}

WholeRecording::WholeRecording(signal::TSignal* input, std::vector<signed char> trailingFrames)
    : input_(input), trailingFrames_(std::move(trailingFrames)) {
    copyShapeOf(*input_);
    setSamplingRate(input_->getSamplingRate());
    setPacemaker(input_->getPacemaker());
    const int channels = input_->getChannelCount();
    const int wholeFrames = input_->getBlockCount() * input_->getBlockSize();
    const int available = static_cast<int>(trailingFrames_.size()) / channels;
    // A recording that fills the block table has no room for one more block.
    if (input_->getBlockCount() < kMaxBlocks) {
        // Limited both by what the input lacks and by what was supplied: with 500 frames left over
        // and 300 supplied, 300 are used.
        trailingFrameCount_ = std::clamp(input_->getSampleCount() - wholeFrames, 0, available);
    }
    // The sample count is the input's even when there is no extra block, so it can exceed what the
    // blocks hold.
    setLength(input_->getSampleCount(), input_->getBlockCount() + (trailingFrameCount_ > 0 ? 1 : 0));
    input_->addObserver(this);
}

WholeRecording::~WholeRecording() {
    input_->removeObserver(this);
}

void WholeRecording::signalChanged() {
    // The input may have changed its channel count since construction; only channels present in
    // both are updated.
    const int channels = std::min(getChannelCount(), input_->getChannelCount());
    for (int c = 0; c < channels; ++c) {
        const signal::TChannel& source = *input_->getChannel(c);
        signal::TChannel& own = *getChannel(c);
        own.setName(source.getName());
        own.setRange(source.getMinimum(), source.getMaximum());
    }
}

void* WholeRecording::loadBlock(int channel, int block) {
    if (block < 0 || block >= getBlockCount() || channel < 0 || channel >= getChannelCount()) return nullptr;
    // Held by a smart pointer while it is filled, then released to the caller.
    auto values = newBlock();
    if (block < input_->getBlockCount()) {
        copyBlockOf<signed char>(input_, channel, block, values.get());
        return values.release();
    }
    const int channels = getChannelCount();
    std::fill(values.get(), values.get() + getBlockSize(), static_cast<signed char>(0));
    for (int i = 0; i < trailingFrameCount_; ++i) {
        // Frames are interleaved, so one channel's values lie a whole frame apart: frame 4 of
        // channel 1 in a 3-channel recording is at index 13.
        values[static_cast<std::size_t>(i)] = trailingFrames_[static_cast<std::size_t>(i * channels + channel)];
    }
    return values.release();
}

std::unique_ptr<WholeRecording> displayedRecording(const study::TZazudiStudy& study) {
    if (!study.signal) return nullptr;
    // Stays empty if the read throws, and the recording is then built without an extra block.
    std::vector<signed char> trailingFrames;
    try {
        trailingFrames = readTrailingFrames(database::studyFilePath(platform::dataFolder(), study.studyID, ".ecg"),
                                            static_cast<int>(database::kEcgHeaderBytes), *study.signal);
    } catch (const platform::ZazudiError& error) {
        log::Traza::getInstance().print(log::modules::GUI, "ECG: sin los últimos segundos del registro: %s (%s)",
                                        error.what(), error.detail().c_str());
    }
    return std::make_unique<WholeRecording>(study.signal, std::move(trailingFrames));
}

} // namespace zazudi::workflow
