#include "workflow/WholeRecording.h"

#include <algorithm>
#include <cstdint>

#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"

namespace zazudi::workflow {

std::vector<signed char> readTrailingFrames(const std::filesystem::path& recordingFile, int dataOffset,
                                            const signal::TSignal& recording) {
    const auto channels = static_cast<std::uint64_t>(recording.getChannelCount());
    const auto wholeFrames =
        static_cast<std::uint64_t>(recording.getBlockCount()) * static_cast<std::uint64_t>(recording.getBlockSize());
    const auto frames = static_cast<std::uint64_t>(recording.getSampleCount());
    if (channels == 0 || frames <= wholeFrames) return {};

    const platform::BinaryFile file(recordingFile, platform::BinaryFile::Mode::ReadOnly);
    const std::uint64_t size = file.size();
    const auto offset = static_cast<std::uint64_t>(std::max(dataOffset, 0));
    if (size < offset || (size - offset) / channels != frames) {
        throw platform::ZazudiError("error reading file", recordingFile.string() + ": " +
                                                              platform::formatInt(static_cast<long long>(size)) +
                                                              " bytes do not hold the recording's frames");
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
        trailingFrameCount_ = std::clamp(input_->getSampleCount() - wholeFrames, 0, available);
    }
    setLength(input_->getSampleCount(), input_->getBlockCount() + (trailingFrameCount_ > 0 ? 1 : 0));
}

void* WholeRecording::loadBlock(int channel, int block) {
    if (block < 0 || block >= getBlockCount() || channel < 0 || channel >= getChannelCount()) return nullptr;
    auto values = newBlock();
    if (block < input_->getBlockCount()) {
        copyBlockOf<signed char>(input_, channel, block, values.get());
        return values.release();
    }
    const int channels = getChannelCount();
    std::fill(values.get(), values.get() + getBlockSize(), static_cast<signed char>(0));
    for (int i = 0; i < trailingFrameCount_; ++i) {
        values[static_cast<std::size_t>(i)] = trailingFrames_[static_cast<std::size_t>(i * channels + channel)];
    }
    return values.release();
}

} // namespace zazudi::workflow
