#include "report/graphics/CopiedSignal.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "signal/TChannel.h"

namespace zazudi::report::graphics {
namespace {

constexpr int kBlockSize = 4096;

// A sample value as the copy keeps it: truncated toward zero, within the kept width.
template <typename T>
T keep(double value) {
    if (std::isnan(value)) return 0;
    const double limited = std::clamp(value, double(std::numeric_limits<T>::min()), double(std::numeric_limits<T>::max()));
    return static_cast<T>(limited);
}

} // namespace

CopiedSignal::CopiedSignal(signal::TSignal& source, const std::vector<int>& channels, int first, int count)
    : TSignal(typeid(signed char)),
      first_(first),
      // The span stops at the source's last sample: past it the copy, like the recording, has none.
      count_(static_cast<int>(std::clamp<std::int64_t>(std::int64_t(source.getSampleCount()) - first, 0, std::max(0, count)))),
      eightBit_(source.getSampleWidth() <= 8 && source.getBlockSampleType() == typeid(signed char)) {
    setChannelCount(static_cast<int>(channels.size()));
    setSamplingRate(source.getSamplingRate());
    setSampleWidth(source.getSampleWidth());
    setBlockSize(kBlockSize);
    // Indices before the source's start read 0: the copy's own length ends with its span.
    const std::int64_t end = std::max<std::int64_t>(0, std::int64_t(first_) + count_);
    setLength(static_cast<int>(end), static_cast<int>(end / kBlockSize));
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
        if (count_ == 0) continue;
        source.getSamples(channels[k], first_, count_, buffer.data());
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

CopiedSignal::~CopiedSignal() { freeAllBlocks(); }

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
    for (int k = 0; k < kBlockSize; ++k) values[k] = keep<signed char>(at(channel, start + k));
    return values;
}

void CopiedSignal::freeBlock(void* block) noexcept { delete[] static_cast<signed char*>(block); }

std::string cutChannelName(const std::string& name) {
    if (name.size() <= CopiedSignal::kNameLength) return name;
    std::size_t end = CopiedSignal::kNameLength;
    // Back to the first byte of the character that the cut would split.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

} // namespace zazudi::report::graphics
