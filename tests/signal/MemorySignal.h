#pragma once

#include <vector>

#include "signal/TBlockSignal.h"

namespace zazudi::test {

// A signal over samples held in memory, which counts its block loads: the model's reading and
// caching rules without a file. Block size 4096 unless given.
class MemorySignal : public signal::TBlockSignal<signed char> {
public:
    MemorySignal(std::vector<std::vector<signed char>> channels, int samplingRate, int blockSize = 4096)
        : samples_(std::move(channels)) {
        setChannelCount(static_cast<int>(samples_.size()));
        setSamplingRate(samplingRate);
        setBlockSize(blockSize);
        const int count = samples_.empty() ? 0 : static_cast<int>(samples_[0].size());
        setLength(count, count / blockSize);
    }

    // Makes the signal as long as its samples say, as an append would, and notifies.
    void grow(const std::vector<std::vector<signed char>>& more) {
        for (std::size_t c = 0; c < samples_.size(); ++c) samples_[c].insert(samples_[c].end(), more[c].begin(), more[c].end());
        const int count = static_cast<int>(samples_[0].size());
        setLength(count, count / getBlockSize());
        notifyObservers();
    }
    void setLengthForTest(int sampleCount, int blockCount) { setLength(sampleCount, blockCount); }

    int loads() const noexcept { return loads_; }

protected:
    void* loadBlock(int channel, int block) override {
        if (block >= getBlockCount()) return nullptr;
        ++loads_;
        auto values = newBlock();
        const std::size_t first = static_cast<std::size_t>(block) * static_cast<std::size_t>(getBlockSize());
        for (int i = 0; i < getBlockSize(); ++i) values[i] = samples_[channel][first + i];
        return values.release();
    }

private:
    std::vector<std::vector<signed char>> samples_;
    int loads_ = 0;
};

// Samples whose value tells their index: (index x 7 + channel x 31) mod 251 - 125, never -128.
inline signed char patternSample(int channel, int index) {
    return static_cast<signed char>((index * 7 + channel * 31) % 251 - 125);
}

inline std::vector<std::vector<signed char>> patternChannels(int channels, int count) {
    std::vector<std::vector<signed char>> result(channels, std::vector<signed char>(count));
    for (int c = 0; c < channels; ++c) {
        for (int i = 0; i < count; ++i) result[c][i] = patternSample(c, i);
    }
    return result;
}

} // namespace zazudi::test
