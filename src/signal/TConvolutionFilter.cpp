#include "signal/TConvolutionFilter.h"

#include <algorithm>
#include <vector>

#include "signal/ConvolutionSums.h"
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
    const std::ptrdiff_t n = std::max(tapCount, 0);
    const std::ptrdiff_t blockLength = length;
    if (n == 0) {
        for (std::ptrdiff_t i = 0; i < blockLength; ++i) out[i] = storeSample<Out>(0.0);
        return;
    }
    const std::ptrdiff_t centre = n / 2 - 1;
    // The inputs the sums touch laid out flat as doubles: positions first .. last, where position
    // p is previous[length + p] for p < 0, next[p - length] for p >= length, current[p] otherwise,
    // and 0 for a missing block or a position outside the three. Only the taps' reach of the
    // neighbouring blocks is copied. The buffers are kept between calls: a day's filtering would
    // otherwise allocate and free them for every block.
    const std::ptrdiff_t first = centre - (n - 1);
    const std::ptrdiff_t count = blockLength + n - 1;
    thread_local std::vector<double> x;
    thread_local std::vector<double> sums;
    x.assign(static_cast<std::size_t>(count), 0.0);
    sums.resize(static_cast<std::size_t>(blockLength));
    const In* blocks[3] = {previous, current, next};
    for (std::ptrdiff_t b = 0; b < 3; ++b) {
        if (!blocks[b]) continue;
        const std::ptrdiff_t blockStart = (b - 1) * blockLength;
        const std::ptrdiff_t from = std::max(blockStart, first);
        const std::ptrdiff_t to = std::min(blockStart + blockLength, first + count);
        for (std::ptrdiff_t p = from; p < to; ++p) x[static_cast<std::size_t>(p - first)] = blocks[b][p - blockStart];
    }
    convolutionSums(x.data(), coefficients, static_cast<std::size_t>(n), static_cast<std::size_t>(blockLength),
                    sums.data());
    for (std::ptrdiff_t i = 0; i < blockLength; ++i) out[i] = storeSample<Out>(sums[static_cast<std::size_t>(i)]);
}

template class TConvolutionFilter<signed char, signed char>;
template class TConvolutionFilter<signed char, double>;

} // namespace zazudi::signal
