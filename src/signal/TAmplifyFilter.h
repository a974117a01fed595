#pragma once

#include <array>
#include <optional>

#include "signal/TFilter.h"

namespace zazudi::signal {

// The gain filter: out[i] = w[i] x gain under the 8-bit output rule. A negative gain inverts a
// channel, 0 silences it.
template <typename In, typename Out>
class TAmplifyFilter : public TFilter<In, Out> {
public:
    explicit TAmplifyFilter(double gain);

    double getGain() const noexcept { return gain_; }

    // Only the current block takes part; a null one gives zeros.
    void filterArrays(const In current[], Out out[], const In previous[], const In next[], int length) const override;
    void filter(const TFilterWindow<In>* window, Out out[]) const override;

private:
    double gain_;
    // The output of each of the 256 samples, made once: a lookup instead of a product, a
    // comparison and a conversion for every sample of a day.
    std::array<Out, 256> outputs_{};
    // The sign (1, -1 or 0) when every output is the sample limited to -127 times it, as for the
    // gains a channel is kept, inverted or cleared with: then taken a register of samples at a
    // time. Unset for any other gain.
    std::optional<int> sign_;
};

extern template class TAmplifyFilter<signed char, signed char>;

} // namespace zazudi::signal
