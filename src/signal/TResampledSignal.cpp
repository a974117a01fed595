/*
 * Serves blocks at the target rate by reading the input around each output position. loadBlock
 * hands over to generateBlock, which turns a block number into a range of input positions for
 * resampleBlock, or copies the block when the rates are equal. The length is worked out at
 * construction and again on each input change. The input has to outlive this object, whose
 * destructor still calls it.
 */
#include "signal/TResampledSignal.h"

#include <cmath>
#include <vector>

#include "platform/Numbers.h"
#include "platform/ZazudiError.h"
#include "signal/SignalErrors.h"

namespace zazudi::signal {

template <typename T>
TResampledSignal<T>::TResampledSignal(TSignal* input, int targetRate) : input_(input), targetRate_(targetRate) {
    if (targetRate <= 0 || input->getSamplingRate() <= 0) {
        throw platform::ZazudiError(errors::kInvalidSamplingRate,
                                    platform::formatC("%d to %d", input->getSamplingRate(), targetRate));
    }
    // Brings the block size that followInputLength divides by; the sampling rate is not part of
    // the shape and is set separately.
    this->copyShapeOf(*input);
    this->setSamplingRate(targetRate);
    ratio_ = static_cast<double>(targetRate) / input->getSamplingRate();
    step_ = 1.0 / ratio_;
    followInputLength();
    // Registered last: if the length is refused above, the destructor does not run and could not
    // take this observer off the list.
    input_->addObserver(this);
}

template <typename T>
TResampledSignal<T>::~TResampledSignal() {
    input_->removeObserver(this);
}

template <typename T>
void TResampledSignal<T>::signalChanged() {
    followInputLength();
}

template <typename T>
void TResampledSignal<T>::followInputLength() {
    const double samples = std::trunc(input_->getSampleCount() * ratio_);
    // Whole output blocks, and also the last partial one when the input reads every sample it has
    // (its own last block zero-filled after them) and the block table has room: a recording's
    // trailing seconds are then resampled instead of left unreadable.
    const bool inputReadable =
        static_cast<double>(input_->getBlockCount()) * input_->getBlockSize() >= input_->getSampleCount();
    double blocks = std::floor(samples / this->getBlockSize());
    if (inputReadable && blocks < TSignal::kMaxBlocks) blocks = std::ceil(samples / this->getBlockSize());
    if (blocks > TSignal::kMaxBlocks) {
        throw platform::ZazudiError(errors::kRecordingTooLong, platform::formatC("%.0f samples", samples));
    }
    this->setLength(static_cast<int>(samples), static_cast<int>(blocks));
}

template <typename T>
void* TResampledSignal<T>::loadBlock(int channel, int block) {
    return generateBlock(channel, block).release();
}

template <typename T>
typename TBlockSignal<T>::Block TResampledSignal<T>::generateBlock(int channel, int block) {
    if (block < 0 || block >= this->getBlockCount()) return {};
    typename TBlockSignal<T>::Block values = this->newBlock();
    if (input_->getSamplingRate() == targetRate_) {
        this->template copyBlockOf<T>(input_, channel, block, values.get());
    } else {
        const double blockSize = this->getBlockSize();
        // Each block's start is computed afresh, so rounding in the running fraction does not
        // build up across blocks. From 250 to 100 with blocks of 4096, the step is 2.5 and block 1
        // starts at input position 10240.
        resampleBlock(channel, block * blockSize * step_, (block + 1) * blockSize * step_, values.get());
    }
    return values;
}

template <typename T>
void TResampledSignal<T>::resampleBlock(int channel, double from, double to, T out[]) const {
    const double first = std::floor(from);
    // The 2 covers both end positions and the right-hand neighbour of the last: from 0 to 10240
    // gives 10242 samples.
    const int count = static_cast<int>(std::floor(to) - first) + 2;
    // One spare zero: a running fraction that drifts past the last position never reads outside.
    std::vector<double> t(static_cast<std::size_t>(count) + 1, 0.0);
    input_->getSamples(channel, static_cast<int>(first), count, t.data());
    std::size_t i = 0;
    double fraction = from - first;
    const int blockSize = this->getBlockSize();
    for (int j = 0; j < blockSize; ++j) {
        out[j] = static_cast<T>((1 - fraction) * t[i] + fraction * t[i + 1]);
        fraction = fraction + step_;
        // A loop, since a step above 1 passes several input samples: with 2.5, i goes 0, 2, 5.
        while (fraction >= 1) {
            fraction = fraction - 1;
            ++i;
        }
    }
}

template class TResampledSignal<signed char>;

} // namespace zazudi::signal
