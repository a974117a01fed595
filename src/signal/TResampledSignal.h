#pragma once

#include "signal/TBlockSignal.h"

namespace zazudi::signal {

// Its input at another sampling rate, by linear interpolation between neighbouring input samples
// (no low-pass: reducing the rate by an integer factor keeps every step-th sample). Blocks are
// computed when a reader first locks them; the input is read through its own reading rules, so
// output samples beyond the input's last whole block are 0. Follows the input's growth as its
// observer; owns nothing; leaves the input's observer list when destroyed.
template <typename T>
class TResampledSignal : public TBlockSignal<T>, public TSignalObserver {
public:
    // Throws "invalid sampling rate" when either rate is not above 0, and "recording too long"
    // when the result would not fit the block table.
    TResampledSignal(TSignal* input, int targetRate);
    ~TResampledSignal() override;

    TSignal* getInput() const noexcept { return input_; }
    // Target rate / input rate.
    double getRatio() const noexcept { return ratio_; }

    // The input has grown: sample count := input sample count x ratio, truncated.
    void signalChanged() override;

    // Fills one block from input positions from to to: out[j] interpolates at from + j x step,
    // the position advanced by adding the step to a running fraction.
    void resampleBlock(int channel, double from, double to, T out[]) const;

protected:
    void* loadBlock(int channel, int block) override;
    typename TBlockSignal<T>::Block generateBlock(int channel, int block);

private:
    void followInputLength();

    TSignal* input_;
    int targetRate_;
    double ratio_ = 1.0;
    double step_ = 1.0;
};

extern template class TResampledSignal<signed char>;

} // namespace zazudi::signal
