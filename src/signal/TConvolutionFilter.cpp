#include "signal/TConvolutionFilter.h"

#include <algorithm>

#include "signal/SampleLimit.h"

namespace zazudi::signal {

template <typename In, typename Out>
TConvolutionFilter<In, Out>::TConvolutionFilter(const double coefficients[], int tapCount)
    : coefficients_(coefficients, coefficients + std::max(tapCount, 0)) {}

template <typename In, typename Out>
void TConvolutionFilter<In, Out>::filterArrays(const In current[], Out out[], const In previous[], const In next[],
                                               int length) const {
    convolve(current, previous, next, length, coefficients_.data(), getTapCount(), out);
}

template <typename In, typename Out>
void TConvolutionFilter<In, Out>::filter(const TFilterWindow<In>* window, Out out[]) const {
    convolve(window->getCurrent(), window->getPrevious(), window->getNext(), window->getLength(),
             coefficients_.data(), getTapCount(), out);
}

template <typename In, typename Out>
void TConvolutionFilter<In, Out>::convolve(const In current[], const In previous[], const In next[], int length,
                                           const double coefficients[], int tapCount, Out out[]) {
    if (length <= 0) return;
    const std::size_t n = static_cast<std::size_t>(std::max(tapCount, 0));
    const std::ptrdiff_t centre = static_cast<std::ptrdiff_t>(n / 2) - 1;
    const std::size_t blockLength = static_cast<std::size_t>(length);
    // The window laid out flat, with n zeros of margin on both sides so that no tap needs a test:
    // input position p (from -length) is at x[margin + length + p].
    const std::size_t margin = n;
    std::vector<double> x(2 * margin + 3 * blockLength, 0.0);
    const In* blocks[3] = {previous, current, next};
    for (std::size_t b = 0; b < 3; ++b) {
        if (blocks[b]) std::copy(blocks[b], blocks[b] + blockLength, x.begin() + static_cast<std::ptrdiff_t>(margin + b * blockLength));
    }
    // Outer loop over taps, inner over outputs: every sum still adds its terms with j ascending,
    // one rounding per step, but the inner loop runs across independent outputs and vectorises.
    std::vector<double> sums(blockLength, 0.0);
    const double* origin = x.data() + margin + blockLength;
    for (std::size_t j = 0; j < n; ++j) {
        const double h = coefficients[j];
        const double* source = origin + centre - static_cast<std::ptrdiff_t>(j);
        for (std::size_t i = 0; i < blockLength; ++i) sums[i] = sums[i] + source[i] * h;
    }
    for (std::size_t i = 0; i < blockLength; ++i) out[i] = storeSample<Out>(sums[i]);
}

template class TConvolutionFilter<signed char, signed char>;
template class TConvolutionFilter<signed char, double>;

} // namespace zazudi::signal
