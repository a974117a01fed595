#include "signal/TConvolutionFilter.h"

#include <algorithm>
#include <cstring>

#include "signal/SampleLimit.h"

namespace zazudi::signal {
namespace {

using DoubleQuad = double __attribute__((vector_size(32)));
constexpr std::size_t kChains = 8;  // independent accumulators: enough to hide the adds' latency
constexpr std::size_t kLanes = 4;
constexpr std::size_t kOutputsPerPass = kChains * kLanes;

// sums[i] = sum over j = 0 .. n - 1, in ascending order, of x[i + n - 1 - j] x h[j], a double
// after each step. Speed comes from computing 32 neighbouring outputs at once, never from
// reordering a sum: every lane does exactly the scalar steps of its own output, so the result is
// the same bit for bit on every machine. The AVX2 clone only widens the lanes (no fused
// multiply-add: the build forbids contraction).
__attribute__((target_clones("avx2", "default")))
void accumulate(const double* x, const double* h, std::size_t n, std::size_t count, double* sums) {
    const double* origin = x + n - 1;
    std::size_t i = 0;
    for (; i + kOutputsPerPass <= count; i += kOutputsPerPass) {
        DoubleQuad accumulators[kChains] = {};
        for (std::size_t j = 0; j < n; ++j) {
            const DoubleQuad tap = {h[j], h[j], h[j], h[j]};
            const double* source = origin + i - j;
            for (std::size_t c = 0; c < kChains; ++c) {
                DoubleQuad input;  // loaded in place: a returned 32-byte vector would change the ABI
                std::memcpy(&input, source + kLanes * c, sizeof input);
                accumulators[c] = accumulators[c] + input * tap;
            }
        }
        std::memcpy(sums + i, accumulators, sizeof accumulators);
    }
    for (; i < count; ++i) {
        double sum = 0.0;
        const double* source = origin + i;
        for (std::size_t j = 0; j < n; ++j) sum = sum + *(source - j) * h[j];
        sums[i] = sum;
    }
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
    accumulate(x.data(), coefficients, static_cast<std::size_t>(n), static_cast<std::size_t>(blockLength), sums.data());
    for (std::ptrdiff_t i = 0; i < blockLength; ++i) out[i] = storeSample<Out>(sums[static_cast<std::size_t>(i)]);
}

template class TConvolutionFilter<signed char, signed char>;
template class TConvolutionFilter<signed char, double>;

} // namespace zazudi::signal
