#include "signal/TConvolutionFilter.h"

#include <algorithm>
#include <cstring>

#include "signal/SampleLimit.h"

namespace zazudi::signal {
namespace {

using DoublePair = double __attribute__((vector_size(16)));
constexpr std::size_t kChains = 8;  // independent accumulators: enough to hide the adds' latency
constexpr std::size_t kOutputsPerPass = 2 * kChains;

DoublePair loadPair(const double* values) {
    DoublePair pair;
    std::memcpy(&pair, values, sizeof pair);
    return pair;
}

} // namespace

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
    // Each output's sum runs over j ascending with one rounding per step, as specified; speed
    // comes from computing sixteen neighbouring outputs at once, never from reordering a sum.
    // Every lane of a vector does exactly the scalar steps of its own output.
    const double* origin = x.data() + margin + blockLength + centre;
    std::vector<double> sums(blockLength);
    std::size_t i = 0;
    for (; i + kOutputsPerPass <= blockLength; i += kOutputsPerPass) {
        DoublePair accumulators[kChains] = {};
        for (std::size_t j = 0; j < n; ++j) {
            const DoublePair h = {coefficients[j], coefficients[j]};
            const double* source = origin + i - j;
            for (std::size_t c = 0; c < kChains; ++c) accumulators[c] = accumulators[c] + loadPair(source + 2 * c) * h;
        }
        std::memcpy(sums.data() + i, accumulators, sizeof accumulators);
    }
    for (; i < blockLength; ++i) {
        double sum = 0.0;
        const double* source = origin + i;
        for (std::size_t j = 0; j < n; ++j) sum = sum + *(source - j) * coefficients[j];
        sums[i] = sum;
    }
    for (i = 0; i < blockLength; ++i) out[i] = storeSample<Out>(sums[i]);
}

template class TConvolutionFilter<signed char, signed char>;
template class TConvolutionFilter<signed char, double>;

} // namespace zazudi::signal
