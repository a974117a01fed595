#include "signal/TConvolutionFilter.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "signal/ConvolutionSums.h"
#include "signal/SampleLimit.h"

namespace zazudi::signal {
namespace {

using DoubleQuad = double __attribute__((vector_size(32)));

// out[i] = in[i] as a double, four at a time.
__attribute__((target_clones("avx2", "default")))
void widen(const signed char* in, std::size_t count, double* out) {
    using ByteQuad = signed char __attribute__((vector_size(4)));
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        ByteQuad bytes;
        std::memcpy(&bytes, in + i, sizeof bytes);
        const DoubleQuad values = __builtin_convertvector(bytes, DoubleQuad);
        std::memcpy(out + i, &values, sizeof values);
    }
    for (; i < count; ++i) out[i] = in[i];
}

// out[i] = storeSample<signed char>(sums[i]), four at a time: the same rule, clamped first (NaN
// compares false, so it gives 127 as there) and then truncated toward zero.
__attribute__((target_clones("avx2", "default")))
void narrow(const double* sums, std::size_t count, signed char* out) {
    using IntQuad = int __attribute__((vector_size(16)));
    using ByteQuad = signed char __attribute__((vector_size(4)));
    const DoubleQuad high = {127.0, 127.0, 127.0, 127.0};
    const DoubleQuad low = {-127.0, -127.0, -127.0, -127.0};
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        DoubleQuad values;
        std::memcpy(&values, sums + i, sizeof values);
        values = values < high ? values : high;
        values = values < low ? low : values;
        const ByteQuad bytes = __builtin_convertvector(__builtin_convertvector(values, IntQuad), ByteQuad);
        std::memcpy(out + i, &bytes, sizeof bytes);
    }
    for (; i < count; ++i) out[i] = storeSample<signed char>(sums[i]);
}

template <typename In>
void widenInto(const In* in, std::size_t count, double* out) {
    if constexpr (std::is_same_v<In, signed char>) {
        widen(in, count, out);
    } else {
        std::copy(in, in + count, out);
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
    // Every position is written once: widened from the block that holds it, or cleared where none
    // does (a missing block, or beyond the three when the taps outreach a block).
    thread_local std::vector<double> x;
    x.resize(static_cast<std::size_t>(count));
    const In* blocks[5] = {nullptr, previous, current, next, nullptr};
    for (std::ptrdiff_t b = 0; b < 5; ++b) {
        const std::ptrdiff_t blockStart = (b - 2) * blockLength;
        const std::ptrdiff_t from = b == 0 ? first : std::max(blockStart, first);
        const std::ptrdiff_t to = b == 4 ? first + count : std::min(blockStart + blockLength, first + count);
        if (from >= to) continue;
        double* part = x.data() + (from - first);
        if (blocks[b]) {
            widenInto(blocks[b] + (from - blockStart), static_cast<std::size_t>(to - from), part);
        } else {
            std::fill(part, part + (to - from), 0.0);
        }
    }
    // Double outputs are the sums themselves.
    if constexpr (std::is_same_v<Out, double>) {
        convolutionSums(x.data(), coefficients, static_cast<std::size_t>(n), static_cast<std::size_t>(blockLength), out);
    } else {
        thread_local std::vector<double> sums;
        sums.resize(static_cast<std::size_t>(blockLength));
        convolutionSums(x.data(), coefficients, static_cast<std::size_t>(n), static_cast<std::size_t>(blockLength),
                        sums.data());
        narrow(sums.data(), static_cast<std::size_t>(blockLength), out);
    }
}

template class TConvolutionFilter<signed char, signed char>;
template class TConvolutionFilter<signed char, double>;

} // namespace zazudi::signal
