#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "signal/ConvolutionEstimate.h"
#include "signal/TFilter.h"

namespace zazudi::signal {

// A finite-impulse-response filter of n taps h: with centre := n / 2 - 1,
//   out[i] = sum over j = 0 .. n - 1, in ascending order, of w[i + centre - j] x h[j],
// a double after each step, then the 8-bit output rule (or the double unchanged). h[centre]
// weighs sample i itself; the window supplies up to centre samples of the next block and
// n - 1 - centre of the previous one.
template <typename In, typename Out>
class TConvolutionFilter : public TFilter<In, Out> {
public:
    // Copies tapCount coefficients.
    TConvolutionFilter(const double coefficients[], int tapCount);
    // The same filter, its sums estimated by `estimate` where that is close enough to decide the
    // output (see the source), for 8-bit outputs.
    TConvolutionFilter(const double coefficients[], int tapCount, std::unique_ptr<const ConvolutionEstimate> estimate)
        requires std::is_same_v<Out, signed char>;

    const std::vector<double>& getCoefficients() const noexcept { return coefficients_; }
    int getTapCount() const noexcept { return static_cast<int>(coefficients_.size()); }

    void filterArrays(const In current[], Out out[], const In previous[], const In next[], int length) const override;
    void filter(const TFilterWindow<In>* window, Out out[]) const override;

private:
    // The sums behind both: previous[length + p] for p < 0, next[p - length] for p >= length,
    // current[p] otherwise; a null block or a position outside -length .. 2 x length - 1 adds 0.
    void convolve(const In current[], const In previous[], const In next[], int length, Out out[]) const;

    std::vector<double> coefficients_;
    // For 8-bit outputs, the taps in single precision and how far a sum of them may lie from the
    // sum in doubles; 0 where no such estimate is taken (see the source).
    std::vector<float> singleCoefficients_;
    double singleError_ = 0.0;
    // A caller's estimate of the sums and how far the exact sum in doubles may lie from it; it
    // takes the place of the single-precision one where set.
    std::unique_ptr<const ConvolutionEstimate> estimate_;
    double estimateError_ = 0.0;
};

extern template class TConvolutionFilter<signed char, signed char>;
extern template class TConvolutionFilter<signed char, double>;

} // namespace zazudi::signal
