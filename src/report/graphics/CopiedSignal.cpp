/*
 * Takes a span of samples out of a live signal and serves it back through the signal interface, or
 * carries it through a text state and back. Both ways of making a copy fill one flat array,
 * channel after channel, in either the 8-bit or the 16-bit vector; the other vector stays empty.
 * Readers give indices of the source, and the subtraction of first_ turns them into array
 * positions. Writing and reading the state must follow the same field order, since the text is
 * consumed strictly in sequence.
 */
#include "report/graphics/CopiedSignal.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "report/graphics/StateText.h"
#include "signal/TChannel.h"

namespace zazudi::report::graphics {
namespace {

constexpr int kBlockSize = 4096;

// A sample value as the copy keeps it: truncated toward zero, within the kept width.
template <typename T>
T keep(double value) {
    // NaN has to go before the clamp: it compares false with both limits, would pass through, and
    // its cast to an integer is undefined. For signed char, 300.7 becomes 127 and -3.9 becomes -3.
    if (std::isnan(value)) return 0;
    const double limited = std::clamp(value, double(std::numeric_limits<T>::min()), double(std::numeric_limits<T>::max()));
    return static_cast<T>(limited);
}

} // namespace

// With 10000 samples in the source, first 9000 and count 4000 keep 1000 samples; a first past the
// end or a negative count keeps none. The 64-bit subtraction holds even for a negative first.
CopiedSignal::CopiedSignal(signal::TSignal& source, const std::vector<int>& channels, int first, int count)
    : TSignal(typeid(signed char)),
      first_(first),
      // The span stops at the source's last sample: past it the copy, like the recording, has none.
      count_(static_cast<int>(std::clamp<std::int64_t>(std::int64_t(source.getSampleCount()) - first, 0, std::max(0, count)))),
      eightBit_(source.getSampleWidth() <= 8 && source.getBlockSampleType() == typeid(signed char)) {
    // The channels must exist before the loop below asks for them by position k, which is the
    // place in the list and not the source's channel index.
    setChannelCount(static_cast<int>(channels.size()));
    setSamplingRate(source.getSamplingRate());
    setSampleWidth(source.getSampleWidth());
    setSpan();
    setResolution(source.getResolution());
    setPacemakerMark(source.getPacemakerMark());
    std::vector<double> buffer(static_cast<std::size_t>(count_));
    (eightBit_ ? narrow_.resize(channels.size() * buffer.size()) : wide_.resize(channels.size() * buffer.size()));
    for (std::size_t k = 0; k < channels.size(); ++k) {
        const signal::TChannel* from = source.getChannel(channels[k]);
        signal::TChannel* to = getChannel(static_cast<int>(k));
        if (from != nullptr) {
            to->setName(cutChannelName(from->getName()));
            to->setRange(from->getMinimum(), from->getMaximum());
        }
        // An empty span still carries the channel names and ranges set above.
        if (count_ == 0) continue;
        source.getSamples(channels[k], first_, count_, buffer.data());
        // Each channel takes one run of count_ values: with 1000 samples per channel, channel 2
        // starts at 2000.
        const std::size_t base = k * buffer.size();
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            if (eightBit_) {
                narrow_[base + i] = keep<signed char>(buffer[i]);
            } else {
                wide_[base + i] = keep<std::int16_t>(buffer[i]);
            }
        }
    }
}

// Gives readState a copy of the right size with every sample zero; the caller fills in the
// samples, rates and channel details afterwards.
CopiedSignal::CopiedSignal(int channels, int first, int count, bool eightBit)
    : TSignal(typeid(signed char)), first_(first), count_(count), eightBit_(eightBit) {
    setChannelCount(channels);
    setSpan();
    const auto total = static_cast<std::size_t>(channels) * static_cast<std::size_t>(count);
    (eightBit_ ? narrow_.resize(total) : wide_.resize(total));
}

void CopiedSignal::setSpan() {
    setBlockSize(kBlockSize);
    // Indices before the source's start read 0: the copy's own length ends with its span.
    const std::int64_t end = std::max<std::int64_t>(0, std::int64_t(first_) + count_);
    // The length counts from index 0 of the source, not from first_: a span of 500 samples from
    // 1000 gives a length of 1500. A span that lies wholly before index 0 gives 0.
    setLength(static_cast<int>(end), static_cast<int>(end / kBlockSize));
}

// The blocks are released here because freeBlock is virtual: once the base destructor runs, this
// class's override can no longer be reached.
CopiedSignal::~CopiedSignal() { freeAllBlocks(); }

void CopiedSignal::writeState(StateTextWriter& out) const {
    const int channels = getChannelCount();
    out.integer(channels);
    out.integer(count_);
    out.integer(first_);
    out.flag(eightBit_);
    for (int channel = 0; channel < channels; ++channel)
        for (std::int64_t i = 0; i < count_; ++i) out.integer(at(channel, first_ + i));
    out.integer(getSamplingRate());
    out.integer(getResolution());
    out.integer(getPacemakerMark());
    out.integer(getSampleWidth());
    // A channel without details still writes a name and two numbers, so that the fields after it
    // keep their places.
    for (int channel = 0; channel < channels; ++channel) {
        const signal::TChannel* info = getChannel(channel);
        out.text(info != nullptr ? info->getName() : std::string());
        out.number(info != nullptr ? info->getMinimum() : 0.0);
        out.number(info != nullptr ? info->getMaximum() : 0.0);
    }
}

std::shared_ptr<CopiedSignal> CopiedSignal::readState(StateTextReader& in) {
    constexpr long long kMostIndex = std::numeric_limits<int>::max();
    const auto channels = static_cast<int>(in.integer(1, 4));
    const auto count = static_cast<int>(in.count(static_cast<std::size_t>(channels)));
    // The upper limit leaves room for the span, so that first + count still fits an int.
    const auto first = static_cast<int>(in.integer(-kMostIndex, kMostIndex - count));
    const bool eightBit = in.flag();
    std::shared_ptr<CopiedSignal> copy(new CopiedSignal(channels, first, count, eightBit));
    // The limits follow the kept width, so the casts below cannot change a value: an 8-bit copy
    // accepts -128 to 127 only.
    const long long lowest = eightBit ? std::numeric_limits<signed char>::min() : std::numeric_limits<std::int16_t>::min();
    const long long highest = eightBit ? std::numeric_limits<signed char>::max() : std::numeric_limits<std::int16_t>::max();
    for (std::size_t i = 0; i < static_cast<std::size_t>(channels) * static_cast<std::size_t>(count); ++i) {
        const long long value = in.integer(lowest, highest);
        if (eightBit) {
            copy->narrow_[i] = static_cast<signed char>(value);
        } else {
            copy->wide_[i] = static_cast<std::int16_t>(value);
        }
    }
    copy->setSamplingRate(static_cast<int>(in.integer(1, 100000)));
    copy->setResolution(static_cast<int>(in.integer(1, 32)));
    copy->setPacemakerMark(static_cast<int>(in.integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    copy->setSampleWidth(static_cast<int>(in.integer(1, 32)));
    for (int channel = 0; channel < channels; ++channel) {
        signal::TChannel* info = copy->getChannel(channel);
        std::string name = in.text(kNameLength);
        const double minimum = in.number();
        const double maximum = in.number();
        // Skipped only after its three fields are read; otherwise the next channel would start in
        // the middle of this one's.
        if (info == nullptr) continue;
        info->setName(std::move(name));
        info->setRange(minimum, maximum);
    }
    return copy;
}

// The one place where a source index becomes an array position, for single samples. The index is
// 64 bits wide so that a caller may add an offset to an int without overflow.
int CopiedSignal::at(int channel, std::int64_t index) const {
    const std::int64_t i = index - first_;
    if (channel < 0 || channel >= getChannelCount() || i < 0 || i >= count_) return 0;
    const std::size_t position = static_cast<std::size_t>(channel) * static_cast<std::size_t>(count_) + static_cast<std::size_t>(i);
    return eightBit_ ? narrow_[position] : wide_[position];
}

int CopiedSignal::getSample(int channel, int index) { return at(channel, index); }

void CopiedSignal::getSamples(int channel, int start, int count, double out[]) {
    if (count <= 0) return;
    // Zeros outside the copy, then the copied span in one pass (the renderers read whole lines).
    std::fill(out, out + count, 0.0);
    if (channel < 0 || channel >= getChannelCount()) return;
    // The overlap of the request with the copy. For a copy of 500 samples from 1000, a request for
    // 300 from 900 gives from 1000 and to 1200: 200 values land at out + 100, and the first 100
    // stay zero.
    const std::int64_t from = std::max<std::int64_t>(start, first_);
    const std::int64_t to = std::min<std::int64_t>(std::int64_t(start) + count, std::int64_t(first_) + count_);
    if (from >= to) return;
    const std::size_t base = static_cast<std::size_t>(channel) * static_cast<std::size_t>(count_) + static_cast<std::size_t>(from - first_);
    double* target = out + (from - start);
    const auto n = static_cast<std::size_t>(to - from);
    if (eightBit_) {
        std::copy(narrow_.begin() + static_cast<std::ptrdiff_t>(base), narrow_.begin() + static_cast<std::ptrdiff_t>(base + n), target);
    } else {
        std::copy(wide_.begin() + static_cast<std::ptrdiff_t>(base), wide_.begin() + static_cast<std::ptrdiff_t>(base + n), target);
    }
}

void CopiedSignal::getSampleRange(int channel, int start, int count, double& min, double& max) {
    // Starts from the first sample, so a count of 1 or less returns that sample as both limits.
    // Indices outside the span take part as 0 and can widen the range.
    min = max = at(channel, start);
    for (int k = 1; k < count; ++k) {
        const double value = at(channel, std::int64_t(start) + k);
        min = std::min(min, value);
        max = std::max(max, value);
    }
}

// The renderers read through getSample and getSamples; a block is built only for a reader that
// asks for one.
void* CopiedSignal::loadBlock(int channel, int block) {
    if (block < 0 || block >= getBlockCount()) return nullptr;
    auto* values = new signed char[kBlockSize];
    const std::int64_t start = std::int64_t(block) * kBlockSize;
    // Blocks hold signed char, the type given to the base class, whatever the kept width: a 16-bit
    // sample of 300 goes in as 127. Indices outside the span go in as 0.
    for (int k = 0; k < kBlockSize; ++k) values[k] = keep<signed char>(at(channel, start + k));
    return values;
}

// Must match the signed char array that loadBlock allocates; deleting null does nothing.
void CopiedSignal::freeBlock(void* block) noexcept { delete[] static_cast<signed char*>(block); }

std::string cutChannelName(const std::string& name) {
    if (name.size() <= CopiedSignal::kNameLength) return name;
    // name[end] is the first byte left out, and it exists because the name is longer than the
    // limit. If a two-byte character occupies bytes 30 and 31, byte 31 is a continuation byte, end
    // steps back to 30, and the whole character is dropped.
    std::size_t end = CopiedSignal::kNameLength;
    // Back to the first byte of the character that the cut would split.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

} // namespace zazudi::report::graphics
