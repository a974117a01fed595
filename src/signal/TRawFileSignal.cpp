#include "signal/TRawFileSignal.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include <immintrin.h>

#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "signal/SignalErrors.h"

namespace zazudi::signal {
namespace {

// A recording's frames hold a byte per channel. With four channels or fewer, eight frames lie
// within 32 bytes: a channel's eight samples are picked out of them, or eight samples of each
// channel put into them, by the processor's byte shuffle, 16 bytes of output at a time. The shuffle
// takes one 16-byte vector at a time: each of the two gets the indices of its own bytes, and the
// lanes of the other's are cleared (the high bit set).
class BytePicks {
public:
    // index[i] (0 .. 31) of the 32 bytes of two vectors goes to lane i.
    explicit BytePicks(const std::array<int, 16>& index) {
        alignas(16) signed char low[16];
        alignas(16) signed char high[16];
        for (std::size_t i = 0; i < 16; ++i) {
            low[i] = static_cast<signed char>(index[i] < 16 ? index[i] : -128);
            high[i] = static_cast<signed char>(index[i] >= 16 ? index[i] - 16 : -128);
        }
        low_ = _mm_load_si128(reinterpret_cast<const __m128i*>(low));
        high_ = _mm_load_si128(reinterpret_cast<const __m128i*>(high));
    }

    // The 16 picked bytes of the 32 at bytes.
    __attribute__((target("ssse3"))) __m128i from(const signed char* bytes) const {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16));
        return _mm_or_si128(_mm_shuffle_epi8(low, low_), _mm_shuffle_epi8(high, high_));
    }

private:
    __m128i low_;
    __m128i high_;
};

bool shufflesBytes() {
    static const bool available = __builtin_cpu_supports("ssse3");
    return available;
}

// The samples of a channel picked out eight at a time while the 32 bytes read stay within the
// frames; returns how many.
__attribute__((target("ssse3")))
int pickEightsOfChannel(const signed char* frames, std::size_t frameBytes, int channels, int channel, int count,
                        signed char* out) {
    std::array<int, 16> index{};
    for (int lane = 0; lane < 8; ++lane) index[static_cast<std::size_t>(lane)] = channel + lane * channels;
    const BytePicks picks(index);
    int i = 0;
    for (; i + 8 <= count && static_cast<std::size_t>(i) * channels + 32 <= frameBytes; i += 8) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), picks.from(frames + static_cast<std::size_t>(i) * channels));
    }
    return i;
}

// out[i] = frames[channel + i x channels] for i below count.
void pickChannel(const signed char* frames, std::size_t frameBytes, int channels, int channel, int count,
                 signed char* out) {
    int i = channels <= 4 && shufflesBytes() ? pickEightsOfChannel(frames, frameBytes, channels, channel, count, out) : 0;
    for (; i < count; ++i) out[i] = frames[channel + static_cast<std::size_t>(i) * channels];
}

// Eight frames at a time from eight samples of each channel laid side by side; returns how many.
__attribute__((target("ssse3")))
std::size_t interleaveEights(const signed char* const channelArrays[], int channels, std::size_t frames,
                             signed char* out) {
    const int frameBytes = 8 * channels;
    std::array<std::array<int, 16>, 2> index{};
    for (int b = 0; b < frameBytes; ++b) {
        index[static_cast<std::size_t>(b / 16)][static_cast<std::size_t>(b % 16)] = 8 * (b % channels) + b / channels;
    }
    const BytePicks first(index[0]);
    const BytePicks second(index[1]);
    std::size_t i = 0;
    for (; i + 8 <= frames; i += 8) {
        alignas(16) signed char samples[32] = {};
        for (int c = 0; c < channels; ++c) std::memcpy(samples + 8 * c, channelArrays[c] + i, 8);
        signed char* target = out + i * static_cast<std::size_t>(channels);
        const __m128i low = first.from(samples);
        std::memcpy(target, &low, static_cast<std::size_t>(std::min(frameBytes, 16)));
        if (frameBytes > 16) {
            const __m128i high = second.from(samples);
            std::memcpy(target + 16, &high, static_cast<std::size_t>(frameBytes - 16));
        }
    }
    return i;
}

// out[i x channels + c] = channelArrays[c][i] for i below frames.
void interleaveFrames(const signed char* const channelArrays[], int channels, std::size_t frames,
                      signed char* out) {
    std::size_t i = channels <= 4 && shufflesBytes() ? interleaveEights(channelArrays, channels, frames, out) : 0;
    for (; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) out[i * static_cast<std::size_t>(channels) + c] = channelArrays[c][i];
    }
}

} // namespace

template <typename T>
TRawFileSignal<T>::TRawFileSignal(const std::filesystem::path& path, int channelCount, int samplingRate,
                                  int headerSize, int mode)
    : path_(path), headerSize_(std::max(headerSize, 0)) {
    static_assert(sizeof(T) == 1, "the recording file holds one byte per sample");
    if (mode != kOpenExisting && mode != kCreate && mode != kReplace && mode != kReadOnly) throw platform::ZazudiError(errors::kInvalidOpenMode);
    // Checked before the file is touched, so that a refused creation never empties a file.
    this->setChannelCount(channelCount);
    this->setSamplingRate(samplingRate);
    this->setBlockSize(kBlockSize);
    this->setSampleWidth(8);
    this->setResolution(8);
    this->setRange(-1.0, 1.0);
    this->setPacemaker(false);
    frameBuffer_.resize(static_cast<std::size_t>(channelCount) * kBlockSize);
    if (mode == kOpenExisting || mode == kReadOnly) {
        file_ = platform::BinaryFile(path, mode == kReadOnly ? platform::BinaryFile::Mode::ReadOnly
                                                             : platform::BinaryFile::Mode::OpenExisting);
        const std::uint64_t size = file_.size();
        if (size < static_cast<std::uint64_t>(headerSize_)) {
            throw platform::ZazudiError(
                "error reading file",
                platform::trWith("%s: %s bytes, menos que su cabecera de %s",
                                 {path.string(), platform::formatInt(static_cast<long long>(size)),
                                  platform::formatInt(headerSize_)}));
        }
        setLengthFromFileSize(size);
    } else {
        file_ = platform::BinaryFile(path, mode == kCreate ? platform::BinaryFile::Mode::CreateOrTruncate
                                                           : platform::BinaryFile::Mode::CreateReplacement);
        const std::vector<char> zeros(static_cast<std::size_t>(headerSize_), '\0');
        file_.writeAt(0, zeros.data(), zeros.size());
        setLengthFromFileSize(zeros.size());
    }
}

template <typename T>
std::unique_ptr<TRawFileSignal<T>> TRawFileSignal<T>::openReaderLike(const std::filesystem::path& path,
                                                                     int headerSize, const TSignal& like) {
    auto reader = std::make_unique<TRawFileSignal>(path, like.getChannelCount(), like.getSamplingRate(), headerSize,
                                                   kReadOnly);
    reader->setResolution(like.getResolution());
    reader->setPacemaker(like.getPacemaker());
    reader->setPacemakerMark(like.getPacemakerMark());
    for (int c = 0; c < like.getChannelCount(); ++c) {
        const TChannel& channel = *like.getChannel(c);
        reader->getChannel(c)->setName(channel.getName());
        reader->getChannel(c)->setRange(channel.getMinimum(), channel.getMaximum());
    }
    return reader;
}

template <typename T>
void TRawFileSignal<T>::setLengthFromFileSize(std::uint64_t fileSize) {
    const std::uint64_t samples = (fileSize - static_cast<std::uint64_t>(headerSize_)) /
                                  static_cast<std::uint64_t>(this->getChannelCount());
    const std::uint64_t blocks = samples / kBlockSize;
    if (blocks > static_cast<std::uint64_t>(TSignal::kMaxBlocks)) {
        throw platform::ZazudiError(errors::kRecordingTooLong, path_.string());
    }
    this->setLength(static_cast<int>(samples), static_cast<int>(blocks));
    fileSize_ = fileSize;
}

template <typename T>
int TRawFileSignal<T>::readHeader(void* buffer, int length) const {
    const int count = std::clamp(length, 0, headerSize_);
    return static_cast<int>(file_.readAt(0, buffer, static_cast<std::size_t>(count)));
}

template <typename T>
void TRawFileSignal<T>::writeHeader(const void* buffer, int length) {
    std::vector<char> area(static_cast<std::size_t>(headerSize_), '\0');
    const int count = std::clamp(length, 0, headerSize_);
    if (count > 0) std::memcpy(area.data(), buffer, static_cast<std::size_t>(count));
    file_.writeAt(0, area.data(), area.size());
}

template <typename T>
void TRawFileSignal<T>::appendInterleaved(const signed char frames[], int byteCount) {
    appendBytes(frames, static_cast<std::uint64_t>(std::max(byteCount, 0)));
}

template <typename T>
void TRawFileSignal<T>::appendChannels(const signed char* const channelArrays[], int samplesPerChannel) {
    const int channels = this->getChannelCount();
    const std::size_t frames = static_cast<std::size_t>(std::max(samplesPerChannel, 0));
    const std::size_t bytes = frames * static_cast<std::size_t>(channels);
    const auto interleaved = std::make_unique_for_overwrite<signed char[]>(bytes);
    interleaveFrames(channelArrays, channels, frames, interleaved.get());
    appendBytes(interleaved.get(), bytes);
}

template <typename T>
void TRawFileSignal<T>::appendBytes(const signed char* bytes, std::uint64_t byteCount) {
    const std::uint64_t newSize = fileSize_ + byteCount;
    const std::uint64_t blocks = (newSize - static_cast<std::uint64_t>(headerSize_)) /
                                 static_cast<std::uint64_t>(this->getChannelCount()) / kBlockSize;
    if (blocks > static_cast<std::uint64_t>(TSignal::kMaxBlocks)) {
        throw platform::ZazudiError(errors::kRecordingTooLong, path_.string());
    }
    if (byteCount > 0) {
        try {
            file_.writeAt(fileSize_, bytes, byteCount);
        } catch (...) {
            // A short write leaves a partial tail: cut it off, so the file holds what the signal
            // says it holds. The write's own error is the one reported.
            try {
                file_.truncate(fileSize_);
            } catch (...) {
            }
            throw;
        }
    }
    setLengthFromFileSize(newSize);
    this->notifyObservers();
}

template <typename T>
void TRawFileSignal<T>::deinterleave(const signed char frames[], T out[], int channel) const {
    pickChannel(frames, frameBuffer_.size(), this->getChannelCount(), channel, this->getBlockSize(),
                reinterpret_cast<signed char*>(out));
}

template <typename T>
void* TRawFileSignal<T>::loadBlock(int channel, int block) {
    if (block < 0 || block >= this->getBlockCount()) return nullptr;
    // The channels of a block are asked for one after the other: the frames read for the first
    // serve the others. Whole blocks never change, so only a read that fell short is not kept.
    if (block != bufferedBlock_) {
        bufferedBlock_ = -1;
        const std::uint64_t offset =
            static_cast<std::uint64_t>(headerSize_) + static_cast<std::uint64_t>(block) * frameBuffer_.size();
        const std::size_t got = file_.readAt(offset, frameBuffer_.data(), frameBuffer_.size());
        std::fill(frameBuffer_.begin() + static_cast<std::ptrdiff_t>(got), frameBuffer_.end(), 0);
        if (got == frameBuffer_.size()) bufferedBlock_ = block;
    }
    typename TBlockSignal<T>::Block values = this->newBlock();
    deinterleave(frameBuffer_.data(), values.get(), channel);
    return values.release();
}

template class TRawFileSignal<signed char>;

} // namespace zazudi::signal
